/*
 * Ties an expression in the graph's list to one formula of a plot, by list pointer and index.
 * SetFormulaList is the one place that subscribes to the plot; after that, ReceiveNotification
 * turns the plot's messages into messages for this expression's own listeners. The formula getters
 * look the formula up anew on each call, so no formula pointer is kept here. When the plot dies,
 * both pointers are cleared and the expression stays detached until SetFormulaList is called
 * again.
 */
#include "vl_CPlottedFormulaExpression.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CFormulaSet.h"
#include "vl_CPlot.h"
#include "vl_MFormulaList.h"

namespace {

// The notifier of a formula list: its plot.
qel_MNotifier* NotifierOf(vl_MFormulaList* list)
{
    // A cross-cast from the list interface to the notifier part of the same object; it gives null
    // for a null list and for a list that is no notifier.
    return dynamic_cast<qel_MNotifier*>(list);
}

} // namespace

vl_CPlottedFormulaExpression::vl_CPlottedFormulaExpression(vl_MFormulaList* list, int32_t index)
    : mList(nullptr), mIndex(index)
{
    // mList starts out null, so a null list returns at the first test and subscribes to nothing.
    SetFormulaList(list);
}

vl_CPlottedFormulaExpression::~vl_CPlottedFormulaExpression() = default;

void vl_CPlottedFormulaExpression::SetFormulaList(vl_MFormulaList* list)
{
    if (list == mList)
        return;
    if (mNotifier != nullptr)
        StopListening(mNotifier);
    mList = list;
    mNotifier = NotifierOf(list);
    if (qel_MNotifier* notifier = mNotifier) {
        for (qel_FourCC code : {kNotifyFormulaListChanged, kNotifyExpressionsNeedUpdate, kNotifyPlottedFormulasChanged,
                                kNotifyNotifierDying})
            ListenTo(notifier, code);
    }
}

void vl_CPlottedFormulaExpression::ReceiveNotification(qel_CNotification& notification)
{
    // Compares addresses only and never calls the sender, which may be partly destroyed when its
    // dying message arrives.
    if (mNotifier == nullptr || notification.GetSender() != mNotifier)
        return;
    switch (notification.GetCode()) {
    case kNotifyNotifierDying:
        // The plot goes before the graph's expressions: the next ensure step attaches
        // this expression to the new plot or removes it.
        mList = nullptr;
        mNotifier = nullptr;
        break;
    case kNotifyExpressionsNeedUpdate:
        Notify(kNotifyFormulaExpressionChanged);
        break;
    case kNotifyFormulaListChanged:
        Notify(kNotifyFormulaListChanged);
        break;
    case kNotifyPlottedFormulasChanged:
        // An index of -1 means no formula, so there is no flag to fetch. The message is sent on in
        // either case.
        if (mIndex >= 0)
            SetSelected(mList->IsFormulaSelected(static_cast<int16_t>(mIndex)));
        Notify(kNotifyExpressionsNeedUpdate);
        break;
    default:
        break;
    }
}

vl_CFormula* vl_CPlottedFormulaExpression::GetFormula() const
{
    return mList != nullptr && mIndex >= 0 ? mList->GetFormulaAt(mIndex) : nullptr;
}

vl_CFormula* vl_CPlottedFormulaExpression::GetCompiledFormula() const
{
    // Compiled copies belong to vl_CPlot, not to the list interface, so a list that is not a plot
    // gives null.
    auto* plot = dynamic_cast<vl_CPlot*>(mList);
    return plot != nullptr && mIndex >= 0 ? plot->GetCompiledFormulaAt(mIndex) : nullptr;
}

std::unique_ptr<vl_CExpression> vl_CPlottedFormulaExpression::MakeForKind(qel_FourCC kind, vl_MFormulaList* list,
                                                                          int32_t index)
{
    switch (kind) {
    case kFormulaKeyPlottedValue:
        return std::make_unique<vl_CPlottedValueExpression>(list, index);
    case kFormulaKeyPlottedFunction:
        return std::make_unique<vl_CPlottedFunctionExpression>(list, index);
    case kFormulaKeyBarChart:
        return std::make_unique<vl_CBarChartExpression>(list, index);
    default:
        return nullptr;
    }
}

void vl_CPlottedFormulaExpression::SetSelected(bool selected)
{
    if (mList != nullptr && mIndex >= 0)
        mList->SetFormulaSelected(static_cast<int16_t>(mIndex), selected);
    StoreSelected(selected);
}

void vl_CPlottedFormulaExpression::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(mIndex);
}

void vl_CPlottedFormulaExpression::ReadLayer(qel_CReadStream& stream)
{
    // Plots look their formulas up by this index: anything below -1 is no formula.
    const int32_t index = stream.ReadInt32();
    mIndex = index < -1 ? -1 : index;
}
