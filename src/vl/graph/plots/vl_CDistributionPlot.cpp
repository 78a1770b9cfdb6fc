/*
 * Connects the histogram and ntigram plots to the engines that bin the values; the binning itself
 * is left to the engines. Control runs from the plot through a checked cast of its analysis engine
 * to the engine call, and without a suitable engine a request does nothing or gives a neutral
 * answer. The lock of the value axis is state shared between the coordinate space and the engine,
 * copied across on notification and again when formulas are rebound. The histogram also relays
 * changes of the engine's height scale to its own listeners. Layers are read after the engine, so
 * a histogram can adjust the scale the engine has already restored.
 */
#include "vl_CDistributionPlot.h"

#include "qel_CIndexSet.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UStringLists.h"
#include "vl_CAxis.h"
#include "vl_CCaseDataNode.h"
#include "vl_CFreqDistAnalysisEngine.h"
#include "vl_CNtigramAnalysisEngine.h"
#include "vl_COperandList.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <string>

namespace {

constexpr int16_t kAxisLabelList = vl_UResourceIDs::kAxisLabelsList;
constexpr int16_t kGraphMenuList = vl_UResourceIDs::kGraphMenuList;
constexpr int32_t kScaleMenuItem = 34;
constexpr int32_t kScaleMenuCommand = vl_UCommands::kScaleMenu;
// Used both to register with the engine and to pass the change on, so listeners of the plot wait
// for the same code as the plot itself does.
constexpr qel_FourCC kNotifyHeightScaleChanged = qel_FourChar("HSsc");
constexpr int32_t kValueRole = 0;
constexpr int32_t kHeightRole = 1;
constexpr int32_t kNtigramBinCount = 5;

// The label items of the count axis: with the attribute's name, and without.
struct SCountLabel {
    // Both fields are item numbers in the axis label string list, not indexes into a table here.
    int32_t withName;
    int32_t withoutName;
};
// By the histogram's scale: count, density, relative frequency, relative percentage.
constexpr SCountLabel kHistogramLabels[] = {{7, 3}, {8, 4}, {9, 5}, {10, 6}};
// The same pair as the histogram's density entry, so an ntigram and a histogram on the density
// scale are worded alike.
constexpr SCountLabel kDensityLabel = {8, 4};

const qel_CColor kNameColour = qel_CColor::From8Bit(153, 0, 102);

qel_CString Text(int16_t list, int32_t item)
{
    return qel_CStringListItem(list, item).GetString();
}

std::string Str(const qel_CString& text)
{
    return std::string(text.c_str(), text.size());
}

// A scale outside 0 to 3 falls back to the count labels instead of indexing past the table: 2
// gives items 9 and 5, while -1 or 4 gives 7 and 3.
SCountLabel HistogramLabel(int32_t scale)
{
    return scale >= 0 && scale < 4 ? kHistogramLabels[scale] : kHistogramLabels[0];
}

} // namespace

// ---------------------------------------------------------------------------------------
// vl_CDistributionPlot

vl_CDistributionAE* vl_CDistributionPlot::GetDistributionEngine() const
{
    // Null both when there is no engine and when the engine is of another kind, so callers test
    // the result before using it.
    return dynamic_cast<vl_CDistributionAE*>(GetAnalysisEngine());
}

void vl_CDistributionPlot::InstallMenuItems(vl_MPlotMenuInstaller& installer)
{
    // Names vl_CPlot instead of the direct base vl_CCellPlot, so that anything vl_CCellPlot would
    // add to the menu is left out.
    vl_CPlot::InstallMenuItems(installer);
}

void vl_CDistributionPlot::RebindFormulas()
{
    vl_CCellPlot::RebindFormulas();
    // A lock restored by a read may have sent no notification the plot could hear, so the state is
    // fetched from the axis here. Without a space or a value axis the engine keeps the lock state
    // it has.
    vl_CDistributionAE* engine = GetDistributionEngine();
    vl_CCoordinateSpace* space = GetCoordinateSpace();
    const vl_CAxis* axis = space != nullptr ? space->GetAxisForRole(kValueRole) : nullptr;
    if (engine != nullptr && axis != nullptr)
        engine->SetValueAxisLocked(axis->IsLocked());
}

void vl_CDistributionPlot::DescribeCoordinateSpace(const vl_CAttributePlacement& placement,
                                                   vl_CCoordinateSpaceDescrip& description)
{
    vl_CCellPlot::DescribeCoordinateSpace(placement, description);
    // Set after the base has filled the description, so these kinds replace whatever it chose for
    // the two axes.
    description.SetKind(0, kAxisKindCellLinear);
    description.SetKind(1, kAxisKindCellLinear);
}

void vl_CDistributionPlot::SetCoordinateSpace(vl_CCoordinateSpace* space)
{
    vl_CCellPlot::SetCoordinateSpace(space);
    // The same space can be set again; the test keeps the plot from registering twice for one
    // code. A null space goes to the base and needs no listening.
    if (space != nullptr && !space->HasReceiver(this, kNotifyAxisLockChanged))
        ListenTo(space, kNotifyAxisLockChanged);
}

bool vl_CDistributionPlot::IsReady()
{
    // The engine is asked for its attributes only once the base test has passed.
    return vl_CCellPlot::IsReady() && GetAnalysisEngine()->CountAssignedAttributes() > 0;
}

void vl_CDistributionPlot::ReceiveNotification(qel_CNotification& notification)
{
    vl_CCellPlot::ReceiveNotification(notification);
    if (notification.GetCode() != kNotifyAxisLockChanged)
        return;
    // The code alone does not tell which axis changed, so the cast is needed to reach the role. A
    // lock on the height axis is ignored here, since it has no bearing on where the bins lie.
    const auto* lock = dynamic_cast<const vl_CAxisLockNotification*>(&notification);
    vl_CDistributionAE* engine = GetDistributionEngine();
    if (lock != nullptr && engine != nullptr && lock->GetRole() == kValueRole)
        engine->SetValueAxisLocked(lock->IsLocked());
}

double vl_CDistributionPlot::GetBinEdge(int32_t cell, int32_t bin, int32_t edge)
{
    vl_CDistributionAE* engine = GetDistributionEngine();
    // The 0 given without an engine cannot be told from a real edge at 0.
    return engine != nullptr ? engine->GetBinBoundary(cell, bin, edge) : 0;
}

double vl_CDistributionPlot::GetBinCount(int32_t cell, int32_t bin)
{
    vl_CDistributionAE* engine = GetDistributionEngine();
    return engine != nullptr ? engine->GetBinCount(cell, bin) : 0;
}

void vl_CDistributionPlot::GetCountAxisLabel(int32_t withNameItem, int32_t withoutNameItem, qel_CString& text) const
{
    qel_CString names;
    GetAttributeNames(kValueRole, names);
    if (names.size() == 0) {
        text = Text(kAxisLabelList, withoutNameItem);
        return;
    }
    std::string pattern = Str(Text(kAxisLabelList, withNameItem));
    // The first "<1>" is replaced by the names; the 3 is the length of that mark. "Frequency of
    // <1>" with the name Height becomes "Frequency of Height". A pattern without the mark is used
    // as it stands, with no name in it.
    const size_t at = pattern.find("<1>");
    if (at != std::string::npos)
        pattern.replace(at, 3, Str(names));
    text = qel_CString(pattern.c_str());
}

void vl_CDistributionPlot::GetCountAxisLabelExpression(int32_t withNameItem, int32_t withoutNameItem,
                                                       vl_SStyledLabel& label) const
{
    label.Clear();
    qel_CString names;
    GetAttributeNames(kValueRole, names);
    if (names.size() == 0) {
        label.Append(Text(kAxisLabelList, withoutNameItem));
        return;
    }
    // The pattern is cut around the mark so that the names can be a piece with their own colour.
    // For "Density of <1>" the mark is at 11, which gives "Density of " before it and nothing
    // after. Without the mark the whole pattern comes first and the names follow it, unlike in the
    // plain label.
    const std::string pattern = Str(Text(kAxisLabelList, withNameItem));
    const size_t at = pattern.find("<1>");
    const std::string before = at != std::string::npos ? pattern.substr(0, at) : pattern;
    const std::string after = at != std::string::npos ? pattern.substr(at + 3) : std::string();
    if (!before.empty())
        label.Append(qel_CString(before.c_str()));
    label.Append(names, kNameColour);
    if (!after.empty())
        label.Append(qel_CString(after.c_str()));
    // Starts empty and is tested afterwards, so an axis without multiplier words gets no empty
    // parentheses.
    qel_CString multiplier;
    AppendScaleWords(kHeightRole, multiplier);
    if (multiplier.size() != 0) {
        label.Append(qel_CString(" ("));
        label.Append(multiplier);
        label.Append(qel_CString(")"));
    }
}

void vl_CDistributionPlot::WriteLayer(qel_CWriteStream& stream) const
{
    // Three int32 make the 12 bytes GetLayerSize reports. ReadLayer must consume the same amount,
    // or whatever follows in the stream would be read from the wrong place.
    for (int i = 0; i < 3; ++i)
        stream.WriteInt32(0);
}

void vl_CDistributionPlot::ReadLayer(qel_CReadStream& stream)
{
    // Reserved: older writers left values here that mean nothing now.
    for (int i = 0; i < 3; ++i)
        stream.ReadInt32();
}

// ---------------------------------------------------------------------------------------
// vl_CHistogram

std::unique_ptr<vl_CPlot> vl_CHistogram::Create(const void* context)
{
    return std::make_unique<vl_CHistogram>(context, nullptr, nullptr);
}

vl_CFreqDistAnalysisEngine* vl_CHistogram::Engine() const
{
    return dynamic_cast<vl_CFreqDistAnalysisEngine*>(GetAnalysisEngine());
}

void vl_CHistogram::ListenToEngineScale()
{
    // An engine that came from a stream did not pass through MakeAnalysisEngine, so its scale is
    // not yet being heard. The receiver test lets RebindFormulas and ReadLayer both call this
    // without a second registration.
    vl_CFreqDistAnalysisEngine* engine = Engine();
    if (engine != nullptr && !engine->HasReceiver(this, kNotifyHeightScaleChanged))
        ListenTo(engine, kNotifyHeightScaleChanged);
}

void vl_CHistogram::GetAxisLabel(int32_t role, qel_CString& text)
{
    if (role != kHeightRole) {
        vl_CDistributionPlot::GetAxisLabel(role, text);
        return;
    }
    // The wording follows the scale at the time of the call: relative percentage, 3, picks item 10
    // when the attribute has a name and item 6 when it has none.
    const SCountLabel items = HistogramLabel(GetScale());
    GetCountAxisLabel(items.withName, items.withoutName, text);
}

void vl_CHistogram::GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label)
{
    if (role != kHeightRole) {
        vl_CDistributionPlot::GetAxisLabelExpression(role, label);
        return;
    }
    const SCountLabel items = HistogramLabel(GetScale());
    GetCountAxisLabelExpression(items.withName, items.withoutName, label);
}

void vl_CHistogram::InstallMenuItems(vl_MPlotMenuInstaller& installer)
{
    vl_CDistributionPlot::InstallMenuItems(installer);
    installer.AddItem(Text(kGraphMenuList, kScaleMenuItem), kScaleMenuCommand);
}

void vl_CHistogram::RebindFormulas()
{
    vl_CDistributionPlot::RebindFormulas();
    ListenToEngineScale();
}

void vl_CHistogram::RescaleAxis(int32_t axisIndex, bool replace, bool overrideLock)
{
    // With no cases there are no values to fit an axis to, so the axis keeps its present range.
    if (GetCaseCount() > 0)
        vl_CDistributionPlot::RescaleAxis(axisIndex, replace, overrideLock);
}

void vl_CHistogram::RescalePlot()
{
    vl_CFreqDistAnalysisEngine* engine = Engine();
    if (engine == nullptr || GetCaseCount() <= 0)
        return;
    // The axis lock is not tested here, unlike in the ntigram; the engine has been told of it
    // through SetValueAxisLocked.
    engine->ResetBins();
}

void vl_CHistogram::SetOperandList(vl_COperandList* list)
{
    vl_CDistributionPlot::SetOperandList(list);
    vl_CFreqDistAnalysisEngine* engine = Engine();
    // The operands belong to the engine, so there is nothing to add before one exists. A null list
    // has already reached the base by this point.
    if (list == nullptr || engine == nullptr)
        return;
    list->AddOperandIfMissing(engine->GetWidthOperand());
    list->AddOperandIfMissing(engine->GetAlignmentOperand());
}

std::unique_ptr<vl_CAnalysisEngine> vl_CHistogram::MakeAnalysisEngine()
{
    auto engine = std::make_unique<vl_CFreqDistAnalysisEngine>(GetContext());
    // Registered before ownership passes to the caller; moving the unique_ptr leaves the engine at
    // the same address, so the registration stays good.
    ListenTo(engine.get(), kNotifyHeightScaleChanged);
    return engine;
}

void vl_CHistogram::ReceiveNotification(qel_CNotification& notification)
{
    vl_CDistributionPlot::ReceiveNotification(notification);
    // The sender test stops a scale change of some other object from being announced as this
    // plot's own. Notify sends it on from the plot, so its listeners need not know the engine.
    if (notification.GetCode() == kNotifyHeightScaleChanged && notification.GetSender() == GetAnalysisEngine())
        Notify(kNotifyHeightScaleChanged);
}

// The bin index goes in and comes out: the engine may renumber the bins during a drag, and the
// caller must carry on with the index it gets back.
void vl_CHistogram::MoveBinBoundary(int32_t /*cell*/, int32_t* bin, int32_t edge, double x)
{
    // Every cell shares one grid, so the cell does not matter.
    if (vl_CFreqDistAnalysisEngine* engine = Engine())
        engine->DragBinBoundary(bin, edge, x);
}

void vl_CHistogram::DoToEachBin(vl_CDoToEachDistBinFunc& func)
{
    if (vl_CFreqDistAnalysisEngine* engine = Engine())
        engine->DoToEachBin(func);
}

bool vl_CHistogram::FindBin(int32_t* cell, int32_t* bin, vl_CTestDistBinFunc& test)
{
    vl_CFreqDistAnalysisEngine* engine = Engine();
    if (engine != nullptr)
        return engine->FindBin(cell, bin, test);
    *cell = -1;
    *bin = -1;
    return false;
}

void vl_CHistogram::SelectBinCases(int32_t cell, int32_t bin)
{
    if (vl_CFreqDistAnalysisEngine* engine = Engine())
        engine->SelectCasesInBin(cell, bin);
}

void vl_CHistogram::DeselectBinCases(int32_t cell, int32_t bin)
{
    if (vl_CFreqDistAnalysisEngine* engine = Engine())
        engine->DeselectCasesInBin(cell, bin);
}

void vl_CHistogram::ToggleBinCases(int32_t cell, int32_t bin)
{
    if (vl_CFreqDistAnalysisEngine* engine = Engine())
        engine->ToggleCasesInBin(cell, bin);
}

void vl_CHistogram::CollectBinCases(int32_t cell, int32_t bin, qel_CIndexSet& cases)
{
    if (vl_CFreqDistAnalysisEngine* engine = Engine())
        engine->CollectCasesInBin(cell, bin, cases);
}

int32_t vl_CHistogram::GetScale() const
{
    const vl_CFreqDistAnalysisEngine* engine = Engine();
    // Without an engine the plot counts as being on the count scale, so its labels use the count
    // wording and WriteLayer writes 0.
    return engine != nullptr ? engine->GetHeightScale() : kCount;
}

void vl_CHistogram::SetScale(int32_t scale)
{
    // Nothing is announced here. The engine reports the change, and ReceiveNotification then
    // passes it on.
    if (vl_CFreqDistAnalysisEngine* engine = Engine())
        engine->SetHeightScale(scale);
}

void vl_CHistogram::WriteLayer(qel_CWriteStream& stream) const
{
    // A 0 does not mean the count scale, merely one other than density; relative frequency and
    // relative percentage are also written as 0.
    stream.WriteBool(GetScale() == kDensity);
}

// A nonzero byte moves an engine on another scale to density, and one already there is left alone,
// which avoids a needless change. A 0 leaves the engine's scale as read, for example 2 for
// relative frequency.
void vl_CHistogram::ReadLayer(qel_CReadStream& stream)
{
    // The engine was read with the base layer: hear its scale before changing it.
    ListenToEngineScale();
    // The engine's own layer, read before this one, holds the other scales.
    if (stream.ReadUInt8() != 0 && GetScale() != kDensity)
        SetScale(kDensity);
}

// ---------------------------------------------------------------------------------------
// vl_CNtigram

std::unique_ptr<vl_CPlot> vl_CNtigram::Create(const void* context)
{
    return std::make_unique<vl_CNtigram>(context, nullptr, nullptr);
}

vl_CNtigramAnalysisEngine* vl_CNtigram::Engine() const
{
    return dynamic_cast<vl_CNtigramAnalysisEngine*>(GetAnalysisEngine());
}

void vl_CNtigram::GetAxisLabel(int32_t role, qel_CString& text)
{
    if (role == kHeightRole)
        GetCountAxisLabel(kDensityLabel.withName, kDensityLabel.withoutName, text);
    else
        vl_CDistributionPlot::GetAxisLabel(role, text);
}

void vl_CNtigram::GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label)
{
    if (role == kHeightRole)
        GetCountAxisLabelExpression(kDensityLabel.withName, kDensityLabel.withoutName, label);
    else
        vl_CDistributionPlot::GetAxisLabelExpression(role, label);
}

void vl_CNtigram::RescalePlot()
{
    vl_CNtigramAnalysisEngine* engine = Engine();
    // A locked value axis keeps the bin count the user has; otherwise any earlier change of the
    // count is dropped in favour of the default.
    if (engine != nullptr && !engine->IsValueAxisLocked())
        engine->SetGroupCount(kNtigramBinCount);
}

void vl_CNtigram::SetOperandList(vl_COperandList* list)
{
    vl_CDistributionPlot::SetOperandList(list);
    if (list != nullptr && Engine() != nullptr)
        list->AddOperandIfMissing(Engine()->GetGroupCountOperand());
}

std::unique_ptr<vl_CAnalysisEngine> vl_CNtigram::MakeAnalysisEngine()
{
    return std::make_unique<vl_CNtigramAnalysisEngine>(GetContext());
}

void vl_CNtigram::MoveBinBoundary(int32_t cell, int32_t* bin, int32_t edge, double x)
{
    // The cell matters here, unlike in the histogram: bins of equal case counts have edges that
    // depend on the values of the cell. A drag changes the number of bins instead of one edge,
    // because narrowing a bin means fewer cases in it and so more bins.
    if (vl_CNtigramAnalysisEngine* engine = Engine())
        engine->DragGroupBoundary(cell, bin, edge, x);
}

void vl_CNtigram::DoToEachBin(vl_CDoToEachDistBinFunc& func)
{
    if (vl_CNtigramAnalysisEngine* engine = Engine())
        engine->DoToEachBin(func);
}

bool vl_CNtigram::FindBin(int32_t* cell, int32_t* bin, vl_CTestDistBinFunc& test)
{
    vl_CNtigramAnalysisEngine* engine = Engine();
    if (engine != nullptr)
        return engine->FindBin(cell, bin, test);
    *cell = -1;
    *bin = -1;
    return false;
}

// The engine's group operations take the groups as they are; the values may have changed
// since they were drawn, so each of these brings them up to date first.
vl_CNtigramAnalysisEngine* vl_CNtigram::CurrentEngine() const
{
    // The method is const, yet the update can change the engine, which the plot reaches through a
    // non-const pointer.
    vl_CNtigramAnalysisEngine* engine = Engine();
    if (engine != nullptr)
        engine->EnsureUpToDate();
    return engine;
}

void vl_CNtigram::SelectBinCases(int32_t cell, int32_t bin)
{
    if (vl_CNtigramAnalysisEngine* engine = CurrentEngine())
        engine->SelectCasesInGroup(cell, bin);
}

void vl_CNtigram::DeselectBinCases(int32_t cell, int32_t bin)
{
    if (vl_CNtigramAnalysisEngine* engine = CurrentEngine())
        engine->DeselectCasesInGroup(cell, bin);
}

void vl_CNtigram::ToggleBinCases(int32_t cell, int32_t bin)
{
    vl_CNtigramAnalysisEngine* engine = CurrentEngine();
    // The active node is tested before the case data node is dereferenced below.
    if (engine == nullptr || !engine->HasActiveNode())
        return;
    vl_CCaseDataNode& node = *engine->GetCaseDataNode();
    qel_CIndexSet cases;
    engine->CollectCasesInGroup(cell, bin, cases);
    // Works on a copy of the node's selection, and a null selection counts as empty, so the whole
    // bin then becomes selected.
    qel_CIndexSet selection;
    if (const qel_CIndexSet* current = node.GetSelection())
        selection = *current;
    // Walks the cases of the bin, not the set being changed, so toggling does not disturb the
    // iterator. With 2 and 5 selected and 5 and 7 in the bin, the result is 2 and 7.
    qel_CIndexSet::CIterator it(cases);
    for (int32_t i = it.First(); it.IsValid(); i = it.Next())
        selection.Toggle(i);
    // The finished set is handed over in one call, so the node never holds a half-toggled bin.
    node.SetSelection(selection);
}

void vl_CNtigram::CollectBinCases(int32_t cell, int32_t bin, qel_CIndexSet& cases)
{
    if (vl_CNtigramAnalysisEngine* engine = CurrentEngine())
        engine->CollectCasesInGroup(cell, bin, cases);
}

void vl_CNtigram::ChangeBinCount(int32_t delta)
{
    // The delta is signed and relative to the present count: with 5 bins, -1 asks for 4. The
    // engine keeps the result within its limits.
    if (vl_CNtigramAnalysisEngine* engine = Engine())
        engine->ChangeGroupCount(delta);
}
