#pragma once
// Icons the UI draws as shapes by their sprite's name, so that they stay sharp at every size: "Icon/Ammo"
// (three cartridges), "Icon/Lock" (a padlock), and the modular guns seen from the side, three times as
// wide as high: "Icon/M_Pistol", "Icon/M_Rifle", "Icon/M_Shotgun", "Icon/M_Minigun", "Icon/M_Bow" and
// "Icon/M_GrenadeLauncher".
#include <string_view>

#include "engine/render/draw_list.h"

namespace engine::render_internal {

// Appends the icon's shapes, fitted into the middle of the box `min`..`max` (window pixels, top-left
// origin) and tinted; false (nothing appended) when `sprite` names no icon.
bool appendIcon(std::string_view sprite, Vec2 min, Vec2 max, const Color& tint, DrawList& out);

}  // namespace engine::render_internal
