#pragma once
// The skins a wave's soldiers wear, the same draw in both flows.
#include <memory>
#include <vector>

namespace fl {

class BaseCustomAI;
class Texture;

// Gives the soldiers distinct body skins, each with the face authored beside it (same index),
// drawn at random from the pools without putting back, in order until the first soldier that
// keeps its own look: a sniper or a boss, and a mini-boss unless `miniBossesToo`. A missing
// face entry leaves the face as authored.
void DrawDistinctSkins(const std::vector<BaseCustomAI*>& soldiers, std::vector<std::shared_ptr<Texture>> skins,
                       std::vector<std::shared_ptr<Texture>> faces, bool miniBossesToo);

}  // namespace fl
