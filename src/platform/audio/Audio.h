#pragma once
// The audio room, one of the engine's systems: game code asks for sounds by name (SoundBank.h lists
// them) and the room starts voices in the frame's audio step, through SDL_mixer when a sound device is
// open. Without a device
// (the headless runner, tests, a machine with no audio) everything works the same and is silent.
//
// Several asks for one sound in one frame make one voice, so fifty sword hits landing together are
// heard as one clash, not fifty. Pitch variation comes from the room's own random numbers, so sound
// never changes what a seeded run does.
#include "platform/core/Random.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace px {

struct SoundInfo;
class AudioDevice;

// One voice as it was started: which sound, at what volume (0..1, before the master volume) and pitch.
struct Voice {
    std::string_view name;  // the catalogue's own, valid for the whole run
    float volume;
    float pitch;
};

class Audio {
public:
    Audio();
    ~Audio();

    // Asks for a sound this frame. volume 0..1 scales the sound's own level; pitch 1 plays it as made
    // (2 is an octave up), and the sound's small random variation is added on top. An unknown name is
    // one error line per name, never a failure.
    void play(std::string_view name, float volume = 1, float pitch = 1);
    // Asks for a sound one step up a rising run (risingPitch) when its last such ask was less than
    // kRunGapSeconds of game time ago, else at the run's first step: shields landing one after another
    // on the hero's back climb a scale, and the next pile starts again at the bottom.
    void playRising(std::string_view name, float volume = 1);
    static constexpr double kRunGapSeconds = 0.6;
    // The pitch for step n (from 0) of a rising run: up a major pentatonic scale, holding an octave and
    // a fifth up.
    static float risingPitch(int step);

    // Loops the named sound as music from its start; the one already playing goes on undisturbed.
    // An empty name stops the music.
    void loopMusic(std::string_view name);
    const std::string& music() const { return music_; }

    // 0..1 over everything.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    // Muted, nothing new starts and the music pauses; asks are still counted by captures.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    // Reads the mute switch from the settings file (a missing file means sound on) and keeps the file
    // for toggleMute.
    void useSettings(const std::string& file);
    // Flips the mute switch and writes it to the settings file in use.
    void toggleMute();

    // Opens the sound device; only the windowed game does. Without one the game stays silent, and says
    // so once in the log. Returns whether a device is open.
    bool openDevice();
    void closeDevice();
    bool deviceOpen() const { return device_ != nullptr; }
    // The open device, for tests that measure what it mixes.
    AudioDevice* device() { return device_.get(); }

    // Starts the voices asked for since the last flush; the engine's frame calls it once every sound
    // of the frame has been asked for.
    void flush();
private:
    struct Ask {
        const SoundInfo* sound;
        float volume;
        float pitch;
    };
    void start(const Ask& ask);

    struct Run {
        double lastAsk = -1;
        int step = 0;
    };

    std::vector<Ask> asks_;
    std::vector<Run> runs_;  // by catalogue index
    std::vector<std::string> unknownNames_;
    std::unique_ptr<AudioDevice> device_;
    Random random_;
    std::string music_;
    std::string settingsFile_;
    float masterVolume_ = 1;
    bool muted_ = false;
    bool toldNoDevice_ = false;
};

// The current engine's audio room.
Audio& audio();

// Records, while it lives, every sound asked for and every voice started in any engine, for tests.
class AudioCapture {
public:
    AudioCapture();
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Times the named sound was asked for.
    int asked(std::string_view name) const;
    // Voices of the named sound started (all voices without a name).
    int voices(std::string_view name = {}) const;
    const std::vector<Voice>& started() const { return started_; }
    void clear();

    // Internal: what the room reports.
    void onAsk(std::string_view name) { asked_.emplace_back(name); }
    void onVoice(const Voice& v) { started_.push_back(v); }

private:
    std::vector<std::string> asked_;
    std::vector<Voice> started_;
};

}  // namespace px
