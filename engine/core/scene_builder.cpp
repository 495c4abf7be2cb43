// Building scene objects from their descriptions in scene and template files.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/component_registry.hpp"
#include "engine/core/content_library.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/prefab_ref.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"

namespace engine {
namespace {
// CheckObjectKeys rejects a description holding a key outside this table, so a newly supported key
// has to be added here as well as read somewhere below. Its error text spells the same keys out
// and must be kept in step.
constexpr std::string_view kObjectKeys[] = {"name",     "tag",   "layer",      "active",   "position",
                                            "rotation", "scale", "components", "children", "prefab"};
// Objects nest at most this deep (placed templates included): far more than any scene needs, and little
// enough that building a hostile file cannot run out of stack.
constexpr int kMaxObjectDepth = 100;

}  // namespace

// Writes only the keys that are present. PlaceTemplate relies on this: it runs this a second time
// over a built template, and a key the placing node leaves out keeps the template's value.
// `ctx.field` is set before each read so that a failure names the right key.
void Scene::ApplyNodeHeader(GameObject& go, const Json& node, LoadContext& ctx) {
    if (node.contains("tag")) {
        ctx.field = "tag";
        FieldCodec<std::string>::Load(node["tag"], go.tag, ctx);
    }
    if (node.contains("layer")) {
        ctx.field = "layer";
        const Json& l = node["layer"];
        if (!l.is_string())
            ctx.Fail("expected a layer name");
        // With no layer table in the context, the index is -1, so a description that names a layer
        // fails.
        int layer = ctx.layers ? ctx.layers->Find(l.get<std::string>()) : -1;
        if (layer < 0)
            ctx.Fail("unknown layer '" + l.get<std::string>() + "'");
        go.layer = layer;
    }
    if (node.contains("active")) {
        ctx.field = "active";
        bool a = true;
        FieldCodec<bool>::Load(node["active"], a, ctx);
        // Written straight to the flag, since nothing is awake yet; the wake pass settles active
        // flags later.
        go.activeSelf_ = a;
    }
    Transform& t = go.transform();
    if (node.contains("position")) {
        ctx.field = "position";
        FieldCodec<Vector3>::Load(node["position"], t.localPosition_, ctx);
    }
    if (node.contains("rotation")) {
        ctx.field = "rotation";
        FieldCodec<float>::Load(node["rotation"], t.localRotation_, ctx);
        // The negated comparison also rejects NaN: NaN <= limit is false, so it fails, whereas a
        // plain `>` test would let it through.
        if (!(std::fabs(t.localRotation_) <= kMaxContentMagnitude))
            ctx.Fail("rotation out of range (at most " +
                     std::to_string(static_cast<int64_t>(kMaxContentMagnitude)) + " degrees either way)");
    }
    if (node.contains("scale")) {
        ctx.field = "scale";
        FieldCodec<Vector3>::Load(node["scale"], t.localScale_, ctx);
    }
    ctx.field.clear();
}

GameObject* Scene::BuildObject(const Json& node, GameObject* parent, LoadContext& ctx) {
    // Building a child overwrites `ctx.object`; the saved name is put back at the end so that
    // later errors in the parent name the parent.
    std::string outerObject = ctx.object;
    CheckObjectKeys(node, outerObject, ctx);
    // Counting from a depth of 0, levels 0 to 99 are built and an object at depth 100 fails.
    if (ctx.depth >= kMaxObjectDepth) {
        ctx.field = "children";
        ctx.Fail("objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
    }
    GameObject* go =
        node.contains("prefab") ? PlaceTemplate(node, parent, ctx) : BuildOwnObject(node, parent, ctx);
    ctx.field.clear();
    ctx.object = outerObject;
    return go;
}

void Scene::CheckObjectKeys(const Json& node, const std::string& outerObject, LoadContext& ctx) {
    if (!node.is_object())
        ctx.Fail("expected an object description");
    for (auto it = node.begin(); it != node.end(); ++it)
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key()) == std::end(kObjectKeys)) {
            // This check runs before the object's name is read, so `ctx.object` still names the
            // enclosing object. The node's own name is used if it is a string.
            ctx.object = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                                                                           : outerObject;
            ctx.field = it.key();
            ctx.Fail(
                "unknown key (expected name, tag, layer, active, position, rotation, scale, components, "
                "children or prefab)");
        }
}

// Builds the template's root through BuildObject in a context of its own, then lays this node's
// name and header over the result.
GameObject* Scene::PlaceTemplate(const Json& node, GameObject* parent, LoadContext& ctx) {
    // A template placed in the scene, with its header values overridden.
    ctx.field = "prefab";
    PrefabRef ref;
    FieldCodec<PrefabRef>::Load(node["prefab"], ref, ctx);
    if (!ref)
        ctx.Fail("expected a template path such as \"Prefabs/Ladder\", got null");
    // Its own references resolve inside the template first.
    LoadContext sub;
    sub.file = ref.prefab->file;
    sub.scene = ctx.scene;
    sub.content = ctx.content;
    sub.layers = ctx.layers;
    // The depth carries over, so nesting inside a template counts towards the same limit as the
    // objects around it.
    sub.depth = ctx.depth;
    GameObject* go = BuildObject(ref.prefab->root, parent, sub);
    // These run before the name override below, so references inside the template match the names
    // its file gives. They must also run before `sub` goes out of scope, because the component
    // checks hold a pointer to it.
    for (auto& d : sub.deferred)
        d();
    // Lets references in the enclosing file find the template's objects too.
    ctx.built.insert(ctx.built.end(), sub.built.begin(), sub.built.end());
    if (node.contains("name")) {
        ctx.field = "name";
        FieldCodec<std::string>::Load(node["name"], go->name, ctx);
    }
    ctx.object = go->name;
    ApplyNodeHeader(*go, node, ctx);
    if (node.contains("components") || node.contains("children")) {
        ctx.field = "components";
        ctx.Fail("a placed template takes only name, tag, layer, active, position, rotation and scale");
    }
    return go;
}

GameObject* Scene::BuildOwnObject(const Json& node, GameObject* parent, LoadContext& ctx) {
    std::string name = "GameObject";
    if (node.contains("name")) {
        ctx.field = "name";
        FieldCodec<std::string>::Load(node["name"], name, ctx);
    }
    ctx.object = name;
    auto owned = std::make_unique<GameObject>(*this, name);
    GameObject* go = owned.get();
    // The scene takes ownership here; `go` stays valid because only the owning pointer moves.
    AddObject(std::move(owned));
    ctx.built.push_back(go);
    if (parent) {
        // Both sides of the link are set directly. The position read afterwards is stored as a
        // local one, so nothing needs converting.
        go->transform().parent_ = parent;
        parent->transform().children_.push_back(go);
    }
    ApplyNodeHeader(*go, node, ctx);

    if (node.contains("components")) {
        const Json& comps = node["components"];
        ctx.field = "components";
        if (!comps.is_array())
            ctx.Fail("expected a list of components");
        for (const Json& cj : comps)
            BuildComponent(*go, cj, ctx);
    }
    if (node.contains("children")) {
        const Json& kids = node["children"];
        ctx.field = "children";
        if (!kids.is_array())
            ctx.Fail("expected a list of objects");
        ctx.field.clear();
        ++ctx.depth;
        for (const Json& k : kids) {
            BuildObject(k, go, ctx);
            ctx.object = name;
        }
        --ctx.depth;
    }
    return go;
}

void Scene::BuildComponent(GameObject& go, const Json& cj, LoadContext& ctx) {
    ctx.field = "components";
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        ctx.Fail("each component is an object with a \"type\"");
    std::string typeName = cj["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    // Set before the type is checked, so that an unknown type is reported by name.
    ctx.component = typeName;
    ctx.field.clear();
    if (!type)
        ctx.Fail("unknown component type");
    std::unique_ptr<Component> c = type->create();
    c->type_ = type;
    Component* raw = c.get();
    if (cj.contains("enabled")) {
        ctx.field = "enabled";
        bool on = true;
        FieldCodec<bool>::Load(cj["enabled"], on, ctx);
        auto* b = dynamic_cast<Behaviour*>(raw);
        if (!b)
            ctx.Fail("only behaviours can be disabled");
        b->enabled_ = on;
    }
    LoadFields(type->fields, type->self(raw), cj, ctx, {"type", "enabled"});
    // After the references this component names (deferred above) are resolved.
    ctx.deferred.push_back([c = &ctx, raw, file = ctx.file, object = ctx.object, typeName]() {
        c->file = file;
        c->object = object;
        c->component = typeName;
        c->field.clear();
        raw->CheckLoaded(*c);
    });
    go.AttachComponent(std::move(c));
    ctx.component.clear();
}

// The one part of a load that looks into the scene, so it lives with the loader.
GameObject* LoadContext::FindObject(std::string_view name) const {
    // Goes in build order, parents before their children, so the earliest of several objects with
    // the same name wins, active or not. Objects built by this load come before others in the
    // scene.
    for (GameObject* g : built)
        if (g && g->name == name)
            return g;
    return scene ? scene->FindIncludingInactive(name) : nullptr;
}

}  // namespace engine
