/*
 * Makes the walkthrough types known to the reflection system, so that content can fill in their
 * fields by name, and looks up a scene's steps as an asset of the content that is currently open.
 */
#include "app/walkthrough.h"

#include <mutex>

#include "engine/content/library.h"
#include "engine/core/builder.h"
#include "engine/core/log.h"

namespace app {

GW_DEFINE_TYPE(WalkthroughStep) {
  t.field("position", &WalkthroughStep::position);
  t.field("radius", &WalkthroughStep::radius);
  t.field("press", &WalkthroughStep::press);
  t.field("wait", &WalkthroughStep::wait);
  t.field("hold", &WalkthroughStep::hold);
  t.field("drive", &WalkthroughStep::drive);
  t.field("at", &WalkthroughStep::at);
  t.field("prompt", &WalkthroughStep::prompt);
  t.field("key", &WalkthroughStep::key);
  t.field("fire", &WalkthroughStep::fire);
  t.field("optional", &WalkthroughStep::optional);
  t.field("keys", &WalkthroughStep::keys);
}

GW_DEFINE_TYPE(Walkthrough) {
  t.base<engine::DataAsset>();
  t.field("steps", &Walkthrough::steps);
}

void registerAppTypes() {
  static std::once_flag once;
  // Each Session::start comes through here; the flag keeps a second session in one process from
  // registering the types again.
  std::call_once(once, [] {
    engine::registerType<WalkthroughStep>();
    engine::registerType<Walkthrough>();
  });
}

std::vector<WalkthroughStep> walkthroughFor(std::string_view scene) {
  const std::string name = std::string(scene) + "Walkthrough";
  std::vector<std::string> errors;
  engine::Asset* asset = engine::content().findAsset(name, errors);
  // The cast gives null both for a missing asset and for one of another type, and either ends in
  // an empty list.
  if (auto* walkthrough = dynamic_cast<Walkthrough*>(asset)) return walkthrough->steps;
  // No walkthrough is the common case; a broken one is worth a line.
  for (const std::string& e : errors) {
    // Matched against the library's message text: if that wording changes, every scene without a
    // walkthrough logs an error.
    if (e.find("no asset is named") == std::string::npos) engine::log::error(e);
  }
  return {};
}

}  // namespace app
