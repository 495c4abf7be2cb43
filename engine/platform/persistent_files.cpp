#include "engine/platform/persistent_files.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::platform {

void PersistWrittenFiles() {
#ifdef __EMSCRIPTEN__
    // The page's loader (web/loader.js) mounted the data folder on IndexedDB and owns the syncing.
    EM_ASM({
        if (Module.persistFiles)
            Module.persistFiles();
    });
#endif
}

}  // namespace engine::platform
