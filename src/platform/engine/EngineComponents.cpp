/*
 * Pairs each of the engine's component classes with a string name in the registry passed in. A new
 * engine's registry starts with no types, so every engine needs this call before it loads a scene.
 */
#include "platform/engine/EngineComponents.h"

#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widgets.h"

namespace px {

// The names are literals, separate from the classes: renaming a class leaves its registered name
// as it was, and whatever looks a type up by string depends on that name.
void registerEngineComponents(Registry& r) {
    // UI
    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
    // Physics
    r.add<Rigidbody>("Rigidbody");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<PhysicsSettings>("PhysicsSettings");
    // What the renderer draws
    r.add<MeshRenderer>("MeshRenderer");
    r.add<SpriteRenderer>("SpriteRenderer");
    r.add<Camera>("Camera");
    r.add<Light>("Light");
    // Navigation
    r.add<NavMeshSource>("NavMeshSource");
    r.add<NavAgent>("NavAgent");
    // Animation and effects
    r.add<Animator>("Animator");
    r.add<ParticleEffect>("ParticleEffect");
}

}  // namespace px
