#include "app/frame_loop.hpp"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>

#include "app/web_bridge.hpp"
#endif

namespace app {

#ifndef __EMSCRIPTEN__

int RunFrames(std::function<bool()> step, std::function<int()> finish) {
    while (step()) {
    }
    return finish();
}

#else

namespace {

struct Loop {
    std::function<bool()> step;
    std::function<int()> finish;
};

std::unique_ptr<Loop>& Running() {
    static std::unique_ptr<Loop> loop;
    return loop;
}

void OneFrame() {
    if (!Running())
        return;
    Loop& loop = *Running();
    double start = emscripten_get_now();
    bool more = loop.step();
    WebBridge::RecordFrameWork(emscripten_get_now() - start);
    if (more)
        return;
    emscripten_cancel_main_loop();
    // The loop is taken out first: what `finish` destroys may not run inside it.
    std::unique_ptr<Loop> ended = std::move(Running());
    int code = ended->finish();
    WebBridge::ReportExit(code);
}

}  // namespace

void RunFrameNow() {
    OneFrame();
}

int RunFrames(std::function<bool()> step, std::function<int()> finish) {
    Running() = std::make_unique<Loop>(Loop{std::move(step), std::move(finish)});
    // 0 frames a second: the browser's animation callback. Not an endless loop that never returns:
    // main ends here and the page goes on calling OneFrame.
    emscripten_set_main_loop(OneFrame, 0, 0);
    return 0;
}

#endif

}  // namespace app
