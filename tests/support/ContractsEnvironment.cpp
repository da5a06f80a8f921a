// Linked into every test binary: a broken contract throws a fatal ContractViolation, which
// leaves every guarded callback site and World::Step, so the test that broke it fails.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace {

class ThrowingContracts : public ::testing::Environment {
public:
    void SetUp() override { previous_ = fl::SetAssertHandler(fl::ThrowingAssertHandler); }
    void TearDown() override { fl::SetAssertHandler(std::move(previous_)); }

private:
    fl::AssertHandler previous_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ThrowingContracts);

}  // namespace
