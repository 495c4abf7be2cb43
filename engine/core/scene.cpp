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
            ctx.field = it.key();
            ctx.Fail("unknown key in a scene file");
        }
    auto scene = std::make_unique<Scene>(run, name);
    ctx.scene = scene.get();
    ctx.content = &content;
    ctx.layers = &content.layers();
    try {
        for (const Json& node : doc["objects"])
            scene->BuildObject(node, nullptr, ctx);
        for (auto& d : ctx.deferred)
            d();
    } catch (const Json::exception& e) {
        // A value the loader did not expect to throw: still the file's fault, named like any other.
        ctx.Fail(e.what());
    }
    return scene;
}

void Scene::AddObject(std::unique_ptr<GameObject> go) {
    objects_.push_back(std::move(go));
}

GameObject* Scene::CreateGameObject(std::string objectName, GameObject* parent) {
    auto go = std::make_unique<GameObject>(*this, std::move(objectName));
    GameObject* raw = go.get();
    AddObject(std::move(go));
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
    for (auto& d : ctx.deferred)
        d();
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

void Scene::WakeObjects(const std::vector<GameObject*>& objects, const std::vector<GameObject*>& roots) {
    for (GameObject* g : objects)
        g->live_ = true;
    // Settle the active flags without callbacks, then run them in load order: every activation, then
    // every Awake, then every OnEnable.
    for (GameObject* r : roots) {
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
        for (auto it = g->transform().children().rbegin(); it != g->transform().children().rend(); ++it)
            stack.push_back(*it);
    }
    WakeObjects(tree, {root});
}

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

template <class F>
void Scene::ForEachLiveBehaviour(F&& f) {
    // Behaviours added during the pass wait for the next one.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->enabled_ || !b->awoken_)
            continue;
        GameObject* go = b->gameObject();
        if (!go->activeInHierarchy())
            continue;
        f(*b);
    }
}

bool Scene::StartIfNeeded(Behaviour& b) {
    if (b.started_)
        return true;
    b.started_ = true;
    b.Start();
    return b.isActiveAndEnabled();
}

void Scene::RunStarts() {
    ForEachLiveBehaviour([](Behaviour& b) { StartIfNeeded(b); });
}

void Scene::RunFixedUpdate() {
    ForEachLiveBehaviour([](Behaviour& b) {
        if (StartIfNeeded(b))
            b.FixedUpdate();
    });
}

void Scene::RunUpdate() {
    ForEachLiveBehaviour([](Behaviour& b) {
        if (StartIfNeeded(b))
            b.Update();
    });
}

void Scene::RunLateUpdate() {
    ForEachLiveBehaviour([](Behaviour& b) {
        if (b.started_)
            b.LateUpdate();
    });
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || &object->scene() != this)
        return;
    double due = run_.time().time + std::max(0.0f, delay);
    if (delay <= 0.0f)
        due = -1.0;  // this frame's end
    pendingDestroys_.push_back({Ref<GameObject>(object), due});
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    if (object->transform().parent())
        object->transform().SetParent(nullptr, true);
    // The object's own scene hands it over, whichever scene was asked; marking it again changes nothing
    // (a second entry would hand its behaviours over twice and run them twice a frame).
    auto& list = object->scene().survivors_;
    if (std::none_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == object; }))
        list.push_back(Ref<GameObject>(object));
}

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
        if (needsCompact_)
            Compact();
        return;
    }
    double now = run_.time().time;
    std::vector<PendingDestroy> keep;
    std::vector<GameObject*> due;
    for (auto& p : pendingDestroys_) {
        if (!p.object)
            continue;
        if (p.dueTime < 0.0 || p.dueTime <= now + 1e-9)
            due.push_back(p.object.get());
        else
            keep.push_back(p);
    }
    pendingDestroys_ = std::move(keep);
    // Handles, because a parent destroyed earlier in this loop takes its children with it.
    std::vector<Ref<GameObject>> refs(due.begin(), due.end());
    for (auto& r : refs)
        if (r)
            DestroyNow(r.get());
    Compact();
}

void Scene::DestroyNow(GameObject* go) {
    // Children first, deepest last-created first, so each one's parent still exists.
    auto kids = go->transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        DestroyNow(*it);
    if (go->activeInHierarchy() && go->live_) {
        go->destroyed_ = true;
        go->RefreshActiveInHierarchy(false, true);
    }
    go->destroyed_ = true;
    for (auto& c : go->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            if (b->awoken_)
                b->OnDestroy();
            run_.routines().StopOwner(b);
            if (!unloading_) {
                auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
                if (it != behaviours_.end())
                    *it = nullptr;
            }
        }
    }
    for (auto& c : go->components_)
        c->OnRemoved();
    if (GameObject* p = go->transform().parent()) {
        auto& siblings = p->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), go), siblings.end());
        go->transform().parent_ = nullptr;
    }
    if (unloading_)
        return;  // the whole list is cleared afterwards
    for (auto& slot : objects_)
        if (slot.get() == go) {
            slot.reset();
            break;
        }
    needsCompact_ = true;
}

void Scene::Compact() {
    if (!needsCompact_)
        return;
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    needsCompact_ = false;
}

void Scene::MoveSurvivorsTo(Scene& next) {
    for (auto& ref : survivors_) {
        GameObject* root = ref.get();
        if (!root)
            continue;
        std::vector<GameObject*> tree{root};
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
                    next.objects_.push_back(std::move(slot));
                    break;
                }
            for (auto& c : g->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                    auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
                    if (it != behaviours_.end())
                        *it = nullptr;
                    next.behaviours_.push_back(b);
                }
            if (g->activeInHierarchy())
                for (auto& c : g->components_)
                    c->OnBecameActive();
        }
        // A removal asked for with a delay still happens in the next scene.
        for (auto& p : pendingDestroys_)
            if (p.object && std::find(tree.begin(), tree.end(), p.object.get()) != tree.end()) {
                next.pendingDestroys_.push_back(p);
                p.object = Ref<GameObject>();
            }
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
    unloading_ = true;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (*it)
            DestroyNow(it->get());
    objects_.clear();
    unloading_ = false;
    behaviours_.clear();
    pendingDestroys_.clear();
    needsCompact_ = false;
}

}  // namespace engine
