#pragma once
// A barracks' upgrade pad: shields paid into it raise the parent barracks' rank, which decides the
// health and badge of the units it produces next. The pad knows its barracks by the parent's name.
#include "game/army/BarracksHandler.h"
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

#include <array>

namespace phalanx {

class BarracksUpgradeHandler : public px::Behaviour {
public:
    // Price of the next rank once the barracks has reached a rank (0 to 8); rank 8 is final.
    static constexpr std::array<int, 9> kPriceByRank{10, 20, 40, 60, 80, 100, 120, 140, 160};
    static constexpr int kFinalRank = 8;

    // Shields still needed for the next rank; also the most the hero pays per visit.
    int cost = 0;
    px::Ref<px::Text> costText;
    px::Ref<BarracksHandler> barracksHandler;

    static void describe(px::Fields<BarracksUpgradeHandler>& f) {
        f.field("cost", &BarracksUpgradeHandler::cost)
            .field("costText", &BarracksUpgradeHandler::costText)
            .field("barracksHandler", &BarracksUpgradeHandler::barracksHandler);
    }
};

}  // namespace phalanx
