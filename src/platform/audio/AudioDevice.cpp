#include "platform/audio/AudioDevice.h"

#include "platform/audio/SoundBank.h"
#include "platform/audio/Wav.h"
#include "platform/services/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace px {

namespace {

constexpr int kRate = 44100;
// About 23 ms a buffer: short enough that a tap and its sound feel like one thing.
constexpr int kBufferFrames = 1024;
// Pitches are rounded to an eighth of a semitone, so a sound needs only a few resampled copies.
constexpr float kPitchStepsPerOctave = 96;

int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

size_t indexOf(const SoundInfo& sound) { return static_cast<size_t>(&sound - soundCatalogue().data()); }

// The sound read `pitch` times faster (linear interpolation), as 16-bit samples.
std::vector<std::int16_t> resampled(const std::vector<float>& in, float pitch) {
    if (pitch == 1.0f) return synth::toPcm16(in);
    const size_t n = static_cast<size_t>(static_cast<float>(in.size() - 1) / pitch) + 1;
    synth::Buffer out(n);
    for (size_t i = 0; i < n; ++i) {
        const float at = static_cast<float>(i) * pitch;
        const size_t k = std::min(static_cast<size_t>(at), in.size() - 1);
        const float frac = at - static_cast<float>(k);
        out[i] = k + 1 < in.size() ? in[k] + frac * (in[k + 1] - in[k]) : in[k];
    }
    return synth::toPcm16(out);
}

}  // namespace

void AudioDevice::ChunkFree::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }

std::unique_ptr<AudioDevice> AudioDevice::open(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        *why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> d(new AudioDevice);
    Uint16 format = 0;
    Mix_QuerySpec(&d->frequency_, &format, &d->outputs_);
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // the music's, out of reach of the effects
    d->owner_.fill(-1);
    for (const SoundInfo& s : soundCatalogue()) d->samples_.push_back(renderSound(s));
    d->chunks_.resize(d->samples_.size());
    Mix_SetPostMix(&AudioDevice::measure, d.get());
    return d;
}

AudioDevice::~AudioDevice() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioDevice::chunk(size_t sound, float pitch) {
    const int step = static_cast<int>(std::lround(std::log2(std::max(pitch, 1e-3f)) * kPitchStepsPerOctave));
    auto& copies = chunks_[sound];
    if (auto it = copies.find(step); it != copies.end()) return it->second.get();
    const float rounded = std::exp2(static_cast<float>(step) / kPitchStepsPerOctave);
    const std::string wav = wavBytes(resampled(samples_[sound], rounded), synth::kSampleRate);
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!c) {
        log().error("audio: cannot hand the sound '{}' to the mixer: {}", soundCatalogue()[sound].name, Mix_GetError());
        return nullptr;
    }
    copies.emplace(step, Chunk(c));
    return c;
}

void AudioDevice::start(const SoundInfo& sound, float volume, float pitch) {
    const size_t index = indexOf(sound);
    Mix_Chunk* c = chunk(index, pitch);
    if (!c) return;
    int own = 0, oldestOwn = -1, free = -1, oldest = -1;
    for (int ch = kMusicChannel + 1; ch < kChannels; ++ch) {
        if (!Mix_Playing(ch)) {
            if (free < 0) free = ch;
            continue;
        }
        if (oldest < 0 || startedAt_[ch] < startedAt_[oldest]) oldest = ch;
        if (owner_[ch] == static_cast<int>(index)) {
            ++own;
            if (oldestOwn < 0 || startedAt_[ch] < startedAt_[oldestOwn]) oldestOwn = ch;
        }
    }
    // At its limit a sound cuts its own oldest voice; with every channel busy the oldest voice of all goes.
    const int ch = own >= sound.maxVoices ? oldestOwn : free >= 0 ? free : oldest;
    Mix_HaltChannel(ch);
    Mix_Volume(ch, mixerVolume(volume * sound.volume));
    Mix_PlayChannel(ch, c, 0);
    owner_[ch] = static_cast<int>(index);
    startedAt_[ch] = ++starts_;
}

void AudioDevice::loopMusic(const SoundInfo* sound) {
    if (!sound) {
        Mix_HaltChannel(kMusicChannel);
        musicSound_ = -1;
        return;
    }
    const int index = static_cast<int>(indexOf(*sound));
    if (index == musicSound_ && Mix_Playing(kMusicChannel)) return;
    Mix_Chunk* c = chunk(static_cast<size_t>(index), 1);
    if (!c) return;
    Mix_Volume(kMusicChannel, mixerVolume(sound->volume));
    Mix_PlayChannel(kMusicChannel, c, -1);
    if (muted_) Mix_Pause(kMusicChannel);
    musicSound_ = index;
}

void AudioDevice::setMasterVolume(float volume) { Mix_MasterVolume(mixerVolume(volume)); }

void AudioDevice::setMuted(bool muted) {
    muted_ = muted;
    if (!muted) {
        Mix_Resume(kMusicChannel);
        return;
    }
    for (int ch = kMusicChannel + 1; ch < kChannels; ++ch) Mix_HaltChannel(ch);
    Mix_Pause(kMusicChannel);
}

std::string AudioDevice::description() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return fmt::format("{} driver, {} Hz, {} channels", driver ? driver : "unknown", frequency_, outputs_);
}

MixedLevel AudioDevice::mixed() const {
    MixedLevel level;
    const auto frames = framesMixed_.load();
    if (frames == 0 || frequency_ <= 0) return level;
    level.seconds = static_cast<double>(frames) / frequency_;
    level.peak = static_cast<float>(peak_.load()) / 32767.0f;
    level.rms = static_cast<float>(std::sqrt(sumSquares_.load() / (static_cast<double>(frames) * outputs_)) / 32767.0);
    return level;
}

// Runs on the audio thread after each buffer is mixed: only atomics are touched.
void AudioDevice::measure(void* self, unsigned char* stream, int length) {
    auto& d = *static_cast<AudioDevice*>(self);
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    const int count = length / 2;
    int peak = 0;
    double squares = 0;
    for (int i = 0; i < count; ++i) {
        const int s = samples[i];
        peak = std::max(peak, std::abs(s));
        squares += static_cast<double>(s) * s;
    }
    int seen = d.peak_.load();
    while (peak > seen && !d.peak_.compare_exchange_weak(seen, peak)) {
    }
    d.sumSquares_.fetch_add(squares);
    d.framesMixed_.fetch_add(static_cast<unsigned long long>(count / std::max(1, d.outputs_)));
}

}  // namespace px
