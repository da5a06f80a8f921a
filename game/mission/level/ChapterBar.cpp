/*
 * Animates the chapter marks by queuing tweens and returning at once. Marks before the current one
 * are ticked and lose their highlight, then the current one gains its own. With current = 2, marks
 * 0 and 1 are ticked, mark 1 shrinks after 1.5 s and mark 2 grows at that same moment.
 */
#include "game/mission/level/ChapterBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/Tween.h"

namespace fl {

void AnimateChapterMarks(const std::vector<Ref<GameObject>>& marks, int current, std::function<void()> onNextShown) {
    const int n = static_cast<int>(marks.size());
    const int c = current;
    // Any index is accepted: a mark out of range, an unset mark or a missing child gives null,
    // which every caller tests.
    auto part = [&](int mark, int child) -> Transform* {
        if (mark < 0 || mark >= n || !marks[static_cast<size_t>(mark)]) return nullptr;
        Transform& t = marks[static_cast<size_t>(mark)]->transform();
        return child < t.childCount() ? t.GetChild(child) : nullptr;
    };
    auto tick = [&](int mark, bool shown) {
        if (Transform* t = part(mark, 0)) t->gameObject().SetActive(shown);
    };
    const Vector3 highlighted{1.1f, 1.3f, 1.1f};
    if (n > 0) {
        tick(0, false);
        if (Transform* h = part(0, 1)) Tween::Scale(*h, highlighted, 0.1f).SetEase(Ease::OutQuad);
    }
    for (int i = 0; i < c - 1 && i < n; ++i) {
        tick(i, true);
        if (Transform* h = part(i, 1)) Tween::Scale(*h, 0.f, 0.5f).SetEase(Ease::OutQuad);
    }
    if (c >= 1) {
        tick(c - 1, true);
        if (Transform* h = part(c - 1, 1)) Tween::Scale(*h, 0.f, 0.3f).SetDelay(1.5f).SetEase(Ease::OutQuad);
    }
    // When current equals the number of marks there is no next highlight, so onNextShown does not
    // run.
    if (Transform* h = part(c, 1)) {
        Tween grow = Tween::Scale(*h, highlighted, 0.2f);
        grow.SetDelay(1.5f).SetEase(Ease::OutQuad);
        if (onNextShown) grow.OnComplete(std::move(onNextShown));
    }
}

}  // namespace fl
