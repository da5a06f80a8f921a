#pragma once
// The transform of a UI element: a rectangle placed by anchors and a pivot inside its
// parent's rectangle. In the parent's space (origin at the parent's pivot):
//   anchor corners    = parent rect min + anchorMin/anchorMax x parent size
//   size              = (anchor corner max - min) + sizeDelta
//   pivot position    = lerp(anchor corners, pivot) + anchoredPosition   (the local position)
// A parent that is not a rect transform counts as a rectangle of size zero at its origin.
//
// The local position is kept in step with these values (and with the parent's rectangle), so
// position() and TransformPoint agree with ScreenRect(). A local position written from
// outside (a Transform tween, position(v)) is adopted as a new anchoredPosition. The first
// parenting keeps the anchoredPosition; later SetParent calls keep the pose they were asked
// to keep and derive the anchoredPosition from it.
//
// Under a screen-space canvas the world is the screen in pixels (origin bottom-left, y up),
// so ScreenRect() is the world rectangle of the corners.
#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace fl {

class Canvas;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin() const { return anchorMin_; }
    void anchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void anchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void pivot(Vector2 v);
    Vector2 anchoredPosition() const;
    void anchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(Vector2 v);
    // Edges of the rectangle relative to the anchor corners (lower-left and upper-right).
    Vector2 offsetMin() const;
    void offsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void offsetMax(Vector2 v);
    // Anchors, pivot, position and size in one go (one relayout of the children).
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space: origin at the pivot.
    Rect rect() const;
    float width() const { return size().x; }
    float height() const { return size().y; }
    Vector2 size() const;

    // Lower-left, upper-left, upper-right, lower-right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The screen rectangle in pixels (origin bottom-left, y up): the bounds of the world
    // corners after the owning canvas is brought up to date with the screen.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
    // The screen point in this rectangle's local space (origin at the pivot); false when the
    // rectangle is degenerate.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;

    // The nearest canvas on this object or above it, and the outermost one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // Re-applies the layout of this element and its subtree (after the parent's rectangle
    // changed in a way the setters did not see).
    void Relayout();

protected:
    void OnParentChanged() override;

private:
    Vector2 ParentSize() const;
    Vector2 ParentRectMin() const;  // lower-left of the parent's rect, in the parent's space
    Vector2 AnchorReference() const;
    void Adopt() const;             // takes in a local position written from outside
    void ApplyPosition();
    void LayoutChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_;
    mutable Vector3 written_;  // the local position last written by the layout
    bool parented_ = false;
};

// Screen-point helpers named as the game calls them.
class RectTransformUtility {
public:
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
        return rect.ContainsScreenPoint(screenPoint);
    }
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   Vector2& localPoint) {
        return rect.ScreenPointToLocalPoint(screenPoint, localPoint);
    }
};

}  // namespace fl
