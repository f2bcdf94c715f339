#pragma once
// What the content check (gravewatch --check-content) refuses in a scene with modular guns: a gun
// carried or lying as a pickup whose pooled templates cannot serve it.
//  - impactEffect and rigidbodyBullet must be templates with a PooledObject on their root (a pool
//    hands out only such objects), and a physical bullet needs a RigidBody there to be pushed;
//  - a gun that shoots physical bullets needs its rigidbodyBullet, or it never fires anything.
#include <string>
#include <vector>

namespace engine {
class Scene;
}

void checkGunContent(const engine::Scene& scene, std::vector<std::string>& problems);
