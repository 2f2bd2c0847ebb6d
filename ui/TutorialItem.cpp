#include "ui/TutorialItem.h"

#include "util/Extensions.h"

void TutorialItem::Play() {
  Extensions::SetActive(this);
  // A hint shown again while it still shows starts its animation afresh
  // instead of running a second one beside the first.
  StopAllCoroutines();
}

void TutorialItem::Stop() {
  Extensions::SetInactive(this);
}
