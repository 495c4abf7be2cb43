#pragma once
#include <jni.h>

#include <string>

namespace engine::platform {

/// The language of java.util.Locale.getDefault() exactly as Java reports it, or "Error" when any
/// step fails. Leaves no pending exception and no local reference behind.
std::string LocaleLanguageFromJni(JNIEnv* env);

}  // namespace engine::platform
