#pragma once
// The game's contact with the analytics service: the level start and level finish events. One sits
// in each level scene; the level controller calls it.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

#include <string>

namespace phalanx {

class UserData;

class AnalyticsHandler : public px::Behaviour {
public:
    // Declared for the scene's wiring; the level number arrives as an argument of each event.
    px::Ref<UserData> userData;

    // Level start: activates the app with the social layer, initialising it on the first level of a run.
    void start() override;
    // Sends the buffered events before the process ends.
    void onApplicationQuit() override;
    void initialize();

    // One event named actionType with "level_number" = level.
    void AppMetricaLevelStartEvent(const std::string& level, const std::string& actionType);
    // One event named actionType with "level_number" = level and "result" = result, in that order.
    void AppMetricaLevelFinishEvent(const std::string& level, const std::string& actionType, const std::string& result);

    static void describe(px::Fields<AnalyticsHandler>& f);
};

}  // namespace phalanx
