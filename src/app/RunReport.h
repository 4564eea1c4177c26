#pragma once
// What a run tells of the levels it plays. After every frame it looks at the level on the screen: a
// new level controller is a level start, and the HUD giving way to the win screen is a win, printed
// at once as one JSON line on standard output:
//
//   {"level":3,"seconds":84.52,"frames":5071,"shields_collected":41,"shields_paid":38,
//    "units_produced":12,"units_lost":7,"hero_deaths":1,"enemy_kills":9,"shields_exchanged":4,
//    "shields_forged":5}
//
// level is the number of the level label; seconds and frames run from the level's start to the win.
// Shields collected are those the hero took from the field (the pile and loose ones; not those the
// exchange makes); shields paid are those that left his back. Units are the soldiers and chariots
// that joined and left the army, enemy kills the enemy soldiers that fell. Shields exchanged are the
// enemy shields the exchange gave him, shields forged those laid into the weapon forges. The end of
// the run prints {"summary":{...}} with the wins, the level reached and the totals. It only reads
// the scene.
//
// It also knows whether the run has what it was asked for: --levels N (N levels won) and
// --until-level N (level N has started: a frame of it has run).
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace px {
class GameObject;
}

namespace app {

class RunReport {
public:
    struct Goal {
        int levels = 0;      // stop after this many wins; 0: not asked
        int untilLevel = 0;  // stop once this level has started; 0: not asked
    };

    RunReport(Goal goal, std::ostream& out);

    // After each frame, with the frames run and the game seconds passed since the run began.
    void observe(long long frame, double seconds);
    // True once every goal asked for is met; never without a goal.
    bool reached() const;
    // Prints the summary line (the totals over every level played, won or not). With a goal not met, says on err what was asked and how far the run
    // came. Returns false then, true otherwise.
    bool finish(std::ostream& err, double seconds);

private:
    struct Counts {
        int shieldsCollected = 0, shieldsPaid = 0, unitsProduced = 0, unitsLost = 0, heroDeaths = 0, enemyKills = 0;
        int shieldsExchanged = 0, shieldsForged = 0;
        void add(const Counts& other);
    };
    // What one level has shown so far.
    struct Level {
        std::uint64_t controller = 0;
        int number = 0;
        long long startFrame = 0;
        double startSeconds = 0;
        bool won = false;
        bool heroDown = false;
        bool seenArmy = false;
        Counts counts;
        std::unordered_set<std::uint64_t> looseShields, counted;
        // What the last frame showed, by key, sorted.
        std::vector<std::uint64_t> carried, army, enemies;
        std::uint64_t shieldsSeenAt = 0;  // the scene's structure stamp when the loose shields were last read
    };

    void startLevel(std::uint64_t controller, int number, long long frame, double seconds);
    void printLevel(long long frame, double seconds);

    Goal goal_;
    std::ostream& out_;
    Level level_;
    bool started_ = false;
    int wins_ = 0;
    int highestLevel_ = 0;
    long long frames_ = 0;
    Counts totals_;
    // This frame's keys, swapped with the level's; their room is kept from frame to frame.
    std::vector<std::uint64_t> now_;
};

}  // namespace app
