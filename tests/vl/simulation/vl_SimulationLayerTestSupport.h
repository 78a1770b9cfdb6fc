// The fixture of the simulation layer's tests: the simulation model fixture with the
// simulation layer registered (origins, settings, panels, animations, drops and items).
#pragma once

#include "../collection/vl_SimulationTestSupport.h"
#include "vl_USimulationRegistration.h"

class vl_CSimulationLayerTest : public vl_CSimulationTest {
protected:
    void SetUp() override
    {
        vl_CSimulationTest::SetUp();
        vl_RegisterSimulationLayer();
    }
};
