#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/content_error.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector.hpp"

namespace engine {

using Json = nlohmann::json;

class Scene;
class GameObject;
class Component;
class ContentLibrary;

/// Where a value is being read from, for error messages and for resolving references.
struct LoadContext {
    std::string file;
    std::string object;
    std::string component;
    std::string field;
    Scene* scene = nullptr;
    ContentLibrary* content = nullptr;
    const LayerTable* layers = nullptr;
    /// Objects made by this load; references look here first, then in the scene.
    std::vector<GameObject*> built;
    /// Reference resolutions run once every object of the load exists.
    std::vector<std::function<void()>> deferred;

    /// Throws a ContentError naming the file, the object, the component and the field.
    [[noreturn]] void Fail(std::string_view what) const;
    /// The object of this load, or else of the scene, with that name; nullptr when none.
    GameObject* FindObject(std::string_view name) const;
};

/// How a field type is read from and written to scene files. Specialised per type.
template <class T, class Enable = void>
struct FieldCodec;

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

/// Declares the serialised fields of a component or record type, once, for loading and dumping.
template <class C>
class FieldTable {
public:
    explicit FieldTable(std::vector<FieldInfo>& fields, std::vector<OperationInfo>* operations = nullptr)
        : fields_(fields), operations_(operations) {}

    /// A public operation without arguments that buttons and tap bindings may call by name.
    FieldTable& Operation(std::string name, void (C::*method)()) {
        if (operations_)
            operations_->push_back({std::move(name), false, [method](void* obj, int32_t) { (static_cast<C*>(obj)->*method)(); }});
        return *this;
    }
    /// A public operation taking one int ("StartMine(3)").
    FieldTable& Operation(std::string name, void (C::*method)(int32_t)) {
        if (operations_)
            operations_->push_back({std::move(name), true, [method](void* obj, int32_t v) { (static_cast<C*>(obj)->*method)(v); }});
        return *this;
    }

    /// A field stored in a data member; a `required` one must be given, and not as null.
    template <class M, class Owner>
        requires std::is_base_of_v<Owner, C> || std::is_same_v<Owner, C>
    FieldTable& Field(std::string name, M Owner::*member, bool required = false) {
        FieldInfo f;
        f.name = std::move(name);
        f.required = required;
        f.load = [member](void* obj, const Json& j, LoadContext& ctx) {
            FieldCodec<M>::Load(j, static_cast<C*>(obj)->*member, ctx);
        };
        f.dump = [member](const void* obj) { return FieldCodec<M>::Dump(static_cast<const C*>(obj)->*member); };
        fields_.push_back(std::move(f));
        return *this;
    }
    /// A field read and written through accessors (for values with side effects, e.g. a collider size).
    template <class M>
    FieldTable& Property(std::string name, std::function<M(const C&)> get, std::function<void(C&, const M&)> set) {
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
concept HasFieldTable = requires(FieldTable<T>& t) { T::DeclareFields(t); };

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

// ---- codecs for the basic types ----

const char* JsonTypeName(const Json& j);

template <>
struct FieldCodec<bool> {
    static void Load(const Json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail(std::string("expected true or false, got ") + JsonTypeName(j));
        v = j.get<bool>();
    }
    static Json Dump(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail(std::string("expected a whole number, got ") + JsonTypeName(j));
        auto n = j.get<int64_t>();
        if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            n > static_cast<int64_t>(std::numeric_limits<T>::max()))
            ctx.Fail("number out of range");
        v = static_cast<T>(n);
    }
    static Json Dump(T v) { return v; }
};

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
        if (!j.is_number()) ctx.Fail(std::string("expected a number, got ") + JsonTypeName(j));
        v = j.get<float>();
    }
    static Json Dump(float v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Load(const Json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail(std::string("expected a text, got ") + JsonTypeName(j));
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
        if (!j.is_array()) ctx.Fail(std::string("expected a list, got ") + JsonTypeName(j));
        v.clear();
        v.resize(j.size());
        std::string field = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<T>::Load(j[i], v[i], ctx);
        }
        ctx.field = field;
    }
    static Json Dump(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(FieldCodec<T>::Dump(e));
        return out;
    }
};

/// Plain records declared with DeclareFields are JSON objects.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasFieldTable<T> && !std::is_base_of_v<Component, T>>> {
    static void Load(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail(std::string("expected an object, got ") + JsonTypeName(j));
        std::string field = ctx.field;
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
    static void Load(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) ctx.Fail(std::string("expected an object name, got ") + JsonTypeName(j));
        LoadContext* c = &ctx;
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
                T* comp = FindComponentOn<T>(go);
                if (!comp) cx.Fail("object '" + name.get<std::string>() + "' has no component of the expected type");
                v = Ref<T>(comp);
            }
        });
    }
    static Json Dump(const Ref<T>& v) {
        if (!v) return nullptr;
        return ReferencedName(v.get());
    }

    template <class U>
    static U* FindComponentOn(GameObject* go);
};

// ---- the component registry ----

/// A registered component type: its name, its factory and its field table.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    /// The address the field table works on (the most derived object).
    void* (*self)(Component*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    /// The operation with this name, or nullptr.
    const OperationInfo* FindOperation(std::string_view op) const {
        for (const auto& o : operations)
            if (o.name == op) return &o;
        return nullptr;
    }
    /// Dumps the fields of a component of this type.
    Json Dump(const Component& c) const { return DumpFields(fields, self(const_cast<Component*>(&c))); }
};

/// Every component type a scene file may name, keyed by type name.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    void Add(std::unique_ptr<ComponentType> type);
    std::vector<const ComponentType*> All() const;

private:
    std::vector<std::unique_ptr<ComponentType>> types_;
};

/// Registers component type T under `name`; its fields come from T::DeclareFields when it has one.
template <class T>
bool RegisterComponent(const char* name) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->type = typeid(T);
    type->create = [] { return std::unique_ptr<Component>(new T()); };
    type->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    if constexpr (HasFieldTable<T>) {
        FieldTable<T> table(type->fields, &type->operations);
        T::DeclareFields(table);
    }
    ComponentRegistry::Instance().Add(std::move(type));
    return true;
}

#define TB_CONCAT_INNER(a, b) a##b
#define TB_CONCAT(a, b) TB_CONCAT_INNER(a, b)
/// Registers a component type by its own name; use at namespace scope in the type's .cpp file.
#define TB_REGISTER_COMPONENT(Type) \
    [[maybe_unused]] static const bool TB_CONCAT(tb_registered_, __LINE__) = ::engine::RegisterComponent<Type>(#Type)

}  // namespace engine

#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
template <class U>
U* FieldCodec<Ref<T>>::FindComponentOn(GameObject* go) {
    return go ? go->GetComponent<U>() : nullptr;
}
}  // namespace engine
