// Ticks the analytics client and the social layer once per frame, after the frame's work.
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/Social.h"

namespace px {

namespace {

class ServicesSystem : public System {
public:
    ServicesSystem() { scene().addSystem(this, 1000); }
    void endFrame() override {
        if (Analytics* a = analyticsIfOpen()) a->tick(time().unscaledDeltaTime);
        social().tick();
    }
};

const ServicesSystem servicesSystem;

}  // namespace

}  // namespace px
