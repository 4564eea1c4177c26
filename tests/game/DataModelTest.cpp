// The game's components as the loader sees them: every type is registered under its class name and
// a freshly created component writes the initial values the design gives (the dump, the loader and
// scene files all rely on these names and defaults).
#include "platform/content/Registry.h"

#include <gtest/gtest.h>

namespace {

struct FieldDefault {
    const char* type;
    const char* field;  // nullptr: a type without fields, only its registration is checked
    const char* json;   // the value a new component writes
};

const FieldDefault kDefaults[] = {
    // army
    {"PositionSlot", "hasOccupied", "false"},
    {"RankHandler", "rankIndex", "1"},
    {"RankHandler", "rankCost", "10"},
    {"RankHandler", "rankTargetCost", "10"},
    {"RankHandler", "rankFillProgress", "0"},
    {"RankHandler", "rankList", "[]"},
    {"RankHandler", "positionSpearList", "[]"},
    {"RankHandler", "positionChariot2List", "[]"},
    {"RankHandler", "isProducing", "false"},
    {"RankHandler", "spearBarracks1", "null"},
    {"RankHandler", "maxTxt", "null"},
    {"BarracksHandler", "barracksType", "0"},
    {"BarracksHandler", "rankHandler", "null"},
    {"BarracksHandler", "armyPrefab", "null"},
    {"BarracksHandler", "selectedPosition", "[0, 0, 0]"},
    {"BarracksHandler", "SpartanType", "\"\""},
    {"BarracksHandler", "isProducing", "false"},
    {"BarracksHandler", "hasAttacked", "false"},
    {"BarracksHandler", "barracksRank", "0"},
    {"BarracksHandler", "lookAtPos", "[0, 0, 0]"},
    {"BarracksUpgradeHandler", "cost", "0"},
    {"BarracksUpgradeHandler", "barracksHandler", "null"},
};

TEST(DataModel, NewComponentsWriteTheirInitialValues) {
    for (const auto& c : kDefaults) {
        SCOPED_TRACE(std::string(c.type) + "." + (c.field ? c.field : "(type)"));
        const px::TypeInfo* info = px::registry().find(c.type);
        ASSERT_NE(info, nullptr) << "type not registered";
        if (!c.field) continue;
        const px::FieldInfo* field = info->field(c.field);
        ASSERT_NE(field, nullptr) << "field not described";
        auto instance = info->create();
        EXPECT_EQ(field->write(*instance), px::Json::parse(c.json));
    }
}

}  // namespace
