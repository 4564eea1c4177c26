#pragma once
// Shader bodies; ShaderProgram puts the platform's header line in front of each.
namespace render::gl::shaders {

// Meshes lit by the directional light. The fragment body is built in variants: define LIT_TEXTURE for
// textured meshes and LIT_SHADOW to sample the shadow map, so no fragment pays for what it does not use.
extern const char* const litVertex;
extern const char* const litFragment;
// Depth only, from the light, for the shadow map.
extern const char* const depthVertex;
extern const char* const depthFragment;
// Unlit quads: sprites, particles, canvases. Built once per QUAD_MODE: 0 textured, 1 distance-field
// text, 2 radial fill.
extern const char* const quadVertex;
extern const char* const quadFragment;

}  // namespace render::gl::shaders
