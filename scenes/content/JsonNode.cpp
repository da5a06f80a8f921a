/*
 * Walks a parsed JSON document and copies checked values out of it, reporting what does not fit at
 * its JSON pointer. A reader starts from a root node over the document, steps down with Child or
 * ForEach and reads fields by key; these lookups go through Find, which also records the key as
 * known. Finish reports the keys nobody asked for, so it must come after the last read on that
 * object. Nodes point into the document and share one problem list, so both must outlive them.
 */
#include "scenes/content/JsonNode.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/JsonFile.h"


namespace fl::content {

using nlohmann::json;

namespace {

// The stream's default of six significant digits keeps messages short: 0.1 prints as 0.1, where
// std::to_string gives 0.100000.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

const char* TypeName(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return "a bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

}  // namespace


bool JsonNode::ExpectObject(std::string_view what) const {
    if (value_->is_object()) return true;
    Problem("expected " + std::string(what) + " (a JSON object), found " + TypeName(*value_));
    return false;
}

// Does not mark the key as known, so a key that is tested but never read is still reported by
// Finish.
bool JsonNode::Has(std::string_view key) const {
    return value_->is_object() && value_->find(key) != value_->end();
}

// Keeps each key once, in the order first asked for, which is the order Finish lists them in.
void JsonNode::Known(std::string_view key) {
    if (std::find(known_.begin(), known_.end(), key) == known_.end()) known_.emplace_back(key);
}

const json* JsonNode::Find(std::string_view key, bool required, std::string_view expected) {
    // Recorded before the lookup, so an optional key that is absent still shows up among the names
    // Finish expects.
    Known(key);
    // No problem is added here, even for a required key: ExpectObject is the call that reports a
    // wrong type.
    if (!value_->is_object()) return nullptr;
    auto it = value_->find(key);
    if (it == value_->end()) {
        if (required) Problem(key, "missing; expected " + std::string(expected));
        return nullptr;
    }
    // An explicit null counts as present, so the typed reads refuse it as a wrong type even where
    // the field is optional.
    return &*it;
}

std::optional<JsonNode> JsonNode::Child(std::string_view key, bool required, std::string_view expected) {
    const json* v = Find(key, required, expected.empty() ? "a value" : expected);
    if (!v) return std::nullopt;
    // The child starts with no known keys and needs its own Finish.
    return JsonNode(*v, file_, PointerOf(key), *problems_);
}

// The caller must make sure this is an array with more than index elements; nothing is checked
// here.
JsonNode JsonNode::Element(size_t index) const {
    return JsonNode((*value_)[index], file_, pointer_ + "/" + std::to_string(index), *problems_);
}

bool JsonNode::Read(std::string_view key, float& out, Range range, bool required) {
    const json* v = Find(key, required, range.Describe());
    if (!v) return false;
    if (!v->is_number()) {
        Problem(key, "expected " + range.Describe() + ", found " + TypeName(*v));
        return false;
    }
    // Compared as a double, before narrowing to float can round the value across a bound.
    const double d = v->get<double>();
    if (!std::isfinite(d) || !range.Contains(d)) {
        Problem(key, "expected " + range.Describe() + ", found " + Number(d));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonNode::Read(std::string_view key, int& out, Range range, bool required) {
    const std::string expected = "a whole number" + (range.Describe() == "a number" ? std::string()
                                                      : " (" + range.Describe() + ")");
    const json* v = Find(key, required, expected);
    if (!v) return false;
    // Goes by how the number is written: 3 passes, while 3.0 is held as a float and refused.
    if (!v->is_number_integer()) {
        Problem(key, "expected " + expected + ", found " +
                         (v->is_number() ? Number(v->get<double>()) : std::string(TypeName(*v))));
        return false;
    }
    const int64_t i = v->get<int64_t>();
    // The limits are tested on the 64-bit value, so 3000000000 is reported instead of being
    // changed by the cast.
    if (i < INT32_MIN || i > INT32_MAX || !range.Contains(static_cast<double>(i))) {
        Problem(key, "expected " + expected + ", found " + std::to_string(i));
        return false;
    }
    out = static_cast<int>(i);
    return true;
}

bool JsonNode::Read(std::string_view key, bool& out, bool required) {
    const json* v = Find(key, required, "true or false");
    if (!v) return false;
    if (!v->is_boolean()) {
        Problem(key, std::string("expected true or false, found ") + TypeName(*v));
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool JsonNode::Read(std::string_view key, std::string& out, bool required) {
    const json* v = Find(key, required, "a string");
    if (!v) return false;
    if (!v->is_string()) {
        Problem(key, std::string("expected a string, found ") + TypeName(*v));
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool JsonNode::ReadVector3(std::string_view key, Vector3& out, bool required) {
    const json* v = Find(key, required, "[x, y, z], three numbers");
    if (!v) return false;
    if (!v->is_array() || v->size() != 3 || !std::all_of(v->begin(), v->end(), [](const json& e) {
            return e.is_number() && std::isfinite(e.get<double>());
        })) {
        Problem(key, "expected [x, y, z], three numbers");
        return false;
    }
    // Assigned only after all three elements passed, so a bad one cannot leave a half-written
    // vector.
    out = Vector3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    return true;
}

bool JsonNode::ReadInterval(std::string_view key, float& a, float& b, Range range, bool required) {
    const std::string expected = "[min, max], two numbers with min <= max, each " + range.Describe();
    const json* v = Find(key, required, expected);
    if (!v) return false;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
        Problem(key, "expected " + expected);
        return false;
    }
    const double lo = (*v)[0].get<double>(), hi = (*v)[1].get<double>();
    // Equal ends are allowed: with both in range, [2, 2] gives a fixed value and [3, 2] is
    // refused. The negated form would also refuse a NaN.
    if (!(lo <= hi) || !range.Contains(lo) || !range.Contains(hi)) {
        Problem(key, "expected " + expected + ", found [" + Number(lo) + ", " + Number(hi) + "]");
        return false;
    }
    a = static_cast<float>(lo);
    b = static_cast<float>(hi);
    return true;
}

bool JsonNode::ReadStrings(std::string_view key, std::vector<std::string>& out, bool required) {
    const json* v = Find(key, required, "an array of names");
    if (!v) return false;
    if (!v->is_array()) {
        Problem(key, std::string("expected an array of names, found ") + TypeName(*v));
        return false;
    }
    // A given array replaces the list already in out, and [] empties it; a value of another type
    // leaves it as it was.
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        // A bad name costs only itself: ["a", "", "b"] yields a and b, reports index 1 and still
        // returns true.
        if (!e.is_string() || e.get<std::string>().empty()) {
            problems_->Add(file_, PointerOf(key) + "/" + std::to_string(i), "expected a non-empty name");
            continue;
        }
        out.push_back(e.get<std::string>());
    }
    return true;
}

bool JsonNode::ForEach(std::string_view key, const std::function<void(JsonNode&, size_t)>& each, bool required,
                       std::string_view expected) {
    const json* v = Find(key, required, expected);
    if (!v) return false;
    if (!v->is_array()) {
        Problem(key, "expected " + std::string(expected) + ", found " + TypeName(*v));
        return false;
    }
    const std::string at = PointerOf(key);
    for (size_t i = 0; i < v->size(); ++i) {
        // The node lives for this one call, so the callback must not keep it, and must call Finish
        // itself if unknown keys matter.
        JsonNode element((*v)[i], file_, at + "/" + std::to_string(i), *problems_);
        each(element, i);
    }
    return true;
}

void JsonNode::Finish() {
    if (!value_->is_object()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        const std::string& key = it.key();
        // Keys with a leading underscore are never reported, so a note such as "_comment" can sit
        // beside the fields.
        if (!key.empty() && key.front() == '_') continue;
        if (std::find(known_.begin(), known_.end(), key) != known_.end()) continue;
        std::string list;
        for (const auto& k : known_) list += (list.empty() ? "" : ", ") + k;
        Problem(key, "unknown field; expected one of: " + list);
    }
}

// Each failure adds one problem with an empty pointer, meaning the whole document, and returns
// nullopt.
std::optional<json> ParseJsonFile(const std::string& path, const std::string& shownName, ContentProblems& problems) {
    std::error_code ec;
    // With an error_code the test does not throw on a file system error; such a path is treated as
    // missing.
    if (!std::filesystem::exists(path, ec)) {
        problems.Add(shownName, "", "cannot be read; expected a JSON file at " + path);
        return std::nullopt;
    }
    // Bounded: a FIFO, a device or a huge file in the content is refused, not read.
    std::string error;
    const JsonLimits limits = JsonLimits::Content();
    const auto text = ReadBoundedFile(path, limits.maxBytes, error);
    if (!text) {
        problems.Add(shownName, "", error);
        return std::nullopt;
    }
    // Measured on the text, so a document nested too deeply is refused before a tree is built from
    // it.
    if (auto deep = NestingProblem(*text, limits.maxDepth)) {
        problems.Add(shownName, "", "refused: " + *deep);
        return std::nullopt;
    }
    // The false turns exceptions off: bad text comes back as a discarded value.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        // Parse again with exceptions on, only to say where it broke.
        std::string where = "not valid JSON";
        try {
            json again = json::parse(*text);
        } catch (const json::exception& e) {  // parse errors, and numbers out of range
            where = std::string("not valid JSON (") + e.what() + ")";
        }
        problems.Add(shownName, "", where);
        return std::nullopt;
    }
    return doc;
}

}  // namespace fl::content
