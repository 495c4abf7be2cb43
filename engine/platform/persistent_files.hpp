#pragma once

namespace engine::platform {

/// Makes what was just written to the player's data folder last: in the browser the files live in
/// memory and reach the page's lasting storage (IndexedDB) only when written through, which this
/// starts (the write finishes in the background; a write asked for while one runs follows it). On
/// the desktop and the phone the files are on disk already: nothing to do.
void PersistWrittenFiles();

}  // namespace engine::platform
