#pragma once
// Internal to the audio room: how each of the game's sounds is made from the synthesiser's parts.
// Each recipe renders one sound, the same samples every time.
#include "platform/audio/Synth.h"

namespace px::recipes {

synth::Buffer shieldPickup();
synth::Buffer shieldPay();
synth::Buffer buildComplete();
synth::Buffer unitReady();
synth::Buffer rankUp();
synth::Buffer upgrade();
synth::Buffer attackHorn();
synth::Buffer swordHit();
synth::Buffer spearThrow();
synth::Buffer wallHit();
synth::Buffer wallFall();
synth::Buffer death();
synth::Buffer catapultRelease();
synth::Buffer catapultImpact();
synth::Buffer arrowVolley();
synth::Buffer cageOpen();
synth::Buffer win();
synth::Buffer click();

// The music: a loop whose end runs seamlessly into its start.
synth::Buffer theme();

}  // namespace px::recipes
