/*
 * Lets the player pick up an item, turn it in the hand and let it go. OnInteract leads to Inspect,
 * which saves the item's pose and starts PickUp; from then on onInspect makes frame glide the item
 * to playerSocket and read the keys. UseCarrySystem selects the mode: a carried item is registered
 * in CarryManager::Carried and can be dropped or thrown, another one glides back to where it lay.
 * Dropit, Throw, Equip and FuelDone end the hold by clearing onInspect, and routines restore what
 * has to wait, such as scale or layer.
 */
#include "game/interaction/inspect_manager.h"

#include <cctype>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/fx/camera.h"
#include "engine/input/input.h"
#include "engine/math/text.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/interaction/carry_manager.h"
#include "game/interaction/scene_managment.h"
#include "game/interaction/throw_damage.h"

namespace Tessik {

GW_DEFINE_TYPE(InspectManager) {
  t.base<Interactable>();
  t.field("playerSocket", &InspectManager::playerSocket);
  t.field("originalPos", &InspectManager::originalPos);
  t.field("OrginalScale", &InspectManager::OrginalScale);
  t.field("OrginalRot", &InspectManager::OrginalRot);
  t.field("onInspect", &InspectManager::onInspect);
  t.field("Throwed", &InspectManager::Throwed);
  t.field("inspected", &InspectManager::inspected);
  t.field("KeyText", &InspectManager::KeyText);
  t.field("InspectCanvas", &InspectManager::InspectCanvas);
  t.field("OriginalLayer", &InspectManager::OriginalLayer);
  t.field("Cross", &InspectManager::Cross);
  t.field("EquipmentHandler", &InspectManager::EquipmentHandler);
  t.field("ClickImage", &InspectManager::ClickImage);
  t.field("ThrowImage", &InspectManager::ThrowImage);
  t.field("Equipable", &InspectManager::Equipable);
  t.field("ScaleFactor", &InspectManager::ScaleFactor);
  t.field("Sensivity", &InspectManager::Sensivity);
  t.field("UseCarrySystem", &InspectManager::UseCarrySystem);
  t.field("CarrySensivity", &InspectManager::CarrySensivity);
  t.field("ThrowForce", &InspectManager::ThrowForce);
  t.field("ThrowKeycode", &InspectManager::ThrowKeycode);
  t.field("IsFuel", &InspectManager::IsFuel);
  t.field("FuelAmount", &InspectManager::FuelAmount);
  t.field("FuelInspectText", &InspectManager::FuelInspectText);
  t.field("FuelEmptyText", &InspectManager::FuelEmptyText);
  t.field("FuelZero", &InspectManager::FuelZero);
  t.field("MainText", &InspectManager::MainText);
  t.field("FuelSound", &InspectManager::FuelSound);
  t.field("LockPlayer", &InspectManager::LockPlayer);
  t.field("UnLockPlayer", &InspectManager::UnLockPlayer);
  t.field("Drop", &InspectManager::Drop);
  t.field("Equipped", &InspectManager::Equipped);
  t.field("LockCamera", &InspectManager::LockCamera);
  t.field("UnLockCamera", &InspectManager::UnLockCamera);
  t.field("InspectText", &InspectManager::InspectText);
  t.method("Dropit", &InspectManager::Dropit);
  t.method("Throw", &InspectManager::Throw);
  t.method("Equip", &InspectManager::Equip);
  t.method("FuelDone", &InspectManager::FuelDone);
  t.method("Inspect", &InspectManager::Inspect);
}

namespace {

// Each frame a held item covers this fraction of the way to the hold point (and a put-back item of
// the way home).
constexpr float kGlide = 0.2f;
// Closer than this to where it was picked up, an item counts as back there.
constexpr float kHomeTolerance = 1e-4f;
constexpr float kPickUpTime = 0.2f;
constexpr float kPutBackTime = 0.2f;
constexpr float kScaleBackDelay = 0.02f;
constexpr float kLayerBackDelay = 0.5f;

engine::Input& input() { return engine::Runtime::current().service<engine::Input>(); }

std::string upperCase(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for non-ASCII text.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string fillLabel(float fuel) { return "Fill (" + engine::text::noDecimals(fuel) + ")"; }

}  // namespace

void InspectManager::firstFrame() {
  // Generator::Fill finds its can through CarryManager::Carried, which PickUp sets only in carry
  // mode, so a fuel can must use that mode.
  if (IsFuel) UseCarrySystem = true;
  // OnRaycast overwrites InteractionText on each look, so the text from the data is kept here to
  // be put back.
  MainText = InteractionText;
  if (engine::RigidBody* rb = body(false)) rb->interpolate = false;
  // Has to be read before the first PickUp moves the item to the "UI" layer; LayerBack returns to
  // this value.
  OriginalLayer = object().layer();
  SceneManagment* registry = SceneManagment::instance.get();
  if (registry) Cross = registry->CrosshairUI;
  ClickImage = engine::findObject("E Click");
  // These links depend on object names and child order: index 2 under the canvas is the throw
  // hint, and index 1 under that holds the key text. Reordering the canvas would bind the wrong
  // objects.
  if (engine::SceneObject* canvas = engine::findObject("Inspect Canvas")) {
    InspectCanvas = canvas->getComponent<engine::CanvasGroup>();
    ThrowImage = canvas->child(2);
    if (engine::SceneObject* hint = ThrowImage ? ThrowImage->child(1) : nullptr) {
      KeyText = hint->getComponent<engine::Text>();
    }
  }
  if (engine::SceneObject* socket = engine::findObject("Inspect Socket")) playerSocket = &socket->transform();
  if (registry) EquipmentHandler = registry->EquipmentRoot;
  copyPromptLabel();
}

// ---- helpers --------------------------------------------------------------------------------------

engine::RigidBody* InspectManager::body(bool addIfMissing) {
  engine::RigidBody* rb = getComponent<engine::RigidBody>();
  // With true the result is never null, which is why Dropit and Throw use it untested. With false
  // an item that has no body stays without one.
  if (!rb && addIfMissing) rb = &object().addComponent<engine::RigidBody>();
  return rb;
}

void InspectManager::setCollider(bool on) {
  if (auto* collider = getComponent<engine::Collider>()) collider->setEnabled(on);
}

void InspectManager::setLayer(const char* name) {
  // A negative index means no such layer, and the item then keeps the one it has.
  if (const int layer = engine::layerFromName(name); layer >= 0) object().setLayer(layer);
}

void InspectManager::setCrosshair(bool shown) {
  if (Cross) Cross->setActive(shown);
}

void InspectManager::setEquipment(bool shown) {
  if (EquipmentHandler) EquipmentHandler->setActive(shown);
}

void InspectManager::setCanvasAlpha(float alpha) {
  if (InspectCanvas) InspectCanvas->alpha = alpha;
}

void InspectManager::setClickLabel(const std::string& text) {
  engine::SceneObject* label = ClickImage ? ClickImage->child(0) : nullptr;
  if (auto* t = label ? label->getComponent<engine::Text>() : nullptr) t->text = text;
}

void InspectManager::turnSocket(float sensitivity) {
  if (!playerSocket) return;
  engine::Input& in = input();
  const float step = engine::deltaTime() * sensitivity;
  // The socket is turned, not the item, which follows as its child. Vertical mouse motion turns
  // about x, horizontal motion about y with the sign reversed.
  playerSocket->rotate(engine::Vec3(in.getAxis("Mouse Y") * step, -in.getAxis("Mouse X") * step, 0));
}

// ---- looking and using ----------------------------------------------------------------------------

void InspectManager::OnRaycast() {
  showLookPrompt(false);
  if (IsFuel) {
    InteractionText =
        FuelAmount > 0 ? FuelInspectText + "  (%" + engine::text::noDecimals(FuelAmount) + ")" : FuelEmptyText;
  } else {
    InteractionText = MainText;
  }
}

void InspectManager::OnRaycastFinish() { hidePrompt(); }

void InspectManager::OnInteract() {
  // An empty can is refused, and so is a second item while one is carried; neither plays a sound
  // nor fires the event.
  if ((IsFuel && FuelAmount <= 0) || CarryManager::Carried.get()) return;
  if (!InteractEnabled) {
    hidePrompt();
    return;
  }
  playInteractSound(getComponent<engine::AudioSource>());
  InteractionEvent.invoke();
  Inspect();
}

void InspectManager::Inspect() {
  inspected = &object();
  // Pose and scale must be saved before PickUp starts, since it hangs the item on the socket and
  // sets ScaleFactor. Dropping, throwing and putting back all rely on these values.
  OrginalRot = transform().rotation();
  OrginalScale = transform().localScale();
  originalPos = transform().position();
  onInspect = true;
  startRoutine(PickUp());
}

engine::Routine InspectManager::PickUp() {
  setLayer("UI");
  Throwed = false;
  if (KeyText) KeyText->text = upperCase(engine::keyName(ThrowKeycode));
  if (ThrowImage) ThrowImage->setActive(UseCarrySystem);
  if (ClickImage) ClickImage->setActive(Equipable || IsFuel);
  setClickLabel(IsFuel ? fillLabel(FuelAmount) : "Equip");
  setEquipment(false);
  setCanvasAlpha(1);
  // Physics must not move the body while frame places it by hand.
  if (engine::RigidBody* rb = body(false)) rb->isKinematic = true;
  if (UseCarrySystem) {
    setCrosshair(false);
    // From here on each InspectManager's frame turns its InteractEnabled off, and a generator can
    // take fuel from this item.
    CarryManager::Carried = this;
    LockCamera.invoke();
  } else {
    LockPlayer.invoke();
  }
  setCollider(false);
  LockCamera.invoke();
  if (!UseCarrySystem) LockPlayer.invoke();
  if (playerSocket) {
    transform().setParent(playerSocket.get());
    // Set after the parent, so ScaleFactor is relative to the socket.
    transform().setLocalScale(ScaleFactor);
  }
  co_await engine::seconds(kPickUpTime);
}

// ---- every frame ----------------------------------------------------------------------------------

void InspectManager::frame() {
  InteractEnabled = !CarryManager::Carried.get();
  engine::Input& in = input();
  engine::Transform& self = transform();

  if (onInspect) {
    if (IsFuel) setClickLabel(fillLabel(FuelAmount));
    // Repeated on each frame because a LayerBack or ScaleBack from an earlier release may still be
    // waiting and would take a newly held item off this layer.
    setLayer("UI");
    setCrosshair(false);
  } else if (!Throwed && object().layer() != OriginalLayer) {
    startRoutine(LayerBack());
  }

  if (onInspect) {
    // Of a distance of 1, 0.8 is left after one frame and 0.64 after two.
    if (playerSocket) self.setPosition(engine::lerp(self.position(), playerSocket->position(), kGlide));
  } else if (!Throwed && inspected && !UseCarrySystem) {
    setCrosshair(true);
    self.setParent(nullptr);
    self.setPosition(engine::lerp(self.position(), originalPos, kGlide));
  }

  if (onInspect && UseCarrySystem) {
    // Holding the left button locks the camera so that the mouse turns the item instead. One of
    // the two events fires on each frame of the hold, so their listeners must bear repeats.
    if (in.mouseButton(0)) {
      LockCamera.invoke();
      turnSocket(Sensivity);
    } else {
      UnLockCamera.invoke();
    }
    // Throw clears onInspect, so the drop and equip tests further down fail in the same frame.
    if (in.keyDown(ThrowKeycode)) Throw();
  } else if (onInspect) {
    turnSocket(CarrySensivity);
  }

  // The body stays kinematic on the way home, so that gravity does not work against the glide.
  // Starting 1 unit away, the distance falls below the tolerance after 42 frames.
  if (inspected && glm::distance(self.position(), originalPos) < kHomeTolerance) {
    if (engine::RigidBody* rb = body(false)) rb->isKinematic = false;
  }

  if (onInspect && in.mouseButtonDown(1)) {
    Dropit();
    return;
  }
  if (onInspect && in.keyDown(InteractKey)) Equip();
}

// ---- letting go -----------------------------------------------------------------------------------

void InspectManager::release() {
  // Shared by Dropit in carry mode and FuelDone. The rigid body, the scale and the Drop event are
  // left to the caller, since the two treat them differently.
  CarryManager::Carried = nullptr;
  onInspect = false;
  setCrosshair(true);
  UnLockCamera.invoke();
  transform().setParent(nullptr);
  setCanvasAlpha(0);
  setEquipment(true);
  setCollider(true);
}

void InspectManager::Dropit() {
  if (!UseCarrySystem) {
    startRoutine(PutBack());
    // With this cleared, frame takes the item off the socket and glides it home, while PutBack
    // handles rotation, scale and collider.
    onInspect = false;
    return;
  }
  release();
  // Adds a body if the item has none, so that a dropped item can fall.
  body(true)->isKinematic = false;
  startRoutine(ScaleBack());
  Drop.invoke();
}

engine::Routine InspectManager::ScaleBack() {
  // The waits add up: the scale returns 0.02 s after the drop, the layer step follows at 0.52 s.
  co_await engine::seconds(kScaleBackDelay);
  transform().setLocalScale(OrginalScale);
  co_await engine::seconds(kLayerBackDelay);
  setLayer("Default");
}

engine::Routine InspectManager::PutBack() {
  CarryManager::Carried = nullptr;
  setCrosshair(true);
  setCanvasAlpha(0);
  // The rotation snaps back at once; only the position is eased, by frame.
  transform().setRotation(OrginalRot);
  // The collider stays off and the equipment hidden during this wait, while the item is on its
  // way. Drop therefore fires 0.2 s after the button, not at once as in carry mode.
  co_await engine::seconds(kPutBackTime);
  transform().setLocalScale(OrginalScale);
  setEquipment(true);
  setCollider(true);
  Drop.invoke();
}

engine::Routine InspectManager::LayerBack() {
  co_await engine::seconds(kLayerBackDelay);
  object().setLayer(OriginalLayer);
}

void InspectManager::Throw() {
  // Arms the item's damage for this flight; a plain drop does not set it.
  if (auto* damage = getComponent<ThrowDamage>()) damage->CanDamage = true;
  CarryManager::Carried = nullptr;
  onInspect = false;
  setCrosshair(true);
  // Keeps frame from starting a LayerBack of its own on top of the one started at the end.
  Throwed = true;
  Drop.invoke();
  transform().setParent(nullptr);
  setCanvasAlpha(0);
  setEquipment(true);
  setCollider(true);
  engine::RigidBody* rb = body(true);
  // Must come before addForce, because a kinematic body does not respond to forces.
  rb->isKinematic = false;
  SceneManagment* registry = SceneManagment::instance.get();
  engine::Camera* camera = registry ? registry->MainCamera.get() : nullptr;
  // The registry's camera is preferred and the tag is the fallback. If neither gives one, no force
  // is added and the item just falls.
  if (!camera) {
    engine::SceneObject* tagged = engine::findWithTag("MainCamera");
    camera = tagged ? tagged->getComponent<engine::Camera>() : nullptr;
  }
  if (camera) rb->addForce(camera->transform().forward() * ThrowForce);
  transform().setLocalScale(OrginalScale);
  startRoutine(LayerBack());
}

void InspectManager::Equip() {
  if (!Equipable) return;
  setCrosshair(true);
  onInspect = false;
  setCanvasAlpha(0);
  UnLockCamera.invoke();
  if (!UseCarrySystem) UnLockPlayer.invoke();
  Equipped.invoke();
  setEquipment(true);
  // Comes last: crosshair, canvas, camera and equipment have to be restored while the item still
  // exists, as nothing else would do it afterwards.
  engine::destroy(object());
}

void InspectManager::FuelDone() {
  release();
  // Unlike Dropit this adds no body, and the scale returns without delay. OnInteract refuses the
  // can from now on, as its FuelAmount is 0.
  if (engine::RigidBody* rb = body(false)) rb->isKinematic = false;
  transform().setLocalScale(OrginalScale);
  Drop.invoke();
}

}  // namespace Tessik
