#include "engine/content/scene_manager.h"

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_static.h"

namespace engine {

struct SceneManager::Request {
  std::string name;
  std::shared_ptr<SceneLoad> async;  // null for a load that switches in the frame that asked
  std::unique_ptr<Scene> built;      // an asynchronous load's scene, waiting for its switch
};

SceneManager::SceneManager(Runtime& rt) : rt_(rt) {
  rt.addPhaseCallback(Phase::SceneSwitch, [this] { sceneSwitchPhase(); });
}

SceneManager::~SceneManager() = default;

void SceneManager::setLibrary(ContentLibrary& library) { library_ = &library; }

bool SceneManager::known(std::string_view name) const {
  ContentLibrary& lib = library_ ? *library_ : content();
  if (lib.hasScene(name)) return true;
  std::string list;
  for (const auto& s : lib.project().scenes) list += (list.empty() ? "" : ", ") + s;
  log::error("cannot load the scene \"" + std::string(name) + "\": it is not in the project's scene list (" + list +
             "); the current scene goes on");
  return false;
}

bool SceneManager::loadScene(std::string_view name) {
  if (!known(name)) return false;
  if (pending_ && pending_->async) pending_->async->failed_ = true;
  pending_ = std::make_unique<Request>();
  pending_->name = std::string(name);
  if (!rt_.inFrame() && !switching_) sceneSwitchPhase();  // a hook of the incoming scene waits a frame
  return true;
}

std::shared_ptr<const SceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  if (!known(name)) {
    load->failed_ = true;
    return load;
  }
  if (pending_ && pending_->async) pending_->async->failed_ = true;
  pending_ = std::make_unique<Request>();
  pending_->name = std::string(name);
  pending_->async = load;
  return load;
}

const std::string& SceneManager::activeSceneName() const { return rt_.scene().name(); }

void SceneManager::sceneSwitchPhase() {
  if (!pending_) return;
  Request& r = *pending_;
  if (!r.built) {
    std::vector<std::string> errors;
    r.built = (library_ ? *library_ : content()).loadScene(r.name, errors);
    if (!r.built) {
      for (const auto& e : errors) log::error(e);
      log::error("the scene \"" + r.name + "\" has errors and is not loaded; the current scene goes on");
      if (r.async) r.async->failed_ = true;
      pending_.reset();
      return;
    }
    if (r.async) {  // built: it waits at 0.9 for the next frame's switch
      r.async->progress_ = 0.9f;
      return;
    }
  }
  auto request = std::move(pending_);
  switching_ = true;
  rt_.switchScene(std::move(request->built));
  // The new scene's navigation mesh comes from its navigation-static colliders; a scene without any
  // (menus) has none.
  NavWorld& nav = rt_.service<NavWorld>();
  if (findObjectOfType<NavigationStatic>()) {
    nav.buildNavMesh();
  } else {
    nav.clear();
  }
  switching_ = false;
  if (request->async) {
    request->async->progress_ = 1;
    request->async->done_ = true;
  }
}

}  // namespace engine
