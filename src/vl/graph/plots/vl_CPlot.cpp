/*
 * Holds what the plot kinds share: an analysis engine, an ordered list of formula sets, and
 * borrowed pointers to the graph's coordinate space, operands and expression list. Requests by
 * axis are first turned into a role, and the engine then supplies names, units and values.
 * Incoming notifications mark compiled formula copies stale and are passed on; ValidateFormulas
 * drops the copies when a formula is next asked for. A formula set and its expression share one
 * index, so inserting and removing must change both. Construction makes no engine: attach, set or
 * read one afterwards.
 */
#include "vl_CPlot.h"

#include "qel_CPropertyList.h"
#include "qel_Exceptions.h"
#include "qel_UStringLists.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAttributeReference.h"
#include "vl_CAxis.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CExpressionList.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CGlobalNamespace.h"
#include "vl_CLocalAttributesNode.h"
#include "vl_CNotifyingNamespace.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_CPlotFunctionNamespace.h"
#include "vl_CPlottedFormulaExpression.h"
#include "vl_CUnitRegistry.h"
#include "vl_MGlobalValueScope.h"
#include "vl_MGraphDisplayOperands.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <limits>
#include <string>

namespace {

constexpr int16_t kPlotNameList = vl_UResourceIDs::kPlotNamesList;
constexpr int16_t kFormulaPromptList = vl_UResourceIDs::kExpressionTextsList;
constexpr int16_t kAxisLabelList = vl_UResourceIDs::kAxisLabelsList;
constexpr int16_t kScaleWordList = 1480;
constexpr int16_t kGraphMenuList = vl_UResourceIDs::kGraphMenuList;

constexpr int32_t kLockBackgroundItem = 37;
constexpr int32_t kLockBackgroundCommand = vl_UCommands::kLockBackground;

// Items of the axis-label list.
constexpr int32_t kLabelInUnitItem = 1;      // "<1> in <2>"
// Items of the scale-word list after the four words.
constexpr int32_t kLabelOfScaleItem = 5; // "<1> of "
constexpr int32_t kPowerOfTenItem = 6;   // " x 10^<1>"

const qel_CColor kNameColour = qel_CColor::From8Bit(153, 0, 102);
const qel_CColor kUnitColour = qel_CColor::From8Bit(0, 128, 0);

// The smallest stored formula (tag and empty text) and formula set (an object header).
constexpr int32_t kSmallestFormulaAndSet = 5 + 4;

// The order is the order of search in PlottedFormulaOf and GetFormulaKind: a set holding several
// of these kinds is taken as the first one listed.
constexpr qel_FourCC kPlottedKinds[] = {kFormulaKeyPlottedValue, kFormulaKeyPlottedFunction, kFormulaKeyBarChart};

qel_CString Text(int16_t list, int32_t item)
{
    return qel_CStringListItem(list, item).GetString();
}

// The template with <1>, <2> ... replaced in one pass, so that a name holding "<2>" stays
// as it is.
qel_CString Fill(const qel_CString& pattern, std::initializer_list<qel_CString> values)
{
    const std::string in(pattern.c_str(), pattern.size());
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        // A marker is exactly three characters with one digit from 1 to 9. "<1> in <2>" filled
        // with "Height" and "cm" gives "Height in cm"; a number beyond the values given is copied
        // as plain text.
        if (in[i] == '<' && i + 2 < in.size() && in[i + 2] == '>' && in[i + 1] >= '1' && in[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(in[i + 1] - '1');
            if (n < values.size()) {
                const qel_CString& value = *(values.begin() + n);
                out.append(value.c_str(), value.size());
                // Skips the digit and the bracket; the loop's own increment passes the third
                // character. The inserted value is never scanned again.
                i += 2;
                continue;
            }
        }
        out.push_back(in[i]);
    }
    return qel_CString(out);
}

// Names that begin with two underscores count as hidden, and GetAxisLabelExpression leaves them
// out. A single "_" is too short to qualify.
bool StartsWithHidden(const qel_CString& names)
{
    return names.size() >= 2 && names.c_str()[0] == '_' && names.c_str()[1] == '_';
}

// Expressions of one plot's plotted formulas.
class CIsPlottedFormulaOf : public vl_CExpressionList::FCompareExpression {
public:
    CIsPlottedFormulaOf(const vl_MFormulaList* plot, int32_t index, qel_FourCC kind = 0)
        : mPlot(plot), mIndex(index), mKind(kind)
    {
    }
    bool operator()(const vl_CExpression& expression) const override
    {
        const auto* plotted = dynamic_cast<const vl_CPlottedFormulaExpression*>(&expression);
        if (plotted == nullptr || plotted->GetFormulaIndex() != mIndex)
            return false;
        // With a kind given, an expression without a formula list matches too, which lets
        // EnsureExpressionFor adopt one that was read with the graph. Without a kind only
        // expressions already tied to this plot match, so a removal cannot take one that belongs
        // elsewhere.
        if (mKind != 0)
            return plotted->GetPlottedKind() == mKind && (plotted->GetFormulaList() == mPlot || plotted->GetFormulaList() == nullptr);
        return plotted->GetFormulaList() == mPlot;
    }

private:
    const vl_MFormulaList* mPlot;
    int32_t mIndex;
    qel_FourCC mKind;
};

// Moves the index of every plotted-formula expression of the plot at or after first.
class CShiftIndices : public vl_CExpressionList::FDoToExpression {
public:
    CShiftIndices(const vl_MFormulaList* plot, int32_t first, int32_t step) : mPlot(plot), mFirst(first), mStep(step) {}
    void operator()(vl_CExpression& expression) override
    {
        // Expressions of other classes or other plots keep their index. With first 1 and step 1,
        // the indices 0, 1, 2 become 0, 2, 3, which frees 1 for a new expression.
        auto* plotted = dynamic_cast<vl_CPlottedFormulaExpression*>(&expression);
        if (plotted != nullptr && plotted->GetFormulaList() == mPlot && plotted->GetFormulaIndex() >= mFirst)
            plotted->SetFormulaIndex(plotted->GetFormulaIndex() + mStep);
    }

private:
    const vl_MFormulaList* mPlot;
    int32_t mFirst;
    int32_t mStep;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Plot kind names

qel_CString vl_GetPlotKindName(qel_FourCC kind)
{
    struct SName {
        qel_FourCC kind;
        int32_t item;
    };
// Each row of the plot kind table becomes one pair of kind and name item, so a kind added to that
// table gets its name here without a change to this function.
#define VL_PLOT_KIND_NAME(Name, code, Plot, View, nameItem, ...) {kPlotKind##Name, nameItem},
    static constexpr SName kNames[] = {VL_PLOT_KINDS(VL_PLOT_KIND_NAME)};
#undef VL_PLOT_KIND_NAME
    for (const SName& name : kNames) {
        if (name.kind == kind)
            return Text(kPlotNameList, name.item);
    }
    // A kind that is not in the table gets the first name of the list rather than an empty text.
    return Text(kPlotNameList, 1);
}

// ---------------------------------------------------------------------------------------
// Styled labels

void vl_SStyledLabel::Append(const qel_CString& text)
{
    runs.push_back({text, false, qel_CColor()});
}

void vl_SStyledLabel::Append(const qel_CString& text, qel_CColor colour)
{
    // The flag beside the colour tells a run with its own colour from one without, whose colour
    // member is only a default value.
    runs.push_back({text, true, colour});
}

qel_CString vl_SStyledLabel::GetPlainText() const
{
    std::string joined;
    for (const SRun& run : runs)
        joined.append(run.text.c_str(), run.text.size());
    return qel_CString(joined);
}

// ---------------------------------------------------------------------------------------
// vl_CPlot

struct vl_CPlot::SImpl {
    // A formula set with its selection flag. Keeping both in one entry moves the flag along when
    // sets are inserted or erased before it.
    struct SEntry {
        std::unique_ptr<vl_CFormulaSet> set;
        bool selected = false;
    };

    const void* context = nullptr;
    vl_CAnalysisEngine* engine = nullptr;
    vl_MNamespaceSource* namespaceProvider = nullptr;
    // Tells whether DeleteEngine may delete the engine. An engine passed to SetAnalysisEngine as
    // not owned must be deleted by its owner and has to outlive its use here.
    bool engineOwned = true;
    vl_CCoordinateSpace* coordinateSpace = nullptr;
    std::vector<SEntry> sets;
    // False means the working copies are stale. It and formulaNode are mutable because const
    // getters such as GetFormulaAt bring the formulas up to date.
    mutable bool formulasValid = true;
    // The engine's node when the compiled copies were made; compared only, never used.
    mutable const vl_CCaseDataNode* formulaNode = nullptr;
    vl_COperandList* operandList = nullptr;
    vl_MGraphDisplayOperands* display = nullptr;
    vl_CExpressionList* expressionList = nullptr;
    // Kind that AddFormula and InsertFormula give to a new set; 0 means none, and AddFormula then
    // only looks up an existing formula.
    qel_FourCC newFormulaKind = 0;
    vl_MGlobalValueScope* scope = nullptr;
    vl_CCollection* collection = nullptr;
    qel_MNotifier* attributeOwner = nullptr;

    // Leaves the plot without an engine and with ownership back at its default. Without an engine
    // the delete does nothing, so repeated calls do no harm.
    void DeleteEngine()
    {
        if (engineOwned)
            delete engine;
        engine = nullptr;
        engineOwned = true;
    }
};

vl_CPlot::vl_CPlot(const void* context, vl_MGraphDisplayOperands* display, vl_CExpressionList* expressions)
    : mImpl(std::make_unique<SImpl>())
{
    // No engine is made here: MakeAnalysisEngine is virtual, and called from this constructor it
    // would reach only the base version, which returns null.
    mImpl->context = context;
    mImpl->expressionList = expressions;
    mImpl->scope = vl_MGlobalValueScopeLookup::Get().FindScope(context);
    // The scope is looked up once, by context. Without one the plot gets no notifications about
    // global values.
    if (mImpl->scope != nullptr) {
        ListenTo(mImpl->scope, kNotifyGlobalValueAdded);
        ListenTo(mImpl->scope, kNotifyGlobalValueRemoved);
        ListenTo(mImpl->scope, kNotifyGlobalValueRenamed);
    }
    mImpl->display = display;
    ListenToDisplayOperands(display, true);
}

vl_CPlot::~vl_CPlot()
{
    // The formula sets go before the engine because MakeNamespace builds their namespaces over the
    // engine's case data node. The engine is deleted only when the plot owns it.
    mImpl->sets.clear();
    mImpl->DeleteEngine();
}

void vl_CPlot::ListenToDisplayOperands(vl_MGraphDisplayOperands* display, bool listen)
{
    if (display == nullptr)
        return;
    // Adding and removing go through the same list of operands, so what was registered is also
    // what gets removed. An operand added here belongs in IsDisplayOperand too, or its changes
    // would be ignored.
    for (vl_COperand* operand : {&display->GetPointSizeOperand(), &display->GetShowXGridlinesOperand(),
                                 &display->GetShowYGridlinesOperand()}) {
        if (listen)
            ListenTo(operand, kNotifyValueChanged);
        else
            StopListeningFor(operand, kNotifyValueChanged);
    }
}

bool vl_CPlot::IsDisplayOperand(const qel_MNotifier* notifier) const
{
    vl_MGraphDisplayOperands* display = mImpl->display;
    return display != nullptr &&
           (notifier == &display->GetPointSizeOperand() || notifier == &display->GetShowXGridlinesOperand() ||
            notifier == &display->GetShowYGridlinesOperand());
}

// --- Engine

void vl_CPlot::AttachAnalysisEngine()
{
    // The engine comes from the virtual MakeAnalysisEngine, so the plot has to be fully
    // constructed. A kind that makes none returns null, and the current engine then stays.
    std::unique_ptr<vl_CAnalysisEngine> engine = MakeAnalysisEngine();
    if (engine == nullptr || engine.get() == mImpl->engine)
        return;
    ReplaceEngine(engine.release(), true);
}

void vl_CPlot::ReplaceEngine(vl_CAnalysisEngine* engine, bool owned)
{
    // The order matters: the hook and the first notification run while the old engine still
    // exists, so listeners can let go of it. The second is sent when the new engine is in place,
    // so listeners that fetch it then get the right one.
    EngineChanging();
    Notify(kNotifyPlotEngineGoing);
    mImpl->DeleteEngine();
    mImpl->engine = engine;
    mImpl->engineOwned = owned;
    Notify(kNotifyPlotEngineReplaced);
}

vl_CAnalysisEngine* vl_CPlot::GetAnalysisEngine() const
{
    return mImpl->engine;
}

void vl_CPlot::SetAnalysisEngine(vl_CAnalysisEngine* engine, bool owned)
{
    // The same engine changes only its ownership flag. Sent through ReplaceEngine, an owned engine
    // would be deleted and its dead pointer stored again.
    if (engine == mImpl->engine) {
        mImpl->engineOwned = owned;
        return;
    }
    ReplaceEngine(engine, owned);
}

std::unique_ptr<vl_CAnalysisEngine> vl_CPlot::MakeAnalysisEngine()
{
    return nullptr;
}

void vl_CPlot::SetCaseDataNode(vl_CCaseDataNode* node)
{
    if (mImpl->engine != nullptr)
        mImpl->engine->SetCaseDataNode(node);
}

void vl_CPlot::SetCategoryEngine(int32_t role, vl_CNominalAnalysisEngine* engine)
{
    if (mImpl->engine != nullptr)
        mImpl->engine->SetCategoryEngine(role, engine);
}

bool vl_CPlot::IsReady()
{
    // The base test needs an engine with an active node; kinds override it to ask for more, or for
    // less as the empty plot does.
    return mImpl->engine != nullptr && mImpl->engine->HasActiveNode();
}

bool vl_CPlot::HasSecondarySplit()
{
    return mImpl->engine != nullptr && mImpl->engine->HasSecondarySplit();
}

int32_t vl_CPlot::GetCaseCount() const
{
    return mImpl->engine != nullptr ? mImpl->engine->GetCaseCount() : 0;
}

void vl_CPlot::RefreshEngine()
{
    if (mImpl->engine != nullptr)
        mImpl->engine->RefreshBindings();
}

bool vl_CPlot::HasNumericLegend() const
{
    return mImpl->engine != nullptr && mImpl->engine->HasNumericLegend();
}

double vl_CPlot::GetLegendValue(int32_t caseIndex)
{
    // NaN marks a missing legend value, since 0 could be a real one.
    return mImpl->engine != nullptr ? mImpl->engine->GetNumericLegendValue(caseIndex)
                                    : std::numeric_limits<double>::quiet_NaN();
}

void vl_CPlot::GetLegendRange(double& minimum, double& maximum)
{
    // Without an engine the caller's limits stay untouched, so callers should set them beforehand.
    if (mImpl->engine == nullptr)
        return;
    // GetRange needs this flag as an argument, but its result is not used here. Role 4 is the
    // numeric legend, as in GetRoleForAxis.
    bool allIntegers = true;
    mImpl->engine->GetRange(4, minimum, maximum, allIntegers);
}

// --- Roles and labels

int32_t vl_CPlot::GetRoleForAxis(int32_t axisIndex) const
{
    // Axis index 2 is the legend and needs no coordinate space: role 4 when the legend is numeric,
    // otherwise 2. Other indices are looked up in the space, and without one the role is -1, for
    // which the label methods give an empty text.
    if (axisIndex == 2)
        return HasNumericLegend() ? 4 : 2;
    if (mImpl->coordinateSpace == nullptr)
        return -1;
    return mImpl->coordinateSpace->FindRoleOfAxisIndex(axisIndex);
}

void vl_CPlot::GetAttributeNames(int32_t role, qel_CString& text) const
{
    text = qel_CString();
    vl_CAnalysisEngine* engine = mImpl->engine;
    if (engine == nullptr || role < 0)
        return;
    std::string joined;
    const int32_t count = engine->GetAttributeCount(role);
    for (int32_t i = 0; i < count; ++i) {
        qel_CString name;
        engine->GetAttributeName(role, name, i);
        // Skips attributes without a name before the separator is added, so "a", "" and "b" give
        // "a : b" with no empty place between.
        if (name.size() == 0)
            continue;
        if (!joined.empty())
            joined += " : ";
        joined.append(name.c_str(), name.size());
    }
    text = qel_CString(joined);
}

void vl_CPlot::AppendScaleWords(int32_t role, qel_CString& text) const
{
    // Without a coordinate space or an axis for the role the exponent counts as 0, and the text
    // stays as it is.
    const vl_CAxis* axis = mImpl->coordinateSpace != nullptr ? mImpl->coordinateSpace->GetAxisForRole(role) : nullptr;
    const int32_t exponent = axis != nullptr ? axis->GetExponent() : 0;
    if (exponent == 0)
        return;
    // Item 0 means that no word fits. Only the exponents -3, -6, 3 and 6 have words; exponent 4,
    // for example, goes the other way and puts " x 10^4" after the text.
    int32_t wordItem = 0;
    switch (exponent) {
    case -3:
        wordItem = 1;
        break;
    case -6:
        wordItem = 2;
        break;
    case 3:
        wordItem = 3;
        break;
    case 6:
        wordItem = 4;
        break;
    default:
        break;
    }
    if (wordItem == 0) {
        const qel_CString power = Fill(Text(kScaleWordList, kPowerOfTenItem), {qel_CString(std::to_string(exponent))});
        text = qel_CString(std::string(text.c_str(), text.size()) + std::string(power.c_str(), power.size()));
        return;
    }
    const qel_CString word = Text(kScaleWordList, wordItem);
    // Without a unit the word stands alone. With one, the word goes in front, joined by the "<1>
    // of " template, unlike the power of ten, which follows the text.
    if (text.size() == 0) {
        text = word;
        return;
    }
    const qel_CString of = Fill(Text(kScaleWordList, kLabelOfScaleItem), {word});
    text = qel_CString(std::string(of.c_str(), of.size()) + std::string(text.c_str(), text.size()));
}

void vl_CPlot::GetUnitText(int32_t role, bool plural, qel_CString& text) const
{
    text = qel_CString();
    if (mImpl->engine != nullptr && role >= 0)
        mImpl->engine->GetUnitName(role, plural, text);
    // Runs even when the engine gave no unit, so that a scaled axis without a unit still shows its
    // scale.
    AppendScaleWords(role, text);
}

void vl_CPlot::GetAxisLabel(int32_t role, qel_CString& text)
{
    text = qel_CString();
    if (role == -1)
        return;
    qel_CString names;
    GetAttributeNames(role, names);
    if (names.size() == 0)
        return;
    qel_CString unit;
    GetUnitText(role, false, unit);
    // Names alone when there is no unit, otherwise both in the template: "Height" and "cm" give
    // "Height in cm". The styled label below writes the same pair as "Height (cm)".
    text = unit.size() == 0 ? names : Fill(Text(kAxisLabelList, kLabelInUnitItem), {names, unit});
}

void vl_CPlot::GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label)
{
    label.Clear();
    if (role == -1)
        return;
    qel_CString names;
    GetAttributeNames(role, names);
    qel_CString unit;
    GetUnitText(role, false, unit);
    // Missing or hidden names leave only the unit. The joined text is tested, so with several
    // attributes the first name that is not empty decides whether the names are hidden.
    if (names.size() == 0 || StartsWithHidden(names)) {
        if (unit.size() != 0)
            label.Append(unit, kUnitColour);
        return;
    }
    label.Append(names, kNameColour);
    if (unit.size() == 0)
        return;
    label.Append(qel_CString(" ("));
    label.Append(unit, kUnitColour);
    label.Append(qel_CString(")"));
}

void vl_CPlot::GetAxisAttribute(int32_t axisIndex, vl_CAttributeReference& reference)
{
    if (mImpl->engine == nullptr) {
        // Resets the reference, so that a caller's earlier attribute does not pass for this
        // axis's.
        reference = vl_CAttributeReference();
        return;
    }
    mImpl->engine->GetAttribute(GetRoleForAxis(axisIndex), reference, 0);
}

void vl_CPlot::GetAxisAttributeName(int32_t axisIndex, qel_CString& text)
{
    vl_CAttributeReference reference;
    GetAxisAttribute(axisIndex, reference);
    text = reference.GetName();
}

void vl_CPlot::GetAxisAttributeNames(qel_CString& xText, qel_CString& yText)
{
    GetAxisAttributeName(0, xText);
    GetAxisAttributeName(1, yText);
}

uint16_t vl_CPlot::GetAxisUnit(int32_t role)
{
    return mImpl->engine != nullptr && role >= 0 ? mImpl->engine->GetAttributeUnit(role) : 0;
}

// Leaves both limits as the caller set them; plot kinds with a numeric axis override this.
void vl_CPlot::GetValueRange(int32_t /*role*/, double& /*minimum*/, double& /*maximum*/) {}

void vl_CPlot::GetAxisLabelForAxis(int32_t axisIndex, qel_CString& text)
{
    GetAxisLabel(GetRoleForAxis(axisIndex), text);
}

void vl_CPlot::GetAxisLabelExpressionForAxis(int32_t axisIndex, vl_SStyledLabel& label)
{
    GetAxisLabelExpression(GetRoleForAxis(axisIndex), label);
}

uint16_t vl_CPlot::GetAxisUnitForAxis(int32_t axisIndex)
{
    return GetAxisUnit(GetRoleForAxis(axisIndex));
}

void vl_CPlot::GetValueRangeForAxis(int32_t axisIndex, double& minimum, double& maximum)
{
    GetValueRange(GetRoleForAxis(axisIndex), minimum, maximum);
}

void vl_CPlot::GetUnitTextForAxis(int32_t axisIndex, bool plural, qel_CString& text) const
{
    GetUnitText(GetRoleForAxis(axisIndex), plural, text);
}

void vl_CPlot::GetAxisUnitName(int32_t axisIndex, qel_CString& text) const
{
    const int32_t role = GetRoleForAxis(axisIndex);
    const uint16_t unit = mImpl->engine != nullptr && role >= 0 ? mImpl->engine->GetAttributeUnit(role) : 0;
    const vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    // Units of date and time are named by the day unit, and the early return keeps scale words off
    // that name.
    if (unit != 0 && registry.IsDateTimeUnit(unit)) {
        text = registry.GetUnitRecord(registry.GetDayUnitID()).GetName(0);
        return;
    }
    GetUnitText(role, false, text);
}

void vl_CPlot::UpdateAxisLabel(qel_CNotification& notification)
{
    // Reached when an axis changes its exponent. The unit text contains the scale words, so the
    // default label has to be built again. A notification of another type, or for an axis the
    // space does not have, is ignored.
    const auto* axisNotification = dynamic_cast<const vl_CAxis::CAxisNotification*>(&notification);
    if (axisNotification == nullptr || mImpl->coordinateSpace == nullptr)
        return;
    const int32_t axisIndex = axisNotification->GetAxisIndex();
    vl_CAxis* axis = mImpl->coordinateSpace->GetAxis(axisIndex);
    if (axis == nullptr)
        return;
    vl_SStyledLabel label;
    GetAxisLabelExpression(GetRoleForAxis(axisIndex), label);
    axis->SetDefaultLabel(label.GetPlainText());
}

void vl_CPlot::GetPlotName(qel_CString& text) const
{
    text = vl_GetPlotKindName(GetClassID());
}

void vl_CPlot::InstallMenuItems(vl_MPlotMenuInstaller& installer)
{
    installer.AddItem(Text(kGraphMenuList, kLockBackgroundItem), kLockBackgroundCommand);
}

// --- Graph objects

const void* vl_CPlot::GetContext() const
{
    return mImpl->context;
}

vl_CCoordinateSpace* vl_CPlot::GetCoordinateSpace() const
{
    return mImpl->coordinateSpace;
}

void vl_CPlot::SetCoordinateSpace(vl_CCoordinateSpace* space)
{
    // Stops listening to the old space before the pointer is replaced; afterwards the plot would
    // no longer know whom to leave and would go on hearing its axes.
    if (mImpl->coordinateSpace != nullptr)
        StopListeningFor(mImpl->coordinateSpace, kNotifyAxisExponentChanged);
    mImpl->coordinateSpace = space;
    if (space != nullptr)
        ListenTo(space, kNotifyAxisExponentChanged);
}

vl_COperandList* vl_CPlot::GetOperandList() const
{
    return mImpl->operandList;
}

void vl_CPlot::SetOperandList(vl_COperandList* list)
{
    mImpl->operandList = list;
    // Adds only the gridline operands. Kinds that draw points add the point-size operand in their
    // override, as vl_CPercentilePlot does. The "if missing" call lets several plots share one
    // list without duplicates.
    if (list != nullptr && mImpl->display != nullptr) {
        list->AddOperandIfMissing(mImpl->display->GetShowXGridlinesOperand());
        list->AddOperandIfMissing(mImpl->display->GetShowYGridlinesOperand());
    }
}

vl_MGraphDisplayOperands* vl_CPlot::GetGraphSpec() const
{
    return mImpl->display;
}

void vl_CPlot::SetGraphSpec(vl_MGraphDisplayOperands* display)
{
    // Returning early for the same display keeps the registrations as they are. Otherwise the old
    // operands are left before the pointer changes and the new ones are heard after it.
    if (display == mImpl->display)
        return;
    ListenToDisplayOperands(mImpl->display, false);
    mImpl->display = display;
    ListenToDisplayOperands(display, true);
}

vl_COperand* vl_CPlot::GetPointSizeOperand() const
{
    return mImpl->display != nullptr ? &mImpl->display->GetPointSizeOperand() : nullptr;
}

double vl_CPlot::GetPointDiameter() const
{
    return mImpl->display != nullptr ? mImpl->display->GetPointDiameter() : 0.0;
}

bool vl_CPlot::ShowXGridlines() const
{
    return mImpl->display != nullptr && mImpl->display->GetShowXGridlinesOperand().GetValue().GetBoolean();
}

bool vl_CPlot::ShowYGridlines() const
{
    return mImpl->display != nullptr && mImpl->display->GetShowYGridlinesOperand().GetValue().GetBoolean();
}

vl_CExpressionList* vl_CPlot::GetExpressionList() const
{
    return mImpl->expressionList;
}

void vl_CPlot::SetExpressionList(vl_CExpressionList* list)
{
    mImpl->expressionList = list;
    // A new list may hold no expressions for this plot's formulas yet, so they are matched or made
    // at once. The call is virtual, so a kind with more expressions adds its own as well.
    UpdateExpressions();
}

qel_CPropertyList* vl_CPlot::GetExpressionListProperties() const
{
    return mImpl->expressionList != nullptr ? &mImpl->expressionList->GetFormat() : nullptr;
}

qel_CPropertyList* vl_CPlot::GetExpressionProperties(int32_t index) const
{
    return mImpl->expressionList != nullptr ? &mImpl->expressionList->GetFormatAt(index) : nullptr;
}

void vl_CPlot::SetExpressionListProperties(const qel_CPropertyList& properties)
{
    if (mImpl->expressionList == nullptr)
        return;
    mImpl->expressionList->SetFormat(properties);
    Notify(kNotifyPlottedFormulasChanged);
}

void vl_CPlot::SetExpressionProperties(int32_t index, const qel_CPropertyList& properties)
{
    if (mImpl->expressionList == nullptr)
        return;
    mImpl->expressionList->SetFormatAt(index, properties);
    Notify(kNotifyPlottedFormulasChanged);
}

void vl_CPlot::DeselectExpressions()
{
    if (mImpl->expressionList != nullptr)
        mImpl->expressionList->DeselectAll();
}

void vl_CPlot::ClearCaseSelection()
{
    // Not IsReady: the empty plot is always ready, also without a node.
    if (mImpl->engine == nullptr || !mImpl->engine->HasActiveNode())
        return;
    mImpl->engine->GetCaseDataNode()->ClearSelection();
}

void vl_CPlot::DeselectAll()
{
    ClearCaseSelection();
    DeselectExpressions();
}

qel_FourCC vl_CPlot::GetSelectedExpressionKind() const
{
    const vl_CExpression* selected = mImpl->expressionList != nullptr ? mImpl->expressionList->GetSelected() : nullptr;
    // 0 stands both for no list and for nothing selected.
    return selected != nullptr ? selected->GetArchiveID() : 0;
}

int32_t vl_CPlot::GetSelectedFormulaIndex() const
{
    const vl_CExpression* selected = mImpl->expressionList != nullptr ? mImpl->expressionList->GetSelected() : nullptr;
    const auto* plotted = dynamic_cast<const vl_CPlottedFormulaExpression*>(selected);
    // -1 also when the selected expression is not a plotted formula. The index is the expression's
    // own, which CShiftIndices keeps equal to the position of its set.
    return plotted != nullptr ? plotted->GetFormulaIndex() : -1;
}

void vl_CPlot::TakeOverFrom(vl_CPlot& oldPlot)
{
    // Called on the new plot: the old one gives up the local attributes of its node, and the base
    // takes over nothing else.
    oldPlot.RemoveLocalAttributes();
}

void vl_CPlot::RemoveLocalAttributes()
{
    // The cast of a null node gives null, so a plot without an engine or with another kind of node
    // does nothing.
    vl_CCaseDataNode* node = mImpl->engine != nullptr ? mImpl->engine->GetCaseDataNode() : nullptr;
    if (auto* local = dynamic_cast<vl_CLocalAttributesNode*>(node))
        local->RemoveLocalAttributes();
}

// --- Collection and notifications

void vl_CPlot::ListenToCollection(vl_CCollection* collection)
{
    // The first code stands for the whole group: the codes below are registered together, so one
    // check is enough to keep a repeated call from registering them twice.
    if (collection == nullptr || collection->HasReceiver(this, kNotifyAllCleared))
        return;
    mImpl->collection = collection;
    for (qel_FourCC code : {kNotifyAllCleared, kNotifyAttributeAdded, kNotifyAttributeRemoved,
                            kNotifyAttributeRenamed, kNotifySourceAttached, kNotifySourceDetached, kNotifySourcesChanged})
        ListenTo(collection, code);
    ListenToAttributeOwner();
}

void vl_CPlot::ListenToAttributeOwner()
{
    vl_CCaseDataNode* node = mImpl->engine != nullptr ? mImpl->engine->GetCaseDataNode() : nullptr;
    if (node == nullptr)
        return;
    // Renames are heard from the node's first root source, or from the node itself when it has
    // none.
    vl_CCaseDataNode* owner = node->NextRootSource(nullptr);
    qel_MNotifier* notifier = owner != nullptr ? owner : node;
    // This method runs again after each change of sources, so the check keeps the plot from
    // hearing one rename several times.
    if (!notifier->HasReceiver(this, kNotifyAttributeRenamed))
        ListenTo(notifier, kNotifyAttributeRenamed);
}

void vl_CPlot::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    // Changes of the names the formulas may use: the compiled copies go stale (except for
    // a renamed global value, which the namespaces follow themselves), the code is passed
    // on and the expressions are brought up to date.
    const bool sourceChange =
        code == kNotifySourcesChanged || code == kNotifySourceAttached || code == kNotifySourceDetached;
    const bool nameChange = sourceChange || code == kNotifyAllCleared || code == kNotifyAttributeAdded ||
                            code == kNotifyAttributeRenamed || code == kNotifyAttributeRemoved ||
                            code == kNotifyGlobalValueAdded || code == kNotifyGlobalValueRemoved;
    // New, attached or detached sources change what a namespace looks into, so the sets get new
    // bindings here, and the owner of the attributes may be a different one. Added or renamed
    // attributes need only the stale mark below.
    if (sourceChange) {
        for (SImpl::SEntry& entry : mImpl->sets)
            entry.set->RebindNamespaces(*this);
        ListenToAttributeOwner();
    }
    // Set before the code is passed on: a listener that asks for a formula while handling it must
    // already get a fresh copy.
    if (nameChange)
        mImpl->formulasValid = false;
    // The original code goes out before the request to update the expressions, so that listeners
    // have handled the change itself when the expressions are refreshed.
    if (nameChange || code == kNotifyGlobalValueRenamed) {
        Notify(code);
        Notify(kNotifyExpressionsNeedUpdate);
        return;
    }
    if (code == kNotifyNamespaceChanged || code == kNotifyPlottedFormulasChanged ||
        code == kNotifyPlottedValuesChanged) {
        Notify(code);
        return;
    }
    // The sender is checked because only a change of one of the three display operands should
    // count as a change of the plot; a value change from another sender falls through and is
    // ignored.
    if (code == kNotifyValueChanged && IsDisplayOperand(notification.GetSender())) {
        Notify(kNotifyPlotChanged);
        return;
    }
    if (code == kNotifyAxisExponentChanged)
        UpdateAxisLabel(notification);
}

// --- Formulas

vl_CFormula* vl_CPlot::PlottedFormulaOf(const vl_CFormulaSet& set)
{
    // Gives the first plotted kind for which the set has a formula, or null. GetFormulaKind walks
    // the same list, so the two look in the same order.
    for (qel_FourCC kind : kPlottedKinds) {
        if (vl_CFormula* formula = set.GetFormula(kind))
            return formula;
    }
    return nullptr;
}

void vl_CPlot::ValidateFormulas() const
{
    // Formulas compiled before the engine had its cases (a plot made empty, or read before
    // its graph attached the node) would keep a namespace without them: they compile again
    // in one over the node the engine has now.
    const vl_CCaseDataNode* node = mImpl->engine != nullptr ? mImpl->engine->GetCaseDataNode() : nullptr;
    // A changed node outweighs the flag: working copies are dropped and namespaces bound again
    // even when the formulas count as valid. The node is remembered before the loop. With an
    // unchanged node only the flag decides, and the bindings stay.
    if (node != mImpl->formulaNode) {
        mImpl->formulaNode = node;
        for (SImpl::SEntry& entry : mImpl->sets) {
            entry.set->DropWorkingCopies();
            entry.set->RebindNamespacesFromOwner();
        }
        mImpl->formulasValid = true;
        return;
    }
    if (mImpl->formulasValid)
        return;
    for (SImpl::SEntry& entry : mImpl->sets)
        entry.set->DropWorkingCopies();
    mImpl->formulasValid = true;
}

vl_CFormulaSet* vl_CPlot::GetFormulaSet(int32_t index) const
{
    // Positions outside the list give null, so callers may pass -1 or an index that has gone.
    if (index < 0 || index >= static_cast<int32_t>(mImpl->sets.size()))
        return nullptr;
    return mImpl->sets[static_cast<size_t>(index)].set.get();
}

int16_t vl_CPlot::GetFormulaCount() const
{
    return static_cast<int16_t>(mImpl->sets.size());
}

vl_CFormula* vl_CPlot::GetFormulaAt(int32_t index) const
{
    ValidateFormulas();
    const vl_CFormulaSet* set = GetFormulaSet(index);
    return set != nullptr ? PlottedFormulaOf(*set) : nullptr;
}

qel_FourCC vl_CPlot::GetFormulaKind(int32_t index) const
{
    const vl_CFormulaSet* set = GetFormulaSet(index);
    if (set == nullptr)
        return 0;
    for (qel_FourCC kind : kPlottedKinds) {
        if (set->HasKey(kind))
            return kind;
    }
    return 0;
}

int32_t vl_CPlot::CountFormulasOfKind(qel_FourCC kind) const
{
    // Kind 0 counts the sets themselves, including one whose kind is not a plotted kind.
    if (kind == 0)
        return static_cast<int32_t>(mImpl->sets.size());
    int32_t count = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(mImpl->sets.size()); ++i)
        count += GetFormulaKind(i) == kind ? 1 : 0;
    return count;
}

int32_t vl_CPlot::FindFirstFormulaOfKind(qel_FourCC kind) const
{
    for (int32_t i = 0; i < static_cast<int32_t>(mImpl->sets.size()); ++i) {
        if (GetFormulaKind(i) == kind)
            return i;
    }
    return -1;
}

vl_CFormula* vl_CPlot::GetCompiledFormulaAt(int32_t index)
{
    ValidateFormulas();
    const qel_FourCC kind = GetFormulaKind(index);
    // Kind 0 also covers an index outside the list, so the set fetched below cannot be null.
    if (kind == 0)
        return nullptr;
    return GetFormulaSet(index)->GetOrCreateWorkingCopy(kind, false);
}

vl_CFormula* vl_CPlot::GetCompiledFormulaOfKind(qel_FourCC kind, int32_t index, bool create)
{
    ValidateFormulas();
    vl_CFormulaSet* set = GetFormulaSet(index);
    if (set == nullptr)
        return nullptr;
    if (create)
        return set->GetOrCreateFormula(kind, true);
    return set->GetOrCreateWorkingCopy(kind, false);
}

vl_CFormula* vl_CPlot::GetStoredFormulaOfKind(qel_FourCC kind, int32_t index, bool create)
{
    // Works on the stored formula, so it does not validate first; the stale mark concerns only the
    // working copies.
    vl_CFormulaSet* set = GetFormulaSet(index);
    return set != nullptr ? set->GetOrCreateFormula(kind, create) : nullptr;
}

void vl_CPlot::InvalidateFormulas()
{
    for (SImpl::SEntry& entry : mImpl->sets) {
        // Drops the copies and then binds again, so that a formula compiled next uses the new
        // namespace. RebindFormulas does the second step alone and leaves existing copies in
        // place.
        entry.set->DropWorkingCopies();
        entry.set->RebindNamespaces(*this);
    }
}

void vl_CPlot::RebindFormulas()
{
    for (SImpl::SEntry& entry : mImpl->sets)
        entry.set->RebindNamespaces(*this);
}

qel_FourCC vl_CPlot::GetNewFormulaKind() const
{
    return mImpl->newFormulaKind;
}

void vl_CPlot::SetNewFormulaKind(qel_FourCC kind)
{
    mImpl->newFormulaKind = kind;
}

vl_CFormula* vl_CPlot::AddFormula(int16_t& index)
{
    ValidateFormulas();
    // The index -2 asks for nothing: no set is made, even when a kind for new formulas is set.
    if (index == -2)
        return nullptr;
    if (mImpl->newFormulaKind != 0) {
        auto set = std::make_unique<vl_CFormulaSet>(this);
        set->GetOrCreateFormula(mImpl->newFormulaKind, true);
        mImpl->sets.push_back({std::move(set), false});
        // Reports the new position to the caller: with two sets before the call, index comes back
        // as 2. With no new kind set, index is left alone and the formula already there is
        // returned.
        index = static_cast<int16_t>(mImpl->sets.size() - 1);
        // The expression is made before the notification goes out, so listeners find it in the
        // list.
        EnsureExpressionFor(index);
        SetIndex(index);
        Notify(kNotifyPlottedFormulaAdded);
    }
    return index >= 0 ? GetFormulaAt(index) : nullptr;
}

void vl_CPlot::InsertFormula(int16_t position, const vl_CFormula& source)
{
    const int32_t count = static_cast<int32_t>(mImpl->sets.size());
    // A position outside the list means the end: with three sets, both -1 and 9 insert at 3.
    const int32_t at = position < 0 || position > count ? count : position;
    auto set = std::make_unique<vl_CFormulaSet>(this);
    if (mImpl->newFormulaKind != 0)
        set->GetOrCreateFormula(mImpl->newFormulaKind, true);
    mImpl->sets.insert(mImpl->sets.begin() + at, {std::move(set), false});
    // Comes after the set is in place, because the expression's kind is read from the set at that
    // index. Expressions from there on move up by one.
    InsertExpressionFor(at, true);
    Notify(kNotifyPlottedFormulaAdded);
    // Fills in the text last and removes empty sets, so inserting an empty source leaves no blank
    // formula behind.
    SetFormula(static_cast<int16_t>(at), source, true);
}

void vl_CPlot::SetFormula(int16_t index, const vl_CFormula& source, bool removeEmpty)
{
    // The index -1 means the last set. With no sets this gives -1 again, GetFormulaSet returns
    // null and nothing happens.
    const int32_t at = index == -1 ? static_cast<int32_t>(mImpl->sets.size()) - 1 : index;
    vl_CFormulaSet* set = GetFormulaSet(at);
    if (set == nullptr)
        return;
    if (vl_CFormula* stored = PlottedFormulaOf(*set))
        stored->CopyExpression(source);
    // The working copies were compiled from the old text and have to go before listeners ask for
    // the formula again.
    set->DropWorkingCopies();
    SetIndex(at);
    Notify(kNotifyFormulaListChanged);
    if (removeEmpty && RemoveEmptyFormulas()) {
        Notify(kNotifyPlottedFormulasChanged);
        return;
    }
    Notify(kNotifyPlottedFormulasChanged);
    Notify(kNotifyPlottedValuesChanged);
}

bool vl_CPlot::RemoveEmptyFormulas()
{
    // Goes from the end and removes at most one set per call, the last empty one. A set is empty
    // only when its formula is empty for each of the plotted kinds.
    for (int32_t i = static_cast<int32_t>(mImpl->sets.size()) - 1; i >= 0; --i) {
        const vl_CFormulaSet& set = *mImpl->sets[static_cast<size_t>(i)].set;
        bool empty = true;
        for (qel_FourCC kind : kPlottedKinds)
            empty = empty && set.IsFormulaEmpty(kind);
        if (!empty)
            continue;
        // The set is deleted at once: its expression goes with it, so nothing refers to
        // it any more.
        mImpl->sets.erase(mImpl->sets.begin() + i);
        // The entry is gone by now, and the reference taken at the top of the loop with it. This
        // call removes the expression and moves the later ones down, before listeners hear of the
        // removal.
        RemoveExpressionFor(i);
        Notify(kNotifyPlottedFormulaRemoved);
        return true;
    }
    return false;
}

void vl_CPlot::SetFormulaSelected(int16_t index, bool selected)
{
    if (index < 0 || index >= static_cast<int32_t>(mImpl->sets.size()))
        return;
    SImpl::SEntry& entry = mImpl->sets[static_cast<size_t>(index)];
    // Notifies only on a real change, so setting the same state again causes no redraw requests.
    if (entry.selected == selected)
        return;
    entry.selected = selected;
    Notify(kNotifyPlottedFormulasChanged);
}

bool vl_CPlot::IsFormulaSelected(int16_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(mImpl->sets.size()) &&
           mImpl->sets[static_cast<size_t>(index)].selected;
}

void vl_CPlot::GetFormulaPrompt(int16_t index, qel_CString& text) const
{
    // Leaves the text alone when the index has no plotted formula, so a caller should pass it in
    // empty.
    switch (GetFormulaKind(index)) {
    case kFormulaKeyPlottedValue:
        text = Text(kFormulaPromptList, 1);
        break;
    case kFormulaKeyPlottedFunction:
        text = Text(kFormulaPromptList, 2);
        break;
    case kFormulaKeyBarChart:
        text = Text(kFormulaPromptList, 3);
        break;
    default:
        break;
    }
}

void vl_CPlot::GetFormulaValueLabel(int16_t index, qel_CString& text) const
{
    switch (GetFormulaKind(index)) {
    case kFormulaKeyPlottedValue:
        text = Text(kFormulaPromptList, 4);
        break;
    case kFormulaKeyPlottedFunction:
        // A plotted function gives values of the vertical axis, so it is labelled with the names
        // of role 1 instead of a fixed text.
        GetAttributeNames(1, text);
        break;
    case kFormulaKeyBarChart:
        text = Text(kFormulaPromptList, 5);
        break;
    default:
        break;
    }
}

void vl_CPlot::SetNamespaceProvider(vl_MNamespaceSource* provider)
{
    // The same provider keeps the working copies, which would otherwise be dropped and compiled
    // again for nothing.
    if (mImpl->namespaceProvider == provider)
        return;
    mImpl->namespaceProvider = provider;
    // The working copies were compiled in the old namespaces: they are made again.
    InvalidateFormulas();
}

vl_MNamespaceSource* vl_CPlot::GetNamespaceProvider() const
{
    return mImpl->namespaceProvider;
}

std::unique_ptr<vl_CNamespace> vl_CPlot::MakeNamespace()
{
    if (mImpl->namespaceProvider != nullptr) {
        std::unique_ptr<vl_CNamespace> ns = mImpl->namespaceProvider->MakeNamespace();
        // The cast finds out whether the namespace can notify, and a null namespace gives null as
        // well. The plot has to listen because it passes kNotifyNamespaceChanged on to its own
        // listeners.
        if (auto* notifier = dynamic_cast<qel_MNotifier*>(ns.get()))
            ListenTo(notifier, kNotifyNamespaceChanged);
        // A provider that has none to give leaves the plot's own.
        if (ns)
            return ns;
    }
    vl_CCaseDataNode* node = mImpl->engine != nullptr ? mImpl->engine->GetCaseDataNode() : nullptr;
    void* owner = const_cast<void*>(mImpl->context);
    // A function namespace even without cases: a plotted function needs its free variable
    // whether or not the plot has cases (a global namespace would report x as an unknown
    // name); global values resolve in it all the same.
    auto ns = std::make_unique<vl_CPlotFunctionNamespace>(owner, node);
    ListenTo(ns.get(), kNotifyNamespaceChanged);
    return ns;
}

// --- Expressions of the formulas

void vl_CPlot::InsertExpressionFor(int32_t index, bool select)
{
    vl_CExpressionList* list = mImpl->expressionList;
    std::unique_ptr<vl_CExpression> expression =
        list != nullptr ? vl_CPlottedFormulaExpression::MakeForKind(GetFormulaKind(index), this, index) : nullptr;
    // Nothing to show without a list, or when no expression exists for the kind. Returning before
    // the shift keeps the other indices unchanged.
    if (expression == nullptr)
        return;
    // Shifts first and adds afterwards; the other way round, the new expression would be moved as
    // well and point one formula too far.
    CShiftIndices shift(this, index, 1);
    list->DoToEach(shift);
    // Keeps a plain pointer because Add receives the owning one, which may be empty afterwards.
    vl_CExpression* added = expression.get();
    list->Add(expression);
    if (select)
        added->SetSelected(true);
}

void vl_CPlot::EnsureExpressionFor(int32_t index)
{
    vl_CExpressionList* list = mImpl->expressionList;
    const qel_FourCC kind = GetFormulaKind(index);
    if (list == nullptr || kind == 0)
        return;
    // An expression read with the graph has no formula list yet: it is this plot's when
    // its kind and index match.
    CIsPlottedFormulaOf test(this, index, kind);
    if (auto* found = dynamic_cast<vl_CPlottedFormulaExpression*>(list->FindFirst(test))) {
        // Ties an adopted expression to this plot. From then on the stricter test in
        // RemoveExpressionFor and the index shifts recognise it.
        found->SetFormulaList(this);
        found->SetInUse(true);
        return;
    }
    InsertExpressionFor(index, true);
}

void vl_CPlot::RemoveExpressionFor(int32_t index)
{
    vl_CExpressionList* list = mImpl->expressionList;
    if (list == nullptr)
        return;
    CIsPlottedFormulaOf test(this, index);
    // Removes before shifting: with indices 0, 1, 2 and formula 1 gone, the old 2 becomes 1.
    // Shifted first, the expression to be removed would land on 0 and the search would find the
    // wrong one.
    list->RemoveFirst(test);
    CShiftIndices shift(this, index, -1);
    list->DoToEach(shift);
}

void vl_CPlot::UpdateExpressions()
{
    // Goes through the sets in ascending order. Sets whose expression exists only have it attached
    // again, so the call can be repeated without adding duplicates.
    for (int32_t i = 0; i < static_cast<int32_t>(mImpl->sets.size()); ++i)
        EnsureExpressionFor(i);
    Notify(kNotifyExpressionsNeedUpdate);
}

// --- Stream layer 'Ptop'

namespace {

bool CanArchive(const vl_CAnalysisEngine* engine)
{
    // Only an engine whose class the archiver knows goes into the layer. Size and writing both ask
    // here, because they must agree on whether it is counted.
    return engine != nullptr && vl_CAnalysisEngineArchiver::IsRegistered(engine->GetClassID());
}

} // namespace

int32_t vl_CPlot::GetLayerSize() const
{
    // The empty string written first and the four bytes of the formula count. A change to
    // WriteLayer needs the same change here, or the size would no longer match what is written.
    int32_t size = qel_CString().GetStreamedSize() + 4;
    if (CanArchive(mImpl->engine))
        size += vl_CAnalysisEngineArchiver::GetSize(*mImpl->engine);
    for (const SImpl::SEntry& entry : mImpl->sets) {
        const vl_CFormula* formula = PlottedFormulaOf(*entry.set);
        // A set without a plotted formula is counted as an empty formula, just as WriteLayer
        // writes one, so that each set has its place in the stream.
        size += formula != nullptr ? formula->GetStreamSize() : vl_CFormula().GetStreamSize();
        size += entry.set->GetStreamedSize();
    }
    return size;
}

void vl_CPlot::WriteLayer(qel_CWriteStream& stream) const
{
    qel_CString().WriteToStream(stream);
    if (CanArchive(mImpl->engine))
        vl_CAnalysisEngineArchiver::Write(stream, *mImpl->engine);
    stream.WriteInt32(static_cast<int32_t>(mImpl->sets.size()));
    for (const SImpl::SEntry& entry : mImpl->sets) {
        const vl_CFormula* formula = PlottedFormulaOf(*entry.set);
        if (formula != nullptr)
            formula->WriteTo(stream);
        else
            vl_CFormula().WriteTo(stream);
    }
    // The sets follow in a loop of their own after the formulas; ReadLayer reads in these same two
    // rounds, so the loops must not be merged.
    for (const SImpl::SEntry& entry : mImpl->sets)
        entry.set->Write(stream);
}

void vl_CPlot::ReadLayer(qel_CReadStream& stream)
{
    // The plot keeps an engine whatever the layer holds: one of its own kind stands in
    // until the stored one is read, and stays when the stored class is unknown or the
    // layer ends before it.
    ReplaceEngine(MakeAnalysisEngine().release(), true);

    qel_CString reserved;
    reserved.ReadFromStream(stream);
    std::unique_ptr<vl_CAnalysisEngine> stored = vl_CAnalysisEngineArchiver::Read(stream, mImpl->context);
    if (stored != nullptr)
        ReplaceEngine(stored.release(), true);

    const int32_t count = stream.ReadInt32();
    // Checked before memory is reserved. An entry takes at least 9 bytes, so 90 bytes left allow a
    // count of 10 and reject 11. When the stream does not know what is left, only a negative count
    // is refused.
    if (count < 0 || (stream.KnowsBytesLeft() && count > stream.GetBytesLeft() / kSmallestFormulaAndSet))
        throw qel_XFormatError("vl_CPlot: formula count " + std::to_string(count) +
                               " is negative or exceeds the bytes left");
    // Collected in a local list first: if reading one of the formulas throws, the plot still has
    // its previous sets.
    std::vector<SImpl::SEntry> sets;
    sets.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto set = std::make_unique<vl_CFormulaSet>(this);
        // MakeNamespace uses the node of the current engine, so the engine has to be read before
        // the formulas.
        auto formula = std::make_unique<vl_CFormula>(MakeNamespace());
        formula->ReadFrom(stream);
        // The formula is filed under the plotted value key, whichever kind WriteLayer took it
        // from; the set's own data is read in the loop at the end.
        set->SetFormula(kFormulaKeyPlottedValue, std::move(formula));
        sets.push_back({std::move(set), false});
    }
    mImpl->sets = std::move(sets);
    mImpl->formulasValid = true;
    for (SImpl::SEntry& entry : mImpl->sets)
        entry.set->Read(stream);
}

void vl_CPlot::Read(qel_CReadStream& stream)
{
    qel_MStreamable::Read(stream);
    // A stream without the 'Ptop' layer never reached ReadLayer.
    if (mImpl->engine == nullptr)
        AttachAnalysisEngine();
}

// ---------------------------------------------------------------------------------------
// vl_CPlotArchiver

void vl_CPlotArchiver::Register(qel_FourCC id, Creator creator)
{
    Archiver::Instance().Register(id, creator);
}

bool vl_CPlotArchiver::IsRegistered(qel_FourCC id)
{
    return Archiver::Instance().IsRegistered(id);
}

void vl_CPlotArchiver::Write(qel_CWriteStream& stream, const vl_CPlot& plot)
{
    // An unregistered kind writes nothing, and GetSize gives 0 for it, so the announced size and
    // the written bytes agree.
    if (IsRegistered(plot.GetClassID()))
        Archiver::Instance().WriteObject(stream, plot);
}

int32_t vl_CPlotArchiver::GetSize(const vl_CPlot& plot)
{
    return IsRegistered(plot.GetClassID()) ? Archiver::Instance().GetObjectSize(plot) : 0;
}

std::unique_ptr<vl_CPlot> vl_CPlotArchiver::Read(qel_CReadStream& stream, const void* context)
{
    // The context is handed on for the plot to be created with, as the Create functions of the
    // plot kinds expect.
    return Archiver::Instance().ReadObject(stream, context);
}
