#pragma once
// Switching scenes by name. A load asked for during a frame lets that frame finish; the switch
// happens in its SceneSwitch phase: the old scene is deactivated (its deactivation hooks run) and
// every object not kept across scenes is destroyed with its routines and delayed calls, then the new
// scene starts. Statics, the time scale and data-asset values are left alone. A name that is not in
// the project's scene list, or a scene file with errors, is an error in the log and the current
// scene goes on.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/runtime.h"

namespace engine {

class ContentLibrary;

// The progress of an asynchronous load: it rises to 0.9 while the scene is built and stays there
// until the switch, when it becomes 1 and the load is done.
class SceneLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager : public Service {
 public:
  explicit SceneManager(Runtime& rt);
  ~SceneManager() override;

  // Reads scenes from `library` instead of the run's content.
  void setLibrary(ContentLibrary& library);

  // Loads the scene at the end of this frame (at once when no frame is running). False when the name
  // is unknown. A later request in the same frame replaces an earlier one.
  bool loadScene(std::string_view name);
  // Builds the scene after this frame and switches to it at the end of the next one.
  std::shared_ptr<const SceneLoad> loadSceneAsync(std::string_view name);
  const std::string& activeSceneName() const;

 private:
  struct Request;
  bool known(std::string_view name) const;
  void sceneSwitchPhase();

  Runtime& rt_;
  ContentLibrary* library_ = nullptr;
  std::unique_ptr<Request> pending_;
  bool switching_ = false;
};

}  // namespace engine
