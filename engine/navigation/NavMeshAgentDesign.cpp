/*
 * Lists the steering fields by name, member pointer and range; a new struct field needs a row here
 * to join the table.
 */
#include "engine/navigation/NavMeshAgentDesign.h"

namespace fl {

design::Table<NavMeshAgentDesign> NavMeshAgentDesign::Fields() {
    using D = NavMeshAgentDesign;
    // NavMeshAgent's setters check no upper bound.
    static const design::Field<D> fields[] = {
        {"speed", &D::speed, design::Between(0, 50)},
        {"acceleration", &D::acceleration, design::Between(0, 1000)},
        {"angularSpeed", &D::angularSpeed, design::Between(0, 3600)},
        {"stoppingDistance", &D::stoppingDistance, design::Between(0, 10)},
        {"baseOffset", &D::baseOffset, design::Between(-10, 10)},
    };
    return fields;
}

}  // namespace fl
