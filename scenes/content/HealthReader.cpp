#include "scenes/content/HealthReader.h"

#include <cmath>
#include <limits>

#include "scenes/content/DesignReader.h"

namespace fl::content {

void ReadHealth(JsonNode& node, GlobalHealthDesign& into, const AssetIndex& assets) {
    // A value the table accepts is finite, so NaN marks what was not read.
    GlobalHealthDesign read;
    read.health = read.maxHealth = std::numeric_limits<float>::quiet_NaN();
    ReadFields(node, read, GlobalHealthDesign::Fields(), assets);
    const bool healthGiven = !std::isnan(read.health);
    if (healthGiven) into.health = read.health;
    if (!std::isnan(read.maxHealth))
        into.maxHealth = read.maxHealth;
    else if (healthGiven)
        into.maxHealth = into.health;
}

}  // namespace fl::content
