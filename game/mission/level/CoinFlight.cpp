/*
 * Moves a widget's child icons to a target in a staggered flight. ResetCoinIcons puts them back at
 * their start poses and hides the widget; FlyCoinIcons shows it and queues the tweens.
 */
#include "game/mission/level/CoinFlight.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/Ease.h"
#include "engine/kits/Tween.h"
#include "engine/ui/RectTransform.h"

namespace fl {

void ResetCoinIcons(GameObject& widget, int count, const std::vector<Vector3>& positions,
                    const std::vector<Quaternion>& rotations) {
    Transform& t = widget.transform();
    if (auto* rect = dynamic_cast<RectTransform*>(&t)) rect->anchoredPosition({-22, -125});
    // The smallest of the four sizes bounds the loop, so neither a child nor a pose is read past
    // its end.
    const int icons =
        std::min({count, t.childCount(), static_cast<int>(positions.size()), static_cast<int>(rotations.size())});
    for (int i = 0; i < icons; ++i) t.GetChild(i)->SetPositionAndRotation(positions[i], rotations[i]);
    widget.SetActive(false);
}

void FlyCoinIcons(GameObject& widget, const Transform* target, int count, const std::function<void()>& landed) {
    widget.SetActive(true);
    // Without a target the widget stays shown, nothing moves and landed is not called.
    if (!target) return;
    Transform& t = widget.transform();
    const Vector3 to = target->position();
    const int icons = std::min(count, t.childCount());
    for (int k = 0; k < icons; ++k) {
        Transform& coin = *t.GetChild(k);
        // Each coin starts 0.1 s after the one before. Coin 2 grows from 0.2 s, flies from 0.7 to
        // 1.7 s, and shrinks from 2.0 s.
        const float d = 0.1f * static_cast<float>(k);
        Tween::Scale(coin, 1.f, 0.3f).SetDelay(d).SetEase(Ease::OutBack);
        // Runs landed once for each coin, not once for the whole flight.
        Tween::Move(coin, to, 1.f).SetDelay(d + 0.5f).SetEase(Ease::InBack).OnComplete(landed);
        Tween::Rotate(coin, Quaternion::identity, 0.5f).SetDelay(d + 0.5f).SetEase(Ease::Flash);
        Tween::Scale(coin, 0.f, 0.3f).SetDelay(d + 1.8f).SetEase(Ease::OutBack);
    }
}

}  // namespace fl
