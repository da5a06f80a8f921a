// Hostile files are refused with a message naming them, never read whole or walked to a stack
// overflow: a backend nested 100,000 deep, level paths that are FIFOs, devices, absolute, or
// that leave the content folder, and a huge stray file in the data folder.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/fieldline/play/Recording.h"
#include "scenes/content/GameContent.h"
#include "tests/app/RunFixture.h"
#include "tests/scenarios/Arena.h"

namespace fl::app_test {
using namespace ::fl::scenarios;
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs hostile input through the whole runner or through LoadContent and checks the exact refusal
// text, so a changed message fails here as well as a missing check. The two fixture tests change
// the options that RunTest prepared and then call Play. The content test needs no run: it builds a
// small content folder under the temporary directory, loads it once and searches the joined
// problem list.
class BoundedInputTest : public RunTest {};

TEST_F(BoundedInputTest, ADeeplyNestedBackendFileIsRefusedNotCrashedOn) {
    const fs::path backend = folder / "nested.json";
    // Each bracket opens one level, so bytes 0 to 63 reach the limit of 64 and the bracket at byte
    // 64 is the first one refused. That is where both numbers in the expected message come from.
    std::ofstream(backend) << std::string(100000, '[');
    options.backend = backend;
    const app::PlayResult r = Play(ArenaScenes(DefaultArena()));
    EXPECT_EQ(r.exitCode, app::kExitSetup);
    EXPECT_THAT(r.error, HasSubstr(backend.string() + ": nested deeper than 64 levels at byte 64"));
}

TEST_F(BoundedInputTest, AHugeStrayFileInTheDataFolderIsNotRecorded) {
    // The folder has to exist first, because an ofstream does not create missing directories.
    fs::create_directories(*options.dataDir);
    // Sparse: 50 MB that take no disk; reading it would take the memory.
    fs::resize_file((std::ofstream(*options.dataDir / "stray.bin"), *options.dataDir / "stray.bin"), 50u << 20);
    // A small file as a control: it must be recorded, so the missing stray.bin below cannot come
    // from leaving out the whole folder.
    std::ofstream(*options.dataDir / "record.json") << "{}";
    options.levels = 1;
    options.record = folder / "run.recording";
    ASSERT_EQ(Play(ArenaScenes(DefaultArena())).exitCode, app::kExitOk);
    std::string error;
    const auto recording = app::Recording::Read(*options.record, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->files.count("stray.bin"), 0u);
    EXPECT_EQ(recording->files.count("record.json"), 1u);
    EXPECT_LT(fs::file_size(*options.record), 1u << 20);
}

TEST(ContentPathTest, LevelPathsOutsideTheContentOrNotRegularFilesAreRefused) {
    const fs::path root = fs::temp_directory_path() / "fieldline-content-paths";
    fs::remove_all(root);
    fs::create_directories(root / "levels");
    // A directory whose name ends in .json, so the name alone looks like a level file.
    fs::create_directories(root / "levels" / "folder.json");
    // Opening a FIFO for reading blocks until a writer appears, so a loader that opened it before
    // checking its type would hang here. mkfifo also fails on an existing path, hence the
    // remove_all above.
    ASSERT_EQ(mkfifo((root / "levels" / "fifo.json").c_str(), 0600), 0);
    std::ofstream(root.parent_path() / "fieldline-outside.json") << "{}";
    // The path as written stays inside the content folder; the way out shows only once the link is
    // resolved.
    fs::create_symlink(root.parent_path() / "fieldline-outside.json", root / "levels" / "out.json");
    // The order matters: the expected messages name levels/1 for /dev/zero and levels/2 for the
    // path with the two dots.
    std::ofstream(root / "chapters.json") << R"({"chapters": [{"chapterName": "One", "levels": [
        {"file": "levels/fifo.json"}, {"file": "/dev/zero"}, {"file": "levels/../../x.json"},
        {"file": "levels/folder.json"}, {"file": "levels/out.json"}]}]})";
    const content::GameContent loaded = content::LoadContent(ContentPaths::At(root));
    std::string all;
    for (const ContentProblem& p : loaded.problems) all += p.ToString() + "\n";
    EXPECT_THAT(all, HasSubstr("levels/fifo.json#: " + (root / "levels/fifo.json").string() +
                               ": cannot be read (not a regular file)"));
    EXPECT_THAT(all,
                HasSubstr("chapters.json#/chapters/0/levels/1/file: expected a path relative to the content folder"));
    EXPECT_THAT(all,
                HasSubstr("chapters.json#/chapters/0/levels/2/file: expected a path relative to the content folder"));
    EXPECT_THAT(all, HasSubstr("folder.json: cannot be read (not a regular file)"));
    EXPECT_THAT(all, HasSubstr("levels/out.json#: refused: it resolves to a file outside the content folder"));
    fs::remove_all(root);
    fs::remove(root.parent_path() / "fieldline-outside.json");
}

}  // namespace
}  // namespace fl::app_test
