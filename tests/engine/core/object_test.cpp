// Weak handles: asking whether the object is there never fails; dereferencing a handle whose object is
// missing is a checked error naming the type, whether it never had one, was reset or outlived it.
#include "engine/core/object.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/runtime/engine.hpp"
#include "tests/support/temp_content.hpp"

namespace reftest {

/// The smallest object a handle can watch.
struct Crate : engine::Object {
    int weight = 3;
};

/// The message of the std::logic_error that `f` throws; empty (and a failure) when it throws none.
std::string LogicErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    ADD_FAILURE() << "no std::logic_error thrown";
    return {};
}

TEST(RefDereference, AMissingObjectIsACheckedErrorNamingTheTypeWhileQueriesStayQuiet) {
    struct Case {
        const char* what;
        std::function<engine::Ref<Crate>()> make;
        const char* message;
    } cases[] = {
        {"never set", [] { return engine::Ref<Crate>(); }, "empty reference to reftest::Crate"},
        {"set to null", [] { return engine::Ref<Crate>(nullptr); }, "empty reference to reftest::Crate"},
        {"reset",
         [] {
             static Crate kept;
             engine::Ref<Crate> r(&kept);
             r.reset();
             return r;
         },
         "empty reference to reftest::Crate"},
        {"outlived its object",
         [] {
             auto crate = std::make_unique<Crate>();
             engine::Ref<Crate> r(crate.get());
             crate.reset();
             return r;
         },
         "reference to destroyed reftest::Crate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Ref<Crate> r = c.make();
        EXPECT_EQ(r.get(), nullptr);
        EXPECT_FALSE(r);
        EXPECT_EQ(LogicErrorOf([&] { (void)r->weight; }), c.message);
        EXPECT_EQ(LogicErrorOf([&] { (void)(*r).weight; }), c.message);
    }

    Crate live;
    engine::Ref<Crate> r(&live);
    EXPECT_EQ(r->weight, 3);
    EXPECT_EQ(&*r, &live);
}

TEST(RefDereference, EngineObjectsAreNamedByTheirTypeOnceDestroyed) {
    testsupport::TempDir dir;
    testsupport::WriteLayers(dir);
    dir.Write("scenes/s.json",
              R"({"objects": [{"name": "Box", "components": [{"type": "BoxCollider2D", "size": [1, 1]}]}]})");
    engine::Engine::Options o;
    o.contentDir = dir.path();
    engine::Engine e(o);
    ASSERT_TRUE(e.LoadSceneNow("s"));
    engine::Ref<engine::GameObject> box(e.activeScene()->Find("Box"));
    engine::Ref<engine::BoxCollider2D> collider(box->GetComponent<engine::BoxCollider2D>());
    ASSERT_TRUE(collider);

    e.activeScene()->Destroy(box.get());
    e.Frame(0.02f);
    EXPECT_EQ(LogicErrorOf([&] { (void)box->name; }), "reference to destroyed engine::GameObject");
    EXPECT_EQ(LogicErrorOf([&] { (void)collider->size(); }), "reference to destroyed engine::BoxCollider2D");
    EXPECT_EQ(LogicErrorOf([&] { (void)engine::Ref<engine::GameObject>()->name; }),
              "empty reference to engine::GameObject");
}

}  // namespace reftest
