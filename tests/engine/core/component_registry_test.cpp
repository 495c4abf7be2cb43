// The component registry: registering a type again is harmless, a name or a type that already belongs
// to another entry is refused with a message naming it, and a refused registration leaves the first.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/ui/text.hpp"

using namespace engine;

namespace {
// Both tests register this type in the one registry of the process, so either may find it already
// there. They hold up in any order because registering it again changes nothing.
class RegistryProbe : public Behaviour {
  public:
    int32_t count = 0;
    static void DeclareFields(FieldTable<RegistryProbe>& t) { t.Field("count", &RegistryProbe::count); }
};

// Stays unregistered: each attempt below uses a taken name and is refused, which the last check of
// the file relies on.
class OtherProbe : public Behaviour {};

/// The message of the std::logic_error that `f` throws; "" when it throws none.
std::string LogicErrorOf(const std::function<void()>& f) {
    // Another kind of exception passes through and fails the test, so a wrong error type is not
    // mistaken for a refusal.
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(ComponentRegistry, RegisteringTheSameTypeUnderTheSameNameAgainKeepsTheFirstEntry) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    const ComponentType& first = RegisterComponent<RegistryProbe>("RegistryProbe");
    // Counted after the first registration and compared later, since the number of entries depends
    // on what ran before in this process.
    size_t registered = registry.All().size();

    const ComponentType& again = RegisterComponent<RegistryProbe>("RegistryProbe");
    // Compares addresses: the second call must return the very same entry, not an equal copy.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(registry.All().size(), registered);
    EXPECT_EQ(registry.Find("RegistryProbe"), &first);
    EXPECT_EQ(registry.Find(std::type_index(typeid(RegistryProbe))), &first);
    ASSERT_EQ(first.fields.size(), 1u) << "the fields are declared once";
    EXPECT_EQ(first.fields[0].name, "count");
}

TEST(ComponentRegistry, ANameOrATypeThatBelongsToAnotherEntryIsAnErrorNamingIt) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    const ComponentType& probe = RegisterComponent<RegistryProbe>("RegistryProbe");
    // Makes sure that the name is taken before the cases try it, whether or not something
    // registered Text earlier.
    const ComponentType& text = RegisterComponent<Text>("Text");
    struct Case {
        const char* what;
        // Kept as a callable so that the throw happens inside LogicErrorOf and not while the table
        // is built.
        std::function<void()> registration;
        // For a type under a second name, the message must give both the refused name and the one
        // the type already has.
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"another type under a taken name",
         [] { RegisterComponent<OtherProbe>("RegistryProbe"); },
         {"'RegistryProbe'"}},
        {"a type under the name of an engine type",
         [] { RegisterComponent<OtherProbe>("Text"); },
         {"'Text'"}},
        {"a registered type under a second name",
         [] { RegisterComponent<RegistryProbe>("RegistryAlias"); },
         {"'RegistryAlias'", "'RegistryProbe'"}},
    };
    for (const Case& c : cases) {
        size_t registered = registry.All().size();
        std::string message = LogicErrorOf(c.registration);
        ASSERT_FALSE(message.empty()) << c.what << ": no error";
        for (const std::string& name : c.named)
            EXPECT_NE(message.find(name), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(registry.All().size(), registered) << c.what;
    }
    // After all the refusals both lookups are as before: the old names lead to their first
    // entries, and neither the alias nor the refused type has left a trace.
    EXPECT_EQ(registry.Find("RegistryProbe"), &probe);
    EXPECT_EQ(registry.Find("Text"), &text);
    EXPECT_EQ(registry.Find("RegistryAlias"), nullptr);
    EXPECT_EQ(registry.Find(std::type_index(typeid(OtherProbe))), nullptr);
}
