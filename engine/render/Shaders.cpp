// The GLSL of the renderer's programs (OpenGL ES 3.0; GlProgram adds the
// version line and precision).

#include "engine/render/Shaders.h"

namespace eng::shaders {

// Per-object values come with each instance, so one call draws every copy of
// a mesh that shares a shader variant. Both stages are compiled with the
// variant's defines (see kSurfaceFragment), so a variant carries only the
// values its pixels read.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iEmission;
layout(location = 13) in float iRim;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
out vec3 vToEye;  // from the surface to the camera
flat out vec4 vColor;
flat out vec4 vEmission;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef LIT
out vec3 vNormal;
flat out float vRim;
#endif
#ifdef SHADOWS
out vec3 vShadow;  // where in the shadow map, and the depth there
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vToEye = uCameraPos - world.xyz;
  vColor = iColor;
  vEmission = iEmission;
#ifdef TEXTURED
  vUv = aUv;
#endif
#ifdef LIT
  vec3 normal = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vNormal = normal;
  vRim = iRim;
#endif
#ifdef SHADOWS
  // The sun's projection is orthographic: its coordinates vary linearly over
  // a triangle, so they are worked out here and only interpolated.
  vShadow = (uLightViewProj * vec4(world.xyz + normal * uShadowNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#endif
  gl_Position = uViewProj * world;
}
)";

// Variants are compiled with LIT, TEXTURED, SHADOWS and FOG defined or not: a
// software rasteriser pays for both sides of a branch, so none is left to run time
// (choices between two values are selects, not branches). What is the same
// for the whole triangle or linear across it (the shadow map coordinates, the
// way to the eye) comes from the vertices; fog and the light share one
// distance.
const char* const kSurfaceFragment = R"(
in vec3 vToEye;
flat in vec4 vColor;
flat in vec4 vEmission;  // rgb, and the smoothness
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uAtlas;
uniform vec4 uUvRect;
#endif
#ifdef LIT
in vec3 vNormal;
flat in float vRim;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#endif
#ifdef SHADOWS
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
#endif
#ifdef FOG
uniform vec2 uFog;  // where it is thick, and 1 / (its end - its start)
uniform vec3 uFogColor;
#endif
out vec4 outColor;

void main() {
  vec4 base = vColor;
#ifdef TEXTURED
  base *= texture(uAtlas, mix(uUvRect.xy, uUvRect.zw, vUv));
#endif
  float eye2 = dot(vToEye, vToEye);
  float invEye = inversesqrt(max(eye2, 1e-12));
#ifdef LIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = vToEye * invEye;
  float ndl = dot(n, uLightDir);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float edge = 1.0 - max(dot(n, v), 0.0);
  vec3 color = base.rgb * ambient + uAmbientSky * (edge * edge * edge * vRim) + vEmission.rgb;
  float lit = 1.0;
#ifdef SHADOWS
  // One hardware-filtered lookup: a 2x2 comparison blend at the edge.
  float shade = texture(uShadowMap, vShadow);
  lit = vShadow.z < 1.0 ? 1.0 - uShadowStrength * (1.0 - shade) : 1.0;
#endif
  vec3 h = normalize(uLightDir + v);
  float nh = max(dot(n, h), 0.0);
  float nh4 = nh * nh;
  nh4 *= nh4;
  float nh16 = nh4 * nh4;
  float spec = ndl > 0.0 ? nh16 * nh16 * vEmission.w : 0.0;
  color += uLightColor * ((base.rgb * max(ndl, 0.0) + spec * 0.6) * lit);
#else
  vec3 color = base.rgb + vEmission.rgb;
#endif
#ifdef FOG
  float f = clamp((uFog.x - eye2 * invEye) * uFog.y, 0.0, 1.0);
  color = mix(uFogColor, color, f);
#endif
  outColor = vec4(color, base.a);
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

// The view direction is linear across the screen, so the vertices carry it
// and each pixel only normalises it; one power per pixel, towards the top or
// the bottom colour.
const char* const kSkyVertex = R"(
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vDir = uForward + uRight * p.x + uUp * p.y;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
out vec4 outColor;
void main() {
  float h = vDir.y * inversesqrt(dot(vDir, vDir));
  vec3 c = mix(uHorizon, h >= 0.0 ? uTop : uBottom, pow(abs(h), uExponent));
  // A little ordered noise keeps wide gradients free of bands.
  float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5;
  outColor = vec4(c + n / 255.0, 1.0);
}
)";

}  // namespace eng::shaders
