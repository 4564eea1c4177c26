/*
 * Keeps the speaker icon in step with the audio service, whose mute state is read again at start
 * and after each toggle.
 */
#include "game/level/SoundButton.h"

#include "platform/audio/Audio.h"

namespace phalanx {

void SoundButton::start() { show(); }

void SoundButton::Toggle() {
    px::audio().toggleMute();
    // Asked after the switch, so the click plays only when sound has just come back.
    if (!px::audio().muted()) px::audio().play("Click");
    show();
}

void SoundButton::show() { icon->sprite = px::audio().muted() ? offSprite : onSprite; }

void SoundButton::describe(px::Fields<SoundButton>& f) {
    f.field("icon", &SoundButton::icon)
        .field("onSprite", &SoundButton::onSprite)
        .field("offSprite", &SoundButton::offSprite)
        .op("Toggle", &SoundButton::Toggle);
}

}  // namespace phalanx
