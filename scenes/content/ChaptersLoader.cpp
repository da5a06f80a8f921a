// content/chapters.json: the chapters in order, each with the ChapterData the menu shows and
// its levels in play order; every level entry names its level file, so the director's
// catalogue and the chapter's levelDetails always describe the same levels.
#include <algorithm>
#include <filesystem>

#include "scenes/content/AssetRefs.h"
#include "scenes/content/DesignReader.h"
#include "scenes/content/GameContent.h"


namespace fl::content {

std::vector<ChapterContent> ParseChapters(const nlohmann::json& doc, const std::string& file,
                                          const AssetIndex& assets, ContentProblems& problems) {
    std::vector<ChapterContent> out;
    JsonNode root(doc, file, "", problems);
    if (!root.ExpectObject("{\"chapters\": [...]}")) return out;
    root.ForEach("chapters", [&](JsonNode& n, size_t) {
        if (!n.ExpectObject("a chapter")) return;
        ChapterContent chapter;
        chapter.data = std::make_shared<ChapterData>();
        ChapterData& d = *chapter.data;
        ReadFields(n, d, ChapterData::Fields(), assets);
        d.name = d.chapterName;
        n.ForEach("levels", [&](JsonNode& l, size_t) {
            if (!l.ExpectObject("a level entry")) return;
            std::string levelFile;
            if (!l.Read("file", levelFile, true) || levelFile.empty()) {
                if (l.Has("file")) l.Problem("file", "expected the level file, relative to the content folder");
                return;
            }
            // Level files live in the content folder: no absolute path, no way out of it.
            const std::filesystem::path asPath(levelFile);
            if (asPath.is_absolute() || std::find(asPath.begin(), asPath.end(), "..") != asPath.end()) {
                l.Problem("file", "expected a path relative to the content folder, without \"..\"");
                return;
            }
            LevelDetails details;
            ReadFields(l, details, LevelDetails::Fields(), assets);
            l.Finish();
            chapter.levelFiles.push_back(levelFile);
            d.levelDetails.push_back(std::move(details));
        }, true, "an array of level entries");
        n.Finish();
        if (chapter.levelFiles.empty()) n.Problem("levels", "expected at least one level: the director needs one to play");
        out.push_back(std::move(chapter));
    }, true, "an array of chapters");
    root.Finish();
    if (out.empty()) root.Problem("chapters", "expected at least one chapter with at least one level");
    return out;
}

}  // namespace fl::content
