/*
 * Supplies what a plot without case attributes needs: axis names, menu items, starting bounds and
 * a stored movable line. The names come from the namespace provider if it offers titles, else from
 * string lists, and the label expression and attribute name both build on GetAxisLabel. One flag
 * per axis makes RescaleAxis set the bounds a single time, and Read sets both flags beforehand so
 * that stored scales survive. The layer methods save and restore the first movable line only.
 */
#include "vl_CFunctionPlot.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UStringLists.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CFormulaSet.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kAxisLabelList = vl_UResourceIDs::kAxisLabelsList;
constexpr int32_t kXItem = 13;
constexpr int32_t kYItem = 14;
constexpr int16_t kGraphMenuList = vl_UResourceIDs::kGraphMenuList;
constexpr int32_t kPlotValueItem = 6;
constexpr int32_t kPlotFunctionItem = 32;
constexpr double kInitialBound = 10.0;
const qel_CColor kNameColour = qel_CColor::From8Bit(153, 0, 102);
const qel_CColor kUnitColour = qel_CColor::From8Bit(0, 128, 0);

} // namespace

std::unique_ptr<vl_CPlot> vl_CFunctionPlot::Create(const void* context)
{
    return std::make_unique<vl_CFunctionPlot>(context, nullptr, nullptr);
}

void vl_CFunctionPlot::GetAxisLabel(int32_t role, qel_CString& text)
{
    if (role == 0 || role == 1) {
        // The cast gives null when there is no provider or it offers no titles; then, as when it
        // declines the role, the string list names the axis.
        if (const auto* titles = dynamic_cast<const vl_MFunctionAxisTitles*>(GetNamespaceProvider()))
            if (titles->GetFunctionAxisTitle(role, text))
                return;
        LoadIndexedString(text, kAxisLabelList, role == 0 ? kXItem : kYItem);
        return;
    }
    vl_CMovableLinePlot::GetAxisLabel(role, text);
}

void vl_CFunctionPlot::GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label)
{
    if (role != 0 && role != 1) {
        vl_CMovableLinePlot::GetAxisLabelExpression(role, label);
        return;
    }
    label.Clear();
    qel_CString name;
    GetAxisLabel(role, name);
    label.Append(name, kNameColour);
    qel_CString unit;
    GetUnitText(role, false, unit);
    // Without a unit the label ends at the name; with the unit "cm" the axis named "x" reads "x
    // (cm)", the brackets getting no colour of their own.
    if (unit.size() == 0)
        return;
    label.Append(qel_CString(" ("));
    label.Append(unit, kUnitColour);
    label.Append(qel_CString(")"));
}

void vl_CFunctionPlot::GetAxisAttributeName(int32_t axisIndex, qel_CString& text)
{
    // Indexes 0 and 1 serve directly as roles; other axes are mapped to their role first.
    GetAxisLabel(axisIndex == 0 || axisIndex == 1 ? axisIndex : GetRoleForAxis(axisIndex), text);
}

void vl_CFunctionPlot::InstallMenuItems(vl_MPlotMenuInstaller& installer)
{
    vl_CMovableLinePlot::InstallMenuItems(installer);
    qel_CString text;
    LoadIndexedString(text, kGraphMenuList, kPlotValueItem);
    installer.AddItem(text, kPlotValueCommand);
    LoadIndexedString(text, kGraphMenuList, kPlotFunctionItem);
    installer.AddItem(text, kPlotFunctionCommand);
}

void vl_CFunctionPlot::GetFormulaValueLabel(int16_t index, qel_CString& text) const
{
    if (GetFormulaKind(index) == kFormulaKeyPlottedFunction) {
        LoadIndexedString(text, kAxisLabelList, kYItem);
        return;
    }
    vl_CMovableLinePlot::GetFormulaValueLabel(index, text);
}

void vl_CFunctionPlot::DescribeCoordinateSpace(const vl_CAttributePlacement& /*placement*/,
                                               vl_CCoordinateSpaceDescrip& description)
{
    description.SetKind(0, kAxisKindCellLinear);
    description.SetKind(1, kAxisKindCellLinear);
}

void vl_CFunctionPlot::RescaleAxis(int32_t axisIndex, bool /*replace*/, bool overrideLock)
{
    bool* initialized = axisIndex == 0 ? &mXInitialized : axisIndex == 1 ? &mYInitialized : nullptr;
    vl_CCoordinateSpace* space = GetCoordinateSpace();
    auto* axis = space != nullptr ? dynamic_cast<vl_CCellLinearAxis*>(space->GetAxis(axisIndex)) : nullptr;
    // Leaving here does not set the flag, so an axis that is locked or does not exist yet still
    // gets its starting bounds at a later call.
    if (initialized == nullptr || *initialized || axis == nullptr || (axis->IsLocked() && !overrideLock))
        return;
    // The bounds exactly: fitting them as a data range would widen them to round ticks.
    axis->SetLowerBound(-kInitialBound);
    axis->SetUpperBound(kInitialBound);
    *initialized = true;
}

bool vl_CFunctionPlot::IsAxisInitialized(int32_t axisIndex) const
{
    // False for indexes other than 0 and 1, which have no flag.
    return axisIndex == 0 ? mXInitialized : axisIndex == 1 && mYInitialized;
}

std::unique_ptr<vl_CAnalysisEngine> vl_CFunctionPlot::MakeAnalysisEngine()
{
    return std::make_unique<vl_CAnalysisEngine>(GetContext());
}

void vl_CFunctionPlot::Read(qel_CReadStream& stream)
{
    // A stored plot keeps its stored scales, even when its own layer is cut short.
    mXInitialized = mYInitialized = true;
    vl_CMovableLinePlot::Read(stream);
}

int32_t vl_CFunctionPlot::GetLayerSize() const
{
    if (const vl_CMovableLine* line = GetFirstLine())
        return line->GetStreamedSize();
    // The size must match what WriteLayer emits, so a missing line is measured with the same
    // absent placeholder that is written there.
    vl_CMovableLine placeholder;
    placeholder.SetPresent(false);
    return placeholder.GetStreamedSize();
}

void vl_CFunctionPlot::WriteLayer(qel_CWriteStream& stream) const
{
    if (const vl_CMovableLine* line = GetFirstLine()) {
        line->Write(stream);
        return;
    }
    vl_CMovableLine placeholder;
    placeholder.SetPresent(false);
    placeholder.Write(stream);
}

void vl_CFunctionPlot::ReadLayer(qel_CReadStream& stream)
{
    vl_CMovableLine read;
    read.Read(stream);
    // An absent line was still read in full, which leaves the stream at the layer's end; lines the
    // plot already has stay untouched.
    if (!read.IsPresent())
        return;
    if (GetFirstLine() == nullptr)
        NewLine();
    vl_CMovableLine* line = GetFirstLine();
    double slope = 0, intercept = 0;
    read.GetParams(slope, intercept);
    line->SetPresent(true);
    // The lock is off while slope and intercept go in, so a lock left on an existing line cannot
    // bear on them; the stored lock follows afterwards.
    line->SetInterceptLocked(false);
    line->SetParams(slope, intercept);
    line->SetInterceptLocked(read.IsInterceptLocked());
    line->SetNeedsPlacement(read.NeedsPlacement());
    line->SetID(read.GetID());
    line->SetSelected(read.IsSelected());
    // Comes after SetID, so that the restored ID is already in place when used IDs are skipped.
    SkipUsedIDs();
}
