/*
 * Passes the streaming of a panel model on to its sub-model, and keeps the one map from panel id
 * to creator that models and views are made through. An id has to be registered before it is made,
 * since the make functions answer null for an id without a creator. Size, write and read each ask
 * GetStreamedModel afresh, so its answer must not change between sizing and writing.
 */
#include "vl_CInspectorPanelModel.h"

#include "bdl_CContainerInterface.h"
#include "qel_CView.h"
#include "qel_LStreamableClass.h"
#include "vl_CInspectorState.h"

#include <map>

vl_CInspectorPanelModel::~vl_CInspectorPanelModel() = default;

const qel_MStreamable::CClassNode& vl_CInspectorPanelModel::ClassNode()
{
    return qel_LStreamableClass<vl_CInspectorPanelModel, qel_MStreamable>::Instance();
}

void vl_CInspectorPanelModel::WriteLayer(qel_CWriteStream& stream) const
{
    if (const qel_MStreamable* model = GetStreamedModel())
        model->Write(stream);
}

// Without a sub-model nothing is taken from the stream, so one that is to be restored must exist
// before the read.
void vl_CInspectorPanelModel::ReadLayer(qel_CReadStream& stream)
{
    if (qel_MStreamable* model = GetStreamedModel())
        model->Read(stream);
}

int32_t vl_CInspectorPanelModel::GetLayerSize() const
{
    const qel_MStreamable* model = GetStreamedModel();
    return model == nullptr ? 0 : model->GetStreamedSize();
}

vl_CCaseDataNode* vl_CInspectorPanelModel::GetCaseDataSource() const { return mState.GetCaseDataSource(); }

namespace {
std::map<qel_FourCC, std::unique_ptr<vl_CInspectorPanelCreator>>& Creators()
{
    // Built on the first call, so registrations that run during static initialisation find the map
    // ready.
    static std::map<qel_FourCC, std::unique_ptr<vl_CInspectorPanelCreator>> creators;
    return creators;
}
}  // namespace

// Replacing or removing a creator destroys the earlier one; a pointer got from
// FindInspectorPanelCreator for that id must not be kept across this call.
void vl_UInspectorPanels::RegisterInspectorPanelCreator(qel_FourCC id, std::unique_ptr<vl_CInspectorPanelCreator> creator)
{
    if (creator)
        Creators()[id] = std::move(creator);
    else
        Creators().erase(id);
}

vl_CInspectorPanelCreator* vl_UInspectorPanels::FindInspectorPanelCreator(qel_FourCC id)
{
    const auto found = Creators().find(id);
    return found == Creators().end() ? nullptr : found->second.get();
}

std::unique_ptr<vl_CInspectorPanelModel> vl_UInspectorPanels::MakeInspectorPanelModel(qel_FourCC id,
                                                                                      vl_CInspectorState& state)
{
    vl_CInspectorPanelCreator* creator = FindInspectorPanelCreator(id);
    return creator == nullptr ? nullptr : creator->MakeModel(state);
}

std::unique_ptr<qel_CView> vl_UInspectorPanels::MakeInspectorPanelView(qel_FourCC id, qel_CView* superView,
                                                                      const qel_CRect& bounds,
                                                                      vl_CInspectorPanelModel& model, void* owner)
{
    vl_CInspectorPanelCreator* creator = FindInspectorPanelCreator(id);
    return creator == nullptr ? nullptr : creator->MakeView(superView, bounds, model, owner);
}

bdl_CComponent* vl_UInspectorPanels::GetInspectedComponent(const vl_CInspectorState& state)
{
    return bdl_UContainerInterface::FindReferencedComponent(state.GetComponentReference());
}
