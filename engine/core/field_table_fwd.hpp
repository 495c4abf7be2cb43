#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {

/// A value of a scene, template or dump file.
using Json = nlohmann::json;

struct LoadContext;

/// Declares the serialised fields of a component or record type (field_table.hpp).
template <class C>
class FieldTable;

/// How a field type is read from and written to scene files. Specialised per type (field_codec.hpp).
template <class T, class Enable = void>
struct FieldCodec;

}  // namespace engine
