#pragma once
#include <jni.h>

#include <functional>
#include <string>

namespace engine::platform {

/// How far a share through the Java bridge got. The numbers follow the order of the calls; the text
/// itself (step 1) is chosen before the bridge is asked.
enum class ShareStep : int {
    kIntentClass = 2,    // the class android.content.Intent
    kNewIntent = 3,      // new Intent()
    kSetAction = 4,      // intent.setAction(Intent.ACTION_SEND)
    kPutExtra = 5,       // intent.putExtra(Intent.EXTRA_TEXT, text)
    kSetType = 6,        // intent.setType("text/plain")
    kActivity = 7,       // the running activity
    kCreateChooser = 8,  // Intent.createChooser(intent, title)
    kStartActivity = 9,  // activity.startActivity(chooser)
    kShown = 10,         // every step succeeded: the system shows its share sheet
};

/// Hands out the running activity as a new local reference (the bridge deletes it), or null when
/// there is none.
using ActivitySource = std::function<jobject(JNIEnv*)>;

/// Sends `text` as a plain-text ACTION_SEND intent through the system chooser titled `title`, asking
/// `activity` for the activity only once the intent is ready. Stops at the first step that fails and
/// returns it; kShown when the chooser was started. Leaves no pending exception and no local
/// reference behind, and clears a pending exception it finds on entry (returning kIntentClass).
ShareStep ShareTextThroughJni(JNIEnv* env, const ActivitySource& activity, const std::string& title,
                              const std::string& text);

}  // namespace engine::platform
