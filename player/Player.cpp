/*
 * Takes the runner through a level. Pickups and portals arrive as GameC events and change two
 * values: the power bar, shared by all powers, and the rage bar, which starts a timed speed-up
 * when full. Die ends the level as lost after a delay. FightBoss moves the runner to the fight
 * position and hands over to the boss fight or to the finale and duel; Finish plays the closing
 * scene. Awake must come first, since OnEnable and Start use the fight components it fetches.
 */
#include "player/Player.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "camera/CameraController.h"
#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "fight/BossFight.h"
#include "fight/FinaleController.h"
#include "fight/FinishFight.h"
#include "player/PlayerFxController.h"
#include "player/PlayerMovement.h"
#include "player/RagdollHandler.h"
#include "shop/SkinController.h"
#include "track/FinishPoints.h"

// The strings are the keys under which scene data sets these fields, odd spellings included;
// renaming one breaks the data that uses it.
ENG_COMPONENT(Player, f("skinController", &Player::skinController);
              f("fxController", &Player::fxController);
              f("playerMovement", &Player::playerMovement);
              f("finishTrigger", &Player::finishTrigger); f("powerupScore", &Player::powerupScore);
              f("portalScore", &Player::portalScore);
              f("moveToFinishDuration", &Player::moveToFinishDuration);
              f("timeUntillFailUI", &Player::timeUntillFailUI);
              f("powerupRageScore", &Player::powerupRageScore);
              f("portalRageSroce", &Player::portalRageSroce); f("inRage", &Player::inRage);
              f("rageModeTime", &Player::rageModeTime); f("rageSpeed", &Player::rageSpeed);
              f("catFace", &Player::catFace); f("isBossLevel", &Player::isBossLevel);
              f("progressBarTransform", &Player::progressBarTransform);
              f("progressBars", &Player::progressBars); f("rageBar", &Player::rageBar);
              f("rageBarFull", &Player::rageBarFull); f("powerNameText", &Player::powerNameText););

namespace eng {

void Codec<PowerProgress>::Read(const json& v, PowerProgress& out, LoadContext& ctx,
                                const std::string& path) {
  if (!v.is_object()) ctx.Fail(path, "expected {\"Power\": ..., \"ProgressBarFill\": ...}");
  // An unknown key is reported, so a misspelt one does not pass unnoticed; a missing key leaves
  // the member as it was.
  for (auto& [k, _] : v.items())
    if (k != "Power" && k != "ProgressBarFill")
      ctx.Fail(path + "/" + k, "unknown key \"" + k + "\"");
  if (v.contains("Power")) Codec<PowerType>::Read(v["Power"], out.Power, ctx, path + "/Power");
  if (v.contains("ProgressBarFill"))
    Codec<Ref<Image>>::Read(v["ProgressBarFill"], out.ProgressBarFill, ctx,
                            path + "/ProgressBarFill");
}

void Codec<PowerProgress>::Copy(PowerProgress& dst, const PowerProgress& src, const CloneMap& map) {
  dst.Power = src.Power;
  // The reference goes through its own codec because that one is given the clone map; a plain
  // assignment would bypass it.
  Codec<Ref<Image>>::Copy(dst.ProgressBarFill, src.ProgressBarFill, map);
}

}  // namespace eng

namespace {

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f};

// Accepts null, so callers can pass a reference that was left empty.
void Show(eng::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

}  // namespace

std::string Player::TechniqueName(PowerType power) {
  std::string name = PowerTypeName(power);
  // toupper is undefined for negative values, which a plain char can hold, hence the unsigned
  // cast.
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name + PowerTitle;
}

// Looked up on each call rather than stored, so after a change of skin the callers reach the new
// skin's animator. Null without a skin controller, or while it has no current skin.
eng::Animator* Player::PlayerAnimator() const {
  SkinItem* skin = skinController ? skinController->CurrentSkinItem() : nullptr;
  return skin ? skin->Animator() : nullptr;
}

void Player::SetRunBool(const char* name, bool value) {
  if (eng::Animator* a = PlayerAnimator()) a->SetBool(name, value);
}

void Player::Awake() {
  finishFight = GetComponent<FinishFight>();
  bossFight = GetComponent<BossFight>();
  CreateProgressbarsDictionary(progressBars);
  // Update puts this rotation back each frame, so the bars do not turn with the runner.
  if (progressBarTransform) startBarsRotation = progressBarTransform->rotation();
}

void Player::OnEnable() {
  GameC* game = GameC::Instance();
  // The flag keeps a second enable from adding the handlers twice. Without a GameC nothing is
  // added and the flag stays false, so a later enable tries again.
  if (!game || subscribed_) return;
  if (bossFight) bossFight->OnEvadeStart.Add<&Player::SetEvadeCameraMode>(this);
  game->StartRun.Add<&Player::StartRun>(this);
  game->OnPowerupPickup.Add<&Player::Powerup>(this);
  game->OnPortalPickup.Add<&Player::Portal>(this);
  subscribed_ = true;
}

void Player::OnDisable() {
  GameC* game = GameC::InstanceOrNull();
  if (!game || !subscribed_) return;
  // Mirrors OnEnable: a handler added there needs its removal here, or the event goes on calling a
  // disabled runner.
  if (bossFight) bossFight->OnEvadeStart.Remove<&Player::SetEvadeCameraMode>(this);
  game->StartRun.Remove<&Player::StartRun>(this);
  game->OnPowerupPickup.Remove<&Player::Powerup>(this);
  game->OnPortalPickup.Remove<&Player::Portal>(this);
  subscribed_ = false;
}

void Player::Start() {
  if (skinController) skinController->Init();
  // Just one of the two fights is enabled, by the same flag that ArrivedAtFightPosition uses to
  // choose which to start.
  if (bossFight) bossFight->SetEnabled(isBossLevel);
  if (finishFight) finishFight->SetEnabled(!isBossLevel);
  if (CameraController* cam = CameraController::Instance(); cam && cam->cameraFollow)
    cam->SetCameraTarget(&transform());
  stance = 0;
  startPosZ = transform().position().z;
  // Without a finish trigger both ends are equal, which CurrentProgress answers with 0 instead of
  // dividing by zero.
  finishPosZ = finishTrigger ? finishTrigger->transform().position().z : startPosZ;
  UpdatePowerUi();
}

void Player::Update() {
  SetBarsRotation();
  // Drawn each frame because the code that changes the rage value does not redraw it; the power
  // bar is redrawn on each change.
  UpdateRagePowerUi();
  if (GameC* game = GameC::Instance()) game->OnProgress.Raise(CurrentProgress());
}

float Player::CurrentProgress() const {
  if (finishPosZ == startPosZ) return 0.0f;
  // From 10 to 110, a runner at 35 has done 25 / 100 = 0.25. A track towards lower z works too, as
  // both differences change sign.
  const float t = (transform().position().z - startPosZ) / (finishPosZ - startPosZ);
  return std::clamp(t, 0.0f, 1.0f);
}

void Player::StartRun() {
  SetRunBool("Run", true);
}

void Player::Powerup(PowerType powerType) {
  // Decided before AddPowerScore, which may change currentPower. With an empty bar any power
  // counts as good.
  const bool good = currentPowerValue == 0.0f || powerType == currentPower;
  if (fxController) fxController->Poof(good, powerType);
  AddPowerScore(powerType, powerupScore);
  AddRagePowerScore(powerType, powerupRageScore);
}

void Player::Portal(PowerType powerType) {
  // Compared with the power held on entering, so a portal that switches the power still counts as
  // -1. The stance has no limits here.
  stance += powerType == currentPower ? 1 : -1;
  if (fxController) fxController->PortalFx(powerType);
  AddPowerScore(powerType, portalScore);
  AddRagePowerScore(powerType, portalRageSroce);
  if (eng::Animator* a = PlayerAnimator()) a->SetInteger("RunStance", stance);
}

void Player::Demon(PowerType powerType) {
  AddPowerScore(powerType, powerupScore);
  AddRagePowerScore(powerType, powerupRageScore);
}

// One value serves all powers: a matching power adds, another one subtracts, and what goes below
// zero becomes the new power's score. With 0.3 of one power, 0.5 of another gives -0.2, so the new
// power holds 0.2. At exactly 0 the old power stays current.
void Player::AddPowerScore(PowerType powerType, float amount) {
  float v;
  if (powerType == currentPower) {
    v = currentPowerValue + amount;
  } else {
    v = currentPowerValue - amount;
    if (v < 0.0f) {
      v = -v;
      currentPower = powerType;
    }
  }
  // Tested before the clamp, so a further gain on a full bar calls SwordFx again.
  if (v >= 1.0f && fxController) fxController->SwordFx(powerType);
  currentPowerValue = std::clamp(v, 0.0f, 1.0f);
  UpdatePowerUi();
}

// Callers run AddPowerScore first, so the comparison uses the power held after that step. If the
// power does not match, r stays 0 and the rage gathered so far is lost.
void Player::AddRagePowerScore(PowerType powerType, float amount) {
  if (inRage) return;
  float r = 0.0f;
  if (powerType == currentPower) {
    r = currentRagePowerValue + amount;
    if (r >= 1.0f) {
      // Read before RageMode overwrites ForwardSpeed, since this is the speed it puts back. The
      // inRage test above keeps a running rage from being started again, which would take the rage
      // speed for the normal one.
      const float normal = playerMovement ? playerMovement->ForwardSpeed : 0.0f;
      StartCoroutine(RageMode(rageModeTime, normal, rageSpeed));
      return;
    }
  }
  currentRagePowerValue = std::clamp(r, 0.0f, 1.0f);
}

eng::Routine Player::RageMode(float time, float normalSpeed, float speed) {
  inRage = true;
  eng::Current().trace.Write("moment",
                             {{"name", "RageStart"}, {"power", PowerTypeName(currentPower)}});
  if (fxController) fxController->StartRageMode(true);
  if (catFace) catFace->color = kRed;
  if (rageBarFull) {
    Show(rageBarFull.get(), true);
    // 720 degrees is two full turns over the rage time; as a mere orientation it equals 0, hence
    // the Beyond360 mode.
    eng::Tween::Rotate(&rageBarFull->transform(), {0.0f, 0.0f, 720.0f}, time,
                       eng::RotateMode::Beyond360);
  }
  if (playerMovement) playerMovement->ForwardSpeed = speed;
  currentRagePowerValue = std::max(0.0f, currentRagePowerValue - time);

  co_await eng::Seconds(time);

  inRage = false;
  eng::Current().trace.Write("moment", {{"name", "RageEnd"}});
  // Restores the speed read at the start, so a change made to ForwardSpeed during the rage is
  // lost.
  if (playerMovement) playerMovement->ForwardSpeed = normalSpeed;
  if (catFace) catFace->color = kWhite;
  Show(rageBarFull.get(), false);
  if (fxController) fxController->StartRageMode(false);
}

void Player::Die() {
  if (dead_) return;  // one death per runner: a second hazard changes nothing
  dead_ = true;
  eng::Current().trace.Write("moment", {{"name", "Death"}});
  StartCoroutine(DieCourutine(timeUntillFailUI));
}

eng::Routine Player::DieCourutine(float timeToDie) {
  Show(progressBarTransform.get(), false);
  // The animator goes off before the ragdoll comes on, so that it does not pose the bones that
  // physics is to move.
  if (eng::Animator* a = PlayerAnimator()) a->SetEnabled(false);
  if (playerMovement) playerMovement->StopMove();
  SkinItem* skin = skinController ? skinController->CurrentSkinItem() : nullptr;
  if (skin && skin->RagdollHandler()) skin->RagdollHandler()->EnableRagDoll(true);

  // The loss is reported only after this wait, which leaves time to see the fall.
  co_await eng::Seconds(timeToDie);

  if (GameC* game = GameC::Instance()) game->LevelEnd(false);
}

void Player::FightBoss(const glm::vec3& finishPosition, const glm::vec3& cameraFinishPosition) {
  // A runner who died just before the finish must not start a fight while DieCourutine is still
  // waiting.
  if (dead_) return;
  Show(rageBar.get(), false);
  Show(progressBarTransform.get(), false);
  if (playerMovement) playerMovement->runStarted = false;
  eng::Tween::Rotate(&transform(), glm::vec3(0.0f), moveToFinishDuration);
  // The camera position is captured by value: the caller's reference may be gone when the move
  // completes.
  eng::Tween::Move(&transform(), finishPosition, moveToFinishDuration)
      .OnComplete([this, cameraFinishPosition] { ArrivedAtFightPosition(cameraFinishPosition); });
}

void Player::ArrivedAtFightPosition(const glm::vec3& cameraFinishPosition) {
  SetRunBool("Run", false);
  if (isBossLevel) {
    if (bossFight) bossFight->OnFightStart();
    return;
  }
  if (eng::Camera* cam = eng::Camera::main()) {
    eng::Transform* t = &cam->transform();
    eng::Sequence::Create()
        .Append(eng::Tween::Move(t, cameraFinishPosition, 1.0f).SetEase(eng::Ease::Linear))
        .Join(eng::Tween::Rotate(t, {20.0f, -90.0f, 0.0f}, 1.0f).SetEase(eng::Ease::Linear))
        .OnComplete([] {
          if (CameraController* c = CameraController::Instance(); c && c->cameraFollow)
            c->SetCameraTarget(nullptr);
        });
  }
  // Finale and duel start at once, while the camera is still on its one-second move. The finale
  // gets the bar's final share, 0 to 1.
  if (FinaleController* finale = FinaleController::Instance())
    finale->StartFinale(currentPowerValue);
  if (finishFight) finishFight->OnFightStart();
}

void Player::Finish() {
  if (CameraController* c = CameraController::Instance(); c && c->cameraFollow) c->SetRotate(false);
  CameraToLastPosition();
  if (finishTrigger) eng::Tween::Jump(&transform(), finishTrigger->MainPosition(), 1.0f, 1, 1.0f);
  SetRunBool("Attack", true);
  if (fxController) fxController->SpawnDragon(currentPower);
}

void Player::CameraToLastPosition() {
  eng::Camera* cam = eng::Camera::main();
  if (!cam || !finishTrigger) return;
  eng::Transform* t = &cam->transform();
  // Boss levels and ordinary ones end on different camera positions.
  const glm::vec3 to =
      isBossLevel ? finishTrigger->CameraFinishPos3() : finishTrigger->CameraFinishPos2();
  eng::Sequence::Create()
      .Append(eng::Tween::Move(t, to, 0.9f).SetEase(eng::Ease::Linear))
      .Join(eng::Tween::Rotate(t, {25.0f, 0.0f, 0.0f}, 0.9f).SetEase(eng::Ease::Linear));
}

void Player::SetEvadeCameraMode() {
  CameraController* c = CameraController::Instance();
  if (!c || !c->cameraFollow) return;
  c->SetCameraTarget(&transform());
  c->SetRotate(true);
}

// Undoes only the rotation; the runner stays the camera's target.
void Player::SetAfterEvadeCameraMode() {
  if (CameraController* c = CameraController::Instance(); c && c->cameraFollow) c->SetRotate(false);
}

void Player::UpdatePowerUi() {
  for (auto& [power, image] : progressBarsDictionary) {
    if (!image) continue;
    if (power == currentPower) {
      image->fillAmount = currentPowerValue;
      if (powerNameText) powerNameText->color = image->color;
    } else {
      // After a switch of power the old bar must be emptied, since currentPowerValue now belongs
      // to the new one.
      image->fillAmount = 0.0f;
    }
  }
  // The technique is named only at a full bar; any loss brings back NoPowerTitle.
  if (powerNameText)
    powerNameText->text = currentPowerValue >= 1.0f ? TechniqueName(currentPower) : NoPowerTitle;
}

void Player::UpdateRagePowerUi() {
  if (!rageBar) return;
  rageBar->fillAmount = currentRagePowerValue;
  // The colour follows the fill, from black at 0 to full red at 1.
  rageBar->color = {currentRagePowerValue, 0.0f, 0.0f, 1.0f};
}

void Player::SetBarsRotation() {
  if (progressBarTransform) progressBarTransform->SetRotation(startBarsRotation);
}

void Player::CreateProgressbarsDictionary(const std::vector<PowerProgress>& list) {
  progressBarsDictionary.clear();
  // If a power is listed twice, the later entry wins; a power not listed has no bar.
  for (const PowerProgress& p : list) progressBarsDictionary[p.Power] = p.ProgressBarFill;
}
