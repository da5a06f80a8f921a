#pragma once
// The chapter bar's marks after a level, the same in both flows: ticks on the levels done,
// the finished level's highlight shrinking and the next one's growing. Each mark's child 0 is
// its tick, child 1 its highlight; marks and children that do not exist are skipped.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace fl {

class GameObject;

// `current`: the next level's index in the chapter (from the store: any value). `onNextShown`
// runs once the next level's highlight has grown, when that mark exists.
void AnimateChapterMarks(const std::vector<Ref<GameObject>>& marks, int current, std::function<void()> onNextShown);

}  // namespace fl
