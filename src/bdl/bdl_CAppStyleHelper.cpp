#include "bdl_CAppStyleHelper.h"

#include "bdl_CContainerInterface.h"
#include "bdl_CFrameContainer.h"
#include "bdl_CTextComponent.h"

#include "qel_CHostWindow.h"
#include "qel_CMFSEditCommand.h"
#include "qel_CMFSView.h"
#include "qel_UFontMenus.h"

namespace {

bdl_CTextFrame* TargetTextBox(qel_CHostWindow* window)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    if (interface == nullptr)
        return nullptr;
    return dynamic_cast<bdl_CTextFrame*>(interface->GetTargetFrame(window));
}

constexpr int32_t kMostSizes = 64;

} // namespace

bdl_CTextFrame* bdl_CAppStyleHelper::FindActiveTextBox()
{
    bdl_CTextFrame* idle = nullptr;
    for (qel_CHostWindow* window : qel_CHostWindow::GetAllWindows()) {
        if (!window->IsFront())
            continue;
        if (bdl_CTextFrame* frame = TargetTextBox(window)) {
            if (frame->IsEditing())
                return frame;
            if (idle == nullptr)
                idle = frame;
        }
    }
    if (idle != nullptr)
        return idle;
    for (qel_CHostWindow* window : qel_CHostWindow::GetAllWindows()) {
        bdl_CTextFrame* frame = TargetTextBox(window);
        if (frame != nullptr && frame->IsEditing())
            return frame;
    }
    return nullptr;
}

qel_CMFSEditView* bdl_CAppStyleHelper::ActiveEditView()
{
    bdl_CTextFrame* frame = FindActiveTextBox();
    return frame != nullptr ? frame->GetEditView() : nullptr;
}

bool bdl_CAppStyleHelper::IsEditingTextBox()
{
    const qel_CMFSEditView* view = ActiveEditView();
    return view != nullptr && view->IsEditing();
}

int32_t bdl_CAppStyleHelper::CountSizes()
{
    int32_t count = 0;
    while (count < kMostSizes && GetSize(count) > 0)
        ++count;
    return count;
}

int32_t bdl_CAppStyleHelper::GetSize(int32_t index)
{
    if (index < 0 || index >= kMostSizes)
        return -1;
    int32_t kind = -1;
    int32_t number = 0;
    if (!qel_UFontMenus::LookupFontMenuCommand(kFirstSizeCommand + index, kind, number) || kind != 1)
        return -1;
    return number;
}

bool bdl_CAppStyleHelper::GetSelectionStyle(qel_SMFSStyle& style)
{
    qel_CMFSEditView* view = ActiveEditView();
    if (view == nullptr)
        return false;
    style = view->GetSelectionStyle();
    return !IsMFSStyleEmpty(style);
}

void bdl_CAppStyleHelper::ApplyStyle(const qel_SMFSStyle& style)
{
    bdl_CTextFrame* frame = FindActiveTextBox();
    qel_CMFSEditView* view = frame != nullptr ? frame->GetEditView() : nullptr;
    if (view == nullptr)
        return;
    view->SetTypingOpen(false);
    (new qel_CMFSStyleCommand(frame->GetCommandOwner(), *view, style))->Do(true);
}

void bdl_CAppStyleHelper::SendKey(int32_t code, bool extend)
{
    bdl_CTextFrame* frame = FindActiveTextBox();
    qel_CMFSEditView* view = frame != nullptr ? frame->GetEditView() : nullptr;
    if (view == nullptr || !view->IsEditing())
        return;
    StartMFSTyping(frame->GetCommandOwner(), *view);
    view->EditKey(code, extend);
}
