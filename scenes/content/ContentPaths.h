#pragma once
// Where the designer data lives. Every file is named relative to the content root in
// problems ("levels/chapter1/level01.json"), so messages read the same on every machine.
#include <filesystem>
#include <string>

namespace fl {

struct ContentPaths {
    std::filesystem::path root;  // the content folder

    static ContentPaths At(std::filesystem::path root) { return ContentPaths{std::move(root)}; }

    std::filesystem::path chapters() const { return root / "chapters.json"; }
    std::filesystem::path assets() const { return root / "assets.json"; }
    std::filesystem::path archetypes() const { return root / "enemies" / "archetypes.json"; }
    std::filesystem::path gameplay() const { return root / "levels" / "gameplay.json"; }
    std::filesystem::path guns() const { return root / "guns"; }
    // A file named relative to the root.
    std::filesystem::path File(const std::string& relative) const { return root / relative; }
};

}  // namespace fl
