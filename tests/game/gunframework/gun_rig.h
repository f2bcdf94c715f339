/*
 * Gives gun tests a world they can drive by frames and scripted input. A test first makes its
 * definitions with gun() and impactTemplate(), changes them as needed, and passes them to spawn(),
 * which builds the player and fills the pointers the tests read. Targets can be added before or
 * after that. Shots fired are logged through each gun's listener, so tests can count them and
 * compare their times.
 */
#pragma once
// A modular gun rig built in code: a player with its input reader, a camera at eye height looking
// along +z with the view kick and field of view, and the arms with the gun controller, its helper
// (with the tracer look), an audio source and the sway; the HUD with counter, icon, hit marker and
// crosshair; practice targets with a body box and a head sphere on the damage-zone layer. Guns are
// definitions made in code; their objects carry the shipped gun animation controller unless asked
// otherwise. Frames are 1/50 s.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/audio/audio_source.h"
#include "engine/content/library.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/line_renderer.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/game_types.h"
#include "game/gunframework/crosshair.h"
#include "game/gunframework/damage_object.h"
#include "game/gunframework/damage_zone.h"
#include "game/gunframework/gun_bullet_spawn.h"
#include "game/gunframework/gun_controller.h"
#include "game/gunframework/gun_controller_helper.h"
#include "game/gunframework/gun_controller_ui.h"
#include "game/gunframework/gun_handler.h"
#include "game/gunframework/gun_handler_listener.h"
#include "game/gunframework/gun_object.h"
#include "game/gunframework/hand_sway.h"
#include "game/gunframework/target_damageable.h"
#include "game/player/camera_movement.h"
#include "game/player/modular/camera_motion.h"
#include "game/player/modular/interpolation.h"
#include "game/player/modular/player_input.h"
#include "support/engine_test.h"

// The rig owns the definitions and templates, while the raw pointers refer to objects owned by the
// scene or the input service. Most of them stay null until spawn() has run.
class GunRig : public gwtest::EngineTest {
 public:
  static constexpr float kDt = 0.02f;
  static constexpr int kZoneLayer = 13;

 protected:
  void SetUp() override {
    registerAllTypes();
    // The scripted source stands in for mouse and keyboard; the hold functions below and the tests
    // themselves write to it.
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
  }

  // A gun definition kept by the rig: a semi-automatic hit-scan gun without spread or recoil.
  GunObject& gun(const std::string& name) {
    // Handlers, templates and the shot log keep the address of a definition, so each one is
    // allocated on its own and does not move when the vector grows.
    auto& g = *guns.emplace_back(std::make_unique<GunObject>());
    g.prefabName = name;
    g.bulletSpread = 0;
    g.animationController = gunAnim();
    return g;
  }

  // Gives null when the asset is missing or of another type, and drops the error texts. A gun with
  // a null controller is then spawned without animation.
  static engine::AnimationControllerAsset* gunAnim() {
    std::vector<std::string> errors;
    return dynamic_cast<engine::AnimationControllerAsset*>(engine::content().findAsset("GunAnim_M", errors));
  }

  // An impact template: a damage object probing the damage-zone layer.
  engine::Template& impactTemplate(int cap = 64) {
    auto root = engine::SceneObject::createDetached("Impact");
    auto& damage = root->addComponent<DamageObject>();
    // The damage object looks only at the layer on which target() puts its body and head.
    damage.damageLayer = engine::LayerMask::of(kZoneLayer);
    damage.poolCap = cap;
    damage.autoPool = 10;
    return *templates.emplace_back(std::make_unique<engine::Template>(std::move(root)));
  }

  // The player at eye height `eye`, carrying `carried` with `selected` taken out.
  void spawn(std::vector<GunObject*> carried, int selected = 0, float eye = 1.5f, bool hud = true) {
    // Without a HUD both ui and crosshair stay null, so a test that passes false must not read
    // them.
    if (hud) spawnHud();
    // The whole tree is put together detached and enters the scene in one go near the end, when
    // the inventory, masks and selected gun are already in place.
    auto root = engine::SceneObject::createDetached("Player");
    playerInput = &root->addComponent<PlayerInput>();
    auto& cam = root->adoptChild(engine::SceneObject::createDetached("Camera"));
    cam.transform().setLocalPosition({0, eye, 0});
    look = &cam.addComponent<CameraMovement>();
    fov = &cam.addComponent<AnimateFOV>();
    auto& arms = cam.adoptChild(engine::SceneObject::createDetached("Arms"));
    auto& line = arms.addComponent<engine::LineRenderer>();
    line.startColor = engine::Color{1, 0.9f, 0.5f, 1};
    helper = &arms.addComponent<GunControllerHelper>();
    controller = &arms.addComponent<GunController>();
    // The mask has bits 0 and 13 set: shots are stopped by the default layer as well as by damage
    // zones, but the damage mask below holds only the zones.
    controller->collisionLayer = engine::LayerMask{1u | 1u << kZoneLayer};
    controller->damageLayer = engine::LayerMask::of(kZoneLayer);
    controller->selectedGun = selected;
    source = &arms.addComponent<engine::AudioSource>();
    sway = &arms.addComponent<HandSway>();
    arms.addComponent<InterpolatedTransformUpdater>();
    for (GunObject* g : carried) {
      auto& o = arms.adoptChild(engine::SceneObject::createDetached(g->prefabName));
      if (g->animationController) o.addComponent<engine::AnimationController>().controller = g->animationController;
      auto& handler = o.addComponent<GunHandler>();
      handler.gun = g;
      // The ammo is worked out from the definition, so the gun has to be assigned first.
      handler.SetAmmo();
      // The size is read before this gun is appended, so the first gun gets 0, the second 1, and
      // the index equals its slot in the inventory.
      handler.gunIndex = static_cast<int>(controller->gunInventory.size());
      o.adoptChild(engine::SceneObject::createDetached("Model"));
      auto& muzzle = o.adoptChild(engine::SceneObject::createDetached("Muzzle"));
      // The muzzle lies 0.2 to the right of the eye, 0.2 below it and 0.6 in front, so at the
      // default eye height shots that start there start at 1.3.
      muzzle.transform().setLocalPosition({0.2f, -0.2f, 0.6f});
      handler.bulletSpawn = &muzzle.addComponent<GunBulletSpawn>();
      auto& listen = o.adoptChild(engine::SceneObject::createDetached("Listener"));
      auto& listener = listen.addComponent<GunHandlerListener>();
      // Each shot is noted with its definition and the clock time in seconds. The definition is
      // captured by pointer, which is what shotsOf() compares.
      listener.onShoot.add([this, g] { shots.push_back({g, static_cast<float>(rt.clock().time)}); });
      controller->gunInventory.emplace_back(handler);
    }
    player = &rt.scene().adopt(std::move(root));
    // One frame runs before spawn() returns, so the clock has already moved on by 0.02 s.
    frames(1, kDt);
  }

  void spawnHud() {
    auto& canvas = engine::SceneObject::create("PlayerUI");
    ui = &canvas.addComponent<GunControllerUI>();
    auto& icon = engine::SceneObject::create("Icon", &canvas);
    ui->gunImage = &icon.addComponent<engine::Image>();
    auto& marker = engine::SceneObject::create("Hitmarker", &canvas);
    ui->hitmarkerImage = &marker.addComponent<engine::Image>();
    auto& counter = engine::SceneObject::create("Ammo", &canvas);
    counter.addComponent<engine::UiRect>();
    ui->ammoText = &counter.addComponent<engine::Text>();
    crosshair = &canvas.addComponent<CrosshairController>();
    // The loop walks over the addresses of the four arm fields, so the assignment at its end fills
    // the crosshair itself and not a copy.
    for (auto* arm : {&crosshair->crosshair.top, &crosshair->crosshair.bottom, &crosshair->crosshair.left,
                      &crosshair->crosshair.right}) {
      auto& o = engine::SceneObject::create("Arm", &canvas);
      o.addComponent<engine::Image>();
      *arm = &o.addComponent<engine::UiRect>();
    }
    crosshair->crosshair.cursor = &engine::SceneObject::create("Dot", &canvas).addComponent<engine::Image>();
  }

  // A practice target standing at distance `z`: a body box around eye height 0.5 .. 1.3 and a head
  // sphere at 1.5.
  TargetDamageable& target(float z, float maxHealth = 100, float x = 0) {
    auto& root = engine::SceneObject::create("Target");
    root.transform().setPosition({x, 0, z});
    auto& t = root.addComponent<TargetDamageable>();
    // Maximum and current health are separate fields, and both are set so that the target starts
    // at full health. Passing 0 makes a body without a maximum.
    t.maxHealth = maxHealth;
    t.health = maxHealth;
    auto& body = engine::SceneObject::create("Body", &root);
    body.setLayer(kZoneLayer);
    body.transform().setLocalPosition({0, 0.9f, 0});
    // The box is 0.8 high around 0.9 and so spans 0.5 to 1.3. It is 0.2 deep, which puts the front
    // face of a target at distance 5 at 4.9.
    body.addComponent<engine::BoxCollider>().size = {0.8f, 0.8f, 0.2f};
    body.addComponent<DamageZone>().damageZone = DamageZone::Zone::body;
    auto& head = engine::SceneObject::create("Head", &root);
    head.setLayer(kZoneLayer);
    head.transform().setLocalPosition({0, 1.5f, 0});
    // The sphere spans 1.3 to 1.7 and begins where the body box ends. A player at the default eye
    // height of 1.5 looks straight at its centre.
    head.addComponent<engine::SphereCollider>().radius = 0.2f;
    head.addComponent<DamageZone>().damageZone = DamageZone::Zone::head;
    return t;
  }

  // Works only after spawn(), with an index in the order in which the guns were passed in.
  GunHandler& handler(int index) const { return *controller->gunInventory[index]; }
  void holdFire(bool on) { input->setMouseButton(0, on); }
  void holdAim(bool on) { input->setMouseButton(1, on); }
  int shotsOf(const GunObject* g) const {
    int n = 0;
    for (const auto& s : shots) n += s.gun == g;
    return n;
  }
  // This version hides the base one of the same name, so the call has to name EngineTest to reach
  // it. It fixes the step at kDt, and the limit is in simulated seconds.
  template <class F>
  bool runUntil(F done, float seconds) {
    return EngineTest::runUntil(done, seconds, kDt);
  }

  struct Shot {
    const GunObject* gun;
    float time;
  };

  // Held through pointers so that references handed out by gun() and impactTemplate() survive
  // later additions.
  std::vector<std::unique_ptr<GunObject>> guns;
  std::vector<std::unique_ptr<engine::Template>> templates;
  std::vector<Shot> shots;
  engine::ScriptedInput* input = nullptr;
  engine::SceneObject* player = nullptr;
  PlayerInput* playerInput = nullptr;
  CameraMovement* look = nullptr;
  AnimateFOV* fov = nullptr;
  GunControllerHelper* helper = nullptr;
  GunController* controller = nullptr;
  engine::AudioSource* source = nullptr;
  HandSway* sway = nullptr;
  GunControllerUI* ui = nullptr;
  CrosshairController* crosshair = nullptr;
};
