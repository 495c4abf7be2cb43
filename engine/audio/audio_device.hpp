#pragma once
#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace engine {

/// The process's one connection to SDL_mixer, shared by every engine of the process. Opened by the
/// AudioModule; while it is closed (never opened, or opening failed) playing is a silent no-op.
/// Main thread only.
class AudioDevice {
  public:
    /// Opens the mixer (again counted when already open); with `dummyDriver` on SDL's dummy driver.
    /// False when the platform has no audio: then one warning is logged and sound stays silent.
    static bool Open(bool dummyDriver);
    /// Drops one Open; the last one stops every sound, frees decoded clips and closes the mixer.
    static void Close();
    static bool isOpen();

    /// A playback handle: the channel and the serial of the play that took it.
    struct Voice {
        int channel = -1;
        uint64_t serial = 0;
    };
    /// Plays `chunk` on a free channel at `volume` (0 to 1), looping for ever when `loop`.
    /// An empty voice when the mixer is closed or every channel is busy.
    static Voice Play(Mix_Chunk* chunk, bool loop, float volume);
    /// Stops the voice if it is still the one on its channel.
    static void Stop(const Voice& voice);
    /// The voice is still sounding (finished, stopped or replaced voices are not).
    static bool IsPlaying(const Voice& voice);
    static void SetVolume(const Voice& voice, float volume);
    /// Channels sounding now, one-shots included.
    static int PlayingCount();
    /// Pauses every sound (the app went to the background) or lets it go on where it stopped.
    static void SetPaused(bool paused);
    /// Output sample rate, channels and bytes per sample frame; zeros while closed.
    static void Format(int& frequency, int& channels, int& bytesPerFrame);
};

}  // namespace engine
