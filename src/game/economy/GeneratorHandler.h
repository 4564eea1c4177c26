#pragma once
// A weapon forge: the hero drops enemy shields into it, and it turns them, one every two seconds,
// into weapon crates of its kind, laid out on its crate bays for new soldiers to fetch.
// Children read by index: 0 the body (its child 1 holds the deposit bays), 1 the crate bays,
// 2 shown once built, 9 the point where a soldier takes a crate.
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/ui/Widgets.h"

#include <string>
#include <vector>

namespace phalanx {

class GeneratorHandler : public px::Behaviour {
public:
    enum class generatorType : int { sword = 0, spear = 1 };
    friend constexpr std::array<std::string_view, 2> enumNames(generatorType) { return {"sword", "spear"}; }

    // Crates fill this many bays, then start a new layer higher up.
    static constexpr int kCrateBayCount = 15;
    static constexpr float kCrateLayerHeight = 0.7f;
    // Waiting shields alternate between two deposit bays and rise with every pair.
    static constexpr int kDepositBayCount = 2;
    static constexpr float kDepositLayerHeight = 0.1f;
    // One shield becomes one crate per cycle of this length, seconds.
    static constexpr float kConversionSeconds = 2.0f;
    // The hero deposits only while fewer shields than this are waiting; the label shows it.
    static constexpr int kDepositLimit = 20;

    // Kind of crate produced; set by the site that builds the forge.
    generatorType currentType = generatorType::sword;
    std::vector<px::Ref<px::GameObject>> depositBayList;
    // Crate bays, in child order.
    std::vector<px::Ref<px::GameObject>> weaponBayList;
    // Shields waiting to be converted and crates not yet taken, oldest first.
    std::vector<px::Ref<px::GameObject>> currentResources;
    std::vector<px::Ref<px::GameObject>> currentweapon;
    // Sprite names shown on a spear and on a sword crate.
    std::string spearSprite;
    std::string swordSprite;
    // The crate template, and the marker where new crates appear.
    px::Template weaponOb;
    px::Ref<px::GameObject> refOb;
    // Holds production while set.
    bool isPaused = false;
    // Lengths of currentResources and currentweapon, kept in step by whoever changes the lists.
    int resourceCount = 0;
    int weaponCount = 0;
    // Every shield ever deposited; never lowered, it picks the deposit slot.
    int resourceCtr = 0;
    px::Ref<px::Text> resourceTxt;
    // Particle effects played while a shield is converted.
    px::Ref<px::ParticleEffect> smokeFx;
    px::Ref<px::ParticleEffect> flameFx;

    // A new crate hops to its slot in this time, rising this high on the way.
    static constexpr float kCrateJumpSeconds = 0.5f;
    static constexpr float kCrateJumpPower = 1.0f;
    // A crate laid out without the hop slides this long, and its layers are this far apart.
    static constexpr float kCrateSlideSeconds = 0.1f;
    static constexpr float kSlidCrateLayerHeight = 0.3f;
    // Production waits this long between looks while paused.
    static constexpr float kPauseRetrySeconds = 0.1f;

    // When the forge comes into the scene: the deposit bays (the first two markers under the body's
    // child 1) and one crate bay per child of child 1.
    void awake() override;
    // Every frame: the label shows the waiting shields over the deposit limit, "7 /20".
    void update() override;

    // The production cycle, for as long as the forge exists: one waiting shield (the newest) becomes
    // a crate every kConversionSeconds, with smoke and flame while it is forged. Runs only while the
    // forge is tagged "Generator" and not paused.
    px::Routine spawnResource();
    // Bindable: starts the production routine.
    void StartProduction();
    // Lays a crate out without the hop: made at the forge, slid to the next slot, no picture or tag.
    // The count is not used.
    void spawnweaponOb(int count);

    // Where the crate made when weaponCount is w goes: bay (w mod 15), one layer higher per 15.
    px::Vec3 crateSlot(int w, float layerHeight = kCrateLayerHeight) const;
    // Where the k-th shield ever deposited lies: bay (k mod 2), 0.1 higher per pair.
    px::Vec3 depositSlot(int k) const;

private:
    // Turns the newest waiting shield into a crate that hops onto the next free slot.
    void forgeOne();

public:
    static void describe(px::Fields<GeneratorHandler>& f) {
        f.field("currentType", &GeneratorHandler::currentType)
            .field("depositBayList", &GeneratorHandler::depositBayList)
            .field("weaponBayList", &GeneratorHandler::weaponBayList)
            .field("currentResources", &GeneratorHandler::currentResources)
            .field("currentweapon", &GeneratorHandler::currentweapon)
            .field("spearSprite", &GeneratorHandler::spearSprite)
            .field("swordSprite", &GeneratorHandler::swordSprite)
            .field("weaponOb", &GeneratorHandler::weaponOb)
            .field("refOb", &GeneratorHandler::refOb)
            .field("isPaused", &GeneratorHandler::isPaused)
            .field("resourceCount", &GeneratorHandler::resourceCount)
            .field("weaponCount", &GeneratorHandler::weaponCount)
            .field("resourceCtr", &GeneratorHandler::resourceCtr)
            .field("resourceTxt", &GeneratorHandler::resourceTxt)
            .field("smokeFx", &GeneratorHandler::smokeFx)
            .field("flameFx", &GeneratorHandler::flameFx)
            .op("StartProduction", &GeneratorHandler::StartProduction)
            .op("spawnweaponOb", &GeneratorHandler::spawnweaponOb);
    }
};

}  // namespace phalanx
