#pragma once
// The runner's central component: its elemental power (the element it carries
// and how full that element's bar is), the rage meter and the timed rage mode,
// and the rest of its life cycle: the run animation, death, the move from the
// finish gate to the fight position, the victory jump, and the share of the
// track covered, reported every frame.
//
// Power rule: a gain of the current element fills its bar; a gain of another
// element first drains it, and only once the bar would go below zero does the
// new element take over with the remainder (exactly zero keeps the old one).
// Rage rule, applied after the power rule has settled the element: a gain of
// the current element fills the rage meter, and a full meter starts the rage
// mode; a gain of another element empties it. The meter is frozen while the
// rage mode runs.

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/PowerType.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Registry.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SkinController;
class PlayerFxController;
class PlayerMovement;
class FinishPoints;
class FinishFight;
class BossFight;

/// One element's bar over the runner.
struct PowerProgress {
  PowerType Power = PowerType::Fire;
  eng::Ref<eng::Image> ProgressBarFill;
};

class Player : public eng::Component {
 public:
  eng::Ref<SkinController> skinController;
  eng::Ref<PlayerFxController> fxController;
  eng::Ref<PlayerMovement> playerMovement;
  eng::Ref<FinishPoints> finishTrigger;  ///< the finish gate, with its fight and camera points
  float powerupScore = 0.1f;             ///< power per power-up and per swamp demon
  float portalScore = 0.25f;             ///< power per portal
  float moveToFinishDuration = 0.5f;     ///< seconds from the finish gate to the fight position
  float timeUntillFailUI = 2.0f;         ///< seconds between death and the lost level
  float powerupRageScore = 0.2f;         ///< rage per power-up and demon of the current element
  float portalRageSroce = 0.5f;          ///< rage per portal of the current element
  bool inRage = false;
  float rageModeTime = 5.0f;     ///< seconds the rage mode lasts
  float rageSpeed = 24.0f;       ///< forward speed in the rage mode
  eng::Ref<eng::Image> catFace;  ///< red in the rage mode, white otherwise
  bool isBossLevel = false;
  /// The fights on this object, found when it is created.
  eng::Ref<FinishFight> finishFight;
  eng::Ref<BossFight> bossFight;
  eng::Ref<eng::Transform> progressBarTransform;  ///< the panel carrying the bars
  std::vector<PowerProgress> progressBars;
  eng::Ref<eng::Image> rageBar;
  eng::Ref<eng::Image> rageBarFull;  ///< shown and spun in the rage mode
  eng::Ref<eng::Text> powerNameText;

  static constexpr const char* PowerTitle = " BREATHING";
  static constexpr const char* NoPowerTitle = "NO TECHNIQUE";

  std::map<PowerType, eng::Ref<eng::Image>> progressBarsDictionary;
  PowerType currentPower = PowerType::Fire;
  float currentPowerValue = 0.0f;      ///< in [0, 1]
  float currentRagePowerValue = 0.0f;  ///< in [0, 1]
  glm::quat startBarsRotation{1.0f, 0.0f, 0.0f, 0.0f};
  int stance = 0;
  float startPosZ = 0.0f;
  float finishPosZ = 0.0f;

  bool IsBossLevel() const { return isBossLevel; }
  bool IsRageMode() const { return inRage; }
  /// True once Die() has been called.
  bool IsDead() const { return dead_; }
  /// The animation controller of the skin worn (null without one).
  eng::Animator* PlayerAnimator() const;

  void StartRun();
  void Powerup(PowerType powerType);
  void Portal(PowerType powerType);
  void Demon(PowerType powerType);
  void AddPowerScore(PowerType powerType, float amount);
  void AddRagePowerScore(PowerType powerType, float amount);
  /// The runner dies once: ragdoll now, the lost level timeUntillFailUI later.
  /// Later calls are ignored.
  void Die();
  /// From the finish gate to the fight position, then the hand-over to the fight.
  void FightBoss(const glm::vec3& finishPosition, const glm::vec3& cameraFinishPosition);
  /// The victory on an ordinary level: jump, punch and dragon.
  void Finish();
  void CameraToLastPosition();
  void SetEvadeCameraMode();
  void SetAfterEvadeCameraMode();
  /// Share of the track covered, 0 to 1.
  float CurrentProgress() const;

  void UpdatePowerUi();
  void UpdateRagePowerUi();
  void SetBarsRotation();
  void CreateProgressbarsDictionary(const std::vector<PowerProgress>& list);

  /// "FIRE BREATHING" and the like: the element's name in upper case and PowerTitle.
  static std::string TechniqueName(PowerType power);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  eng::Routine RageMode(float time, float normalSpeed, float speed);
  eng::Routine DieCourutine(float timeToDie);
  void ArrivedAtFightPosition(const glm::vec3& cameraFinishPosition);
  void SetRunBool(const char* name, bool value);

  bool dead_ = false;
  bool subscribed_ = false;
};

namespace eng {
template <>
struct Codec<PowerProgress> {
  static void Read(const json& v, PowerProgress& out, LoadContext& ctx, const std::string& path);
  static void Copy(PowerProgress& dst, const PowerProgress& src, const CloneMap& map);
};
}  // namespace eng
