// The module order: every module of engine/ and game/ says in its README which modules it may include
// ("May include: engine/core, game/state."), and every #include of the two halves keeps to it. The
// checker runs on the real tree and, to show that it catches faults, on small made-up trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_content.hpp"

namespace {

namespace fs = std::filesystem;

// Turns the rules written in the READMEs into a map from module to permitted modules, then holds
// the include lines of the sources against it. ModuleOrderFaults makes three passes that add to
// one fault list: it reads the rules through MayInclude, scans the .cpp and .hpp files, and walks
// the rules depth first in search of loops. The first pass has to be complete before the other
// two, which look modules up in its map. The checker does not stop at the first fault, so a
// failing test can print the whole list.
const char* const kHalves[] = {"engine", "game"};

// A file that cannot be opened yields an empty string, so a missing README shows up as a module
// without rules rather than as an error of its own.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The modules named by a README's "May include:" paragraph (up to the next blank line); nullopt when
// the README has none.
std::optional<std::set<std::string>> MayInclude(const std::string& readme) {
    // The leading newline ties the phrase to the start of a line, so a mention in the middle of a
    // sentence does not count.
    const size_t at = readme.find("\nMay include:");
    if (at == std::string::npos)
        return std::nullopt;
    const size_t end = readme.find("\n\n", at + 1);
    // Without a blank line after it, the paragraph runs to the end of the text.
    const std::string paragraph = readme.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::set<std::string> modules;
    // Names are picked out by pattern, so commas, line breaks and the closing dot need no
    // handling, and a list wrapped over two lines reads like one on a single line. "May include:
    // nothing." matches no name and gives an empty set, which is a valid rule, unlike nullopt.
    static const std::regex kModule(R"((engine|game)/[a-z0-9_]+)");
    for (std::sregex_iterator it(paragraph.begin(), paragraph.end(), kModule), stop; it != stop; ++it)
        modules.insert(it->str());
    return modules;
}

// What a tree of engine/ and game/ breaks of its READMEs, one line a fault; empty when it keeps to them.
std::vector<std::string> ModuleOrderFaults(const fs::path& root) {
    std::vector<std::string> faults;
    std::map<std::string, std::set<std::string>> allowed;  // module -> the modules it may include
    for (const char* half : kHalves) {
        // directory_iterator throws on a missing directory, and some of the small trees below have
        // only one half.
        if (!fs::is_directory(root / half))
            continue;
        for (const auto& entry : fs::directory_iterator(root / half)) {
            if (!entry.is_directory())
                continue;
            const std::string module = std::string(half) + "/" + entry.path().filename().string();
            auto rules = MayInclude(ReadText(entry.path() / "README.md"));
            if (!rules)
                faults.push_back(module + ": no README.md with a 'May include:' line");
            // A module without rules still gets an entry, an empty one, so its includes of other
            // modules are reported as well.
            allowed[module] = rules.value_or(std::set<std::string>{});
        }
    }

    // Group 1 is the opening character, which tells angle brackets from quotes, and group 2 the
    // path between the delimiters. Blanks before and after the # are accepted.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    // Matched against the whole path: SDL.h, box2d/box2d.h and sqlite3.h fit, a standard header
    // such as string does not.
    static const std::regex kLibrary(R"(^(SDL[^/]*\.h|box2d/.*|sqlite3\.h)$)");
    for (const char* half : kHalves) {
        if (!fs::is_directory(root / half))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / half)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp"))
                continue;
            const fs::path relative = fs::relative(entry.path(), root);
            // The path is taken apart by its components: game/hud/a.cpp gives first = game and
            // module = game/hud, and a file in a deeper folder still belongs to the module named
            // by its first two components. For game/all.cpp the second component is the file
            // itself, so the module is just game.
            auto part = relative.begin();
            const std::string first = (part++)->string();
            // A file at the top of a half registers its half's components: it may include all of it.
            const bool topOfHalf = std::next(part) == relative.end();
            const std::string module = topOfHalf ? first : first + "/" + part->string();
            std::istringstream lines(ReadText(entry.path()));
            std::string line;
            for (int number = 1; std::getline(lines, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, kInclude))
                    continue;
                // generic_string writes forward slashes on every platform, so the texts the tests
                // expect do not depend on it.
                const std::string where = relative.generic_string() + ":" + std::to_string(number) + ": ";
                const std::string target = m[2];
                // Angle brackets matter only in the game, and there only for the libraries
                // kLibrary names; the engine may include those directly.
                if (m[1] == "<") {
                    if (first == "game" && std::regex_match(target, kLibrary))
                        faults.push_back(where + "the game includes <" + target +
                                         ">; it goes through the engine");
                    continue;
                }
                // engine/ui/text.hpp has slashes at 6 and 9, giving the half engine and the module
                // engine/ui. With no slash at all, npos + 1 wraps round to 0 and the second search
                // finds nothing either, so the include is skipped below, as is one of a file
                // directly under a half.
                const size_t slash = target.find('/');
                const size_t second = target.find('/', slash + 1);
                const std::string targetHalf = target.substr(0, slash);
                if ((targetHalf != "engine" && targetHalf != "game") || second == std::string::npos)
                    continue;
                const std::string targetModule = target.substr(0, second);
                if (targetModule == module)
                    continue;
                // The game sits on top of the engine: a file such as game/all.cpp may include both
                // halves, while one at the top of engine/ may include only the engine. Files
                // inside a module have just their README's list.
                const bool ok = topOfHalf
                                    ? (targetHalf == first || (first == "game" && targetHalf == "engine"))
                                    : allowed[module].contains(targetModule);
                if (!ok)
                    faults.push_back(where + module + " includes " + targetModule +
                                     ", which its README does not allow");
            }
        }
    }

    // No loop between modules, so that no include can run back up.
    std::map<std::string, int> state;  // 0 unseen, 1 on the current path, 2 done
    std::vector<std::string> path;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& module) {
        state[module] = 1;
        path.push_back(module);
        // The lookup adds an empty entry when a README names a module that has no folder. std::map
        // keeps references and iterators valid across inserts, so neither this loop nor the outer
        // one over allowed is disturbed.
        for (const std::string& next : allowed[module]) {
            // A module still on the current path has been reached from itself, which is a loop;
            // one already done was merely reached by a second way and is left alone. A module that
            // names itself is reported too, as game/hud -> game/hud.
            if (state[next] == 1) {
                std::string loop;
                // The path may begin with modules that only lead to the loop, so the text starts
                // where next stands and closes with next again.
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    loop += *it + " -> ";
                faults.push_back("the READMEs make a loop: " + loop + next);
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[module] = 2;
    };
    // The map is sorted by name, so the walk starts at game/hud before game/world; the loop case
    // below relies on that order for its text.
    for (const auto& [module, rules] : allowed)
        if (state[module] == 0)
            visit(module);
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

TEST(ModuleOrder, EveryIncludeOfTheTreeKeepsToTheReadmes) {
    const std::vector<std::string> faults = ModuleOrderFaults(TARROWBY_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(ModuleOrder, TheCheckerFindsEachKindOfFault) {
    // Each faulty tree breaks exactly one rule. The first tree breaks none and covers permitted
    // forms: an include within the module, a library in the engine, a list wrapped over two lines,
    // and a file at the top of a half.
    const struct {
        const char* name;
        std::map<std::string, std::string> files;
        std::string fault;  // empty: the tree keeps to its READMEs
    } cases[] = {
        {"a tree that keeps to its rules",
         {{"engine/core/README.md", "# core\n\nMay include: nothing.\n"},
          {"engine/ui/README.md", "# ui\n\nMay include: engine/core.\n"},
          {"engine/ui/text.cpp",
           "#include \"engine/ui/text.hpp\"\n#include \"engine/core/log.hpp\"\n#include <SDL.h>\n"},
          {"game/hud/README.md", "# hud\n\nMay include: engine/core,\nengine/ui.\n"},
          {"game/hud/a.cpp", "#include \"engine/ui/text.hpp\"\n"},
          {"game/all.cpp", "#include \"game/hud/a.hpp\"\n#include \"engine/ui/text.hpp\"\n"}},
         ""},
        {"an include that runs back up",
         {{"engine/core/README.md", "# core\n\nMay include: nothing.\n"},
          {"engine/ui/README.md", "# ui\n\nMay include: engine/core.\n"},
          {"engine/core/log.cpp", "#include <string>\n\n  #include \"engine/ui/text.hpp\"\n"}},
         "engine/core/log.cpp:3: engine/core includes engine/ui, which its README does not allow"},
        {"the engine including the game",
         {{"engine/core/README.md", "# core\n\nMay include: nothing.\n"},
          {"game/state/README.md", "# state\n\nMay include: engine/core.\n"},
          {"engine/engine_components.cpp", "#include \"game/state/manager.hpp\"\n"}},
         "engine/engine_components.cpp:1: engine includes game/state"},
        {"the game calling a library itself",
         {{"game/world/README.md", "# world\n\nMay include: engine/core.\n"},
          {"game/world/grid.cpp", "#include <box2d/box2d.h>\n"}},
         "game/world/grid.cpp:1: the game includes <box2d/box2d.h>"},
        {"a module without its rules",
         {{"game/world/README.md", "# world\n\nJust a folder.\n"}},
         "game/world: no README.md with a 'May include:' line"},
        {"rules that go round a loop",
         {{"game/world/README.md", "# world\n\nMay include: game/hud.\n"},
          {"game/hud/README.md", "# hud\n\nMay include: game/world.\n"}},
         "the READMEs make a loop: game/hud -> game/world -> game/hud"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each case starts from a folder of its own, without the
        // files of the case before.
        testsupport::TempDir dir;
        for (const auto& [path, text] : c.files)
            dir.Write(path, text);
        const std::vector<std::string> faults = ModuleOrderFaults(dir.path());
        if (c.fault.empty()) {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
        } else {
            // Exactly one, so a rule that reports the same fault twice fails too; fatal, because
            // faults[0] is read next.
            ASSERT_EQ(faults.size(), 1u) << Joined(faults);
            // A substring is enough: some of the expected texts stop before the end of the
            // message.
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
    }
}

}  // namespace
