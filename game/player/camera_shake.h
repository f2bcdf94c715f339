#pragma once
// The camera that an enemy's blow shakes: the CameraController on the object named "Player" or on its
// first descendant carrying one.
namespace engine {
class SceneObject;
}
class CameraController;

CameraController* shakenCamera(engine::SceneObject* player);
