/*
 * Gives the plot its two labels, null axis kinds and plain engine; role 0 takes its label from the
 * string list and other roles fall back to vl_CPlot.
 */
#include "vl_CNullPlot.h"

#include "qel_UStringLists.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAxis.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kAxisLabelList = vl_UResourceIDs::kAxisLabelsList;
constexpr int32_t kDropAttributeItem = 2;

} // namespace

std::unique_ptr<vl_CPlot> vl_CNullPlot::Create(const void* context)
{
    return std::make_unique<vl_CNullPlot>(context, nullptr, nullptr);
}

std::unique_ptr<vl_CAnalysisEngine> vl_CNullPlot::MakeAnalysisEngine()
{
    // Built on the plot's own context. The caller owns the result, and
    // vl_CPlot::AttachAnalysisEngine hands it to the plot.
    return std::make_unique<vl_CAnalysisEngine>(GetContext());
}

void vl_CNullPlot::DescribeCoordinateSpace(const vl_CAttributePlacement& /*placement*/,
                                           vl_CCoordinateSpaceDescrip& description)
{
    description.SetKind(0, kAxisKindNull);
    description.SetKind(1, kAxisKindNull);
}

void vl_CNullPlot::GetAxisLabel(int32_t role, qel_CString& text)
{
    if (role == 0)
        text = qel_CStringListItem(kAxisLabelList, kDropAttributeItem).GetString();
    else
        vl_CPlot::GetAxisLabel(role, text);
}

void vl_CNullPlot::GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label)
{
    if (role != 0) {
        vl_CPlot::GetAxisLabelExpression(role, label);
        return;
    }
    // Clears first because Append only adds runs, so text already in the label would stay in front
    // of the prompt.
    label.Clear();
    label.Append(qel_CStringListItem(kAxisLabelList, kDropAttributeItem).GetString());
}
