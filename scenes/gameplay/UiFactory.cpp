/*
 * Builds UI objects in steps that rest on each other: MakeRect creates and places the rectangle,
 * images and labels add a graphic to it, and buttons and sliders add a control to an image.
 * Graphics ignore touches unless a control turns them on. Canvases are made apart, as roots that
 * set the scale for what is put under them.
 */
#include "scenes/gameplay/UiFactory.h"

#include "engine/core/AssetCatalog.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "scenes/GameLayers.h"

namespace fl::ui {

// With both anchors on one point, `size` is the real size: {300, 24} gives a rectangle of just
// that, its centre `position` away from the anchor.
Place At(Vector2 anchor, Vector2 position, Vector2 size) {
    return Place{anchor, anchor, {0.5f, 0.5f}, position, size};
}

// Anchors on opposite corners turn `size` into a difference from the parent's size, so zero
// matches it exactly.
Place Fill() { return Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

GameObject* Factory::MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = world_.CreateGameObjectWith<RectTransform>(name);
    go->layer = layers::kUI;
    auto* canvas = go->AddComponent<fl::Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = sortingOrder;
    canvas->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920, 1080};
    // Halfway between following the width and following the height, so neither alone decides the
    // scale.
    canvas->matchWidthOrHeight = 0.5f;
    return go;
}

GameObject* Factory::MakeRect(const std::string& name, Transform& parent, const Place& place) {
    GameObject* go = world_.CreateGameObjectWith<RectTransform>(name, &parent);
    go->layer = layers::kUI;
    // Placement needs the RectTransform interface, hence the cast from the plain transform; the
    // object was created with one.
    if (auto* rect = dynamic_cast<RectTransform*>(&go->transform()))
        rect->Set(place.anchorMin, place.anchorMax, place.pivot, place.position, place.size);
    return go;
}

fl::Image* Factory::MakeImage(const std::string& name, Transform& parent, const Place& place, const std::string& sprite,
                          Color color) {
    GameObject* go = MakeRect(name, parent, place);
    auto* image = go->AddComponent<fl::Image>();
    // An empty name skips the lookup and leaves an image with only its colour.
    if (!sprite.empty()) image->sprite = assets_.Get<Sprite>(sprite);
    image->color = color;
    // Only what is meant to be touched takes touches (buttons and sliders turn it back on), so
    // a picture over the screen never swallows a press meant for the fire button.
    image->raycastTarget = false;
    return image;
}

Text* Factory::MakeLabel(const std::string& name, Transform& parent, const Place& place, const std::string& text,
                     int fontSize, TextAnchor alignment) {
    GameObject* go = MakeRect(name, parent, place);
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    // Labels never take touches, so a caption does not steal its button's press.
    label->raycastTarget = false;
    return label;
}

fl::Button* Factory::MakeButton(const std::string& name, Transform& parent, const Place& place, const std::string& caption,
                            const std::string& sprite) {
    fl::Image* image = MakeImage(name, parent, place, sprite);
    image->raycastTarget = true;
    auto* button = image->gameObject().AddComponent<fl::Button>();
    button->targetGraphic = image;
    // The caption is a child stretched over the image, so it follows the button's size.
    if (!caption.empty()) MakeLabel(name + " Caption", image->transform(), Fill(), caption, 40);
    return button;
}

fl::Slider* Factory::MakeSlider(const std::string& name, Transform& parent, const Place& place, float min, float max,
                            float value) {
    fl::Image* background = MakeImage(name, parent, place, "spr_alert_meter", Color{0.2f, 0.2f, 0.2f, 1});
    background->raycastTarget = true;
    auto* slider = background->gameObject().AddComponent<fl::Slider>();
    fl::Image* fill = MakeImage(name + " Fill", background->transform(), Fill(), "spr_alert_meter");
    slider->fillRect = dynamic_cast<RectTransform*>(&fill->transform());
    // The range goes in before the value, so the value is set against its final limits.
    slider->minValue(min);
    slider->maxValue(max);
    slider->value(value);
    return slider;
}

}  // namespace fl::ui
