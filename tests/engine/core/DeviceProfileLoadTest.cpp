// A front end refuses a device file it cannot use, naming the field, instead of playing on a
// phone that makes levels unwinnable (a 1x1 screen) or wraps its numbers.
#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/core/DeviceProfile.h"

namespace fl::test {
namespace {

// One refused file: its whole text and a piece of the message that must come back. The piece names
// the field and, for most range errors, the value, so a vague error would not pass.
struct BadDevice {
    const char* json;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would show the bytes of the struct instead of the JSON.
void PrintTo(const BadDevice& b, std::ostream* out) { *out << b.json; }

class BadDeviceTest : public ::testing::TestWithParam<BadDevice> {};

TEST_P(BadDeviceTest, IsRefusedNamingTheField) {
    // A file per case: CTest runs the cases in parallel.
    const std::string path =
        ::testing::TempDir() + "/bad-device-" + std::to_string(std::hash<std::string>{}(GetParam().json)) + ".json";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(path) << GetParam().json;
    std::string error;
    EXPECT_FALSE(DeviceProfile::Load(path, error).has_value());
    EXPECT_THAT(error, ::testing::HasSubstr(path));
    EXPECT_THAT(error, ::testing::HasSubstr(GetParam().message));
}

// 4294967297 is 2^32 + 1, which would turn into 1 if cut to 32 bits; the message must show it as
// written. A numerator of 1 gives 1 Hz, so the refresh rate is judged as a quotient and not by its
// two fields alone. The last two cases fail before any field is looked at: one is an array, the
// other stops in the middle of an object.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadDeviceTest,
    ::testing::Values(BadDevice{R"({"screenWidth": 1, "screenHeight": 1})", "screenWidth 1 is outside 160..16384"},
                      BadDevice{R"({"screenHeight": 100000})", "screenHeight 100000 is outside"},
                      BadDevice{R"({"screenWidth": 4294967297})", "/screenWidth 4294967297 is outside the range"},
                      BadDevice{R"({"dpi": 0})", "dpi 0 is outside"},
                      BadDevice{R"({"refreshRateDenominator": 0})", "refreshRateDenominator 0 is outside"},
                      BadDevice{R"({"refreshRateNumerator": 1})", "refresh rate 1.000000 Hz is outside 10..500"},
                      BadDevice{R"({"systemMemoryMB": -2048})", "systemMemoryMB -2048 is outside"},
                      BadDevice{R"({"graphicsMemoryMB": 0})", "graphicsMemoryMB 0 is outside"},
                      BadDevice{R"({"processorCount": 0})", "processorCount 0 is outside 1..256"},
                      BadDevice{R"({"processorCount": 2.5})", "/processorCount has the wrong type"},
                      BadDevice{R"({"screenWidth": "wide"})", "/screenWidth has the wrong type"},
                      BadDevice{R"({"safeArea": [0, 0, 4000, 1080]})", "safeArea is not a non-empty rectangle"},
                      BadDevice{R"([1, 2])", "expected a JSON object"}, BadDevice{R"({"dpi": )", "not valid JSON"}));

TEST(DeviceProfileLoadTest, NamesAndGoodFilesLoad) {
    std::string error;
    EXPECT_EQ(DeviceProfile::Load("low", error)->screenWidth, 1280);
    EXPECT_FALSE(DeviceProfile::Load("/no/such/device.json", error).has_value());
    // The text is neither a known name nor a file that can be read, so the error lists the names
    // that would have worked.
    EXPECT_THAT(error, ::testing::HasSubstr("not low, mid or high"));
    const std::string path = ::testing::TempDir() + "/good-device.json";
    // Dpi, memory and refresh rate are left out on purpose: a partial file is enough, and the
    // missing fields are filled in.
    std::ofstream(path) << R"({"screenWidth": 800, "screenHeight": 480, "processorCount": 2})";
    const auto p = DeviceProfile::Load(path, error);
    ASSERT_TRUE(p.has_value()) << error;
    EXPECT_EQ(p->processorCount, 2);
    // The file gives no safe area, so it has to follow the file's own screen width of 800 and not
    // that of a default device.
    EXPECT_EQ(p->safeArea.width, 800);
    // The built-in profiles are held to the range check as well, so a changed preset can't drift
    // out of bounds unnoticed.
    for (const char* name : {"low", "mid", "high"}) EXPECT_EQ(DeviceProfile::FromSpec(name).RangeProblem(), "") << name;
}

}  // namespace
}  // namespace fl::test
