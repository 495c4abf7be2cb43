// Arbitrary arguments (the input split at NUL bytes) as a command line: ParseCommandLine either refuses
// them with a message or fills in options that hold what the usage text promises.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "tests/fuzz/fuzz_check.hpp"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"tarrowby"};
    std::string word;
    for (size_t n = 0; n < size; ++n) {
        if (data[n] == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[n]));
        }
    }
    if (size > 0)
        words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);

    app::CommandLine options;
    options.help = true;  // must be reset by the parse
    std::string error;
    const bool ok = app::ParseCommandLine(static_cast<int>(words.size()), argv.data(), options, error);
    if (!ok) {
        Check(!error.empty(), "a refusal says why");
        return 0;
    }
    Check(error.empty(), "an accepted command line leaves no error");
    if (options.frameTime)
        Check(std::isfinite(*options.frameTime) && *options.frameTime > 0.0f,
              "the frame time is finite and above 0");
    for (const auto* text : {&options.scene, &options.dataDir, &options.contentDir, &options.script,
                             &options.record, &options.deviceLanguage}) {
        if (*text)
            Check(!(*text)->empty(), "a text option has a value");
    }
    if (options.help)
        Check(std::find(words.begin(), words.end(), "--help") != words.end() ||
                  std::find(words.begin(), words.end(), "-h") != words.end(),
              "help only when asked for");
    return 0;
}
