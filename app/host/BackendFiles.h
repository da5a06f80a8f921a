#pragma once
// The service backend of a run: content/backend/services.json, a --backend file merged over
// it, and offline on top. Every front end builds it the same way; a replay from the texts it
// recorded.
#include <filesystem>
#include <optional>
#include <string>

#include "services/ServiceBackend.h"

namespace fl::app {

// Empty when the file cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// A missing default is logged and the services run on their built-in defaults.
ServiceBackend MergeBackend(const std::optional<std::string>& defaultText, const std::string& defaultName,
                            const std::optional<std::string>& overrideText, const std::string& overrideName,
                            bool offline);

}  // namespace fl::app
