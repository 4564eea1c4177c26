#pragma once
// What the autoplay player sees of the game at one moment, as a person sees the screen: the field (the
// hero, loose shields, the places to walk into, the soldiers) in world units, and the HUD (the buttons
// shown, the labels, the joystick) in screen pixels, origin bottom-left. A snapshot of plain values,
// made by Eyes::look(); nothing in it reaches back into the scene.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiSystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px {
class BoxCollider;
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Scene;
class Text;
}  // namespace px
namespace phalanx {
class Controls;
}

namespace autoplay {

// A place on the field the hero walks into: a build site, a pad, an area, a firing zone.
struct Zone {
    std::string tag;   // what kind of place it is ("Barracks", "RankArea", "CatapultTrigger", "CaptureArea", ...)
    std::string name;
    px::Vec3 centre;   // the middle of its trigger volume, on the ground
    px::Vec2 half;     // half its extent across x and z
    std::string label;         // the text of its first label ("10", "12 /20"), empty without one
    std::optional<int> price;  // the number on its label, when it shows one
    bool ready = false;        // its ready marker is shown (a loaded siege weapon's zone)
    bool operator==(const Zone&) const = default;
};

struct ShownButton {
    std::string label;  // the text on it
    px::Rect area;      // screen pixels
    bool operator==(const ShownButton&) const = default;
};

struct JoystickView {
    bool present = false;
    bool ringShown = false;  // a thumb is on the joystick
    px::Vec2 ring;           // the ring's centre on the screen
    float radius = 0;        // the ring's radius in pixels
    // A place of the joystick's panel that a touch reaches (no button or other element over it),
    // near where the ring rests; none when the panel is covered everywhere the player would put a thumb.
    std::optional<px::Vec2> thumbPlace;
    bool operator==(const JoystickView&) const = default;
};

struct View {
    // A level with its controller and its hero is on the screen; the rest is empty otherwise.
    bool playing = false;
    // Tells one loaded level from the next, also when the same level is loaded again.
    px::Handle scene;
    int level = 0;        // the number in the level label
    px::Vec2 screen;

    px::Vec3 hero;
    bool heroDown = false;  // fallen, not yet risen
    bool armyAttacking = false;  // the attack is under way: the power-up circle shows under the hero
    float heroHealth = 1;   // how full the health bar above him is, 0 to 1
    int ownShields = 0;     // the HUD's counters of the shields on his back
    int enemyShields = 0;

    std::optional<px::Vec3> pile;  // the mixed pile, until it is taken
    std::vector<px::Vec3> looseOwnShields;
    std::vector<px::Vec3> looseEnemyShields;

    std::vector<Zone> zones;

    std::vector<px::Vec3> allies;   // the hero's soldiers and chariots
    // The rings of the formation's places that the soldiers walk to (the spear holder's, which every
    // barracks of foot soldiers fills), those shown.
    std::vector<px::Vec3> places;
    int crates = 0;                 // weapon crates waiting at the forges for soldiers to take
    std::vector<px::Vec3> enemies;  // enemy soldiers still standing
    std::vector<px::Vec3> walls;
    std::vector<px::Vec3> bosses;

    std::vector<ShownButton> buttons;  // buttons on screen that a tap reaches
    JoystickView joystick;

    bool operator==(const View&) const = default;
    // Back to an empty view, keeping the room of its lists (zones keep their elements, whose texts
    // the next look writes over).
    void clear();

    const ShownButton* button(std::string_view label) const;
    // Every shown place of the formation has a soldier standing on it.
    bool formationFull() const { return freePlaces() == 0 && !places.empty(); }
    // Shown places of the formation with no soldier on them.
    int freePlaces() const;
    // The zones of one kind, in scene order.
    std::vector<const Zone*> zonesTagged(std::string_view tag) const;
};

// The tags of the places the hero walks into.
inline constexpr std::string_view kZoneTags[] = {"Barracks", "ShieldExchangeStructure", "WeaponStructure", "Exchange",
                                                 "Generator", "BarracksUpgrade", "RankArea", "AttackArea", "Well",
                                                 "CatapultTrigger", "ArrowRainTrigger", "CaptureArea"};

// The player's eyes: look() makes the snapshot of what is on the screen now. What stays put for a
// whole level (the controller, the hero, the joystick, each place's labels) is found again only when
// the scene's objects changed (Scene::structureStamp); the things that come and go (shields, crates,
// places) come from the scene's lists by tag. Every frame reads the same values a full look would.
class Eyes {
public:
    // The view of this moment. It is kept and filled again by the next call, so its lists keep their room.
    const View& look(const px::Scene& scene);

private:
    // A place to walk into and what it shows, found again when the scene's objects change.
    struct ZoneSight {
        const px::GameObject* object = nullptr;
        const px::BoxCollider* box = nullptr;
        std::vector<const px::Text*> labels;  // its own and its children's, shown ones, in scene order
        const px::GameObject* ready = nullptr;  // its child "Ready"
    };
    // A button of a screen-space canvas and its label, found again when the scene's objects or the
    // canvases change.
    struct ButtonSight {
        const px::GameObject* object = nullptr;
        const px::Button* button = nullptr;
        const px::RectTransform* rect = nullptr;
        const px::Text* label = nullptr;
    };
    void find(const px::Scene& scene);
    void findButtons();
    // The buttons a tap reaches and the joystick, with one hit test of the screen for all of them.
    void lookAtHud(View& view);

    std::uint64_t stamp_ = 0;
    const px::GameObject* controller_ = nullptr;
    const px::GameObject* hero_ = nullptr;
    const px::GameObject* spearHolder_ = nullptr;
    const phalanx::Controls* controls_ = nullptr;
    std::vector<ZoneSight> zones_;
    std::vector<px::Ref<px::Text>> labelRefs_;  // a place's labels as found, kept for their room
    std::vector<ButtonSight> buttons_;
    bool buttonsFound_ = false;
    // The canvases (and whether each is on the screen) that the buttons were found on, in draw order.
    std::vector<std::pair<const px::Canvas*, bool>> canvases_;
    // This frame's points to hit-test, what they hit, and the buttons the first of them belong to.
    std::vector<px::Vec2> points_;
    std::vector<px::GameObject*> hits_;
    std::vector<std::pair<const ButtonSight*, px::Rect>> candidates_;
    View view_;
};

}  // namespace autoplay
