/*
 * Turns JSON lists, texts and names into vectors, colours, layer masks and object references, and
 * turns masks back into names. Vector lists and numeric colours go through one shared reader that
 * checks shape and range. Each Load here fills a local value first and assigns the target last, so
 * a refused value leaves the target unchanged. That relies on ctx.Fail not returning, since the
 * code after a Fail call does not guard against the bad value.
 */
#include "engine/core/field_codec.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "true/false";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_float:
            return "a fractional number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a whole number";
        default:
            return "an unknown value";
    }
}

namespace {
template <size_t N>
void LoadFloats(const Json& j, float* out, LoadContext& ctx, const char* what) {
    // Only a four-number target may be given one short: [r, g, b] leaves out[3] as the caller set
    // it. For N = 2 or 3 the length must match exactly.
    if (!j.is_array() || j.size() < (N == 4 ? 3 : N) || j.size() > N)
        ctx.Fail(std::string("expected ") + what);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            ctx.Fail(std::string("expected ") + what);
        // Positions, sizes and offsets: a huge or overflowing value would reach physics as infinity.
        double d = j[i].get<double>();
        // Written as a negated <= so that NaN, which compares false, is refused too. The test is
        // on the double, before narrowing: 1000000 passes and 1000001 fails.
        if (!(std::fabs(d) <= static_cast<double>(kMaxContentMagnitude)))
            ctx.Fail("value " + j[i].dump() + " out of range (at most " +
                     std::to_string(static_cast<int64_t>(kMaxContentMagnitude)) + " either way)");
        out[i] = static_cast<float>(d);
    }
}
}  // namespace

void FieldCodec<Vector2>::Load(const Json& j, Vector2& v, LoadContext& ctx) {
    float f[2];
    LoadFloats<2>(j, f, ctx, "[x, y]");
    v = {f[0], f[1]};
}

void FieldCodec<Vector3>::Load(const Json& j, Vector3& v, LoadContext& ctx) {
    // [3, 4] becomes (3, 4, 0), so flat positions may leave out z.
    if (j.is_array() && j.size() == 2) {
        Vector2 v2;
        FieldCodec<Vector2>::Load(j, v2, ctx);
        v = Vector3(v2.x, v2.y, 0.0f);
        return;
    }
    float f[3];
    LoadFloats<3>(j, f, ctx, "[x, y, z]");
    v = {f[0], f[1], f[2]};
}

void FieldCodec<Color>::Load(const Json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            ctx.Fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
        // Two hex digits each, nothing else: a sign or a space is not a digit.
        if (!std::all_of(s.begin() + 1, s.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            ctx.Fail("expected a colour \"#rrggbb\"");
        // Reads the digit pair at a position counted with the '#'. In "#ff8000", hex(1) is 255/255
        // = 1, hex(3) is 128/255, about 0.5, and hex(5) is 0; alpha falls back to 1. The digit
        // check above keeps stoi from throwing.
        auto hex = [&](size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    // Starting from ones gives a three-number colour full alpha.
    float f[4] = {1, 1, 1, 1};
    LoadFloats<4>(j, f, ctx, "a colour [r, g, b] or [r, g, b, a] with values 0 to 1");
    v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<LayerMask>::Load(const Json& j, LayerMask& v, LoadContext& ctx) {
    if (!j.is_array())
        ctx.Fail(std::string("expected a list of layer names, got ") + JsonTypeName(j));
    LayerMask m;
    for (const auto& n : j) {
        if (!n.is_string())
            ctx.Fail("expected a list of layer names");
        // Without a layer table every name counts as unknown. A found index must be below 32 for
        // the shift to stay inside the mask; a name given twice just sets the same bit again.
        int layer = ctx.layers ? ctx.layers->Find(n.get<std::string>()) : -1;
        if (layer < 0)
            ctx.Fail("unknown layer '" + n.get<std::string>() + "'");
        m.value |= 1u << layer;
    }
    v = m;
}

Json FieldCodec<LayerMask>::Dump(LayerMask v) {
    // Names come out by rising layer number, not in the order the file gave them. Loading them
    // back needs ctx.layers to know the same names as LayerToName.
    Json out = Json::array();
    for (int i = 0; i < 32; ++i)
        if (v.Contains(i))
            out.push_back(LayerMask::LayerToName(i));
    return out;
}

std::string ReferencedName(const GameObject* go) {
    return go ? go->name : std::string();
}
std::string ReferencedName(const Component* c) {
    return c && c->gameObject() ? c->gameObject()->name : "";
}

// The value must already be known to be a text, as the Ref codec checks before it defers this
// call. The result is never null, because a name that is not found fails the load.
GameObject* ResolveObjectReference(const Json& j, LoadContext& ctx) {
    std::string name = j.get<std::string>();
    GameObject* go = ctx.FindObject(name);
    if (!go)
        ctx.Fail("no object named '" + name + "'");
    return go;
}

}  // namespace engine
