/*
 * Converts field values between C++ types and JSON, with one FieldCodec specialisation per kind of
 * type, chosen at compile time. The codecs for single values check the JSON kind and range before
 * they store anything, and report through ctx.Fail. Lists and records call the codecs of their
 * elements and fields, extending ctx.field on the way so that an error can name the exact spot.
 * References by name finish in a second pass: Load only queues them in ctx.deferred, and that
 * queue has to run once the named objects exist.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector.hpp"

namespace engine {

/// A few words naming the kind of a value ("a text", "a list"), for error messages.
const char* JsonTypeName(const Json& j);

/// "number out of range (MIN to MAX)", for the integer codecs.
template <class T>
std::string OutOfRange(T min, T max) {
    return "number out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
}

/// The largest coordinate, size or angle a content file may give: a field a million units wide is far
/// beyond any scene, and physics needs room to add and multiply such values without overflowing.
inline constexpr float kMaxContentMagnitude = 1e6f;

// Only JSON true and false are taken; 0 and 1 are refused. std::is_integral_v also holds for bool,
// which is why the integer codec below excludes it.
template <>
struct FieldCodec<bool> {
    static void Load(const Json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean())
            ctx.Fail(std::string("expected true or false, got ") + JsonTypeName(j));
        v = j.get<bool>();
    }
    static Json Dump(bool v) { return v; }
};

// The JSON library holds a number as unsigned, signed or float, and each form gets its own check
// at full width before the cast to T. For uint8_t, 300 fails with "number out of range (0 to 255)"
// instead of wrapping to 44, and -1 fails in the signed branch.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(const Json& j, T& v, LoadContext& ctx) {
        constexpr auto kMin = std::numeric_limits<T>::min();
        constexpr auto kMax = std::numeric_limits<T>::max();
        // Floats are never stored; this test only picks the message. 1e20 gets the range error,
        // while 1.5 and even 3.0 go on to the whole number error below.
        if (j.is_number_float()) {
            // 1e20 is written like a fraction but is a whole number too big for the field.
            double d = j.get<double>();
            if (d < static_cast<double>(kMin) || d > static_cast<double>(kMax))
                ctx.Fail(OutOfRange(kMin, kMax));
        }
        if (!j.is_number_integer())
            ctx.Fail(std::string("expected a whole number, got ") + JsonTypeName(j));
        // The parser holds non-negative integers as unsigned, so values above the int64_t maximum
        // are compared here without being misread as negative.
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(kMax))
                ctx.Fail(OutOfRange(kMin, kMax));
            v = static_cast<T>(u);
            return;
        }
        auto n = j.get<int64_t>();
        if (n < static_cast<int64_t>(kMin) || (std::is_signed_v<T> && n > static_cast<int64_t>(kMax)))
            ctx.Fail(OutOfRange(kMin, kMax));
        v = static_cast<T>(n);
    }
    static Json Dump(T v) { return v; }
};

// Enums are written as their number, not their name, so renumbering an enumerator changes what
// existing files mean. Loading goes through the int32_t codec and shares its errors.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Load(const Json& j, T& v, LoadContext& ctx) {
        int32_t n = 0;
        FieldCodec<int32_t>::Load(j, n, ctx);
        v = static_cast<T>(n);
    }
    static Json Dump(T v) { return static_cast<int64_t>(v); }
};

template <>
struct FieldCodec<float> {
    static void Load(const Json& j, float& v, LoadContext& ctx) {
        if (!j.is_number())
            ctx.Fail(std::string("expected a number, got ") + JsonTypeName(j));
        double d = j.get<double>();
        // The negated test also refuses NaN. A plain float is bounded only by the float range;
        // kMaxContentMagnitude applies to the vector and colour lists.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
            ctx.Fail("number out of range (too large for a float)");
        v = static_cast<float>(d);
    }
    static Json Dump(float v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Load(const Json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string())
            ctx.Fail(std::string("expected a text, got ") + JsonTypeName(j));
        v = j.get<std::string>();
    }
    static Json Dump(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vector2> {
    static void Load(const Json& j, Vector2& v, LoadContext& ctx);
    static Json Dump(Vector2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
    static void Load(const Json& j, Vector3& v, LoadContext& ctx);
    static Json Dump(Vector3 v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> {
    static void Load(const Json& j, Color& v, LoadContext& ctx);
    // Writes the four-number form even when the file gave "#rrggbb"; Load takes both.
    static Json Dump(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

/// Layer masks are lists of layer names: ["Dirt", "Stone"].
template <>
struct FieldCodec<LayerMask> {
    static void Load(const Json& j, LayerMask& v, LoadContext& ctx);
    static Json Dump(LayerMask v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Load(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array())
            ctx.Fail(std::string("expected a list, got ") + JsonTypeName(j));
        v.clear();
        // Sized once before the elements load, because a reference element queues a closure
        // holding the address of v[i]. Growing the list step by step would move the elements and
        // leave those addresses dangling. For the same reason the list must not be resized until
        // ctx.deferred has run.
        v.resize(j.size());
        std::string field = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            // In a field named waves the third element reports as waves[2], and nested lists and
            // records add to that. The outer name is put back after the loop.
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<T>::Load(j[i], v[i], ctx);
        }
        ctx.field = field;
    }
    static Json Dump(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& e : v)
            out.push_back(FieldCodec<T>::Dump(e));
        return out;
    }
};

/// Plain records declared with DeclareFields are JSON objects.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasFieldTable<T> && !std::is_base_of_v<Component, T>>> {
    static void Load(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_object())
            ctx.Fail(std::string("expected an object, got ") + JsonTypeName(j));
        std::string field = ctx.field;
        // LoadFields prefixes each key with the current ctx.field, giving paths such as
        // waves[2].count. Optional fields missing from the object keep the value they already have
        // in v.
        LoadFields(RecordFields<T>(), &v, j, ctx);
        ctx.field = field;
    }
    static Json Dump(const T& v) { return DumpFields(RecordFields<T>(), &v); }
};

/// Name of the object a reference points at, for dumps.
std::string ReferencedName(const GameObject* go);
std::string ReferencedName(const Component* c);
GameObject* ResolveObjectReference(const Json& j, LoadContext& ctx);

/// References to objects or components are written as the object's name (or null).
template <class T>
struct FieldCodec<Ref<T>> {
    // A null clears the reference at once, but a name is only queued, since its object may be
    // created later in the load. Until the queue runs, v keeps its earlier value. The closure
    // holds v by address, so v must not move or die before then; this rules out CheckedField for
    // references, as it loads into a local value.
    static void Load(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string())
            ctx.Fail(std::string("expected an object name, got ") + JsonTypeName(j));
        LoadContext* c = &ctx;
        // Copied because ctx will describe a later place when the closure runs, and j may be gone.
        // Putting them back makes an error point at the field that held the name. The context
        // itself is held by pointer and must outlive the queue.
        std::string file = ctx.file, object = ctx.object, component = ctx.component, field = ctx.field;
        Json name = j;
        ctx.deferred.push_back([c, &v, name, file, object, component, field]() {
            LoadContext& cx = *c;
            cx.file = file;
            cx.object = object;
            cx.component = component;
            cx.field = field;
            GameObject* go = ResolveObjectReference(name, cx);
            if constexpr (std::is_same_v<T, GameObject>) {
                v = Ref<GameObject>(go);
            } else {
                T* comp = go ? go->GetComponent<T>() : nullptr;
                if (!comp)
                    cx.Fail("object '" + name.get<std::string>() + "' has no component of the expected type");
                v = Ref<T>(comp);
            }
        });
    }
    // An unset reference dumps as null, which Load reads back as cleared. A set one dumps as a
    // name alone, so objects sharing a name cannot be told apart in the output.
    static Json Dump(const Ref<T>& v) {
        if (!v)
            return nullptr;
        return ReferencedName(v.get());
    }
};

}  // namespace engine
