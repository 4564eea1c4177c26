// look(): the snapshot of what a player sees. It only reads the scene; a reference the scene does not
// set leaves that part of the picture empty, as a missing thing on the screen would.
#include "autoplay/View.h"

#include "game/hero/CharacterHandler.h"
#include "game/hero/Controls.h"
#include "game/level/GameManager.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Widgets.h"

#include <array>
#include <charconv>
#include <cmath>

namespace autoplay {

namespace {

// A whole number written out alone ("12"), or the number ending a label ("Level 12").
std::optional<int> numberIn(std::string_view text, bool atEndOnly) {
    std::size_t begin = text.size();
    while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9') --begin;
    if (begin == text.size() || (!atEndOnly && begin != 0)) return std::nullopt;
    int value = 0;
    std::from_chars(text.data() + begin, text.data() + text.size(), value);
    return value;
}

std::optional<int> counter(const px::Ref<px::Text>& label) {
    const px::Text* text = label.get();
    return text ? numberIn(text->text, false) : std::nullopt;
}

bool under(const px::GameObject& object, const px::GameObject* ancestor) {
    for (const px::GameObject* o = object.parent(); o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

bool underTag(const px::GameObject& object, std::string_view tag) {
    for (const px::GameObject* o = object.parent(); o; o = o->parent())
        if (o->compareTag(tag)) return true;
    return false;
}

// Positions of the live objects of one of the level controller's lists, as they stand on the field.
std::vector<px::Vec3> positions(const phalanx::GameManager::ObjectList& list, const px::GameObject* skip = nullptr) {
    std::vector<px::Vec3> out;
    for (const auto& entry : list)
        if (const px::GameObject* o = entry.get(); o && o != skip && o->activeInHierarchy()) out.push_back(o->transform().position());
    return out;
}

// The labels a place shows; its price is the first whose whole text is a number.
void readLabels(const px::GameObject& zone, Zone& z) {
    std::vector<px::Ref<px::Text>> labels;
    zone.getComponentsInChildren<px::Text>(labels);
    if (!labels.empty()) z.label = labels.front()->text;
    for (const auto& label : labels)
        if (auto n = numberIn(label->text, false)) {
            z.price = n;
            break;
        }
}

Zone zoneOf(const px::GameObject& object) {
    Zone z;
    z.tag = object.tag;
    z.name = object.name;
    const px::Transform& t = object.transform();
    z.centre = t.position();
    z.half = {0.5f, 0.5f};
    if (auto box = object.getComponent<px::BoxCollider>()) {
        const px::Vec3 scale = t.lossyScale();
        z.centre = z.centre + px::Vec3{box->center.x * scale.x, 0, box->center.z * scale.z};
        z.half = {0.5f * box->size.x * std::abs(scale.x), 0.5f * box->size.z * std::abs(scale.z)};
    }
    z.centre.y = t.position().y;
    readLabels(object, z);
    for (const px::GameObject* child : object.children())
        if (child->name == "Ready" && child->activeInHierarchy()) z.ready = true;
    return z;
}

void lookAtButtons(View& view) {
    const px::Rect screen{{0, 0}, view.screen};
    for (px::Canvas* canvas : px::ui().canvases()) {
        if (canvas->renderMode != px::Canvas::ScreenSpace) continue;
        for (const px::UiElement& element : px::ui().elements(*canvas)) {
            auto button = element.object->getComponent<px::Button>();
            if (!button || !button->interactable || !button->isActiveAndEnabled()) continue;
            const px::Rect area = px::ui().screenRect(*element.rect);
            if (area.size.x < 1 || area.size.y < 1 || !screen.contains(area.min) || !screen.contains(area.max())) continue;
            // Shown means a tap in its middle reaches it: nothing else lies over it there.
            const px::GameObject* hit = px::ui().raycast(area.center());
            if (!hit || (hit != element.object && !under(*hit, element.object))) continue;
            ShownButton shown;
            shown.area = area;
            if (auto label = element.object->getComponentInChildren<px::Text>()) shown.label = label->text;
            view.buttons.push_back(shown);
        }
    }
}

void lookAtJoystick(View& view, const px::Ref<phalanx::Controls>& controls) {
    if (!controls) return;
    const px::GameObject* ringObject = controls->outerJoyStick.get();
    const auto panel = controls->gameObject().getComponent<px::RectTransform>();
    if (!ringObject || !panel) return;
    const auto ringRect = ringObject->getComponent<px::RectTransform>();
    if (!ringRect) return;
    JoystickView& j = view.joystick;
    j.present = true;
    j.ringShown = ringObject->activeInHierarchy();
    j.ring = px::ui().screenPosition(*ringRect);
    j.radius = 0.5f * px::ui().screenRect(*ringRect).size.x;
    // Where a thumb rests: low in the middle, as the ring's own resting place is, else a little
    // higher or to one side, wherever nothing covers the panel.
    const px::Rect area = px::ui().screenRect(*panel);
    for (px::Vec2 at : {px::Vec2{0.5f, 0.21f}, px::Vec2{0.5f, 0.33f}, px::Vec2{0.3f, 0.21f}, px::Vec2{0.7f, 0.21f}, px::Vec2{0.5f, 0.45f}}) {
        const px::Vec2 p{area.min.x + area.size.x * at.x, area.min.y + area.size.y * at.y};
        if (px::ui().raycast(p) == &controls->gameObject()) {
            j.thumbPlace = p;
            break;
        }
    }
}

// What look() needs of the scene, found in one pass over its active objects (in creation order, so
// each list and each first match is what the scene's own lookups would give).
struct Found {
    const px::GameObject* controller = nullptr;
    const px::GameObject* hero = nullptr;
    const px::GameObject* spearHolder = nullptr;
    const px::GameObject* pile = nullptr;
    px::Ref<phalanx::Controls> controls;
    std::vector<const px::GameObject*> ownShields, enemyShields;
    int crates = 0;  // "SpearCrate" and "SwordCrate"
    std::array<std::vector<const px::GameObject*>, std::size(kZoneTags)> zones;
};

// The same text; most names and tags differ in length or first letter, which is told without a call.
bool is(const std::string& text, std::string_view word) {
    return text.size() == word.size() && !word.empty() && text[0] == word[0] && text == word;
}

Found scan(const px::Scene& scene) {
    Found f;
    scene.forEachActive([&](px::GameObject& o) {
        if (!f.controller && is(o.name, "GameManager")) f.controller = &o;
        if (!f.hero && is(o.name, "Player")) f.hero = &o;
        if (!f.spearHolder && is(o.name, "PositionSpearHandler")) f.spearHolder = &o;
        if (!f.controls) f.controls = o.getComponent<phalanx::Controls>();
        if (is(o.tag, "ArmyShield")) f.ownShields.push_back(&o);
        else if (is(o.tag, "EnemyShield")) f.enemyShields.push_back(&o);
        else if (is(o.tag, "SpearCrate") || is(o.tag, "SwordCrate")) ++f.crates;
        else if (is(o.tag, "ShieldMixedStack")) {
            if (!f.pile) f.pile = &o;
        } else
            for (std::size_t i = 0; i < std::size(kZoneTags); ++i)
                if (is(o.tag, kZoneTags[i])) {
                    f.zones[i].push_back(&o);
                    break;
                }
    });
    return f;
}

}  // namespace

const ShownButton* View::button(std::string_view label) const {
    for (const ShownButton& b : buttons)
        if (b.label == label) return &b;
    return nullptr;
}

int View::freePlaces() const {
    // A soldier stands on a ring when he is closer to it than half the rings' spacing.
    constexpr float kOnPlace = 0.7f;
    int free = 0;
    for (const px::Vec3& place : places) {
        bool taken = false;
        for (const px::Vec3& ally : allies) taken = taken || px::Vec2{ally.x - place.x, ally.z - place.z}.length() < kOnPlace;
        free += taken ? 0 : 1;
    }
    return free;
}

std::vector<const Zone*> View::zonesTagged(std::string_view tag) const {
    std::vector<const Zone*> out;
    for (const Zone& z : zones)
        if (z.tag == tag) out.push_back(&z);
    return out;
}

View look(const px::Scene& scene) {
    View view;
    view.screen = px::input().screenSize;
    const Found found = scan(scene);
    const px::GameObject* controller = found.controller;
    const px::GameObject* heroObject = found.hero;
    const auto level = controller ? controller->getComponent<phalanx::GameManager>() : px::Ref<phalanx::GameManager>();
    const auto hero = heroObject ? heroObject->getComponent<phalanx::CharacterHandler>() : px::Ref<phalanx::CharacterHandler>();
    if (!level || !hero) return view;
    const phalanx::GameManager& gm = *level;
    view.playing = true;
    view.scene = controller->handle();
    if (const px::Text* label = gm.levelTxt.get()) view.level = numberIn(label->text, true).value_or(0);

    view.hero = heroObject->transform().position();
    view.heroDown = hero->isDead;
    if (const px::GameObject* circle = hero->powerUpCircle.get()) view.armyAttacking = circle->activeInHierarchy();
    const px::GameObject* bar = hero->healthBar.get();
    if (const px::Image* fill = hero->healthBarFill.get(); fill && bar && bar->activeInHierarchy()) view.heroHealth = fill->fillAmount;
    view.ownShields = counter(gm.playerShieldCountText).value_or(0);
    view.enemyShields = counter(gm.enemyCountShieldCountText).value_or(0);

    if (const px::GameObject* pile = found.pile) view.pile = pile->transform().position();
    // Loose shields lie on the field by themselves: not in the pile, not on the hero's back.
    for (auto [shields, into] : {std::pair{&found.ownShields, &view.looseOwnShields}, std::pair{&found.enemyShields, &view.looseEnemyShields}})
        for (const px::GameObject* shield : *shields)
            if (!underTag(*shield, "ShieldMixedStack") && !under(*shield, heroObject)) into->push_back(shield->transform().position());

    for (const auto& zones : found.zones)
        for (const px::GameObject* zone : zones) view.zones.push_back(zoneOf(*zone));

    view.allies = positions(gm.playerArmyList, heroObject);
    if (const px::GameObject* holder = found.spearHolder)
        for (const px::GameObject* place : holder->children())
            if (place->activeInHierarchy()) view.places.push_back(place->transform().position());
    view.crates = found.crates;
    view.enemies = positions(gm.enemyList);
    view.walls = positions(gm.wallList);
    view.bosses = positions(gm.BossTargetList);

    lookAtButtons(view);
    lookAtJoystick(view, found.controls);
    return view;
}

}  // namespace autoplay
