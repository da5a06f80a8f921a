#pragma once
// The service backend of a run: content/backend/services.json, a --backend file merged over
// it, and offline on top. Every front end builds it the same way; a replay from the texts it
// recorded.
#include <filesystem>
#include <optional>
#include <string>

#include "services/ServiceBackend.h"

namespace fl::app {

// The whole file, bounded like every settings file (a FIFO or a huge file is refused rather
// than read); nullopt with `error` naming the file and why.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error);

// A missing default is logged and the services run on their built-in defaults. `overrideError`
// gets the first problem of the override file: a file asked for by name is used whole or
// refused, never half-taken in silence.
ServiceBackend MergeBackend(const std::optional<std::string>& defaultText, const std::string& defaultName,
                            const std::optional<std::string>& overrideText, const std::string& overrideName,
                            bool offline, std::string& overrideError);

}  // namespace fl::app
