/*
 * Passes the address held in the project settings to the device service when UrlLink runs.
 */
#include "game/economy/privacy.h"

#include "engine/content/project.h"
#include "engine/core/builder.h"
#include "engine/packages/device.h"

GW_DEFINE_TYPE(privacy) { t.method("UrlLink", &privacy::UrlLink); }

void privacy::UrlLink() { engine::device().openUrl(engine::projectSetting("privacyPolicyUrl")); }
