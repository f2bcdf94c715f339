#pragma once
// Objects simulated in physics steps, drawn smoothly in between: the scene's InterpolationController
// works out how far the frame lies past the newest physics step, and every interpolated object is shown
// at that blend of the positions it reached in the last two steps. The updater records the reached
// state after all other physics-step work of the step.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/statics.h"
#include "engine/math/math.h"
#include "game/player/modular/transform_helper.h"

class InterpolationController : public engine::Component {
 public:
  GW_REFLECT(InterpolationController);
  static constexpr int kExecutionOrder = -200;  // before every interpolated object's physics step

  float m_lastFixedUpdateTimes[2] = {0, 0};
  int m_newTimeIndex = 0;
  static inline engine::Static<float> m_interpolationFactor{0.0f};

  static float InterpolationFactor() { return m_interpolationFactor; }

  void firstFrame() override;
  void physicsStep() override;
  void frame() override;
};

class InterpolatedTransform : public engine::Component {
 public:
  GW_REFLECT(InterpolatedTransform);
  static constexpr int kExecutionOrder = -100;  // restores the newest step before anything moves it

  engine::Vec3 m_lastPositions[2] = {engine::vec3::zero, engine::vec3::zero};
  int m_newTransformIndex = 0;

  void activated() override;
  virtual void ForgetPreviousTransforms();
  virtual void ResetPositionTo(engine::Vec3 resetTo);
  void physicsStep() override;
  virtual void LateFixedUpdate();
  void frame() override;
  int OldTransformIndex() const { return m_newTransformIndex == 0 ? 1 : 0; }

 protected:
  // The blend of the two recorded positions the frame shows.
  engine::Vec3 InterpolatedPosition() const;

 private:
  engine::Routine ResetRoutine(engine::Vec3 resetTo);
};

class InterpolatedTransformFull : public InterpolatedTransform {
 public:
  GW_REFLECT(InterpolatedTransformFull);

  TransformData m_lastData[2];

  void ForgetPreviousTransforms() override;
  void ResetPositionTo(engine::Vec3 resetTo) override;
  void physicsStep() override;
  void LateFixedUpdate() override;
  void frame() override;
  void firstFrame() override;
  TransformData GetCurrentData() const;
};

class InterpolatedTransformUpdater : public engine::Component {
 public:
  GW_REFLECT(InterpolatedTransformUpdater);
  static constexpr int kExecutionOrder = 1000;  // after all other physics-step work

  engine::Ref<InterpolatedTransform> m_interpolatedTransform;

  void created() override;
  void physicsStep() override;
};
