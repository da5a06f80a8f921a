/*
 * Picks the content folder by trying candidates in a fixed order and accepting the first that
 * holds chapters.json. ProcessContentSearch gathers the inputs from the process, and FindContent
 * decides from that struct plus the file system, so a search can also be filled in by hand. An
 * explicit choice that fails ends the search with an error, while the guessed places are collected
 * and listed together.
 */
#include "app/host/ContentLocator.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace fl::app {

namespace fs = std::filesystem;

namespace {

// A content folder holds the chapter list; a folder without it is not one (a stale path).
bool IsContent(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "chapters.json", ec);
}

// Compares whole path components after resolving links, so /a/build2 is not inside /a/build
// although the text begins alike. The folder counts as inside itself. An unresolvable path or an
// empty folder gives false.
bool Inside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path f = fs::weakly_canonical(folder, ec);
    if (ec || f.empty()) return false;
    auto [end, _] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return end == f.end();
}

// Reads the Linux link to the running program. Where that fails the path is empty, and FindContent
// then skips both guessed places.
fs::path RunningBinary() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

}  // namespace

ContentSearch ProcessContentSearch(std::optional<fs::path> asked) {
    ContentSearch s;
    s.asked = std::move(asked);
    // A variable set to an empty string counts as unset, so the search moves on instead of
    // failing.
    if (const char* env = std::getenv(kContentEnvironment); env && *env) s.environment = env;
    s.executable = RunningBinary();
#ifdef FIELDLINE_BUILD_TREE
    // Without this definition the path stays empty, Inside returns false and the source tree is
    // never considered.
    s.buildTree = FIELDLINE_BUILD_TREE;
#endif
#ifdef FIELDLINE_SOURCE_CONTENT
    s.sourceContent = FIELDLINE_SOURCE_CONTENT;
#endif
    return s;
}

std::optional<fs::path> FindContent(const ContentSearch& s, std::string& error) {
    // What was asked for explicitly is used or refused, never silently replaced.
    if (s.asked) {
        // Made absolute so that a later change of working directory does not move it.
        if (IsContent(*s.asked)) return fs::absolute(*s.asked);
        error = "--content " + s.asked->string() + " is not a content folder (no chapters.json in it)";
        return std::nullopt;
    }
    if (s.environment) {
        if (IsContent(*s.environment)) return fs::absolute(*s.environment);
        error = std::string("$") + kContentEnvironment + "=" + *s.environment +
                " is not a content folder (no chapters.json in it)";
        return std::nullopt;
    }
    std::string tried;
    if (!s.executable.empty()) {
        // Two steps up from the binary: /opt/x/bin/fieldline looks in
        // /opt/x/share/fieldline/content.
        const fs::path installed = s.executable.parent_path().parent_path() / "share" / "fieldline" / "content";
        if (IsContent(installed)) return installed;
        tried += "\n  " + installed.string() + " (beside the binary)";
    }
    // A binary copied out of its build tree must not quietly read the source tree's data, so its
    // location is checked first.
    if (!s.sourceContent.empty() && !s.executable.empty() && Inside(s.executable, s.buildTree)) {
        if (IsContent(s.sourceContent)) return s.sourceContent;
        tried += "\n  " + s.sourceContent.string() + " (the source tree of this build)";
    }
    error = "no content folder found; pass --content DIR or set $" + std::string(kContentEnvironment) +
            (tried.empty() ? std::string() : "; tried:" + tried);
    return std::nullopt;
}

}  // namespace fl::app
