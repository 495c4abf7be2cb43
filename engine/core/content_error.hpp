#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// A scene, template or data file that cannot be used. The message names the file, the object and the
/// field where the fault is.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
