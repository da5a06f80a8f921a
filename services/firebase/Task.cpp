#include "services/firebase/Task.h"

#include "engine/core/Guarded.h"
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

void RunMainThreadContinuation(const std::function<void()>& continuation) {
    // An exception from bad data here would be an uncaught exception in the game: the guarded
    // call logs it and Crashlytics sees it; a broken contract is the guarded call's alone.
    std::string uncaught;
    GuardedCall("a Firebase continuation", [&] {
        try {
            continuation();
        } catch (const ContractViolation&) {
            throw;
        } catch (const std::exception& e) {
            uncaught = e.what();
            throw;
        } catch (...) {
            uncaught = "unknown exception";
            throw;
        }
    });
    if (!uncaught.empty()) GuardedCall("Crashlytics", [&] { Crashlytics::RecordUncaughtException(uncaught); });
}

void RunWorkerContinuation(const std::function<void()>& continuation) {
    GuardedCall("a Firebase background continuation", continuation);
}

}  // namespace fl::firebase::detail
