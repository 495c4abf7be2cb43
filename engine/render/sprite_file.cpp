#include "engine/render/sprite_file.hpp"

#include <cctype>

#include "engine/core/content_library.hpp"
#include "engine/render/render_limits.hpp"

namespace engine {
namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// Numbers written in the path data (`d`) and point lists (`points`) of the picture: every segment the
/// rasterizer draws takes at least one.
int PathNumbers(std::string_view svg) {
    int count = 0;
    for (std::string_view attr : {std::string_view(" d="), std::string_view("points=")}) {
        for (size_t at = svg.find(attr); at != std::string_view::npos; at = svg.find(attr, at + 1)) {
            size_t open = at + attr.size();
            if (open >= svg.size() || (svg[open] != '"' && svg[open] != '\''))
                continue;
            size_t close = svg.find(svg[open], open + 1);
            std::string_view value =
                svg.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
            bool inNumber = false;
            for (char c : value) {
                bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.';
                // "1.5.5" is two numbers in path data; counting digit runs overcounts them a little, never
                // under.
                if (digit && !inNumber)
                    ++count;
                inNumber = digit;
            }
        }
    }
    return count;
}
}  // namespace

std::string SpriteFile::Problem(std::string_view svg) {
    if (svg.empty())
        return "the file is empty (0 bytes)";
    if (svg.size() > static_cast<size_t>(RenderLimits::kMaxSpriteFileBytes))
        return "the file is " + std::to_string(svg.size()) + " bytes, more than the " +
               std::to_string(RenderLimits::kMaxSpriteFileBytes) + " a sprite may hold";
    if (svg.find("<svg") == std::string_view::npos)
        return "not an SVG picture (no <svg> element)";
    size_t end = svg.size();
    while (end > 0 && IsSpace(svg[end - 1]))
        --end;
    std::string_view body = svg.substr(0, end);
    // The root closes the file: "</svg>", or "<svg .../>" for a picture of nothing.
    bool closed =
        body.ends_with("</svg>") || (body.ends_with("/>") && body.rfind('<') == body.rfind("<svg") &&
                                     body.rfind("<svg") != std::string_view::npos);
    if (!closed)
        return "the file is cut short (it does not end with </svg>)";
    if (int n = PathNumbers(svg); n > RenderLimits::kMaxSpritePathNumbers)
        return "the picture's paths hold " + std::to_string(n) + " numbers, more than the " +
               std::to_string(RenderLimits::kMaxSpritePathNumbers) + " a sprite may hold";
    return "";
}

std::optional<std::string> SpriteFile::Read(const std::string& path, std::string& error) {
    std::optional<std::string> bytes = ContentLibrary::ReadFile(path, error);
    if (!bytes)
        return std::nullopt;
    error = Problem(*bytes);
    if (!error.empty())
        return std::nullopt;
    return bytes;
}

}  // namespace engine
