#pragma once
// The settings panel's Privacy button: opens the privacy-policy page (the project setting
// "privacyPolicyUrl") in the browser, through the device service, which opens http and https
// addresses only and starts the browser without a shell.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class privacy : public engine::Component {
 public:
  GW_REFLECT(privacy);

  void UrlLink();
};
