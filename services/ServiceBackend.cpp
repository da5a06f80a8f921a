/*
 * Turns JSON text into the settings that say how the services behave in a run, by laying one
 * file's keys over the values already held. ForRun starts from the built-in defaults, merges the
 * default file, then the override, and applies the offline switch last, so later steps win.
 * MergeFile reads the text within a size limit, MergeJson checks its depth and parses it, and a
 * Reader then walks the document and writes straight into the backend. A refused value leaves its
 * field alone, and the message goes both to the log and to the backend's error list. The name
 * functions double as the file's vocabulary, so changing a returned string can change what a file
 * may contain.
 */
#include "services/ServiceBackend.h"
#include "engine/core/JsonPointer.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "services/firebase/DateTime.h"

namespace fl {

using Json = nlohmann::json;

// ParseOutcome compares against these strings, so they are the spellings a file must use as well
// as the text shown in messages. The return after the switch only serves a value outside the
// enumerators.
std::string_view ToString(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::Success: return "success";
        case FetchOutcome::Failure: return "failure";
        case FetchOutcome::Throttled: return "throttled";
    }
    return "failure";
}

// The index is clamped to the list, so the last entry repeats: with {Failure, Success}, fetch 0
// fails, fetch 1 succeeds, and fetch 7 becomes min(7, 1) = 1 and succeeds too. The empty case must
// be answered first, because size() - 1 would wrap around to a huge number.
FetchOutcome RemoteConfigBackend::OutcomeOfFetch(int index) const {
    if (fetchOutcomes.empty()) return FetchOutcome::Success;
    if (index < 0) index = 0;
    return fetchOutcomes[std::min<size_t>(static_cast<size_t>(index), fetchOutcomes.size() - 1)];
}

namespace {

// Searches through ToString instead of keeping a second table, so reading and printing cannot
// drift apart. The match is exact and case-sensitive: "Success" gives nullopt. A new outcome has
// to be added to this list as well before a file can name it.
std::optional<FetchOutcome> ParseOutcome(std::string_view name) {
    for (FetchOutcome o : {FetchOutcome::Success, FetchOutcome::Failure, FetchOutcome::Throttled})
        if (ToString(o) == name) return o;
    return std::nullopt;
}

std::string PointerToken(std::string_view key) { return JsonPointerToken(key); }

// Compact one-line form of a value for messages. The replace handler keeps dump from throwing on
// text that is not valid UTF-8. Length is counted in bytes: a 61-byte dump is cut to 57 and gains
// three dots, making 60.
std::string Shown(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// Reads one file's keys over a backend, reporting each problem with the file and pointer.
class Reader {
public:
    // Keeps a reference to the backend, which must therefore outlive the reader; the file name is
    // copied and only serves messages.
    Reader(ServiceBackend& backend, std::string file) : b_(backend), file_(std::move(file)) {}

    // Keys are handled independently, so one bad value does not stop the others from being taken.
    // The JSON library's default object is sorted by key, so messages come in alphabetical order,
    // not in the order of the file.
    void Root(const Json& doc) {
        if (!doc.is_object()) {
            Error("", "expected an object", doc, "nothing taken from the file");
            return;
        }
        for (const auto& [key, value] : doc.items()) {
            const std::string at = "/" + PointerToken(key);
            if (key == "internetReachable")
                Bool(at, value, b_.internetReachable);
            else if (key == "clockStart")
                Clock(at, value);
            else if (key == "latencyJitterMs")
                Int(at, value, b_.latencyJitterMs, 0, 60'000);
            else if (key == "firebase")
                Firebase(at, value);
            else if (key == "remoteConfig")
                RemoteConfig(at, value);
            else if (key == "appMetrica")
                AppMetrica(at, value);
            else if (key == "outages")
                Outages(at, value);
            else if (key == "ads")
                Ads(at, value);
            else if (key == "consent")
                Consent(at, value);
            else
                Unknown(at);
        }
    }

private:
    // The last argument tells the user what stays in force, so callers build it from the value
    // currently held. A typical result is "services.json: /latencyJitterMs: expected a whole
    // number from 0 to 60000; got -5; using 0". An empty pointer, meaning the whole document, is
    // shown as "/".
    void Error(const std::string& at, const std::string& expected, const Json& got, const std::string& kept) {
        if (quiet_) return;
        std::string message = file_ + ": " + (at.empty() ? "/" : at) + ": " + expected + "; got " + Shown(got) +
                              "; " + kept;
        Log::Error(message);
        b_.errors.push_back(std::move(message));
    }
    // Logged as a warning, yet stored in the same list as the errors, so a non-empty list does not
    // by itself mean that a value was refused.
    void Unknown(const std::string& at) {
        if (quiet_) return;
        std::string message = file_ + ": " + at + ": unknown key, ignored";
        Log::Warning(message);
        b_.errors.push_back(std::move(message));
    }
    // Guard for the section readers: on false the message is already out and the caller just
    // returns, leaving its whole section unchanged.
    bool Object(const std::string& at, const Json& value) {
        if (value.is_object()) return true;
        Error(at, "expected an object", value, "kept what it held");
        return false;
    }

    // Nothing is converted: 1 and "true" are both refused, and the message names the value that
    // stays.
    void Bool(const std::string& at, const Json& value, bool& out) {
        if (value.is_boolean())
            out = value.get<bool>();
        else
            Error(at, "expected true or false", value, std::string("using ") + (out ? "true" : "false"));
    }
    // Both bounds are inclusive. A number written as 5.0 is a floating-point value to the JSON
    // library and is refused. The range is tested in 64 bits before the cast, so 4294967296 is
    // reported instead of being cut down to 0.
    void Int(const std::string& at, const Json& value, int& out, int min, int max) {
        if (value.is_number_integer() && value.get<int64_t>() >= min && value.get<int64_t>() <= max) {
            out = static_cast<int>(value.get<int64_t>());
            return;
        }
        Error(at, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max), value,
              "using " + std::to_string(out));
    }
    // A value that is not a string and a string that does not parse both leave the optional empty,
    // so they share one message, which prints the held start time in ISO form.
    void Clock(const std::string& at, const Json& value) {
        std::optional<firebase::DateTime> time;
        if (value.is_string()) time = firebase::DateTime::ParseIso(value.get<std::string>());
        if (time) {
            b_.clockStartUnixMs = time->unixMilliseconds;
            return;
        }
        Error(at, "expected a UTC time as \"yyyy-MM-ddTHH:mm:ssZ\"", value,
              "using " + firebase::DateTime{b_.clockStartUnixMs}.ToIsoString());
    }

    // Takes a small table from key to destination field, so sections with different latencies
    // share one loop. The pointers lead into the backend and are used only during the call. The
    // upper limit of 600,000 ms is ten minutes.
    void Latencies(const std::string& at, const Json& value,
                   std::initializer_list<std::pair<const char*, int*>> fields) {
        if (!Object(at, value)) return;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            int* target = nullptr;
            for (const auto& [name, field] : fields)
                if (key == name) target = field;
            if (target)
                Int(here, item, *target, 0, 600'000);
            else
                Unknown(here);
        }
    }

    void Firebase(const std::string& at, const Json& value) {
        if (!Object(at, value)) return;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            if (key == "dependencyStatus") {
                std::optional<firebase::DependencyStatus> status;
                if (item.is_string()) status = firebase::ParseDependencyStatus(item.get<std::string>());
                if (status) {
                    b_.firebase.dependencyStatus = *status;
                } else {
                    std::string names;
                    // Lists the accepted names by counting through the enum, which relies on its
                    // values running from 0 without gaps and on UnavailableOther being the last. A
                    // status added after that one would be missing from the message.
                    for (int i = 0; i <= static_cast<int>(firebase::DependencyStatus::UnavailableOther); ++i)
                        names += (i ? ", " : "") +
                                 std::string(firebase::ToString(static_cast<firebase::DependencyStatus>(i)));
                    Error(here, "expected one of " + names, item,
                          "using " + std::string(firebase::ToString(b_.firebase.dependencyStatus)));
                }
            } else if (key == "latencyMs") {
                Latencies(here, item, {{"checkDependencies", &b_.firebase.checkDependenciesMs}});
            } else {
                Unknown(here);
            }
        }
    }

    // Accepts one name or a list, and always replaces the held list instead of adding to it. A
    // single name becomes a list of one, which OutcomeOfFetch then repeats for all fetches.
    void Outcomes(const std::string& at, const Json& value) {
        const std::string expected = "expected \"success\", \"failure\", \"throttled\" or a non-empty list of them";
        const std::string kept = "using " + Shown(OutcomeJson());
        if (value.is_string()) {
            if (auto o = ParseOutcome(value.get<std::string>())) {
                b_.remoteConfig.fetchOutcomes = {*o};
                return;
            }
            Error(at, expected, value, kept);
            return;
        }
        // An empty list is refused here because OutcomeOfFetch would read it as success
        // throughout.
        if (!value.is_array() || value.empty()) {
            Error(at, expected, value, kept);
            return;
        }
        // Collected in a local list and moved over only once all entries are valid, so ["failure",
        // "oops"] changes nothing and reports the pointer ending in /1.
        std::vector<FetchOutcome> outcomes;
        for (size_t i = 0; i < value.size(); ++i) {
            std::optional<FetchOutcome> o;
            if (value[i].is_string()) o = ParseOutcome(value[i].get<std::string>());
            if (!o) {
                Error(at + "/" + std::to_string(i), "expected \"success\", \"failure\" or \"throttled\"", value[i],
                      kept);
                return;
            }
            outcomes.push_back(*o);
        }
        b_.remoteConfig.fetchOutcomes = std::move(outcomes);
    }
    // Shows the held outcomes the way a file would write them: a lone outcome as a plain string,
    // otherwise a list.
    Json OutcomeJson() const {
        Json list = Json::array();
        for (FetchOutcome o : b_.remoteConfig.fetchOutcomes) list.push_back(std::string(ToString(o)));
        return list.size() == 1 ? list[0] : list;
    }

    // Merges key by key, so server values from an earlier file survive unless this one names them.
    // Everything is stored as text: true becomes "true" and 12.5 becomes "12.5". When an entry is
    // refused, count is asked before the map is indexed, because indexing an absent key would
    // insert it.
    void Values(const std::string& at, const Json& value) {
        if (!Object(at, value)) return;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            auto& values = b_.remoteConfig.values;
            if (item.is_null())
                values.erase(key);  // an override removes a server value this way
            else if (item.is_boolean())
                values[key] = item.get<bool>() ? "true" : "false";
            else if (item.is_number())
                values[key] = item.dump();
            else if (item.is_string())
                values[key] = item.get<std::string>();
            else
                Error(here, "expected a boolean, a number, a string or null", item,
                      values.count(key) ? "kept \"" + values[key] + "\"" : "the key stays absent");
        }
    }

    // The throttle time may run from 0 to 604,800 seconds, which is seven days.
    void RemoteConfig(const std::string& at, const Json& value) {
        if (!Object(at, value)) return;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            if (key == "fetchOutcome")
                Outcomes(here, item);
            else if (key == "throttleSeconds")
                Int(here, item, b_.remoteConfig.throttleSeconds, 0, 7 * 86'400);
            else if (key == "values")
                Values(here, item);
            else if (key == "latencyMs")
                Latencies(here, item,
                          {{"fetch", &b_.remoteConfig.fetchMs},
                           {"activate", &b_.remoteConfig.activateMs},
                           {"setDefaults", &b_.remoteConfig.setDefaultsMs}});
            else
                Unknown(here);
        }
    }

    void AppMetrica(const std::string& at, const Json& value) {
        if (!Object(at, value)) return;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            if (key == "present")
                Bool(here, item, b_.appMetrica.present);
            else
                Unknown(here);
        }
    }

    // Whole numbers are accepted as well as fractions, and both bounds are inclusive. Numbers in
    // the message go through the JSON printer, which gives 0.001 where std::to_string would give
    // 0.001000.
    void Number(const std::string& at, const Json& value, double& out, double min, double max) {
        if (value.is_number() && value.get<double>() >= min && value.get<double>() <= max) {
            out = value.get<double>();
            return;
        }
        Error(at, "expected a number from " + Shown(Json(min)) + " to " + Shown(Json(max)), value,
              "using " + Shown(Json(out)));
    }
    // The limit counts bytes, so non-ASCII text reaches it with fewer visible characters. An empty
    // string is accepted.
    void Text(const std::string& at, const Json& value, std::string& out, size_t maxLength = 64) {
        if (value.is_string() && value.get<std::string>().size() <= maxLength) {
            out = value.get<std::string>();
            return;
        }
        Error(at, "expected a text of at most " + std::to_string(maxLength) + " characters", value,
              "using \"" + out + "\"");
    }
    // One of the given names; false (logged) when the value is not one of them.
    template <class E>
    void Choice(const std::string& at, const Json& value, E& out,
                std::initializer_list<std::pair<const char*, E>> names) {
        // One pass does two jobs: it looks for the match and, in case there is none, gathers the
        // allowed names and the name of the value now held. If the held value is not in the table,
        // the message shows an empty name.
        std::string list, current;
        for (const auto& [name, e] : names) {
            if (value.is_string() && value.get<std::string>() == name) {
                out = e;
                return;
            }
            list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
            if (e == out) current = name;
        }
        Error(at, "expected one of " + list, value, "using \"" + current + "\"");
    }

    // The new list replaces the old one only when all entries are valid; one bad entry keeps the
    // previous outages whole. An empty list is valid and clears them. Entries stay in file order.
    void Outages(const std::string& at, const Json& value) {
        const std::string kept = "kept the outages it held";
        if (!value.is_array()) {
            Error(at, "expected a list of {\"from\": seconds, \"to\": seconds}", value, kept);
            return;
        }
        std::vector<NetworkOutage> outages;
        for (size_t i = 0; i < value.size(); ++i) {
            const Json& item = value[i];
            const std::string here = at + "/" + std::to_string(i);
            // The order of these tests matters: indexing a constant JSON object with an absent key
            // is undefined, so the object and contains checks must come before the reads.
            const bool fromOk = item.is_object() && item.contains("from") && item["from"].is_number() &&
                                item["from"].get<double>() >= 0 && item["from"].get<double>() <= 86'400;
            if (!fromOk) {
                Error(here, "expected {\"from\": seconds from 0 to 86400, \"to\": a later time (optional)}", item,
                      kept);
                return;
            }
            // The start is read before the loop because the check on "to" compares against it.
            // Without a "to" the end stays nullopt, an outage with no end.
            NetworkOutage outage{item["from"].get<double>(), std::nullopt};
            for (const auto& [key, field] : item.items()) {
                if (key == "from") continue;
                if (key != "to") {
                    Unknown(here + "/" + PointerToken(key));
                    continue;
                }
                // The end must be strictly later: from 20 to 20 is refused, from 20 to 20.5 is
                // taken. A null is refused too, so an open end is written by leaving the key out.
                if (!field.is_number() || field.get<double>() <= outage.from || field.get<double>() > 86'400) {
                    Error(here + "/to", "expected a time after \"from\", at most 86400", field, kept);
                    return;
                }
                outage.to = field.get<double>();
            }
            outages.push_back(outage);
        }
        b_.outages = std::move(outages);
    }

    // A number becomes a rate with an empty script; a list becomes a script in which the `yes`
    // word is true. With "fill" as `yes`, ["fail", "fail", "fill"] gives false, false, true. A
    // rate such as 1.5 falls through to the error at the end, and the plan is assigned only on
    // success.
    void Plan(const std::string& at, const Json& value, OutcomePlan& plan, const char* yes, const char* no) {
        const std::string expected = std::string("expected a rate from 0 to 1 or a non-empty list of \"") + yes +
                                     "\" and \"" + no + "\"";
        if (value.is_number()) {
            const double rate = value.get<double>();
            if (rate >= 0 && rate <= 1) {
                plan = OutcomePlan{rate, {}};
                return;
            }
        } else if (value.is_array() && !value.empty()) {
            std::vector<bool> script;
            for (const Json& item : value) {
                if (item == yes)
                    script.push_back(true);
                else if (item == no)
                    script.push_back(false);
                else
                    break;
            }
            // The loop stops at the first unknown entry, so a shorter script means a bad list:
            // ["fail", 3, "fill"] stops with one entry against three and is refused as a whole.
            if (script.size() == value.size()) {
                plan = OutcomePlan{1.0, std::move(script)};
                return;
            }
        }
        Error(at, expected, value, "kept what it held");
    }

    // Only the keys present are changed, which lets Network lay a named format over what "all" has
    // set. `usdOnly` selects the rules for both currency and precision.
    void Format(const std::string& at, const Json& value, AdFormatBackend& f, bool usdOnly) {
        if (!Object(at, value)) return;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            if (key == "fill")
                Plan(here, item, f.fill, "fill", "fail");
            else if (key == "show")
                Plan(here, item, f.show, "show", "fail");
            else if (key == "loadMs")
                Int(here, item, f.loadMs, 0, 600'000);
            else if (key == "revenue")
                Number(here, item, f.revenue, 0, 1000);
            else if (key == "currency") {
                // Works on a copy so that a code which passes the length test but fails the shape
                // test, such as "us", never reaches the backend. If Text refuses the value, the
                // copy still holds the old code, which passes when it is valid itself, so the
                // problem is reported once.
                std::string currency = f.currency;
                Text(here, item, currency, 3);
                // Tests the shape only, three capital letters, and does not look the code up in a
                // list of currencies.
                const bool iso = currency.size() == 3 &&
                                 std::all_of(currency.begin(), currency.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
                if (!iso || (usdOnly && currency != "USD"))
                    Error(here, usdOnly ? "expected \"USD\" (AppLovin MAX reports US dollars)"
                                        : "expected a three-letter ISO currency code such as \"USD\"",
                          item, "using \"" + f.currency + "\"");
                else
                    f.currency = currency;
            } else if (key == "precision") {
                // The two networks use different words for precision, and case counts: "estimated"
                // is accepted here only with `usdOnly`, "Estimated" only without it.
                if (usdOnly)
                    Choice<std::string>(here, item, f.precision,
                                        {{"publisher_defined", "publisher_defined"}, {"exact", "exact"},
                                         {"estimated", "estimated"}, {"undefined", "undefined"}});
                else
                    Choice<std::string>(here, item, f.precision,
                                        {{"Unknown", "Unknown"}, {"Estimated", "Estimated"},
                                         {"PublisherProvided", "PublisherProvided"}, {"Precise", "Precise"}});
            } else if (key == "network")
                Text(here, item, f.network);
            else
                Unknown(here);
        }
    }

    void Network(const std::string& at, const Json& value, AdNetworkBackend& n, bool usdOnly) {
        if (!Object(at, value)) return;
        // Handled ahead of the loop so that named formats win wherever they stand in the file.
        // With "all" filling at 0.9 and "banner" at 0.2, banners end at 0.2 and the other formats
        // at 0.9.
        if (value.contains("all")) {
            for (AdFormat format : kAdFormats) {
                Format(at + "/all", value["all"], n.Format(format), usdOnly);
                // The first format has already reported any problem, so the "using" part of that
                // message gives the value held by the first format in kAdFormats; the others may
                // hold something else.
                quiet_ = true;  // one message per problem, not one per format
            }
            // Must be cleared before the loop below, or problems in the named formats and in later
            // sections would go unreported.
            quiet_ = false;
        }
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            if (key == "all") continue;
            if (key == "initMs") {
                Int(here, item, n.initMs, 0, 600'000);
                continue;
            }
            bool known = false;
            for (AdFormat format : kAdFormats)
                if (key == BackendKey(format)) {
                    Format(here, item, n.Format(format), usdOnly);
                    known = true;
                }
            if (!known) Unknown(here);
        }
    }

    // Times here are in seconds and may be fractions, up to ten minutes, unlike the whole
    // milliseconds used for latencies.
    void User(const std::string& at, const Json& value) {
        if (!Object(at, value)) return;
        auto& u = b_.ads.user;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            using R = AdUserBackend::Rewarded;
            if (key == "rewarded")
                Choice(here, item, u.rewarded, {{"watch", R::Watch}, {"closeEarly", R::CloseEarly}, {"mixed", R::Mixed}});
            else if (key == "interstitialSeconds")
                Number(here, item, u.interstitialSeconds, 0, 600);
            else if (key == "rewardedSeconds")
                Number(here, item, u.rewardedSeconds, 0, 600);
            else if (key == "appOpenSeconds")
                Number(here, item, u.appOpenSeconds, 0, 600);
            else if (key == "closeEarlySeconds")
                Number(here, item, u.closeEarlySeconds, 0, 600);
            else if (key == "rewardAfterClose")
                Bool(here, item, u.rewardAfterClose);
            else
                Unknown(here);
        }
    }

    // The last argument marks the network limited to US dollars, which also decides its precision
    // words.
    void Ads(const std::string& at, const Json& value) {
        if (!Object(at, value)) return;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            if (key == "admob")
                Network(here, item, b_.ads.admob, false);
            else if (key == "applovin")
                Network(here, item, b_.ads.applovin, true);
            else if (key == "user")
                User(here, item);
            else
                Unknown(here);
        }
    }

    void Consent(const std::string& at, const Json& value) {
        if (!Object(at, value)) return;
        auto& c = b_.consent;
        using C = ConsentBackend;
        for (const auto& [key, item] : value.items()) {
            const std::string here = at + "/" + PointerToken(key);
            if (key == "region")
                Choice(here, item, c.region, {{"EEA", C::Region::EEA}, {"NotEEA", C::Region::NotEEA}});
            else if (key == "decision")
                Choice(here, item, c.decision,
                       {{"accept", C::Decision::Accept}, {"decline", C::Decision::Decline},
                        {"dismiss", C::Decision::Dismiss}});
            else if (key == "updateFails")
                Bool(here, item, c.updateFails);
            else if (key == "formFails")
                Bool(here, item, c.formFails);
            else if (key == "latencyMs")
                Latencies(here, item, {{"update", &c.updateMs}, {"form", &c.formMs}});
            else
                Unknown(here);
        }
    }

    ServiceBackend& b_;
    std::string file_;
    // Raised only while Network applies "all". It silences messages but not assignments, so values
    // are still written for the remaining formats.
    bool quiet_ = false;
};

}  // namespace

// Runs the depth check, then the parse, then the Reader. A failure in either of the first two
// returns before any setting is touched; after that, good values are kept even if others in the
// same file are refused.
void ServiceBackend::MergeJson(std::string_view text, std::string_view fileName) {
    // The reader recurses over the document: a hostile depth would overflow the stack.
    if (auto deep = NestingProblem(text, JsonLimits::Settings().maxDepth)) {
        std::string message = std::string(fileName) + ": " + *deep + "; nothing taken from the file";
        Log::Error(message);
        errors.push_back(std::move(message));
        return;
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {  // parse errors, and numbers out of range
        std::string what = e.what();
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        std::string message = std::string(fileName) + ": not valid JSON (" + what + "); nothing taken from the file";
        Log::Error(message);
        errors.push_back(std::move(message));
        return;
    }
    Reader(*this, std::string(fileName)).Root(doc);
}

void ServiceBackend::MergeFile(const std::filesystem::path& file) {
    std::string why;
    // The size limit applies before parsing. On failure `why` holds the reason and becomes the
    // start of the message.
    const auto text = ReadBoundedFile(file, JsonLimits::Settings().maxBytes, why);
    if (!text) {
        std::string message = why + "; nothing taken from it";
        Log::Error(message);
        errors.push_back(std::move(message));
        return;
    }
    MergeJson(*text, file.string());
}

// Returns a usable backend even when the file cannot be read: the built-in defaults, with the
// problem in `errors`.
ServiceBackend ServiceBackend::Load(const std::filesystem::path& file) {
    ServiceBackend backend;
    backend.MergeFile(file);
    return backend;
}

std::filesystem::path ServiceBackend::DefaultFile(const std::filesystem::path& contentFolder) {
    return contentFolder / "backend" / "services.json";
}

// The order is the rule here. Offline comes last so that an override with "internetReachable":
// true cannot undo it. Both files report into the same `errors` list, default file first.
ServiceBackend ServiceBackend::ForRun(const std::filesystem::path& contentFolder,
                                      const std::optional<std::filesystem::path>& overrideFile, bool offline) {
    ServiceBackend backend = Load(DefaultFile(contentFolder));
    if (overrideFile) backend.MergeFile(*overrideFile);
    if (offline) backend.SetOffline();
    return backend;
}

// These are the keys Network looks for under an ad network, so renaming one changes the file
// layout.
std::string_view BackendKey(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Mrec: return "mrec";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "appOpen";
    }
    return "banner";
}

// Capitalised names, separate from the file keys above; the Reader does not match against them.
std::string_view DisplayName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Mrec: return "Mrec";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::AppOpen: return "AppOpen";
    }
    return "Banner";
}

// Gives applovin its own starting values, and admob keeps the general ones. "estimated" is lower
// case because that is how the precision list for this network spells it, so Choice can name the
// held value in a message.
AdsBackend::AdsBackend() {
    for (AdFormat f : kAdFormats) {
        applovin.Format(f).network = "AppLovin";
        applovin.Format(f).precision = "estimated";
    }
    applovin.initMs = 500;
}

// Replaces any scripted outcomes with a single Failure, which OutcomeOfFetch then repeats for all
// fetches. The ad plans, outages and server values are left as loaded.
void ServiceBackend::SetOffline() {
    internetReachable = false;
    remoteConfig.fetchOutcomes = {FetchOutcome::Failure};
}

}  // namespace fl
