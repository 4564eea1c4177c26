// The hero's rank: enemy shields paid at the rank area fill the bar, a full bar raises the rank with
// its banner, more health and more places, and the highest rank ends the payments.
#include "game/army/RankHandler.h"

#include "platform/audio/Audio.h"
#include "platform/tween/Tweens.h"

namespace phalanx {

namespace {

// The banner: the rank icon pops in, then the second picture; the title fades in and rises to its
// line; after a hold everything fades and the panel goes.
constexpr float kIconPopSeconds = 0.4f;
constexpr float kPictureSeconds = 0.3f;
constexpr float kTitleDelay = 0.5f;
constexpr float kTitleSeconds = 0.5f;
constexpr float kTitleLine = 142;
constexpr float kHoldSeconds = 2.0f;
constexpr float kFadeSeconds = 0.5f;

}  // namespace

void RankHandler::FillRank() {
    UserData& progress = *userData;
    progress.currentRankCost += 1;
    progress.rankFillProgress = progress.currentRankCost / progress.rankCost;
    progress.rankTargetCost -= 1;
    rankTargetCost = progress.rankTargetCost;
    rankCostText->text = std::to_string(rankTargetCost);

    px::tweens().fill(*rankFill, progress.rankFillProgress, 0).onComplete([this] {
        if (rankFill->fillAmount < 1) return;
        UserData& record = *userData;
        record.rankIndex += 1;
        rankIndex = record.rankIndex;
        UpgradeRank(rankIndex);
        GetPosSlot(rankIndex - 1);
        rankFill->fillAmount = 0;
        record.rankFillProgress = 0;
        record.currentRankCost = 0;
    });
}

void RankHandler::UpgradeRank(int rank) {
    UserData& progress = *userData;
    GameManager& level = *gameManager;
    rankPanel->setActive(true);
    // The banner takes the screen; its end brings the barracks hint back.
    if (progress.level <= 1 && level.barracksRankUpTutorial->activeSelf()) level.barracksRankUpTutorial->setActive(false);
    if (rank < 1 || rank > kHighestRank) return;

    const int price = kRankPriceByRank[static_cast<size_t>(rank - 1)];
    progress.rankTargetCost = price;
    progress.rankCost = static_cast<float>(price);
    showRank();
    rankTargetCost = progress.rankTargetCost;
    if (rank < kHighestRank) rankCostText->text = std::to_string(rankTargetCost);
    else showHighestRank();
    characterHandler->UpgradeCharacter(rank - 1);

    if (rank > 1) playBanner();
}

void RankHandler::UpgradeRank() {
    if (rankIndex >= kHighestRank) {
        characterHandler->isMaxRank = true;
        return;
    }
    rankIndex += 1;
    UpgradeRank(rankIndex);
    GetPosSlot(rankIndex - 1);
}

void RankHandler::playBanner() {
    px::audio().play("RankUp");
    px::Tweens& tweens = px::tweens();
    px::Ref<px::Image> picture = spearIcon;
    rankIconPanel->sprite = rankIconList.at(static_cast<size_t>(rankIndex));
    tweens.scale(rankIconPanel->gameObject(), 1, kIconPopSeconds).setEase(px::Ease::OutBack).onComplete([picture] {
        px::tweens().scale(picture->gameObject(), 1, kPictureSeconds);
        px::tweens().fade(*picture, 1, kPictureSeconds);
    });

    px::Text& title = *rankTitle;
    title.text = rankList.at(static_cast<size_t>(rankIndex));
    tweens.fade(title, 1, kTitleSeconds).setDelay(kTitleDelay);
    px::RectTransform& line = *title.gameObject().getComponent<px::RectTransform>();
    tweens.anchorPosY(line, kTitleLine, kTitleSeconds).setDelay(kTitleDelay).onComplete([this] {
        px::tweens().fade(*rankIconPanel, 0, kFadeSeconds).setDelay(kHoldSeconds);
        px::tweens().fade(*spearIcon, 0, kFadeSeconds).setDelay(kHoldSeconds);
        px::tweens().fade(*rankTitle, 0, kFadeSeconds).setDelay(kHoldSeconds).onComplete([this] {
            rankPanel->setActive(false);
            px::tweens().fade(*rankIconPanel, 1, 0).onComplete([this] {
                GameManager& level = *gameManager;
                if (userData->level <= 1 && level.hasShowRankUp && !level.barracksRankUpTutorial->activeSelf())
                    level.barracksRankUpTutorial->setActive(true);
            });
        });
    });
}

}  // namespace phalanx
