/*
 * Turns marked moments of animation clips into the finishing move: the punch knocks the enemy out,
 * while the fade slows game time until another moment restores it.
 */
#include "player/PlayerAttack.h"

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/anim/Animator.h"
#include "fight/Boss.h"
#include "util/CoroutineTemplate.h"

ENG_COMPONENT(PlayerAttack, f("fadeIn", &PlayerAttack::fadeIn); f("boss", &PlayerAttack::boss);
              f("punchFx", &PlayerAttack::punchFx););

PlayerAttack::PlayerAttack() {
  On("OnePunch", [this] { OnePunch(); });
  On("FadeOut", [this] { FadeOut(); });
  On("FadeIn", [this] { FadeIn(); });
  On("ResetTime", [this] { ResetTime(); });
}

void PlayerAttack::Start() {
  if (punchFx) punchFx->Stop();
}

void PlayerAttack::OnePunch() {
  // The enemy set in the scene, or else the one the fights found.
  Boss* enemy = boss ? boss->GetComponent<Boss>() : Boss::FindActive();
  if (enemy) enemy->Dead();
  if (punchFx) punchFx->Play();
}

void PlayerAttack::FadeOut() {
  // The slowed rate is global and outlasts the fade: FadeIn leaves it alone, and in this class
  // only ResetTime puts it back.
  eng::GameTime().timeScale = SlowTimeScale;
  if (fadeIn) fadeIn->SetActive(true);
  // The delay counts slowed seconds: 0.2 / 0.25 is about 0.8 real seconds.
  CoroutineTemplate::WaitAndDoCoroutine(this, FadeInDelay, [this] { FadeIn(); });
}

void PlayerAttack::FadeIn() {
  if (!fadeIn) return;
  if (eng::Animator* a = fadeIn->GetComponent<eng::Animator>()) a->SetTrigger("FadeIn");
}

void PlayerAttack::ResetTime() {
  eng::GameTime().timeScale = 1.0f;
}
