/*
 * Ties one counted open of the shared mixer to this object's lifetime and remembers whether it
 * succeeded.
 */
#include "engine/audio/audio_module.hpp"

#include "engine/audio/audio_device.hpp"

namespace engine {

AudioModule::AudioModule(Options options) : available_(AudioDevice::Open(options.dummyDriver)) {}

AudioModule::~AudioModule() {
    AudioDevice::Close();
}

int AudioModule::PlayingChannels() {
    return AudioDevice::PlayingCount();
}

}  // namespace engine
