#pragma once

namespace engine::platform {

/// Asks the application to end: queues SDL_QUIT, and the frame loop stops when it reads it. Works
/// the same on Android and the desktop; a failure to queue is logged.
void QuitApplication();

}  // namespace engine::platform
