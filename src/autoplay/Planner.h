#pragma once
// What the autoplay player does next, decided afresh each frame from what it sees and the little it
// remembers. Each decision a player makes has its own function; the planner asks them in order of
// priority and takes the first that wants something:
//
//   nextLevel   tap "NEXT LEVEL" once the win screen shows it
//   capture     walk into the capture area once it is shown
//   heal        stand at the well from half health until the bar is full again
//   fireSiege   walk into a firing zone whose weapon shows it is loaded
//   takePile    walk over the mixed pile at the start
//   build       pay own shields into the cheapest build site he can pay in full: barracks first,
//               then the weapon forges' sites, then the shield exchange (a part payment only
//               where nothing else would keep the shields)
//   forge       give enemy shields to a weapon forge that has room, once the rank is the highest, or
//               while the forges hold fewer weapons than the formation has free places
//   payRank     pay enemy shields into the rank area until the highest rank
//   exchangeForRank  turn own shields into enemy shields for the rank while no site is within reach
//               and the rank is not the highest (a bigger formation is worth more than an upgrade)
//   upgrade     pay own shields into the cheapest barracks upgrade pad while no site is within reach
//   spend       exchange own shields that nothing is left to buy with
//   collect     walk over the nearest loose shield, away from the enemy soldiers' posts
//   attack      once every place of the formation is taken, or the army has stopped growing: stand
//               in the attack area and tap "ATTACK!"
#include "autoplay/View.h"

#include <optional>
#include <string>
#include <vector>

namespace autoplay {

struct Goal {
    enum class Kind {
        Rest,     // nothing to do: the thumb stays off the joystick
        WalkTo,   // run until the hero is within `reach` of `point`
        StandIn,  // walk to `point`, then stand there (a payment, a heal, the attack button)
        Tap,      // tap the button with `label`
    };
    Kind kind = Kind::Rest;
    px::Vec3 point;
    float reach = 0.3f;
    std::string label;
    // The decision that set the goal, for the log and the tests.
    const char* why = "rest";
};

class Planner {
public:
    // The army stopping growing for this long means its places are full (or production waits).
    static constexpr int kArmyStillFrames = 300;
    // Loose shields this close to an enemy soldier are left until the army has dealt with him.
    static constexpr float kEnemyKeepAway = 7.0f;
    // The hero goes to the well when his health bar is below this, and stays until it is full.
    static constexpr float kHealBelow = 0.5f;

    Goal next(const View& view);
    // A new level: nothing remembered holds any more.
    void forget();

private:
    std::optional<Goal> nextLevel(const View& view) const;
    std::optional<Goal> capture(const View& view) const;
    std::optional<Goal> heal(const View& view) const;
    std::optional<Goal> fireSiege(const View& view) const;
    std::optional<Goal> takePile(const View& view) const;
    std::optional<Goal> build(const View& view) const;
    std::optional<Goal> payRank(const View& view) const;
    std::optional<Goal> upgrade(const View& view) const;
    std::optional<Goal> forge(const View& view) const;
    std::optional<Goal> exchangeForRank(const View& view) const;
    std::optional<Goal> spend(const View& view) const;
    // A site could be paid in full with the own shields carried and those still to pick up.
    bool saving(const View& view) const;
    // Stands in the exchange zone with a handful of own shields (or the last of them).
    std::optional<Goal> toExchange(const View& view, const char* why) const;
    std::optional<Goal> collect(const View& view) const;
    std::optional<Goal> attack(const View& view) const;

    // Shields that the hero may still pick up, of each kind.
    std::vector<px::Vec3> reachable(const std::vector<px::Vec3>& loose, const View& view) const;

    int allies_ = -1;   // the army's size when it last changed
    int armyStill_ = 0; // frames since then
    bool healing_ = false;  // on the way to the well, or standing in it
};

}  // namespace autoplay
