// Loads every content file of the gameplay scene, in dependency order: assets (names only),
// archetypes, the scene's settings, guns, then the chapters and each of their level files.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenes/content/GameContent.h"
#include "scenes/content/JsonNode.h"
#include "engine/core/JsonFile.h"

namespace fl::content {

namespace {

// A level path that is lexically inside the folder may still leave it through a symlink.
bool InsideContent(const ContentPaths& paths, const std::string& file) {
    // Both paths are resolved through symlinks before they are compared. weakly_canonical accepts
    // a path that does not exist, so a missing file can pass here and fail when it is read; a
    // resolving error counts as outside.
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(paths.root, ec);
    if (ec) return false;
    const auto target = std::filesystem::weakly_canonical(paths.File(file), ec);
    if (ec) return false;
    const auto rel = target.lexically_relative(root);
    // For root /c, the file /c/levels/a.json gives levels/a.json, while /d/a.json gives
    // ../d/a.json and is refused by its first element.
    return !rel.empty() && *rel.begin() != "..";
}

// The gun loader reports "file#/pointer: what" lines (already logged); they become problems.
void AddGunErrors(const std::vector<std::string>& lines, const std::string& file, ContentProblems& problems) {
    std::vector<ContentProblem> out;
    for (const std::string& line : lines) {
        // Starts with the whole line as the text, so a line without the expected shape is still
        // reported in full.
        ContentProblem p{file, "", line};
        const size_t hash = line.find('#');
        // The colon is sought only after the '#', so one in the file name does not split the line.
        // "f.json#/guns/0: bad" gives the pointer "/guns/0" and the text "bad".
        const size_t colon = hash == std::string::npos ? std::string::npos : line.find(": ", hash);
        if (hash != std::string::npos && colon != std::string::npos) {
            p.pointer = line.substr(hash + 1, colon - hash - 1);
            p.expected = line.substr(colon + 2);
        }
        out.push_back(std::move(p));
    }
    problems.Append(out);
}

// Loads one family's catalogue, or returns an empty list with the reason in problems. The size
// limit applies while reading and the depth limit before parsing, so an oversized or too deeply
// nested text never reaches ParseGunFamily.
GunDataList LoadGuns(const ContentPaths& paths, const char* name, ContentProblems& problems) {
    const std::string file = std::string("guns/") + name;
    std::string why;
    const JsonLimits limits = JsonLimits::Content();
    const auto text = ReadBoundedFile(paths.guns() / name, limits.maxBytes, why);
    if (!text) {
        problems.Add(file, "", "cannot be read; expected the gun catalogue of this family (" + why + ")");
        return {};
    }
    if (auto deep = NestingProblem(*text, limits.maxDepth)) {
        problems.Add(file, "", "refused: " + *deep);
        return {};
    }
    std::vector<std::string> errors;
    GunDataList guns = ParseGunFamily(*text, file, &errors);
    AddGunErrors(errors, file, problems);
    // The characters' weapon lists are indexed like the catalogue by the stored gun index.
    if (guns.empty()) problems.Add(file, "/guns", "expected at least one valid gun: the player needs a weapon");
    return guns;
}

}  // namespace

// Each step uses what earlier ones produced: the asset index goes to the later JSON parsers, and
// the archetypes to ParseLevel. A file that fails leaves its part of the content at its defaults
// and loading continues, so callers must look at content.problems.
GameContent LoadContent(const ContentPaths& paths) {
    GameContent content;
    ContentProblems problems;

    if (auto doc = ParseJsonFile(paths.assets().string(), "assets.json", problems))
        content.assets = ParseAssetIndex(*doc, "assets.json", problems);
    if (auto doc = ParseJsonFile(paths.archetypes().string(), "enemies/archetypes.json", problems))
        content.archetypes = ParseArchetypes(*doc, "enemies/archetypes.json", content.assets, problems);
    if (auto doc = ParseJsonFile(paths.gameplay().string(), "levels/gameplay.json", problems))
        content.gameplay = ParseGameplay(*doc, "levels/gameplay.json", content.assets, problems);
    // Set after the parse, whose assignment replaces gameplay as a whole, and outside the if, so
    // the name is there even when the file could not be read.
    content.gameplay.file = "levels/gameplay.json";
    content.guns.pistols = LoadGuns(paths, "pistols.json", problems);
    content.guns.snipers = LoadGuns(paths, "snipers.json", problems);

    if (auto doc = ParseJsonFile(paths.chapters().string(), "chapters.json", problems)) {
        content.chapters = ParseChapters(*doc, "chapters.json", content.assets, problems);
        for (size_t c = 0; c < content.chapters.size(); ++c) {
            ChapterContent& chapter = content.chapters[c];
            ChapterContent kept;
            // This shares the ChapterData rather than copying it. The loop still reads
            // levelDetails by the old indexes, so the surviving entries gather in details and
            // replace the list only afterwards.
            kept.data = chapter.data;
            std::vector<LevelDetails> details;
            // One index serves levelFiles and levelDetails because ParseChapters appends to both
            // together.
            for (size_t l = 0; l < chapter.levelFiles.size(); ++l) {
                const std::string& file = chapter.levelFiles[l];
                // The folder check comes first, so a file that resolves outside is not opened.
                auto doc = InsideContent(paths, file) ? ParseJsonFile(paths.File(file).string(), file, problems)
                                                      : std::nullopt;
                // Asked again to tell a refused path from a file that failed to parse.
                if (!doc && !InsideContent(paths, file))
                    problems.Add(file, "", "refused: it resolves to a file outside the content folder");
                std::unique_ptr<LevelData> level =
                    doc ? ParseLevel(*doc, file, content.archetypes, content.assets, problems) : nullptr;
                const std::string entry = "/chapters/" + std::to_string(c) + "/levels/" + std::to_string(l);
                if (!level || level->waves.empty()) {
                    // Both lists lose the entry together, so they keep describing the same levels.
                    problems.Add("chapters.json", entry + "/file",
                                 "the level \"" + file + "\" cannot be played; it is left out of the chapter");
                    continue;
                }
                // Waves of 4, 6 and 10 enemies make 20; a totalTarget of 18 is reported, but the
                // level is kept and its 18 is not corrected.
                int total = 0;
                for (const auto& w : level->waves) total += w.record.noOfEnemies;
                if (chapter.data->levelDetails[l].totalTarget != total)
                    problems.Add("chapters.json", entry + "/totalTarget",
                                 "expected " + std::to_string(total) + ", the sum of noOfEnemies over the waves of " + file +
                                     " (the menu shows it as the level's target count)");
                details.push_back(chapter.data->levelDetails[l]);
                kept.levelFiles.push_back(file);
                kept.levels.push_back(std::move(*level));
            }
            // Safe to replace only now that the loop has finished with the old list. A chapter
            // that lost all its levels stays, with empty lists.
            kept.data->levelDetails = std::move(details);
            chapter = std::move(kept);
        }
    }
    // Taken last, so it holds the problems of every step above.
    content.problems = problems.list();
    return content;
}

}  // namespace fl::content
