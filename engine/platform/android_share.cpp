// Sharing on Android: SDL's Java activity hands out the JNI environment of the calling thread and
// the running activity, and the send intent goes out through them.
#include <SDL_system.h>

#include "engine/platform/jni_share.hpp"
#include "engine/platform/share_text.hpp"

namespace engine::platform {

ShareOutcome ShareText(const std::string& title, const std::string& text) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (env == nullptr)
        return ShareOutcome::kNotShared;
    // SDL returns the activity as a new local reference, which the bridge deletes.
    const ActivitySource activity = [](JNIEnv*) { return static_cast<jobject>(SDL_AndroidGetActivity()); };
    return ShareTextThroughJni(env, activity, title, text) == ShareStep::kShown
               ? ShareOutcome::kShareSheetShown
               : ShareOutcome::kNotShared;
}

}  // namespace engine::platform
