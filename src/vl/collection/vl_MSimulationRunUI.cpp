/*
 * Connects simulation runs to the installed display service, or to a quiet one while none is
 * installed, and forwards inspector requests to the inspector windows service.
 */
#include "vl_MSimulationRunUI.h"

#include "bdl_CComponent.h"
#include "vl_MInspectorWindows.h"

#include <utility>

namespace {

// PostOpenInspector is not overridden, so inspector requests are still forwarded when nothing is
// installed.
class CQuietRunUI final : public vl_MSimulationRunUI {
public:
    void SetBusy(bool /*busy*/) override {}
    std::unique_ptr<vl_MSimulationProgress> OpenProgress(const qel_CString& /*title*/, int32_t /*steps*/) override
    {
        return nullptr;
    }
};

CQuietRunUI gQuietRunUI;
vl_MSimulationRunUI* gRunUI = nullptr;

} // namespace

vl_MSimulationRunUI& vl_MSimulationRunUI::Get()
{
    return gRunUI != nullptr ? *gRunUI : gQuietRunUI;
}

vl_MSimulationRunUI* vl_MSimulationRunUI::Install(vl_MSimulationRunUI* ui)
{
    return std::exchange(gRunUI, ui);
}

void vl_MSimulationRunUI::PostOpenInspector(const bdl_CComponentReference& component)
{
    vl_MInspectorWindows::Get().PostOpenInspector(component);
}
