// content/chapters.json: the chapters in order, each with the ChapterData the menu shows and
// its levels in play order; every level entry names its level file, so the director's
// catalogue and the chapter's levelDetails always describe the same levels.
#include "scenes/content/AssetRefs.h"
#include "scenes/content/ContentNames.h"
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
        n.Read("chapterName", d.chapterName, true);
        d.name = d.chapterName;
        n.Read("chapterDescription", d.chapterDescription);
        n.Read("location", d.location);
        n.Read("mission", d.mission);
        n.Read("startingIndexForLevel", d.startingIndexForLevel, AtLeast(0));
        ReadAsset(n, "bossImage", chapter.bossImage, "sprite", assets);
        n.ForEach("levels", [&](JsonNode& l, size_t) {
            if (!l.ExpectObject("a level entry")) return;
            std::string levelFile;
            if (!l.Read("file", levelFile, true) || levelFile.empty()) {
                if (l.Has("file")) l.Problem("file", "expected the level file, relative to the content folder");
                return;
            }
            LevelDetails details;
            l.Read("levelName", details.levelName);
            l.Read("isBoss", details.isBoss);
            l.Read("showWeaponUpgrate", details.showWeaponUpgrate);
            l.Read("levelDetails", details.levelDetails);
            l.ReadEnum<WeaponType>("weaponType", details.weaponType, names::kWeaponTypes);
            std::string image;
            ReadAsset(l, "levelImage", image, "sprite", assets);
            l.Read("levelReward", details.levelReward, AtLeast(0));
            l.Read("totalTarget", details.totalTarget, AtLeast(0));
            l.Finish();
            chapter.levelFiles.push_back(levelFile);
            chapter.levelImages.push_back(image);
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
