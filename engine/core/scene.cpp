/*
 * Owns the objects of a scene and runs their life: building, waking, the passes of each frame,
 * destruction and the move to a next scene. Behaviours sit in one list per pass, sorted by
 * registration order. Leaving a list only nulls the entry, so indices hold while a pass runs, and
 * Compact closes the holes later. Objects and components remember their place through order_,
 * typeSlot_, slot_ and passSlot_, so code that shifts a list must renumber its entries. Destroy
 * merely queues a removal, and ProcessDestroys carries it out.
 */
#include "engine/core/scene.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/field_table.hpp"
#include "engine/core/log.hpp"
#include "engine/core/run_context.hpp"

namespace engine {

Scene::Scene(RunContext& run, std::string name, bool staging)
    : run_(run), name_(std::move(name)), staging_(staging) {}

Scene::~Scene() {
    DestroyAllNow();
}

std::unique_ptr<Scene> Scene::Load(RunContext& run, const std::string& name) {
    ContentLibrary& content = run.content();
    std::string path = content.ScenePath(name);
    std::error_code ec;
    if (!content.SceneExists(name) && !std::filesystem::exists(path, ec))
        throw ContentError("there is no " + path);
    // A folder, a pipe or a file that cannot be opened in the scene's place is named as such by the read.
    Json doc = content.ReadJson(path);
    LoadContext ctx;
    ctx.file = path;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        ctx.Fail("a scene file is {\"objects\": [object descriptions]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") {
            // Fail puts the field into its message, so the error names the offending key.
            ctx.field = it.key();
            ctx.Fail("unknown key in a scene file");
        }
    // Load itself wakes nothing. WakeAll later picks up the objects whose live_ is still false. If
    // building throws, this pointer takes the half-built scene down with it.
    auto scene = std::make_unique<Scene>(run, name);
    ctx.scene = scene.get();
    ctx.content = &content;
    ctx.layers = &content.layers();
    try {
        for (const Json& node : doc["objects"])
            scene->BuildObject(node, nullptr, ctx);
        // A deferred step must not add another one, since growing the vector would invalidate this
        // loop.
        for (auto& d : ctx.deferred)
            d();
    } catch (const Json::exception& e) {
        // A value the loader did not expect to throw: still the file's fault, named like any other.
        ctx.Fail(e.what());
    }
    return scene;
}

void Scene::AddObject(std::unique_ptr<GameObject> go) {
    // Numbers only go up and are not reused after a removal, so ComponentsOfType can sort by them
    // to get creation order.
    go->order_ = nextObjectOrder_++;
    objects_.push_back(std::move(go));
}

void Scene::IndexComponent(Component& c) {
    // typeid of the reference gives the concrete class, so each list holds components of exactly
    // one type. typeSlot_ lets UnindexComponent find the entry without a search.
    TypeList& list = byType_[std::type_index(typeid(c))];
    c.typeSlot_ = static_cast<int32_t>(list.items.size());
    list.items.push_back(&c);
}

void Scene::UnindexComponent(Component& c) {
    if (c.typeSlot_ < 0)
        return;
    TypeList& list = byType_[std::type_index(typeid(c))];
    list.items[static_cast<size_t>(c.typeSlot_)] = nullptr;
    c.typeSlot_ = -1;
    // Closed up once half of it is holes: each removal stays O(1) on average.
    if (++list.holes * 2 > list.items.size()) {
        // Closing up shifts the remaining items, so each gets a new slot. In a list of 4 this
        // happens at the third removal (3 * 2 > 4), while two holes are still left alone.
        std::erase(list.items, nullptr);
        for (size_t i = 0; i < list.items.size(); ++i)
            list.items[i]->typeSlot_ = static_cast<int32_t>(i);
        list.holes = 0;
    }
}

// Finds the components of active objects that pass the type test, ordered by object creation and
// then by place within the object. The answer of the test is remembered per concrete type, so
// later queries skip whole lists that do not match.
std::vector<Component*> Scene::ComponentsOfType(const std::type_info& wanted, TypeTest test) const {
    struct Found {
        uint64_t order;
        size_t position;
        Component* component;
    };
    std::vector<Found> found;
    for (const auto& [concrete, list] : byType_) {
        auto match = std::find_if(list.matches.begin(), list.matches.end(),
                                  [&](const auto& m) { return m.first == &wanted; });
        if (match == list.matches.end()) {
            // One item can answer for the whole list because all share a concrete type. A list of
            // nothing but holes has no item to test, so no answer is stored for it.
            auto sample = std::find_if(list.items.begin(), list.items.end(), [](Component* c) { return c; });
            if (sample == list.items.end())
                continue;
            list.matches.emplace_back(&wanted, test(**sample));
            match = list.matches.end() - 1;
        }
        if (!match->second)
            continue;
        for (Component* c : list.items) {
            if (!c || !c->gameObject()->activeInHierarchy())
                continue;
            const auto& parts = c->gameObject()->components_;
            size_t position = 0;
            while (position < parts.size() && parts[position].get() != c)
                ++position;
            found.push_back({c->gameObject()->order_, position, c});
        }
    }
    // The lists are grouped by type, so scene order has to be restored here. A component at order
    // 3, position 1 comes before one at order 4, position 0.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.order != b.order ? a.order < b.order : a.position < b.position;
    });
    std::vector<Component*> out;
    out.reserve(found.size());
    for (const Found& f : found)
        out.push_back(f.component);
    return out;
}

GameObject* Scene::CreateGameObject(std::string objectName, GameObject* parent) {
    auto go = std::make_unique<GameObject>(*this, std::move(objectName));
    GameObject* raw = go.get();
    AddObject(std::move(go));
    // Parenting comes before waking because WakeObjects reads the parent's active state.
    if (parent)
        raw->transform().SetParent(parent, false);
    if (!staging_)
        WakeTree(raw);
    return raw;
}

GameObject* Scene::Instantiate(const PrefabRef& prefab, Vector3 position, float rotation,
                               GameObject* parent) {
    if (!prefab)
        throw ContentError("Instantiate: empty template reference");
    LoadContext ctx;
    ctx.file = prefab.prefab->file;
    ctx.scene = this;
    ctx.content = &run_.content();
    ctx.layers = &run_.content().layers();
    GameObject* root = BuildObject(prefab.prefab->root, nullptr, ctx);
    // References are resolved before the tree wakes, so Awake can already use them.
    for (auto& d : ctx.deferred)
        d();
    // Writing the fields directly tells nobody about the change, hence the NotifyTransformChanged
    // call below.
    root->transform().localPosition_ = position;
    root->transform().localRotation_ = rotation;
    if (parent) {
        root->transform().SetParent(parent, true);
    }
    root->NotifyTransformChanged();
    if (!staging_)
        WakeTree(root);
    return root;
}

GameObject* Scene::Instantiate(std::string_view resourcePath, Vector3 position, float rotation,
                               GameObject* parent) {
    PrefabRef ref{run_.content().LoadPrefab(resourcePath)};
    return Instantiate(ref, position, rotation, parent);
}

// Each stage covers all the objects before the next begins, so an Awake can count on every object
// of the batch having had OnBecameActive. The active flag is read again in each stage because an
// earlier callback may have changed it. Destroy only queues, so calling it from a callback leaves
// these raw pointers valid.
void Scene::WakeObjects(const std::vector<GameObject*>& objects, const std::vector<GameObject*>& roots) {
    for (GameObject* g : objects)
        g->live_ = true;
    // Settle the active flags without callbacks, then run them in load order: every activation, then
    // every Awake, then every OnEnable.
    for (GameObject* r : roots) {
        // A root has no parent to hold it back, so its own flag alone decides.
        GameObject* parent = r->transform().parent();
        r->RefreshActiveInHierarchy(parent ? parent->activeInHierarchy() : true, false);
    }
    for (GameObject* g : objects)
        if (g->activeInHierarchy())
            for (auto& c : g->components_)
                c->OnBecameActive();
    for (GameObject* g : objects)
        if (g->activeInHierarchy())
            for (auto& c : g->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->awoken_) {
                    // Set before the call, so that a nested activation from inside Awake does not
                    // run it a second time. enabledCalled_ does the same for OnEnable.
                    b->awoken_ = true;
                    b->Awake();
                }
    for (GameObject* g : objects)
        if (g->activeInHierarchy())
            for (auto& c : g->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled_ && !b->enabledCalled_) {
                    b->enabledCalled_ = true;
                    b->OnEnable();
                }
}

void Scene::WakeTree(GameObject* root) {
    // Collect the tree first: Awake may create or re-parent objects.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        // Pushed in reverse so that the first child is popped first. A with children B and C,
        // where B has child D, gives A, B, D, C: parents before children, siblings in order.
        for (auto it = g->transform().children().rbegin(); it != g->transform().children().rend(); ++it)
            stack.push_back(*it);
    }
    WakeObjects(tree, {root});
}

// Wakes the objects that are not live yet, in the order they were added. Survivors of an earlier
// scene are live already and so get no second Awake.
void Scene::WakeAll() {
    std::vector<GameObject*> all, roots;
    for (auto& go : objects_)
        if (go && !go->live_) {
            all.push_back(go.get());
            if (!go->transform().parent())
                roots.push_back(go.get());
        }
    WakeObjects(all, roots);
}

void Scene::RegisterBehaviour(Behaviour* b) {
    b->order_ = nextOrder_++;
    b->slot_ = static_cast<int32_t>(behaviours_.size());
    behaviours_.push_back(b);
    // A behaviour moved here from another scene may have started already and must not start again.
    if (!b->started_)
        List(*b, kStartPass);
    if (!(b->unused_ & Behaviour::kNoFixedUpdate))
        List(*b, kFixedPass);
    if (!(b->unused_ & Behaviour::kNoUpdate))
        List(*b, kUpdatePass);
    if (!(b->unused_ & Behaviour::kNoLateUpdate) && !b->sleepClock_)
        List(*b, kLatePass);
    if (b->sleepClock_)
        sleepClocks_.push_back(b->sleepClock_);
}

void Scene::List(Behaviour& b, Pass pass) {
    if (unloading_)
        return;  // every list is cleared afterwards; some of its entries may be gone already
    auto& list = passes_[pass];
    // Mostly a new behaviour, last in order; a woken one goes back to its place among the few awake.
    auto at = list.end();
    if (!list.empty() && list.back().order > b.order_)
        at = std::lower_bound(list.begin(), list.end(), b.order_,
                              [](const PassEntry& e, uint64_t order) { return e.order < order; });
    // Entries from this point on have moved up by one and need new slots. With orders 2, 5 and 9,
    // inserting 7 puts it at index 2 and moves 9 to index 3.
    size_t index = static_cast<size_t>(at - list.begin());
    list.insert(at, PassEntry{b.order_, &b});
    for (size_t i = index; i < list.size(); ++i)
        if (Behaviour* moved = list[i].behaviour)
            moved->passSlot_[pass] = static_cast<int32_t>(i);
}

void Scene::Unlist(Behaviour& b, Pass pass) {
    int32_t& slot = b.passSlot_[pass];
    if (slot < 0)
        return;
    // Only the pointer goes. The entry keeps its order, so the list stays sorted for the search in
    // List, and the other entries keep their indices for a pass that is running.
    passes_[pass][static_cast<size_t>(slot)].behaviour = nullptr;
    slot = -1;
    passHoles_[pass] = true;
}

void Scene::CompactPasses() {
    for (int p = 0; p < kPassCount; ++p) {
        if (!passHoles_[p])
            continue;
        auto& list = passes_[p];
        // This shifts entries, so it must not run while VisitPass is walking a list.
        list.erase(std::remove_if(list.begin(), list.end(), [](const PassEntry& e) { return !e.behaviour; }),
                   list.end());
        for (size_t i = 0; i < list.size(); ++i)
            list[i].behaviour->passSlot_[p] = static_cast<int32_t>(i);
        passHoles_[p] = false;
    }
}

size_t Scene::PassSize(int pass) const {
    size_t n = 0;
    for (const PassEntry& e : passes_[pass])
        n += e.behaviour ? 1 : 0;
    return n;
}

// Merges the list of the pass with the unstarted one by order, so Start runs in registration order
// even for a behaviour this pass does not list; inPass tells f the difference. Pass orders 1 and 4
// with unstarted 2 and 4 visit 1, 2, 4, and only 2 has inPass false.
template <class F>
void Scene::VisitPass(Pass pass, F&& f) {
    auto& main = passes_[pass];
    auto& unstarted = passes_[kStartPass];
    // Behaviours added during the pass wait for the next one; both lists are in order of registration,
    // and entries only leave them (become null) while the pass runs.
    const size_t n = main.size();
    // The start pass already walks the unstarted list, and the late pass starts nobody, so neither
    // merges.
    const size_t m = pass == kStartPass || pass == kLatePass ? 0 : unstarted.size();
    // Indices rather than iterators, because a callback may add a behaviour and make the vectors
    // reallocate.
    size_t i = 0, j = 0;
    // WakeLate reads this to avoid inserting into the late list while it is being walked.
    visiting_ = pass;
    while (i < n || j < m) {
        Behaviour* b = nullptr;
        bool inPass = false;
        if (j < m && (i >= n || unstarted[j].order < main[i].order)) {
            b = unstarted[j++].behaviour;
        } else {
            if (j < m && unstarted[j].order == main[i].order)
                ++j;
            b = main[i++].behaviour;
            inPass = true;
        }
        // Tested at the moment of the visit, since a callback earlier in the same pass may have
        // switched this one off.
        if (!b || !b->enabled_ || !b->awoken_ || !b->gameObject()->activeInHierarchy())
            continue;
        f(*b, inPass);
    }
    visiting_ = -1;
}

bool Scene::StartIfNeeded(Behaviour& b) {
    if (b.started_)
        return true;
    // Marked and unlisted before Start runs, so it cannot be started twice. The result is read
    // afterwards because Start may disable its own behaviour, which then gets no update in this
    // pass.
    b.started_ = true;
    Unlist(b, kStartPass);
    b.Start();
    return b.isActiveAndEnabled();
}

void Scene::RunStarts() {
    VisitPass(kStartPass, [this](Behaviour& b, bool) { StartIfNeeded(b); });
}

void Scene::RunFixedUpdate() {
    VisitPass(kFixedPass, [this](Behaviour& b, bool inPass) {
        if (StartIfNeeded(b) && inPass) {
            b.FixedUpdate();
            // Tested after the call, so a bit set during FixedUpdate takes the behaviour off the
            // list straight away. RunUpdate and RunLateUpdate follow the same pattern.
            if (b.unused_ & Behaviour::kNoFixedUpdate)
                Unlist(b, kFixedPass);
        }
    });
}

void Scene::RunUpdate() {
    VisitPass(kUpdatePass, [this](Behaviour& b, bool inPass) {
        if (StartIfNeeded(b) && inPass) {
            b.Update();
            if (b.unused_ & Behaviour::kNoUpdate)
                Unlist(b, kUpdatePass);
        }
    });
}

void Scene::RunLateUpdate() {
    // Clocks move before the pass, so a sleeper woken during it reads a time that includes this
    // frame, and one that falls asleep during it gets its first step next frame.
    AdvanceSleepClocks();
    VisitPass(kLatePass, [this](Behaviour& b, bool) {
        if (!b.started_)
            return;
        b.LateUpdate();
        if (b.unused_ & Behaviour::kNoLateUpdate)
            Unlist(b, kLatePass);
    });
    ++latePasses_;
    // No pass is running now, so the woken behaviours can be inserted. Their LateUpdate resumes
    // with the next late pass.
    for (Behaviour* b : lateWakes_)
        List(*b, kLatePass);
    lateWakes_.clear();
}

void Scene::AdvanceSleepClocks() {
    // As the sleepers' own LateUpdate would have added it: nothing on a paused frame.
    float dt = run_.time().deltaTime;
    bool adds = !(dt <= 0.0f);
    // Sleepers own their clock and the scene only watches it, so an entry is dropped once no
    // sleeper holds the clock.
    std::erase_if(sleepClocks_, [&](const std::weak_ptr<Behaviour::SleepClock>& weak) {
        auto clock = weak.lock();
        if (clock && adds)
            clock->time += dt;
        return !clock;
    });
}

void Scene::SleepLate(Behaviour& b, float clock) {
    if (b.sleepClock_)
        return;
    Unlist(b, kLatePass);
    // Sleepers that went to sleep in this pass at the same time share one clock: it adds the same steps.
    for (auto it = sleepClocks_.rbegin(); it != sleepClocks_.rend(); ++it) {
        auto shared = it->lock();
        if (!shared)
            continue;
        // The search starts at the newest clock and gives up at the first one from another pass,
        // which keeps it short.
        if (shared->pass != latePasses_)
            break;
        // Exact comparison is right here: equal floats given the same steps stay equal. Two
        // sleepers at 1.5 share a clock, and one at 2.0 gets its own.
        if (shared->time == clock) {
            b.sleepClock_ = std::move(shared);
            return;
        }
    }
    b.sleepClock_ = std::make_shared<Behaviour::SleepClock>(Behaviour::SleepClock{clock, latePasses_});
    sleepClocks_.push_back(b.sleepClock_);
}

float Scene::WakeLate(Behaviour& b) {
    if (!b.sleepClock_)
        return 0.0f;
    float time = b.sleepClock_->time;
    // This drops one share only; other sleepers on the same clock go on counting.
    b.sleepClock_.reset();
    if (visiting_ == kLatePass)
        lateWakes_.push_back(&b);
    else
        List(b, kLatePass);
    return time;
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || &object->scene() != this)
        return;
    // A delay of 2 asked for at time 10 is due at 12. The negative value below marks a removal
    // that is due whatever the clock says.
    double due = run_.time().time + std::max(0.0f, delay);
    if (delay <= 0.0f)
        due = -1.0;  // this frame's end
    pendingDestroys_.push_back({Ref<GameObject>(object), due});
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // Survivors are carried over as whole trees from their root, so the object first leaves its
    // parent, which may go with the old scene.
    if (object->transform().parent())
        object->transform().SetParent(nullptr, true);
    // The object's own scene hands it over, whichever scene was asked; marking it again changes nothing
    // (a second entry would hand its behaviours over twice and run them twice a frame).
    auto& list = object->scene().survivors_;
    if (std::none_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == object; }))
        list.push_back(Ref<GameObject>(object));
}

// When several active objects share the name, the one added first wins.
GameObject* Scene::Find(std::string_view objectName) const {
    for (const auto& go : objects_)
        if (go && go->activeInHierarchy() && go->name == objectName)
            return go.get();
    return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view objectName) const {
    for (const auto& go : objects_)
        if (go && go->name == objectName)
            return go.get();
    return nullptr;
}

// A destroyed object leaves a null slot until Compact runs, so loops over objects_ have to skip
// nulls.
std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& go : objects_)
        if (go)
            out.push_back(go.get());
    return out;
}

size_t Scene::objectCount() const {
    size_t n = 0;
    for (const auto& go : objects_)
        n += go ? 1 : 0;
    return n;
}

void Scene::ProcessDestroys() {
    if (pendingDestroys_.empty()) {
        // Needed even with nothing to destroy, because behaviours leaving a pass also make holes.
        Compact();
        return;
    }
    double now = run_.time().time;
    std::vector<PendingDestroy> keep;
    std::vector<GameObject*> due;
    for (auto& p : pendingDestroys_) {
        if (!p.object)
            continue;
        // The slack lets a removal through when rounding puts its due time a hair past now.
        if (p.dueTime < 0.0 || p.dueTime <= now + 1e-9)
            due.push_back(p.object.get());
        else
            keep.push_back(p);
    }
    // Replaced before any callback runs, so a Destroy called from OnDestroy joins the queue for
    // the next round instead of being overwritten.
    pendingDestroys_ = std::move(keep);
    // Handles, because a parent destroyed earlier in this loop takes its children with it.
    std::vector<Ref<GameObject>> refs(due.begin(), due.end());
    for (auto& r : refs)
        if (r)
            DestroyNow(r.get());
    Compact();
}

// Takes an object apart in a fixed order: children, deactivation, OnDestroy, OnRemoved, leaving
// the parent, deletion. parentGoing says that the caller is destroying the parent too.
void Scene::DestroyNow(GameObject* go, bool parentGoing) {
    // Children first, deepest last-created first, so each one's parent still exists.
    auto kids = go->transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        DestroyNow(*it, true);
    go->transform().children_.clear();  // each child left it without taking itself off the list
    if (go->activeInHierarchy() && go->live_) {
        // Set before the deactivation callbacks, so they already see isDestroyed() as true.
        go->destroyed_ = true;
        go->RefreshActiveInHierarchy(false, true);
    }
    go->destroyed_ = true;
    for (auto& c : go->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            if (b->awoken_)
                b->OnDestroy();
            // Stopped after OnDestroy, so a routine started there does not outlive its owner.
            run_.routines().StopOwner(b);
            if (!unloading_)
                ForgetBehaviour(*b);
        }
    }
    // A second loop, so every OnDestroy of this object runs before its first component is removed.
    for (auto& c : go->components_) {
        c->OnRemoved();
        if (!unloading_)
            UnindexComponent(*c);
    }
    if (GameObject* p = go->transform().parent()) {
        if (!parentGoing) {
            auto& siblings = p->transform().children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), go), siblings.end());
        }
        go->transform().parent_ = nullptr;
    }
    if (unloading_)
        return;  // the whole list is cleared afterwards
    for (auto& slot : objects_)
        if (slot.get() == go) {
            // This deletes the object, so go must not be used afterwards.
            slot.reset();
            break;
        }
    needsCompact_ = true;
}

void Scene::ForgetBehaviour(Behaviour& b) {
    if (b.slot_ >= 0)
        behaviours_[static_cast<size_t>(b.slot_)] = nullptr;
    b.slot_ = -1;
    for (int p = 0; p < kPassCount; ++p)
        Unlist(b, static_cast<Pass>(p));
    // Without this, the end of RunLateUpdate would list a behaviour that is gone.
    lateWakes_.erase(std::remove(lateWakes_.begin(), lateWakes_.end(), &b), lateWakes_.end());
}

void Scene::Compact() {
    CompactPasses();
    if (!needsCompact_)
        return;
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    for (size_t i = 0; i < behaviours_.size(); ++i)
        behaviours_[i]->slot_ = static_cast<int32_t>(i);
    needsCompact_ = false;
}

void Scene::MoveSurvivorsTo(Scene& next) {
    for (auto& ref : survivors_) {
        GameObject* root = ref.get();
        if (!root)
            continue;
        std::vector<GameObject*> tree{root};
        // The tree grows while it is walked, hence the index. Parents come before their children.
        for (size_t i = 0; i < tree.size(); ++i)
            for (GameObject* c : tree[i]->transform().children())
                tree.push_back(c);
        for (GameObject* g : tree) {
            // Leave this scene's physics world, join the next one.
            if (g->activeInHierarchy())
                for (auto& c : g->components_)
                    c->OnBecameInactive();
            for (auto& slot : objects_)
                if (slot.get() == g) {
                    g->scene_ = &next;
                    // A number from the next scene sorts the object after those already there.
                    // Moving the pointer keeps the object's address, so handles to it stay valid.
                    g->order_ = next.nextObjectOrder_++;
                    next.objects_.push_back(std::move(slot));
                    break;
                }
            for (auto& c : g->components_) {
                // It has to leave the old index first, because IndexComponent overwrites the slot
                // needed to find the old entry.
                UnindexComponent(*c);
                next.IndexComponent(*c);
            }
            for (auto& c : g->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                    ForgetBehaviour(*b);
                    next.RegisterBehaviour(b);
                }
            if (g->activeInHierarchy())
                for (auto& c : g->components_)
                    c->OnBecameActive();
        }
        // A removal asked for with a delay still happens in the next scene.
        for (auto& p : pendingDestroys_)
            if (p.object && std::find(tree.begin(), tree.end(), p.object.get()) != tree.end()) {
                // The due time still holds because both scenes of a run read the same clock.
                next.pendingDestroys_.push_back(p);
                p.object = Ref<GameObject>();
            }
        // Marked in the next scene as well, so it also survives later scene changes.
        next.survivors_.push_back(ref);
    }
    survivors_.clear();
    needsCompact_ = true;
    Compact();
}

void Scene::DestroyAllNow() {
    std::vector<Ref<GameObject>> roots;
    for (auto& go : objects_)
        if (go && !go->transform().parent())
            roots.push_back(Ref<GameObject>(go.get()));
    // While this is set, DestroyNow runs the callbacks but deletes nothing. The objects are freed
    // together below, so pointers between them stay valid through every OnDestroy.
    unloading_ = true;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (*it)
            DestroyNow(it->get());
    byType_.clear();  // before the objects go: nothing may find a component that is being deleted
    objects_.clear();
    unloading_ = false;
    behaviours_.clear();
    for (auto& list : passes_)
        list.clear();
    for (bool& holes : passHoles_)
        holes = false;
    lateWakes_.clear();
    sleepClocks_.clear();
    pendingDestroys_.clear();
    needsCompact_ = false;
}

}  // namespace engine
