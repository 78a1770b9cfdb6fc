// vl_MSimulationRunUI: what a simulation run shows the user while it works (the busy
// cursor, the progress window of a long run) and the inspector of a new derived
// collection, as a service the platform layer fills.
#pragma once

#include "qel_CString.h"

class bdl_CComponentReference;

#include <cstdint>
#include <memory>

// A progress window of one run, owned by the run that opened it and closed when deleted.
class vl_MSimulationProgress {
public:
    virtual ~vl_MSimulationProgress() = default;
    // Advances the bar by one step and lets the window see the user's Stop; false when the
    // user stopped the run there.
    virtual bool Step() = 0;
};

// The service (qel_UServices.h). Without one installed, runs show nothing: no cursor
// change and no progress window, which is also what headless tests see. Main thread.
class vl_MSimulationRunUI {
public:
    virtual ~vl_MSimulationRunUI() = default;
    // The busy cursor while busy is true; the previous cursor again after false. Calls pair.
    virtual void SetBusy(bool busy) = 0;
    // A window titled title with the range 0 .. steps; null when none can be shown.
    virtual std::unique_ptr<vl_MSimulationProgress> OpenProgress(const qel_CString& title, int32_t steps) = 0;
    // Opens the inspector of the component on its current panel once the current event is
    // over; here through the inspector windows service (vl_MInspectorWindows).
    virtual void PostOpenInspector(const bdl_CComponentReference& component);

    // The installed service; without one, a service that shows nothing.
    static vl_MSimulationRunUI& Get();
    // Installs the service (borrowed; null for none) and answers the one it replaces.
    static vl_MSimulationRunUI* Install(vl_MSimulationRunUI* ui);
};
