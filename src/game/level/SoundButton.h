#pragma once
// The HUD's speaker button: a tap switches the game's sound off or on, and the choice is kept for the
// next time the game starts. Its icon shows the speaker with waves while sound is on, crossed out
// while it is off.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

#include <string>

namespace phalanx {

class SoundButton : public px::Behaviour {
public:
    px::Ref<px::Image> icon;
    std::string onSprite = "SoundOn";
    std::string offSprite = "SoundOff";

    // Shows the switch as the settings (or --mute) left it.
    void start() override;
    // The button's click: sound off, or back on with a click to hear it is.
    void Toggle();

    static void describe(px::Fields<SoundButton>& f);

private:
    void show();
};

}  // namespace phalanx
