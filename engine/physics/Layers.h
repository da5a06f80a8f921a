#pragma once
// The 32 object layers and masks over them. Names live with the current World: 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in; the game names
// the rest (3 and 6..31) with SetLayerName.
#include <span>
#include <string>
#include <string_view>

namespace fl {

struct LayerMask {
    int value = 0;

    static constexpr int LayerCount = 32;
    static constexpr int Nothing = 0;
    static constexpr int Everything = ~0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}  // NOLINT: masks pass as ints everywhere
    constexpr operator int() const { return value; }

    // Every layer but those in `mask`.
    static constexpr int EverythingExcept(int mask) { return ~mask; }
    // The mask of one layer number; 0 for a number outside 0..31.
    static constexpr int OfLayer(int layer) { return layer >= 0 && layer < LayerCount ? int(1u << layer) : 0; }
    constexpr bool Contains(int layer) const { return (value & OfLayer(layer)) != 0; }

    // The layer number of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer, empty when it has none (or the number is out of range).
    static std::string LayerToName(int layer);
    // Names a game layer of the current World (3 or 6..31); the built-in names are fixed.
    static void SetLayerName(int layer, std::string name);

    // The mask of the named layers; an unknown name is logged and adds nothing.
    template <class... Names>
    static int GetMask(const Names&... names) {
        if constexpr (sizeof...(Names) == 0) {
            return 0;
        } else {
            const std::string_view list[] = {std::string_view(names)...};
            return GetMask(std::span<const std::string_view>(list));
        }
    }
    static int GetMask(std::span<const std::string_view> names);
};

}  // namespace fl
