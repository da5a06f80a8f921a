/*
 * Paints the game's 2D interface from the draw list's items into an ImGui draw list, using simple
 * shapes where the game has sprites. PaintUi walks the items in order, so later ones cover earlier
 * ones, and maps each rectangle from device to window coordinates. Sliders, toggles and text have
 * their own drawing; for a rectangle, the sprite name picks a drawn picture, a plain fill or a
 * captioned box, and a pressed or disabled look is laid on top. Nothing is kept between calls, and
 * line widths follow the viewport's scale with a floor so that they survive a small window.
 */
#include "app/desktop/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace fl::app {

namespace {

// None means that no picture is drawn for the sprite, and PaintUi falls back to a rectangle.
enum class Picture { None, Scope, Dot, Reticle, ShootingMarks, RoundButton, Reload };

Picture PictureOf(std::string_view sprite) {
    if (sprite == "spr_sniper_scope") return Picture::Scope;
    if (sprite == "spr_sniper_dot") return Picture::Dot;
    // Must be tested before the shorter prefix below, which these names also match; in the other
    // order they would all become a Reticle.
    if (sprite.starts_with("spr_crosshair_shooting_addon")) return Picture::ShootingMarks;
    if (sprite.starts_with("spr_crosshair_")) return Picture::Reticle;
    if (sprite.starts_with("spr_fire_button")) return Picture::RoundButton;
    if (sprite == "spr_reload_button") return Picture::Reload;
    return Picture::None;
}

ImU32 Rgba(Color c, float alpha = 1) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha)); }

// The scope's eyepiece: black all round a round view, a fine cross with range marks.
void PaintScope(ImDrawList& draw, ImVec2 a, ImVec2 b, Color color) {
    const ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
    // The view's radius is 46% of the shorter side. In 1920 by 1080 that is 497 pixels, leaving a
    // thin black margin above and below.
    const float r = std::min(b.x - a.x, b.y - a.y) * 0.46f;
    const ImU32 black = Rgba(Color(0, 0, 0, color.a));
    // Four black rectangles leave a square hole round the circle. Each reaches one pixel into it
    // so that no seam shows between the shapes.
    draw.AddRectFilled(a, ImVec2(c.x - r + 1, b.y), black);
    draw.AddRectFilled(ImVec2(c.x + r - 1, a.y), b, black);
    draw.AddRectFilled(ImVec2(c.x - r, a.y), ImVec2(c.x + r, c.y - r + 1), black);
    draw.AddRectFilled(ImVec2(c.x - r, c.y + r - 1), ImVec2(c.x + r, b.y), black);
    // The corners between the square and the circle: a ring as thick as they are deep.
    const float corner = r * (std::sqrt(2.f) - 1) + 2;
    draw.AddCircle(c, r + corner / 2, black, 96, corner);
    draw.AddCircle(c, r, Rgba(Color(0.1f, 0.1f, 0.1f, color.a)), 96, 3);
    const ImU32 line = Rgba(Color(0, 0, 0, 0.85f * color.a));
    // The cross stops short of the centre, so the point aimed at stays in view.
    const float gap = r * 0.06f;
    draw.AddLine(ImVec2(c.x - r, c.y), ImVec2(c.x - gap, c.y), line, 1.5f);
    draw.AddLine(ImVec2(c.x + gap, c.y), ImVec2(c.x + r, c.y), line, 1.5f);
    draw.AddLine(ImVec2(c.x, c.y - r), ImVec2(c.x, c.y - gap), line, 1.5f);
    draw.AddLine(ImVec2(c.x, c.y + gap), ImVec2(c.x, c.y + r), line, 1.5f);
    // Marks at 0.16, 0.32, 0.48 and 0.64 of the radius, on the lower, right and left arms; the
    // upper arm has none.
    for (int i = 1; i <= 4; ++i) {
        const float d = r * 0.16f * static_cast<float>(i), tick = r * 0.02f;
        draw.AddLine(ImVec2(c.x - tick, c.y + d), ImVec2(c.x + tick, c.y + d), line, 1.5f);
        draw.AddLine(ImVec2(c.x + d, c.y - tick), ImVec2(c.x + d, c.y + tick), line, 1.5f);
        draw.AddLine(ImVec2(c.x - d, c.y - tick), ImVec2(c.x - d, c.y + tick), line, 1.5f);
    }
}

void PaintPicture(ImDrawList& draw, Picture picture, ImVec2 a, ImVec2 b, Color color, float scale) {
    const ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
    // Pictures are fitted to the shorter side and centred, so a rectangle that is not square does
    // not stretch them.
    const float r = std::min(b.x - a.x, b.y - a.y) / 2;
    // At scale 0.5 a stroke is 2.5 pixels; at 0.2 it would be 1, so the floor of 1.5 applies.
    const float stroke = std::max(1.5f, 5 * scale);
    switch (picture) {
        case Picture::Scope: PaintScope(draw, a, b, color); break;
        case Picture::Dot:
            draw.AddCircleFilled(c, std::max(2.f, r), Rgba(color), 16);
            // A dark rim keeps the dot visible against a background of its own colour.
            draw.AddCircle(c, std::max(2.f, r), Rgba(Color(0, 0, 0, color.a * 0.6f)), 16, 1);
            break;
        case Picture::Reticle: {
            // A ring with four ticks and a centre point.
            const float ring = r * 0.45f;
            // The ticks run from 0.27 r to 0.8 r, so they cross this ring at 0.45 r.
            draw.AddCircle(c, ring, Rgba(color), 32, stroke);
            for (auto [dx, dy] : {std::pair{1.f, 0.f}, {-1.f, 0.f}, {0.f, 1.f}, {0.f, -1.f}})
                draw.AddLine(ImVec2(c.x + dx * ring * 0.6f, c.y + dy * ring * 0.6f),
                             ImVec2(c.x + dx * r * 0.8f, c.y + dy * r * 0.8f), Rgba(color), stroke);
            draw.AddCircleFilled(c, stroke * 0.8f, Rgba(color), 8);
            break;
        }
        case Picture::ShootingMarks:
            for (auto [dx, dy] : {std::pair{1.f, 1.f}, {-1.f, 1.f}, {1.f, -1.f}, {-1.f, -1.f}})
                draw.AddLine(ImVec2(c.x + dx * r * 0.55f, c.y + dy * r * 0.55f),
                             ImVec2(c.x + dx * r * 0.85f, c.y + dy * r * 0.85f), Rgba(color), stroke);
            break;
        case Picture::RoundButton:
            draw.AddCircleFilled(c, r, Rgba(color, 0.35f), 48);
            // The radius is drawn in by half a stroke so that the outer edge stays within the
            // button.
            draw.AddCircle(c, r - stroke / 2, Rgba(color), 48, stroke);
            break;
        case Picture::Reload: {
            draw.AddCircleFilled(c, r, Rgba(color, 0.35f), 48);
            // An open ring with an arrowhead: reloading.
            draw.PathArcTo(c, r * 0.55f, 0.3f, 5.6f, 32);
            draw.PathStroke(Rgba(color), 0, stroke);
            // The point where the arc starts, at angle 0.3. The arrowhead's base is centred on it
            // and points down, as y grows downwards.
            const ImVec2 tip(c.x + std::cos(0.3f) * r * 0.55f, c.y + std::sin(0.3f) * r * 0.55f);
            draw.AddTriangleFilled(ImVec2(tip.x - r * 0.2f, tip.y), ImVec2(tip.x + r * 0.2f, tip.y),
                                   ImVec2(tip.x, tip.y + r * 0.25f), Rgba(color));
            break;
        }
        case Picture::None: break;
    }
}

// A pressed control sinks (darker, inset edge); a disabled one is washed out and crossed.
void PaintState(ImDrawList& draw, DrawUiItem::State state, ImVec2 a, ImVec2 b, bool round, float scale) {
    const ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
    const float r = std::min(b.x - a.x, b.y - a.y) / 2;
    if (state == DrawUiItem::State::Pressed) {
        const ImU32 shade = IM_COL32(0, 0, 0, 90), edge = IM_COL32(255, 255, 255, 200);
        if (round) {
            draw.AddCircleFilled(c, r, shade, 48);
            draw.AddCircle(c, r * 0.92f, edge, 48, std::max(2.f, 4 * scale));
        } else {
            draw.AddRectFilled(a, b, shade);
            draw.AddRect(ImVec2(a.x + 2, a.y + 2), ImVec2(b.x - 2, b.y - 2), edge, 0, 0, std::max(2.f, 4 * scale));
        }
    } else if (state == DrawUiItem::State::Disabled) {
        // The shape follows the control, so a round button gets no grey corners.
        const ImU32 wash = IM_COL32(40, 40, 40, 120);
        if (round)
            draw.AddCircleFilled(c, r, wash, 48);
        else
            draw.AddRectFilled(a, b, wash);
    }
}

void PaintSlider(ImDrawList& draw, const DrawUiItem& item, ImVec2 a, ImVec2 b, float scale) {
    // An item marked as having a handle gets no knob here.
    if (item.hasHandle) return;
    // Reversal comes before the clamp: a value of 0.25 becomes 0.75, which on a track from x 100
    // to 300 puts the knob at 250. Values outside 0 to 1 stop at the ends.
    const float v = std::clamp(item.reversed ? 1 - item.value : item.value, 0.f, 1.f);
    ImVec2 knob;
    float radius;
    if (item.vertical) {
        // Measured up from the bottom edge, so a full vertical slider has its knob at the top.
        knob = ImVec2((a.x + b.x) / 2, b.y - (b.y - a.y) * v);
        radius = (b.x - a.x) * 0.6f;
    } else {
        knob = ImVec2(a.x + (b.x - a.x) * v, (a.y + b.y) / 2);
        radius = (b.y - a.y) * 0.6f;
    }
    radius = std::max(radius, 4.f);
    const float alpha = item.color.a * (item.state == DrawUiItem::State::Disabled ? 0.4f : 1);
    draw.AddCircleFilled(knob, radius, Rgba(Color(0.95f, 0.95f, 0.95f, alpha)), 24);
    draw.AddCircle(knob, radius, Rgba(Color(0.15f, 0.15f, 0.15f, alpha)), 24, std::max(1.f, 3 * scale));
    if (item.state == DrawUiItem::State::Pressed)
        draw.AddCircle(knob, radius * 1.35f, Rgba(Color(1, 1, 1, 0.5f * alpha)), 24, std::max(1.f, 3 * scale));
}

void PaintToggle(ImDrawList& draw, const DrawUiItem& item, ImVec2 a, ImVec2 b, float scale) {
    // A check box at the control's left end, square, as tall as the control allows.
    const float side = std::min(b.y - a.y, b.x - a.x) * 0.8f;
    // The gap left above and below the box is used on its left too: a control 200 by 50 gets a box
    // of 40, set in 5 pixels on those three sides.
    const ImVec2 p(a.x + (b.y - a.y - side) / 2, (a.y + b.y - side) / 2), q(p.x + side, p.y + side);
    const float alpha = item.color.a * (item.state == DrawUiItem::State::Disabled ? 0.4f : 1);
    const float stroke = std::max(1.5f, 4 * scale);
    draw.AddRectFilled(p, q, Rgba(Color(0.1f, 0.1f, 0.1f, 0.6f * alpha)));
    draw.AddRect(p, q, Rgba(Color(1, 1, 1, alpha)), 0, 0, stroke);
    // The value is a number, so anything above one half counts as on.
    if (item.value > 0.5f) {
        const ImVec2 points[] = {ImVec2(p.x + side * 0.2f, p.y + side * 0.55f),
                                 ImVec2(p.x + side * 0.42f, p.y + side * 0.78f),
                                 ImVec2(p.x + side * 0.82f, p.y + side * 0.24f)};
        draw.AddPolyline(points, 3, Rgba(Color(0.3f, 1, 0.4f, alpha)), 0, stroke * 1.4f);
    }
}

}  // namespace

void PaintUi(ImDrawList& draw, ImFont& font, const DrawList& list, const DeviceViewport& viewport) {
    const float s = viewport.scale();
    for (const DrawUiItem& item : list.ui) {
        // Device rects are bottom-left based; the window's top-left.
        const Vector2 topLeft = viewport.ToWindow({item.rect.xMin(), item.rect.yMax()});
        const Vector2 bottomRight = viewport.ToWindow({item.rect.xMax(), item.rect.yMin()});
        const ImVec2 a(topLeft.x, topLeft.y), b(bottomRight.x, bottomRight.y);
        // An invisible item is skipped whole, so its pressed or disabled shade does not show
        // either.
        if (item.color.a <= 0.001f) continue;
        switch (item.kind) {
            case DrawUiItem::Kind::Slider: PaintSlider(draw, item, a, b, s); continue;
            case DrawUiItem::Kind::Toggle: PaintToggle(draw, item, a, b, s); continue;
            case DrawUiItem::Kind::Rect: {
                // For a rectangle, text holds the sprite's name, not words meant for the player.
                const Picture picture = PictureOf(item.text);
                if (picture != Picture::None) {
                    PaintPicture(draw, picture, a, b, item.color, s);
                } else if (item.text.empty()) {
                    draw.AddRectFilled(a, b, Rgba(item.color));
                } else {
                    // An untinted sprite would be a white slab hiding its caption: see-through.
                    // A tinted one (panels, bars) shows its tint as the picture would.
                    const bool white = item.color.r > 0.75f && item.color.g > 0.75f && item.color.b > 0.75f;
                    draw.AddRectFilled(a, b, Rgba(item.color, white ? 0.35f : 1));
                    draw.AddRect(a, b, Rgba(item.color), 0, 0, std::max(1.f, 3 * s));
                    // The name is left out of boxes too small to hold it. The wrap width leaves 3
                    // pixels on each side.
                    if (b.x - a.x > 60 && b.y - a.y > 14)
                        draw.AddText(&font, 11, ImVec2(a.x + 3, a.y + 2), Rgba(item.color), item.text.c_str(), nullptr,
                                     b.x - a.x - 6);
                }
                // Comes after the picture, since the shade must lie over it. Fire and reload
                // buttons are shaded as circles, everything else as a rectangle.
                if (item.state == DrawUiItem::State::Pressed || item.state == DrawUiItem::State::Disabled)
                    PaintState(draw, item.state, a, b, picture == Picture::RoundButton || picture == Picture::Reload,
                               s);
                continue;
            }
            case DrawUiItem::Kind::Text: {
                const float size = std::max(6.f, item.fontSize * s);
                // Measured with the same size and wrap width as the drawing below; otherwise the
                // alignment would be worked out for different line breaks.
                const ImVec2 extent = font.CalcTextSizeA(size, b.x - a.x, b.x - a.x, item.text.c_str());
                const int column = item.alignment % 3, line = item.alignment / 3;
                const ImVec2 at(a.x + (b.x - a.x - extent.x) * 0.5f * static_cast<float>(column),
                                a.y + (b.y - a.y - extent.y) * 0.5f * static_cast<float>(line));
                draw.AddText(&font, size, at, Rgba(item.color), item.text.c_str(), nullptr, b.x - a.x);
                continue;
            }
        }
    }
}

}  // namespace fl::app
