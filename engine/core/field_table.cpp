#include "engine/core/field_table.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

void LoadContext::Fail(std::string_view what) const {
    std::string msg = file.empty() ? "<content>" : file;
    if (!object.empty()) msg += ": object '" + object + "'";
    if (!component.empty()) msg += ": component '" + component + "'";
    if (!field.empty()) msg += ": field '" + field + "'";
    msg += ": ";
    msg += what;
    throw ContentError(msg);
}

GameObject* LoadContext::FindObject(std::string_view name) const {
    for (GameObject* g : built)
        if (g && g->name == name) return g;
    return scene ? scene->FindIncludingInactive(name) : nullptr;
}

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true/false";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a fractional number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        default: return "an unknown value";
    }
}

void LoadFields(const std::vector<FieldInfo>& fields, void* obj, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> ignore) {
    std::string outerField = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(ignore.begin(), ignore.end(), key) != ignore.end()) continue;
        auto f = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& fi) { return fi.name == key; });
        ctx.field = outerField.empty() ? key : outerField + "." + key;
        if (f == fields.end()) ctx.Fail("unknown field");
        if (!f->load) ctx.Fail("this field is computed and cannot be set");
        if (f->required && it.value().is_null())
            ctx.Fail("required field cannot be null");
        f->load(obj, it.value(), ctx);
    }
    for (const auto& f : fields)
        if (f.required && !j.contains(f.name)) {
            ctx.field = outerField.empty() ? f.name : outerField + "." + f.name;
            ctx.Fail("missing required field");
        }
    ctx.field = outerField;
}

Json DumpFields(const std::vector<FieldInfo>& fields, const void* obj) {
    Json out = Json::object();
    for (const auto& f : fields)
        if (f.dump) out[f.name] = f.dump(obj);
    return out;
}

namespace {
template <size_t N>
void LoadFloats(const Json& j, float* out, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() < (N == 4 ? 3 : N) || j.size() > N) ctx.Fail(std::string("expected ") + what);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.Fail(std::string("expected ") + what);
        out[i] = j[i].get<float>();
    }
}
}  // namespace

void FieldCodec<Vector2>::Load(const Json& j, Vector2& v, LoadContext& ctx) {
    float f[2];
    LoadFloats<2>(j, f, ctx, "[x, y]");
    v = {f[0], f[1]};
}

void FieldCodec<Vector3>::Load(const Json& j, Vector3& v, LoadContext& ctx) {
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
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
        auto hex = [&](size_t at) {
            try {
                return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
            } catch (...) {
                ctx.Fail("expected a colour \"#rrggbb\"");
            }
        };
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    float f[4] = {1, 1, 1, 1};
    LoadFloats<4>(j, f, ctx, "a colour [r, g, b] or [r, g, b, a] with values 0 to 1");
    v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<LayerMask>::Load(const Json& j, LayerMask& v, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail(std::string("expected a list of layer names, got ") + JsonTypeName(j));
    LayerMask m;
    for (const auto& n : j) {
        if (!n.is_string()) ctx.Fail("expected a list of layer names");
        int layer = ctx.layers ? ctx.layers->Find(n.get<std::string>()) : -1;
        if (layer < 0) ctx.Fail("unknown layer '" + n.get<std::string>() + "'");
        m.value |= 1u << layer;
    }
    v = m;
}

Json FieldCodec<LayerMask>::Dump(LayerMask v) {
    Json out = Json::array();
    for (int i = 0; i < 32; ++i)
        if (v.Contains(i)) out.push_back(LayerMask::LayerToName(i));
    return out;
}

std::string ReferencedName(const GameObject* go) { return go ? go->name : std::string(); }
std::string ReferencedName(const Component* c) { return c && c->gameObject() ? c->gameObject()->name : ""; }

GameObject* ResolveObjectReference(const Json& j, LoadContext& ctx) {
    std::string name = j.get<std::string>();
    GameObject* go = ctx.FindObject(name);
    if (!go) ctx.Fail("no object named '" + name + "'");
    return go;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    for (const auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    for (auto& t : types_)
        if (t->name == type->name) {
            t = std::move(type);
            return;
        }
    types_.push_back(std::move(type));
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

}  // namespace engine
