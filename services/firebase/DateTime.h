#pragma once
// A point in (simulated) wall-clock time, in UTC. Service times such as the remote-config
// fetch time come from the backend's start time plus the engine's real-time clock, so a run
// replays to the same texts.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fl::firebase {

struct DateTime {
    int64_t unixMilliseconds = 0;  // 0: the epoch, what Firebase reports before any fetch

    // "M/d/yyyy h:mm:ss AM": how C# writes a DateTime in the en-US culture.
    std::string ToString() const;
    // "yyyy-MM-ddTHH:mm:ss.fffZ".
    std::string ToIsoString() const;
    // Reads "yyyy-MM-ddTHH:mm:ss[.fff]Z"; nullopt for anything else.
    static std::optional<DateTime> ParseIso(std::string_view text);

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

}  // namespace fl::firebase
