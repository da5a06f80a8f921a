#include "scenes/content/ValidateContent.h"

#include <algorithm>
#include <filesystem>

#include "scenes/content/GameContent.h"

namespace fl {

std::vector<ContentProblem> ValidateContent(const ContentPaths& paths) {
    content::GameContent loaded = content::LoadContent(paths);
    ContentProblems problems;
    problems.Append(loaded.problems);

    // A level file nobody lists is never played, and nothing else would look at it.
    std::vector<std::string> listed{"levels/gameplay.json"};
    for (const auto& chapter : loaded.chapters)
        listed.insert(listed.end(), chapter.levelFiles.begin(), chapter.levelFiles.end());
    std::error_code ec;
    const auto levels = paths.root / "levels";
    if (std::filesystem::is_directory(levels, ec)) {
        std::vector<std::string> stray;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(levels, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const std::string rel = std::filesystem::relative(entry.path(), paths.root, ec).generic_string();
            const bool inProblems = std::any_of(loaded.problems.begin(), loaded.problems.end(),
                                                [&](const ContentProblem& p) { return p.file == rel; });
            if (std::find(listed.begin(), listed.end(), rel) == listed.end() && !inProblems) stray.push_back(rel);
        }
        std::sort(stray.begin(), stray.end());
        for (const auto& rel : stray)
            problems.Add(rel, "", "not listed in chapters.json: no chapter plays this level");
    }
    return problems.list();
}

}  // namespace fl
