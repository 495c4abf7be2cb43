#include "app/app.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine.hpp"

namespace app {

int Run(int argc, char** argv) {
    engine::Engine::Options options;
    std::string scene = "engine_demo";
    int frames = 60;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tarrowby: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--content") options.contentDir = next();
        else if (a == "--data-dir") options.dataDir = next();
        else if (a == "--scene") scene = next();
        else if (a == "--frames") frames = std::atoi(next().c_str());
        else if (a == "--headless") {
        } else {
            std::fprintf(stderr, "usage: tarrowby [--headless] [--scene NAME] [--content DIR] [--data-dir DIR]\n");
            return 2;
        }
    }
    engine::Engine e(options);
    if (!e.LoadSceneNow(scene)) return 1;
    for (int f = 0; f < frames; ++f) e.Frame(1.0f / 60.0f);
    return 0;
}

}  // namespace app
