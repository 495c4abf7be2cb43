#pragma once

namespace game {

/// Adds the "grid" and "path" keys to the automation dump; calling it again changes nothing.
void RegisterGridDumpHooks();

}  // namespace game
