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

    // Start-up (after its barracks'): the price stored for its barracks, shown on the label; a
    // barracks that starts the level at the final rank has no pad, as one that reaches it in a level.
    void start() override;
    // The hero calls this for every shield that lands on the pad: the price falls by one, and once it
    // is paid the barracks' rank rises.
    void updateCost();
    // The barracks rises one rank (to at most 8), and the price of the next rank is set.
    void UpgradeBarracksRank();
    // The price for the next rank once the barracks has reached `rank` (0 to 8); at 8 the pad goes.
    void RankData(int rank);

    static void describe(px::Fields<BarracksUpgradeHandler>& f) {
        f.field("cost", &BarracksUpgradeHandler::cost)
            .field("costText", &BarracksUpgradeHandler::costText)
            .field("barracksHandler", &BarracksUpgradeHandler::barracksHandler);
    }

private:
    // The progress-record members of this pad's barracks, by the barracks' name; null for a barracks
    // of another name, whose pad takes shields without effect.
    struct Members {
        int* rank;
        int* price;
    };
    Members members() const;
    void showCost();
};

}  // namespace phalanx
