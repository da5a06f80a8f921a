#pragma once
// Firebase Crashlytics. Exceptions that escape a Firebase main-thread continuation reach
// RecordUncaughtException, as the SDK picks up the engine's logged exceptions: recorded as
// fatal when ReportUncaughtExceptionsAsFatal is set (off by default, as in the SDK), as
// non-fatal otherwise. Every call is one telemetry record (service "Crashlytics").
#include <exception>
#include <string_view>

namespace fl::firebase {

class Crashlytics {
public:
    static void ReportUncaughtExceptionsAsFatal(bool value);
    static bool ReportUncaughtExceptionsAsFatal();
    static void Log(std::string_view message);
    static void LogException(const std::exception& exception);  // non-fatal
    static void SetCustomKey(std::string_view key, std::string_view value);
    static void SetUserId(std::string_view identifier);
    // An exception nothing caught. Records call "UncaughtException" with {message, fatal}.
    static void RecordUncaughtException(std::string_view message);
};

}  // namespace fl::firebase
