#include "engine/platform/app_quit.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(QuitApplication, QueuesOneQuitEventForTheFrameLoop) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    engine::platform::QuitApplication();

    SDL_Event event{};
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.type, static_cast<Uint32>(SDL_QUIT));
    EXPECT_EQ(SDL_PollEvent(&event), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
