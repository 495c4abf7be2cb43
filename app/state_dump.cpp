/*
 * Collects the engine's state into one JSON object, section by section. ordered_json keeps keys in
 * the order they are first inserted, so the order of the statements in StateDump is the order of
 * the output. Without an active scene the scene name is null and the object list stays empty, but
 * both keys are still there.
 */
#include "app/state_dump.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/core/dump_hooks.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/storage/store.hpp"

namespace app {

using nlohmann::ordered_json;

namespace {

ordered_json Vec3(engine::Vector3 v) {
    return ordered_json::array({v.x, v.y, v.z});
}

ordered_json ObjectDump(const engine::GameObject& go) {
    ordered_json o;
    o["name"] = go.name;
    o["tag"] = go.tag;
    o["layer"] = engine::LayerMask::LayerToName(go.layer);
    o["active"] = go.activeInHierarchy();
    const engine::Transform& t = go.transform();
    o["position"] = Vec3(t.position());
    o["rotation"] = t.localRotation();
    o["scale"] = Vec3(t.localScale());
    o["parent"] = t.parent() ? ordered_json(t.parent()->name) : ordered_json(nullptr);
    // Made an object up front, so that an object without registered components shows {} and not
    // null.
    ordered_json comps = ordered_json::object();
    for (const auto& c : go.components()) {
        const engine::ComponentType* type = c->Type();
        if (!type)
            continue;  // added by code without registration: nothing to show
        std::string key = type->name;
        // Two components of one type on an object: the second is "Type#2".
        for (int n = 2; comps.contains(key); ++n)
            key = type->name + "#" + std::to_string(n);
        comps[key] = ordered_json(type->Dump(*c));
    }
    o["components"] = std::move(comps);
    return o;
}

}  // namespace

ordered_json StateDump(engine::Engine& engine) {
    ordered_json d;
    engine::Scene* scene = engine.activeScene();
    d["scene"] = scene ? ordered_json(scene->name()) : ordered_json(nullptr);
    d["frame"] = engine.time().frameCount;
    d["time"] = engine.time().time;
    d["timeScale"] = engine.time().timeScale;
    // A hook whose key is already set replaces that value in place, and "prefs" or "objects" from
    // a hook would be overwritten below, so hook keys must differ from the fixed ones.
    for (const auto& [key, hook] : engine::DumpHooks::All())
        d[key] = ordered_json(hook(engine));
    ordered_json prefs = ordered_json::object();
    // isFloat tells which of the entry's two value fields to show.
    for (const auto& e : engine.store().Entries())
        prefs[e.key] = e.isFloat ? ordered_json(e.f) : ordered_json(e.i);
    d["prefs"] = std::move(prefs);
    ordered_json objects = ordered_json::array();
    if (scene)
        for (const engine::GameObject* go : scene->AllObjects())
            objects.push_back(ObjectDump(*go));
    d["objects"] = std::move(objects);
    return d;
}

}  // namespace app
