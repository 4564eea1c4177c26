#pragma once
// The sound device behind px::audio(): SDL's audio output with SDL_mixer mixing the voices. Internal
// to the audio room, apart from the measure of what it has mixed, which tests and the window's log use.
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace px {

struct SoundInfo;

// What the mixer has put out since the device opened.
struct MixedLevel {
    double seconds = 0;
    float peak = 0;  // 0..1 of full scale
    float rms = 0;   // 0..1 of full scale
};

class AudioDevice {
public:
    // Opens the default output and renders every sound into the mixer's format. Returns nullptr, with
    // the reason in `why`, when there is no device.
    static std::unique_ptr<AudioDevice> open(std::string* why);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts a voice; when the sound already has its most voices sounding, the oldest of them stops.
    void start(const SoundInfo& sound, float volume, float pitch);
    // Loops a sound on the music channel; nullptr stops it.
    void loopMusic(const SoundInfo* sound);
    void setMasterVolume(float volume);
    // Muting stops the effects and pauses the music where it is.
    void setMuted(bool muted);

    // Driver, rate and channels, for the log.
    std::string description() const;
    MixedLevel mixed() const;

private:
    AudioDevice() = default;
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const;
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;
    Mix_Chunk* chunk(size_t sound, float pitch);
    static void measure(void* self, unsigned char* stream, int length);

    static constexpr int kChannels = 24;
    static constexpr int kMusicChannel = 0;

    int frequency_ = 0, outputs_ = 0;
    std::vector<std::vector<float>> samples_;        // each sound as made, by catalogue index
    std::vector<std::map<int, Chunk>> chunks_;       // by catalogue index, then pitch step
    std::array<int, kChannels> owner_{};             // catalogue index of what each channel plays
    std::array<unsigned long long, kChannels> startedAt_{};
    unsigned long long starts_ = 0;
    int musicSound_ = -1;
    bool muted_ = false;
    std::atomic<unsigned long long> framesMixed_{0};
    std::atomic<int> peak_{0};
    std::atomic<double> sumSquares_{0};
};

}  // namespace px
