// Raw bytes as a scene file and as a template file, through the real loader and one frame. Seeds: the
// shipped scenes and templates; the dictionary holds the JSON tokens and content names.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::RegisterEverything();
    fuzzsupport::ScratchContentDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::LoadAsSceneAndTemplate(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
