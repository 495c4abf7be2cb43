#include "engine/platform/app_quit.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(QuitApplication, QueuesOneQuitEventForTheFrameLoop) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    engine::platform::QuitApplication();

    // Other subsystems a test run has started may queue events of their own; only quits count.
    int quits = 0;
    SDL_Event event{};
    while (SDL_PollEvent(&event) == 1) {
        if (event.type == SDL_QUIT)
            ++quits;
    }
    EXPECT_EQ(quits, 1);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
