/*
 * Builds a run's service settings in layers, later ones over earlier ones: default text, override
 * text, then the offline switch. ReadTextFile supplies such texts under the size limit for
 * settings, and MergeBackend works on texts alone, touching no files.
 */
#include "app/host/BackendFiles.h"

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

namespace fl::app {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error) {
    return ReadBoundedFile(file, JsonLimits::Settings().maxBytes, error);
}

ServiceBackend MergeBackend(const std::optional<std::string>& defaultText, const std::string& defaultName,
                            const std::optional<std::string>& overrideText, const std::string& overrideName,
                            bool offline, std::string& overrideError) {
    ServiceBackend backend;
    if (defaultText)
        backend.MergeJson(*defaultText, defaultName);
    else
        Log::Error(defaultName + ": cannot be read; the services run on their built-in defaults");
    // Errors gathered so far belong to the default text. Remembering their number lets the first
    // one added by the override be picked out; overrideError is left untouched when there is none.
    const size_t before = backend.errors.size();
    if (overrideText) backend.MergeJson(*overrideText, overrideName);
    if (backend.errors.size() > before) overrideError = backend.errors[before];
    // Applied last so that neither text can undo it.
    if (offline) backend.SetOffline();
    return backend;
}

}  // namespace fl::app
