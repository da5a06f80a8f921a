#pragma once
// A product of the store's in-app purchasing, as the purchase event reads it.
#include <array>
#include <string>

#include "game/monetization/EnumInfo.h"

namespace fl {

enum class ProductType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

constexpr auto DescribeEnum(ProductType) {
    using E = EnumEntry<ProductType>;
    return std::array{E{ProductType::Consumable, "Consumable"}, E{ProductType::NonConsumable, "NonConsumable"},
                      E{ProductType::Subscription, "Subscription"}};
}

struct StoreProduct {
    std::string isoCurrencyCode;  // "USD"
    double localizedPrice = 0;    // a decimal in the store's API
    std::string localizedTitle;
    ProductType type = ProductType::Consumable;
};

}  // namespace fl
