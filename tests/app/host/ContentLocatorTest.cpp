// Where a binary finds its content: the order of the places tried, and a clear refusal when an
// explicit choice is wrong instead of a silent fall back to another folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/host/ContentLocator.h"

namespace fl::app {
namespace {

namespace fs = std::filesystem;

// Each test works in a tree of its own under the temp folder, named by test and process id. The
// tree holds one content folder for each place the search can look, plus an empty one that must be
// refused.
class ContentLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("fieldline-locator-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
        fs::remove_all(root);
        asked = MakeContent(root / "asked");
        env = MakeContent(root / "env");
        installed = MakeContent(root / "prefix" / "share" / "fieldline" / "content");
        source = MakeContent(root / "src" / "content");
        // The folders that hold a binary are made, but no binary is written into them: the search
        // has only the path to go on.
        fs::create_directories(root / "prefix" / "bin");
        fs::create_directories(root / "build" / "app");
        fs::create_directories(root / "empty");
    }
    void TearDown() override { fs::remove_all(root); }

    // The chapters.json file is all that sets these folders apart from the refused "empty" one.
    // The temporary stream closes at the end of its statement, so the file is on disk before the
    // path is returned.
    static fs::path MakeContent(const fs::path& dir) {
        fs::create_directories(dir);
        std::ofstream(dir / "chapters.json") << "{}";
        return dir;
    }

    fs::path root, asked, env, installed, source;
};

TEST_F(ContentLocatorTest, TriesTheFlagTheEnvironmentTheInstallThenTheBuildTreesSource) {
    struct Case {
        const char* what;
        ContentSearch search;
        fs::path expected;  // empty: not found
    };
    const fs::path installedBinary = root / "prefix" / "bin" / "fieldline";
    const fs::path builtBinary = root / "build" / "app" / "fieldline";
    const fs::path strayBinary = root / "empty" / "fieldline";
    // Each search lists the flag, the environment, the binary, the build tree and the source, in
    // that order. The first four rows leave every later place valid, so a pass shows precedence
    // and not mere presence. For example, prefix/bin/fieldline leads to
    // prefix/share/fieldline/content even though the source tree exists too.
    const Case cases[] = {
        {"the flag wins", {asked, env.string(), installedBinary, root / "build", source}, asked},
        {"then the environment", {std::nullopt, env.string(), installedBinary, root / "build", source}, env},
        {"then the install beside the binary",
         {std::nullopt, std::nullopt, installedBinary, root / "build", source},
         installed},
        {"then the source tree, for a binary in its build tree",
         {std::nullopt, std::nullopt, builtBinary, root / "build", source},
         source},
        {"a binary copied out of the build tree does not reach back into the source",
         {std::nullopt, std::nullopt, strayBinary, root / "build", source},
         {}},
        {"a wrong flag is refused, not replaced", {root / "empty", env.string(), installedBinary, {}, {}}, {}},
        {"a wrong environment is refused, not replaced",
         {std::nullopt, (root / "empty").string(), installedBinary, {}, {}},
         {}},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier refusal cannot satisfy the
        // check below.
        std::string error;
        auto found = FindContent(c.search, error);
        if (c.expected.empty()) {
            EXPECT_FALSE(found) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
        } else {
            ASSERT_TRUE(found) << c.what << ": " << error;
            // Compares places and not spellings: the temp folder may be reached through a symlink,
            // or a path may hold "..".
            EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(c.expected)) << c.what;
        }
    }
}

TEST_F(ContentLocatorTest, NotFindingItNamesEveryPlaceTried) {
    std::string error;
    // Neither place derived here exists: build/app/fieldline points to
    // build/share/fieldline/content, and "gone" is never made. The message must still mention the
    // flag and the environment variable, though neither was given.
    EXPECT_FALSE(FindContent(
        {std::nullopt, std::nullopt, root / "build" / "app" / "fieldline", root / "build", root / "gone"}, error));
    EXPECT_NE(error.find("--content"), std::string::npos) << error;
    EXPECT_NE(error.find(kContentEnvironment), std::string::npos) << error;
    EXPECT_NE(error.find((root / "build" / "share" / "fieldline" / "content").string()), std::string::npos) << error;
    EXPECT_NE(error.find((root / "gone").string()), std::string::npos) << error;
}

}  // namespace
}  // namespace fl::app
