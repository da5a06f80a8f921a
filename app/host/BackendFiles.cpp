#include "app/host/BackendFiles.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace fl::app {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ServiceBackend MergeBackend(const std::optional<std::string>& defaultText, const std::string& defaultName,
                            const std::optional<std::string>& overrideText, const std::string& overrideName,
                            bool offline) {
    ServiceBackend backend;
    if (defaultText)
        backend.MergeJson(*defaultText, defaultName);
    else
        Log::Error(defaultName + ": cannot be read; the services run on their built-in defaults");
    if (overrideText) backend.MergeJson(*overrideText, overrideName);
    if (offline) backend.SetOffline();
    return backend;
}

}  // namespace fl::app
