/*
 * Gathers the problems of a content folder into one list by running the loaders and keeping what
 * they report. ValidateContent loads the game content first, then goes through the service and
 * settings files, the guns, the menu, the sniper scene and last the level files nobody lists, all
 * into one ContentProblems; later steps reuse the assets, chapters and problems of that first
 * load. Readers that only log run under a LogCapture, and AddLogged turns their lines into
 * problems. ContentWarnings stands apart and reads a single settings file again.
 */
#include "scenes/content/ValidateContent.h"

#include "scenes/content/SniperContent.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "game/analytics/GameAnalyticsManager.h"
#include "game/monetization/AdsSetting.h"
#include "scenes/content/GameContent.h"
#include "scenes/content/JsonNode.h"
#include "scenes/menu/MenuContent.h"
#include "services/ServiceBackend.h"

namespace fl {

namespace {

// The service and settings readers log "<source>#/pointer: what" or "<source>: /pointer: what";
// each such line becomes a problem of that file.
void AddLogged(const LogCapture& log, const std::string& source, ContentProblems& problems) {
    std::vector<ContentProblem> found;
    for (const LogEntry& e : log.Entries()) {
        // Info lines, and lines that do not begin with this source, are left out, so other output
        // caught in the same capture is not pinned on the file.
        if (e.level == LogLevel::Info || e.message.rfind(source, 0) != 0) continue;
        std::string rest = e.message.substr(source.size());
        std::string pointer;
        if (rest.rfind("#", 0) == 0 || rest.rfind(": /", 0) == 0) {
            // "settings/ads_settings.json#/maxSDKKey: expected a string" leaves "#/maxSDKKey:
            // expected a string": start 1, end 11, pointer "/maxSDKKey". In the ": /" form start
            // is 2, so the search for the closing ": " passes over the opening one. Without a
            // closing ": " the whole rest is the pointer and the message stays empty.
            const size_t start = rest[0] == '#' ? 1 : 2;
            const size_t end = rest.find(": ", start);
            pointer = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // In JSON Pointer the document root is the empty string; "/" would mean a member whose
            // key is empty.
            if (pointer == "/") pointer.clear();
            rest = end == std::string::npos ? std::string() : rest.substr(end);
        }
        if (rest.rfind(": ", 0) == 0) rest = rest.substr(2);
        found.push_back({source, pointer, rest});
    }
    problems.Append(found);
}

// A failure is reported under the shown name with an empty pointer, since it concerns the file as
// a whole; callers skip the file when the result is empty.
std::optional<std::string> ReadText(const std::filesystem::path& file, const std::string& shown,
                                    ContentProblems& problems) {
    std::string error;
    auto text = ReadBoundedFile(file, JsonLimits::Settings().maxBytes, error);
    if (!text) problems.Add(shown, "", "cannot be read: " + error);
    return text;
}

// The services' backend and the settings assets, read as a run reads them.
void CheckServiceFiles(const ContentPaths& paths, ContentProblems& problems) {
    // What the readers build is dropped: only the lines they log count here. The lambdas capture
    // nothing, which is what lets them convert to plain function pointers.
    const struct {
        const char* file;
        void (*read)(const std::string& text, const std::string& source);
    } files[] = {
        {"backend/services.json",
         [](const std::string& text, const std::string& source) { ServiceBackend{}.MergeJson(text, source); }},
        {"settings/ads_settings.json",
         [](const std::string& text, const std::string& source) {
             (void)MirelowMonetization::AdsManagement::AdsSetting::FromJson(text, source);
         }},
        {"settings/analytics_settings.json",
         [](const std::string& text, const std::string& source) {
             (void)GameAnalyticsManager::SettingsFromJson(text, source);
         }},
    };
    for (const auto& f : files) {
        const auto text = ReadText(paths.File(f.file), f.file, problems);
        if (!text) continue;
        // Made before the read, and afresh for each file, so that one file's lines are not
        // reported again under the next.
        LogCapture log;
        f.read(*text, f.file);
        AddLogged(log, f.file, problems);
    }
    // The shipped backend scenarios (--backend files), each read over the defaults as a run does.
    std::error_code ec;
    // A missing scenarios folder sets ec and gives an empty walk, not a problem. Directory order
    // is unspecified, hence the sort before reading: it keeps the report in the same order from
    // run to run.
    std::vector<std::filesystem::path> scenarios;
    for (const auto& entry : std::filesystem::directory_iterator(paths.File("backend/scenarios"), ec))
        if (entry.path().extension() == ".json") scenarios.push_back(entry.path());
    std::sort(scenarios.begin(), scenarios.end());
    for (const auto& file : scenarios) {
        const std::string shown = "backend/scenarios/" + file.filename().string();
        const auto text = ReadText(file, shown, problems);
        if (!text) continue;
        LogCapture log;
        ServiceBackend{}.MergeJson(*text, shown);
        AddLogged(log, shown, problems);
    }
}

// A gun whose damage is 0 at some level cannot hurt anyone there.
void CheckGuns(const ContentPaths& paths, ContentProblems& problems) {
    for (const char* family : {"pistols.json", "snipers.json"}) {
        const std::string file = std::string("guns/") + family;
        ContentProblems ignored;  // the catalogue's own loader reports what is malformed
        const auto doc = content::ParseJsonFile(paths.File(file).string(), file, ignored);
        if (!doc || !doc->is_object() || !doc->contains("guns") || !(*doc)["guns"].is_array()) continue;
        const auto& guns = (*doc)["guns"];
        for (size_t i = 0; i < guns.size(); ++i) {
            if (!guns[i].is_object() || !guns[i].contains("gunDamage") || !guns[i]["gunDamage"].is_array()) continue;
            const auto& damage = guns[i]["gunDamage"];
            // A first gun with damages [10, 0, 25] gives one problem, at /guns/0/gunDamage/1.
            // Negative numbers are caught too; entries that are not numbers are passed over here.
            for (size_t j = 0; j < damage.size(); ++j)
                if (damage[j].is_number() && !(damage[j].get<double>() > 0))
                    problems.Add(file, "/guns/" + std::to_string(i) + "/gunDamage/" + std::to_string(j),
                                 "expected a damage > 0: at this upgrade level the gun cannot hurt anyone");
        }
    }
}

}  // namespace

std::vector<ContentProblem> ContentWarnings(const ContentPaths& paths) {
    std::vector<ContentProblem> warnings;
    const std::string file = "settings/ads_settings.json";
    ContentProblems ignored;  // ValidateContent reports what is malformed
    const auto text = ReadText(paths.File(file), file, ignored);
    if (!text || NestingProblem(*text, JsonLimits::Settings().maxDepth)) return warnings;
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends in the empty list below.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("maxSDKKey") || !doc["maxSDKKey"].is_string()) return warnings;
    // The key itself is never shown: only what is wrong with it.
    std::string key = doc["maxSDKKey"].get<std::string>();
    // Lower-casing lets the search below match whatever the capitals. The parameter is unsigned
    // char because tolower is undefined for negative values other than EOF.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (key.empty())
        warnings.push_back({file, "/maxSDKKey", "no MAX SDK key: AppLovin MAX will not start"});
    else if (key.find("placeholder") != std::string::npos)
        warnings.push_back({file, "/maxSDKKey", "the placeholder key: put the publisher's own MAX SDK key here"});
    return warnings;
}

std::vector<ContentProblem> ValidateContent(const ContentPaths& paths) {
    content::GameContent loaded = content::LoadContent(paths);
    ContentProblems problems;
    problems.Append(loaded.problems);
    CheckServiceFiles(paths, problems);
    CheckGuns(paths, problems);
    // The menu's own files, and the assets they name.
    const content::MenuContent menu = content::LoadMenuContent(paths, problems);
    // Without a loaded asset list each name would look unknown, and one broken assets.json would
    // drag a row of false problems behind it.
    if (loaded.assets.loaded) {
        const std::string file(content::MenuFile());
        for (const auto& [name, kind, at] : {std::tuple{menu.music, "audioClip", "/director/music"},
                                             std::tuple{menu.gunSelectedClip, "audioClip", "/shop/gunSelectedClip"},
                                             std::tuple{menu.comingSoonClip, "audioClip", "/shop/comingSoonClip"}})
            if (!name.empty() && !loaded.assets.Has(name, kind))
                problems.Add(
                    file, at,
                    "expected the name of an " + std::string(kind) + " of assets.json, found \"" + name + "\"");
        for (size_t i = 0; i < menu.handAnimation.size(); ++i)
            if (!loaded.assets.Has(menu.handAnimation[i], "sprite"))
                problems.Add(file, "/shop/handAnimation/" + std::to_string(i),
                             "expected the name of a sprite of assets.json");
    }
    // The sniper scene's content, where the folder ships it.
    std::error_code sniperEc;
    // A folder without this file simply has no sniper scene to check; a lookup that fails counts
    // as absent too.
    if (std::filesystem::exists(paths.File("sniper/chapters.json"), sniperEc))
        problems.Append(content::LoadSniperContent(paths, loaded).problems);

    // A level file nobody lists is never played, and nothing else would look at it.
    std::vector<std::string> listed{"levels/gameplay.json"};
    for (const auto& chapter : loaded.chapters)
        listed.insert(listed.end(), chapter.levelFiles.begin(), chapter.levelFiles.end());
    std::error_code ec;
    const auto levels = paths.root / "levels";
    if (std::filesystem::is_directory(levels, ec)) {
        std::vector<std::string> stray;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(levels, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            // Relative to the root and with forward slashes on every platform, because it is
            // compared as text with the listed names: <root>/levels/a/b.json becomes
            // levels/a/b.json.
            const std::string rel = std::filesystem::relative(entry.path(), paths.root, ec).generic_string();
            // A level file the first load already complained about is not reported a second time
            // as unlisted.
            const bool inProblems = std::any_of(loaded.problems.begin(), loaded.problems.end(),
                                                [&](const ContentProblem& p) { return p.file == rel; });
            if (std::find(listed.begin(), listed.end(), rel) == listed.end() && !inProblems) stray.push_back(rel);
        }
        std::sort(stray.begin(), stray.end());
        for (const auto& rel : stray) problems.Add(rel, "", "not listed in chapters.json: no chapter plays this level");
    }
    return problems.list();
}

}  // namespace fl
