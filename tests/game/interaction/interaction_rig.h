#pragma once
// A small world for the interaction package's tests: the scene registry with its prompt label, a
// player with a camera that carries the look check, scripted input, and boxes to look at.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_sink.h"
#include "engine/core/scene_object.h"
#include "engine/fx/camera.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/interaction/camera_manager.h"
#include "game/interaction/key_manager.h"
#include "game/interaction/scene_managment.h"
#include "support/engine_test.h"

namespace gwtest {

// The names of the clips that start playing, in order.
struct HeardSounds : engine::AudioSink {
  std::vector<std::string> clips;
  void voiceStarted(const engine::VoiceStart& v) override { clips.push_back(v.clip->assetName()); }
  void voiceChanged(uint32_t, float, float, bool) override {}
  void voiceStopped(uint32_t) override {}
};

class InteractionRig : public EngineTest {
 protected:
  InteractionRig() {
    rt.service<engine::AudioMixer>().setSink(&heard);
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    auto& hud = engine::SceneObject::create("Hud Canvas");
    hud.addComponent<engine::Canvas>();
    auto& promptObject = engine::SceneObject::create("InteractPrompt", &hud);
    prompt = &promptObject.addComponent<engine::Text>();
    promptObject.setActive(false);
    crosshair = &engine::SceneObject::create("CrosshairImage", &hud);
    player = &engine::SceneObject::create("Player");
    player->setTag("Player");
    eye = &engine::SceneObject::create("MainCamera", player);
    eye->setTag("MainCamera");
    eye->transform().setPosition({0, 1.6f, 0});
    camera = &eye->addComponent<engine::Camera>();
    weapons = &engine::SceneObject::create("WeaponsHolder", eye);
    auto& registryObject = engine::SceneObject::create("SceneRegistry");
    registryObject.addComponent<Tessik::KeyManager>();
    registry = &registryObject.addComponent<Tessik::SceneManagment>();
    registry->MainCamera = camera;
    registry->Player = player;
    registry->CrosshairUI = crosshair;
    registry->EquipmentRoot = weapons;
    registry->InteractText = prompt;
    look = &eye->addComponent<Tessik::CameraManager>();
  }
  ~InteractionRig() override { rt.service<engine::AudioMixer>().setSink(nullptr); }

  // Names a clip so that the sounds heard can be told apart.
  static void name(engine::AudioClip& clip, const char* as) { clip.setAssetName(as); }

  // A box collider of `size` centred at `at`, with component T on it. An object made inactive is
  // created when the test activates it, after setting the fields its creation reads.
  template <class T>
  T& boxWith(const char* name, engine::Vec3 at, engine::Vec3 size = {1, 1, 1}, bool active = true) {
    engine::SceneObject& o = engine::SceneObject::create(name);
    o.setActive(active);
    o.transform().setPosition(at);
    auto& collider = o.addComponent<engine::BoxCollider>();
    collider.size = size;
    if constexpr (std::is_same_v<T, engine::BoxCollider>) {
      return collider;
    } else {
      return o.addComponent<T>();
    }
  }

  // Turns the view to look at `point` from the eye.
  void lookAt(engine::Vec3 point) { eye->transform().lookAt(point); }
  // The key goes down in the next frame and up in the one after.
  void tap(engine::KeyCode key) {
    input->tap(key);
    frames(1);
  }
  bool promptShown() const { return prompt->object().activeSelf(); }
  const std::string& promptText() const { return prompt->text; }

  HeardSounds heard;
  engine::ScriptedInput* input = nullptr;
  engine::Text* prompt = nullptr;
  engine::SceneObject* crosshair = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* eye = nullptr;
  engine::SceneObject* weapons = nullptr;
  engine::Camera* camera = nullptr;
  Tessik::SceneManagment* registry = nullptr;
  Tessik::CameraManager* look = nullptr;
};

}  // namespace gwtest
