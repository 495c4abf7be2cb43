#include "engine/core/object.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
// The type's name as written in the code ("game::Grid"), or the compiler's name when it cannot be read.
std::string ReadableName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}
}  // namespace

void ThrowBadReference(const std::type_info& type, bool destroyed) {
    // A logic error, not a ContentError: loading checks every required reference, so reaching here means
    // code used a handle without checking it. That is a bug to stop at, not bad content for the places
    // that catch ContentError to log it and carry on.
    throw std::logic_error((destroyed ? "reference to destroyed " : "empty reference to ") +
                           ReadableName(type));
}

}  // namespace engine
