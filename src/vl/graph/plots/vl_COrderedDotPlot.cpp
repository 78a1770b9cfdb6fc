/*
 * Turns role 1 of the dot plot into a numeric index axis and passes the other roles to vl_CDotPlot
 * unchanged.
 */
#include "vl_COrderedDotPlot.h"

#include "qel_UStringLists.h"
#include "vl_CAxis.h"
#include "vl_CCellAnalysisEngine.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kAxisLabelList = vl_UResourceIDs::kAxisLabelsList;
constexpr int32_t kIndexItem = 15;
constexpr int32_t kIndexRole = 1;

} // namespace

std::unique_ptr<vl_CPlot> vl_COrderedDotPlot::Create(const void* context)
{
    return std::make_unique<vl_COrderedDotPlot>(context, nullptr, nullptr);
}

void vl_COrderedDotPlot::GetAxisLabel(int32_t role, qel_CString& text)
{
    if (role == kIndexRole)
        text = qel_CStringListItem(kAxisLabelList, kIndexItem).GetString();
    else
        vl_CDotPlot::GetAxisLabel(role, text);
}

void vl_COrderedDotPlot::GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label)
{
    if (role != kIndexRole) {
        vl_CDotPlot::GetAxisLabelExpression(role, label);
        return;
    }
    // Append only adds runs, so a reused label has to be emptied first.
    label.Clear();
    label.Append(qel_CStringListItem(kAxisLabelList, kIndexItem).GetString());
}

void vl_COrderedDotPlot::GetValueRange(int32_t role, double& minimum, double& maximum)
{
    if (role != kIndexRole) {
        vl_CDotPlot::GetValueRange(role, minimum, maximum);
        return;
    }
    // Starts from the inverted range 1 to 0, which stays when the engine is missing or is no cell
    // engine. With cells of 3 and 7 cases the maximum becomes 7, so the axis runs from 1 to 7.
    minimum = 1;
    maximum = 0;
    auto* engine = dynamic_cast<vl_CCellAnalysisEngine*>(GetAnalysisEngine());
    if (engine == nullptr)
        return;
    // The largest count of the split, or every case when nothing splits them.
    maximum = engine->GetMaxCellCount();
}

void vl_COrderedDotPlot::DescribeCoordinateSpace(const vl_CAttributePlacement& placement,
                                                 vl_CCoordinateSpaceDescrip& description)
{
    // The base fills in the description first; the kinds set afterwards replace its choice for
    // both roles.
    vl_CDotPlot::DescribeCoordinateSpace(placement, description);
    description.SetKind(0, kAxisKindCellLinear);
    description.SetKind(1, kAxisKindCellLinear);
}
