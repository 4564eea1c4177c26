#pragma once
// The engine's own component types, registered by whoever builds an engine (the app's session, the
// test fixture) before the game's rooms register theirs.
namespace px {

class Registry;

// Canvas, RectTransform, Image, Text, Button; Rigidbody and the colliders, PhysicsSettings; MeshRenderer,
// SpriteRenderer, Camera, Light; NavMeshSource, NavAgent; Animator; ParticleEffect.
void registerEngineComponents(Registry& registry);

}  // namespace px
