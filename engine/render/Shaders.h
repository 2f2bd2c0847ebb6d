#pragma once
// The GLSL of the renderer's programs: the lit and unlit surfaces (one
// variant per feature set), the shadow map and the sky.

namespace eng::shaders {

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace eng::shaders
