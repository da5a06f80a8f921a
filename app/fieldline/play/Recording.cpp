/*
 * Turns a run's starting state and its stream of input into tagged text lines and reads them back
 * into a Recording. A RecordingWriter expects Open first, which writes the magic line and the
 * header; events and steps follow as they happen, and End writes the closing line and closes the
 * file. Read walks the same grammar one line at a time, splitting off the tag and checking the
 * rest, and gives up at the first bad line. The device and optional-text helpers come in pairs,
 * one for each direction, so a key changed in a writer must change in its reader too.
 * RestorePreference puts one saved preference back into a store under its original type.
 */
#include "app/fieldline/play/Recording.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/storage/PreferencesStore.h"

namespace fl::app {

namespace {

// Read compares the whole first line with this text, so changing it makes existing recordings
// unreadable.
constexpr const char* kMagic = "fieldline-recording 1";

// The ordered JSON type keeps keys in the order listed here. safeArea is a plain array, x, y,
// width, height, which DeviceFromJson picks apart by position.
nlohmann::ordered_json DeviceJson(const DeviceProfile& d) {
    return {{"name", d.name},
            {"model", d.model},
            {"screenWidth", d.screenWidth},
            {"screenHeight", d.screenHeight},
            {"dpi", d.dpi},
            {"refreshRateNumerator", d.refreshRateNumerator},
            {"refreshRateDenominator", d.refreshRateDenominator},
            {"safeArea", {d.safeArea.x, d.safeArea.y, d.safeArea.width, d.safeArea.height}},
            {"systemMemoryMB", d.systemMemoryMB},
            {"graphicsMemoryMB", d.graphicsMemoryMB},
            {"processorCount", d.processorCount}};
}

// A missing key or a value of the wrong type throws here; Read's header step catches it and turns
// it into an error message. Ranges are not looked at here: Read calls RangeProblem on the result.
DeviceProfile DeviceFromJson(const nlohmann::json& j) {
    DeviceProfile d;
    d.name = j.at("name").get<std::string>();
    d.model = j.at("model").get<std::string>();
    d.screenWidth = j.at("screenWidth").get<int>();
    d.screenHeight = j.at("screenHeight").get<int>();
    d.dpi = j.at("dpi").get<float>();
    d.refreshRateNumerator = j.at("refreshRateNumerator").get<int>();
    d.refreshRateDenominator = j.at("refreshRateDenominator").get<int>();
    const auto& s = j.at("safeArea");
    d.safeArea = Rect{s.at(0).get<float>(), s.at(1).get<float>(), s.at(2).get<float>(), s.at(3).get<float>()};
    d.systemMemoryMB = j.at("systemMemoryMB").get<int>();
    d.graphicsMemoryMB = j.at("graphicsMemoryMB").get<int>();
    d.processorCount = j.at("processorCount").get<int>();
    return d;
}

// An absent text becomes JSON null and an empty one becomes "", so the two stay distinct when read
// back.
nlohmann::ordered_json OptionalText(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

// A missing key counts the same as null. A value that is present but not a string throws, for the
// caller to catch.
std::optional<std::string> TextOrNull(const nlohmann::json& j, const char* key) {
    if (!j.contains(key) || j.at(key).is_null()) return std::nullopt;
    return j.at(key).get<std::string>();
}

}  // namespace

// Writes only what is known before the run starts; any events, steps, end frame or end hashes in
// `header` are ignored. An existing file of that name is emptied.
bool RecordingWriter::Open(const std::filesystem::path& file, const Recording& header, std::string& error) {
    file_ = file;
    std::error_code ec;
    // The error code is dropped on purpose: if the folder could not be made, opening the file
    // below fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + file.string();
        return false;
    }
    nlohmann::ordered_json prefs = nlohmann::ordered_json::array();
    // Each preference is a two-element array [key, value], in the order given; Read takes them by
    // index.
    for (const auto& [key, value] : header.prefs) prefs.push_back({key, value});
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    for (const auto& [name, content] : header.files) files[name] = content;
    const nlohmann::ordered_json j = {{"seed", header.seed},
                                      {"levels", header.levels},
                                      {"skill", header.skill},
                                      {"flow", header.flow},
                                      {"device", DeviceJson(header.device)},
                                      {"backend",
                                       {{"defaultName", header.backend.defaultName},
                                        {"defaultText", OptionalText(header.backend.defaultText)},
                                        {"overrideName", OptionalText(header.backend.overrideName)},
                                        {"overrideText", OptionalText(header.backend.overrideText)},
                                        {"offline", header.backend.offline}}},
                                      {"prefs", prefs},
                                      {"files", files},
                                      {"contentHash", header.contentHash}};
    // dump() without an indent stays on one line and escapes line breaks inside strings, so data
    // files of many lines still fit the one-record-per-line format. The flush pushes the header
    // out before the run begins.
    out_ << kMagic << "\nheader " << j.dump() << "\n";
    out_.flush();
    return true;
}

void RecordingWriter::Event(const InputEvent& e) {
    if (out_) out_ << "event " << ToLine(e) << "\n";
}

void RecordingWriter::Step(int64_t frame, double seconds) {
    if (!out_) return;
    // The shortest round-trip form of a double takes at most 24 characters, so 32 is enough; 1/60
    // becomes 0.016666666666666666. to_chars adds no terminating zero, hence the explicit length
    // when the text is written.
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, seconds);
    if (ec != std::errc()) return;
    out_ << "step " << frame << ' ' << std::string_view(text, static_cast<size_t>(end - text)) << "\n";
}

// Without an inner clock the frames are fixed at 1/60 s. The sink hears of a step before the
// caller gets it, and the counter advances even without a sink. Numbers run 0, 1, 2 without gaps,
// which is what Read demands of step lines.
double StepRecorder::NextFrameSeconds() {
    const double seconds = inner_ ? inner_->NextFrameSeconds() : 1.0 / 60.0;
    if (sink_) sink_(frame_, seconds);
    ++frame_;
    return seconds;
}

// This line is what sets endFrame on reading, so a file without it reads as a run that did not
// finish. The file is closed afterwards and isOpen() turns false.
void RecordingWriter::End(int64_t frame, const std::string& worldHash, const std::string& prefsHash) {
    if (!out_) return;
    const nlohmann::ordered_json j = {{"frame", frame}, {"worldHash", worldHash}, {"prefsHash", prefsHash}};
    out_ << "end " << j.dump() << "\n";
    out_.flush();
    out_.close();
}

std::optional<Recording> Recording::Read(const std::filesystem::path& file, std::string& error) {
    // A FIFO would hang the read and a device never end it; a recording is a regular file.
    std::error_code ec;
    // A file of exactly maxBytes is accepted. The trailing `ec` test also refuses a file whose
    // size could not be determined.
    if (!std::filesystem::is_regular_file(file, ec) ||
        std::filesystem::file_size(file, ec) > JsonLimits::Recording().maxBytes || ec) {
        error = "cannot read the recording " + file.string() + ": not a regular file of at most " +
                std::to_string(JsonLimits::Recording().maxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the recording " + file.string();
        return std::nullopt;
    }
    Recording r;
    std::string line;
    int number = 0;
    bool header = false;
    // Blank lines are counted too, so the number in the message is the one an editor shows.
    auto fail = [&](const std::string& why) -> std::optional<Recording> {
        error = file.string() + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        // Lets a file with CRLF line ends read like one with LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != kMagic) return fail("not a fieldline recording (expected '" + std::string(kMagic) + "')");
            continue;
        }
        if (line.empty()) continue;
        // Splits at the first space only: "step 4 0.02" gives the tag "step" and the rest "4
        // 0.02". A line without a space is all tag with an empty rest.
        const auto space = line.find(' ');
        const std::string tag = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        // Nesting is checked before the parser sees the text. Only these two records carry JSON.
        if (tag == "header" || tag == "end")
            if (auto deep = NestingProblem(rest, JsonLimits::Recording().maxDepth))
                return fail("bad " + tag + ": " + *deep);
        if (tag == "header") {
            // Parse errors, missing keys and wrong types all land in the catch below, and the
            // half-filled recording is dropped with the failed return.
            try {
                const auto j = nlohmann::json::parse(rest);
                r.seed = j.at("seed").get<uint64_t>();
                r.levels = j.at("levels").get<int>();
                r.skill = j.at("skill").get<std::string>();
                // Recordings made before the second flow existed played the main one.
                r.flow = j.value("flow", std::string("main"));
                if (r.flow != "main" && r.flow != "sniper") return fail("bad header: flow \"" + r.flow + "\"");
                r.device = DeviceFromJson(j.at("device"));
                // A recording is outside input too: its phone gets the checks a device file gets.
                if (const std::string problem = r.device.RangeProblem(); !problem.empty())
                    return fail("bad header: device " + problem);
                const auto& b = j.at("backend");
                r.backend.defaultName = b.at("defaultName").get<std::string>();
                r.backend.defaultText = TextOrNull(b, "defaultText");
                r.backend.overrideName = TextOrNull(b, "overrideName");
                r.backend.overrideText = TextOrNull(b, "overrideText");
                r.backend.offline = b.at("offline").get<bool>();
                for (const auto& entry : j.at("prefs"))
                    r.prefs.emplace_back(entry.at(0).get<std::string>(), entry.at(1).get<std::string>());
                for (const auto& [name, content] : j.at("files").items()) r.files[name] = content.get<std::string>();
                r.contentHash = j.value("contentHash", "");
            } catch (const std::exception& e) {
                return fail(std::string("bad header: ") + e.what());
            }
            header = true;
        } else if (tag == "event") {
            if (!header) return fail("an event before the header");
            std::string why;
            auto e = FromLine(rest, &why);
            if (!e) return fail("bad event: " + why);
            // Several events may share a frame: 5, 5, 7 passes, while 7 followed by 6 is refused.
            if (!r.events.empty() && e->frame < r.events.back().frame) return fail("events out of frame order");
            r.events.push_back(*e);
        } else if (tag == "step") {
            if (!header) return fail("a step before the header");
            // Frames in order from 0, so step i is frame i's; a step that could not be a frame's
            // time would end a replay early or stall it.
            int64_t frame = -1;
            double seconds = -1;
            const auto gap = rest.find(' ');
            const char* first = rest.data();
            const char* last = rest.data() + rest.size();
            if (gap == std::string::npos) return fail("bad step: expected '<frame> <seconds>'");
            auto f = std::from_chars(first, first + gap, frame);
            auto s = std::from_chars(first + gap + 1, last, seconds);
            // Both numbers must use up their text completely, so "3x 0.016" and "3 0.016 s" fail,
            // as does a line ending right after the space.
            if (f.ec != std::errc() || f.ptr != first + gap || s.ec != std::errc() || s.ptr != last)
                return fail("bad step: expected '<frame> <seconds>'");
            // With two steps stored only frame 2 is accepted; a 1 would be a repeat and a 3 would
            // leave a hole, shifting later steps onto the wrong frames.
            if (frame != static_cast<int64_t>(r.steps.size()))
                return fail("step of frame " + std::to_string(frame) + " where frame " +
                            std::to_string(r.steps.size()) + " was due");
            // from_chars accepts "nan" and "inf", and a NaN would slip past both comparisons, so
            // isfinite is needed. 0 and 1 themselves are allowed.
            if (!std::isfinite(seconds) || seconds < 0 || seconds > 1)
                return fail("bad step: " + std::to_string(seconds) + " s is no frame's time");
            r.steps.push_back(seconds);
        } else if (tag == "end") {
            try {
                const auto j = nlohmann::json::parse(rest);
                // The frame is required, while a missing hash simply stays empty.
                r.endFrame = j.at("frame").get<int64_t>();
                r.worldHash = j.value("worldHash", "");
                r.prefsHash = j.value("prefsHash", "");
            } catch (const std::exception& e) {
                return fail(std::string("bad end line: ") + e.what());
            }
        } else {
            return fail("unknown record '" + tag + "'");
        }
    }
    if (number == 0) {
        error = file.string() + ": empty, not a fieldline recording";
        return std::nullopt;
    }
    // Also catches a file holding just the magic line, or an end line with no header. A header
    // alone is enough for a valid recording.
    if (!header) {
        error = file.string() + ": no header line";
        return std::nullopt;
    }
    return r;
}

bool RestorePreference(PreferencesStore& store, const std::string& key, const std::string& typedValue) {
    // Only the first colon separates, so "string:a:b" stores "a:b" and "string:" stores an empty
    // text.
    const auto colon = typedValue.find(':');
    if (colon == std::string::npos) return false;
    const std::string type = typedValue.substr(0, colon);
    const std::string value = typedValue.substr(colon + 1);
    const char* first = value.data();
    const char* last = value.data() + value.size();
    if (type == "int") {
        int v = 0;
        auto [p, ec] = std::from_chars(first, last, v);
        // The whole value must be a number that fits: "int:3x", "int:" and "int:3000000000" (too
        // large for a 32-bit int) return false and leave the store untouched.
        if (ec != std::errc() || p != last) return false;
        store.SetInt(key, v);
        return true;
    }
    if (type == "float") {
        float v = 0;
        auto [p, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || p != last) return false;
        store.SetFloat(key, v);
        return true;
    }
    if (type == "string") {
        store.SetString(key, value);
        return true;
    }
    return false;
}

}  // namespace fl::app
