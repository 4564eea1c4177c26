/*
 * Requests and cover notices are only queued when they are made; tick() delivers them later,
 * running the game's callbacks from there. Both queues are emptied before their callbacks run, so
 * callbacks may safely add to them.
 */
#include "platform/services/Social.h"

#include "platform/services/Log.h"

#include <cstdlib>
#include <cstring>

namespace px {

void Social::init(InitCallback onInitComplete, HideCallback onHide) {
    pendingInits_.push_back(std::move(onInitComplete));
    onHide_ = std::move(onHide);
}

void Social::activateApp() {
    if (!initialized_) {
        log().error("The social layer cannot activate the app before it is initialised");
        return;
    }
    ++activations_;
    log().info("Social: app activated");
}

void Social::tick() {
    // Taken out first: a completion callback may ask for another initialisation, which belongs to the next frame.
    std::vector<InitCallback> inits = std::move(pendingInits_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    pendingInits_.clear();
    for (InitCallback& done : inits) {
        if (!initialized_ && !initFails()) initialized_ = true;
        if (done) done();
    }
    // Taken after the completions, so a notice queued by one of them is delivered in this same
    // tick.
    std::vector<bool> notices = std::move(visibility_);
    visibility_.clear();
    for (bool shown : notices)
        if (onHide_) onHide_(shown);
}

void Social::reset() { *this = Social(); }

bool Social::initFails() const {
    // An explicit choice, even false, overrides the environment.
    if (initFails_) return *initFails_;
    const char* setting = std::getenv("PHALANX_SOCIAL_FAIL");
    return setting && std::strcmp(setting, "1") == 0;
}


}  // namespace px
