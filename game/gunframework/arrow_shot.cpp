#include "game/gunframework/arrow_shot.h"

#include "engine/core/builder.h"
#include "engine/physics/collider.h"

GW_DEFINE_TYPE(ArrowShot) { t.base<ShotHelper>(); }

void ArrowShot::contactBegan(const engine::Contact& contact) { Impact(contact.point, -transform().forward()); }
