#include "services/firebase/Task.h"

#include "engine/core/Log.h"
#include "services/firebase/Crashlytics.h"

namespace fl::firebase::detail {

std::string DescribeException(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void RunMainThreadContinuation(const std::function<void()>& continuation) noexcept {
    // An exception here would be an uncaught exception in the game: log it, let Crashlytics
    // see it, and go on with the frame.
    std::string message;
    try {
        continuation();
        return;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    Log::Error("Exception in a Firebase continuation: " + message);
    try {
        Crashlytics::RecordUncaughtException(message);
    } catch (...) {
    }
}

void RunWorkerContinuation(const std::function<void()>& continuation) noexcept {
    try {
        continuation();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a Firebase background continuation: ") + e.what());
    } catch (...) {
        Log::Error("Exception in a Firebase background continuation");
    }
}

}  // namespace fl::firebase::detail
