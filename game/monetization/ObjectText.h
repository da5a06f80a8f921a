#pragma once
// The text of "any object" handed to the package's logging and toasts: strings as they are,
// bools and numbers as the game writes them, scene objects by name.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "game/monetization/BoxedValue.h"

namespace fl {

template <class T>
std::string TextOf(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, BoxedValue>) {
        return ToText(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return ToText(BoxedValue(value));
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return ToText(BoxedValue(value));
    } else if constexpr (std::is_pointer_v<T> &&
                         std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        return value ? std::string(value->GetName()) : std::string("null");
    } else if constexpr (std::is_base_of_v<Object, T>) {
        return std::string(value.GetName());
    } else {
        return ToText(value);  // a type with its own ToText
    }
}

}  // namespace fl
