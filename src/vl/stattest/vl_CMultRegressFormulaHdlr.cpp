#include "vl_CMultRegressFormulaHdlr.h"

#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_UMFSClipboard.h"
#include "vl_CFormula.h"
#include "vl_CMultipleRegression.h"

vl_CMultRegressFormulaHdlr::vl_CMultRegressFormulaHdlr(vl_CMultipleRegression* model)
    : qel_CMenuHandler(nullptr, 0), mModel(model)
{
    if (mModel != nullptr)
        ListenTo(mModel, kNotifyNotifierDying);
}

bool vl_CMultRegressFormulaHdlr::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (!update || mModel == nullptr || menuBar == nullptr)
        return false;
    for (const int32_t command : {kEditFormula, kCutFormula, kPasteFormula, kClearFormula})
        menuBar->EnableCommand(command, false);
    menuBar->EnableCommand(kCopyFormula, !mModel->GetFullEquation().IsEmpty());
    return false;
}

bool vl_CMultRegressFormulaHdlr::ObeyCommand(const qel_CMenuEvent& event)
{
    const int32_t command = event.GetCommand();
    if (mModel == nullptr || command < kEditFormula || command > kCopyFormula)
        return false;
    if (command == kCopyFormula)
        qel_UMFSClipboard::CopyFormulaToClipboard(mModel->GetFullEquation().GetText());
    return true;
}

void vl_CMultRegressFormulaHdlr::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying && notification.GetSender() == mModel)
        mModel = nullptr;
}
