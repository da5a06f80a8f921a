#pragma once
// Where the designer data is found at run time, so a binary works wherever it is copied or
// installed: the folder asked for (--content), else $FIELDLINE_CONTENT, else the install
// layout beside the binary (<prefix>/bin/fieldline reads <prefix>/share/fieldline/content),
// else, for a binary still in its build tree, the source tree it was built from.
#include <filesystem>
#include <optional>
#include <string>

namespace fl::app {

inline constexpr const char* kContentEnvironment = "FIELDLINE_CONTENT";

struct ContentSearch {
    std::optional<std::filesystem::path> asked;  // --content
    std::optional<std::string> environment;      // $FIELDLINE_CONTENT
    std::filesystem::path executable;            // the running binary
    std::filesystem::path buildTree;             // where it was built (compiled in)
    std::filesystem::path sourceContent;         // the source tree's content (compiled in)
};

// The search as this process sees it.
ContentSearch ProcessContentSearch(std::optional<std::filesystem::path> asked);

// The content folder, or nullopt with `error` naming every place that was tried.
std::optional<std::filesystem::path> FindContent(const ContentSearch& search, std::string& error);

}  // namespace fl::app
