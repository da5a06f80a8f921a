#pragma once
// The one log of the game: info, warning and error lines with an optional context object,
// written through spdlog, plus a capture sink that tests read back.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace fl {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context;  // empty when the line names no object
};

class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // Lines below this level are not printed (they still reach captures).
    static void SetConsoleLevel(LogLevel level);
    // Text from data made safe to print: control bytes as \xNN, cut after maxBytes.
    static std::string Printable(std::string_view text, size_t maxBytes);
    // Silences the console entirely (the runner's --quiet); captures still see everything.
    static void SetConsoleEnabled(bool enabled);
};

// Collects every line written while it lives; nested captures each see every line.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages() const;
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Add(const LogEntry& entry);
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace fl
