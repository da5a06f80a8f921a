/*
 * A colour value type whose arithmetic treats alpha like the other channels and clamps no result,
 * so sums and scaled colours can leave the nominal range. Lerp limits only t and hands over to
 * LerpUnclamped, and inequality is the negation of the tolerant equality. The named colours are
 * declared inside the class but defined after it, because a constexpr object needs a complete
 * type.
 */
#pragma once
// Linear RGBA colour with float channels, nominally 0..1.
#include <iosfwd>
#include <optional>
#include <string_view>

#include "engine/math/Mathf.h"

namespace fl {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}

    // yellow is the slightly warm (1, 0.92, 0.016) artists expect from the named colour.
    static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

    // "#RRGGBB" or "#RRGGBBAA", hex digits in either case; nothing else parses.
    static std::optional<Color> FromHex(std::string_view text);

    // With t = 1.5 this gives y, while LerpUnclamped goes half the distance beyond it.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }

    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Tint: channel by channel.
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Alpha is scaled too: white * 0.5f is half transparent as well as darker.
    friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator*(float s, Color x) { return x * s; }
    friend constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }

    // Equal within float noise, like the vectors: squared distance below 1e-10.
    friend constexpr bool operator==(Color x, Color y) {
        // The limit is a distance of about 1e-5, far below one 8-bit step (1/255). A NaN channel
        // makes a colour unequal even to itself.
        const Color d = x - y;
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
    }
    friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
// Green and blue are 235/255 and 4/255, so this equals FromHex("#FFEB04").
inline constexpr Color Color::yellow{1, 0.921568632f, 0.0156862754f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace fl
