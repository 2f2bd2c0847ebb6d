/*
 * On start, gives each finish segment its multiplier by list position and its colours by place
 * along the track.
 */
#include "track/FinishMain.h"

#include "engine/Log.h"
#include "engine/Registry.h"

ENG_COMPONENT(FinishMain, f("segmentMultiplierStep", &FinishMain::segmentMultiplierStep);
              f("segmentStartMultiplier", &FinishMain::segmentStartMultiplier);
              f("finishSegments", &FinishMain::finishSegments);
              f("platformGradient", &FinishMain::platformGradient);
              f("colorGradient", &FinishMain::colorGradient);
              f("startPosZ", &FinishMain::startPosZ); f("endPosZ", &FinishMain::endPosZ););

// maxDist must not be zero. With start 100 and length 100, a segment at 150 gives 0.5; the result
// is not clamped here.
float FinishMain::GetGradientValue(const eng::Transform& segment, float maxDist) const {
  return (segment.position().z - startPosZ) / maxDist;
}

void FinishMain::Start() {
  const float length = endPosZ - startPosZ;
  if (length == 0.0f)
    eng::Log("FinishMain on \"" + gameObject().name +
             "\": startPosZ equals endPosZ, every segment takes the gradients' first colour");
  for (std::size_t i = 0; i < finishSegments.size(); ++i) {
    FinishSegment* segment = finishSegments[i].get();
    // An empty slot is skipped but still uses up its index, so later segments keep their
    // multipliers.
    if (!segment) continue;
    segment->SetMultiplier(segmentStartMultiplier + segmentMultiplierStep * static_cast<float>(i));
    const float t = length == 0.0f ? 0.0f : GetGradientValue(segment->transform(), length);
    segment->SetColors(platformGradient.Evaluate(t), colorGradient.Evaluate(t));
  }
}
