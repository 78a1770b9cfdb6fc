// vl_CThingInterface: what a component offers under the interface id 'ThIn': the thing of
// its case data, through which the measures and experiment models reach its values.
#pragma once

#include "qel_COptionalInterface.h"
#include "qel_FourCharCode.h"

class vl_CComplexThing;

// Asked for through bdl_CComponent::QueryInterface('ThIn'). The interface belongs to its
// component and lives as long as it; the thing it answers belongs to the component's
// case data (not owned, may be null). Main thread only.
class vl_CThingInterface : public qel_COptionalInterface {
public:
    static constexpr qel_FourCC kInterfaceID = qel_FourChar("ThIn");

    // The thing of the component's output node; null when it has none.
    virtual vl_CComplexThing* GetThing() = 0;
};
