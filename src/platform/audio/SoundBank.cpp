#include "platform/audio/SoundBank.h"

#include "platform/audio/Recipes.h"

#include <array>

namespace px {

namespace {

// Headroom for the mixer: several voices at once rarely add up past full scale.
constexpr float kPeak = 0.89f;

// Often-heard sounds are quieter and vary more, so that a battle or a long pile does not drone.
constexpr std::array kSounds{
    SoundInfo{"ShieldPickup", 0.55f, 0.02f, 6, false, recipes::shieldPickup},
    SoundInfo{"ShieldPay", 0.45f, 0.04f, 4, false, recipes::shieldPay},
    SoundInfo{"BuildComplete", 0.9f, 0.02f, 2, false, recipes::buildComplete},
    SoundInfo{"UnitReady", 0.45f, 0.05f, 3, false, recipes::unitReady},
    SoundInfo{"RankUp", 0.85f, 0.0f, 1, false, recipes::rankUp},
    SoundInfo{"Upgrade", 0.75f, 0.0f, 1, false, recipes::upgrade},
    SoundInfo{"AttackHorn", 0.85f, 0.0f, 1, false, recipes::attackHorn},
    SoundInfo{"SwordHit", 0.5f, 0.08f, 4, false, recipes::swordHit},
    SoundInfo{"SpearThrow", 0.5f, 0.08f, 4, false, recipes::spearThrow},
    SoundInfo{"WallHit", 0.7f, 0.06f, 3, false, recipes::wallHit},
    SoundInfo{"WallFall", 0.95f, 0.03f, 2, false, recipes::wallFall},
    SoundInfo{"Death", 0.45f, 0.1f, 4, false, recipes::death},
    SoundInfo{"CatapultRelease", 0.85f, 0.03f, 1, false, recipes::catapultRelease},
    SoundInfo{"CatapultImpact", 1.0f, 0.04f, 2, false, recipes::catapultImpact},
    SoundInfo{"ArrowVolley", 0.75f, 0.03f, 2, false, recipes::arrowVolley},
    SoundInfo{"CageOpen", 0.8f, 0.0f, 1, false, recipes::cageOpen},
    SoundInfo{"Win", 0.9f, 0.0f, 1, false, recipes::win},
    SoundInfo{"Click", 0.5f, 0.0f, 2, false, recipes::click},
    SoundInfo{"Theme", 0.4f, 0.0f, 1, true, recipes::theme},
};

}  // namespace

std::span<const SoundInfo> soundCatalogue() { return kSounds; }

const SoundInfo* findSound(std::string_view name) {
    for (const SoundInfo& s : kSounds)
        if (s.name == name) return &s;
    return nullptr;
}

synth::Buffer renderSound(const SoundInfo& sound) {
    synth::Buffer b = sound.recipe();
    if (sound.loops) {
        synth::normalise(b, kPeak);
        return b;
    }
    synth::highpass(b, 25);
    // A millisecond's rise: a hit still snaps, but the speaker is not kicked from rest.
    synth::fade(b, 0.001f, 0.005f);
    synth::normalise(b, kPeak);
    return b;
}

}  // namespace px
