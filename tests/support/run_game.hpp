#pragma once
// Runs the real game executable of this build, as a person or a CI job would, and collects what it
// printed and how it ended.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_content.hpp"

namespace testsupport {

/// How one run of the executable ended.
struct GameRun {
    int code = -1;
    std::string out;
    std::string err;
};

/// Runs the game with `args` (shell words) and the environment settings `env` ("NAME=value ..."),
/// capturing stdout, stderr (through a file in `dir`) and the exit code.
inline GameRun RunGame(const TempDir& dir, const std::string& args, const std::string& env = "") {
    std::string errFile = dir.path() + "/stderr.txt";
    std::string cmd = env + " " TARROWBY_BINARY_DIR "/tarrowby " + args + " 2>" + errFile;
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

/// Each line of `out` read as one JSON value (the dumps of a script, the results of a bot run).
inline std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace testsupport
