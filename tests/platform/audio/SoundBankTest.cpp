#include "platform/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using px::synth::kSampleRate;

float peakOf(const px::synth::Buffer& b) {
    float p = 0;
    for (float x : b) p = std::max(p, std::abs(x));
    return p;
}

float rmsOf(const px::synth::Buffer& b, size_t from = 0, size_t count = SIZE_MAX) {
    count = std::min(count, b.size() - from);
    double s = 0;
    for (size_t i = from; i < from + count; ++i) s += static_cast<double>(b[i]) * b[i];
    return static_cast<float>(std::sqrt(s / static_cast<double>(count)));
}

// Every sound game code asks for, each with the longest it may last: effects stay short, so that
// they never pile up, and the music is long enough not to tire on repeat.
struct Expected {
    const char* name;
    float maxSeconds;
};
constexpr Expected kGameSounds[] = {
    {"ShieldPickup", 0.5f}, {"ShieldPay", 0.2f},     {"BuildComplete", 1.5f},  {"UnitReady", 0.5f},
    {"RankUp", 2.5f},       {"Upgrade", 1.5f},       {"AttackHorn", 2.5f},     {"SwordHit", 0.5f},
    {"SpearThrow", 0.5f},   {"WallHit", 0.5f},       {"WallFall", 2.5f},       {"Death", 0.5f},
    {"CatapultRelease", 1}, {"CatapultImpact", 1.5f}, {"ArrowVolley", 1},      {"CageOpen", 2},
    {"Win", 3.5f},          {"Click", 0.1f},
};

TEST(SoundBankTest, EveryGameSoundIsMadeAudibleShortAndCleanAtItsEnds) {
    for (const Expected& e : kGameSounds) {
        SCOPED_TRACE(e.name);
        const px::SoundInfo* sound = px::findSound(e.name);
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->loops);
        const px::synth::Buffer b = px::renderSound(*sound);
        EXPECT_LE(static_cast<float>(b.size()) / kSampleRate, e.maxSeconds);
        EXPECT_NEAR(peakOf(b), 0.89f, 0.01f);
        EXPECT_GT(rmsOf(b), 0.03f) << "too quiet to be heard beside the others";
        // No click: it starts from rest and ends at rest.
        EXPECT_LT(std::abs(b.front()), 0.01f);
        EXPECT_LT(std::abs(b.back()), 0.01f);
        double mean = 0;
        for (float x : b) mean += x;
        EXPECT_LT(std::abs(mean / static_cast<double>(b.size())), 0.005) << "offset from zero";
    }
}

TEST(SoundBankTest, RenderingIsTheSameBytesEveryTime) {
    for (const px::SoundInfo& sound : px::soundCatalogue()) {
        SCOPED_TRACE(std::string(sound.name));
        EXPECT_EQ(px::synth::toPcm16(px::renderSound(sound)), px::synth::toPcm16(px::renderSound(sound)));
    }
}

TEST(SoundBankTest, TheMusicLoopsWithoutASeam) {
    const px::SoundInfo* theme = px::findSound("Theme");
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(theme->loops);
    const px::synth::Buffer b = px::renderSound(*theme);
    EXPECT_GE(static_cast<float>(b.size()) / kSampleRate, 15.0f);
    // Across the seam the wave moves no more than it does from one sample to the next elsewhere, and
    // the sound is as full just before the end as just after the start (no fade, no gap).
    float largestStep = 0;
    for (size_t i = 1; i < b.size(); ++i) largestStep = std::max(largestStep, std::abs(b[i] - b[i - 1]));
    EXPECT_LE(std::abs(b.front() - b.back()), largestStep);
    const size_t tenth = kSampleRate / 10;
    EXPECT_GT(rmsOf(b, b.size() - tenth, tenth), 0.03f);
    EXPECT_GT(rmsOf(b, 0, tenth), 0.03f);
}

}  // namespace
