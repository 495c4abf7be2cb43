// tarrowby_synth OUTDIR: writes every sound of the game as a WAV file into OUTDIR.
// The sounds are rendered from code with fixed seeds, so the same build always writes the same files.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "patch.hpp"
#include "wav_writer.hpp"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).empty()) {
        std::fprintf(stderr, "usage: tarrowby_synth OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "tarrowby_synth: cannot create directory %s: %s\n", dir.string().c_str(),
                     ec ? ec.message().c_str() : "a file of that name is in the way");
        return 1;
    }
    for (const synth::Patch& patch : synth::Patches()) {
        const synth::Buffer samples = patch.render();
        std::string error;
        if (!synth::WriteWav(dir / patch.file, samples, synth::kSampleRate, error)) {
            std::fprintf(stderr, "tarrowby_synth: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
