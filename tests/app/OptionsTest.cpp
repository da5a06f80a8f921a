// Bad options end with exit status 1 and the parser's message naming the option, before
// anything is played; help still exits 0.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/fieldline/OptionChecks.h"
#include "app/fieldline/PlayCommand.h"

namespace fl::app_test {
namespace {

// args follow "fieldline play" on the command line; message is a part of the text expected on
// stderr, not all of it.
struct BadOption {
    std::vector<std::string> args;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a case. An empty argument
// shows as '' because it would otherwise vanish from the output.
void PrintTo(const BadOption& b, std::ostream* out) {
    for (const std::string& a : b.args) *out << (a.empty() ? "''" : a) << " ";
}

class BadOptionTest : public ::testing::TestWithParam<BadOption> {};

TEST_P(BadOptionTest, ExitsOneWithTheParsersMessage) {
    CLI::App app{"fieldline"};
    auto play = app::PlayCommand::Add(app);
    std::vector<std::string> args = {"fieldline", "play"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change from here until
    // parsing is done.
    for (std::string& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    const auto code = app::ParseCommandLine(app, static_cast<int>(argv.size()), argv.data());
    const std::string err = ::testing::internal::GetCapturedStderr();
    // An empty result means the options were accepted and the program may go on. The assertion has
    // to stop the test here, since the next line dereferences the result.
    ASSERT_TRUE(code.has_value()) << "the options were taken";
    EXPECT_EQ(*code, 1);
    EXPECT_THAT(err, ::testing::HasSubstr(GetParam().message));
}

// NaN needs its own row because every ordered comparison with it is false, so a check for "not
// above 0" written as value <= 0 would let it through. For the seed, "-1" must be refused and not
// wrapped to the largest unsigned value, and 18446744073709551616 is 2^64, one more than 64 bits
// hold. Rows that expect just an option's name leave the rest of the wording to the parser.
INSTANTIATE_TEST_SUITE_P(
    Play, BadOptionTest,
    ::testing::Values(BadOption{{"--levels", "0"}, "--levels"}, BadOption{{"--levels", "many"}, "--levels"},
                      BadOption{{"--max-level-seconds", "nan"}, "'nan' is not a finite number above 0"},
                      BadOption{{"--max-level-seconds", "inf"}, "'inf' is not a finite number above 0"},
                      BadOption{{"--max-level-seconds", "-5"}, "'-5' is not a finite number above 0"},
                      BadOption{{"--seed", "-1"}, "'-1' is not an unsigned whole number"},
                      BadOption{{"--seed", "18446744073709551616"}, "is above 18446744073709551615"},
                      BadOption{{"--data-dir", ""}, "--data-dir: must not be empty"},
                      BadOption{{"--backend", ""}, "--backend"}, BadOption{{"--speed", "warp"}, "--speed"},
                      BadOption{{"--aim", "feet"}, "--aim"}, BadOption{{"--replay", "/no/such/recording"}, "--replay"},
                      BadOption{{"--fresh", "--data-dir", "x"}, "excludes"},
                      BadOption{{"--no-such-option"}, "no-such"}));

TEST(OptionsTest, HelpAndGoodOptionsAreNotErrors) {
    CLI::App app{"fieldline"};
    auto play = app::PlayCommand::Add(app);
    // Named strings, because argv needs writable char pointers that outlive the parse.
    std::string help = "--help", name = "fieldline", sub = "play", seed = "--seed", value = "18446744073709551615";
    std::vector<char*> helpArgs = {name.data(), sub.data(), help.data()};
    ::testing::internal::CaptureStdout();
    // Help also ends the program, so the result holds 0 and is not empty as it is for good
    // options.
    EXPECT_EQ(app::ParseCommandLine(app, 3, helpArgs.data()), 0);
    ::testing::internal::GetCapturedStdout();

    // A new parser, so nothing left from the help run can affect this one.
    CLI::App again{"fieldline"};
    auto play2 = app::PlayCommand::Add(again);
    std::vector<char*> good = {name.data(), sub.data(), seed.data(), value.data()};
    EXPECT_EQ(app::ParseCommandLine(again, 4, good.data()), std::nullopt);
    // 2^64 - 1 is the largest seed, one below the refused row above. Passing through a signed or
    // floating-point type would change it.
    EXPECT_EQ(play2->options().seed, 18446744073709551615ull);
}

}  // namespace
}  // namespace fl::app_test
