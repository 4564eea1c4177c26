// The hero's frame and physics step: steering by the joystick, the rigid-body impulse that makes him
// start and stop at once, picking the closest target and swinging at it in reach, the end of the enemy
// side, the first-move hints, and powering up the soldiers around him during an attack.
#include "game/hero/CharacterHandler.h"
#include "game/hero/Controls.h"
#include "game/level/GameManager.h"
#include "game/level/UserData.h"
#include "game/units/BossHandler.h"
#include "game/units/SpartanEnemyHandler.h"
#include "game/units/SpartanHandler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/physics/Physics.h"

#include <cmath>
#include <limits>

namespace phalanx {

namespace {

// Degrees per radian, as the heading is computed.
constexpr float kHeadingDegrees = 57.29578f;

// Turns `from` towards `to` by at most maxDegrees.
px::Quat rotateTowards(px::Quat from, px::Quat to, float maxDegrees) {
    const float d = std::fabs(from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w);
    const float angle = 2.0f * std::acos(std::min(d, 1.0f)) * px::kRad2Deg;
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return px::Quat::slerp(from, to, maxDegrees / angle).normalized();
}

void setAttacking(px::Animator& animator, bool attacking) { animator.setBool("isAttacking", attacking); }

}  // namespace

void CharacterHandler::start() {
    joystick = px::scene().findObjectOfType<Controls>();
    animator = gameObject().getComponent<px::Animator>();
    playerRigidbody = gameObject().getComponent<px::Rigidbody>();
}

void CharacterHandler::update() {
    px::GameObject* camera = px::scene().find("MainCamera");
    if (!camera) throw px::MissingReference("no object named \"MainCamera\" for the health bar to face");
    healthBar->transform().lookAt(camera->transform().position());

    layOutStack();

    if (isAttacking) checkNearbySpartan(transform().position(), myRadius);
}

void CharacterHandler::fixedUpdate() {
    GameManager& level = *gameManager;
    if (isDead || level.ShownCatapultTutorial) return;

    Move();

    // Targeting: enemy soldiers first; the boss only once they are all gone. A fallen one is no target;
    // a target that carries no health of its own counts as standing.
    bool searched = true;
    if (!level.enemyList.empty()) {
        FindClosest(level.enemyList);
        if (auto soldier = myTarget ? myTarget->getComponent<SpartanEnemyHandler>() : nullptr; soldier && soldier->SpartanHealth <= 0)
            myTarget.reset();
    } else if (!level.BossTargetList.empty()) {
        FindClosest(level.BossTargetList);
        if (auto boss = myTarget ? myTarget->getComponent<BossHandler>() : nullptr; boss && boss->BossHealth <= 0) myTarget.reset();
    } else {
        searched = false;
    }
    if (searched) {
        if (myTarget && px::distance(transform().position(), myTarget->transform().position()) < kAttackReach) {
            setAttacking(*animator, true);
            animator->setBool("isRunning", false);
            // While the finger steers he keeps his heading; he faces the target once it is lifted.
            if (!joystick->isControlled) {
                const px::Vec3 target = myTarget->transform().position();
                transform().lookAt({target.x, transform().position().y, target.z});
            }
        } else {
            setAttacking(*animator, false);
            mySwordCollider->setEnabled(false);
        }
    }

    // The end of the enemy side, once per level.
    const bool noEnemies = level.enemyList.empty();
    if (noEnemies && level.wallList.empty() && level.BossTargetList.empty() && level.hasBoss && !bossIsDead) {
        myTarget.reset();
        setAttacking(*animator, false);
        animator->setBool("isRunning", false);
        bossIsDead = true;
    }
    if (noEnemies && !level.hasBoss && !enemyIsEmpty) {
        myTarget.reset();
        setAttacking(*animator, false);
        animator->setBool("isRunning", false);
        enemyIsEmpty = true;
    }
}

void CharacterHandler::Move() {
    speed = 0;
    Controls& stick = *joystick;
    if (stick.isControlled) {
        // Only the knob's direction counts: knob up is a heading of 0 degrees, right is 90. Its
        // deflection (offset over the ring's radius) points the same way as the offset itself, which
        // also holds for a touch that arrives before the joystick has measured its ring.
        const px::Vec2 knob = stick.knobOffset();
        const float heading = std::atan2(knob.x, knob.y) * kHeadingDegrees;
        const px::Vec3 euler = transform().eulerAngles();
        SetBlendedEulerAngles({euler.x, heading, euler.z});
        transform().setRotation(rotateTowards(transform().rotation(), targetRotation, turningRate * px::time().deltaTime));

        canFill = false;
        canAttack = false;
        speed = moveSpeed;

        GameManager& level = *gameManager;
        const int levelNumber = level.userData->level;
        if (level.tutorial->activeSelf()) {
            level.tutorial->setActive(false);
            if (levelNumber == 4) stopForCatapultHint();
        }
        if (levelNumber == 1 && !level.showCollectShieldTutorial) {
            level.collectShieldTutorial->setActive(true);
            level.showCollectShieldTutorial = true;
        }
    }

    velocity = transform().forward() * speed;

    // The impulse replaces the horizontal velocity and leaves the vertical one to gravity.
    px::Rigidbody& body = *playerRigidbody;
    const px::Vec3 current = body.velocity;
    body.addForce(velocity - px::Vec3{current.x, 0, current.z}, px::ForceMode::Impulse);

    animator->setBool("isRunning", stick.isControlled);
}

void CharacterHandler::stopForCatapultHint() {
    GameManager& level = *gameManager;
    speed = 0;
    velocity = px::Vec3::zero();
    joystick->release();
    level.ShownCatapultTutorial = true;
    level.catapultTutorial->setActive(true);
}

void CharacterHandler::SetBlendedEulerAngles(px::Vec3 angles) { targetRotation = px::Quat::euler(angles); }

void CharacterHandler::FindClosest(const ObjectList& targetList) {
    const px::Vec3 here = transform().position();
    float closest = std::numeric_limits<float>::infinity();
    for (const px::Ref<px::GameObject>& entry : targetList) {
        // A destroyed entry counts as absent.
        px::GameObject* candidate = entry.get();
        if (!candidate) continue;
        const float d = (candidate->transform().position() - here).sqrLength();
        if (d < closest) {
            closest = d;
            myTarget = entry;
        }
    }
}

void CharacterHandler::checkNearbySpartan(px::Vec3 center, float radius) {
    const auto found = px::physics().overlapSphere(center, radius, kAlliedSoldierMask);
    if (found.empty()) {
        for (const px::Ref<px::GameObject>& unit : gameManager->playerArmyList) {
            px::GameObject* o = unit.get();
            if (!o || o->name == "Player" || o->compareTag("PlayerArmyChariot")) continue;
            auto soldier = o->getComponent<SpartanHandler>();
            if (!soldier || soldier->isDead) continue;
            soldier->rankIcon->setEnabled(false);
            soldier->isOnPowerUp = false;
        }
        return;
    }
    for (const px::Ref<px::Collider>& collider : found) {
        px::GameObject& o = collider->gameObject();
        auto handler = o.getComponent<SpartanHandler>();
        if (!handler) throw px::MissingReference(o.path() + " is on the allied soldiers' layer but is no soldier");
        SpartanHandler& soldier = *handler;
        if (soldier.isDead) continue;
        soldier.rankIcon->setEnabled(true);
        soldier.isOnPowerUp = true;
    }
}

}  // namespace phalanx
