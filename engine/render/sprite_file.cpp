#include "engine/render/sprite_file.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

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

/// The numbers of an attribute's value in order ("0 0 100 50", "10,20 30,40", "M10-5l3 4"); what is not
/// a number (command letters, commas, units) only separates them.
std::vector<double> Numbers(std::string_view text) {
    std::vector<double> out;
    std::string buf(text);
    const char* p = buf.c_str();
    while (*p) {
        if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-' || *p == '+') {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            if (end == p) {
                ++p;
                continue;
            }
            // nanosvg reads neither "inf" nor "nan", nor anything past a float
            out.push_back(std::isfinite(v) && std::fabs(v) < 1e30 ? v : 0.0);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

/// One tag of the file: its name and its attributes' text.
struct Tag {
    std::string_view name;
    std::string_view attrs;
    bool closing = false;      // "</g>"
    bool selfClosing = false;  // "<rect .../>"
};

/// The value of attribute `name` in `attrs`, or nullopt when it is not there.
std::optional<std::string_view> Attr(std::string_view attrs, std::string_view name) {
    for (size_t at = attrs.find(name); at != std::string_view::npos; at = attrs.find(name, at + 1)) {
        bool starts = at == 0 || IsSpace(attrs[at - 1]);
        size_t eq = at + name.size();
        while (eq < attrs.size() && IsSpace(attrs[eq]))
            ++eq;
        if (!starts || eq >= attrs.size() || attrs[eq] != '=')
            continue;
        size_t open = eq + 1;
        while (open < attrs.size() && IsSpace(attrs[open]))
            ++open;
        if (open >= attrs.size() || (attrs[open] != '"' && attrs[open] != '\''))
            return std::nullopt;
        size_t close = attrs.find(attrs[open], open + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        return attrs.substr(open + 1, close - open - 1);
    }
    return std::nullopt;
}

double Num(std::string_view attrs, std::string_view name) {
    std::optional<std::string_view> v = Attr(attrs, name);
    if (!v)
        return 0.0;
    std::vector<double> n = Numbers(*v);
    return n.empty() ? 0.0 : std::fabs(n[0]);
}

struct Box {
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    void Add(double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    double Area() const { return x1 >= x0 && y1 >= y0 ? (x1 - x0) * (y1 - y0) : 0.0; }
};

/// The box holding every point a path's data reaches, control points and arc radii included (the curves
/// stay inside it), following relative commands from the current point.
Box PathBox(std::string_view d) {
    Box box;
    double cx = 0, cy = 0, sx = 0, sy = 0;
    char cmd = 'M';
    std::vector<double> args;
    auto flush = [&] {
        bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        size_t step = c == 'H' || c == 'V' ? 1 : c == 'C' ? 6 : c == 'S' || c == 'Q' ? 4 : c == 'A' ? 7 : 2;
        if (c == 'Z') {
            cx = sx, cy = sy;
            return;
        }
        for (size_t i = 0; i + step <= args.size(); i += step) {
            const double* a = &args[i];
            double bx = rel ? cx : 0, by = rel ? cy : 0;
            if (c == 'H') {
                cx = bx + a[0];
            } else if (c == 'V') {
                cy = by + a[0];
            } else if (c == 'A') {
                double r = std::fabs(a[0]) + std::fabs(a[1]);
                box.Add(cx - r, cy - r);
                box.Add(cx + r, cy + r);
                cx = bx + a[5], cy = by + a[6];
                box.Add(cx - r, cy - r);
                box.Add(cx + r, cy + r);
            } else {
                for (size_t k = 0; k + 2 < step; k += 2)
                    box.Add(bx + a[k], by + a[k + 1]);
                cx = bx + a[step - 2], cy = by + a[step - 1];
            }
            box.Add(cx, cy);
            if (c == 'M' && i == 0)
                sx = cx, sy = cy;
        }
    };
    size_t start = 0;
    for (size_t i = 0; i <= d.size(); ++i) {
        char ch = i < d.size() ? d[i] : 'Z';
        bool letter = std::isalpha(static_cast<unsigned char>(ch)) && ch != 'e' && ch != 'E';
        if (!letter && i < d.size())
            continue;
        args = Numbers(d.substr(start, i - start));
        flush();
        cmd = ch;
        start = i + 1;
    }
    return box;
}

/// How much of the picture one shape covers, as a share of it (at most 1): the rasterizer's time for a
/// shape grows with the area it spans. What cannot be told (a scaled or skewed shape, a size in
/// percent) counts as the whole picture.
double Coverage(const Tag& tag, double pictureArea, bool scaledAbove) {
    if (scaledAbove || pictureArea <= 0.0)
        return 1.0;
    std::string_view a = tag.attrs;
    if (std::optional<std::string_view> t = Attr(a, "transform")) {
        // Turning and moving keep a shape's area; its box grows at most twice as large.
        if (t->find("scale") != std::string_view::npos || t->find("matrix") != std::string_view::npos ||
            t->find("skew") != std::string_view::npos)
            return 1.0;
    }
    for (std::string_view size : {"width", "height", "r", "rx", "ry"})
        if (std::optional<std::string_view> v = Attr(a, size); v && v->find('%') != std::string_view::npos)
            return 1.0;
    double area = 0.0;
    if (tag.name == "rect") {
        area = Num(a, "width") * Num(a, "height");
    } else if (tag.name == "circle") {
        area = 4.0 * Num(a, "r") * Num(a, "r");
    } else if (tag.name == "ellipse") {
        area = 4.0 * Num(a, "rx") * Num(a, "ry");
    } else if (tag.name == "line") {
        Box b;
        b.Add(Num(a, "x1"), Num(a, "y1"));
        b.Add(Num(a, "x2"), Num(a, "y2"));
        area = std::max(b.Area(), 1.0);
    } else if (tag.name == "polygon" || tag.name == "polyline") {
        std::vector<double> n = Numbers(Attr(a, "points").value_or(""));
        Box b;
        for (size_t i = 0; i + 1 < n.size(); i += 2)
            b.Add(n[i], n[i + 1]);
        area = b.Area();
    } else if (tag.name == "path") {
        area = PathBox(Attr(a, "d").value_or("")).Area();
    }
    if (Attr(a, "transform"))
        area *= 2.0;
    return std::min(1.0, area / pictureArea);
}

bool Draws(std::string_view name) {
    for (std::string_view shape : {"rect", "circle", "ellipse", "line", "polygon", "polyline", "path"})
        if (name == shape)
            return true;
    return false;
}

/// Whether the tag strokes its outline (a stroke of its own, one in its style, or one it inherits).
bool Strokes(std::string_view attrs) {
    std::optional<std::string_view> s = Attr(attrs, "stroke");
    if (s && *s != "none")
        return true;
    std::optional<std::string_view> style = Attr(attrs, "style");
    return style && style->find("stroke:") != std::string_view::npos &&
           style->find("stroke:none") == std::string_view::npos;
}

/// What the rasterizer will spend on the picture, counted before it starts: shapes, how much of the
/// picture they cover (each stroke is a second pass over its shape) and the dashes their outlines get.
struct Cost {
    int shapes = 0;
    double fills = 0.0;  // whole-picture areas the rasterizer goes over
    std::string problem;
};

/// The dashes a simple shape's outline is cut into (its length over the pattern's), or -1 for a
/// pattern the renderer does not draw: on a path, a group, or too short to count.
double Dashes(const Tag& tag, std::string_view pattern) {
    std::vector<double> n = Numbers(pattern);
    double period = 0.0;
    for (double v : n)
        period += std::fabs(v);
    if (n.size() % 2 == 1)
        period *= 2.0;  // an odd list is repeated to make an even one
    std::string_view a = tag.attrs;
    double length = -1.0;
    if (tag.name == "rect")
        length = 2.0 * (Num(a, "width") + Num(a, "height"));
    else if (tag.name == "circle")
        length = 6.2832 * Num(a, "r");
    else if (tag.name == "ellipse")
        length = 6.2832 * std::max(Num(a, "rx"), Num(a, "ry"));
    else if (tag.name == "line")
        length = std::fabs(Num(a, "x2") - Num(a, "x1")) + std::fabs(Num(a, "y2") - Num(a, "y1"));
    if (length < 0.0)
        return -1.0;
    if (period <= 0.0)
        return 0.0;  // "none" or zeros: drawn whole
    return length / period;
}

Cost CostOf(std::string_view svg) {
    Cost cost;
    double pictureArea = 0.0;
    std::vector<std::pair<bool, bool>> groups;  // per open group: scales its content, strokes it
    double dashes = 0.0;
    for (size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
        if (svg.substr(at, 4) == "<!--") {
            at = svg.find("-->", at);
            if (at == std::string_view::npos)
                break;
            continue;
        }
        size_t end = svg.find('>', at);
        if (end == std::string_view::npos)
            break;
        Tag tag;
        std::string_view inside = svg.substr(at + 1, end - at - 1);
        tag.closing = !inside.empty() && inside[0] == '/';
        if (tag.closing)
            inside.remove_prefix(1);
        tag.selfClosing = !inside.empty() && inside.back() == '/';
        size_t nameEnd = 0;
        while (nameEnd < inside.size() && !IsSpace(inside[nameEnd]) && inside[nameEnd] != '/')
            ++nameEnd;
        tag.name = inside.substr(0, nameEnd);
        tag.attrs = inside.substr(nameEnd);
        bool scaledAbove = std::any_of(groups.begin(), groups.end(), [](auto& g) { return g.first; });
        bool strokedAbove = std::any_of(groups.begin(), groups.end(), [](auto& g) { return g.second; });
        if (tag.name == "svg" && !tag.closing && pictureArea == 0.0) {
            std::vector<double> box = Numbers(Attr(tag.attrs, "viewBox").value_or(""));
            pictureArea = box.size() == 4 ? std::fabs(box[2] * box[3])
                                          : Num(tag.attrs, "width") * Num(tag.attrs, "height");
        }
        if (tag.name == "g" || tag.name == "svg" || tag.name == "a") {
            if (tag.closing) {
                if (!groups.empty())
                    groups.pop_back();
            } else if (!tag.selfClosing) {
                std::optional<std::string_view> t = Attr(tag.attrs, "transform");
                bool scales = t && (t->find("scale") != std::string_view::npos ||
                                    t->find("matrix") != std::string_view::npos ||
                                    t->find("skew") != std::string_view::npos);
                groups.emplace_back(scales, Strokes(tag.attrs));
            }
        }
        std::optional<std::string_view> pattern = Attr(tag.attrs, "stroke-dasharray");
        if (!pattern && tag.attrs.find("stroke-dasharray") != std::string_view::npos)
            pattern = tag.attrs;  // in a style: read from there
        if (pattern && !tag.closing) {
            double n = Draws(tag.name) ? Dashes(tag, *pattern) : -1.0;
            if (n < 0.0) {
                cost.problem = "a dashed outline (stroke-dasharray) on a <" + std::string(tag.name) +
                               ">: dashes are drawn on rect, circle, ellipse and line only";
                return cost;
            }
            dashes += n;
        }
        if (tag.closing || !Draws(tag.name))
            continue;
        ++cost.shapes;
        double covered = Coverage(tag, pictureArea, scaledAbove);
        cost.fills += covered * ((Strokes(tag.attrs) || strokedAbove) ? 2.0 : 1.0);
    }
    if (dashes > RenderLimits::kMaxSpriteDashes)
        cost.problem =
            "its outlines are cut into " + std::to_string(static_cast<long long>(std::min(dashes, 1e15))) +
            " dashes, more than the " + std::to_string(RenderLimits::kMaxSpriteDashes) + " a sprite may hold";
    return cost;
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
    Cost cost = CostOf(svg);
    if (!cost.problem.empty())
        return cost.problem;
    if (cost.shapes > RenderLimits::kMaxSpriteShapes)
        return "the picture has " + std::to_string(cost.shapes) + " shapes, more than the " +
               std::to_string(RenderLimits::kMaxSpriteShapes) + " a sprite may hold";
    if (cost.fills > RenderLimits::kMaxSpriteCoverage)
        return "its shapes cover the picture " + RenderLimits::Number(static_cast<float>(cost.fills)) +
               " times over (strokes twice), more than the " +
               RenderLimits::Number(RenderLimits::kMaxSpriteCoverage) + " a sprite may";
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
