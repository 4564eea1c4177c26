#include "game/units/UnitDeath.h"

#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace phalanx::units {

namespace {

// While it flies the shield spins on every axis, each cycle continuing from where the last ended.
constexpr px::Vec3 kSpinEuler{-360, -360, -360};
constexpr float kSpinSeconds = 0.4f;
constexpr float kRiseSeconds = 0.5f;
constexpr float kFallSeconds = 0.5f;
// Settling: it turns to lie flat (face up) within this long, with a random turn about its face.
constexpr float kLieDownSeconds = 0.4f;
constexpr float kLieDownTilt = -90;
constexpr float kLieDownTurnMax = 90;

void settle(px::GameObject& shield, std::string pickupTag) {
    px::tweens().kill(shield);
    const float turn = px::random().range(-kLieDownTurnMax, kLieDownTurnMax);
    px::tweens().rotate(shield, {kLieDownTilt, 0, turn}, kLieDownSeconds).setEase(px::Ease::Linear);
    px::Ref<px::GameObject> self(shield);
    px::tweens().moveY(shield, kShieldRestHeight, kFallSeconds).setEase(px::Ease::Linear).onComplete([self, tag = std::move(pickupTag)] {
        self->tag = tag;
    });
}

}  // namespace

void dropShield(px::GameObject& shield, std::string pickupTag) {
    shield.setActive(true);
    shield.transform().setParent(nullptr, true);
    for (const auto& volume : shield.getComponents<px::Collider>()) volume->setEnabled(true);

    px::tweens().rotate(shield, kSpinEuler, kSpinSeconds).setEase(px::Ease::Linear).setLoops(px::kEndlessLoops, px::LoopType::Incremental);
    px::Ref<px::GameObject> self(shield);
    px::tweens().moveY(shield, kShieldFlyHeight, kRiseSeconds).setEase(px::Ease::Linear).onComplete([self, tag = std::move(pickupTag)] {
        // The fall: the first update at or below the settling height lays it down, once.
        px::tweens().moveY(*self, kShieldRestHeight, kFallSeconds).setEase(px::Ease::Linear).onUpdate([self, tag, settled = false]() mutable {
            if (settled || self->transform().position().y > kShieldSettleHeight) return;
            settled = true;
            settle(*self, tag);
        });
    });
}

void sinkAndRemove(px::GameObject& unit, std::function<void()> whenSunk) {
    px::audio().play("Death");
    px::Ref<px::GameObject> self(unit);
    px::tweens().moveLocalY(unit, kSinkDepth, kSinkSeconds).setDelay(kSinkDelaySeconds).onComplete([self, whenSunk = std::move(whenSunk)] {
        if (whenSunk) whenSunk();
        px::GameObject& body = *self;
        px::tweens().kill(body);
        px::destroy(body);
    });
}

void removeFromList(ObjectList& list, const px::GameObject& unit) {
    std::erase_if(list, [&unit](const px::Ref<px::GameObject>& entry) { return entry == &unit; });
}

}  // namespace phalanx::units
