/*
 * Registers the effects module's value structs, assets and components, with NamedFloat and
 * NamedColor ahead of Material, whose parameter lists are made of them. A new reflected type of
 * the module needs its own line here.
 */
#include "engine/fx/fx_types.h"

#include "engine/core/builder.h"
#include "engine/fx/camera.h"
#include "engine/fx/light.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/material.h"
#include "engine/fx/model.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/renderer.h"
#include "engine/fx/trail_renderer.h"

namespace engine {

void registerFxTypes() {
  registerType<NamedFloat>();
  registerType<NamedColor>();
  registerType<Material>();
  registerType<Model>();
  registerType<Renderer>();
  registerType<ParticleSystem>();
  registerType<LineRenderer>();
  registerType<TrailRenderer>();
  registerType<Light>();
  registerType<Camera>();
}

}  // namespace engine
