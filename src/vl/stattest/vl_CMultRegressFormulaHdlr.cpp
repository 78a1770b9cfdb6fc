/*
 * Offers a regression model's full equation, and a copy of its namespace, to the formula handler
 * base class, and answers the window and command owner of the enclosing frame. Both pointers are
 * borrowed; only the model's is cleared by a death notice, so the frame must outlive the handler's
 * use of it.
 */
#include "vl_CMultRegressFormulaHdlr.h"

#include "qel_CCommand.h"
#include "qel_CView.h"
#include "vl_CFormula.h"
#include "vl_CMultipleRegression.h"
#include "vl_CNamespace.h"

vl_CMultRegressFormulaHdlr::vl_CMultRegressFormulaHdlr(qel_CView* frame, vl_CMultipleRegression* model)
    : mFrame(frame), mModel(model)
{
    if (mModel != nullptr)
        ListenTo(mModel, kNotifyNotifierDying);
}

vl_CMultRegressFormulaHdlr::~vl_CMultRegressFormulaHdlr() = default;

void vl_CMultRegressFormulaHdlr::ReceiveNotification(qel_CNotification& notification)
{
    // The sender is compared too, since a death notice from another notifier must not detach the
    // model; such notices go on to the base class.
    if (notification.GetCode() == kNotifyNotifierDying && notification.GetSender() == mModel) {
        mModel = nullptr;
        return;
    }
    vl_CEditFormulaHandler::ReceiveNotification(notification);
}

qel_CHostWindow* vl_CMultRegressFormulaHdlr::GetOwnerWindow()
{
    return mFrame != nullptr ? mFrame->GetPlatformWindow() : nullptr;
}

qel_MCommandOwner* vl_CMultRegressFormulaHdlr::GetCommandTarget()
{
    return mFrame != nullptr ? mFrame->GetCommandOwner() : nullptr;
}

const vl_CFormula* vl_CMultRegressFormulaHdlr::GetFormula()
{
    return mModel != nullptr ? &mModel->GetFullEquation() : nullptr;
}

std::unique_ptr<vl_CNamespace> vl_CMultRegressFormulaHdlr::GetNamespace()
{
    if (mModel == nullptr)
        return std::make_unique<vl_CNamespace>();
    // The caller gets a clone it owns, so the model's equation keeps its own namespace.
    return std::unique_ptr<vl_CNamespace>(mModel->GetFullEquation().GetNamespace().Clone());
}

void vl_CMultRegressFormulaHdlr::GetEditorTitle(qel_CString& title) { title.clear(); }

std::unique_ptr<qel_CCommand> vl_CMultRegressFormulaHdlr::MakeChangeCommand(int32_t, qel_MCommandOwner*,
                                                                            const vl_CFormula&, const vl_CFormula&)
{
    return nullptr;
}
