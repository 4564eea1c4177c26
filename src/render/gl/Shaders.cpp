/*
 * Holds the GLSL text of three vertex and fragment pairs: lit meshes, shadow map depth and unlit
 * quads. Within a pair, the outputs of the vertex stage must match the fragment stage's inputs in
 * name and type. The mesh shaders' attribute locations must also agree with those GpuMesh sets up.
 */
#include "render/gl/Shaders.h"

namespace render::gl::shaders {

// The shadow position is taken from the point pushed out along its normal, while gl_Position uses
// the true one, so the offset never moves the drawn surface. The normal is normalized first, which
// makes u_normalOffset a distance in world units whatever the model's scale. The colour is flat
// because it is the same across an instance.
const char* const litVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
// Per instance: its world matrix, normal matrix and colour.
layout(location = 3) in mat4 a_model;
layout(location = 7) in mat3 a_normalMatrix;
layout(location = 10) in vec4 a_color;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform float u_normalOffset;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadowPos;
flat out vec4 v_color;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    vec3 n = normalize(a_normalMatrix * a_normal);
    v_normal = n;
    v_color = a_color;
    v_uv = a_uv;
    // Sampling the shadow map a little off the surface keeps faces from shadowing themselves.
    v_shadowPos = u_lightViewProj * vec4(world.xyz + n * u_normalOffset, 1.0);
    gl_Position = u_viewProj * world;
}
)";

const char* const litFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadowPos;
flat in vec4 v_color;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform float u_ambient;
out vec4 o_color;

#ifdef LIT_SHADOW
// Four hardware-compared lookups, half a texel either way: each blends its 2x2 texels, so together
// they cover 3x3 texels of the map with a soft edge, at under half the cost of nine lookups.
float lightVisibility() {
    vec3 p = v_shadowPos.xyz / v_shadowPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float h = 0.5 * u_shadowTexel;
    float lit = texture(u_shadowMap, vec3(p.x - h, p.y - h, p.z)) + texture(u_shadowMap, vec3(p.x + h, p.y - h, p.z)) +
                texture(u_shadowMap, vec3(p.x - h, p.y + h, p.z)) + texture(u_shadowMap, vec3(p.x + h, p.y + h, p.z));
    return lit * 0.25;
}
#endif

void main() {
    vec4 base = v_color;
#ifdef LIT_TEXTURE
    base *= texture(u_texture, v_uv);
#endif
    vec3 n = normalize(v_normal);
    float direct = max(dot(n, -u_lightDir), 0.0);
#ifdef LIT_SHADOW
    if (direct > 0.0) direct *= lightVisibility();
#endif
    // Sky above, ground below: faces turned up get a little more of the ambient light.
    float sky = mix(0.75, 1.0, 0.5 + 0.5 * n.y);
    vec3 light = u_lightColor * direct * (1.0 - u_ambient) + vec3(u_ambient * sky);
    o_color = vec4(base.rgb * light, base.a);
}
)";

// Uses the same locations for position and model matrix as litVertex, so the same vertex array
// serves both passes. It applies no normal offset: that belongs to the lookup only.
const char* const depthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 a_model;  // per instance
uniform mat4 u_lightViewProj;
void main() { gl_Position = u_lightViewProj * a_model * vec4(a_position, 1.0); }
)";

// The depth is written without any help from the shader, so main has nothing to do.
const char* const depthFragment = R"(
precision mediump float;
void main() {}
)";

// There is no model matrix: corners must already be in the space u_viewProj expects.
const char* const quadVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_params;
layout(location = 4) in vec2 a_local;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_params;
out vec2 v_local;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_params = a_params;
    v_local = a_local;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// QUAD_MODE must be defined ahead of this text. In text mode, 0.5 is the glyph's edge and
// v_params.y widens a black outline: at 0.2 the outline reaches down to 0.3, so a sample of 0.4 is
// black at 0.85 alpha. In radial mode, v_params.y is the filled fraction: 0.25 keeps the quarter
// from the bottom round to the left, and 1 or more skips the cut. The lower limits on w and width
// keep smoothstep's edges apart and prevent a division by zero.
const char* const quadFragment = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
in vec2 v_local;
uniform sampler2D u_texture;
out vec4 o_color;

const float TAU = 6.28318530718;

// Fraction of a full turn, clockwise on screen, starting at the bottom of the rectangle.
float turnFromBottom(vec2 p) {
    float a = atan(-p.x, -p.y);
    return (a < 0.0 ? a + TAU : a) / TAU;
}

void main() {
#if QUAD_MODE == 1
    float d = texture(u_texture, v_uv).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float outlineEdge = 0.5 - v_params.y;
    float outer = v_params.y > 0.0 ? smoothstep(outlineEdge - w, outlineEdge + w, d) : fill;
    vec3 rgb = mix(vec3(0.0), v_color.rgb, fill);
    float alpha = max(fill, outer * 0.85) * v_color.a;
    o_color = vec4(rgb, alpha);
    if (o_color.a <= 0.003) discard;
#else
    vec4 c = texture(u_texture, v_uv) * v_color;
#if QUAD_MODE == 2
    float amount = v_params.y;
    if (amount < 1.0) {
        vec2 p = v_local - 0.5;
        float t = turnFromBottom(p);
        // The same turn measured from the top has its seam elsewhere, so one of the two
        // always gives a sane screen-space width for the antialiased edge.
        float t2 = fract(t + 0.5);
        float width = max(min(fwidth(t), fwidth(t2)), 1e-5);
        c.a *= clamp((amount - t) / width + 0.5, 0.0, 1.0);
    }
#endif
    if (c.a <= 0.003) discard;
    o_color = c;
#endif
}
)";

}  // namespace render::gl::shaders
