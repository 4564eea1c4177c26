#pragma once
// The level controller, on the scene object "GameManager". It owns the level's shared lists (enemy
// soldiers, walls, the player's army, the boss), the level's flags, the HUD counters and the tutorial
// hints. Every other component reads and changes these fields directly.
//
// Its level start reads the level number, switches on what the level unlocks, colours the ground,
// places the enemy layout, fills the lists from tags, prepares the kill bar and the level label and
// reports the level start.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/ui/Widgets.h"

#include <string>
#include <vector>

namespace phalanx {

class AnalyticsHandler;
class UserData;
class CharacterHandler;

class GameManager : public px::Behaviour {
public:
    using ObjectList = std::vector<px::Ref<px::GameObject>>;

    // References
    px::Ref<AnalyticsHandler> analyticsHandler;
    px::Ref<UserData> userData;

    // HUD (first group)
    px::Ref<px::GameObject> AttackBtn;
    px::Ref<px::Image> spartanFillBar;
    px::Ref<px::RectTransform> spartanIcon;
    float spartanIconxPos = 0;
    float spartanAddFill = 0;
    float enemyArmyCount = 0;

    // Lists and counters
    ObjectList enemyList;
    int enemyCount = 0;
    int enemyShieldCount = 0;
    px::Ref<px::Text> enemyCountShieldCountText;
    ObjectList wallList;
    px::Ref<CharacterHandler> characterHandler;
    ObjectList playerArmyList;
    int armyCount = 0;
    int playerShieldCount = 0;
    px::Ref<px::Text> playerShieldCountText;

    // Unlockable structures
    px::Ref<px::GameObject> BarracksSword;
    px::Ref<px::GameObject> BarracksSpear2;
    px::Ref<px::GameObject> BarracksSword2;
    px::Ref<px::GameObject> BarracksChariot;
    px::Ref<px::GameObject> BarracksChariot2;
    px::Ref<px::GameObject> positionCharoitHandler;
    px::Ref<px::GameObject> positionCharoitHandler2;
    px::Ref<px::GameObject> enemyHandler;
    px::Ref<px::GameObject> catapult;
    px::Ref<px::GameObject> rainOfArrows;
    px::Ref<px::GameObject> spearWeaponStructure;
    px::Ref<px::GameObject> spearWeaponLock;
    px::Ref<px::GameObject> swordWeaponStructure;
    px::Ref<px::GameObject> swordWeaponLock;
    px::Ref<px::GameObject> shieldExchangeStructure;
    px::Ref<px::GameObject> shieldExchangeLock;

    // End of level
    px::Ref<px::GameObject> Cage;
    px::Ref<px::GameObject> Flag;
    px::Ref<px::SpriteRenderer> CaptureArea;
    bool isPlayerWin = false;
    bool isGameOver = false;
    bool hasFiredCatapult = false;
    bool hasFiredArrowRain = false;
    px::Ref<px::GameObject> winPanel;

    // Boss
    bool hasBoss = false;
    bool animateBossCam = false;
    ObjectList Boss;
    ObjectList BossList;
    ObjectList BossTargetList;
    px::Ref<px::GameObject> BossObj;

    // Tutorial hints
    px::Ref<px::GameObject> tutorial;
    bool hasShownTutorial = false;
    px::Ref<px::GameObject> catapultTutorial;
    bool ShownCatapultTutorial = false;
    px::Ref<px::GameObject> collectShieldTutorial;
    bool showCollectShieldTutorial = false;
    px::Ref<px::GameObject> buildBarracksTutorial;
    bool showBarracksTutorial = false;
    px::Ref<px::GameObject> barracksArrowTutorial;
    px::Ref<px::GameObject> rankUpTutorial;
    bool showRankUpTutorial = false;
    px::Ref<px::GameObject> rankArrow;
    px::Ref<px::GameObject> attackTutorial;
    bool showAttackTutorial = false;
    px::Ref<px::GameObject> attackArrow;
    px::Ref<px::GameObject> barracksRankUpTutorial;
    px::Ref<px::GameObject> barracksRankUpArrow;
    bool hasShowBarracksRankUpTutorial = false;
    bool hasShowRankUp = false;

    // Ground, pile and enemies
    std::vector<px::Color> groundColorList;
    px::Ref<px::MeshRenderer> groundMesh;
    px::Ref<px::GameObject> shieldMixedStack;
    px::Ref<px::GameObject> enemyHandlerTransform;

    // Final sequence and HUD (second group)
    bool BossIsDead = false;
    bool flagVisible = false;
    bool toPrincesCam = false;
    px::Ref<px::GameObject> captureArea;
    px::Ref<px::GameObject> portal;
    px::Ref<px::GameObject> princess;
    px::Ref<px::GameObject> helpTxt;
    px::Ref<px::GameObject> heartFx;
    px::Ref<px::Text> levelTxt;
    px::Ref<px::GameObject> gameUI;

    // The resource path of the enemy layouts; the layout number follows it directly.
    static constexpr const char* kLayoutPrefix = "Levels/EnemyLevel";
    // Levels above this one keep no unlock row and draw their layout at random.
    static constexpr int kLastDesignedLevel = 20;
    // After the last designed level, NextLevel draws the level from this range (both ends included).
    static constexpr int kRedrawFirst = 10;
    static constexpr int kRedrawLast = 20;

    // Level start: runs once, after every component's creation-time work (the progress load among it).
    void start() override;
    // Applies the unlock table for the current level. Called only from the level start.
    void GetData();
    // The HUD's shield counters: how many own (enemy) shields the hero carries, shown in decimal.
    void UpdatePlayerShield();
    void UpdateEnemyShield();

    // Match flow and level end (GameManagerFlow.cpp).
    // Every frame: the help text faces the camera's way; once the walls are down the capture area is
    // shown (no boss) or the boss may fight; after the boss's death the army stops blocking the way.
    void update() override;
    // Switches the capture area on when no wall stands and the level has no boss.
    void ShowFlag();
    // The hero has walked into the capture area (his enter test of "CaptureArea" calls this): the
    // cage sequence starts, the area's two markers hide, and the hero stops and lets go of the joystick.
    void Capture();
    // Marks the level as over: the marking turns red, the camera turns to the captive.
    void OpenCage();
    // Opens the cage; the camera calls it when it has arrived at the captive.
    void Invade();
    // Hides the HUD, slides the win overlay in after 3 s and reports the level finish.
    void showWinOverlay();
    // Counts one enemy death into the kill bar; each enemy soldier's death calls it.
    void UpdateSpartanBar();
    // Puts the kill bar's icon where the bar is filled to: the bar's laid-out width times its fill.
    void placeSpartanIcon();
    // Bound to the win overlay's button: advances and saves the progress and reloads the level.
    void NextLevel();
    // Bound to the restart button: reloads the level without saving.
    void Restart();

    // The ground colour band of a level (0 to 4), or -1 above level 20, where the ground keeps the
    // scene's colour.
    static int groundBand(int level);
    // The layout for a level: the level itself up to 20, else a random one from 11 to 20.
    static int layoutNumber(int level);

    static void describe(px::Fields<GameManager>& f);
};

}  // namespace phalanx
