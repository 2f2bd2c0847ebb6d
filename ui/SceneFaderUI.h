#pragma once
// The cover between levels: a full-screen image that is opaque at once when a
// level starts loading and fades away once it has loaded. The objects under
// it (the loading caption) show only while it covers the screen.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class SceneFaderUI : public eng::Component {
 public:
  float fadeTime = 0.5f;           ///< seconds of the fade-out
  eng::Ref<eng::Image> fadeImage;  ///< the image on this object, taken when created

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void FadeSilent();
  void OnLevelStartLoading(int levelNumber);
  void OnLevelLoaded(int levelNumber);

 private:
  void ShowChildren(bool on);
  eng::Tween fade_;
  bool wired_ = false;
};
