/*
 * Turns requests for named sounds into voices, at most one per sound between two flushes. play()
 * merges requests into asks_, flush() passes each to start(), and start() settles pitch and
 * volume, tells the captures and hands the voice to the device if one is open. Music, master
 * volume and mute are kept here whether or not a device exists, and openDevice() applies them to a
 * new one. Sounds are matched by SoundInfo address, so findSound has to return entries of the
 * catalogue itself.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace px {

namespace {

constexpr std::uint64_t kVariationSeed = 0x50484c58;  // the room's own, apart from the game's random numbers

// Every capture alive, whichever engine reports to it: a test's capture may be made before its engine.
std::vector<AudioCapture*>& captures() {
    // Allocated once and not deleted, so a capture with static lifetime can still unregister at
    // exit.
    static auto* list = new std::vector<AudioCapture*>;
    return *list;
}

}  // namespace

Audio::Audio() : runs_(soundCatalogue().size()), random_(kVariationSeed) { asks_.reserve(32); }
Audio::~Audio() = default;

void Audio::play(std::string_view name, float volume, float pitch) {
    // Reported before the name lookup, so unknown names and asks made while muted count too.
    for (AudioCapture* c : captures()) c->onAsk(name);
    const SoundInfo* sound = findSound(name);
    if (!sound) {
        if (std::find(unknownNames_.begin(), unknownNames_.end(), name) == unknownNames_.end()) {
            unknownNames_.emplace_back(name);
            log().error("No sound named '{}'", name);
        }
        return;
    }
    for (Ask& a : asks_) {
        if (a.sound != sound) continue;
        // One voice a frame: the loudest ask, at the latest pitch (the top of a rising run).
        a.volume = std::max(a.volume, volume);
        a.pitch = pitch;
        return;
    }
    asks_.push_back({sound, volume, pitch});
}

void Audio::playRising(std::string_view name, float volume) {
    const SoundInfo* sound = findSound(name);
    if (!sound) return play(name, volume);
    Run& run = runs_[static_cast<size_t>(sound - soundCatalogue().data())];
    const double now = time().time;
    const double gap = now - run.lastAsk;
    // Asks at 1.0, 1.5 and 2.2 s give steps 0, 1 and 0, the last gap being 0.7 s. The initial
    // lastAsk of -1 marks a run not yet begun, and a negative gap, from a clock set back, starts
    // over too.
    run.step = run.lastAsk >= 0 && gap >= 0 && gap < kRunGapSeconds ? run.step + 1 : 0;
    run.lastAsk = now;
    play(name, volume, risingPitch(run.step));
}

float Audio::risingPitch(int step) {
    static constexpr std::array<int, 9> kPentatonic{0, 2, 4, 7, 9, 12, 14, 16, 19};
    // Step 20 stays at index 8: 19 semitones, a factor of about 3.
    const int i = std::clamp(step, 0, static_cast<int>(kPentatonic.size()) - 1);
    return std::exp2(static_cast<float>(kPentatonic[static_cast<size_t>(i)]) / 12.0f);
}

void Audio::loopMusic(std::string_view name) {
    if (name == music_) return;
    const SoundInfo* sound = nullptr;
    // An empty name skips the lookup and leaves sound null, which tells the device to stop; an
    // unknown one keeps the current music.
    if (!name.empty() && !(sound = findSound(name))) {
        log().error("No music named '{}'", name);
        return;
    }
    music_ = std::string(name);
    if (device_) device_->loopMusic(sound);
}

void Audio::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_) device_->setMasterVolume(masterVolume_);
}

void Audio::setMuted(bool muted) {
    muted_ = muted;
    // Asks queued before the mute are dropped, so a quick unmute cannot bring them back at the
    // next flush.
    if (muted) asks_.clear();
    if (device_) device_->setMuted(muted);
}

void Audio::useSettings(const std::string& file) {
    settingsFile_ = file;
    setMuted(readMuted(file));
}

void Audio::toggleMute() {
    setMuted(!muted_);
    if (!settingsFile_.empty()) writeMuted(settingsFile_, muted_);
}

bool Audio::openDevice() {
    if (device_) return true;
    std::string why;
    device_ = AudioDevice::open(&why);
    if (!device_) {
        if (!toldNoDevice_) log().info("No sound device ({}); the game plays silently", why);
        toldNoDevice_ = true;
        return false;
    }
    log().info("Sound: {}", device_->description());
    device_->setMasterVolume(masterVolume_);
    if (!music_.empty()) device_->loopMusic(findSound(music_));
    device_->setMuted(muted_);
    return true;
}

void Audio::closeDevice() {
    if (!device_) return;
    const MixedLevel mixed = device_->mixed();
    log().info("Sound: {:.1f} s mixed, peak {:.2f}, rms {:.3f}", mixed.seconds, mixed.peak, mixed.rms);
    device_.reset();
}

void Audio::flush() {
    for (const Ask& a : asks_) start(a);
    asks_.clear();
}

void Audio::start(const Ask& ask) {
    if (muted_) return;
    float pitch = ask.pitch;
    // A variation of 0.05 turns pitch 1.2 into something from 1.14 to 1.26.
    if (const float v = ask.sound->pitchVariation; v > 0) pitch *= 1.0f + random_.range(-v, v);
    const Voice voice{ask.sound->name, std::clamp(ask.volume, 0.0f, 1.0f), pitch};
    // Captures hear of the voice with or without a device, which lets silent runs count voices.
    for (AudioCapture* c : captures()) c->onVoice(voice);
    if (device_) device_->start(*ask.sound, voice.volume, voice.pitch);
}

AudioCapture::AudioCapture() { captures().push_back(this); }
AudioCapture::~AudioCapture() { std::erase(captures(), this); }

int AudioCapture::asked(std::string_view name) const {
    return static_cast<int>(std::count(asked_.begin(), asked_.end(), name));
}

int AudioCapture::voices(std::string_view name) const {
    if (name.empty()) return static_cast<int>(started_.size());
    return static_cast<int>(std::count_if(started_.begin(), started_.end(), [&](const Voice& v) { return v.name == name; }));
}

void AudioCapture::clear() {
    asked_.clear();
    started_.clear();
}

}  // namespace px
