#include "app/app.hpp"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/echo.hpp"
#include "app/frame_loop.hpp"
#include "app/script.hpp"
#include "app/session_recorder.hpp"
#include "app/state_dump.hpp"
#include "engine/audio/audio_module.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_module.hpp"
#include "engine/platform/device_language.hpp"
#include "engine/platform/open_url.hpp"
#include "engine/platform/quit_signal.hpp"
#include "engine/render/camera.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/idle_pacer.hpp"
#include "engine/storage/store.hpp"
#include "engine/window/window.hpp"
#include "game/autoplay/attract_mode.hpp"
#include "game/autoplay/autoplay_bot.hpp"

namespace app {
namespace {

constexpr float kDefaultFrameTime = 1.0f / 60.0f;
constexpr float kLongestRealFrame = 0.1f;  // a stall (window drag, debugger) never becomes a huge step
/// The most frames a bot run may take: 50 hours of game time at 60 frames a second, far more than every
/// mine's clock together, so only a player that stopped acting meets it.
constexpr int64_t kMostAutoplayFrames = 10'800'000;
/// The built-in player's work in each of the browser's animation callbacks: as many frames as fit in
/// half a display frame, so that a mine is played in a fraction of its game time and the page keeps
/// its pace. Elsewhere each step is one frame, and a run goes flat out.
constexpr double kAutoplayWorkPerCallbackMs = kPlatformPacesFrames ? 8.0 : 0.0;

std::string FirstScene(engine::Engine& e, const CommandLine& cl) {
    if (cl.scene)
        return *cl.scene;
    for (const char* name : {"00_start", "01_mine1"})
        if (e.content().SceneExists(name))
            return name;
    return "engine_demo";
}

std::string Number(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

/// One run of the game: the engine with its modules, and the frame loop that a script or the clock drives.
class Session {
  public:
    Session(const CommandLine& cl, float frameTime, bool fixedTime)
        : cl_(cl), frameTime_(frameTime), fixed_(fixedTime) {}

    ~Session() {
        // The scene goes first, while the mixer and the window its components use are still there. An
        // engine that never started has nothing to take down.
        if (engine_) {
            engine::Input::SetTapObserver({});
            for (engine::EngineModule* m : {static_cast<engine::EngineModule*>(audio_.get()),
                                            static_cast<engine::EngineModule*>(input_.get()),
                                            static_cast<engine::EngineModule*>(window_.get())})
                if (m)
                    engine_->RemoveModule(m);
        }
        engine_.reset();
        audio_.reset();
        input_.reset();
        window_.reset();
    }

    /// Builds everything and loads the first scene; the exit code on failure.
    std::optional<int> Start() {
        engine::Engine::Options o;
        if (cl_.contentDir) {
            // Said here, naming the folder: the engine would only find that the first scene is missing.
            std::error_code ec;
            if (!std::filesystem::is_directory(*cl_.contentDir, ec)) {
                bool there = std::filesystem::exists(*cl_.contentDir, ec);
                engine::Log::Error("--content: " + Echo(*cl_.contentDir) +
                                   (there ? " is not a folder" : ": there is no such folder"));
                return 1;
            }
            o.contentDir = *cl_.contentDir;
        }
        // The bot plays a new game each time (in memory) unless it is given a folder of its own.
        o.dataDir = cl_.dataDir    ? *cl_.dataDir
                    : cl_.autoplay ? std::string()
                                   : engine::Store::DefaultDataDir();
        o.seed = cl_.seed;
        // A recorded session must replay with the same random numbers: fix the seed and write it down.
        if (cl_.record && !o.seed)
            o.seed = engine::Random::DeviceSeed();
        seed_ = o.seed;
        try {
            engine_ = std::make_unique<engine::Engine>(o);
            engine_->SetRendering(!cl_.noRender);
            engine::WindowOptions wo;
            wo.headless = cl_.headless;
            window_ = engine::Window::Create(wo);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            return 1;
        }
        input_ = std::make_unique<engine::InputModule>();
        audio_ = std::make_unique<engine::AudioModule>(engine::AudioModule::Options{cl_.headless});
        engine_->AddModule(window_.get());
        engine_->AddModule(input_.get());
        engine_->AddModule(audio_.get());

        scene_ = FirstScene(*engine_, cl_);
        if (cl_.record) {
            // Opened before the session, so that a recording that cannot be written stops it now.
            std::string replay = "--headless --scene " + scene_ + " --seed " + std::to_string(*seed_) +
                                 " --frame-time " + Number(frameTime_);
            recorder_ = std::make_unique<SessionRecorder>(*cl_.record, replay, frameTime_);
            std::string error;
            if (!recorder_->Open(error)) {
                engine::Log::Error(error);
                recorder_.reset();
                return 1;
            }
            engine::Input::SetTapObserver(
                [this](engine::Vector2 pixel) { recorder_->OnTap(pixel, engine::Time::frameCount()); });
        }
        if (!engine_->LoadSceneNow(scene_))
            return 1;  // the loader has said why
        lastTicks_ = SDL_GetTicks64();
        startTicks_ = lastTicks_;
        return std::nullopt;
    }

    /// Runs one frame; false once the run should end (window closed, first frame with
    /// --exit-after-first-frame).
    bool Frame() {
        float dt = frameTime_;
        uint64_t now = SDL_GetTicks64();
        uint64_t frameStart = SDL_GetPerformanceCounter();
        if (!fixed_) {
            float longest = static_cast<float>(pacer_.LongestFrame(kLongestRealFrame));
            dt = framesRun_ == 0 ? kDefaultFrameTime
                                 : std::min(static_cast<float>(now - lastTicks_) / 1000.0f, longest);
            if (dt <= 0.0f)
                dt = 0.001f;
        }
        lastTicks_ = now;
        // A fixed-step run in a window whose picture holds draws one frame in `FramesPerPicture`: it
        // waits for the time of that frame, then runs the ones before it at once, undrawn.
        const bool paced = !cl_.headless && !kPlatformPacesFrames;
        bool drawn = true;
        if (fixed_ && paced) {
            if (framesRun_ > pictureFrame_) {
                pictureFrame_ = framesRun_ + pacer_.FramesPerPicture(frameTime_) - 1;
                PaceTo(pictureFrame_);
            }
            drawn = framesRun_ == pictureFrame_;
            engine_->SetRendering(drawn && !cl_.noRender);
        }
        uint64_t shown = window_->framesPresented();
        engine_->Frame(dt);
        ++framesRun_;
        if (drawn)
            pacer_.FrameDone(window_->framesPresented() != shown, engine::Time::timeScale() == 0.0f);
        // A headless run goes flat out; the browser calls each frame at the display's pace itself.
        if (paced && !fixed_)
            PaceToDisplay(frameStart);
        if (cl_.exitAfterFirstFrame)
            return false;
        return !window_->quitRequested();
    }

    /// Runs `n` frames; false when the run ended on the way.
    bool Frames(int64_t n) {
        for (int64_t i = 0; i < n; ++i)
            if (!Frame())
                return false;
        return true;
    }

    /// Runs every command of the script; the exit code.
    int RunScript(const Script& script) {
        try {
            // Every frame count is known now that the frame time is: refuse a bad one before the first
            // frame runs.
            for (const Script::Command& c : script.commands()) {
                if (c.op == Script::Op::kWait || c.op == Script::Op::kFrames)
                    script.FrameCount(c, frameTime_);
                if (c.op == Script::Op::kScreenshot && cl_.noRender)
                    throw script.Error(c, "screenshot: nothing is drawn with --no-render");
            }
            for (const Script::Command& c : script.commands())
                if (!RunCommand(script, c))
                    return 0;
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "tarrowby: %s\n", e.what());
            return 1;
        }
        return 0;
    }

    /// The built-in player plays until it has played every mine (or lost one). Each mine's result goes
    /// to stdout as one JSON line.
    void StartAutoplay() {
        game::AutoplayBot::Options o;
        if (cl_.autoplayUntil)
            o.lastMine = static_cast<int32_t>(*cl_.autoplayUntil);
        o.onMine = [](const game::MineResult& r) {
            std::fprintf(stdout, "%s\n", r.ToJson().c_str());
            std::fflush(stdout);
        };
        bot_ = std::make_unique<game::AutoplayBot>(o);
    }

    /// One frame of the built-in player's run; false once the run is over (autoplayCode() then says
    /// how it ended).
    bool AutoplayFrame() {
        if (bot_->finished()) {
            autoplayCode_ = bot_->allWon() ? 0 : 1;  // 0 when every mine was won
            return false;
        }
        bot_->Step();
        if (!Frame())
            return false;  // the window was closed before the end
        if (framesRun_ >= kMostAutoplayFrames) {
            std::fprintf(stderr, "tarrowby: --autoplay: the player made no progress in %lld frames\n",
                         static_cast<long long>(framesRun_));
            return false;
        }
        return true;
    }

    /// Frames of the built-in player's run for `milliseconds` of work at most, only the first of them
    /// drawn (0: one frame); false once the run is over. The run steps a fixed frame time, so how its
    /// frames are grouped changes nothing in it.
    bool AutoplayFrames(double milliseconds) {
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const uint64_t start = SDL_GetPerformanceCounter();
        bool more = AutoplayFrame();
        engine_->SetRendering(false);
        while (more &&
               static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 / freq < milliseconds)
            more = AutoplayFrame();
        engine_->SetRendering(!cl_.noRender);
        return more;
    }

    int autoplayCode() const { return autoplayCode_; }

    /// One frame played by hand; false once the window closes. A scene with an attract mode (the title
    /// screen) hands the game to the built-in player after its idle time; the first tap or key gives it
    /// back, on the title screen.
    bool InteractiveFrame() {
        // The platform's queue is looked into only where a tap would end or hold off the demo.
        if (demo_) {
            if (RealInputWaiting() || demo_->finished())
                EndDemo(true);
            else
                demo_->Step();
        } else if (engine::Scene* scene = engine_->activeScene()) {
            game::AttractMode* attract = game::AttractMode::ActiveIn(*scene);
            idle_ = !attract || RealInputWaiting() ? 0.0f : idle_ + engine::Time::unscaledDeltaTime();
            if (attract && attract->idleSeconds > 0.0f && idle_ >= attract->idleSeconds)
                StartDemo();
        }
        return Frame();
    }

    /// After the last frame played by hand: a demo still playing leaves no trace.
    void EndInteractive() {
        if (demo_)
            EndDemo(false);
    }

    /// Saves what the run changed; false, saying which values were lost, when they cannot be written.
    bool SaveAtExit() {
        engine::Store& store = engine_->store();
        if (!store.persistent() || store.Flush())
            return true;
        std::vector<std::string> keys = store.UnsavedKeys();
        std::string list;
        constexpr size_t kMostNamed = 8;  // the line stays short however much was changed
        for (size_t i = 0; i < keys.size() && i < kMostNamed; ++i)
            list += (i ? ", " : "") + Echo(keys[i]);
        if (keys.size() > kMostNamed)
            list += " and " + std::to_string(keys.size() - kMostNamed) + " more";
        engine::Log::Error("progress not saved to " + store.path() + " (" + std::to_string(keys.size()) +
                           " changed values not saved: " + list + ")");
        return false;
    }

    /// Writes the recording, if any; false when it cannot be written.
    bool FinishRecording() {
        if (!recorder_)
            return true;
        std::string error;
        if (recorder_->Finish(framesRun_, error))
            return true;
        engine::Log::Error(error);
        return false;
    }

  private:
    /// A tap, click or key of a person waits in the platform's queue (read without taking it).
    static bool RealInputWaiting() {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN) > 0 ||
               SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN) > 0 ||
               SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FINGERDOWN, SDL_FINGERDOWN) > 0;
    }

    /// The demo plays on the player's own store in a scratch stretch: nothing it changes (progress, the
    /// tutorial flag, diamonds) reaches the saved file, even when the run is killed in the middle of it,
    /// and its end puts every value back.
    void StartDemo() {
        engine_->store().BeginScratch();
        demo_ = std::make_unique<game::AutoplayBot>(game::AutoplayBot::Options{});
        game::AttractMode::SetDemoPlaying(true);
        idle_ = 0.0f;
    }

    void EndDemo(bool toTitle) {
        demo_.reset();
        game::AttractMode::SetDemoPlaying(false);
        engine_->store().EndScratch();
        // The tap that ended the demo only ends it: it presses nothing on the way back.
        SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
        SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
        SDL_FlushEvents(SDL_FINGERDOWN, SDL_FINGERMOTION);
        if (toTitle && engine_->content().SceneExists("00_start"))
            engine_->RequestSceneLoad("00_start");
        idle_ = 0.0f;
    }

    /// A game played by hand never runs faster than the display shows frames, even where the display
    /// does not hold presenting back (no vsync), and a still or paused game waits longer (`IdlePacer`):
    /// the rest of the frame's time is spent waiting, and a tap, a key or any other event ends the wait
    /// at once.
    void PaceToDisplay(uint64_t frameStart) {
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const double interval = pacer_.FrameInterval(1.0 / window_->refreshRate());
        const uint64_t due = frameStart + static_cast<uint64_t>(freq * interval);
        for (uint64_t now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
            // Whole milliseconds, rounded up: the frame starts at most a millisecond late, and the last
            // fraction is slept through instead of spun away (yielding in a loop kept the core busy for
            // up to a millisecond a frame).
            const int ms = static_cast<int>(std::ceil(static_cast<double>(due - now) * 1000.0 / freq));
            if (SDL_WaitEventTimeout(nullptr, ms) == 1) {  // at least 1: now is before due
                pacer_.OnInput();
                return;  // input waits: handle it in the next frame without delay
            }
        }
    }

    /// Keeps a windowed fixed-step run at the pace of the clock, so a person sees it at its real speed:
    /// waits until frame number `frame` (counted from 0) is due.
    void PaceTo(int64_t frame) {
        double due = static_cast<double>(startTicks_) + static_cast<double>(frame) * frameTime_ * 1000.0;
        double now = static_cast<double>(SDL_GetTicks64());
        if (due > now)
            SDL_Delay(static_cast<Uint32>(due - now));
    }

    void Tap(engine::Vector2 pixel) {
        Wake();
        engine::Input::InjectTap(pixel);
    }
    /// A script's input: its frame is drawn, and the next ones follow the display again.
    void Wake() {
        pacer_.OnInput();
        pictureFrame_ = std::min(pictureFrame_, framesRun_);
    }

    /// Runs one command; false when the run ends here.
    bool RunCommand(const Script& script, const Script::Command& c) {
        switch (c.op) {
            case Script::Op::kWait:
            case Script::Op::kFrames:
                return Frames(script.FrameCount(c, frameTime_));
            case Script::Op::kTapCell: {
                engine::Camera* cam = engine::Camera::main();
                if (!cam)
                    throw script.Error(c, "tap-cell: the scene has no camera");
                engine::Vector3 p = cam->WorldToScreenPoint({c.x, c.y, 0.0f});
                Tap(p.xy());
                return Frame();
            }
            case Script::Op::kTap:
                Tap({c.x, c.y});
                return Frame();
            case Script::Op::kDrag: {
                // A finger down, moving a step a frame, and lifting where it ends.
                engine::Vector2 from{c.x, c.y}, by{c.dx, c.dy};
                Wake();
                engine::Input::InjectPointerDown(from);
                if (!Frame())
                    return false;
                for (int i = 1; i <= Script::kDragFrames; ++i) {
                    engine::Input::InjectPointerMove(from +
                                                     by * (static_cast<float>(i) / Script::kDragFrames));
                    if (!Frame())
                        return false;
                }
                engine::Input::InjectPointerUp(from + by);
                return Frame();
            }
            case Script::Op::kBack:
                Wake();
                engine::Input::InjectBackKey();
                return Frame();
            case Script::Op::kPress:
                if (!engine::PressObjectNamed(*engine_->activeScene(), c.text))
                    throw script.Error(c, "press: no visible object named '" + Echo(c.text) + "'");
                Wake();
                return Frame();
            case Script::Op::kDump: {
                // Texts from outside (a device language, a file name) may not be UTF-8: replaced, not thrown.
                std::string line = StateDump(*engine_).dump(-1, ' ', false,
                                                            nlohmann::ordered_json::error_handler_t::replace);
                std::fprintf(stdout, "%s\n", line.c_str());
                std::fflush(stdout);
                return true;
            }
            case Script::Op::kScreenshot:
                if (!window_->SaveScreenshot(c.text))
                    throw script.Error(c, "screenshot: cannot write '" + Echo(c.text) + "'");
                return true;
            case Script::Op::kQuit:
                return false;
        }
        return true;
    }

    const CommandLine& cl_;
    float frameTime_;
    bool fixed_;
    std::optional<uint64_t> seed_;
    std::string scene_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::InputModule> input_;
    std::unique_ptr<engine::AudioModule> audio_;
    std::unique_ptr<SessionRecorder> recorder_;
    /// The attract mode: unscaled seconds without input on its scene and the demo player while it plays.
    float idle_ = 0.0f;
    std::unique_ptr<game::AutoplayBot> demo_;
    /// The built-in player of --autoplay and the exit code of its run (1 until it has ended well).
    std::unique_ptr<game::AutoplayBot> bot_;
    int autoplayCode_ = 1;
    int64_t framesRun_ = 0;
    engine::IdlePacer pacer_;
    /// A fixed-step run in a window: the frame (counted from 0) that shows the picture of those up to it.
    int64_t pictureFrame_ = -1;
    uint64_t lastTicks_ = 0;
    uint64_t startTicks_ = 0;
};

}  // namespace

int Run(int argc, char** argv) {
    // Before SDL starts, which would take the signals for a quit event that a busy frame never reads.
    engine::platform::QuitSignal::Install();
    // Shared with the frames: in the browser they run on after this function has returned.
    auto clHeld = std::make_shared<CommandLine>();
    CommandLine& cl = *clHeld;
    std::string error;
    if (!ParseCommandLine(argc, argv, cl, error)) {
        std::fprintf(stderr, "tarrowby: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (cl.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (std::string why = CheckCombination(cl); !why.empty()) {
        std::fprintf(stderr, "tarrowby: %s\n%s", why.c_str(), UsageText());
        return 2;
    }
    if (cl.deviceLanguage)
        engine::platform::SetDeviceLanguageOverride(*cl.deviceLanguage);
    // A headless run has no browser to open: a link is logged instead, and counts as opened.
    if (cl.headless)
        engine::platform::SetUrlOpenerOverride([](const std::string& url) {
            engine::Log::Info("open link: " + url);
            return true;
        });

    std::optional<Script> script;
    if (cl.script) {
        try {
            script = Script::Load(*cl.script);
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "tarrowby: %s\n", e.what());
            return 1;
        }
        engine::Log::SetQuiet(true);  // stdout carries the dumps
    }
    if (cl.autoplay)
        engine::Log::SetQuiet(true);  // stdout carries the mines' results

    // Headless, scripted and recorded runs step a fixed frame time so that they repeat exactly; a
    // windowed game played by hand follows the clock.
    bool fixedTime = cl.headless || script || cl.record || cl.frameTime || cl.autoplay;
    float frameTime = cl.frameTime.value_or(kDefaultFrameTime);

    auto session = std::make_shared<Session>(cl, frameTime, fixedTime);
    if (auto failed = session->Start())
        return *failed;
    // A scripted or bot run that lost progress did not do what it was asked; a player is told on screen
    // and here, and the game still ends as they asked.
    const bool scripted = static_cast<bool>(script) || cl.autoplay;
    auto finish = [session, clHeld, scripted](int code) {
        if (!session->FinishRecording() && code == 0)
            code = 1;
        if (!session->SaveAtExit() && code == 0 && scripted)
            code = 1;
        return code;
    };
    if (script)
        return finish(session->RunScript(*script));
    if (cl.autoplay) {
        session->StartAutoplay();
        return RunFrames([session] { return session->AutoplayFrames(kAutoplayWorkPerCallbackMs); },
                         [session, finish] { return finish(session->autoplayCode()); });
    }
    return RunFrames([session] { return session->InteractiveFrame(); },
                     [session, finish] {
                         session->EndInteractive();
                         return finish(0);
                     });
}

}  // namespace app
