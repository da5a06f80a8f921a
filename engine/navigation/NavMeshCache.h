#pragma once
// Baked navmesh tiles kept on disk between runs, so a level's bake is paid once per geometry.
// An entry is keyed by everything the bake reads (the boxes, the settings, the baker's
// version) and holds those inputs in full: a file is used only when they match exactly and
// its checksum holds; anything else is rebuilt and written over. Entries are written to a
// temporary file and renamed into place, so runs sharing the folder see whole files or none.
// The cache never changes a bake's result, only its cost.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshBuilder.h"

namespace fl {

class NavMeshCache {
public:
    explicit NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    // The tile baked earlier from exactly these inputs, or nothing (missing, stale, corrupt:
    // the reason is in `why`, empty when there simply was no entry).
    std::optional<NavMeshBuildResult> Load(const std::vector<NavBox>& boxes, const NavMeshBuildSettings& settings,
                                           std::string& why) const;
    // Keeps a successful bake; false (with `why`) when it could not be written.
    bool Store(const std::vector<NavBox>& boxes, const NavMeshBuildSettings& settings, const NavMeshBuildResult& result,
               std::string& why) const;

    // The entry's file for these inputs (whether or not it exists).
    std::filesystem::path PathFor(const std::vector<NavBox>& boxes, const NavMeshBuildSettings& settings) const;

private:
    std::filesystem::path folder_;
};

}  // namespace fl
