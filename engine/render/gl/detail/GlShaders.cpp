/*
 * Holds the GLSL sources of five vertex and fragment pairs as plain strings: lit meshes, their
 * shadow depth, sky, billboards and UI. A pair is joined by the names and types of its in and out
 * variables, and vertex data arrives by the fixed layout locations, so either can only change
 * together with its other side. The shadow pair writes the depth that the mesh fragment shader
 * later compares against, so it has to be drawn first. Colours leave with straight, not
 * premultiplied, alpha.
 */
#include "engine/render/gl/detail/GlShaders.h"

namespace engine::detail {

// Mesh instances: the affine matrix comes in three rows, the texture
// coordinate and flags per instance; the batch's model matrix places them
// (a kept group's parent, the identity for the rest). Bits 1.. of the flags are the voxel's
// neighbour mask, turned into soft occlusion where cubes meet.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec2 iUV;
layout(location = 8) in uint iFlags;
layout(location = 9) in vec4 iColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uShadowVP;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec4 vShadow;
out float vAO;

float Occupied(uint mask, ivec3 d) {
  int bit = (d.x + 1) + 3 * (d.y + 1) + 9 * (d.z + 1);
  return float((mask >> uint(bit)) & 1u);
}

// Classic voxel corner occlusion: how many of the three cubes around this
// corner, in the layer the face looks into, stand (both sides = fully dark).
float CornerOcclusion(uint mask) {
  if (mask == 0u) return 1.0;
  vec3 n = aNormal;
  vec3 u, v;
  if (abs(n.x) > 0.5) { u = vec3(0, 1, 0); v = vec3(0, 0, 1); }
  else if (abs(n.y) > 0.5) { u = vec3(1, 0, 0); v = vec3(0, 0, 1); }
  else { u = vec3(1, 0, 0); v = vec3(0, 1, 0); }
  ivec3 N = ivec3(round(n));
  ivec3 U = ivec3(u) * int(sign(dot(aPos, u)));
  ivec3 V = ivec3(v) * int(sign(dot(aPos, v)));
  float s1 = Occupied(mask, N + U);
  float s2 = Occupied(mask, N + V);
  float c = Occupied(mask, N + U + V);
  float open = (s1 > 0.5 && s2 > 0.5) ? 0.0 : 3.0 - (s1 + s2 + c);
  return 0.58 + 0.14 * open;
}

void main() {
  vec4 p = vec4(aPos, 1.0);
  vec3 world = (uModel * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0)).xyz;
  vec3 n = vec3(dot(iRow0.xyz, aNormal), dot(iRow1.xyz, aNormal), dot(iRow2.xyz, aNormal));
  vNormal = mat3(uModel) * n;
  vUV = (iFlags & 1u) != 0u ? iUV : aUV;
  vColor = aColor * iColor;
  vLocal = aPos;
  vLocalNormal = aNormal;
  vAO = CornerOcclusion(iFlags >> 1);
  vShadow = uShadowVP * vec4(world, 1.0);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// uLightDir points from the light into the scene, hence its negation. Back faces flip the normal
// before both the shadow bias and the diffuse term use it. Points outside the shadow map count as
// lit; inside, the bias grows from 0.0015 facing the light to 0.0055 edge-on, against
// self-shadowing. Ambient light takes only 35% of the shadow: at strength 1 and lit 0 it keeps
// 0.65 while direct light drops to 0. vAO runs from 0.58 to 1.0, and Edge() expects cubes reaching
// 0.5 from their centre. Unlit surfaces skip all of this.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec4 vShadow;
in float vAO;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uMatColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uShadows;
uniform int uUnlit;
uniform int uVoxelEdges;
out vec4 oColor;

// A thin darker rim at each cube face's edges, so single voxels read.
float Edge() {
  vec3 a = abs(vLocal);
  vec3 n = abs(vLocalNormal);
  // The two coordinates across the face, 0.5 at its border.
  vec2 q = n.x > 0.5 ? a.yz : (n.y > 0.5 ? a.xz : a.xy);
  float e = max(q.x, q.y);
  return 1.0 - 0.1 * smoothstep(0.43, 0.5, e);
}

float Lit(vec3 normal) {
  if (uShadows == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - clamp(dot(normal, -uLightDir), 0.0, 1.0);
  p.z -= 0.0015 + 0.004 * slope;
  // Four filtered taps: a soft edge about three texels wide.
  float d = uShadowTexel * 0.9;
  float sum = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z));
  sum += texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z));
  sum += texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z));
  sum += texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z));
  return sum * 0.25;
}

void main() {
  vec4 base = texture(uTex, vUV) * uMatColor * vColor;
  if (uUnlit != 0) {
    oColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ao = vAO;
  if (uVoxelEdges != 0) ao *= Edge();
  float lit = Lit(n);
  float ndl = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
  vec3 light = ambient * mix(1.0, lit, uShadowStrength * 0.35) + uLightColor * ndl * mix(1.0, lit, uShadowStrength);
  oColor = vec4(base.rgb * light * ao, base.a);
}
)";

// Positions must come out as in kMeshVertex, or the stored depth and the one compared later drift
// apart. It reads the same locations 0 and 4 to 6, so the mesh vertex layout fits here too. Each
// row holds its translation in w: row 0 of (1, 0, 0, 5) moves x from 0.5 to 5.5.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
uniform mat4 uModel;
uniform mat4 uShadowVP;
void main() {
  vec4 p = vec4(aPos, 1.0);
  gl_Position = uShadowVP * (uModel * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0));
}
)";

// Depth is written by the pipeline itself, so no output is needed. No texture is read either, so
// transparent texels cast a full shadow.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky: a strip of rows across the screen whose colours the backend
// works out per vertex from the view direction, so the horizon stays level
// when the camera tilts and each pixel costs one interpolation.
const char* const kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec3 aColor;
out vec3 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPos, 1.0, 1.0);
}
)";

// The vertex shader puts z and w at 1, which lands on the far plane at depth 1.0. Over a depth
// buffer cleared to 1.0, a strict less-than test would reject the sky; it needs a test that
// accepts equality, or none.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// Particles (soft dots) and 3D glyphs (distance field with outline).
const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aCorner;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutlineColor;
layout(location = 5) in vec3 aParams;
uniform mat4 uViewProj;
out vec2 vUV;
out vec2 vCorner;
out vec4 vColor;
out vec4 vOutlineColor;
out vec3 vParams;
void main() {
  vUV = aUV;
  vCorner = aCorner;
  vColor = aColor;
  vOutlineColor = aOutlineColor;
  vParams = aParams;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A dot is solid up to radius 0.55 and gone at 1, its brightness falling from 1.08 to 0.83. For a
// glyph, 0.5 in the atlas alpha is the contour; fwidth keeps the edge about equally sharp at any
// size, and the 0.01 floor keeps the two smoothstep edges apart. An outline width of 0.2 moves the
// outer contour to 0.3. If width plus softness exceeds 0.5, even texels at distance 0 get colour
// and the quad shows. The discards keep empty pixels from writing depth.
const char* const kBillboardFragment = R"(#version 330 core
in vec2 vUV;
in vec2 vCorner;
in vec4 vColor;
in vec4 vOutlineColor;
in vec3 vParams;  // x: 1 glyph / 0 dot, y: outline width, z: extra softness
uniform sampler2D uAtlas;
out vec4 oColor;
void main() {
  if (vParams.x < 0.5) {
    float r = length(vCorner);
    float a = 1.0 - smoothstep(0.55, 1.0, r);
    if (a <= 0.0) discard;
    vec3 c = vColor.rgb * (1.08 - 0.25 * r);
    oColor = vec4(c, vColor.a * a);
    return;
  }
  float d = texture(uAtlas, vUV).a;
  float w = max(fwidth(d) * 0.75, 0.01) + vParams.z;
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  float o = vParams.y;
  if (o <= 0.0) {
    if (fill <= 0.0) discard;
    oColor = vec4(vColor.rgb, vColor.a * fill);
    return;
  }
  float outer = smoothstep(0.5 - o - w, 0.5 - o + w, d);
  if (outer <= 0.0) discard;
  vec3 c = mix(vOutlineColor.rgb, vColor.rgb, fill);
  float a = mix(vOutlineColor.a, vColor.a, fill) * outer;
  oColor = vec4(c, a);
}
)";

// Maps target pixels to clip space with y growing upward: on a 1280 by 720 target, (640, 0)
// becomes (0, -1). The flat outputs come from one vertex of each triangle, so all vertices of a
// shape must carry the same half size, parameters, radius and mode.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aParams;
layout(location = 6) in vec2 aRadiusMode;
uniform vec2 uTarget;
out vec2 vUV;
out vec2 vLocal;
flat out vec2 vHalf;
out vec4 vColor;
flat out vec4 vParams;
flat out vec2 vRadiusMode;
void main() {
  vUV = aUV;
  vLocal = aLocal;
  vHalf = aHalf;
  vColor = aColor;
  vParams = aParams;
  vRadiusMode = aRadiusMode;
  gl_Position = vec4(aPos / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUV;
in vec2 vLocal;
flat in vec2 vHalf;
in vec4 vColor;
flat in vec4 vParams;
flat in vec2 vRadiusMode;
uniform sampler2D uAtlas;
uniform vec4 uOutlineColor;
out vec4 oColor;
const float kTau = 6.28318530718;
void main() {
  float mode = vRadiusMode.y;
  if (mode > 1.5) {
    // Glyph: distance field, outline, or a soft shadow when softened.
    float d = texture(uAtlas, vUV).a;
    float w = max(fwidth(d) * 0.75, 0.01) + vParams.y;
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float o = vParams.x;
    if (o <= 0.0 || vParams.y > 0.0) {
      float shape = o > 0.0 ? smoothstep(0.5 - o - w, 0.5 - o + w, d) : fill;
      if (shape <= 0.0) discard;
      oColor = vec4(vColor.rgb, vColor.a * shape);
      return;
    }
    float outer = smoothstep(0.5 - o - w, 0.5 - o + w, d);
    if (outer <= 0.0) discard;
    vec3 c = mix(uOutlineColor.rgb, vColor.rgb, fill);
    oColor = vec4(c, vColor.a * outer);
    return;
  }
  // Rounded rectangle, anti-aliased over about one pixel.
  float r = min(vRadiusMode.x, min(vHalf.x, vHalf.y));
  vec2 q = abs(vLocal) - (vHalf - vec2(r));
  float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float a = clamp(0.5 - dist, 0.0, 1.0);
  if (mode < 0.5) {
    float amount = vParams.x;
    if (amount < 1.0) {
      int axis = int(vParams.y + 0.5);
      float len = 2.0 * (axis == 0 ? vHalf.x : vHalf.y);
      float f = ((axis == 0 ? vLocal.x : vLocal.y) + len * 0.5);
      if (vParams.z > 0.5) f = len - f;
      a *= clamp(amount * len - f + 0.5, 0.0, 1.0);
    }
  } else {
    float ang = atan(vLocal.y, vLocal.x) / kTau;
    float rel = fract((ang - vParams.y) * vParams.z + 1.0);
    if (rel > vParams.x) a = 0.0;
  }
  if (a <= 0.0) discard;
  oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace engine::detail
