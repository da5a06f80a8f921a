#pragma once
// The menu scene's designer data: the director's values (content/menu/menu.json), the shop's
// card layout, and the agents' records (content/menu/characters.json). Loaded once, when the
// scenes are registered; problems are logged, the file and JSON pointer named, and the
// defaults kept.
#include <memory>
#include <string>
#include <vector>

#include "game/menus/Character.h"
#include "scenes/content/ContentPaths.h"
#include "scenes/content/ContentProblem.h"

namespace fl::content {

struct MenuContent {
    // The director.
    float loadingFillAmount = 6;
    bool directinGame = true;
    float openingWait = 5.75f;
    float sceneLoadWait = 0.6f;
    int rewardedCoins = 1000;
    std::string music = "sfx_music_menu";
    std::string gunSelectedClip = "sfx_gun_selected";
    std::string comingSoonClip = "sfx_coming_soon";
    // The shop: cards in a column from `firstCard`, `cardStep` apart (reference pixels).
    float firstCardX = -640, firstCardY = 220, cardStepY = -210;
    float cardWidth = 420, cardHeight = 190;
    std::vector<std::string> handAnimation = {"spr_hand_0", "spr_hand_1", "spr_hand_2"};
    // The agents.
    std::vector<std::shared_ptr<Character>> characters;
};

std::string_view MenuFile();
std::string_view CharactersFile();

MenuContent LoadMenuContent(const ContentPaths& paths, ContentProblems& problems);

}  // namespace fl::content
