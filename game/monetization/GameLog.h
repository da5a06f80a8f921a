#pragma once
// The game-wide logging facade: each call goes to the engine log at the same severity, with
// the scene object as context when one is given.
#include <string_view>

#include "engine/core/Log.h"
#include "game/monetization/ObjectText.h"

namespace fl::Debugger {

class GameLog {
public:
    static void Log(std::string_view message) { ::fl::Log::Info(message); }
    static void Log(std::string_view message, const Object* context) { ::fl::Log::Info(message, context); }
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static void Log(const T& message,
                                                                                 const Object* context = nullptr) {
        ::fl::Log::Info(TextOf(message), context);
    }

    static void LogWarning(std::string_view message) { ::fl::Log::Warning(message); }

    static void LogError(std::string_view message) { ::fl::Log::Error(message); }
    static void LogError(std::string_view message, const Object* context) { ::fl::Log::Error(message, context); }
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static void LogError(const T& message,
                                                                                      const Object* context = nullptr) {
        ::fl::Log::Error(TextOf(message), context);
    }
};

}  // namespace fl::Debugger
