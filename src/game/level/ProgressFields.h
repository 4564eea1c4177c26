#pragma once
// The 32 values of the player's progress, listed once. UserData, SaveData, the save file's writer and
// reader and the readable dump all expand this list, so a member's name, type, place and fresh-start
// value cannot drift apart between them.
//
// X(type, name, freshStartValue), in declaration order; the order is also the order in the save file.
// Types are int (32-bit), float (32-bit IEEE 754) and bool.
#define PHALANX_PROGRESS_FIELDS(X)  \
    X(int, level, 1)                \
    X(int, appMetricaLevel, 1)      \
    X(int, rankIndex, 1)            \
    X(float, rankCost, 10.0f)       \
    X(float, currentRankCost, 0.0f) \
    X(float, rankFillProgress, 0.0f) \
    X(int, rankTargetCost, 10)      \
    X(int, bossIndex, 0)            \
    X(int, SpearPosSlot, 5)         \
    X(int, SwordPosSlot, 5)         \
    X(int, ChariotPosSLot, 1)       \
    X(int, spearRank, 0)            \
    X(int, swordRank, 0)            \
    X(int, chariotRank, 0)          \
    X(int, spearBarracks1Rank, 0)   \
    X(int, spearBarracks2Rank, 0)   \
    X(int, swordBarracks1Rank, 0)   \
    X(int, swordBarracks2Rank, 0)   \
    X(int, chariotBarracks1Rank, 0) \
    X(int, chariotBarracks2Rank, 0) \
    X(bool, hasSpearBarracks1, false) \
    X(bool, hasSpearBarracks2, false) \
    X(bool, hasSwordBarracks1, false) \
    X(bool, hasSwordBarracks2, false) \
    X(bool, hasChariotBarracks1, false) \
    X(bool, hasChariotBarracks2, false) \
    X(int, Spear1rankTargetCost, 10) \
    X(int, Spear2rankTargetCost, 10) \
    X(int, Sword1rankTargetCost, 10) \
    X(int, Sword2rankTargetCost, 10) \
    X(int, Chariot1rankTargetCost, 10) \
    X(int, Chariot2rankTargetCost, 10)

#define PHALANX_PROGRESS_DECLARE_MEMBER(type, name, fresh) type name = fresh;
#define PHALANX_PROGRESS_COUNT_MEMBER(type, name, fresh) +1

#include <cstring>

namespace phalanx {

namespace progress {

inline constexpr int kMemberCount = 0 PHALANX_PROGRESS_FIELDS(PHALANX_PROGRESS_COUNT_MEMBER);

// Calls visit(name, member) for each of the 32 members of a progress record (UserData or SaveData,
// const or not), in declaration order.
template <class Record, class Visit>
void forEachMember(Record& record, Visit&& visit) {
#define PHALANX_PROGRESS_VISIT_MEMBER(type, name, fresh) visit(#name, record.name);
    PHALANX_PROGRESS_FIELDS(PHALANX_PROGRESS_VISIT_MEMBER)
#undef PHALANX_PROGRESS_VISIT_MEMBER
}

// Copies all 32 members from one progress record to another.
template <class From, class To>
void copyMembers(const From& from, To& to) {
#define PHALANX_PROGRESS_COPY_MEMBER(type, name, fresh) to.name = from.name;
    PHALANX_PROGRESS_FIELDS(PHALANX_PROGRESS_COPY_MEMBER)
#undef PHALANX_PROGRESS_COPY_MEMBER
}

// True when every member of both records has the same bits (floats compared bit for bit).
template <class A, class B>
bool identical(const A& a, const B& b) {
    bool same = true;
#define PHALANX_PROGRESS_COMPARE_MEMBER(type, name, fresh) same = same && std::memcmp(&a.name, &b.name, sizeof(type)) == 0;
    PHALANX_PROGRESS_FIELDS(PHALANX_PROGRESS_COMPARE_MEMBER)
#undef PHALANX_PROGRESS_COMPARE_MEMBER
    return same;
}

// Puts all 32 members back to their fresh-start values.
template <class Record>
void resetMembers(Record& record) {
#define PHALANX_PROGRESS_RESET_MEMBER(type, name, fresh) record.name = fresh;
    PHALANX_PROGRESS_FIELDS(PHALANX_PROGRESS_RESET_MEMBER)
#undef PHALANX_PROGRESS_RESET_MEMBER
}

}  // namespace progress

}  // namespace phalanx
