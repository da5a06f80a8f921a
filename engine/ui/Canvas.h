#pragma once
// The root of a UI tree. A screen-space overlay canvas covers the screen: it drives its own
// rect transform to the screen size (Screen::width() x Screen::height()) divided by its scale
// factor, scaled back up by it, so its world space is the screen in pixels. The scale factor
// follows the canvas scaler's rules: constant, or scaled with the screen against a reference
// resolution, matching width (0) or height (1) or a log-blend between.
//
// Canvases draw in ascending sortingOrder; within a canvas, later siblings draw on top. A
// nested canvas shares its root's sorting unless it overrides it. A world-space canvas is
// placed by its transform and takes no touches. A disabled canvas shows and takes nothing.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace fl {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas with its own sortingOrder

    // Scaler.
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    // The factor in effect (a nested canvas uses its root's).
    float scaleFactor() const;
    // The factor for ConstantPixelSize; values <= 0 are refused (logged).
    void scaleFactor(float factor);

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The sorting order this canvas draws with (its own, or its root's when nested).
    int EffectiveSortingOrder() const;
    RectTransform* rectTransform() const;

    // Brings a root overlay canvas's rectangle in line with the screen and the scale factor;
    // cheap when nothing changed.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float constantScale_ = 1;
};

}  // namespace fl
