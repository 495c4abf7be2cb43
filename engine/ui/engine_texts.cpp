/*
 * Keeps one process-wide text source, which SetSource replaces and Get asks first; without a
 * source, or when it returns an empty text, Get falls back to English.
 */
#include "engine/ui/engine_texts.hpp"

namespace engine {
namespace {
EngineTexts::Source& CurrentSource() {
    // A function-local static is created on first use, whatever the start-up order.
    static EngineTexts::Source source;
    return source;
}
}  // namespace

void EngineTexts::SetSource(Source source) {
    CurrentSource() = std::move(source);
}

std::string EngineTexts::Get(Id id) {
    if (const Source& source = CurrentSource()) {
        std::string text = source(id);
        if (!text.empty())
            return text;
    }
    return std::string(English(id));
}

std::string_view EngineTexts::English(Id id) {
    switch (id) {
        case Id::kSavingFails:
            return "Progress is not being saved: the disk is full or cannot be written";
    }
    return "";
}

}  // namespace engine
