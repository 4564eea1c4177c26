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
void positions(const phalanx::GameManager::ObjectList& list, std::vector<px::Vec3>& out, const px::GameObject* skip = nullptr) {
    for (const auto& entry : list)
        if (const px::GameObject* o = entry.get(); o && o != skip && o->activeInHierarchy()) out.push_back(o->transform().position());
}

// A place as it stands now: where its trigger volume lies, the labels it shows and its ready marker.
void fillZone(Zone& z, const px::GameObject& object, const px::BoxCollider* box, const std::vector<const px::Text*>& labels) {
    z.tag = object.tag.str();
    z.name = object.name;
    const px::Transform& t = object.transform();
    z.centre = t.position();
    z.half = {0.5f, 0.5f};
    if (box) {
        const px::Vec3 scale = t.lossyScale();
        z.centre = z.centre + px::Vec3{box->center().x * scale.x, 0, box->center().z * scale.z};
        z.half = {0.5f * box->size().x * std::abs(scale.x), 0.5f * box->size().z * std::abs(scale.z)};
    }
    z.centre.y = t.position().y;
    // Its price is the first label whose whole text is a number.
    z.label.clear();
    z.price.reset();
    if (!labels.empty()) z.label = labels.front()->text;
    for (const px::Text* label : labels)
        if (auto n = numberIn(label->text, false)) {
            z.price = n;
            break;
        }
    z.ready = false;
    for (const px::GameObject* child : object.children())
        if (child->name == "Ready" && child->activeInHierarchy()) z.ready = true;
}

// The first shown object of a tag.
const px::GameObject* firstShown(const px::Scene& scene, std::string_view tag) {
    for (const px::GameObject* o : scene.tagged(tag))
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

int shownCount(const px::Scene& scene, std::string_view tag) {
    int n = 0;
    for (const px::GameObject* o : scene.tagged(tag)) n += o->activeInHierarchy() ? 1 : 0;
    return n;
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

void View::clear() {
    std::vector<Zone> keptZones = std::move(zones);
    std::vector<px::Vec3> kept[] = {std::move(looseOwnShields), std::move(looseEnemyShields), std::move(allies), std::move(places),
                                    std::move(enemies),         std::move(walls),             std::move(bosses)};
    std::vector<ShownButton> keptButtons = std::move(buttons);
    *this = View{};
    zones = std::move(keptZones);
    std::vector<px::Vec3>* lists[] = {&looseOwnShields, &looseEnemyShields, &allies, &places, &enemies, &walls, &bosses};
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        *lists[i] = std::move(kept[i]);
        lists[i]->clear();
    }
    buttons = std::move(keptButtons);
    buttons.clear();
}

// What stays put while the scene's objects do: the first active objects of those names and the first
// with the joystick (as Scene::find and findObjectOfType give them), and the places with their labels.
void Eyes::find(const px::Scene& scene) {
    stamp_ = scene.structureStamp();
    controller_ = scene.find("GameManager");
    hero_ = scene.find("Player");
    spearHolder_ = scene.find("PositionSpearHandler");
    controls_ = scene.findObjectOfType<phalanx::Controls>().get();
    buttonsFound_ = false;
    // The sights are refilled in place, keeping their lists' room.
    std::size_t zones = 0;
    for (std::string_view tag : kZoneTags)
        for (const px::GameObject* o : scene.tagged(tag)) {
            if (!o->activeInHierarchy()) continue;
            if (zones == zones_.size()) zones_.emplace_back();
            ZoneSight& z = zones_[zones++];
            z.labels.clear();
            z.object = o;
            z.box = o->getComponent<px::BoxCollider>().get();
            labelRefs_.clear();
            o->getComponentsInChildren<px::Text>(labelRefs_);
            for (const auto& label : labelRefs_) z.labels.push_back(label.get());
        }
    zones_.resize(zones);
}

const View& Eyes::look(const px::Scene& scene) {
    View& view = view_;
    view.clear();
    view.screen = px::input().screenSize;
    if (scene.structureStamp() != stamp_) find(scene);
    // A renamed object is seen under its new name at once.
    const px::GameObject* controller = controller_ && controller_->name == "GameManager" ? controller_ : nullptr;
    const px::GameObject* heroObject = hero_ && hero_->name == "Player" ? hero_ : nullptr;
    const px::GameObject* holder = spearHolder_ && spearHolder_->name == "PositionSpearHandler" ? spearHolder_ : nullptr;
    if (controller != controller_ || heroObject != hero_ || holder != spearHolder_) {
        find(scene);
        controller = controller_, heroObject = hero_, holder = spearHolder_;
    }
    const auto level = controller ? controller->getComponent<phalanx::GameManager>() : px::Ref<phalanx::GameManager>();
    const auto hero = heroObject ? heroObject->getComponent<phalanx::CharacterHandler>() : px::Ref<phalanx::CharacterHandler>();
    if (!level || !hero) {
        view.zones.clear();
        return view;
    }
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

    if (const px::GameObject* pile = firstShown(scene, "ShieldMixedStack")) view.pile = pile->transform().position();
    // Loose shields lie on the field by themselves: not in the pile, not on the hero's back.
    for (auto [tag, into] : {std::pair{"ArmyShield", &view.looseOwnShields}, std::pair{"EnemyShield", &view.looseEnemyShields}})
        for (const px::GameObject* shield : scene.tagged(tag))
            if (shield->activeInHierarchy() && !underTag(*shield, "ShieldMixedStack") && !under(*shield, heroObject))
                into->push_back(shield->transform().position());

    view.zones.resize(zones_.size());
    for (std::size_t i = 0; i < zones_.size(); ++i) fillZone(view.zones[i], *zones_[i].object, zones_[i].box, zones_[i].labels);

    positions(gm.playerArmyList, view.allies, heroObject);
    if (holder)
        for (const px::GameObject* place : holder->children())
            if (place->activeInHierarchy()) view.places.push_back(place->transform().position());
    view.crates = shownCount(scene, "SpearCrate") + shownCount(scene, "SwordCrate");
    positions(gm.enemyList, view.enemies);
    positions(gm.wallList, view.walls);
    positions(gm.BossTargetList, view.bosses);

    lookAtHud(view);
    return view;
}

void Eyes::findButtons() {
    buttonsFound_ = true;
    buttons_.clear();
    canvases_.clear();
    for (const px::Canvas* canvas : px::ui().canvases()) {
        const bool onScreen = canvas->renderMode == px::Canvas::ScreenSpace;
        canvases_.emplace_back(canvas, onScreen);
        if (!onScreen) continue;
        for (const px::UiElement& element : px::ui().elements(*canvas))
            if (auto button = element.object->getComponent<px::Button>())
                buttons_.push_back({element.object, button.get(), element.rect, element.object->getComponentInChildren<px::Text>().get()});
    }
}

void Eyes::lookAtHud(View& view) {
    const std::vector<px::Canvas*>& canvases = px::ui().canvases();
    bool same = buttonsFound_ && canvases.size() == canvases_.size();
    for (std::size_t i = 0; same && i < canvases.size(); ++i)
        same = canvases[i] == canvases_[i].first && (canvases[i]->renderMode == px::Canvas::ScreenSpace) == canvases_[i].second;
    if (!same) findButtons();

    // A button is shown when it lies whole on the screen and a tap in its middle reaches it: nothing
    // else lies over it there.
    points_.clear();
    candidates_.clear();
    const px::Rect screen{{0, 0}, view.screen};
    for (const ButtonSight& b : buttons_) {
        if (!b.button->interactable || !b.button->isActiveAndEnabled()) continue;
        const px::Rect area = px::ui().screenRect(*b.rect);
        if (area.size.x < 1 || area.size.y < 1 || !screen.contains(area.min) || !screen.contains(area.max())) continue;
        candidates_.emplace_back(&b, area);
        points_.push_back(area.center());
    }

    // The joystick: where a thumb rests is low in the middle, as the ring's own resting place is, else
    // a little higher or to one side, wherever nothing covers the panel.
    static constexpr px::Vec2 kThumbPlaces[] = {{0.5f, 0.21f}, {0.5f, 0.33f}, {0.3f, 0.21f}, {0.7f, 0.21f}, {0.5f, 0.45f}};
    const px::GameObject* panelObject = nullptr;
    if (const phalanx::Controls* controls = controls_) {
        const px::GameObject* ringObject = controls->outerJoyStick.get();
        const auto panel = controls->gameObject().getComponent<px::RectTransform>();
        const auto ringRect = ringObject && panel ? ringObject->getComponent<px::RectTransform>() : px::Ref<px::RectTransform>();
        if (ringRect) {
            JoystickView& j = view.joystick;
            j.present = true;
            j.ringShown = ringObject->activeInHierarchy();
            j.ring = px::ui().screenPosition(*ringRect);
            j.radius = 0.5f * px::ui().screenRect(*ringRect).size.x;
            const px::Rect area = px::ui().screenRect(*panel);
            for (px::Vec2 at : kThumbPlaces) points_.push_back({area.min.x + area.size.x * at.x, area.min.y + area.size.y * at.y});
            panelObject = &controls->gameObject();
        }
    }

    hits_.resize(points_.size());
    px::ui().raycast(points_, hits_);
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const auto& [b, area] = candidates_[i];
        const px::GameObject* hit = hits_[i];
        if (!hit || (hit != b->object && !under(*hit, b->object))) continue;
        ShownButton& shown = view.buttons.emplace_back();
        shown.area = area;
        if (b->label) shown.label = b->label->text;
    }
    if (panelObject)
        for (std::size_t i = candidates_.size(); i < points_.size(); ++i)
            if (hits_[i] == panelObject) {
                view.joystick.thumbPlace = points_[i];
                break;
            }
}

}  // namespace autoplay
