#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/content_library.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/service_slots.hpp"
#include "engine/core/vector.hpp"

namespace engine {

class RunContext;

/// A loaded scene: owns its objects and the worlds that modules keep per scene (its physics world).
class Scene {
  public:
    Scene(RunContext& run, std::string name, bool staging = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Builds the scene file content/scenes/NAME.json (its objects not yet woken); throws ContentError
    /// naming the file, the object and the field when it cannot.
    static std::unique_ptr<Scene> Load(RunContext& run, const std::string& name);

    const std::string& name() const { return name_; }
    RunContext& run() const { return run_; }
    /// What modules keep for this scene, made on first use (the physics world); destroyed after the
    /// scene's objects.
    ServiceSlots& services() const { return services_; }

    /// A new empty object, active, under `parent` (or at the root).
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    /// A copy of a template at a world position and rotation, under `parent`. Awake and OnEnable of its
    /// active parts run before this returns.
    GameObject* Instantiate(const PrefabRef& prefab, Vector3 position, float rotation = 0.0f,
                            GameObject* parent = nullptr);
    /// The same for a template named by resource path ("Prefabs/PopupTextParent"); throws ContentError
    /// when there is none.
    GameObject* Instantiate(std::string_view resourcePath, Vector3 position, float rotation = 0.0f,
                            GameObject* parent = nullptr);
    /// Removes the object and its children at the end of the frame, or after `delay` seconds of game time.
    void Destroy(GameObject* object, float delay = 0.0f);
    /// Keeps a root object (and its children) alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    /// The first active object with this name.
    GameObject* Find(std::string_view name) const;
    /// The first object with this name, active or not.
    GameObject* FindIncludingInactive(std::string_view name) const;
    /// The first component of type T on an active object, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        std::vector<Component*> all = ComponentsOfType(typeid(T), &IsA<T>);
        return all.empty() ? nullptr : dynamic_cast<T*>(all.front());
    }
    /// Every component of type T on active objects, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : ComponentsOfType(typeid(T), &IsA<T>))
            out.push_back(dynamic_cast<T*>(c));
        return out;
    }
    /// Every object, in creation order (destroyed ones excluded).
    std::vector<GameObject*> AllObjects() const;
    size_t objectCount() const;

    /// Calls `f` on every enabled behaviour of every active object (app events, back key).
    template <class F>
    void Broadcast(F&& f) {
        std::vector<Ref<Behaviour>> targets;
        for (Behaviour* b : behaviours_)
            if (b && b->isActiveAndEnabled())
                targets.emplace_back(b);
        for (auto& r : targets)
            if (Behaviour* b = r.get(); b && b->isActiveAndEnabled())
                f(*b);
    }

    // ---- engine internals ----
    /// Puts a component just attached to one of this scene's objects in the index of its type.
    void IndexComponent(Component& c);
    /// Builds objects from a scene or template description (not yet woken).
    GameObject* BuildObject(const Json& node, GameObject* parent, LoadContext& ctx);
    /// Awake then OnEnable for every not-yet-woken active object (scene load order).
    void WakeAll();
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    /// Ends the frame: removes objects whose destroy time has come.
    void ProcessDestroys();
    /// Hands the objects marked to survive over to `next`.
    void MoveSurvivorsTo(Scene& next);
    /// Destroys every object now (scene unload).
    void DestroyAllNow();
    /// True while DestroyAllNow runs: what goes now goes with everything else (components may drop their
    /// shared structures whole instead of leaving them one by one).
    bool unloading() const { return unloading_; }
    void RegisterBehaviour(Behaviour* b);
    /// The LateUpdate pass without `b` until WakeLate; `clock` runs on with the passes meanwhile.
    void SleepLate(Behaviour& b, float clock);
    /// `b` back in the LateUpdate pass in its place; its clock as it ran on.
    float WakeLate(Behaviour& b);
    /// How many behaviours a pass visits (sleeping and empty entry points left out), for tests and
    /// benchmarks: 0 Start, 1 FixedUpdate, 2 Update, 3 LateUpdate.
    size_t PassSize(int pass) const;
    void WakeTree(GameObject* root);

  private:
    friend class GameObject;
    void AddObject(std::unique_ptr<GameObject> go);
    // The steps of BuildObject: the keys an object description may hold, a placed template, an object
    // described in place with its components and children, and one component of it.
    static void CheckObjectKeys(const Json& node, const std::string& outerObject, LoadContext& ctx);
    GameObject* PlaceTemplate(const Json& node, GameObject* parent, LoadContext& ctx);
    GameObject* BuildOwnObject(const Json& node, GameObject* parent, LoadContext& ctx);
    static void BuildComponent(GameObject& go, const Json& cj, LoadContext& ctx);
    static void ApplyNodeHeader(GameObject& go, const Json& node, LoadContext& ctx);
    /// Destroys `go` and its children; `parentGoing` when its parent is being destroyed by the same call,
    /// which then forgets all its children at once.
    void DestroyNow(GameObject* go, bool parentGoing = false);
    /// Makes `objects` live and runs their activation, Awake and OnEnable passes; `roots` are the tops of
    /// their trees, whose active flags are settled first.
    void WakeObjects(const std::vector<GameObject*>& objects, const std::vector<GameObject*>& roots);
    void Compact();
    /// Runs Start on a behaviour that has not started; false when its Start turned it off.
    bool StartIfNeeded(Behaviour& b);
    enum Pass { kStartPass, kFixedPass, kUpdatePass, kLatePass, kPassCount };
    struct PassEntry {
        uint64_t order;
        Behaviour* behaviour;  // null once it left the pass
    };
    /// Visits, in order of registration, the live behaviours of `pass` and (for the fixed and update
    /// passes) those not started yet; `f(b, inPass)`. Behaviours added meanwhile wait for the next pass.
    template <class F>
    void VisitPass(Pass pass, F&& f);
    void List(Behaviour& b, Pass pass);
    void Unlist(Behaviour& b, Pass pass);
    void CompactPasses();
    using TypeTest = bool (*)(const Component&);
    template <class T>
    static bool IsA(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    /// The components on active objects that pass `test` (of type `wanted`), in the order of creation of
    /// their objects and then in their order on each object: found through the index of concrete types.
    std::vector<Component*> ComponentsOfType(const std::type_info& wanted, TypeTest test) const;
    void UnindexComponent(Component& c);
    /// Takes `b` off the scene's lists (it is going, or moving to another scene).
    void ForgetBehaviour(Behaviour& b);
    void AdvanceSleepClocks();

    RunContext& run_;
    std::string name_;
    bool staging_;
    mutable ServiceSlots services_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    // Every component by its concrete type, so that a lookup by type visits only its kind.
    struct TypeList {
        std::vector<Component*> items;  // null where one has gone
        size_t holes = 0;
        /// Whether this kind is each type asked for so far, by the asked type's `type_info` address: a
        /// frame's lookups compare pointers, not type names. (Were one type to have two addresses, it
        /// would only be tested and kept twice.)
        mutable std::vector<std::pair<const std::type_info*, bool>> matches;
    };
    std::unordered_map<std::type_index, TypeList> byType_;
    uint64_t nextObjectOrder_ = 0;
    // Who each pass visits: a behaviour leaves a pass once its entry point proves empty or it sleeps, and
    // the Start pass once started, so that a still field costs nothing a frame.
    std::vector<PassEntry> passes_[kPassCount];
    bool passHoles_[kPassCount] = {};
    int visiting_ = -1;  // the pass being visited
    uint64_t nextOrder_ = 0;
    std::vector<Behaviour*> lateWakes_;  // woken during the LateUpdate pass: they rejoin after it
    std::vector<std::weak_ptr<Behaviour::SleepClock>> sleepClocks_;
    int64_t latePasses_ = 0;
    struct PendingDestroy {
        Ref<GameObject> object;
        double dueTime;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<Ref<GameObject>> survivors_;
    bool needsCompact_ = false;
    bool unloading_ = false;
};

}  // namespace engine
