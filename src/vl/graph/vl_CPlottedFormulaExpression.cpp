/*
 * Ties an expression to one formula of a list by index, and keeps selection and stored form in
 * step with it. MakeForKind picks the concrete class, and the layer methods store the index alone,
 * not the list.
 */
#include "vl_CPlottedFormulaExpression.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CFormulaSet.h"
#include "vl_MFormulaList.h"

vl_CPlottedFormulaExpression::vl_CPlottedFormulaExpression(vl_MFormulaList* list, int32_t index)
    : mList(list), mIndex(index)
{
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
        // Callers must expect null for a kind that is none of the three.
        return nullptr;
    }
}

void vl_CPlottedFormulaExpression::SetSelected(bool selected)
{
    // The list hears of the change only when there is a list and a real index; the expression's
    // own flag is set either way.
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
