/*
 * Computes and formats the cells, margins and grand total of a summary table. Two attribute lists
 * describe the axes (0 columns, 1 rows); RebuildWorlds turns them into a grid of breakdown
 * engines, and a table cell is answered by locating its engine and its categories there. The
 * formulas are held here and mirrored in the engines, so both must change together and in the same
 * order. Notifications from the grid and the node lead to purging and rebuilding, partly postponed
 * while a change batch runs. In entry mode a table of typed counts answers in place of the
 * engines.
 */
#include "vl_CMeasuresAnalysis.h"

#include "qel_CPropertyList.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UDeferredCalls.h"
#include "qel_UFormatProperties.h"
#include "qel_UNumberText.h"
#include "qel_UStringLists.h"
#include "qel_UTextUtilities.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CBreakdownEntryEngine.h"
#include "vl_CBreakdownWorlds.h"
#include "vl_CCaseDataNode.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CListCellTextProperties.h"
#include "vl_CMeasuresAttributeList.h"
#include "vl_CNamespace.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CThing.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Heard directly from the case data node. SetCaseDataNode adds the notice of the node's death to
// these.
constexpr qel_FourCC kCaseCodes[] = {qel_FourChar("Csin"), qel_FourChar("Csrm"), qel_FourChar("Csch")};
// What the analysis hears from its grid.
constexpr qel_FourCC kGridCodes[] = {
    qel_FourChar("Tslc"), qel_FourChar("Tain"), qel_FourChar("TBci"), qel_FourChar("TBri"), qel_FourChar("Csin"),
    qel_FourChar("Tarm"), qel_FourChar("Tanc"), qel_FourChar("Ccrm"), qel_FourChar("Cacr"), qel_FourChar("Ccin"),
    qel_FourChar("Ccvl"), qel_FourChar("NSdc"), qel_FourChar("FLfc"), qel_FourChar("CStC"), qel_FourChar("CtSw"),
    qel_FourChar("NMcc"), qel_FourChar("NSbg"), qel_FourChar("NSen")};

constexpr qel_FourCC kCasesInserted = qel_FourChar("Csin");
constexpr qel_FourCC kCasesRemoved = qel_FourChar("Csrm");
constexpr qel_FourCC kCasesChanged = qel_FourChar("Csch");
constexpr qel_FourCC kSelectionChanged = qel_FourChar("Tslc");
constexpr qel_FourCC kNamespaceChanged = qel_FourChar("NSdc");
constexpr qel_FourCC kValuesChanged = qel_FourChar("Ccvl");

// The items of list 769 that hold the standard formulas, by index within their set.
constexpr int32_t kBasicItems[] = {9, 10, 11, 12, 13, 19};
constexpr int32_t kFiveNumberItems[] = {14, 15, 16, 17, 18};
constexpr int32_t kCountIndex = 0;
constexpr int32_t kMeanIndex = 1;
constexpr int32_t kCorrelationIndex = 5;
// Covers only the first five of the six basic items: the correlation at index 5 can be added and
// found, but "has all", "missing" and the stored positions leave it out. The layer in the stream
// holds exactly this many integers, so a change here changes the stored form.
constexpr int32_t kStandardSetSize = 5;

// The texts of collected cells.
constexpr int16_t kCellTextsList = vl_UResourceIDs::kCellTextsList;
constexpr int32_t kFormulaPrefixItem = 2;
constexpr int32_t kNameItem = 3;
constexpr int32_t kRowItem = 6;
constexpr int32_t kColumnItem = 7;
constexpr int32_t kCategoryItem = 8;

// The smallest stored formula: its tag and an empty string.
constexpr int32_t kSmallestStoredFormula = 5;

// Passed where a format is looked up by formula alone, since GetCellFormat ignores its cell.
constexpr qel_STableCell kNoCell;

// Holds the address of each analysis from the end of its constructor to the start of its
// destructor. A deferred callback has only a raw pointer, and looking it up here needs no access
// to the object behind it.
std::set<const vl_CMeasuresAnalysis*>& LiveAnalyses()
{
    static std::set<const vl_CMeasuresAnalysis*> analyses;
    return analyses;
}

// Gives null for a namespace that is not a notifier too; there is then nothing to listen to.
qel_MNotifier* NotifierOf(vl_CNamespace& ns)
{
    return dynamic_cast<qel_MNotifier*>(&ns);
}

// The stored texts of the formulas typed from the items. Built once all the texts are
// installed (a text missing at start-up must not make every empty formula "standard").
const std::vector<qel_CString>& CanonicalTexts(std::vector<qel_CString>& texts, const int32_t* items, size_t count)
{
    const auto empty = [](const qel_CString& text) { return text.empty(); };
    const bool complete = texts.size() == count && std::none_of(texts.begin(), texts.end(), empty);
    // An incomplete set is built again at each call. Once every text is there the vector no longer
    // changes, so references into it stay valid.
    if (!complete) {
        texts.clear();
        for (size_t i = 0; i < count; ++i) {
            vl_CFormula formula;
            const qel_CString typed = qel_CStringListItem(vl_CMeasuresAnalysis::kTextsList, items[i]).GetString();
            // A missing text still adds an entry, though an empty one, so that the positions keep
            // matching the items.
            if (!typed.empty())
                formula.TypeTextClassic(typed);
            texts.push_back(formula.GetText());
        }
    }
    return texts;
}

const std::vector<qel_CString>& BasicTexts()
{
    static std::vector<qel_CString> texts;
    return CanonicalTexts(texts, kBasicItems, std::size(kBasicItems));
}

const std::vector<qel_CString>& FiveNumberTexts()
{
    static std::vector<qel_CString> texts;
    return CanonicalTexts(texts, kFiveNumberItems, std::size(kFiveNumberItems));
}

const qel_CString& EmptyText()
{
    static const qel_CString empty;
    return empty;
}

bool IsNumericNaN(const vl_CDataElement& value)
{
    return value.IsNumeric() && std::isnan(value.GetReal());
}

// The decimal text of x truncated towards zero (x finite).
std::string TruncatedText(double x)
{
    std::string text;
    // The fraction goes before formatting, so there is nothing left to round: 2.7 becomes 2 and
    // -2.7 becomes -2.
    qel_UNumberText::FormatRealWithDecimals(std::trunc(x), 0, text);
    return text;
}

qel_CString ListItem(int16_t list, int32_t item)
{
    return qel_CStringListItem(list, item).GetString();
}

} // namespace

// The state of one analysis. Entry i of formulas and entry i of formats belong together, so both
// vectors are inserted into and erased from in step. lists[0] describes the columns and lists[1]
// the rows. The places that set entryMode also see to it that entry exists, because many readers
// use it then without a test.
struct vl_CMeasuresAnalysis::SImpl {
    explicit SImpl(Owner o) : owner(o) {}

    Owner owner;
    // Borrowed, and set to null when the node announces that it is dying.
    vl_CCaseDataNode* node = nullptr;
    std::vector<std::unique_ptr<vl_CMeasuresAttributeList>> lists;
    std::vector<std::shared_ptr<vl_CFormula>> formulas;
    // The engine grid: one grid row per attribute of lists[1] and one grid column per attribute of
    // lists[0], with at least one of each, so engine (0, 0) can be used without a test.
    std::unique_ptr<vl_CBreakdownWorlds> worlds;
    qel_CSimplePropertyList sharedFormat;
    std::vector<std::shared_ptr<qel_CSimplePropertyList>> formats;
    bool showLabels = false;
    // True from the begin of a change batch until its end is passed on. Meanwhile most codes are
    // held back and missing attributes are not purged at once.
    bool busy = false;
    // An attribute was removed during the batch, so a purge and a rebuild are due when the batch
    // ends.
    bool revalidationPending = false;
    // Set from posting the deferred revalidation until it ran: a further end of batch that
    // the engines send meanwhile must not end the analysis's batch early.
    bool revalidationQueued = false;
    bool entryMode = false;
    std::unique_ptr<vl_CBreakdownEntryEngine> entry;
    bool showExpected = false;

    // Grids replaced while one of their engines was broadcasting: they live until the next
    // rebuild, so that the broadcasting engine is not deleted under itself.
    std::vector<std::unique_ptr<vl_CBreakdownWorlds>> retired;
    // How many ReceiveNotification calls are on the stack. Above zero, a replaced grid is put into
    // retired instead of being deleted.
    int32_t notificationDepth = 0;
};

vl_CMeasuresAnalysis::vl_CMeasuresAnalysis(Owner owner) : mImpl(std::make_unique<SImpl>(owner))
{
    SImpl& d = *mImpl;
    // With both lists empty one engine covers the whole table, the same 1 by 1 shape RebuildWorlds
    // would choose.
    d.worlds = std::make_unique<vl_CBreakdownWorlds>(1, 1, owner);
    d.lists.push_back(std::make_unique<vl_CMeasuresAttributeList>(owner));
    d.lists.push_back(std::make_unique<vl_CMeasuresAttributeList>(owner));
    qel_UFormatProperties::SetFormatDigits(d.sharedFormat, qel_UFormatProperties::kDefaultDigits);
    ListenToGrid();
    LiveAnalyses().insert(this);
}

vl_CMeasuresAnalysis::~vl_CMeasuresAnalysis()
{
    // From here on a deferred revalidation still waiting in the queue finds the analysis gone and
    // returns without touching it.
    LiveAnalyses().erase(this);
    SImpl& d = *mImpl;
    // Nothing the grid or the node says while the parts go may reach the analysis.
    StopListening(d.worlds.get());
    if (d.node != nullptr)
        StopListening(d.node);
    d.lists.clear();
    // The formulas' namespaces belong to the first engine's cells: they go first.
    d.formulas.clear();
    d.formats.clear();
    d.entry.reset();
    d.worlds.reset();
    d.retired.clear();
}

vl_CMeasuresAnalysis::Owner vl_CMeasuresAnalysis::GetOwner() const { return mImpl->owner; }

bool vl_CMeasuresAnalysis::IsLive(const vl_CMeasuresAnalysis* analysis)
{
    return LiveAnalyses().count(analysis) != 0;
}

vl_CMeasuresAttributeList& vl_CMeasuresAnalysis::List(int32_t axis) const
{
    // Any axis other than 1 gives the column list, so an axis that comes from a caller has to be
    // checked before this is used.
    return *mImpl->lists[axis == 1 ? 1 : 0];
}

// RebuildWorlds stops the listening before it reshapes or reconfigures the grid and calls this at
// the end, for whichever grid is then current.
void vl_CMeasuresAnalysis::ListenToGrid()
{
    for (const qel_FourCC code : kGridCodes)
        ListenTo(mImpl->worlds.get(), code);
}

bool vl_CMeasuresAnalysis::NodeReachesSource() const
{
    return mImpl->node != nullptr && mImpl->node->IsConnected();
}

// The code is dropped during a batch, not queued: listeners learn of the change from the end of
// the batch instead.
void vl_CMeasuresAnalysis::PostUnlessBusy(qel_FourCC code)
{
    if (!mImpl->busy)
        Notify(code);
}

// --- Node

void vl_CMeasuresAnalysis::SetCaseDataNode(vl_CCaseDataNode* node)
{
    SImpl& d = *mImpl;
    if (node == d.node)
        return;
    // The old node is left before the new one is stored; its notices would otherwise still arrive
    // here and be taken for the new node's.
    if (d.node != nullptr)
        StopListening(d.node);
    d.node = node;
    // One registered code is taken as a sign that all of them are, which keeps a node from being
    // listened to twice.
    if (node != nullptr && !node->HasReceiver(this, kCasesRemoved)) {
        for (const qel_FourCC code : kCaseCodes)
            ListenTo(node, code);
        ListenTo(node, kNotifyNotifierDying);
    }
    // The lists and the engines are each told of the node. The grid is not rebuilt here;
    // AttachCaseDataNode does that as well.
    for (std::unique_ptr<vl_CMeasuresAttributeList>& list : d.lists)
        list->SetCaseDataNode(node);
    d.worlds->SetCaseDataNodeForAll(node);
}

void vl_CMeasuresAnalysis::AttachCaseDataNode(vl_CCaseDataNode* node)
{
    SetCaseDataNode(node);
    RebuildWorlds();
}

void vl_CMeasuresAnalysis::RebindAttributeLists()
{
    for (std::unique_ptr<vl_CMeasuresAttributeList>& list : mImpl->lists)
        list->SetCaseDataNode(mImpl->node);
    RebuildWorlds();
}

vl_CCaseDataNode* vl_CMeasuresAnalysis::GetCaseDataNode() const { return mImpl->node; }

// --- Axes

int32_t vl_CMeasuresAnalysis::GetAxisKind(int32_t axis) const
{
    if (axis != 0 && axis != 1)
        return -2;
    // Entry mode has no attributes to take a kind from, so the size decides: an axis with at least
    // one category reads as categorical, one of size 0 as numeric.
    if (mImpl->entryMode)
        return mImpl->entry->GetSize(axis) >= 1 ? vl_CMeasuresAttributeList::kCategorical
                                                : vl_CMeasuresAttributeList::kNumeric;
    return List(axis).GetKind();
}

int32_t vl_CMeasuresAnalysis::GetAttributeCount(int32_t axis) const
{
    if (axis != 0 && axis != 1)
        return 0;
    return List(axis).GetCount();
}

bool vl_CMeasuresAnalysis::HasNumericAxis() const
{
    return GetAxisKind(0) == vl_CMeasuresAttributeList::kNumeric ||
           GetAxisKind(1) == vl_CMeasuresAttributeList::kNumeric;
}

bool vl_CMeasuresAnalysis::ContainsAttribute(const vl_CAttributeReference& reference, int32_t axis) const
{
    return (axis == 0 || axis == 1) && List(axis).Contains(reference);
}

// The number of table rows or columns the axis asks for. An axis without attributes is one
// undivided stretch, a numeric one has a place per attribute, and a categorical one adds up its
// attributes' categories: attributes with 3 and 2 categories give 5. LocateCategory turns such an
// index back into attribute and category.
int32_t vl_CMeasuresAnalysis::GetCategoryCount(int32_t axis) const
{
    if (axis != 0 && axis != 1)
        return 0;
    if (mImpl->entryMode)
        return mImpl->entry->GetSize(axis);
    const vl_CMeasuresAttributeList& list = List(axis);
    switch (list.GetKind()) {
    case vl_CMeasuresAttributeList::kNoKind:
        return 1;
    case vl_CMeasuresAttributeList::kNumeric:
        return list.GetCount();
    case vl_CMeasuresAttributeList::kCategorical:
        return list.GetTotalCategoryCount();
    default:
        return 0;
    }
}

// An axis with no categories still takes one column, so the table does not shrink to nothing;
// GetRowCount keeps the same rule.
int32_t vl_CMeasuresAnalysis::GetColumnCount() const { return std::max(1, GetCategoryCount(0)); }

int32_t vl_CMeasuresAnalysis::GetRowCount() const { return std::max(1, GetCategoryCount(1)); }

int32_t vl_CMeasuresAnalysis::GetHeaderDepth(int32_t axis) const
{
    if (axis != 0 && axis != 1)
        return 0;
    if (mImpl->entryMode)
        return mImpl->entry->GetSize(axis) < 2 ? 1 : 2;
    switch (List(axis).GetKind()) {
    case vl_CMeasuresAttributeList::kNoKind:
    case vl_CMeasuresAttributeList::kNumeric:
        return 1;
    case vl_CMeasuresAttributeList::kCategorical:
        return 2;
    default:
        return 0;
    }
}

int32_t vl_CMeasuresAnalysis::GetAttributeCategoryCount(int32_t axis, int32_t index) const
{
    if (axis != 0 && axis != 1)
        return 1;
    if (mImpl->entryMode)
        return mImpl->entry->GetSize(axis);
    return List(axis).GetAttributeCategoryCount(index);
}

int32_t vl_CMeasuresAnalysis::GetCategoryCountBefore(int32_t axis, int32_t n) const
{
    if (axis != 0 && axis != 1)
        return 0;
    return List(axis).GetCategoryCountBefore(n);
}

void vl_CMeasuresAnalysis::GetAttributeName(int32_t axis, int32_t index, qel_CString& name) const
{
    if (axis != 0 && axis != 1)
        return;
    if (mImpl->entryMode) {
        // An entry axis has a single name, at index 0; for other indexes the caller's text stays
        // as it was.
        if (index == 0)
            mImpl->entry->GetAxisName(axis, name);
        return;
    }
    List(axis).GetAttributeName(index, name);
}

void vl_CMeasuresAnalysis::GetCategoryName(int32_t axis, int32_t index, int32_t category, qel_CString& name) const
{
    if (axis != 0 && axis != 1)
        return;
    if (mImpl->entryMode) {
        mImpl->entry->GetCategoryName(axis, category, name);
        return;
    }
    List(axis).GetCategoryName(index, category, name);
}

void vl_CMeasuresAnalysis::GetAttributeReference(int32_t axis, int32_t index, vl_CAttributeReference& out) const
{
    if (axis != 0 && axis != 1)
        return;
    const vl_CMeasuresAttributeList& list = List(axis);
    list.GetReference(index == kLastAttribute ? list.GetCount() - 1 : index, out);
}

bool vl_CMeasuresAnalysis::IsColumnAxisOneCategorical() const
{
    if (mImpl->entryMode)
        return mImpl->entry->GetSize(0) > 1;
    return List(0).GetKind() == vl_CMeasuresAttributeList::kCategorical && List(0).GetCount() == 1;
}

bool vl_CMeasuresAnalysis::IsRowAxisOneCategorical() const
{
    if (mImpl->entryMode)
        return mImpl->entry->GetSize(1) > 1;
    return List(1).GetKind() == vl_CMeasuresAttributeList::kCategorical && List(1).GetCount() == 1;
}

// Tells whether the grid still has the shape RebuildWorlds would give it for the present lists.
// After attributes were read or changed without a rebuild the two can differ.
bool vl_CMeasuresAnalysis::HasCurrentWorldShape() const
{
    const SImpl& d = *mImpl;
    return d.worlds->GetRowCount() == std::max(1, List(1).GetCount()) &&
           d.worlds->GetColumnCount() == std::max(1, List(0).GetCount());
}

// Splits an index along a whole axis into the world, which is the attribute's position and so the
// engine's grid row or column, and the category within that attribute. A local of -1 means there
// is no such place, and callers test it before they use the engine. Entry mode has one world, so
// the index passes through unchanged.
void vl_CMeasuresAnalysis::LocateCategory(int32_t axis, int32_t index, int32_t& world, int32_t& local) const
{
    if (axis != 0 && axis != 1) {
        world = 0;
        local = -1;
        return;
    }
    if (mImpl->entryMode) {
        world = 0;
        local = index;
        return;
    }
    List(axis).Locate(index, world, local);
}

// --- Placing attributes

void vl_CMeasuresAnalysis::LeaveEntryMode()
{
    mImpl->entryMode = false;
    mImpl->entry.reset();
}

void vl_CMeasuresAnalysis::SetAxisKind(int32_t axis, int32_t kind)
{
    if (axis != 0 && axis != 1)
        return;
    LeaveEntryMode();
    vl_CMeasuresAttributeList& list = List(axis);
    const int32_t old = list.GetKind();
    // Numeric and categorical attributes do not share an axis, so a change from one kind to the
    // other empties the list first. A change from or to kNoKind leaves the entries alone.
    if ((old == vl_CMeasuresAttributeList::kNumeric && kind == vl_CMeasuresAttributeList::kCategorical) ||
        (old == vl_CMeasuresAttributeList::kCategorical && kind == vl_CMeasuresAttributeList::kNumeric))
        list.Clear();
    list.SetKind(kind);
}

// mode 0 appends, 1 replaces the entry at the position (appending at or past the end),
// 2 inserts before the position (appending at or past the end).
void vl_CMeasuresAnalysis::Place(int32_t axis, int32_t kind, const vl_CAttributeReference& reference,
                                 int32_t position, int mode, bool force)
{
    if (axis != 0 && axis != 1)
        return;
    SImpl& d = *mImpl;
    // Must be read before SetAxisKind overwrites the kind: the default formulas are adapted only
    // when the axis changes its kind or the caller forces it.
    const bool defaults = force || List(axis).GetKind() != kind;
    SetAxisKind(axis, kind);
    vl_CMeasuresAttributeList& list = List(axis);
    vl_CNominalAnalysisEngine* engine = nullptr;
    if (kind == vl_CMeasuresAttributeList::kCategorical) {
        // Handed to the list together with the attribute and owned by it once stored, which is why
        // the one case that stores nothing deletes it below.
        engine = new vl_CNominalAnalysisEngine(d.owner);
        engine->SetCaseDataNode(d.node);
        engine->SetAttribute(reference);
    }
    if (mode == 0 || position >= list.GetCount())
        list.Append(reference, engine, true);
    else if (mode == 1)
        list.SetAt(position, reference, engine, true);
    else
        list.InsertAt(position, reference, engine, true);
    if (position < 0 && mode != 0)
        delete engine; // a negative position stores nothing
    // The grid takes its new shape first, since UpdateDefaultFormulas asks engine (0, 0) and
    // writes formulas into all engines. The notification comes last, when attributes, grid and
    // formulas agree.
    RebuildWorlds();
    if (defaults)
        UpdateDefaultFormulas();
    Notify(kNotifySummaryAttributePlaced);
}

void vl_CMeasuresAnalysis::AppendNumericAttribute(const vl_CAttributeReference& reference, int32_t axis, bool force)
{
    Place(axis, vl_CMeasuresAttributeList::kNumeric, reference, 0, 0, force);
}

void vl_CMeasuresAnalysis::ReplaceNumericAttribute(const vl_CAttributeReference& reference, int32_t axis,
                                                   int32_t position, bool force)
{
    Place(axis, vl_CMeasuresAttributeList::kNumeric, reference, position, 1, force);
}

void vl_CMeasuresAnalysis::InsertNumericAttribute(const vl_CAttributeReference& reference, int32_t axis,
                                                  int32_t position)
{
    Place(axis, vl_CMeasuresAttributeList::kNumeric, reference, position, 2, false);
}

void vl_CMeasuresAnalysis::AppendCategoricalAttribute(const vl_CAttributeReference& reference, int32_t axis,
                                                      bool force)
{
    Place(axis, vl_CMeasuresAttributeList::kCategorical, reference, 0, 0, force);
}

void vl_CMeasuresAnalysis::ReplaceCategoricalAttribute(const vl_CAttributeReference& reference, int32_t axis,
                                                       int32_t position, bool force)
{
    Place(axis, vl_CMeasuresAttributeList::kCategorical, reference, position, 1, force);
}

void vl_CMeasuresAnalysis::InsertCategoricalAttribute(const vl_CAttributeReference& reference, int32_t axis,
                                                      int32_t position)
{
    Place(axis, vl_CMeasuresAttributeList::kCategorical, reference, position, 2, false);
}

void vl_CMeasuresAnalysis::RemoveAttribute(int32_t axis, int32_t position)
{
    if (axis != 0 && axis != 1)
        return;
    vl_CMeasuresAttributeList& list = List(axis);
    // kLastAttribute in an empty list gives -1, which the next test turns away.
    const int32_t at = position == kLastAttribute ? list.GetCount() - 1 : position;
    if (at < 0 || at >= list.GetCount())
        return;
    list.Remove(at);
    RebuildWorlds();
    Notify(kNotifySummaryAttributeRemoved);
}

int32_t vl_CMeasuresAnalysis::FindFormulaText(const qel_CString& text) const
{
    // An empty text matches nothing, so a standard formula whose text is not installed is not
    // mistaken for an empty formula in the table.
    if (text.empty())
        return -1;
    const SImpl& d = *mImpl;
    for (size_t i = 0; i < d.formulas.size(); ++i) {
        // Stored texts are compared character by character: a formula that computes the same but
        // is written differently does not count as the standard one.
        if (d.formulas[i]->GetText() == text)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Acts only when the wish and the present state differ. added and removed are set but not cleared
// here, so a caller can pass the same two flags through several calls and notify once at the end.
void vl_CMeasuresAnalysis::SetFormulaPresent(const qel_CString& text, int32_t item, bool present, bool& added,
                                             bool& removed)
{
    const int32_t position = FindFormulaText(text);
    if (present && position < 0) {
        AddFormulaFromList(kTextsList, item);
        added = true;
    } else if (!present && position >= 0) {
        // Storing an empty formula with removeEmpty set is the way a formula is deleted here; it
        // also reaches the engines.
        SetFormula(static_cast<int16_t>(position), vl_CFormula(), true);
        removed = true;
    }
}

void vl_CMeasuresAnalysis::UpdateDefaultFormulas()
{
    const int32_t columns = GetAxisKind(0);
    const int32_t rows = GetAxisKind(1);
    const vl_CBreakdownAnalysisEngine* first = mImpl->worlds->GetEngine(0, 0);
    const vl_CCaseDataNode* firstNode = first != nullptr ? first->GetCaseDataNode() : nullptr;
    const bool overSource = firstNode != nullptr && firstNode->IsConnected();
    // The count belongs to a table with a categorical axis, or to one without attributes over a
    // connected source. The mean needs exactly one numeric axis and the correlation two.
    // Categorical columns with numeric rows thus get both count and mean, while two numeric axes
    // lose those two and get the correlation.
    const bool count = columns == vl_CMeasuresAttributeList::kCategorical ||
                       rows == vl_CMeasuresAttributeList::kCategorical ||
                       (columns == vl_CMeasuresAttributeList::kNoKind && rows == vl_CMeasuresAttributeList::kNoKind &&
                        overSource);
    const bool numericColumns = columns == vl_CMeasuresAttributeList::kNumeric;
    const bool numericRows = rows == vl_CMeasuresAttributeList::kNumeric;
    bool added = false;
    bool removed = false;
    SetFormulaPresent(GetBasicFormulaText(kCountIndex), kBasicItems[kCountIndex], count, added, removed);
    SetFormulaPresent(GetBasicFormulaText(kMeanIndex), kBasicItems[kMeanIndex], numericColumns != numericRows, added,
                      removed);
    SetFormulaPresent(GetBasicFormulaText(kCorrelationIndex), kBasicItems[kCorrelationIndex],
                      numericColumns && numericRows, added, removed);
    if (added)
        Notify(kNotifyFormulaAdded);
    if (removed)
        Notify(kNotifyFormulasRemoved);
}

// --- Attribute upkeep

void vl_CMeasuresAnalysis::UnbindAttributes()
{
    for (std::unique_ptr<vl_CMeasuresAttributeList>& list : mImpl->lists)
        list->UnbindAll();
}

void vl_CMeasuresAnalysis::PurgeMissingAttributes()
{
    bool dropped = false;
    // PurgeMissing stands before the ||, so the second list is purged even when the first has
    // already dropped something. The other order would skip it.
    for (std::unique_ptr<vl_CMeasuresAttributeList>& list : mImpl->lists)
        dropped = list->PurgeMissing(mImpl->node) || dropped;
    if (dropped)
        Notify(kNotifySummaryAttributeRemoved);
}

bool vl_CMeasuresAnalysis::HasMissingAttributes()
{
    bool missing = false;
    // Here too the call stands first, so that both lists are checked whatever the first one
    // answers.
    for (std::unique_ptr<vl_CMeasuresAttributeList>& list : mImpl->lists)
        missing = !list->CheckAttributes(mImpl->node) || missing;
    return missing;
}

// Makes the grid fit the attribute lists and sets up its engines again. It has to run after each
// change to the lists or the node, because cells are located by the lists but evaluated by the
// grid.
void vl_CMeasuresAnalysis::RebuildWorlds()
{
    SImpl& d = *mImpl;
    if (d.notificationDepth == 0)
        d.retired.clear();
    // Two row attributes and no column attribute give a grid of 2 by 1. A grid that already has
    // the right shape is kept and only reconfigured.
    const int32_t rows = std::max(1, List(1).GetCount());
    const int32_t columns = std::max(1, List(0).GetCount());
    std::unique_ptr<vl_CBreakdownWorlds> old;
    // Off until the grid is ready, so that what the engines send while they are being set up does
    // not come back into ReceiveNotification.
    StopListening(d.worlds.get());
    if (d.worlds->GetRowCount() != rows || d.worlds->GetColumnCount() != columns) {
        auto grid = std::make_unique<vl_CBreakdownWorlds>(rows, columns, d.owner);
        old = std::move(d.worlds);
        d.worlds = std::move(grid);
    }
    // The formulas leave the old grid's namespaces before the old grid goes.
    RebindFormulas();
    ConfigureEngines();
    if (old) {
        // A notification is being handled, so the sender may be one of the old engines and must
        // outlive the call.
        if (d.notificationDepth > 0)
            d.retired.push_back(std::move(old));
        else
            old.reset();
    }
    ListenToGrid();
}

void vl_CMeasuresAnalysis::ConfigureEngines()
{
    SImpl& d = *mImpl;
    const vl_CMeasuresAttributeList& columns = List(0);
    const vl_CMeasuresAttributeList& rows = List(1);
    std::vector<const vl_CFormula*> formulas;
    for (const std::shared_ptr<vl_CFormula>& formula : d.formulas)
        formulas.push_back(formula.get());
    for (int32_t i = 0; i < d.worlds->GetRowCount(); ++i) {
        for (int32_t j = 0; j < d.worlds->GetColumnCount(); ++j) {
            vl_CBreakdownAnalysisEngine& engine = *d.worlds->GetEngine(i, j);
            engine.SetCaseDataNode(d.node);
            engine.SetFormulas(formulas);
            // A kept engine may still require the attributes of an earlier numeric axis, so the
            // set is emptied before the current ones are added.
            engine.ClearRequiredAttributes();
            // Null where the grid has its minimum row or column but the list has no attribute for
            // it.
            const vl_CAttributeReference* row = rows.GetReferenceAt(i);
            const vl_CAttributeReference* column = columns.GetReferenceAt(j);
            if (rows.GetKind() == vl_CMeasuresAttributeList::kNumeric && row != nullptr)
                engine.AddRequiredAttribute(*row);
            if (columns.GetKind() == vl_CMeasuresAttributeList::kNumeric && column != nullptr)
                engine.AddRequiredAttribute(*column);
            // The whole slot table is replaced, so that a kept engine forgets the
            // categorical attributes of an axis that is now numeric or empty.
            std::vector<vl_CAnalysisEngine::SAttributeEntry> entries;
            const bool categoricalRows = rows.GetKind() == vl_CMeasuresAttributeList::kCategorical && row != nullptr;
            const bool categoricalColumns =
                columns.GetKind() == vl_CMeasuresAttributeList::kCategorical && column != nullptr;
            // Slot 0 is the column attribute and slot 1 the row attribute, the same numbers as the
            // axes and the category engines below.
            if (categoricalColumns)
                entries.push_back({0, *column, true});
            if (categoricalRows)
                entries.push_back({1, *row, true});
            engine.SetAttributes(entries);
            // The category engine belongs to the attribute list, so all engines in one grid row
            // share the row attribute's categories, and those in one grid column share the
            // column's. That lets HeaderCategories ask the first engine of a row or column for the
            // whole of it. An axis that is not categorical gets null, which also removes an
            // earlier one.
            engine.SetCategoryEngine(1, categoricalRows ? rows.GetCategoryEngine(i) : nullptr);
            engine.SetCategoryEngine(0, categoricalColumns ? columns.GetCategoryEngine(j) : nullptr);
        }
    }
}

// --- Formulas

int16_t vl_CMeasuresAnalysis::GetFormulaCount() const { return static_cast<int16_t>(mImpl->formulas.size()); }

vl_CFormula* vl_CMeasuresAnalysis::GetFormulaAt(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mImpl->formulas.size())
        return nullptr;
    return mImpl->formulas[static_cast<size_t>(index)].get();
}

vl_CFormula* vl_CMeasuresAnalysis::GetFormula(int16_t index) const { return GetFormulaAt(index); }

std::unique_ptr<vl_CNamespace> vl_CMeasuresAnalysis::GetFormulaNamespace()
{
    // Made by the first engine, which exists in every grid. Formulas bound to it must be rebound
    // before that engine goes, as RebuildWorlds and the destructor do.
    std::unique_ptr<vl_CNamespace> ns = mImpl->worlds->GetEngine(0, 0)->MakeNamespace();
    // A change in the namespace comes back as kNamespaceChanged and is passed on as changed
    // values.
    if (qel_MNotifier* notifier = NotifierOf(*ns))
        ListenTo(notifier, kNamespaceChanged);
    return ns;
}

void vl_CMeasuresAnalysis::RebindFormulas()
{
    for (std::shared_ptr<vl_CFormula>& formula : mImpl->formulas) {
        // SetNamespace takes ownership, so each formula needs a namespace of its own.
        formula->SetNamespace(GetFormulaNamespace());
        formula->PrepareForEvaluation();
    }
}

vl_CFormula* vl_CMeasuresAnalysis::AddNewFormula(int16_t& index)
{
    SImpl& d = *mImpl;
    // At the limit nothing is added: the caller gets null and index -1. The limit also keeps
    // formula positions within int16_t.
    if (d.formulas.size() >= static_cast<size_t>(vl_CBreakdownAnalysisEngine::kMaxFormulas)) {
        index = -1;
        return nullptr;
    }
    auto formula = std::make_shared<vl_CFormula>(GetFormulaNamespace());
    d.formulas.push_back(formula);
    d.formats.push_back(std::make_shared<qel_CSimplePropertyList>(d.sharedFormat));
    // The engines receive the new formula as well, so that the same index means the same formula
    // here and there.
    d.worlds->AppendFormulaToAll(*formula);
    SetIndex(kNoFormula);
    Notify(kNotifyFormulaAdded);
    index = static_cast<int16_t>(d.formulas.size() - 1);
    return formula.get();
}

namespace {

// Summary formulas may use case attributes only inside summary functions, and every name
// must be known.
bool IsAcceptableSummaryFormula(vl_CFormula& formula)
{
    // An empty formula has to pass, since storing one is how formulas are removed.
    return formula.IsEmpty() || (formula.IsValid(false) && !formula.HasUnboundNames());
}

} // namespace

void vl_CMeasuresAnalysis::SetFormula(int16_t index, const vl_CFormula& formula, bool removeEmpty)
{
    SImpl& d = *mImpl;
    vl_CFormula copy(formula);
    // The formula is judged by the names this table knows, not those of the place it came from.
    // Working on a copy leaves the caller's formula untouched.
    copy.SetNamespace(GetFormulaNamespace());
    if (!IsAcceptableSummaryFormula(copy)) {
        qel_UAlerts::ShowNoteAlertFromList(kTextsList, kInvalidFormulaItem);
        return;
    }
    // -1 means the last formula. With no formulas that is still -1, GetFormulaAt gives null and
    // nothing happens.
    const int32_t at = index == -1 ? static_cast<int32_t>(d.formulas.size()) - 1 : index;
    vl_CFormula* target = GetFormulaAt(at);
    if (target == nullptr)
        return;
    target->CopyExpression(copy);
    target->PrepareForEvaluation();
    // The engines get the same removeEmpty flag as the test below uses; dropping empty entries on
    // one side only would shift the indexes against each other.
    d.worlds->SetFormulaInAll(static_cast<int16_t>(at), copy, removeEmpty);
    if (removeEmpty && RemoveEmptyFormulas())
        Notify(kNotifyFormulasRemoved);
    Notify(kNotifyFormulasChanged);
}

void vl_CMeasuresAnalysis::InsertFormula(int16_t index, const vl_CFormula& formula)
{
    SImpl& d = *mImpl;
    if (d.formulas.size() >= static_cast<size_t>(vl_CBreakdownAnalysisEngine::kMaxFormulas))
        return;
    // Checked before anything changes: a refused formula would otherwise leave an empty
    // formula in the analysis where every engine holds the given one.
    vl_CFormula check(formula);
    check.SetNamespace(GetFormulaNamespace());
    if (!IsAcceptableSummaryFormula(check)) {
        qel_UAlerts::ShowNoteAlertFromList(kTextsList, kInvalidFormulaItem);
        return;
    }
    const int32_t count = static_cast<int32_t>(d.formulas.size());
    int16_t at = index;
    // The analysis takes an empty formula first and gets the expression from SetFormula at the
    // end, while the engines receive the given formula at once.
    auto empty = std::make_shared<vl_CFormula>(GetFormulaNamespace());
    auto format = std::make_shared<qel_CSimplePropertyList>(d.sharedFormat);
    // Any index outside the list appends: with four formulas, index 1 inserts before the second,
    // while 4 or -1 adds a fifth.
    if (index >= 0 && index < count) {
        d.formulas.insert(d.formulas.begin() + index, empty);
        d.formats.insert(d.formats.begin() + index, format);
        d.worlds->InsertFormulaInAll(index, formula);
    } else {
        d.formulas.push_back(empty);
        d.formats.push_back(format);
        d.worlds->AppendFormulaToAll(formula);
        at = static_cast<int16_t>(count);
    }
    // Announced while the entry here is still empty; its contents are announced by SetFormula with
    // kNotifyFormulasChanged.
    Notify(kNotifyFormulaAdded);
    // Since empty entries are removed, inserting an empty formula leaves nothing behind, for
    // instance when the text of a standard formula is missing.
    SetFormula(at, formula, true);
}

void vl_CMeasuresAnalysis::SetIndex(int32_t index)
{
    if (index == GetSelectedIndex())
        return;
    // A selected formula and selected cases exclude each other: choosing a formula clears the case
    // selection here, and selecting cases drops the formula in ReceiveNotification.
    if (index >= 0 && NodeReachesSource())
        mImpl->node->ClearSelection();
    // Qualified, because this stores the index in the base class; an unqualified call would call
    // this method again.
    vl_MFormulaList::SetIndex(index);
    Notify(kNotifyFormulaSelectionChanged);
}

void vl_CMeasuresAnalysis::AddFormulaFromList(int16_t listId, int32_t item)
{
    vl_CFormula formula(GetFormulaNamespace());
    const qel_CString text = ListItem(listId, item);
    if (!text.empty())
        formula.TypeTextClassic(text);
    InsertFormula(GetFormulaCount(), formula);
}

bool vl_CMeasuresAnalysis::RemoveEmptyFormulas()
{
    SImpl& d = *mImpl;
    bool removed = false;
    // Runs from the end, so an erased entry does not shift those still to be visited. The
    // decrement inside the test suits the unsigned index: three entries are visited as 2, 1, 0,
    // and an empty list ends at once.
    for (size_t i = d.formulas.size(); i-- > 0;) {
        if (d.formulas[i]->IsEmpty()) {
            d.formulas.erase(d.formulas.begin() + static_cast<long>(i));
            d.formats.erase(d.formats.begin() + static_cast<long>(i));
            removed = true;
        }
    }
    // After a removal the selected index may point to another formula or past the end, so the
    // selection is dropped even if the selected formula itself survived.
    if (removed && GetSelectedIndex() >= 0)
        SetIndex(kNoFormula);
    return removed;
}

// Empties only what the analysis holds: nothing is sent, and the engines keep their formulas until
// ConfigureEngines hands them the list again.
void vl_CMeasuresAnalysis::ClearFormulas()
{
    mImpl->formulas.clear();
    mImpl->formats.clear();
}

// --- Formats

const qel_CSimplePropertyList& vl_CMeasuresAnalysis::GetFormatList() const { return mImpl->sharedFormat; }

void vl_CMeasuresAnalysis::SetFormatList(const qel_CSimplePropertyList& list)
{
    SImpl& d = *mImpl;
    // The argument may be the very list GetFormatList or GetCellFormat returned, so it is copied
    // before those lists are overwritten.
    const qel_CSimplePropertyList copy(list);
    d.sharedFormat = copy;
    // Each formula's own format is replaced too, so choices made earlier with SetFormulaFormat are
    // lost.
    for (std::shared_ptr<qel_CSimplePropertyList>& format : d.formats)
        *format = copy;
    Notify(kNotifySummaryContentsChanged);
}

const qel_CSimplePropertyList& vl_CMeasuresAnalysis::GetCellFormat(const qel_STableCell& /*cell*/,
                                                                   int16_t formula) const
{
    const SImpl& d = *mImpl;
    // The entry table has no formulas, so the shared format serves for it, as it does for an index
    // without a format of its own.
    if (d.entryMode || formula < 0 || static_cast<size_t>(formula) >= d.formats.size())
        return d.sharedFormat;
    return *d.formats[static_cast<size_t>(formula)];
}

void vl_CMeasuresAnalysis::SetFormulaFormat(int16_t formula, const qel_CSimplePropertyList& list)
{
    SImpl& d = *mImpl;
    if (formula < 0 || static_cast<size_t>(formula) >= d.formats.size())
        return;
    *d.formats[static_cast<size_t>(formula)] = qel_CSimplePropertyList(list);
    Notify(kNotifySummaryContentsChanged);
}

const qel_CSimplePropertyList& vl_CMeasuresAnalysis::GetSummaryFormat(const qel_STableCell& cell,
                                                                      int16_t formula) const
{
    return GetCellFormat(cell, formula);
}

bool vl_CMeasuresAnalysis::GetShowFormulaLabels() const { return mImpl->showLabels; }

void vl_CMeasuresAnalysis::SetShowFormulaLabels(bool show) { mImpl->showLabels = show; }

bool vl_CMeasuresAnalysis::GetShowExpectedCounts() const { return mImpl->showExpected; }

void vl_CMeasuresAnalysis::SetShowExpectedCounts(bool show) { mImpl->showExpected = show; }

// --- Values

int32_t vl_CMeasuresAnalysis::GetShownFormulaCount(const qel_STableCell& /*cell*/) const
{
    return mImpl->entryMode ? 1 : GetFormulaCount();
}

void vl_CMeasuresAnalysis::LocateCell(const qel_STableCell& cell, qel_STableCell& worlds,
                                      qel_STableCell& local) const
{
    // The cell's row belongs to axis 1 and its column to axis 0; worlds then names the engine in
    // the grid and local the cell inside that engine.
    LocateCategory(1, cell.row, worlds.row, local.row);
    LocateCategory(0, cell.column, worlds.column, local.column);
}

vl_CBreakdownAnalysisEngine* vl_CMeasuresAnalysis::GetEngineForCell(const qel_STableCell& cell) const
{
    qel_STableCell local;
    return LocateEngine(cell, local);
}

int32_t vl_CMeasuresAnalysis::GetWorldIndex(bool row, const qel_STableCell& cell) const
{
    qel_STableCell worlds;
    qel_STableCell local;
    LocateCell(cell, worlds, local);
    return row ? worlds.row : worlds.column;
}

// True only when an engine over a connected node reports no cases in the cell. A place outside the
// table, a missing engine or entry mode answers false, so "empty" is not said where it is not
// known.
bool vl_CMeasuresAnalysis::IsCellEmpty(const qel_STableCell& cell) const
{
    if (mImpl->entryMode)
        return false;
    qel_STableCell worlds;
    qel_STableCell local;
    LocateCell(cell, worlds, local);
    if (local.row == -1 || local.column == -1)
        return false;
    vl_CBreakdownAnalysisEngine* engine = mImpl->worlds->GetEngine(worlds.row, worlds.column);
    if (engine == nullptr)
        return false;
    const vl_CCaseDataNode* node = engine->GetCaseDataNode();
    return node != nullptr && node->IsConnected() && engine->IsCellEmpty(local.row, local.column);
}

// The common source of cell values for GetCellValue, GetCellText and DoToEachCell. The value is
// cleared first, so each early return leaves an empty value, not what the caller had in it.
void vl_CMeasuresAnalysis::EvaluateCell(vl_CDataElement& value, int16_t formula, const qel_STableCell& cell)
{
    SImpl& d = *mImpl;
    value.Clear();
    if (d.entryMode) {
        d.entry->GetCellText(value, formula, cell.row, cell.column);
        return;
    }
    qel_STableCell worlds;
    qel_STableCell local;
    LocateCell(cell, worlds, local);
    if (local.row == -1 || local.column == -1)
        return;
    vl_CBreakdownAnalysisEngine* engine = d.worlds->GetEngine(worlds.row, worlds.column);
    if (engine == nullptr || GetFormulaAt(formula) == nullptr)
        return;
    engine->GetFormulaValue(value, formula, local.row, local.column, 0);
    if (!d.showExpected || !value.IsNumeric())
        return;
    const double n = std::trunc(value.GetReal());
    // Written as a negation so that NaN is caught as well as negative numbers: any comparison with
    // NaN is false.
    if (!(n >= 0)) {
        value.Clear();
        return;
    }
    std::string text = TruncatedText(n);
    const double expected = engine->GetExpectedCount(local.row, local.column);
    // A count of 12 with an expected count of 9.5 gives "12 (9.5)"; where no expected count can be
    // computed only "12" is left. Either way the value ends as text.
    if (!std::isnan(expected)) {
        std::string decimals;
        qel_UNumberText::FormatRealWithDecimals(expected, 1, decimals);
        text += " (" + decimals + ")";
    }
    value.SetString(text);
}

void vl_CMeasuresAnalysis::GetCellValue(const qel_STableCell& cell, int16_t formula, vl_CDataElement& value)
{
    EvaluateCell(value, formula, cell);
    // NaN in a cell without cases becomes an empty value. In a cell that has cases it stays, as
    // the result of the formula.
    if (IsNumericNaN(value) && IsCellEmpty(cell))
        value.Clear();
}

void vl_CMeasuresAnalysis::GetCellText(const qel_STableCell& cell, int16_t formula, qel_CString& text)
{
    const SImpl& d = *mImpl;
    // An index without a formula leaves the caller's text as it was. Entry mode is let through,
    // because its single value per cell has no formula behind it.
    if (!d.entryMode && (formula < 0 || static_cast<size_t>(formula) >= d.formats.size()))
        return;
    vl_CDataElement value;
    EvaluateCell(value, formula, cell);
    FormatFormulaValue(formula, value, text, IsCellEmpty(cell));
}

void vl_CMeasuresAnalysis::FormatFormulaValue(int16_t formula, const vl_CDataElement& value, qel_CString& text,
                                              bool emptyCell) const
{
    text.clear();
    // Labels count from 1, so index 2 gives the label text followed by "3 = ".
    if (mImpl->showLabels) {
        std::string number;
        qel_UNumberText::IntegerToString(formula + 1, number);
        text = ListItem(kTextsList, kFormulaLabelItem) + number + " = ";
    }
    // The label, if shown, stays alone in an empty cell; without labels the text is empty.
    if (emptyCell && IsNumericNaN(value))
        return;
    qel_CString shown;
    value.GetTextWithProperties(vl_CListCellTextProperties(GetCellFormat(kNoCell, formula)), shown);
    text += shown;
}

void vl_CMeasuresAnalysis::GetHeaderText(int32_t axis, const qel_STableCell& header, qel_CString& text) const
{
    if (axis != 0 && axis != 1)
        return;
    // Headers run crosswise: for the rows the cell's row is the category and its column the level,
    // for the columns the reverse. Level 0 shows the attribute's name and the next level the
    // category.
    const int32_t category = axis == 1 ? header.row : header.column;
    const int32_t level = axis == 1 ? header.column : header.row;
    if (mImpl->entryMode) {
        if (level == 0)
            mImpl->entry->GetAxisName(axis, text);
        else
            mImpl->entry->GetCategoryName(axis, category, text);
        return;
    }
    switch (List(axis).GetKind()) {
    case vl_CMeasuresAttributeList::kNoKind:
        text.clear();
        return;
    case vl_CMeasuresAttributeList::kNumeric:
        List(axis).GetAttributeName(category, text);
        return;
    case vl_CMeasuresAttributeList::kCategorical: {
        int32_t world = 0;
        int32_t local = 0;
        LocateCategory(axis, category, world, local);
        // Beyond the categories the text is left alone, whereas an axis without attributes clears
        // it above.
        if (local == -1)
            return;
        if (level == 0)
            List(axis).GetAttributeName(world, text);
        else
            List(axis).GetCategoryName(world, local, text);
        return;
    }
    default:
        return;
    }
}

void vl_CMeasuresAnalysis::EvaluateSummary(int32_t axis, vl_CDataElement& value, int16_t formula, int32_t category)
{
    SImpl& d = *mImpl;
    if (d.entryMode) {
        d.entry->GetTotal(axis, value, category);
        return;
    }
    // NaN is the answer for each early return below, where EvaluateCell would leave an empty
    // value.
    value.SetReal(kNaN);
    const vl_CFormula* source = GetFormulaAt(formula);
    if (source == nullptr || source->IsEmpty())
        return;
    // The cell serves only to find an engine: a row's margin is taken in the engine of the first
    // column, a column's in that of the first row. The constructor takes the column first.
    const qel_STableCell cell = axis == 1 ? qel_STableCell(0, category) : qel_STableCell(category, 0);
    qel_STableCell worlds;
    qel_STableCell local;
    LocateCell(cell, worlds, local);
    if (local.row == -1 || local.column == -1)
        return;
    vl_CBreakdownAnalysisEngine* engine = d.worlds->GetEngine(worlds.row, worlds.column);
    if (engine == nullptr)
        return;
    // The stored formula is bound to engine (0, 0), but the margin needs the names of the engine
    // found here, so a copy is rebound and the stored one left alone.
    vl_CFormula copy(*source);
    copy.SetNamespace(engine->MakeNamespace());
    qel_CString name;
    // A formula may leave its attribute open, and the numeric axis supplies the name. If both axes
    // are numeric the column attribute is taken; without a numeric axis the name stays empty and
    // nothing is filled in.
    if (List(0).GetKind() == vl_CMeasuresAttributeList::kNumeric)
        List(0).GetAttributeName(worlds.column, name);
    else if (List(1).GetKind() == vl_CMeasuresAttributeList::kNumeric)
        List(1).GetAttributeName(worlds.row, name);
    if (!name.empty())
        copy.FillPlaceholders(name, -1);
    if (axis == 1)
        engine->EvaluateRowMargin(value, copy, local.row);
    else
        engine->EvaluateColumnMargin(value, copy, local.column);
}

void vl_CMeasuresAnalysis::GetSummaryValue(const qel_STableCell& cell, int16_t formula, int32_t axis,
                                           vl_CDataElement& value)
{
    EvaluateSummary(axis, value, formula, axis == 1 ? cell.row : cell.column);
}

void vl_CMeasuresAnalysis::GetSummaryText(const qel_STableCell& cell, int16_t formula, int32_t axis,
                                          qel_CString& text)
{
    vl_CDataElement value;
    GetSummaryValue(cell, formula, axis, value);
    // A margin is not treated as an empty cell, so NaN is formatted here and not left blank.
    FormatFormulaValue(formula, value, text, false);
}

void vl_CMeasuresAnalysis::GetGrandTotalValue(int16_t formula, vl_CDataElement& value)
{
    SImpl& d = *mImpl;
    if (d.entryMode) {
        value.SetReal(d.entry->GetGrandTotal(0));
        return;
    }
    value.SetReal(kNaN);
    // Row and column -1 ask for the value outside any single cell. It comes from the first engine,
    // also when the grid has several.
    if (GetFormulaAt(formula) != nullptr)
        d.worlds->GetEngine(0, 0)->GetFormulaValue(value, formula, -1, -1, 0);
}

void vl_CMeasuresAnalysis::GetGrandTotalText(int16_t formula, qel_CString& text)
{
    if (mImpl->entryMode) {
        mImpl->entry->GetGrandTotalText(text);
        return;
    }
    vl_CDataElement value;
    GetGrandTotalValue(formula, value);
    FormatFormulaValue(formula, value, text, false);
}

void vl_CMeasuresAnalysis::GetCellEditTextAll(const qel_STableCell& cell, qel_CString& text) const
{
    const int32_t shown = GetShownFormulaCount(cell);
    for (int32_t i = 0; i < shown; ++i) {
        // The text is appended to what the caller passes in, so a separator also follows any text
        // that was already there.
        if (!text.empty())
            text += "\r";
        qel_CString one;
        GetCellEditText(cell, static_cast<int16_t>(i), one);
        text += one;
    }
}

void vl_CMeasuresAnalysis::SortCategoriesByFormula(int32_t axis, int32_t world, int32_t otherWorld, int16_t formula)
{
    // A negative otherWorld means that no position on the other axis was given, and the first is
    // taken. GetEngine wants the grid row first, hence the exchanged arguments for the two axes.
    const int32_t other = std::max(0, otherWorld);
    vl_CBreakdownAnalysisEngine* engine =
        axis == 1 ? mImpl->worlds->GetEngine(world, other) : mImpl->worlds->GetEngine(other, world);
    if (engine != nullptr)
        engine->SortByFormula(axis == 1 ? 1 : 0, formula);
}

vl_CNominalAnalysisEngine* vl_CMeasuresAnalysis::GetAxisCategoryEngine(int32_t axis, int32_t world,
                                                                      int32_t otherWorld) const
{
    const int32_t other = std::max(0, otherWorld);
    vl_CBreakdownAnalysisEngine* engine =
        axis == 1 ? mImpl->worlds->GetEngine(world, other) : mImpl->worlds->GetEngine(other, world);
    return engine != nullptr ? engine->GetCategoryEngine(axis == 1 ? 1 : 0) : nullptr;
}

// --- Entry mode

void vl_CMeasuresAnalysis::EnterEntryMode()
{
    mImpl->entryMode = true;
    // An existing table is kept, so the setters can call this before each change without losing
    // counts.
    if (!mImpl->entry)
        mImpl->entry = std::make_unique<vl_CBreakdownEntryEngine>();
}

bool vl_CMeasuresAnalysis::IsEntryMode() const { return mImpl->entryMode; }

vl_CBreakdownEntryEngine* vl_CMeasuresAnalysis::GetEntryEngine() const
{
    return mImpl->entryMode ? mImpl->entry.get() : nullptr;
}

void vl_CMeasuresAnalysis::SetEntryColumnCount(int32_t n)
{
    EnterEntryMode();
    vl_CBreakdownEntryEngine& entry = *mImpl->entry;
    // Both sizes are read before anything changes; comparing them with the new ones afterwards
    // tells insertion from removal.
    const int32_t r0 = entry.GetSize(1);
    const int32_t c0 = entry.GetSize(0);
    entry.SetSize(0, n);
    if (c0 < n)
        Notify(kNotifySummaryColumnsInserted);
    if (n < c0)
        Notify(kNotifySummaryColumnsRemoved);
    // A table with columns needs at least one row: asking an empty table for 3 columns makes it 3
    // columns by 1 row. The rows stay at 0 only when there were none and no columns are asked for.
    const int32_t rows = n == 0 && r0 == 0 ? 0 : std::max(1, r0);
    entry.SetSize(1, rows);
    if (r0 < rows)
        Notify(kNotifySummaryRowsInserted);
    if (r0 > rows)
        Notify(kNotifySummaryRowsRemoved);
}

// Applies the same rule with the axes exchanged, but still settles the columns before the rows.
// Each notification follows its own SetSize, so a listener to a column change sees the old row
// count.
void vl_CMeasuresAnalysis::SetEntryRowCount(int32_t n)
{
    EnterEntryMode();
    vl_CBreakdownEntryEngine& entry = *mImpl->entry;
    const int32_t r0 = entry.GetSize(1);
    const int32_t c0 = entry.GetSize(0);
    const int32_t columns = n == 0 && c0 == 0 ? 0 : std::max(1, c0);
    entry.SetSize(0, columns);
    if (c0 < columns)
        Notify(kNotifySummaryColumnsInserted);
    if (c0 > columns)
        Notify(kNotifySummaryColumnsRemoved);
    entry.SetSize(1, n);
    if (r0 < n)
        Notify(kNotifySummaryRowsInserted);
    if (n < r0)
        Notify(kNotifySummaryRowsRemoved);
}

void vl_CMeasuresAnalysis::SetEntryColumnAxisName(const qel_CString& name)
{
    EnterEntryMode();
    qel_CString old;
    mImpl->entry->GetAxisName(0, old);
    if (old != name) {
        mImpl->entry->SetAxisName(0, name);
        Notify(kNotifySummaryAxisNameChanged);
    }
}

void vl_CMeasuresAnalysis::SetEntryRowAxisName(const qel_CString& name)
{
    EnterEntryMode();
    qel_CString old;
    mImpl->entry->GetAxisName(1, old);
    if (old != name) {
        mImpl->entry->SetAxisName(1, name);
        Notify(kNotifySummaryAxisNameChanged);
    }
}

void vl_CMeasuresAnalysis::SetEntryCategoryName(int32_t axis, int32_t index, const qel_CString& name)
{
    // Unlike the setters of sizes and axis names this does not switch entry mode on, so outside it
    // the name is ignored.
    if (!mImpl->entryMode)
        return;
    mImpl->entry->SetCategoryName(axis, index, name);
    Notify(kNotifySummaryContentsChanged);
}

bool vl_CMeasuresAnalysis::HasEntryCategoryName(int32_t axis, const qel_CString& name) const
{
    return mImpl->entryMode && mImpl->entry->HasCategoryName(axis, name);
}

bool vl_CMeasuresAnalysis::IsEntryHeaderEditable(int32_t axis, const qel_STableCell& header) const
{
    if (!mImpl->entryMode || !mImpl->entry || mImpl->entry->GetSize(axis) <= 1)
        return false;
    // Only level 1, the category names, can be edited, and only from two categories on, which is
    // when GetHeaderDepth reports that level.
    return axis == 1 ? header.column == 1 : (axis == 0 && header.row == 1);
}

double vl_CMeasuresAnalysis::GetCellNumber(const qel_STableCell& cell) const
{
    if (!mImpl->entryMode)
        return 0;
    return mImpl->entry->GetCount(cell.row, cell.column);
}

bool vl_CMeasuresAnalysis::IsCellEditable(const qel_STableCell& /*cell*/) const
{
    return mImpl->entryMode && mImpl->entry && mImpl->entry->HasSeveralRows() && mImpl->entry->HasSeveralColumns();
}

void vl_CMeasuresAnalysis::SetCellNumber(const qel_STableCell& cell, double number)
{
    // NaN has to be turned away here: it would pass through the clamp, and converting it to an
    // integer is undefined.
    if (!mImpl->entryMode || std::isnan(number))
        return;
    // Truncated towards zero and kept within the 32-bit counts the table stores.
    const double clamped = std::clamp(std::trunc(number), static_cast<double>(std::numeric_limits<int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<int32_t>::max()));
    // After truncation and clamping -2.9 is stored as -2 and 3000000000 as 2147483647.
    mImpl->entry->SetCount(cell.row, cell.column, static_cast<int32_t>(clamped));
    Notify(kNotifySummaryContentsChanged);
}

int32_t vl_CMeasuresAnalysis::GetDegreesOfFreedom() const
{
    return mImpl->entryMode ? mImpl->entry->GetDegreesOfFreedom() : 0;
}

double vl_CMeasuresAnalysis::ComputeChiSquare() const
{
    return mImpl->entryMode ? mImpl->entry->ComputeChiSquare(nullptr) : kNaN;
}

void vl_CMeasuresAnalysis::GetCellEditText(const qel_STableCell& cell, int16_t /*formula*/, qel_CString& text) const
{
    text = TruncatedText(GetCellNumber(cell));
}

void vl_CMeasuresAnalysis::CountSmallExpected(int32_t threshold, int32_t& count, int32_t& cells) const
{
    count = 0;
    cells = 0;
    if (mImpl->entryMode)
        mImpl->entry->CountSmallExpected(threshold, count, cells);
}

// --- Standard formulas

const qel_CString& vl_CMeasuresAnalysis::GetBasicFormulaText(int32_t index)
{
    const std::vector<qel_CString>& texts = BasicTexts();
    // An index outside the set gives the shared empty text, which FindFormulaText reports as not
    // found.
    return index >= 0 && static_cast<size_t>(index) < texts.size() ? texts[static_cast<size_t>(index)] : EmptyText();
}

const qel_CString& vl_CMeasuresAnalysis::GetFiveNumberFormulaText(int32_t index)
{
    const std::vector<qel_CString>& texts = FiveNumberTexts();
    return index >= 0 && static_cast<size_t>(index) < texts.size() ? texts[static_cast<size_t>(index)] : EmptyText();
}

int32_t vl_CMeasuresAnalysis::FindBasicFormula(int32_t index) const
{
    return FindFormulaText(GetBasicFormulaText(index));
}

int32_t vl_CMeasuresAnalysis::FindFiveNumberFormula(int32_t index) const
{
    return FindFormulaText(GetFiveNumberFormulaText(index));
}

// Appends to the caller's vector without clearing it. The indexes are places in the standard set,
// not in the table.
void vl_CMeasuresAnalysis::CollectMissingBasicFormulas(std::vector<int32_t>& indexes) const
{
    for (int32_t i = 0; i < kStandardSetSize; ++i) {
        if (FindBasicFormula(i) < 0)
            indexes.push_back(i);
    }
}

void vl_CMeasuresAnalysis::CollectMissingFiveNumberFormulas(std::vector<int32_t>& indexes) const
{
    for (int32_t i = 0; i < kStandardSetSize; ++i) {
        if (FindFiveNumberFormula(i) < 0)
            indexes.push_back(i);
    }
}

bool vl_CMeasuresAnalysis::AddBasicFormula(int32_t index)
{
    // The limit is the length of the item table and not kStandardSetSize, so the correlation at
    // index 5 can be added too. A formula already in the table is not added twice.
    if (index < 0 || static_cast<size_t>(index) >= std::size(kBasicItems) || FindBasicFormula(index) >= 0)
        return false;
    AddFormulaFromList(kTextsList, kBasicItems[index]);
    return true;
}

bool vl_CMeasuresAnalysis::AddFiveNumberFormula(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= std::size(kFiveNumberItems) || FindFiveNumberFormula(index) >= 0)
        return false;
    AddFormulaFromList(kTextsList, kFiveNumberItems[index]);
    return true;
}

void vl_CMeasuresAnalysis::AddBasicFormulas(const std::vector<int32_t>& indexes)
{
    for (const int32_t index : indexes)
        AddBasicFormula(index);
    Notify(kNotifyFormulaAdded);
}

void vl_CMeasuresAnalysis::AddFiveNumberFormulas(const std::vector<int32_t>& indexes)
{
    for (const int32_t index : indexes)
        AddFiveNumberFormula(index);
    Notify(kNotifyFormulaAdded);
}

bool vl_CMeasuresAnalysis::RemoveBasicFormula(int32_t index)
{
    // index is the place in the standard set and position the place in this table; the two have
    // nothing to do with each other, and only position may go to SetFormula.
    const int32_t position = FindBasicFormula(index);
    if (position < 0)
        return false;
    SetFormula(static_cast<int16_t>(position), vl_CFormula(), true);
    return true;
}

bool vl_CMeasuresAnalysis::RemoveFiveNumberFormula(int32_t index)
{
    const int32_t position = FindFiveNumberFormula(index);
    if (position < 0)
        return false;
    SetFormula(static_cast<int16_t>(position), vl_CFormula(), true);
    return true;
}

void vl_CMeasuresAnalysis::RemoveBasicFormulas(const std::vector<int32_t>& indexes)
{
    // The scope object lasts to the end of the method, so the single removals and the closing
    // notification all fall within one batch.
    qel_CChangeBatchScope batch(this);
    // Each removal looks its formula up again by text, so positions that shifted with an earlier
    // removal do no harm.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        RemoveBasicFormula(*it);
    Notify(kNotifyFormulasRemoved);
}

void vl_CMeasuresAnalysis::RemoveFiveNumberFormulas(const std::vector<int32_t>& indexes)
{
    qel_CChangeBatchScope batch(this);
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        RemoveFiveNumberFormula(*it);
    Notify(kNotifyFormulasRemoved);
}

bool vl_CMeasuresAnalysis::HasAllBasicFormulas() const
{
    for (int32_t i = 0; i < kStandardSetSize; ++i) {
        if (FindBasicFormula(i) < 0)
            return false;
    }
    return true;
}

bool vl_CMeasuresAnalysis::HasAllFiveNumberFormulas() const
{
    for (int32_t i = 0; i < kStandardSetSize; ++i) {
        if (FindFiveNumberFormula(i) < 0)
            return false;
    }
    return true;
}

void vl_CMeasuresAnalysis::SetBasicFormulaShown(int32_t index, bool on, bool& added, bool& removed)
{
    if (on) {
        if (AddBasicFormula(index))
            added = true;
    } else if (RemoveBasicFormula(index)) {
        removed = true;
    }
}

// --- Case selection and counts

vl_CNominalAnalysisEngine* vl_CMeasuresAnalysis::HeaderCategories(int32_t axis, int32_t index, int32_t& local) const
{
    int32_t world = 0;
    local = -1;
    LocateCategory(axis, index, world, local);
    if (local == -1)
        return nullptr;
    vl_CBreakdownAnalysisEngine* engine =
        axis == 1 ? mImpl->worlds->GetEngine(world, 0) : mImpl->worlds->GetEngine(0, world);
    vl_CNominalAnalysisEngine* categories = engine != nullptr ? engine->GetCategoryEngine(axis == 1 ? 1 : 0) : nullptr;
    return categories != nullptr && categories->GetCategoryCount() > 1 ? categories : nullptr;
}

void vl_CMeasuresAnalysis::SelectHeaderCases(int32_t axis, int32_t index, bool extend)
{
    int32_t local = -1;
    vl_CNominalAnalysisEngine* categories = HeaderCategories(axis, index, local);
    if (local == -1)
        return;
    if (categories != nullptr)
        categories->SelectCasesInCategory(local, !extend, extend);
    else
        SelectAllCases(extend);
}

int32_t vl_CMeasuresAnalysis::HeaderCaseCount(int32_t axis, int32_t index, bool selected) const
{
    int32_t local = -1;
    vl_CNominalAnalysisEngine* categories = HeaderCategories(axis, index, local);
    if (local == -1)
        return 0;
    // A category counts its own cases; a header that does not divide the table reports the totals
    // of the first engine.
    if (categories != nullptr)
        return selected ? categories->GetSelectedCount(local) : categories->GetCount(local);
    return selected ? GetSelectedCount() : GetCaseCount();
}

void vl_CMeasuresAnalysis::SelectColumnCases(int32_t column, bool extend) { SelectHeaderCases(0, column, extend); }

void vl_CMeasuresAnalysis::SelectRowCases(int32_t row, bool extend) { SelectHeaderCases(1, row, extend); }

void vl_CMeasuresAnalysis::SelectCellCases(const qel_STableCell& cell, bool extend)
{
    qel_STableCell local;
    vl_CBreakdownAnalysisEngine* engine = LocateEngine(cell, local);
    if (engine == nullptr)
        return;
    engine->Update();
    // Extending toggles this cell's cases and leaves the rest of the selection alone; otherwise
    // the old selection is cleared first, so that only the cell's cases remain.
    if (extend) {
        engine->ToggleCellCases(local.row, local.column, 0);
        return;
    }
    ClearCaseSelection();
    engine->SelectCellCases(local.row, local.column, 0);
}

void vl_CMeasuresAnalysis::SelectAllCases(bool extend)
{
    vl_CBreakdownAnalysisEngine* first = mImpl->worlds->GetEngine(0, 0);
    if (extend)
        first->ToggleCountedCases();
    else
        first->SelectCountedCases();
}

void vl_CMeasuresAnalysis::ClearCaseSelection()
{
    if (NodeReachesSource())
        mImpl->node->ClearSelection();
}

int32_t vl_CMeasuresAnalysis::GetCaseCount() const
{
    // The total comes from the engine of the top left cell; if that cell cannot be located the
    // answer is 0.
    vl_CBreakdownAnalysisEngine* engine = GetEngineForCell(qel_STableCell(0, 0));
    return engine != nullptr ? engine->GetGrandTotal() : 0;
}

// Returns null when either direction lies outside the table, and local may then hold -1, so
// callers use it only with an engine. The result can still be null if the grid has no engine at
// that place.
vl_CBreakdownAnalysisEngine* vl_CMeasuresAnalysis::LocateEngine(const qel_STableCell& cell,
                                                                qel_STableCell& local) const
{
    qel_STableCell worlds;
    LocateCell(cell, worlds, local);
    if (local.row == -1 || local.column == -1)
        return nullptr;
    return mImpl->worlds->GetEngine(worlds.row, worlds.column);
}

int32_t vl_CMeasuresAnalysis::GetCellCaseCount(const qel_STableCell& cell) const
{
    qel_STableCell local;
    vl_CBreakdownAnalysisEngine* engine = LocateEngine(cell, local);
    return engine != nullptr ? engine->GetCellCaseCount(local.row, local.column, 0) : 0;
}

int32_t vl_CMeasuresAnalysis::GetSelectedCount() const
{
    vl_CBreakdownAnalysisEngine* engine = GetEngineForCell(qel_STableCell(0, 0));
    return engine != nullptr ? engine->GetSelectedTotal() : 0;
}

int32_t vl_CMeasuresAnalysis::GetCellSelectedCount(const qel_STableCell& cell) const
{
    qel_STableCell local;
    vl_CBreakdownAnalysisEngine* engine = LocateEngine(cell, local);
    return engine != nullptr ? engine->GetCellSelectedCount(local.row, local.column, 0) : 0;
}

int32_t vl_CMeasuresAnalysis::GetColumnCaseCount(int32_t column) const { return HeaderCaseCount(0, column, false); }

int32_t vl_CMeasuresAnalysis::GetRowCaseCount(int32_t row) const { return HeaderCaseCount(1, row, false); }

int32_t vl_CMeasuresAnalysis::GetColumnSelectedCount(int32_t column) const { return HeaderCaseCount(0, column, true); }

int32_t vl_CMeasuresAnalysis::GetRowSelectedCount(int32_t row) const { return HeaderCaseCount(1, row, true); }

// --- Collected cells

void vl_CMeasuresAnalysis::GetCategoryValue(int32_t axis, int32_t index, vl_CDataElement& value) const
{
    int32_t world = 0;
    int32_t local = 0;
    LocateCategory(axis, index, world, local);
    if (local == -1)
        return;
    qel_CString text;
    // A numeric axis is labelled by its attribute and a single categorical attribute by the
    // category alone. With several attributes both are joined, as in "Sex.F", since two attributes
    // may have categories of the same name.
    if (GetAxisKind(axis) != vl_CMeasuresAttributeList::kCategorical) {
        GetAttributeName(axis, index, text);
    } else if (GetAttributeCount(axis) < 2) {
        GetCategoryName(axis, world, local, text);
    } else {
        qel_CString category;
        GetAttributeName(axis, world, text);
        GetCategoryName(axis, world, local, category);
        text += "." + category;
    }
    value.ParseText(text);
}

namespace {

// The name, with the suffix rule applied until the owner has no attribute of that name.
qel_CString FreeAttributeName(const vl_CCaseDataNode& owner, std::string name)
{
    vl_CAttributeReference found;
    // Tested again after each step, because the next name may be taken as well.
    while (owner.FindAttribute(name, found, false))
        qel_UTextUtilities::IncrementNameSuffix(name, "_");
    return name;
}

} // namespace

void vl_CMeasuresAnalysis::MakeCollectedAttributes(vl_CCase& cell, vl_CAttributeReference& row,
                                                   vl_CAttributeReference& column,
                                                   std::vector<vl_CAttributeReference>& formulas) const
{
    // Without a node no attribute is made; the references stay unbound and DoToEachCell skips
    // them.
    vl_CCaseDataNode* owner = cell.GetNode();
    if (owner == nullptr)
        return;
    // The name of an axis's attribute: prefix + "Name" for a numeric axis, the attribute's
    // name for one categorical attribute, prefix + "Category" for several.
    const auto axisName = [this](int32_t axis, qel_CString& name) {
        const qel_CString prefix = ListItem(kCellTextsList, axis == 1 ? kRowItem : kColumnItem);
        switch (GetAxisKind(axis)) {
        case vl_CMeasuresAttributeList::kNumeric:
            name = prefix + ListItem(kCellTextsList, kNameItem);
            return true;
        case vl_CMeasuresAttributeList::kCategorical:
            // The attribute's name is used where the axis has just one, which in entry mode is the
            // typed axis name. If that is empty, the general name below takes over.
            if (mImpl->entryMode || GetAttributeCount(axis) == 1)
                GetAttributeName(axis, 0, name);
            if (name.empty())
                name = prefix + ListItem(kCellTextsList, kCategoryItem);
            return true;
        default:
            return false;
        }
    };
    qel_CString name;
    if (axisName(1, name))
        owner->AddAttribute(row, FreeAttributeName(*owner, name), 0);
    // Needed because axisName falls back to the general name only when name is empty: a column
    // axis with several attributes would otherwise inherit the row attribute's name.
    name.clear();
    if (axisName(0, name))
        owner->AddAttribute(column, FreeAttributeName(*owner, name), 0);
    const qel_CString prefix = ListItem(kCellTextsList, kFormulaPrefixItem);
    for (int32_t f = 0; f < GetFormulaCount(); ++f) {
        std::string number;
        qel_UNumberText::IntegerToString(f + 1, number);
        vl_CAttributeReference reference;
        owner->AddAttribute(reference, FreeAttributeName(*owner, prefix + number), 0);
        formulas.push_back(reference);
    }
}

// Calls func once for each table cell, row by row, with a case that holds the row label, the
// column label and the value of each formula. It is the same case each time with its values
// overwritten, in a collection that ends with this method, so func must copy what it wants to
// keep.
void vl_CMeasuresAnalysis::DoToEachCell(CDoToEachAnalysisCellFunc& func)
{
    const int32_t rows = std::max(1, GetCategoryCount(1));
    const int32_t columns = GetColumnCount();
    vl_CHomoCaseArray cases;
    // The collection gets its one case before the vl_CCase below refers to index 0.
    cases.InsertCases(0, 1, 0);
    vl_CCase cell(&cases, 0, false);
    vl_CAttributeReference row;
    vl_CAttributeReference column;
    std::vector<vl_CAttributeReference> formulas;
    MakeCollectedAttributes(cell, row, column, formulas);
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            vl_CDataElement value;
            // An axis without attributes has no label attribute, so its reference is unbound and
            // nothing is stored for it.
            if (row.IsBound()) {
                GetCategoryValue(1, i, value);
                cell.SetValue(row, value);
            }
            if (column.IsBound()) {
                // GetCategoryValue leaves the value alone when it finds no category, so the row's
                // label has to be removed first.
                value.Clear();
                GetCategoryValue(0, j, value);
                cell.SetValue(column, value);
            }
            for (size_t f = 0; f < formulas.size(); ++f) {
                // The cell takes the column first, then the row. EvaluateCell clears the value
                // itself, so nothing carries over from the labels or the previous formula.
                EvaluateCell(value, static_cast<int16_t>(f), qel_STableCell(j, i));
                cell.SetValue(formulas[f], value);
            }
            func(cell);
        }
    }
}

// --- Notifications

void vl_CMeasuresAnalysis::FinishDeferredRevalidation(void* data)
{
    auto* analysis = static_cast<vl_CMeasuresAnalysis*>(data);
    // The analysis may have been destroyed between posting and running, so the address is checked
    // before anything behind it is read.
    if (!IsLive(analysis))
        return;
    analysis->mImpl->revalidationQueued = false;
    analysis->PurgeMissingAttributes();
    analysis->RebuildWorlds();
    // busy stays set through the purge and the rebuild and is cleared just before the end of the
    // batch is announced, so listeners to that end find lists and grid in agreement.
    analysis->mImpl->busy = false;
    analysis->Notify(kNotifyChangeBatchEnds);
}

// Works in two passes over the code: the first lets go of attributes that may no longer fit, the
// second rebuilds, forwards or postpones. In that order a rebuild and the listeners see the purged
// lists.
void vl_CMeasuresAnalysis::ReceiveNotification(qel_CNotification& notification)
{
    SImpl& d = *mImpl;
    const qel_FourCC code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        // Compared as notifier addresses, because the notifier part of the node need not lie at
        // the node's own address. A dying sender other than the node is ignored.
        if (d.node != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(d.node))
            d.node = nullptr;
        return;
    }
    ++d.notificationDepth;
    struct SDepth {
        int32_t& depth;
        // Lowers the count on each way out of the method, also when an exception passes through; a
        // count left too high would keep retired grids from being freed.
        ~SDepth() { --depth; }
    } depth{d.notificationDepth};

    switch (code) {
    case qel_FourChar("Ccrm"):
    case qel_FourChar("Cacr"):
    case qel_FourChar("Tarm"):
    case qel_FourChar("Csrm"):
    case qel_FourChar("Csch"):
        // Unbinding happens even during a batch, while purging waits.
        UnbindAttributes();
        if (!d.busy)
            PurgeMissingAttributes();
        break;
    default:
        break;
    }

    switch (code) {
    case qel_FourChar("CStC"):
    case qel_FourChar("CtSw"):
    case qel_FourChar("NMcc"):
    case qel_FourChar("Tain"):
    case qel_FourChar("Ccrm"):
    case qel_FourChar("Cacr"):
    case qel_FourChar("Ccin"):
    case qel_FourChar("Ccmv"):
    case qel_FourChar("Ccvl"):
        PostUnlessBusy(code);
        break;
    case kCasesInserted:
        // Cases from a connected source take the place of typed counts, so entry mode ends before
        // the rebuild.
        if (NodeReachesSource())
            LeaveEntryMode();
        RebuildWorlds();
        PostUnlessBusy(code);
        break;
    case kCasesChanged:
    case kCasesRemoved:
        // Outside a batch the grid is rebuilt before the code is passed on, so listeners read
        // current values. During a batch neither happens here.
        if (!d.busy) {
            RebuildWorlds();
            Notify(code);
        }
        break;
    case kNotifyFormulasChanged:
        Notify(kNotifyFormulasChanged);
        break;
    case kNamespaceChanged:
        // Other names or values in the namespace can change any formula's result, so listeners are
        // told that values changed.
        Notify(kValuesChanged);
        break;
    case kNotifyChangeBatchBegins:
        d.busy = true;
        Notify(kNotifyChangeBatchBegins);
        break;
    case kNotifyChangeBatchEnds:
        // An engine ends its batch with two 'NSen' in a row; only the first one counts.
        if (d.revalidationQueued || !d.busy)
            break;
        // With a purge due the batch is not ended here: busy stays set, and the deferred callback
        // purges, rebuilds and then sends the end itself.
        if (d.revalidationPending) {
            d.revalidationQueued = PostDeferredCallback(&vl_CMeasuresAnalysis::FinishDeferredRevalidation, this);
            d.revalidationPending = false;
        } else {
            d.busy = false;
            Notify(kNotifyChangeBatchEnds);
        }
        break;
    case kNotifySummaryAxisNameChanged:
        for (std::unique_ptr<vl_CMeasuresAttributeList>& list : d.lists)
            list->CheckAttributes(d.node);
        break;
    case kNotifySummaryAttributeRemoved:
        // Asked and announced before the purge below, while the lists still hold the attributes
        // that are missing.
        if (HasMissingAttributes())
            Notify(kNotifyAttributeWentMissing);
        UnbindAttributes();
        if (d.busy)
            d.revalidationPending = true;
        else
            PurgeMissingAttributes();
        break;
    case kSelectionChanged: {
        vl_CBreakdownAnalysisEngine* first = GetEngineForCell(qel_STableCell(0, 0));
        // The other half of the rule in SetIndex. Only a selection with cases in it drops the
        // formula: when SetIndex clears the cases, the resulting notice must not undo the choice
        // of formula.
        if (GetSelectedIndex() != kNoFormula && first != nullptr && first->GetSelectedTotal() > 0)
            SetIndex(kNoFormula);
        PostUnlessBusy(code);
        break;
    }
    default:
        break;
    }
}

// --- Stream

int32_t vl_CMeasuresAnalysis::GetLayerSize() const
{
    const SImpl& d = *mImpl;
    // Counts the bytes WriteLayer writes and has to change along with it. These 5 are the label
    // flag and the 4-byte number of lists.
    int32_t size = 5;
    for (const std::unique_ptr<vl_CMeasuresAttributeList>& list : d.lists)
        size += list->GetStreamedSize();
    size += 4;
    for (const std::shared_ptr<vl_CFormula>& formula : d.formulas)
        size += formula->GetStreamSize();
    // Four single bytes: two that the reader skips, the entry mode flag and the flag that says
    // whether an entry table follows.
    size += 4;
    if (d.entry)
        size += d.entry->GetStreamedSize();
    else if (d.entryMode)
        size += vl_CBreakdownEntryEngine().GetStreamedSize();
    // The 22 are one byte, the five standard formula positions of 4 bytes each and the flag for
    // expected counts: 1 + 20 + 1.
    size += d.sharedFormat.GetStreamedSize() + 22;
    for (const std::shared_ptr<qel_CSimplePropertyList>& format : d.formats)
        size += format->GetStreamedSize();
    return size;
}

// The order of these writes is the stored form: ReadLayer reads the same fields in the same order,
// including those it does not use.
void vl_CMeasuresAnalysis::WriteLayer(qel_CWriteStream& stream) const
{
    const SImpl& d = *mImpl;
    stream.WriteUInt8(d.showLabels ? 1 : 0);
    stream.WriteUInt32(static_cast<uint32_t>(d.lists.size()));
    for (const std::unique_ptr<vl_CMeasuresAttributeList>& list : d.lists)
        list->Write(stream);
    stream.WriteUInt32(static_cast<uint32_t>(d.formulas.size()));
    for (const std::shared_ptr<vl_CFormula>& formula : d.formulas)
        formula->WriteTo(stream);
    stream.WriteUInt8(1);
    stream.WriteUInt8(1);
    stream.WriteUInt8(d.entryMode ? 1 : 0);
    // Entry mode always has its table: one not made yet is written empty, as a reader
    // would make it, so that what is written reads back the same.
    stream.WriteUInt8(d.entry || d.entryMode ? 1 : 0);
    if (d.entry)
        d.entry->Write(stream);
    else if (d.entryMode)
        vl_CBreakdownEntryEngine().Write(stream);
    stream.WriteUInt8(1);
    // The place of each standard formula in the table, or -1 if it is absent. ReadLayer passes
    // over them, since the formulas are found by their text.
    for (int32_t i = 0; i < kStandardSetSize; ++i)
        stream.WriteInt32(FindBasicFormula(i));
    stream.WriteUInt8(d.showExpected ? 1 : 0);
    d.sharedFormat.Write(stream);
    // No count is written: the reader takes one format per formula, so both vectors must have the
    // same length.
    for (const std::shared_ptr<qel_CSimplePropertyList>& format : d.formats)
        format->Write(stream);
}

// Replaces lists, formulas, formats and flags with stored ones. The grid is not rebuilt here, so
// it follows the lists just read only after the next RebuildWorlds. Errors are thrown from the
// middle of the reading, and what was read up to then stays in place.
void vl_CMeasuresAnalysis::ReadLayer(qel_CReadStream& stream)
{
    SImpl& d = *mImpl;
    const size_t before = d.formulas.size();
    // Fresh lists first, so that a layer cut anywhere leaves both lists in place; the old
    // ones go only then, since their engines' departure reaches this analysis.
    std::vector<std::unique_ptr<vl_CMeasuresAttributeList>> old;
    old.push_back(std::make_unique<vl_CMeasuresAttributeList>(d.owner));
    old.push_back(std::make_unique<vl_CMeasuresAttributeList>(d.owner));
    d.lists.swap(old);
    old.clear();
    d.formulas.clear();
    d.formats.clear();
    d.sharedFormat.Clear();
    qel_UFormatProperties::SetFormatDigits(d.sharedFormat, qel_UFormatProperties::kDefaultDigits);

    d.showLabels = stream.ReadUInt8() != 0;
    const int32_t lists = stream.ReadInt32();
    if (lists != 2)
        throw qel_XFormatError("vl_CMeasuresAnalysis: " + std::to_string(lists) +
                               " attribute lists stored where 2 were expected");
    for (std::unique_ptr<vl_CMeasuresAttributeList>& list : d.lists)
        list->Read(stream);
    const int32_t count = stream.ReadInt32();
    // Checked before the loop, so a damaged count cannot start a long run of allocations. Each
    // formula takes at least 5 bytes: with 40 bytes left, 8 formulas may follow and 9 are refused.
    // A stored count too large for a signed integer arrives negative and is refused as well.
    if (count < 0 || count > vl_CBreakdownAnalysisEngine::kMaxFormulas ||
        (stream.KnowsBytesLeft() && count > stream.GetBytesLeft() / kSmallestStoredFormula))
        throw qel_XFormatError("vl_CMeasuresAnalysis: formula count " + std::to_string(count) +
                               " is negative, above 32767 or exceeds the bytes left");
    for (int32_t i = 0; i < count; ++i) {
        auto formula = std::make_shared<vl_CFormula>(GetFormulaNamespace());
        // Formula and format are both added before the formula is read, so the two vectors keep
        // equal lengths if ReadFrom throws.
        d.formulas.push_back(formula);
        d.formats.push_back(std::make_shared<qel_CSimplePropertyList>(d.sharedFormat));
        formula->ReadFrom(stream);
    }
    stream.ReadUInt8();
    stream.ReadUInt8();
    const bool entryMode = stream.ReadUInt8() != 0;
    d.entryMode = entryMode;
    if (stream.ReadUInt8() != 0) {
        auto entry = std::make_unique<vl_CBreakdownEntryEngine>();
        // Stored before it is read, so that entry mode has its table even if the reading fails
        // halfway.
        d.entry = std::move(entry);
        d.entry->Read(stream);
    }
    if (d.entryMode && !d.entry)
        d.entry = std::make_unique<vl_CBreakdownEntryEngine>();
    stream.ReadUInt8();
    // Read only to move past them; skipping this would misplace everything that follows.
    for (int32_t i = 0; i < kStandardSetSize; ++i)
        stream.ReadInt32();
    d.showExpected = stream.ReadUInt8() != 0;
    // Compared with the number before reading, which tells listeners whether formulas went or
    // came; equal numbers send neither notice.
    if (static_cast<size_t>(count) < before)
        Notify(kNotifyFormulasRemoved);
    else if (static_cast<size_t>(count) > before)
        Notify(kNotifyFormulaAdded);
    d.sharedFormat.Read(stream);
    // The formats made with the formulas are overwritten in order, one for each formula read
    // above.
    for (std::shared_ptr<qel_CSimplePropertyList>& format : d.formats)
        format->Read(stream);
}
