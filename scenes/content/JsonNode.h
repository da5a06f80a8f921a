#pragma once
// Reading designer values out of a JSON document with the place of every value at hand, so a
// bad value is reported as "file#/pointer: what was expected" and skipped while the reader
// goes on. Every Read names a key the object may have; Finish reports the keys nobody asked
// for (a misspelt field would otherwise be ignored in silence). Keys that begin with "_" are
// notes for designers and always allowed.
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Design.h"
#include "engine/math/Vector3.h"
#include "scenes/content/ContentProblem.h"

namespace fl::content {

// Ranges are the design tables' own, so a table's bounds and a loader's read the same way.
using design::AtLeast;
using design::Between;
using design::Range;

template <class E>
using EnumNames = std::span<const std::pair<std::string_view, E>>;

class JsonNode {
public:
    JsonNode(const nlohmann::json& value, std::string file, std::string pointer, ContentProblems& problems)
        : value_(&value), file_(std::move(file)), pointer_(std::move(pointer)), problems_(&problems) {}

    const nlohmann::json& value() const { return *value_; }
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    ContentProblems& problems() const { return *problems_; }
    std::string PointerOf(std::string_view key) const { return pointer_ + "/" + PointerToken(key); }

    void Problem(std::string what) const { problems_->Add(file_, pointer_, std::move(what)); }
    void Problem(std::string_view key, std::string what) const { problems_->Add(file_, PointerOf(key), std::move(what)); }

    // False (with a problem naming `what`) when this node is not an object.
    bool ExpectObject(std::string_view what) const;
    bool Has(std::string_view key) const;
    // The value at `key`; nullopt when absent (a problem when `required`).
    std::optional<JsonNode> Child(std::string_view key, bool required = false, std::string_view expected = {});
    JsonNode Element(size_t index) const;

    // Each Read: true when the key is present and valid (out written); false when it is
    // absent (a problem only when required) or invalid (a problem; out keeps its value).
    bool Read(std::string_view key, float& out, Range range = {}, bool required = false);
    bool Read(std::string_view key, int& out, Range range = {}, bool required = false);
    bool Read(std::string_view key, bool& out, bool required = false);
    bool Read(std::string_view key, std::string& out, bool required = false);
    // [x, y, z] numbers.
    bool ReadVector3(std::string_view key, Vector3& out, bool required = false);
    // [a, b] numbers with a <= b.
    bool ReadInterval(std::string_view key, float& a, float& b, Range range = {}, bool required = false);
    // An array of non-empty strings; an entry of another type is reported and left out.
    bool ReadStrings(std::string_view key, std::vector<std::string>& out, bool required = false);
    template <class E>
    bool ReadEnum(std::string_view key, E& out, EnumNames<E> names, bool required = false) {
        std::string text;
        if (!Read(key, text, required)) return false;
        for (const auto& [name, value] : names) {
            if (name == text) {
                out = value;
                return true;
            }
        }
        std::string list;
        for (const auto& entry : names) list += (list.empty() ? "" : ", ") + std::string("\"") + std::string(entry.first) + "\"";
        Problem(key, "expected one of " + list + ", not \"" + text + "\"");
        return false;
    }
    // Calls `each` for every element of the array at `key`; false when it is absent or not
    // an array.
    bool ForEach(std::string_view key, const std::function<void(JsonNode&, size_t)>& each, bool required = false,
                 std::string_view expected = "an array");

    // Reports the keys of this object that no Read, Child or ForEach named.
    void Finish();

private:
    void Known(std::string_view key);
    const nlohmann::json* Find(std::string_view key, bool required, std::string_view expected);

    const nlohmann::json* value_;
    std::string file_;
    std::string pointer_;
    ContentProblems* problems_;
    std::vector<std::string> known_;
};

// Parses a whole file; nullopt (with a problem) when it cannot be read or is not JSON.
// `shownName` is how problems name the file.
std::optional<nlohmann::json> ParseJsonFile(const std::string& path, const std::string& shownName,
                                            ContentProblems& problems);

}  // namespace fl::content
