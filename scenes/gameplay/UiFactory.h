#pragma once
// Small helpers for building screen-space UI: rectangles placed by anchors, images, labels
// and buttons, with the sprite taken from the asset catalogue by name.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace fl {

class AssetCatalog;
class Button;
class Canvas;
class GameObject;
class Image;
class Slider;
class Transform;
class World;

namespace ui {

struct Place {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position;       // anchored position, reference pixels
    Vector2 size{100, 100}; // size delta
};
// Anchored at one point of the parent (0..1 each way), centred there unless moved.
Place At(Vector2 anchor, Vector2 position, Vector2 size);
// Stretched over the whole parent.
Place Fill();

class Factory {
public:
    Factory(World& world, AssetCatalog& assets) : world_(world), assets_(assets) {}

    // A root screen-space canvas scaled against 1920 x 1080.
    GameObject* MakeCanvas(const std::string& name, int sortingOrder);
    GameObject* MakeRect(const std::string& name, Transform& parent, const Place& place);
    fl::Image* MakeImage(const std::string& name, Transform& parent, const Place& place, const std::string& sprite,
                 Color color = Color::white);
    Text* MakeLabel(const std::string& name, Transform& parent, const Place& place, const std::string& text,
                int fontSize = 36, TextAnchor alignment = TextAnchor::MiddleCenter);
    // An image with a Button and a caption.
    fl::Button* MakeButton(const std::string& name, Transform& parent, const Place& place, const std::string& caption,
                       const std::string& sprite = "spr_button");
    fl::Slider* MakeSlider(const std::string& name, Transform& parent, const Place& place, float min, float max,
                       float value);

    World& world() { return world_; }
    AssetCatalog& assets() { return assets_; }

private:
    World& world_;
    AssetCatalog& assets_;
};

}  // namespace ui
}  // namespace fl
