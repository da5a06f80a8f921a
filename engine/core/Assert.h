#pragma once
// Contract violations by programmers (not bad data) go through one replaceable handler.
// The message says what to do instead. The default handler logs and aborts; tests install
// one that throws, the headless runner one that prints and exits non-zero.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fl {

using AssertHandler = std::function<void(std::string_view message, const char* file, int line)>;

// Installs a handler and returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);
void ReportContractViolation(std::string_view message, const char* file, int line);

// Thrown by ThrowingAssertHandler, for tests.
struct ContractViolation : std::runtime_error {
    using std::runtime_error::runtime_error;
};
void ThrowingAssertHandler(std::string_view message, const char* file, int line);

}  // namespace fl

// Evaluates to true when the contract holds; on a violation the handler runs and, if it
// returns, the caller skips the operation.
#define FL_EXPECT(cond, message) \
    ((cond) ? true : (::fl::ReportContractViolation((message), __FILE__, __LINE__), false))
