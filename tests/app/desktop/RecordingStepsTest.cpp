// A recording's frame steps read back as the very doubles written, and a step line that could
// not be a frame's time (or is out of frame order) is refused with its line, not played.
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "app/fieldline/play/Recording.h"

namespace fl::app {
namespace {

class RecordingSteps : public ::testing::Test {
protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() /
               ("fieldline-steps-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".rec");
    }
    void TearDown() override { std::filesystem::remove(file); }

    // A header, the steps and the end line, as a window session writes them.
    void Write(const std::vector<double>& steps) {
        RecordingWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(file, Recording{}, error)) << error;
        for (size_t i = 0; i < steps.size(); ++i) writer.Step(static_cast<int64_t>(i), steps[i]);
        writer.End(static_cast<int64_t>(steps.size()), "0x1", "0x2");
    }

    std::filesystem::path file;
};

TEST_F(RecordingSteps, ReadBackExactly) {
    const std::vector<double> steps = {1.0 / 60, 0.1 + 0.2, 1.0 / 3, 0, 0.0166999999999999, 5e-324, 1};
    Write(steps);
    std::string error;
    const auto r = Recording::Read(file, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->steps, steps);  // bit for bit: a replay's frames last exactly as long
    EXPECT_EQ(r->endFrame, static_cast<int64_t>(steps.size()));

    RecordedClock clock(r->steps);
    for (double s : steps) EXPECT_EQ(clock.NextFrameSeconds(), s);
    EXPECT_EQ(clock.NextFrameSeconds(), 1.0 / 60) << "past the recording: 60 Hz frames";
}

TEST_F(RecordingSteps, StepsThatCannotBeAFramesTimeAreRefusedWithTheirLine) {
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"step 2 0.016", "step of frame 2 where frame 1 was due"},
        {"step 0 0.016", "step of frame 0 where frame 1 was due"},
        {"step 1 -0.01", "no frame's time"},
        {"step 1 1.5", "no frame's time"},
        {"step 1 nan", "no frame's time"},
        {"step 1 0.016x", "expected '<frame> <seconds>'"},
        {"step 1", "expected '<frame> <seconds>'"},
        {"step x 0.016", "expected '<frame> <seconds>'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(file, Recording{}, error));
        writer.Step(0, 1.0 / 60);
        writer.End(1, "0x1", "0x2");
        {
            // The bad step goes before the end line, where a step belongs.
            std::ifstream in(file);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            text.insert(text.find("end "), std::string(c.line) + "\n");
            std::ofstream(file, std::ios::trunc) << text;
        }
        EXPECT_FALSE(Recording::Read(file, error));
        EXPECT_NE(error.find(":4:"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace fl::app
