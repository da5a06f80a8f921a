/*
 * Sends every line through Log::Write, which builds one entry, gives a copy to each registered
 * LogCapture and then prints it to stderr if the console settings allow. The shared LogState
 * guards its list of captures with a mutex, while the console settings are atomics read without
 * it. A capture registers itself when built, leaves when destroyed and guards its entries with its
 * own mutex. Where both locks are needed, the state's is taken first; keep that order to avoid
 * deadlock.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace fl {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    std::shared_ptr<spdlog::logger> logger;
    std::atomic<int> consoleLevel{static_cast<int>(LogLevel::Info)};
    std::atomic<bool> consoleEnabled{true};

    LogState() {
        // Creating the logger also registers its name with spdlog, which throws on a duplicate, so
        // this must run once per process.
        logger = spdlog::stderr_color_mt("fieldline");
        logger->set_pattern("[%l] %v");
        // Lets everything through spdlog's own filter, leaving consoleLevel in Write to decide
        // what is printed.
        logger->set_level(spdlog::level::trace);
    }
};

// Built on first use, so logging works even during static initialisation. LogCapture's constructor
// calls this, so a static capture is destroyed before the state its destructor needs.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& state = State();
    // Copies the message and the object's name now, so an entry stays readable after both are
    // gone.
    LogEntry entry{level, std::string(message), context ? std::string(context->GetName()) : std::string()};
    {
        std::lock_guard lock(state.mutex);
        // The lock is held during delivery, so a capture on another thread cannot finish its
        // destructor while it is being written to.
        for (LogCapture* capture : state.captures) capture->Add(entry);
    }
    if (!state.consoleEnabled.load() || static_cast<int>(level) < state.consoleLevel.load()) return;
    const auto spdLevel = level == LogLevel::Info      ? spdlog::level::info
                          : level == LogLevel::Warning ? spdlog::level::warn
                                                       : spdlog::level::err;
    if (entry.context.empty())
        state.logger->log(spdLevel, "{}", entry.message);
    else
        state.logger->log(spdLevel, "{} ({})", entry.message, entry.context);
}

// The limit counts input bytes, so escapes can make the result longer: a, newline, b, c, d with
// maxBytes 3 gives a\x0ab... (5 bytes). Bytes from 0x80 up pass unchanged; reading them as
// unsigned keeps them from testing as below 0x20.
std::string Log::Printable(std::string_view text, size_t maxBytes) {
    std::string out;
    for (unsigned char c : text.substr(0, maxBytes)) {
        if (c < 0x20 || c == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > maxBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = static_cast<int>(level); }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

void LogCapture::Add(const LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

// Returns a copy, since other threads may append as soon as the lock is released.
std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Messages() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.message);
    return out;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const LogEntry& e) { return e.level == level; }));
}

// Only empties the list; the capture stays registered and goes on collecting.
void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace fl
