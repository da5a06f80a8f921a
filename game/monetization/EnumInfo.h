#pragma once
// Names and positions of the package's enumerations, as analytics and settings files spell
// them. An enumeration opts in with a function found by argument-dependent lookup:
//
//     constexpr auto DescribeEnum(AdType) { return std::array{EnumEntry<AdType>{AdType::Banner, "Banner"}, ...}; }
//
// listing its declared values in ascending numeric order. A set of flags also declares
// `constexpr bool IsFlagSet(E) { return true; }`.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fl {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
    DescribeEnum(e);
};

template <class E>
concept FlagSetEnum = DescribedEnum<E> && requires(E e) {
    IsFlagSet(e);
};

template <DescribedEnum E>
constexpr auto EnumEntries() {
    return DescribeEnum(E{});
}

template <DescribedEnum E>
constexpr std::size_t EnumCount() {
    return EnumEntries<E>().size();
}

template <DescribedEnum E>
constexpr auto EnumRaw(E value) {
    return static_cast<std::underlying_type_t<E>>(value);
}

// The position of `value` among the declared values in ascending order; -1 when undeclared.
template <DescribedEnum E>
constexpr int EnumIndex(E value) {
    constexpr auto entries = EnumEntries<E>();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].value == value) return static_cast<int>(i);
    return -1;
}

// The declared name. An undeclared value reads as its number. A flag set with no member of
// that exact value reads as its members from the lowest, ", "-separated, taking the widest
// members first (so 7 of {1, 2, 4, 6} is "Firebase, AppMetrica"); bits no member covers make
// it read as its number.
template <DescribedEnum E>
std::string EnumName(E value) {
    constexpr auto entries = EnumEntries<E>();
    for (const auto& e : entries)
        if (e.value == value) return std::string(e.name);
    if constexpr (FlagSetEnum<E>) {
        using U = std::make_unsigned_t<std::underlying_type_t<E>>;
        U rest = static_cast<U>(EnumRaw(value));
        std::vector<std::string_view> picked;
        for (std::size_t i = entries.size(); i-- > 0;) {
            const U bits = static_cast<U>(EnumRaw(entries[i].value));
            if (bits != 0 && (rest & bits) == bits) {
                rest = static_cast<U>(rest & ~bits);
                picked.insert(picked.begin(), entries[i].name);
            }
        }
        if (rest == 0 && !picked.empty()) {
            std::string text;
            for (std::size_t i = 0; i < picked.size(); ++i) {
                if (i) text += ", ";
                text += picked[i];
            }
            return text;
        }
    }
    return std::to_string(EnumRaw(value));
}

// The value declared under `name` (exact spelling); nullopt when there is none.
template <DescribedEnum E>
constexpr std::optional<E> EnumParse(std::string_view name) {
    for (const auto& e : EnumEntries<E>())
        if (e.name == name) return e.value;
    return std::nullopt;
}

// A set has a member when it holds every bit of that member.
template <FlagSetEnum E>
constexpr bool HasFlag(E set, E member) {
    return (EnumRaw(set) & EnumRaw(member)) == EnumRaw(member);
}

}  // namespace fl

// Set algebra for a flag enumeration, declared beside it so lookup finds it from anywhere.
#define FL_FLAG_SET_OPERATORS(E)                                                                    \
    constexpr E operator|(E a, E b) { return static_cast<E>(::fl::EnumRaw(a) | ::fl::EnumRaw(b)); } \
    constexpr E operator&(E a, E b) { return static_cast<E>(::fl::EnumRaw(a) & ::fl::EnumRaw(b)); } \
    constexpr E& operator|=(E& a, E b) { return a = a | b; }
