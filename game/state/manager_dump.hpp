#pragma once

namespace game {

/// Adds the "manager" key to the automation dump; calling it again changes nothing.
void RegisterManagerDumpHook();

}  // namespace game
