/*
 * Joins whichever location parts are set into one message and throws it, as in "a.json: object
 * 'Door': field 'tag': " followed by the complaint.
 */
#include "engine/core/load_context.hpp"

#include "engine/core/content_error.hpp"

namespace engine {

void LoadContext::Fail(std::string_view what) const {
    std::string msg = file.empty() ? "<content>" : file;
    if (!object.empty())
        msg += ": object '" + object + "'";
    if (!component.empty())
        msg += ": component '" + component + "'";
    if (!field.empty())
        msg += ": field '" + field + "'";
    msg += ": ";
    msg += what;
    throw ContentError(msg);
}

}  // namespace engine
