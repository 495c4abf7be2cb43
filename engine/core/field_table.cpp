/*
 * Walks a type's field table to fill an object from JSON or to write it back out. Loading goes
 * over the JSON keys first, refusing unknown, computed and null required fields as they turn up,
 * then over the table to find required fields that were not given. ctx.field holds the dotted path
 * meanwhile and is restored for the caller on success.
 */
#include "engine/core/field_table.hpp"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/load_context.hpp"

namespace engine {

void LoadFields(const std::vector<FieldInfo>& fields, void* obj, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> ignore) {
    std::string outerField = ctx.field;
    // Json keeps its keys sorted, so fields load in alphabetical order, not in file or table
    // order, and setters must not count on either. Fields already loaded stay changed if a later
    // one fails.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(ignore.begin(), ignore.end(), key) != ignore.end())
            continue;
        auto f =
            std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& fi) { return fi.name == key; });
        ctx.field = outerField.empty() ? key : outerField + "." + key;
        if (f == fields.end())
            ctx.Fail("unknown field");
        // ReadOnly entries have no load function, so a dump that contains them cannot be loaded
        // back as it is.
        if (!f->load)
            ctx.Fail("this field is computed and cannot be set");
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

void FailOutOfRange(LoadContext& ctx, std::string_view name, int64_t lo, int64_t hi, int64_t got) {
    ctx.Fail(std::string(name) + " must be " + std::to_string(lo) + " to " + std::to_string(hi) + " (got " +
             std::to_string(got) + ")");
}

void FailOutOfRange(LoadContext& ctx, std::string_view name, double lo, double hi, double got) {
    // Six figures: a float's 0.01 shows as 0.01, not as the double it widens to.
    char text[96];
    // Each %g takes at most 13 characters, so three of them and 20 of fixed text fit in 96. The
    // name is added outside the buffer because its length has no bound.
    std::snprintf(text, sizeof text, " must be %g to %g (got %g)", lo, hi, got);
    ctx.Fail(std::string(name) + text);
}

Json DumpFields(const std::vector<FieldInfo>& fields, const void* obj) {
    Json out = Json::object();
    for (const auto& f : fields)
        if (f.dump)
            out[f.name] = f.dump(obj);
    return out;
}

}  // namespace engine
