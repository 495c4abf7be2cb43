#pragma once
#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <string>

namespace fuzzsupport {

/// Stops the run as a finding when `holds` is false, naming what broke in the report (which reaches the
/// log even with the target's own stderr closed).
inline void Check(bool holds, const char* what) {
    if (holds)
        return;
    __sanitizer_report_error_summary((std::string("broken promise: ") + what).c_str());
    std::abort();
}

}  // namespace fuzzsupport
