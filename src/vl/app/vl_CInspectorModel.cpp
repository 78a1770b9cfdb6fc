#include "vl_CInspectorModel.h"

#include "qel_CDequeSink.h"
#include "qel_CReadStream.h"
#include "qel_CString.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CInspectorPanelModel.h"
#include "vl_CInspectorState.h"

#include <algorithm>
#include <vector>

struct vl_CInspectorModel::SImpl {
    vl_CInspectorState* state = nullptr;
    std::vector<std::unique_ptr<vl_CInspectorPanelModel>> panels;
};

vl_CInspectorModel::vl_CInspectorModel(vl_CInspectorState& state) : mImpl(std::make_unique<SImpl>())
{
    mImpl->state = &state;
    ListenTo(&state, vl_CInspectorState::kStateChanged);
    ListenTo(&state, kNotifyNotifierDying);
    if (vl_CCaseDataNode* source = state.GetCaseDataSource())
        ListenTo(source, kNotifySourceRenamed);
    state.SetInspectorModel(this);
    state.SetInspectorOpen(true);
    BuildPanels();
}

vl_CInspectorModel::~vl_CInspectorModel()
{
    if (mImpl->state == nullptr)
        return;
    mImpl->state->SetInspectorModel(nullptr);
    mImpl->state->SetInspectorOpen(false);
    // A destructor must not throw: a panel that cannot be saved keeps what the state held.
    try {
        SaveAndClearPanels();
    } catch (const qel_XIOError&) {
        mImpl->panels.clear();
    }
}

void vl_CInspectorModel::ReceiveNotification(qel_CNotification& notification)
{
    switch (notification.GetCode()) {
    case kNotifySourceRenamed:
        Notify(kNameChanged);
        break;
    case vl_CInspectorState::kStateChanged: {
        // The views of the old panels are removed by the rebuild that kModelChanged starts,
        // and some of them still reach their models then: the old models go after it.
        SavePanels();
        std::vector<std::unique_ptr<vl_CInspectorPanelModel>> old = std::move(mImpl->panels);
        mImpl->panels.clear();
        BuildPanels();
        Notify(kModelChanged);
        break;
    }
    case kNotifyNotifierDying:
        if (notification.GetSender() == mImpl->state) {
            // The content went with its state: there is nowhere to save the panels.
            mImpl->state = nullptr;
            mImpl->panels.clear();
        }
        break;
    default:
        break;
    }
}

void vl_CInspectorModel::GetTitle(qel_CString& title) const
{
    if (mImpl->state != nullptr)
        mImpl->state->GetTitle(title);
}

qel_CRect vl_CInspectorModel::GetWindowBounds() const
{
    return mImpl->state == nullptr ? qel_CRect() : mImpl->state->GetWindowBounds();
}

void vl_CInspectorModel::SetWindowBounds(const qel_CRect& bounds)
{
    if (mImpl->state != nullptr)
        mImpl->state->SetWindowBounds(bounds);
}

int32_t vl_CInspectorModel::GetPanelCount() const { return static_cast<int32_t>(mImpl->panels.size()); }

vl_CInspectorPanelModel* vl_CInspectorModel::GetPanel(int32_t index) const
{
    if (index < 0 || index >= GetPanelCount())
        return nullptr;
    return mImpl->panels[static_cast<size_t>(index)].get();
}

int32_t vl_CInspectorModel::FindPanel(qel_FourCC id) const
{
    for (int32_t i = 0; i < GetPanelCount(); ++i) {
        if (mImpl->panels[static_cast<size_t>(i)]->GetPanelID() == id)
            return i;
    }
    return -1;
}

int32_t vl_CInspectorModel::GetCurrentPanelIndex() const
{
    if (mImpl->state == nullptr)
        return 0;
    int32_t index = FindPanel(mImpl->state->GetCurrentPanel());
    if (index < 0)
        index = mImpl->state->GetCurrentPanelIndex();
    index = std::min(index, GetPanelCount() - 1);
    index = std::max(index, 0);
    mImpl->state->SetCurrentPanelIndex(index);
    return index;
}

void vl_CInspectorModel::SelectPanel(int32_t index)
{
    const vl_CInspectorPanelModel* panel = GetPanel(index);
    if (panel == nullptr || mImpl->state == nullptr)
        return;
    mImpl->state->SetCurrentPanelIndex(index);
    mImpl->state->StoreCurrentPanel(panel->GetPanelID());
}

qel_CPoint vl_CInspectorModel::GetPreferredSize() const
{
    qel_CPoint size(0, 0);
    for (const std::unique_ptr<vl_CInspectorPanelModel>& panel : mImpl->panels) {
        const qel_CPoint preferred = panel->GetPreferredSize();
        size.x = std::max(size.x, preferred.x);
        size.y = std::max(size.y, preferred.y);
    }
    return size;
}

void vl_CInspectorModel::SavePanels()
{
    if (mImpl->state == nullptr)
        return;
    // A panel the inspected component no longer offers (its origin was replaced, say)
    // keeps what it saved while it was offered: its subject is gone, and whoever took it
    // away may give its saved data back with it.
    std::vector<qel_FourCC> offered;
    mImpl->state->GetPanelIDs(offered);
    for (const std::unique_ptr<vl_CInspectorPanelModel>& panel : mImpl->panels) {
        if (std::find(offered.begin(), offered.end(), panel->GetPanelID()) == offered.end())
            continue;
        // Written aside first, so that a panel that fails to write leaves its saved data.
        qel_CDequeSink written;
        qel_CWriteStream stream(written, true);
        panel->Write(stream);
        qel_CDequeSink& sink = mImpl->state->GetPanelData(panel->GetPanelID());
        sink.Reset();
        const std::span<const unsigned char> bytes = written.GetBytes();
        if (!bytes.empty())
            sink.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        sink.SetPosition(0);
    }
}

void vl_CInspectorModel::SaveAndClearPanels()
{
    SavePanels();
    mImpl->panels.clear();
}

void vl_CInspectorModel::BuildPanels()
{
    SaveAndClearPanels();
    if (mImpl->state == nullptr)
        return;
    vl_CInspectorState& state = *mImpl->state;
    std::vector<qel_FourCC> ids;
    state.GetPanelIDs(ids);
    for (const qel_FourCC id : ids) {
        std::unique_ptr<vl_CInspectorPanelModel> panel = vl_UInspectorPanels::MakeInspectorPanelModel(id, state);
        if (!panel)
            continue;
        if (state.HasPanelData(id)) {
            qel_CDequeSink& sink = state.GetPanelData(id);
            try {
                qel_CReadStream stream(sink, true);
                panel->Read(stream);
            } catch (const qel_XIOError&) {
                // Saved panel data only bring back what the user last saw: a panel whose
                // bytes do not read starts from its defaults.
                panel = vl_UInspectorPanels::MakeInspectorPanelModel(id, state);
            }
            sink.SetPosition(0);
        }
        mImpl->panels.push_back(std::move(panel));
    }
}
