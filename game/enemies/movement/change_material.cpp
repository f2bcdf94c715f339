/*
 * Puts one entry of a material list on a child's renderer; activation and both public switches go
 * through use(), which does nothing while there is no renderer.
 */
#include "game/enemies/movement/change_material.h"

#include "engine/core/builder.h"
#include "engine/fx/material.h"
#include "engine/fx/renderer.h"

GW_DEFINE_TYPE(changeMaterial) {
  t.field("materials", &changeMaterial::materials);
  t.field("rend", &changeMaterial::rend);
  t.method("materialElectric", &changeMaterial::materialElectric);
  t.method("materialDefault", &changeMaterial::materialDefault);
}

void changeMaterial::firstFrame() { rend = object().getComponentInChildren<engine::Renderer>(); }

void changeMaterial::activated() { use(0); }

void changeMaterial::materialElectric() { use(1); }

void changeMaterial::materialDefault() { use(0); }

// A list shorter than the index leaves the material as it is.
void changeMaterial::use(size_t index) {
  // With one material in the list, index 1 fails this test, so materialElectric() changes nothing.
  if (!rend || index >= materials.size()) return;
  rend->material = materials[index];
  if (!rend->sharedMaterials.empty()) rend->sharedMaterials[0] = materials[index];
}
