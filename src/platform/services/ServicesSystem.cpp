// Ticks the social layer at the start of each frame, so what the game asks of it in one frame is
// answered in the next, and the analytics client after the frame's work.
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/Social.h"

namespace px {

namespace {

class ServicesSystem : public System {
public:
    ServicesSystem() { scene().addSystem(this, 1000); }
    void inputPhase() override { social().tick(); }
    void endFrame() override {
        if (Analytics* a = analyticsIfOpen()) a->tick(time().unscaledDeltaTime);
    }
};

}  // namespace

Social& social() {
    static Social layer;
    // The services take part in the frame from their first use on.
    static const ServicesSystem joined;
    return layer;
}

}  // namespace px
