// Platform events read by the window: mouse and finger presses become taps with a bottom-left origin,
// Escape is the back key, the app going to the background pauses behaviours (focus loss does not),
// resizes change the screen size, and closing the window asks to quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/component_registry.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_module.hpp"
#include "engine/render/screen.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {
std::vector<std::string> g_events;

class PauseProbe : public Behaviour {
  public:
    void OnApplicationPause(bool paused) override { g_events.push_back(paused ? "pause" : "resume"); }
};

void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
}  // namespace

TEST(WindowEvents, PlatformEventsBecomeTapsKeysPausesResizesAndQuit) {
    RegisterComponent<PauseProbe>("PauseProbe");
    testsupport::TempDir dir;
    testsupport::WriteLayers(dir);
    dir.Write("scenes/s.json", R"({"objects": [{"name": "P", "components": [{"type": "PauseProbe"}]}]})");
    Engine::Options o;
    o.contentDir = dir.path();
    o.seed = 1;
    Engine engine(o);
    auto window = Window::Create({.headless = true});
    InputModule input;
    engine.AddModule(window.get());
    engine.AddModule(&input);
    ASSERT_TRUE(engine.LoadSceneNow("s"));
    engine.Frame(0.02f);
    g_events.clear();
    std::vector<Vector2> taps;
    Input::SetTapObserver([&](Vector2 p) { taps.push_back(p); });

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 20;  // near the top of the window
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 1;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    Push(f);
    f.type = SDL_FINGERUP;
    Push(f);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    Push(k);
    engine.Frame(0.02f);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_TRUE(taps[0] == Vector2(100, 700)) << taps[0].x << "," << taps[0].y;
    EXPECT_TRUE(taps[1] == Vector2(320, 540)) << taps[1].x << "," << taps[1].y;
    EXPECT_TRUE(Input::backKeyPressed());

    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(w);
    engine.Frame(0.02f);
    EXPECT_TRUE(g_events.empty());  // focus loss on the desktop is not the background
    SDL_Event a{};
    a.type = SDL_APP_WILLENTERBACKGROUND;
    Push(a);
    engine.Frame(0.02f);
    a.type = SDL_APP_DIDENTERFOREGROUND;
    Push(a);
    engine.Frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"pause", "resume"}));

    SDL_Window* sdlWindow = SDL_RenderGetWindow(window->renderer());
    SDL_SetWindowSize(sdlWindow, 1600, 900);
    engine.Frame(0.02f);
    EXPECT_EQ(window->width(), 1600);
    EXPECT_EQ(Screen::height(), 900);

    EXPECT_FALSE(window->quitRequested());
    SDL_Event q{};
    q.type = SDL_QUIT;
    Push(q);
    engine.Frame(0.02f);
    EXPECT_TRUE(window->quitRequested());
    Input::SetTapObserver({});
}
