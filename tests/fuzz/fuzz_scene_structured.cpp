// Structured mutations of real scenes and templates: the mutator parses the input as JSON and changes
// it the way a content author's mistakes would (edge numbers, wrong types, registered component and
// field names in the wrong places, copied or deeply nested subtrees, dropped keys), so that most inputs
// get past the JSON parser and reach the scene builder. Input that is not JSON gets byte mutations.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/core/field_table.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Json = nlohmann::json;
using Random = std::minstd_rand;

/// Names a scene file may use: registered component types, their field names, the object header keys,
/// template paths and layer names.
struct Names {
    std::vector<std::string> types;
    std::vector<std::string> fields;
    std::vector<std::string> words;
};

const Names& KnownNames() {
    static const Names names = [] {
        Names n;
        for (const engine::ComponentType* t : engine::ComponentRegistry::Instance().All()) {
            n.types.push_back(t->name);
            for (const engine::FieldInfo& f : t->fields)
                n.fields.push_back(f.name);
        }
        n.words = {"name",
                   "tag",
                   "layer",
                   "active",
                   "position",
                   "rotation",
                   "scale",
                   "parent",
                   "children",
                   "components",
                   "prefab",
                   "type",
                   "objects",
                   "Prefabs/Marker",
                   "Prefabs/Dirt1",
                   "Prefabs/Ladder",
                   "Prefabs/Fuzz",
                   "Default",
                   "UI",
                   "Dirt",
                   "Stone",
                   "Ladder",
                   "Player",
                   "Main Camera",
                   "",
                   "miner",
                   "dig"};
        if (n.types.empty())
            n.types.push_back("Transform");
        if (n.fields.empty())
            n.fields.push_back("position");
        return n;
    }();
    return names;
}

// The mutator's own walks over a document (collecting nodes, copying, printing it back) recurse once per
// level, so a document nested much deeper than the loader's limit of 100 would overflow this process's
// stack before the loader ever sees it. Deeper inputs get byte mutations only; the nesting mutation
// stays well inside this bound while still going far past the loader's limit.
constexpr int kMaxMutatedDepth = 2000;
constexpr int kMaxNestingAdded = 600;

/// How deeply the brackets of `text` nest (outside strings), counted without recursion.
int NestingDepth(const uint8_t* data, size_t size) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

template <class T>
const T& Pick(const std::vector<T>& v, Random& r) {
    return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(r)];
}

/// Numbers at the edges of what floats, ints and grids hold.
Json EdgeNumber(Random& r) {
    static const std::vector<Json> numbers = {0,
                                              -1,
                                              1,
                                              2,
                                              255,
                                              256,
                                              65535,
                                              65536,
                                              2147483647,
                                              -2147483648,
                                              4294967295u,
                                              16777217,
                                              1e9,
                                              -1e9,
                                              3.4e38,
                                              -3.4e38,
                                              1e38,
                                              1e39,
                                              -1e39,
                                              1e-45,
                                              0.5,
                                              -0.5,
                                              1e300,
                                              -1e300,
                                              4000,
                                              1000000,
                                              std::numeric_limits<int64_t>::max(),
                                              std::numeric_limits<int64_t>::min(),
                                              std::numeric_limits<uint64_t>::max()};
    return Pick(numbers, r);
}

/// A value of a random kind; for strings, a known name.
Json AnyValue(Random& r, const Names& names) {
    switch (std::uniform_int_distribution<int>(0, 9)(r)) {
        case 0:
            return nullptr;
        case 1:
            return true;
        case 2:
            return false;
        case 3:
            return Json::array();
        case 4:
            return Json::object();
        case 5:
            return Json::array({EdgeNumber(r), EdgeNumber(r), EdgeNumber(r)});
        case 6:
            return Pick(names.types, r);
        case 7:
            return Pick(names.words, r);
        case 8:
            return Json{{"type", Pick(names.types, r)}};
        default:
            return EdgeNumber(r);
    }
}

/// Every node of the document, parents before children.
void Collect(Json& node, std::vector<Json*>& out) {
    out.push_back(&node);
    if (node.is_structured())
        for (Json& child : node)
            Collect(child, out);
}

/// One change at a random node of `doc`.
void MutateOnce(Json& doc, Random& r) {
    const Names& names = KnownNames();
    std::vector<Json*> nodes;
    Collect(doc, nodes);
    Json& node = *Pick(nodes, r);
    switch (std::uniform_int_distribution<int>(0, 11)(r)) {
        case 0:  // an edge number where a number is
            if (node.is_number())
                node = EdgeNumber(r);
            else
                node = AnyValue(r, names);
            break;
        case 1:  // a value of another kind
            node = AnyValue(r, names);
            break;
        case 2:  // a known name where a string is
            node = node.is_string() && r() % 2 ? Json(Pick(names.types, r)) : Json(Pick(names.words, r));
            break;
        case 3:  // a component of a registered type, with some of its fields wrong
            if (node.is_object()) {
                Json component{{"type", Pick(names.types, r)}};
                for (int n = static_cast<int>(r() % 4); n > 0; --n)
                    component[Pick(names.fields, r)] = AnyValue(r, names);
                node["components"].is_array() ? node["components"].push_back(component)
                                              : void(node["components"] = Json::array({component}));
            }
            break;
        case 4:  // a field or header key with a random value
            if (node.is_object())
                node[r() % 2 ? Pick(names.fields, r) : Pick(names.words, r)] = AnyValue(r, names);
            break;
        case 5:  // a key or an element dropped
            if (node.is_object() && !node.empty()) {
                auto it = node.begin();
                std::advance(it, static_cast<long>(r() % node.size()));
                node.erase(it);
            } else if (node.is_array() && !node.empty()) {
                node.erase(node.begin() + static_cast<long>(r() % node.size()));
            }
            break;
        case 6:  // an element repeated
            if (node.is_array() && !node.empty() && node.size() < 64)
                node.push_back(node[r() % node.size()]);
            break;
        case 7:  // a subtree copied somewhere else (objects into components, children into fields)
            if (node.is_object() || node.is_array()) {
                const Json copy = *Pick(nodes, r);
                if (node.is_array())
                    node.push_back(copy);
                else
                    node[Pick(names.words, r)] = copy;
            }
            break;
        case 8:  // an object nested in itself, a few to many levels deep
            if (node.is_object()) {
                Json inner = node;
                const int depth = r() % 8 == 0 ? kMaxNestingAdded : static_cast<int>(1 + r() % 6);
                for (int n = 0; n < depth; ++n)
                    inner = Json{{"name", "n"}, {"children", Json::array({std::move(inner)})}};
                node = std::move(inner);
            }
            break;
        case 9:  // a template placed where an object is
            if (node.is_object())
                node["prefab"] =
                    r() % 4
                        ? Json("Prefabs/" + Pick(std::vector<std::string>{"Marker", "Dirt1", "Ladder", "Fuzz",
                                                                          "Folder", "Nope", "../x", ""},
                                                 r))
                        : AnyValue(r, names);
            break;
        case 10:  // two elements swapped (order of objects, of references)
            if (node.is_array() && node.size() >= 2)
                std::swap(node[r() % node.size()], node[r() % node.size()]);
            break;
        default:  // a number nudged
            if (node.is_number_float())
                node = node.get<double>() * (r() % 2 ? -1.0 : 1000.0);
            else if (node.is_number_integer())
                node =
                    static_cast<int64_t>(static_cast<uint64_t>(node.get<int64_t>()) + r() % 3 - 1);  // wraps
            else
                node = AnyValue(r, names);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::RegisterEverything();
    fuzzsupport::ScratchContentDir();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    Random r(seed);
    if (NestingDepth(data, size) > kMaxMutatedDepth)
        return LLVMFuzzerMutate(data, size, maxSize);
    Json doc = Json::parse(data, data + size, nullptr, false);
    // Mostly JSON-aware changes; now and then plain byte changes, which reach the parser's corners.
    if (doc.is_discarded() || r() % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    for (int n = static_cast<int>(1 + r() % 3); n > 0; --n)
        MutateOnce(doc, r);
    const std::string text = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::LoadAsSceneAndTemplate(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
