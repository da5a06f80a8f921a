/*
 * Fills a MenuContent from two JSON files, starting from the struct's defaults and replacing a
 * value when the file holds an acceptable one. The Reader methods share one parsed document and
 * one problem list; a bad value is reported with its pointer and reading goes on with the next
 * key. The agents' file is handed as text to ParseCharacters, whose error strings are then split
 * back into file, pointer and message. The two files are independent, so a failure in one does not
 * stop the other from loading.
 */
#include "scenes/menu/MenuContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"

namespace fl::content {

namespace {

using nlohmann::json;

// Borrows the document and the problem list by reference, so it must not outlive either.
struct Reader {
    const json& doc;
    std::string file;
    ContentProblems& problems;

    // A missing section is accepted silently, while one of the wrong type is reported once. Both
    // give null, which the readers below take as nothing to read, so the section's defaults stay.
    const json* Section(const char* name) {
        auto it = doc.find(name);
        if (it == doc.end()) return nullptr;
        if (!it->is_object()) {
            problems.Add(file, std::string("/") + name, "expected an object");
            return nullptr;
        }
        return &*it;
    }
    // `at` serves to build the reported pointer, such as "/director/openingWait"; the lookup
    // itself uses `section` and `key`.
    void Number(const json* section, const char* at, const char* key, float& out, float min, float max) {
        if (!section || !section->contains(key)) return;
        const json& v = (*section)[key];
        // The type is tested first because converting a string to double would throw. Both limits
        // are inclusive: with a maximum of 600, 600 passes and 600.5 is reported.
        if (!v.is_number() || !(v.get<double>() >= min && v.get<double>() <= max)) {
            char range[64];
            std::snprintf(range, sizeof range, "expected a number from %g to %g", static_cast<double>(min),
                          static_cast<double>(max));
            problems.Add(file, std::string("/") + at + "/" + key, range);
            return;
        }
        out = v.get<float>();
    }
    // Goes through Number, so a fraction within the range is cut off: 1500.7 becomes 1500. A
    // rejected or absent value writes the old one back, and float holds whole numbers exactly up
    // to 16777216, well above the largest limit used here.
    void Int(const json* section, const char* at, const char* key, int& out, int min, int max) {
        float v = static_cast<float>(out);
        Number(section, at, key, v, static_cast<float>(min), static_cast<float>(max));
        out = static_cast<int>(v);
    }
    void Bool(const json* section, const char* at, const char* key, bool& out) {
        if (!section || !section->contains(key)) return;
        if (!(*section)[key].is_boolean()) {
            problems.Add(file, std::string("/") + at + "/" + key, "expected true or false");
            return;
        }
        out = (*section)[key].get<bool>();
    }
    void String(const json* section, const char* at, const char* key, std::string& out) {
        if (!section || !section->contains(key)) return;
        if (!(*section)[key].is_string()) {
            problems.Add(file, std::string("/") + at + "/" + key, "expected a string");
            return;
        }
        out = (*section)[key].get<std::string>();
    }
};

}  // namespace

std::string_view MenuFile() { return "menu/menu.json"; }
std::string_view CharactersFile() { return "menu/characters.json"; }

MenuContent LoadMenuContent(const ContentPaths& paths, ContentProblems& problems) {
    MenuContent menu;
    std::string error;
    const std::string menuFile(MenuFile());
    if (auto doc = ReadJsonFile(paths.File(menuFile), JsonLimits::Content(), error)) {
        if (!doc->is_object()) {
            problems.Add(menuFile, "", "expected an object");
        } else {
            Reader r{*doc, menuFile, problems};
            const json* d = r.Section("director");
            r.Number(d, "director", "loadingFillAmount", menu.loadingFillAmount, 0.01f, 600);
            r.Bool(d, "director", "directinGame", menu.directinGame);
            r.Number(d, "director", "openingWait", menu.openingWait, 0, 600);
            r.Number(d, "director", "sceneLoadWait", menu.sceneLoadWait, 0, 60);
            r.Int(d, "director", "rewardedCoins", menu.rewardedCoins, 0, 1000000);
            r.String(d, "director", "music", menu.music);
            const json* s = r.Section("shop");
            r.String(s, "shop", "gunSelectedClip", menu.gunSelectedClip);
            r.String(s, "shop", "comingSoonClip", menu.comingSoonClip);
            r.Number(s, "shop", "firstCardX", menu.firstCardX, -960, 960);
            r.Number(s, "shop", "firstCardY", menu.firstCardY, -540, 540);
            r.Number(s, "shop", "cardStepY", menu.cardStepY, -540, 540);
            r.Number(s, "shop", "cardWidth", menu.cardWidth, 10, 1920);
            r.Number(s, "shop", "cardHeight", menu.cardHeight, 10, 1080);
            // The list is taken whole or not at all: one entry that is not a string keeps the
            // default frames. The check comes first because the conversion would throw on such an
            // entry. An empty array passes and leaves no frames.
            if (s && s->contains("handAnimation")) {
                const json& frames = (*s)["handAnimation"];
                if (!frames.is_array() ||
                    !std::all_of(frames.begin(), frames.end(), [](const json& f) { return f.is_string(); }))
                    problems.Add(menuFile, "/shop/handAnimation", "expected an array of sprite names");
                else
                    menu.handAnimation = frames.get<std::vector<std::string>>();
            }
        }
    } else {
        problems.Add(menuFile, "", "cannot be read: " + error + "; the menu keeps its defaults");
    }

    const std::string charactersFile(CharactersFile());
    std::string why;
    if (auto text = ReadBoundedFile(paths.File(charactersFile), JsonLimits::Content().maxBytes, why)) {
        std::vector<std::string> errors;
        menu.characters = ParseCharacters(*text, charactersFile, &errors);
        std::vector<ContentProblem> found;
        // For "f.json#/a/0: bad" the hash is at 6 and the colon at 11, which gives the pointer
        // "/a/0" and the message "bad". The colon is searched from the hash on, so one in the file
        // name cannot be mistaken for it.
        for (const std::string& e : errors) {
            // "file#/pointer: what" as the parser logged it.
            const size_t hash = e.find('#'), colon = e.find(": ", hash == std::string::npos ? 0 : hash);
            // An error without both marks is kept whole, under an empty pointer, rather than
            // dropped.
            if (hash == std::string::npos || colon == std::string::npos)
                found.push_back({charactersFile, "", e});
            else
                found.push_back({charactersFile, e.substr(hash + 1, colon - hash - 1), e.substr(colon + 2)});
        }
        problems.Append(found);  // ParseCharacters logged each
    } else {
        // The agents have no built-in defaults, so the list stays empty in this case.
        problems.Add(charactersFile, "", "cannot be read: " + why);
    }
    return menu;
}

}  // namespace fl::content
