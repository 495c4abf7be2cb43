#pragma once
#include "engine/core/engine_module.hpp"

namespace engine {

/// Opens the mixer for the run and closes it at the end. With `dummyDriver` (headless runs, CI) it uses
/// SDL's dummy output, through the same code path as real sound. When no audio device can be opened the
/// game runs silently after one warning.
class AudioModule : public EngineModule {
  public:
    struct Options {
        bool dummyDriver = false;
    };
    explicit AudioModule(Options options);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    /// The mixer is open and sounds are heard (or, on the dummy driver, played out silently).
    bool available() const { return available_; }
    /// Channels sounding now, one-shots included.
    static int PlayingChannels();

  private:
    bool available_ = false;
};

}  // namespace engine
