/*
 * Activates the app with the social layer at level start and passes level events on to the
 * analytics service. initialize() has two paths: if the social layer is already up it activates
 * the app at once, otherwise it starts the layer and leaves activation to the callback.
 */
#include "game/level/AnalyticsHandler.h"

#include "game/level/UserData.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/Social.h"

namespace phalanx {

void AnalyticsHandler::start() { initialize(); }

void AnalyticsHandler::onApplicationQuit() { px::analytics().flush(); }

void AnalyticsHandler::initialize() {
    px::Social& social = px::social();
    if (social.isInitialized()) {
        px::log().error("Facebook Activate App");
        social.activateApp();
        return;
    }
    // The callbacks outlive this scene: they reach only the engine's shared social layer and clock.
    static const px::Social::InitCallback onInitComplete = [] {
        if (px::social().isInitialized()) px::social().activateApp();
        else px::log().error("Couldn't Initialized Facebook!");
    };
    // Freezes game time with a scale of 0 while the game is hidden; showing it again sets 1,
    // whatever the scale was before.
    static const px::Social::HideCallback onHide = [](bool isGameShown) { px::time().timeScale = isGameShown ? 1.0f : 0.0f; };
    social.init(onInitComplete, onHide);
}

// The level travels as text; GameManager passes appMetricaLevel here, not the number that picks
// the level's content.
void AnalyticsHandler::AppMetricaLevelStartEvent(const std::string& level, const std::string& actionType) {
    px::analytics().reportEvent(actionType, {{"level_number", level}});
}

void AnalyticsHandler::AppMetricaLevelFinishEvent(const std::string& level, const std::string& actionType,
                                                  const std::string& result) {
    px::analytics().reportEvent(actionType, {{"level_number", level}, {"result", result}});
}

void AnalyticsHandler::describe(px::Fields<AnalyticsHandler>& f) { f.field("userData", &AnalyticsHandler::userData); }


}  // namespace phalanx
