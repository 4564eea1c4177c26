#include "game/level/AnalyticsHandler.h"

namespace phalanx {

// The events go to the analytics client once it is part of the engine; until then they are dropped.
void AnalyticsHandler::AppMetricaLevelStartEvent(const std::string& level, const std::string& actionType) {
    (void)level, (void)actionType;
}

void AnalyticsHandler::AppMetricaLevelFinishEvent(const std::string& level, const std::string& actionType,
                                                  const std::string& result) {
    (void)level, (void)actionType, (void)result;
}

void AnalyticsHandler::describe(px::Fields<AnalyticsHandler>& f) { f.field("userData", &AnalyticsHandler::userData); }

PX_REGISTER_COMPONENT(AnalyticsHandler);

}  // namespace phalanx
