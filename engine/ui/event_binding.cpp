/*
 * Connects a UI event to named operations of components and to listeners from code. Loading checks
 * the names of types and operations against the component registry at once, but leaves finding the
 * target object to a step queued in ctx.deferred. Invoke works with the pointers found there, so a
 * loaded call does nothing until that step has run, whereas Bind fills them in directly. Dump
 * writes back just the names and the fixed argument.
 */
#include "engine/ui/event_binding.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/log.hpp"

namespace engine {

void EventBinding::Invoke(std::optional<int32_t> value) {
    // Copy first: a call may load a scene, hide this control or add listeners.
    std::vector<Call> calls = calls_;
    for (Call& c : calls) {
        Component* target = c.resolved.get();
        // A call that gives no target is passed over, and the later ones still run.
        if (!target || !c.op)
            continue;
        const ComponentType* type = target->Type();
        if (!type)
            continue;
        // The fixed argument wins: arg 3 with value 1 passes 3, no arg passes 1, and with neither
        // the operation gets 0.
        int32_t arg = c.arg ? *c.arg : (value ? *value : 0);
        c.op->invoke(type->self(target), arg);
    }
    std::vector<std::function<void()>> listeners = listeners_;
    for (auto& l : listeners)
        l();
}

bool EventBinding::Bind(Component& target, const std::string& operation, std::optional<int32_t> arg) {
    const ComponentType* type = target.Type();
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    if (!op)
        return false;
    Call c;
    c.target = target.gameObject() ? target.gameObject()->name : "";
    c.component = type->name;
    c.operation = operation;
    c.arg = arg;
    // The live component is at hand, so this call needs no deferred step; the names above serve
    // Dump.
    c.resolved = Ref<Component>(&target);
    c.op = op;
    calls_.push_back(std::move(c));
    return true;
}

// Each Fail has to end the load, since the lines after it use what was just checked.
void FieldCodec<EventBinding>::Load(const Json& j, EventBinding& v, LoadContext& ctx) {
    if (!j.is_array())
        ctx.Fail(std::string(
                     "expected a list of calls [{\"target\": OBJECT, \"call\": \"Type.Operation\"}], got ") +
                 JsonTypeName(j));
    // Replaces the bound calls, those made by Bind included; listeners added from code stay.
    v.calls_.clear();
    std::string field = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
        // The path grows per entry, so that an error names the spot, such as onClick[1].arg.
        ctx.field = field + "[" + std::to_string(i) + "]";
        const Json& e = j[i];
        if (!e.is_object())
            ctx.Fail("expected {\"target\": OBJECT, \"call\": \"Type.Operation\", \"arg\": N}");
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
                ctx.Fail("unknown key '" + it.key() + "' (expected target, call, arg)");
        if (!e.contains("target") || !e["target"].is_string())
            ctx.Fail("missing \"target\" (an object name)");
        if (!e.contains("call") || !e["call"].is_string())
            ctx.Fail("missing \"call\" (\"ComponentType.Operation\")");
        EventBinding::Call c;
        c.target = e["target"].get<std::string>();
        std::string call = e["call"].get<std::string>();
        size_t dot = call.find('.');
        // The first dot splits the call: "LevelSelect.StartMine" has it at index 11, giving
        // LevelSelect and StartMine, while ".StartMine" and "LevelSelect." are refused.
        if (dot == std::string::npos || dot == 0 || dot + 1 == call.size())
            ctx.Fail("call '" + call + "' is not \"ComponentType.Operation\"");
        c.component = call.substr(0, dot);
        c.operation = call.substr(dot + 1);
        if (e.contains("arg")) {
            int32_t a = 0;
            std::string f = ctx.field;
            ctx.field = f + ".arg";
            FieldCodec<int32_t>::Load(e["arg"], a, ctx);
            ctx.field = f;
            c.arg = a;
        }
        const ComponentType* type = ComponentRegistry::Instance().Find(c.component);
        if (!type)
            ctx.Fail("unknown component type '" + c.component + "' in call '" + call + "'");
        const OperationInfo* op = type->FindOperation(c.operation);
        if (!op)
            ctx.Fail(c.component + " has no operation '" + c.operation + "'");
        if (c.arg && !op->takesInt)
            ctx.Fail(call + " takes no argument, but \"arg\" is given");
        c.op = op;
        v.calls_.push_back(std::move(c));
    }
    ctx.field = field;
    // Targets may be declared later in the file: resolve once every object exists.
    LoadContext* cp = &ctx;
    std::string file = ctx.file, object = ctx.object, component = ctx.component;
    EventBinding* bp = &v;
    // ctx may describe another field by the time this runs, so the strings are captured by value
    // and put back for the error messages. ctx and v are captured by address: both must stay where
    // they are until then.
    ctx.deferred.push_back([cp, bp, file, object, component, field]() {
        LoadContext& cx = *cp;
        cx.file = file;
        cx.object = object;
        cx.component = component;
        for (size_t i = 0; i < bp->calls_.size(); ++i) {
            EventBinding::Call& c = bp->calls_[i];
            cx.field = field + "[" + std::to_string(i) + "].target";
            GameObject* go = cx.FindObject(c.target);
            if (!go)
                cx.Fail("no object named '" + c.target + "'");
            Component* comp = go->GetComponentByName(c.component);
            if (!comp)
                cx.Fail("object '" + c.target + "' has no " + c.component + " component");
            c.resolved = Ref<Component>(comp);
        }
    });
}

Json FieldCodec<EventBinding>::Dump(const EventBinding& v) {
    Json out = Json::array();
    for (const auto& c : v.calls_) {
        Json e = {{"target", c.target}, {"call", c.component + "." + c.operation}};
        if (c.arg)
            e["arg"] = *c.arg;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace engine
