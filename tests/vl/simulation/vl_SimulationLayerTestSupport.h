// The fixture of the simulation layer's tests: the simulation model fixture with the
// simulation layer registered (origins, settings, panels, animations, drops and items) and
// the program's statistics, whose names take the place of the test functions'.
#pragma once

#include "../collection/vl_SimulationTestSupport.h"
#include "vl_CFunctionRegistry.h"
#include "vl_UFunctionCatalogue.h"
#include "vl_USimulationRegistration.h"

class vl_CSimulationLayerTest : public vl_CSimulationTest {
protected:
    void SetUp() override
    {
        vl_CSimulationTest::SetUp();
        vl_RegisterSimulationLayer();
        static const bool catalogue = [] {
            vl_UFunctionCatalogue::RegisterAll(vl_CFunctionRegistry::Instance());
            return true;
        }();
        static_cast<void>(catalogue);
    }
};
