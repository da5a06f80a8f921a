/*
 * Runs a table of Detour status words, each paired with a flag for whether the goal was reached,
 * through the conversion to NavPathStatus. In the table a success is ok only with the goal reached
 * and no detail bit set, and a failure is no_path unless the parameter was invalid.
 */
#include "engine/navigation/NavPathStatus.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourStatus.h>

namespace fl {
namespace {

TEST(NavPathStatus, DetourStatusesMapAtTheBoundary) {
    struct Case {
        dtStatus detour;
        bool reached;
        NavPathStatus expected;
    };
    const Case cases[] = {
        {DT_SUCCESS, true, NavPathStatus::ok},
        {DT_SUCCESS, false, NavPathStatus::partial},  // the path ends before the goal's polygon
        {DT_SUCCESS | DT_PARTIAL_RESULT, false, NavPathStatus::partial},
        {DT_SUCCESS | DT_BUFFER_TOO_SMALL, true, NavPathStatus::partial},
        {DT_SUCCESS | DT_OUT_OF_NODES, true, NavPathStatus::partial},
        {DT_FAILURE | DT_INVALID_PARAM, false, NavPathStatus::invalid},
        {DT_FAILURE, false, NavPathStatus::no_path},
        {DT_FAILURE | DT_OUT_OF_MEMORY, false, NavPathStatus::no_path},
        {DT_IN_PROGRESS, false, NavPathStatus::no_path},
    };
    for (const Case& c : cases) {
        // Every row shares one EXPECT_EQ, so the trace tells which row failed.
        SCOPED_TRACE(testing::Message() << std::hex << c.detour << " reached " << c.reached);
        EXPECT_EQ(NavPathStatusFromDetour(c.detour, c.reached), c.expected);
    }
    EXPECT_EQ(ToString(NavPathStatus::no_path), "no_path");
}

}  // namespace
}  // namespace fl
