#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/field_table_fwd.hpp"

namespace engine {

/// A public operation of a component that scene files can bind (buttons, taps): no argument or one int.
struct OperationInfo {
    std::string name;
    bool takesInt = false;
    std::function<void(void*, int32_t)> invoke;
};

/// One serialised field of a component or record.
struct FieldInfo {
    std::string name;
    /// The file must give it, and not as null (a required reference always names an object).
    bool required = false;
    std::function<void(void*, const Json&, LoadContext&)> load;
    std::function<Json(const void*)> dump;
};

/// Fails the load of a ranged field: "NAME must be LO to HI (got V)".
[[noreturn]] void FailOutOfRange(LoadContext& ctx, std::string_view name, int64_t lo, int64_t hi,
                                 int64_t got);
[[noreturn]] void FailOutOfRange(LoadContext& ctx, std::string_view name, double lo, double hi, double got);

/// Declares the serialised fields of a component or record type, once, for loading and dumping.
template <class C>
class FieldTable {
  public:
    explicit FieldTable(std::vector<FieldInfo>& fields, std::vector<OperationInfo>* operations = nullptr)
        : fields_(fields), operations_(operations) {}

    /// A public operation without arguments that buttons and tap bindings may call by name.
    FieldTable& Operation(std::string name, void (C::*method)()) {
        if (operations_)
            operations_->push_back({std::move(name), false,
                                    [method](void* obj, int32_t) { (static_cast<C*>(obj)->*method)(); }});
        return *this;
    }
    /// A public operation taking one int ("StartMine(3)").
    FieldTable& Operation(std::string name, void (C::*method)(int32_t)) {
        if (operations_)
            operations_->push_back({std::move(name), true,
                                    [method](void* obj, int32_t v) { (static_cast<C*>(obj)->*method)(v); }});
        return *this;
    }

    /// A field stored in a data member; a `required` one must be given, and not as null.
    template <class M, class Owner>
    requires std::is_base_of_v<Owner, C> || std::is_same_v<Owner, C> FieldTable& Field(
        std::string name, M Owner::*member, bool required = false) {
        FieldInfo f;
        f.name = std::move(name);
        f.required = required;
        f.load = [member](void* obj, const Json& j, LoadContext& ctx) {
            FieldCodec<M>::Load(j, static_cast<C*>(obj)->*member, ctx);
        };
        f.dump = [member](const void* obj) {
            return FieldCodec<M>::Dump(static_cast<const C*>(obj)->*member);
        };
        fields_.push_back(std::move(f));
        return *this;
    }
    /// A field stored in a data member whose loaded value `check` vets (it calls `ctx.Fail` to refuse it).
    template <class M, class Owner, class Check>
    requires std::is_base_of_v<Owner, C> || std::is_same_v<Owner, C> FieldTable& CheckedField(
        std::string name, M Owner::*member, Check check) {
        Field(std::move(name), member);
        fields_.back().load = [member, check](void* obj, const Json& j, LoadContext& ctx) {
            M value{};
            FieldCodec<M>::Load(j, value, ctx);
            check(value, ctx);
            static_cast<C*>(obj)->*member = value;
        };
        return *this;
    }
    /// A number field whose loaded value must lie from `lo` to `hi` (both allowed); anything else, NaN
    /// included, fails the load naming the field and the range.
    template <class M, class Owner>
    requires(std::is_base_of_v<Owner, C> || std::is_same_v<Owner, C>) &&
        std::is_arithmetic_v<M> FieldTable& RangedField(std::string name, M Owner::*member, M lo, M hi) {
        return CheckedField(name, member, [name, lo, hi](const M& v, LoadContext& ctx) {
            using Shown = std::conditional_t<std::is_integral_v<M>, int64_t, double>;
            if (!(v >= lo && v <= hi))
                FailOutOfRange(ctx, name, static_cast<Shown>(lo), static_cast<Shown>(hi),
                               static_cast<Shown>(v));
        });
    }
    /// A field read and written through accessors (for values with side effects, e.g. a collider size).
    template <class M>
    FieldTable& Property(std::string name, std::function<M(const C&)> get,
                         std::function<void(C&, const M&)> set) {
        FieldInfo f;
        f.name = std::move(name);
        f.load = [set](void* obj, const Json& j, LoadContext& ctx) {
            M value{};
            FieldCodec<M>::Load(j, value, ctx);
            set(*static_cast<C*>(obj), value);
        };
        f.dump = [get](const void* obj) { return FieldCodec<M>::Dump(get(*static_cast<const C*>(obj))); };
        fields_.push_back(std::move(f));
        return *this;
    }
    /// A field read and written through accessors whose loaded value `check` vets first (it calls
    /// `ctx.Fail` to refuse it).
    template <class M, class Check>
    FieldTable& CheckedProperty(std::string name, std::function<M(const C&)> get,
                                std::function<void(C&, const M&)> set, Check check) {
        Property<M>(std::move(name), std::move(get), set);
        fields_.back().load = [set, check](void* obj, const Json& j, LoadContext& ctx) {
            M value{};
            FieldCodec<M>::Load(j, value, ctx);
            check(value, ctx);
            set(*static_cast<C*>(obj), value);
        };
        return *this;
    }
    /// A value shown in dumps only (computed state that is not loaded).
    template <class M>
    FieldTable& ReadOnly(std::string name, std::function<M(const C&)> get) {
        FieldInfo f;
        f.name = std::move(name);
        f.dump = [get](const void* obj) { return FieldCodec<M>::Dump(get(*static_cast<const C*>(obj))); };
        fields_.push_back(std::move(f));
        return *this;
    }

  private:
    std::vector<FieldInfo>& fields_;
    std::vector<OperationInfo>* operations_;
};

/// Loads every field of `fields` present in `j` into `obj`; unknown keys (other than `ignore`) are errors.
void LoadFields(const std::vector<FieldInfo>& fields, void* obj, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> ignore = {});
/// Dumps every field of `fields` from `obj` as one JSON object.
Json DumpFields(const std::vector<FieldInfo>& fields, const void* obj);

template <class T>
concept HasFieldTable = requires(FieldTable<T>& t) {
    T::DeclareFields(t);
};

/// The field list of a record type (a plain struct with DeclareFields), built once.
template <class T>
const std::vector<FieldInfo>& RecordFields() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> f;
        FieldTable<T> table(f);
        T::DeclareFields(table);
        return f;
    }();
    return fields;
}

}  // namespace engine
