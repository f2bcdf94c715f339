// The gun controller's inventory: switching guns, guns added while playing, refilling ammunition.
#include "engine/animation/animation_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "game/gunframework/gun_bullet_spawn.h"
#include "game/gunframework/gun_controller.h"
#include "game/gunframework/gun_controller_helper.h"
#include "game/gunframework/gun_controller_ui.h"
#include "game/gunframework/gun_handler.h"
#include "game/player/modular/transform_helper.h"

namespace {
// Whether the gun can play its put-away and take-out motions, whose events end the hand-shakes.
bool playsMotions(const GunHandler& handler) {
  // An inactive object, a missing animator and an animator without a controller all count as
  // unable, so the callers finish the hand-shake themselves.
  return handler.object().activeInHierarchy() && handler.animator && handler.animator->controller;
}
}  // namespace

// Wraps at both ends: with three guns, 2 + 1 gives 0 and 0 - 1 gives 2. With nothing selected
// (-1), a step forward gives 0.
void GunController::ChangeSelectedGun(int add) {
  const int size = static_cast<int>(gunInventory.size());
  if (size == 0) return;
  int next = selectedGun + add;
  if (next < 0) next = size - 1;
  if (next >= size) next = 0;
  // The outgoing gun is already on its way, so only the target changes; TakeOutSelectedGun reads
  // selectedGun when the put-away ends. Scrolling twice thus skips a gun without taking it out.
  if (status == GunControlStatus::swapping) {
    selectedGun = next;
    return;
  }
  SwapTo(next);
}

void GunController::SwapTo(int next) {
  if (source) source->stop();
  fireDelayTimer = 0;
  // The outgoing gun must be read before selectedGun moves on. Both selectedGun and status must be
  // set before TakeOutSelectedGun runs, as it reads the one and overwrites the other.
  GunHandler* outgoing = SelectedGun();
  putAwayGun = selectedGun;
  status = GunControlStatus::swapping;
  selectedGun = next;
  if (!outgoing) {
    TakeOutSelectedGun();
    return;
  }
  engine::Ref<GunController> self(this);
  outgoing->PutAwayWeapon([self] {
    if (self) self->TakeOutSelectedGun();
  });
  // A gun that cannot play its put-away motion is away at once.
  if (!playsMotions(*outgoing)) outgoing->GunIsAway();
}

void GunController::TakeOutSelectedGun() {
  // The gun put away may also be the incoming one, as in an inventory of one; it is hidden here
  // and shown again below.
  if (putAwayGun >= 0 && putAwayGun < static_cast<int>(gunInventory.size()) && gunInventory[putAwayGun]) {
    gunInventory[putAwayGun]->object().setActive(false);
  }
  putAwayGun = -1;
  GunHandler* incoming = SelectedGun();
  gunHandler = incoming;
  if (ui) ui->UpdateGunUI(incoming);
  status = GunControlStatus::takingOut;
  // With no gun to finish the hand-shake, AimingHandler turns takingOut into none.
  if (!incoming) return;
  engine::Ref<GunController> self(this);
  incoming->TakeOutWeapon([self](int reloadIndex) {
    if (self) self->TakenGunOut(reloadIndex);
  });
  incoming->object().setActive(true);
  // Without a take-out motion the gun is out at once.
  if (!playsMotions(*incoming)) incoming->GunIsOut();
}

// Ready lets frame() fire and reload again. A negative index means that no reload is to be queued.
void GunController::TakenGunOut(int reloadIndex) {
  status = GunControlStatus::ready;
  if (reloadIndex >= 0) AutoReloadGun(reloadIndex);
}

void GunController::RefillAmmo() {
  for (const auto& handler : gunInventory) {
    if (!handler || !handler->gun) continue;
    const GunObject& g = *handler->gun;
    // Guns with negative startingClips get a full clip. The others get their reserve set and keep
    // the loaded clip as it is: ammoClip 30 and startingClips 3 give totalAmmo 90.
    if (g.startingClips < 0) {
      handler->ammoInClip = g.ammoClip;
    } else {
      handler->totalAmmo = g.ammoClip * g.startingClips;
    }
  }
}

void GunController::RemoveBlanks() {
  // Runs backwards so that an erase moves only entries already visited. selectedGun follows its
  // gun: for A, blank, B with 2 selected, erasing the blank leaves 1, still B.
  for (int i = static_cast<int>(gunInventory.size()) - 1; i >= 0; --i) {
    if (gunInventory[i]) continue;
    gunInventory.erase(gunInventory.begin() + i);
    if (i <= selectedGun) selectedGun -= 1;
  }
  // gunIndex must equal the place in the list again, as AutoReloadGun and SwapTo are given it as
  // one.
  for (size_t i = 0; i < gunInventory.size(); ++i) gunInventory[i]->gunIndex = static_cast<int>(i);
}

void GunController::CreateGunPrefab(GunHandler& handler) {
  if (!handler.gun || !handler.gun->prefabObj) return;
  engine::SceneObject& model = engine::instantiate(*handler.gun->prefabObj, &handler.object());
  TransformHelper::SetLocalTransformData(model.transform(), handler.gun->prefabLocalData);
}

void GunController::AddGunTemporarily(GunObject* addGun) {
  if (!addGun) return;
  RemoveBlanks();
  GunHandler* handler = nullptr;
  for (const auto& h : gunInventory) {
    if (h->gun == addGun) handler = h.get();
  }
  if (!handler) {
    engine::SceneObject& gunObject = engine::SceneObject::create(addGun->prefabName, &object());
    TransformHelper::ResetLocalTransform(gunObject.transform());
    auto& animator = gunObject.addComponent<engine::AnimationController>();
    if (addGun->animationController) animator.setController(addGun->animationController);
    handler = &gunObject.addComponent<GunHandler>();
    handler->gun = addGun;
    engine::SceneObject& hand = engine::SceneObject::create("IK_Hand", &gunObject);
    TransformHelper::SetLocalTransformData(hand.transform(), addGun->IK_HandTarget);
    handler->handIKTarget = &hand.transform();
    handler->gunIndex = static_cast<int>(gunInventory.size());
    gunInventory.emplace_back(handler);
  } else {
    engine::log::debug("Already have gun named : " + addGun->prefabName + " [UPDATING GUN]");
    handler->transform().setParent(&transform(), false);
    TransformHelper::ResetLocalTransform(handler->transform());
    if (auto* animator = handler->getComponent<engine::AnimationController>();
        animator && addGun->animationController) {
      animator->setController(addGun->animationController);
    }
    handler->gun = addGun;
    engine::Transform* hand = handler->handIKTarget.get();
    // Detached first, or DeleteAllChildren would take the hand target along with the old model.
    if (hand) hand->setParent(nullptr, true);
    TransformHelper::DeleteAllChildren(handler->transform());
    if (hand) {
      hand->setParent(&handler->transform(), false);
      TransformHelper::SetLocalTransformData(*hand, addGun->IK_HandTarget);
    }
    handler->muzzleFlash = nullptr;
  }
  if (addGun->prefabObj) CreateGunPrefab(*handler);
  if (addGun->animationController) handler->SetAnimations(addGun->gunMotions);
  handler->SetAmmo();
  // Searched for after CreateGunPrefab, so that a muzzle marker inside the new model is found.
  handler->bulletSpawn = handler->object().getComponentInChildren<GunBulletSpawn>(true);
  if (helper) {
    helper->InitializeGun(*handler);
  } else {
    handler->Initialize();
  }
  // InitializeGun leaves the gun active. Hidden again, it appears when SwapTo takes it out; if it
  // was already the gun in hand, being inactive makes it count as put away at once.
  handler->object().setActive(false);
  SwapTo(handler->gunIndex);
}
