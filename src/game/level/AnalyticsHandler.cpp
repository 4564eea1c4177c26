#include "game/level/AnalyticsHandler.h"

#include "game/level/UserData.h"
#include "platform/services/Analytics.h"

namespace phalanx {

void AnalyticsHandler::AppMetricaLevelStartEvent(const std::string& level, const std::string& actionType) {
    px::analytics().reportEvent(actionType, {{"level_number", level}});
}

void AnalyticsHandler::AppMetricaLevelFinishEvent(const std::string& level, const std::string& actionType,
                                                  const std::string& result) {
    px::analytics().reportEvent(actionType, {{"level_number", level}, {"result", result}});
}

void AnalyticsHandler::describe(px::Fields<AnalyticsHandler>& f) { f.field("userData", &AnalyticsHandler::userData); }

PX_REGISTER_COMPONENT(AnalyticsHandler);

}  // namespace phalanx
