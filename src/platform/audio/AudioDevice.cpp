/*
 * Plays catalogue sounds through SDL_mixer, loaded at run time. open() starts the output and
 * renders each sound once to float samples; chunk() turns those into mixer chunks per pitch step
 * when first needed and keeps them. start() picks a channel for an effect, while loopMusic() keeps
 * to channel 0, so music and effects cannot cut each other. The mixer calls measure() on its audio
 * thread, and mixed() reads the totals it leaves.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/SoundBank.h"
#include "platform/audio/Wav.h"
#include "platform/services/Log.h"
#include "platform/services/SdlLibrary.h"
#include "platform/services/SharedLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace px {

namespace {

// SDL_mixer's functions, from the library opened along with the sound device.
struct MixerLibrary {
    // Has to stay the first member: members are initialised in declaration order and each pointer
    // below is looked up through it.
    SharedLibrary library{"libSDL2_mixer-2.0.so.0"};
#define PX_MIX_FUNCTION(name) decltype(&Mix_##name) name = library.function<decltype(&Mix_##name)>("Mix_" #name)
    PX_MIX_FUNCTION(OpenAudio);
    PX_MIX_FUNCTION(QuerySpec);
    PX_MIX_FUNCTION(AllocateChannels);
    PX_MIX_FUNCTION(ReserveChannels);
    PX_MIX_FUNCTION(SetPostMix);
    PX_MIX_FUNCTION(HaltChannel);
    PX_MIX_FUNCTION(CloseAudio);
    PX_MIX_FUNCTION(FreeChunk);
    PX_MIX_FUNCTION(LoadWAV_RW);
    PX_MIX_FUNCTION(Playing);
    PX_MIX_FUNCTION(Volume);
    PX_MIX_FUNCTION(PlayChannel);
    PX_MIX_FUNCTION(Pause);
    PX_MIX_FUNCTION(Resume);
    PX_MIX_FUNCTION(MasterVolume);
#undef PX_MIX_FUNCTION
};

// Loads on the first call. If the constructor throws, the static stays uninitialised and the next
// call tries again.
const MixerLibrary& mixer() {
    static const MixerLibrary library;
    return library;
}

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
    // 1000 samples at pitch 2 give 499 + 1 = 500, the last read from position 998. The input needs
    // at least one sample, or size() - 1 wraps round.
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

void AudioDevice::ChunkFree::operator()(Mix_Chunk* c) const { mixer().FreeChunk(c); }

std::unique_ptr<AudioDevice> AudioDevice::open(std::string* why) {
    try {
        sdl();  // SDL2 and SDL_mixer, loaded now that a device is wanted
        mixer();
    } catch (const std::exception& e) {
        *why = e.what();
        return nullptr;
    }
    if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = sdl().GetError();
        return nullptr;
    }
    if (mixer().OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        *why = sdl().GetError();
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> d(new AudioDevice);
    Uint16 format = 0;
    // The output may run at another rate or channel count than asked for; mixed() and measure()
    // count with the real ones.
    mixer().QuerySpec(&d->frequency_, &format, &d->outputs_);
    mixer().AllocateChannels(kChannels);
    mixer().ReserveChannels(1);  // the music's, out of reach of the effects
    d->owner_.fill(-1);
    for (const SoundInfo& s : soundCatalogue()) d->samples_.push_back(renderSound(s));
    d->chunks_.resize(d->samples_.size());
    // Hooked up last, once outputs_ is set, because the audio thread may call measure() from here
    // on.
    mixer().SetPostMix(&AudioDevice::measure, d.get());
    return d;
}

// The order matters: the hook goes first so the audio thread no longer reaches this object, then
// the voices stop, and the chunks are freed while the mixer is still open.
AudioDevice::~AudioDevice() {
    mixer().SetPostMix(nullptr, nullptr);
    mixer().HaltChannel(-1);
    chunks_.clear();
    mixer().CloseAudio();
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

// Pitch 1.05 is 6.76 steps, rounded to 7, and is played at about 1.052. The floor of 0.001 keeps
// log2 finite for zero or negative pitch. The cache owns the returned chunk, which lives as long
// as the device.
Mix_Chunk* AudioDevice::chunk(size_t sound, float pitch) {
    const int step = static_cast<int>(std::lround(std::log2(std::max(pitch, 1e-3f)) * kPitchStepsPerOctave));
    auto& copies = chunks_[sound];
    if (auto it = copies.find(step); it != copies.end()) return it->second.get();
    const float rounded = std::exp2(static_cast<float>(step) / kPitchStepsPerOctave);
    const std::string wav = wavBytes(resampled(samples_[sound], rounded), synth::kSampleRate);
    // The mixer decodes into memory of its own, so wav may go at the end of this call; the 1 makes
    // it close the RWops.
    Mix_Chunk* c = mixer().LoadWAV_RW(sdl().RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!c) {
        log().error("audio: cannot hand the sound '{}' to the mixer: {}", soundCatalogue()[sound].name, sdl().GetError());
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
        // owner_ and startedAt_ keep their values after a voice ends, so they count only for
        // channels still playing.
        if (!mixer().Playing(ch)) {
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
    mixer().HaltChannel(ch);
    mixer().Volume(ch, mixerVolume(volume * sound.volume));
    mixer().PlayChannel(ch, c, 0);
    owner_[ch] = static_cast<int>(index);
    startedAt_[ch] = ++starts_;
}

void AudioDevice::loopMusic(const SoundInfo* sound) {
    if (!sound) {
        mixer().HaltChannel(kMusicChannel);
        musicSound_ = -1;
        return;
    }
    const int index = static_cast<int>(indexOf(*sound));
    // A paused channel still counts as playing, so asking again for the same music while muted
    // does not restart it.
    if (index == musicSound_ && mixer().Playing(kMusicChannel)) return;
    Mix_Chunk* c = chunk(static_cast<size_t>(index), 1);
    if (!c) return;
    mixer().Volume(kMusicChannel, mixerVolume(sound->volume));
    mixer().PlayChannel(kMusicChannel, c, -1);
    if (muted_) mixer().Pause(kMusicChannel);
    musicSound_ = index;
}

// Music plays on an ordinary channel, so the mixer's master volume covers it too.
void AudioDevice::setMasterVolume(float volume) { mixer().MasterVolume(mixerVolume(volume)); }

void AudioDevice::setMuted(bool muted) {
    muted_ = muted;
    if (!muted) {
        mixer().Resume(kMusicChannel);
        return;
    }
    for (int ch = kMusicChannel + 1; ch < kChannels; ++ch) mixer().HaltChannel(ch);
    mixer().Pause(kMusicChannel);
}

std::string AudioDevice::description() const {
    const char* driver = sdl().GetCurrentAudioDriver();
    return fmt::format("{} driver, {} Hz, {} channels", driver ? driver : "unknown", frequency_, outputs_);
}

MixedLevel AudioDevice::mixed() const {
    MixedLevel level;
    const auto frames = framesMixed_.load();
    if (frames == 0 || frequency_ <= 0) return level;
    level.seconds = static_cast<double>(frames) / frequency_;
    level.peak = static_cast<float>(peak_.load()) / 32767.0f;
    // The sum runs over the samples of every output, hence frames times outputs_; a steady sample
    // of 16384 gives 0.5.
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
    // Raises the shared peak without a lock: a failed exchange reloads seen, and the loop ends
    // once the stored peak is at least this buffer's.
    int seen = d.peak_.load();
    while (peak > seen && !d.peak_.compare_exchange_weak(seen, peak)) {
    }
    d.sumSquares_.fetch_add(squares);
    d.framesMixed_.fetch_add(static_cast<unsigned long long>(count / std::max(1, d.outputs_)));
}

}  // namespace px
