/*
 * Checks a log of fixed capacity that drops its oldest entries once full. The tests push more than
 * fits, then read the log through forward and reverse iterators, indexing and its two ends, which
 * must all agree on one order, oldest first.
 */
#include "engine/core/RecentLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fl {
namespace {

std::vector<int> Forward(const RecentLog<int>& log) { return {log.begin(), log.end()}; }
std::vector<int> Backward(const RecentLog<int>& log) { return {log.rbegin(), log.rend()}; }

TEST(RecentLog, KeepsTheLatestInOrderAcrossTheWrap) {
    struct Case {
        int pushed;
        std::vector<int> kept;
    };
    // With room for 4, pushing 0 to 6 overwrites 0, 1 and 2 and keeps 3, 4, 5, 6. The counts cover
    // empty, partly full, exactly full (4), the first overwrite (5) and a second full round (8).
    const Case cases[] = {{0, {}},           {2, {0, 1}},       {4, {0, 1, 2, 3}},  {5, {1, 2, 3, 4}},
                          {7, {3, 4, 5, 6}}, {8, {4, 5, 6, 7}}, {11, {7, 8, 9, 10}}};
    for (const Case& c : cases) {
        RecentLog<int> log(4);
        for (int i = 0; i < c.pushed; ++i) log.push_back(i);
        EXPECT_EQ(Forward(log), c.kept) << c.pushed << " pushed";
        std::vector<int> reversed = c.kept;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(Backward(log), reversed) << c.pushed << " pushed";
        ASSERT_EQ(log.size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(log[i], c.kept[i]);
        if (!c.kept.empty()) {
            EXPECT_EQ(log.front(), c.kept.front());
            EXPECT_EQ(log.back(), c.kept.back());
            EXPECT_EQ(log.end() - log.begin(), std::ptrdiff_t(c.kept.size()));
        }
    }
}

TEST(RecentLog, ClearStartsOverAndRecordsAreMovedIn) {
    RecentLog<std::string> log(2);
    for (const char* s : {"a", "b", "c"}) log.push_back(s);
    // The third push replaced "a", so the oldest entry left is "b".
    EXPECT_EQ(log.front(), "b");
    log.clear();
    EXPECT_TRUE(log.empty());
    log.push_back(std::string(40, 'x'));  // a long one, on the heap, is overwritten like the rest
    log.push_back("y");
    // The capacity is 2, so this push drops the long string and leaves "y", "z".
    log.push_back("z");
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.end()), (std::vector<std::string>{"y", "z"}));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& s) { return s == "z"; }));
}

}  // namespace
}  // namespace fl
