/*
 * Pins colour parsing and arithmetic, the edge rules of Rect, and the text produced for numbers,
 * booleans and math types. The tests work on plain values and share no state. The number format is
 * checked first against fixed texts, then by reading it back, and last through the stream
 * operators that build on it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/math/Math.h"

namespace fl {
namespace {

TEST(Color, FromHexParsesBothLengthsAndRejectsTheRest) {
    EXPECT_EQ(Color::FromHex("#FF0000"), Color::red);
    // The last pair of digits is alpha: hex 80 is 128, so it reads as 128 / 255, about 0.502, and
    // not as exactly one half.
    EXPECT_EQ(Color::FromHex("#00ff0080"), Color(0, 1, 0, 128 / 255.0f));
    EXPECT_EQ(Color::FromHex("#FFFFFF00"), Color(1, 1, 1, 0));
    // These cover a missing hash, digit counts of 0, 5, 7 and 9, letters outside the hex range and
    // a 0x prefix.
    for (const char* bad : {"", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", "#FF0000FFF", "FF00000", "0xFF0000"}) {
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(Color, LerpClampsAndMultiplyTints) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3), Color::white);
    EXPECT_EQ(Color::white * Color(0.5f, 0.25f, 1, 0.5f), Color(0.5f, 0.25f, 1, 0.5f));
    EXPECT_EQ(Color::gray, Color::grey);
    EXPECT_NE(Color::clear, Color::black);
}

TEST(Rect, EdgesMinInclusiveMaxExclusive) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.yMax(), 60);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({39.99f, 59.99f}));
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    // A negative size contains nothing, not even a point lying between the two corners.
    EXPECT_FALSE(Rect(0, 0, -5, -5).Contains({-1, -1}));

    EXPECT_TRUE(r.Overlaps({35, 55, 10, 10}));
    EXPECT_FALSE(r.Overlaps({40, 20, 10, 10}));  // sharing an edge is not overlapping
    EXPECT_TRUE(r.Overlaps({15, 25, 1, 1}));      // inside
}

TEST(Format, ShortestRoundTripText) {
    struct Case {
        double value;
        const char* text;
    };
    // The exponent form begins at 1E-05 on the small side and 1E+15 on the large one, with at
    // least two exponent digits. Negative zero keeps its sign.
    const Case doubles[] = {
        {1.5, "1.5"},        {5, "5"},         {37.9, "37.9"},     {-0.25, "-0.25"},
        {0, "0"},            {-0.0, "-0"},     {100, "100"},       {0.0001, "0.0001"},
        {0.00001, "1E-05"},  {1e15, "1E+15"},  {123456789012345, "123456789012345"},
        {1.5e20, "1.5E+20"}, {0.1 + 0.2, "0.30000000000000004"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : doubles) {
        EXPECT_EQ(FormatNumber(c.value), c.text);
    }
    // Floats need their own rows: 37.9f widened to double is about 37.9000015, so formatting it as
    // a double would print the extra digits.
    struct FloatCase {
        float value;
        const char* text;
    };
    const FloatCase floats[] = {
        {37.9f, "37.9"}, {0.1f, "0.1"}, {-1.25f, "-1.25"}, {16777216.0f, "16777216"}, {1e-7f, "1E-07"},
    };
    for (const FloatCase& c : floats) {
        EXPECT_EQ(FormatNumber(c.value), c.text);
    }
    EXPECT_EQ(FormatBool(true), "True");
    EXPECT_EQ(FormatBool(false), "False");
}

TEST(Format, ReadsBackExactly) {
    // A fixed seed makes a failing value come up again on the next run.
    Random random(5);
    for (int i = 0; i < 200; ++i) {
        const float f = random.Range(-1e6f, 1e6f) / static_cast<float>(random.Range(1, 1000));
        ASSERT_EQ(std::strtof(FormatNumber(f).c_str(), nullptr), f) << FormatNumber(f);
        // Dividing by three fills the low bits of the double, which a value widened from float
        // leaves at zero.
        const double d = static_cast<double>(f) / 3.0;
        ASSERT_EQ(std::strtod(FormatNumber(d).c_str(), nullptr), d) << FormatNumber(d);
    }
}

TEST(Format, StreamsUseTheSameText) {
    std::ostringstream out;
    out << Vector3{1, 2.5f, -3} << ' ' << Vector2{0.1f, 0} << ' ' << Quaternion::identity << ' '
        << Color::red << ' ' << Rect{0, 0, 2, 1};
    EXPECT_EQ(out.str(), "(1, 2.5, -3) (0.1, 0) (0, 0, 0, 1) RGBA(1, 0, 0, 1) (x:0, y:0, width:2, height:1)");
}

}  // namespace
}  // namespace fl
