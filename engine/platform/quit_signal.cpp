#include "engine/platform/quit_signal.hpp"

#include <SDL.h>

#include <atomic>

#if !defined(__EMSCRIPTEN__)
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#endif

namespace engine::platform {

#if defined(__EMSCRIPTEN__)
void QuitSignal::Install() {}
bool QuitSignal::Requested() {
    return false;
}
#else
namespace {
std::atomic<int> g_signal{0};
int g_wake[2] = {-1, -1};  // the handler's byte for the watchdog

const char* NameOf(int sig) {
    switch (sig) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "SIGHUP";
    }
}

/// Writes `text` to stderr from a signal handler or a thread that may not take locks.
void Say(const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0 && errno != EINTR)
            return;
        if (n > 0) {
            text += n;
            left -= static_cast<size_t>(n);
        }
    }
}

void OnSignal(int sig) {
    int first = 0;
    if (!g_signal.compare_exchange_strong(first, sig)) {
        Say("tarrowby: a second signal: stopped at once\n");
        ::_exit(128 + sig);
    }
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_wake[1], &byte, 1);
}

/// Waits for a signal, then gives the game its grace to end before stopping it.
void Watchdog() {
    char byte = 0;
    while (::read(g_wake[0], &byte, 1) < 0 && errno == EINTR) {
    }
    // Work that watches the window between long steps (pictures being rasterized) sees this as a close
    // and ends the game in order; pushing an event is safe from any thread.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    std::this_thread::sleep_for(std::chrono::milliseconds(QuitSignal::kGraceMilliseconds));
    // Still here: the frame loop has not come round to the request (or the end itself hangs).
    int sig = g_signal.load();
    static char line[200];
    std::strcpy(line, "tarrowby: ");
    std::strcat(line, NameOf(sig));
    std::strcat(line,
                ": the game did not end within a second (a frame is still busy); stopped without waiting"
                " (what was saved before this frame is kept)\n");
    Say(line);
    ::_exit(128 + sig);
}
}  // namespace

void QuitSignal::Install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // SDL's own handlers only queue a quit event, which a busy frame never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (::pipe(g_wake) != 0)
        return;
    std::thread(Watchdog).detach();
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

bool QuitSignal::Requested() {
    return g_signal.load(std::memory_order_relaxed) != 0;
}
#endif

}  // namespace engine::platform
