// The GLSL of the renderer's programs (OpenGL ES 3.0; GlProgram adds the
// version line and precision).

#include "engine/render/Shaders.h"

namespace eng::shaders {

// Per-object values come with each instance, so one call draws every copy of
// a mesh that shares a shader variant.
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
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out float vRim;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vUv = aUv;
  vShadow = uLightViewProj * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
  vColor = iColor;
  vEmission = iEmission;
  vRim = iRim;
  gl_Position = uViewProj * world;
}
)";

// Variants are compiled with LIT, TEXTURED, SHADOWS and FOG defined or not: a
// software rasteriser pays for both sides of a branch, so none is left to run time.
const char* const kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
flat in vec4 vColor;
flat in vec4 vEmission;  // rgb, and the smoothness
flat in float vRim;
uniform sampler2D uAtlas;
uniform vec4 uUvRect;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
out vec4 outColor;

void main() {
  vec4 base = vColor;
#ifdef TEXTURED
  base *= texture(uAtlas, mix(uUvRect.xy, uUvRect.zw, vUv));
#endif
#ifdef LIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPos - vWorld);
  float ndl = dot(n, uLightDir);
  float lit = 1.0;
#ifdef SHADOWS
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  // One hardware-filtered lookup: a 2x2 comparison blend at the edge.
  if (p.z < 1.0) lit = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, p));
#endif
  float diffuse = max(ndl, 0.0) * lit;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 h = normalize(uLightDir + v);
  float nh = max(dot(n, h), 0.0);
  float nh4 = nh * nh;
  nh4 *= nh4;
  float nh16 = nh4 * nh4;
  float spec = (ndl > 0.0 ? nh16 * nh16 * vEmission.w * lit : 0.0);
  float edge = 1.0 - max(dot(n, v), 0.0);
  float rim = edge * edge * edge * vRim;
  vec3 color = base.rgb * (ambient + uLightColor * diffuse) + uLightColor * spec * 0.6 + uAmbientSky * rim +
               vEmission.rgb;
#else
  vec3 color = base.rgb + vEmission.rgb;
#endif
#ifdef FOG
  float f = clamp((uFog.y - length(vWorld - uCameraPos)) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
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

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
out vec4 outColor;
void main() {
  vec3 d = normalize(uForward + uRight * vNdc.x + uUp * vNdc.y);
  float h = d.y;
  vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, uExponent)) : mix(uHorizon, uBottom, pow(-h, uExponent));
  // A little ordered noise keeps wide gradients free of bands.
  float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5;
  outColor = vec4(c + n / 255.0, 1.0);
}
)";

}  // namespace eng::shaders
