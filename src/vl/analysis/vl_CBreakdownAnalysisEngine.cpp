/*
 * Counts the cases of a data node into a grid of row, column and layer categories, evaluates
 * formulas on its cells and margins, and answers counts, statistics and selections from it. Counts
 * and walks first call Update, which recounts, refiles the few changed cases or refreshes the
 * selected flags, as the state in SImpl demands; setters and notifications mostly just mark that
 * state. Category codes come from nominal engines, which are not owned and must hear of a change
 * first. Formulas read the place the one cell node was last moved to, so SetCell comes before an
 * evaluation.
 */
#include "vl_CBreakdownAnalysisEngine.h"

#include "qel_CIndexSet.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CBreakdownCellNode.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCategorization.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CNotifyingNamespace.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_MGlobalValueScope.h"
#include "vl_SBreakdownCellFormulas.h"
#include "vl_SBreakdownGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Indexes into the engines and engineNotifiers arrays of SImpl, which kSelectorCount sizes. The
// alternate column replaces the column when the primary role is unbound (see FetchDimensions), so
// at most three of the four take part in one count.
constexpr int32_t kColumnSelector = 0;
constexpr int32_t kRowSelector = 1;
constexpr int32_t kAlternateColumnSelector = 2;
constexpr int32_t kLayerSelector = 3;
constexpr int32_t kSelectorCount = 4;

constexpr qel_FourCC kNotifyCategoryOrder = qel_FourChar("CStC");

// A case's place in the counted grid besides a cell index.
constexpr int32_t kNotCounted = -1;
// Counted, but with a category code past the grid's extent, for instance row code 4 in a grid of 4
// rows. Such a case is in countedCases yet in no cell, so the totals leave it out. Both special
// places are negative, so that place >= 0 picks out the cases that have a cell.
constexpr int32_t kCountedOutside = -2;

// The least a formula and a stored object take in a stream: a formula is its tag and a
// length byte, an object at least its header.
constexpr int64_t kMinFormulaBytes = 5;
constexpr int64_t kMinObjectBytes = 4;

// Travels as an int through ChangeCellSelection, because the type is local to this source file.
enum class ESelectMode { kAdd, kRemove, kToggle };

const vl_SBreakdownGrid& EmptyGrid()
{
    // Readers that go through Grid() get this shared instance while there is no grid, and so need
    // no null test. It is const: code that changes cells must go through the grid pointer and test
    // that.
    static const vl_SBreakdownGrid empty;
    return empty;
}

double NumberOf(const vl_CDataElement& value)
{
    // Text and empty values become the missing real, so that callers collecting doubles need no
    // second flag.
    return value.IsNumeric() ? value.GetReal() : kMissingReal;
}

qel_MNotifier* NotifierOf(vl_CNamespace& ns)
{
    // Null when the namespace does not notify; callers then have nothing to listen to or to stop
    // listening to.
    return dynamic_cast<qel_MNotifier*>(&ns);
}

} // namespace

// The flags grade what a change spoils. A new selection costs selectionValid alone and a changed
// namespace valuesValid alone; InvalidateGrid drops grid, selection and values together, and
// InvalidateAll adds the cell formulas. Update and EvaluateAllCells then redo no more than the
// flags ask for.
struct vl_CBreakdownAnalysisEngine::SImpl {
    explicit SImpl(vl_CBreakdownAnalysisEngine* engine) : cellNode(engine) {}

    // Null before the first count and when Update finds no active node. It stays in place after
    // InvalidateGrid, so the const readers, such as GetCellAt, still see the last count until the
    // next Update.
    std::unique_ptr<vl_SBreakdownGrid> grid;
    // Filled by ClearGrid and released again within the same Update or RunSingleCell, whether or
    // not its shape fitted.
    std::unique_ptr<vl_SBreakdownGrid> spareGrid;
    // Case indices in ascending order, because the walks append them while going up through the
    // node. ApplyCaseChanges searches the list by halves, so whatever edits it must keep the
    // order.
    std::vector<int32_t> countedCases;
    // Totals of the current grid, kept with it so that moving the cell node costs nothing.
    std::vector<int32_t> rowTotals;
    std::vector<int32_t> columnTotals;
    // The sum over the cells, not the length of countedCases: the two differ by the cases counted
    // outside the grid.
    int32_t grandTotal = 0;
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    int32_t layerCount = 0;
    int32_t maxCellCount = 0;
    // Raised when cells are emptied, counted, swapped or refiled, so that a holder of an older
    // number can tell that the grid moved. One recount raises it twice, in ClearGrid and after the
    // totals; compare for a difference, not for a step of one.
    uint32_t gridGeneration = 0;
    // Can be true while casesChanged is true as well: the grid is then usable but has changes
    // waiting, which IsGridValid reports as not valid.
    bool gridValid = false;
    bool selectionValid = false;
    bool valuesValid = false;
    // Whether cellFormulas still matches formulas and requiredAttributes; EnsureCellFormulas
    // rebuilds it when not.
    bool cellFormulasValid = false;
    // By selector; the notifiers are kept to recognise a dying engine, which is half
    // destroyed when it says so.
    std::array<vl_CNominalAnalysisEngine*, kSelectorCount> engines{};
    std::array<qel_MNotifier*, kSelectorCount> engineNotifiers{};
    // Owned here, and at most kMaxFormulas long: the methods that add a formula stop there, so
    // that a 16-bit index reaches each one.
    std::vector<std::unique_ptr<vl_CFormula>> formulas;
    // A case is counted only where each of these has a finite number. One that the node cannot
    // resolve is left unbound, which bars every case and so empties the table.
    std::vector<vl_CAttributeReference> requiredAttributes;
    // Declared after formulas, so member order alone would destroy it before the formulas whose
    // namespaces read it. That is why the engine's destructor deletes the formulas before it
    // releases this struct.
    vl_CBreakdownCellNode cellNode;
    vl_SBreakdownCellFormulas cellFormulas;
    // Per case of the node, as the grid counted it: its cell index, kNotCounted or
    // kCountedOutside. Kept only by the counting walk (caseCellsValid).
    std::vector<int32_t> caseCells;
    bool caseCellsValid = false;
    // Cases changed or inserted since the grid was counted, in the node's numbering now;
    // the next Update files them again.
    std::vector<int32_t> changedCases;
    // Some change was noted since (removed cases may empty a category, so the engines are
    // asked again even when no case waits to be filed).
    bool casesChanged = false;
    // Insertions and removals followed since the last update: each renumbers every cell.
    int32_t renumberings = 0;
    // Cells whose cases changed while the other cells' values stand (valuesValid stays
    // true): the next evaluation measures only these.
    std::vector<size_t> staleCells;

    const vl_SBreakdownGrid& Grid() const { return grid ? *grid : EmptyGrid(); }

    // Row and column totals run over the layers too: a row of two columns and two layers holding
    // 3, 1 and 0, 2 has the total 6. Call it after cells gain, lose or trade cases, since the
    // total getters read these lists without looking at the cells.
    void ComputeTotals()
    {
        const vl_SBreakdownGrid& g = Grid();
        rowTotals.assign(static_cast<size_t>(g.mRowCount), 0);
        columnTotals.assign(static_cast<size_t>(g.mColumnCount), 0);
        grandTotal = 0;
        for (int32_t r = 0; r < g.mRowCount; ++r)
            for (int32_t c = 0; c < g.mColumnCount; ++c)
                for (int32_t l = 0; l < g.mLayerCount; ++l) {
                    const int32_t n = g.GetCell(r, c, l).GetCaseCount();
                    rowTotals[static_cast<size_t>(r)] += n;
                    columnTotals[static_cast<size_t>(c)] += n;
                    grandTotal += n;
                }
    }

    // The largest cell of the first layer.
    void ComputeMaxCellCount()
    {
        maxCellCount = 0;
        if (grid)
            for (int32_t r = 0; r < grid->mRowCount; ++r)
                for (int32_t c = 0; c < grid->mColumnCount; ++c)
                    maxCellCount = std::max(maxCellCount, grid->GetCell(r, c, 0).GetCaseCount());
    }

    // Empties the cells and puts the grid aside: a grid of the same shape counted next
    // takes over its lists, so that a recount does not allocate them again.
    void ClearGrid()
    {
        // The caller looks after gridValid, selectionValid, valuesValid and maxCellCount, which
        // stay as they are here. From here until a new grid is set, Grid() answers with the empty
        // one.
        ++gridGeneration;
        if (grid)
            for (vl_SBreakdownCell& cell : grid->mCells)
                cell.ClearCases();
        spareGrid = std::move(grid);
        countedCases.clear();
        caseCells.clear();
        caseCellsValid = false;
        changedCases.clear();
        casesChanged = false;
        renumberings = 0;
        staleCells.clear();
        rowTotals.clear();
        columnTotals.clear();
        grandTotal = 0;
        rowCount = columnCount = layerCount = 0;
    }
};

// The attributes and category engines of the three dimensions, as the counting uses them.
struct vl_CBreakdownAnalysisEngine::SDimensions {
    vl_CAttributeReference row;
    vl_CAttributeReference column;
    vl_CAttributeReference layer;
    // Without an engine the dimension has the extent 1 and the code 0 for each case, so it folds
    // into a single position instead of stopping the count.
    vl_CNominalAnalysisEngine* rowEngine = nullptr;
    vl_CNominalAnalysisEngine* columnEngine = nullptr;
    vl_CNominalAnalysisEngine* layerEngine = nullptr;
};

std::unique_ptr<vl_CAnalysisEngine> vl_CBreakdownAnalysisEngine::Create(Owner owner)
{
    return std::make_unique<vl_CBreakdownAnalysisEngine>(owner);
}

vl_CBreakdownAnalysisEngine::vl_CBreakdownAnalysisEngine(Owner owner)
    : vl_CAnalysisEngine(owner), mImpl(std::make_unique<SImpl>(this))
{
    // An owner may have no scope; the engine then runs without hearing of global values. An added
    // or removed value makes ReceiveNotification rebind the formulas, because an identifier in
    // them may have gained or lost what it names.
    if (vl_MGlobalValueScope* scope = vl_MGlobalValueScopeLookup::Get().FindScope(owner)) {
        ListenTo(scope, kNotifyGlobalValueAdded);
        ListenTo(scope, kNotifyGlobalValueRemoved);
        ListenTo(scope, kNotifyGlobalValueRenamed);
    }
}

vl_CBreakdownAnalysisEngine::~vl_CBreakdownAnalysisEngine()
{
    // The formulas' namespaces read the cell node, so they go before it.
    DeleteAllFormulas();
    mImpl->cellFormulas.Clear(this);
    mImpl.reset();
}

// --- Engine overrides

int32_t vl_CBreakdownAnalysisEngine::GetCaseCount() const
{
    // Counting is a cache: the const query brings it up to date as every other query does.
    const_cast<vl_CBreakdownAnalysisEngine*>(this)->Update();
    // The number of cases that have a cell, which is less than the node's case count when some
    // lack a category or a required value.
    return mImpl->grandTotal;
}

void vl_CBreakdownAnalysisEngine::SetCaseDataNode(vl_CCaseDataNode* node)
{
    vl_CAnalysisEngine::SetCaseDataNode(node);
    InvalidateGrid();
}

void vl_CBreakdownAnalysisEngine::NodeChanged()
{
    InvalidateGrid();
    vl_CAnalysisEngine::NodeChanged();
}

void vl_CBreakdownAnalysisEngine::SetAttributes(const std::vector<SAttributeEntry>& entries)
{
    InvalidateGrid();
    vl_CAnalysisEngine::SetAttributes(entries);
}

void vl_CBreakdownAnalysisEngine::SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t index)
{
    vl_CAnalysisEngine::SetAttribute(role, reference, index);
    InvalidateGrid();
}

void vl_CBreakdownAnalysisEngine::PutAttribute(const vl_CAttributeReference& reference, int32_t role, int32_t index)
{
    InvalidateGrid();
    vl_CAnalysisEngine::PutAttribute(reference, role, index);
}

void vl_CBreakdownAnalysisEngine::SetCategoryEngine(int32_t selector, vl_CNominalAnalysisEngine* engine)
{
    if (selector < 0 || selector >= kSelectorCount)
        return;
    mImpl->engines[static_cast<size_t>(selector)] = engine;
    mImpl->engineNotifiers[static_cast<size_t>(selector)] = engine;
    // The same engine may be set again or serve two selectors. The test keeps this engine from
    // registering with it twice.
    if (engine != nullptr && !engine->HasReceiver(this, kNotifyEngineChanged)) {
        ListenTo(engine, kNotifyEngineChanged);
        ListenTo(engine, kNotifyNominalCategoriesChanged);
        ListenTo(engine, kNotifyNotifierDying);
    }
    InvalidateGrid();
}

bool vl_CBreakdownAnalysisEngine::HasActiveNode()
{
    const SImpl& d = *mImpl;
    // A layer engine alone does not make the node active: there must be something to split rows or
    // columns by. With none of these three engines, Update takes the single-cell path instead.
    return vl_CAnalysisEngine::HasActiveNode() &&
           (d.engines[kRowSelector] != nullptr || d.engines[kColumnSelector] != nullptr ||
            d.engines[kAlternateColumnSelector] != nullptr);
}

bool vl_CBreakdownAnalysisEngine::HasSecondarySplit()
{
    vl_CNominalAnalysisEngine* alternate = mImpl->engines[kAlternateColumnSelector];
    return alternate != nullptr && !alternate->HasNoCategories();
}

void vl_CBreakdownAnalysisEngine::LetCategoryEnginesHearFirst(qel_CNotification& notification)
{
    for (size_t selector = 0; selector < mImpl->engines.size(); ++selector)
        HearFirst(notification, mImpl->engines[selector]);
}

void vl_CBreakdownAnalysisEngine::ReceiveNotification(qel_CNotification& notification)
{
    SImpl& d = *mImpl;
    const uint32_t code = notification.GetCode();
    // The changed cases are noted against the categories after the change.
    if (code != kNotifyNotifierDying)
        LetCategoryEnginesHearFirst(notification);
    // For changes after which a name may stand for something else. Required references are
    // resolved again before the cells' formulas rebind their identifiers, and the grid is
    // recounted because the required attributes decide which cases count.
    const auto rebindAll = [this, &d] {
        qel_CChangeBatchScope batch(this);
        InvalidateAll();
        ResolveRequired();
        RebindCellFormulas();
        d.valuesValid = false;
    };
    switch (code) {
    case kNotifyCasesInserted:
    case kNotifyCasesRemoved:
    case kNotifyCaseValuesChanged:
        // A false return means the change could not be followed case by case, and the next Update
        // counts the whole node anew.
        if (!NoteCaseChange(notification))
            InvalidateAll();
        break;
    case kNotifyCategoryOrder:
    case kNotifyFilterChanged:
    case kNotifyNominalCategoriesChanged:
        InvalidateAll();
        break;
    // The removed attribute may be one of the required ones, so they are all unbound first.
    // ResolveRequired, called from rebindAll, then binds again those that the node still knows.
    case kNotifyAllCleared:
    case kNotifyAttributeRemoved:
        for (vl_CAttributeReference& reference : d.requiredAttributes)
            reference.Unbind();
        rebindAll();
        break;
    case kNotifyGlobalValueAdded:
    case kNotifyGlobalValueRemoved:
    case kNotifyAttributeAdded:
        rebindAll();
        break;
    case kNotifyCategoriesSwapped:
        SwapCategories(notification);
        break;
    case kNotifyIdentifierNameChanged:
        Notify(kNotifyFormulasChanged);
        break;
    // The cells keep their cases, since what the formulas refer to has no part in the counting;
    // only the values are computed again.
    case kNotifyNamespaceChanged:
        d.valuesValid = false;
        break;
    case kNotifyAttributeRenamed:
        ResolveRequired();
        break;
    // The cases stay in their cells and only their selected flags are out of date, so
    // RefreshSelection is enough and no recount follows.
    case kNotifySelectionChanged:
        d.selectionValid = false;
        break;
    // The sender may be one of the category engines. Its slot must be emptied before anything
    // calls Update, which would use the pointer.
    case kNotifyNotifierDying: {
        InvalidateAll();
        qel_MNotifier* sender = notification.GetSender();
        for (const int32_t selector : {kRowSelector, kColumnSelector, kAlternateColumnSelector, kLayerSelector}) {
            // Compared with the notifier pointer stored at SetCategoryEngine, so that nothing has
            // to be converted from, or asked of, an engine that is going away.
            if (sender != nullptr && sender == d.engineNotifiers[static_cast<size_t>(selector)]) {
                d.engines[static_cast<size_t>(selector)] = nullptr;
                d.engineNotifiers[static_cast<size_t>(selector)] = nullptr;
                break;
            }
        }
        RebindCellFormulas();
        d.valuesValid = false;
        break;
    }
    default:
        break;
    }
    // The base class hears last, when the flags here are already down, so a query made from its
    // handling does not get the old grid as valid.
    vl_CAnalysisEngine::ReceiveNotification(notification);
}

// Marks only and frees nothing; ClearGrid empties the cells at the next count. Waiting case
// changes are dropped too, because a full recount sees those cases anyway, and their numbers may
// mean nothing after a change of node.
void vl_CBreakdownAnalysisEngine::InvalidateGrid()
{
    SImpl& d = *mImpl;
    d.gridValid = false;
    d.selectionValid = false;
    d.valuesValid = false;
    d.caseCellsValid = false;
    d.changedCases.clear();
    d.casesChanged = false;
    d.renumberings = 0;
    d.staleCells.clear();
}

// For changes that may also alter what the cells' formula copies refer to. InvalidateGrid alone
// keeps the copies and just has them evaluated again.
void vl_CBreakdownAnalysisEngine::InvalidateAll()
{
    InvalidateGrid();
    mImpl->cellFormulasValid = false;
}

bool vl_CBreakdownAnalysisEngine::IsGridValid() const
{
    return mImpl->gridValid && !mImpl->casesChanged;
}
bool vl_CBreakdownAnalysisEngine::IsSelectionValid() const { return mImpl->selectionValid; }
uint32_t vl_CBreakdownAnalysisEngine::GetGridGeneration() const { return mImpl->gridGeneration; }

// Reads the grid as last counted, without Update, and gives null for a place outside it. The
// pointer lasts until the grid is replaced; IsGridValid and GetGridGeneration tell whether it is
// still current.
const vl_SBreakdownCell* vl_CBreakdownAnalysisEngine::GetCellAt(int32_t row, int32_t column, int32_t layer) const
{
    const vl_SBreakdownGrid& grid = mImpl->Grid();
    return grid.HasCell(row, column, layer) ? &grid.GetCell(row, column, layer) : nullptr;
}
bool vl_CBreakdownAnalysisEngine::AreValuesValid() const
{
    // Stale cells count against it: valuesValid may be true for the rest of the grid while a few
    // cells wait to be evaluated.
    return mImpl->valuesValid && mImpl->staleCells.empty();
}
bool vl_CBreakdownAnalysisEngine::AreCellFormulasValid() const { return mImpl->cellFormulasValid; }

void vl_CBreakdownAnalysisEngine::SwapCategories(qel_CNotification& notification)
{
    const auto* swap = dynamic_cast<const vl_CSwapCategoriesNtfn*>(&notification);
    if (swap == nullptr)
        return;
    SImpl& d = *mImpl;
    const vl_CCategorization* categorization = swap->GetCategorization();
    // An engine is concerned if its custom categorization is the very object the notification
    // names, compared by address. A swap in a categorization that none of the three engines uses
    // is ignored.
    const auto isOf = [categorization](vl_CNominalAnalysisEngine* engine) {
        return engine != nullptr && categorization != nullptr && engine->GetCustomCategorization() == categorization;
    };
    const bool isRow = isOf(d.engines[kRowSelector]);
    const bool isColumn = isOf(d.engines[kColumnSelector]);
    const bool isLayer = isOf(d.engines[kLayerSelector]);
    if (!isRow && !isColumn && !isLayer)
        return;
    // Trading two rows, columns or layers of the counted grid gives what a recount would, since
    // the same cases stay together and just their position changes. The node is not walked.
    const int32_t a = swap->GetFirstPosition();
    const int32_t b = swap->GetSecondPosition();
    if (d.grid) {
        if (isRow || (d.grid->mRowCount > 1 && d.grid->mColumnCount == 1))
            d.grid->SwapRows(a, b);
        else if (isColumn)
            d.grid->SwapColumns(a, b);
        else
            d.grid->SwapLayers(a, b);
        d.ComputeTotals();
        ++d.gridGeneration;
        // The cells moved under the cases' cell numbers: a later change counts anew.
        d.caseCellsValid = false;
    }
    // Sent even when no grid has been counted yet, since the order of the category names has
    // changed for the receivers as well.
    Notify(kNotifyNominalCategoriesChanged);
}

// --- Grid

void vl_CBreakdownAnalysisEngine::FetchDimensions(SDimensions& dims)
{
    SImpl& d = *mImpl;
    GetAttribute(kRolePrimary, dims.column);
    GetAttribute(kRoleSecond, dims.row);
    GetAttribute(kRoleLayer, dims.layer);
    dims.columnEngine = d.engines[kColumnSelector];
    dims.rowEngine = d.engines[kRowSelector];
    dims.layerEngine = d.engines[kLayerSelector];
    // An unbound primary role hands the column over to the legend role and its engine. This is
    // decided before the node checks the references, so a bound primary that the node cannot
    // resolve ends as an unbound column and does not switch to the legend.
    if (!dims.column.IsBound()) {
        GetAttribute(kRoleLegend, dims.column);
        dims.columnEngine = d.engines[kAlternateColumnSelector];
    }
    // A reference that fails is unbound in the caller's copy only; the engine's own attribute list
    // stays as it was.
    if (vl_CCaseDataNode* node = GetCaseDataNode()) {
        for (vl_CAttributeReference* reference : {&dims.row, &dims.column, &dims.layer})
            if (!node->ValidateReference(*reference))
                reference->Unbind();
    }
}

// Must run before RequiredValuesFinite is asked about cases, as PrepareClassifier and
// RunSingleCell do. Without a node it changes nothing, and RequiredValuesFinite then refuses the
// cases itself.
void vl_CBreakdownAnalysisEngine::ResolveRequired()
{
    // A reference the node cannot resolve is unbound (name kept): one still bound to
    // another node's attribute must not be read through this node.
    if (vl_CCaseDataNode* node = GetCaseDataNode())
        for (vl_CAttributeReference& reference : mImpl->requiredAttributes)
            if (!node->ValidateReference(reference))
                reference.Unbind();
}

bool vl_CBreakdownAnalysisEngine::RequiredValuesFinite(int32_t caseIndex) const
{
    const vl_CCaseDataNode* node = GetCaseDataNode();
    for (const vl_CAttributeReference& reference : mImpl->requiredAttributes) {
        // An unbound reference fails the case just as a missing number does. With no required
        // attributes the loop does not run and the answer is true, even without a node.
        if (node == nullptr || !reference.IsBound() || !std::isfinite(node->GetNumber(caseIndex, reference)))
            return false;
    }
    return true;
}

// What filing a case into its cell needs, gathered once per walk: the dimensions with
// their presence tests, each engine's category table and a copy of the selection.
struct vl_CBreakdownAnalysisEngine::SClassifier {
    using CCellLookup = vl_CNominalAnalysisEngine::CCellLookup;
    // Whether a bound dimension's attribute has a value slot at a case: always, for a
    // complete node and attribute (as an analysis cursor tells).
    struct SPresence {
        // Points into the dims of the same classifier, which is why a classifier cannot be copied:
        // the copy would read the attributes of the first one.
        const vl_CAttributeReference* reference;
        bool complete;
    };

    SDimensions dims;
    std::vector<SPresence> dimensions;
    // Lets the walk skip the presence tests altogether when no bound dimension can have gaps.
    bool everyComplete = true;
    // A copy, so that a callback that changes the node's selection during the walk does not alter
    // the flags of the cases still to come.
    qel_CIndexSet selection;
    bool anySelected = false;
    bool anyRequired = false;
    std::optional<CCellLookup> rowCells, columnCells, layerCells;

    SClassifier() = default;
    // The presence tests point into dims.
    SClassifier(const SClassifier&) = delete;
    SClassifier& operator=(const SClassifier&) = delete;
};

// Returns false when there is nothing to walk: no active node, no cases or no bound dimension. The
// classifier may then be partly filled and must not be used. Bindings are refreshed first, because
// everything gathered after that depends on them.
bool vl_CBreakdownAnalysisEngine::PrepareClassifier(SClassifier& k)
{
    RefreshBindings();
    vl_CCaseDataNode* node = GetCaseDataNode();
    if (!HasActiveNode() || node == nullptr || node->GetCaseCount() <= 0)
        return false;
    SDimensions& dims = k.dims;
    FetchDimensions(dims);
    if (const qel_CIndexSet* current = node->GetSelection())
        k.selection = *current;
    // Unbound dimensions are left out here and get no lookup below, so they neither exclude a case
    // nor split the table.
    for (const vl_CAttributeReference* reference : {&dims.row, &dims.column, &dims.layer}) {
        if (reference->IsBound()) {
            k.dimensions.push_back({reference, node->IsComplete() && node->IsAttributeComplete(*reference)});
            k.everyComplete = k.everyComplete && k.dimensions.back().complete;
        }
    }
    // Comes before anyRequired is used in a walk. Unbinding does not shorten the list, so an
    // attribute that cannot be resolved still counts as required and excludes the cases.
    ResolveRequired();
    k.anySelected = !k.selection.IsEmpty();
    k.anyRequired = !mImpl->requiredAttributes.empty();
    // The joint walk stops only where a dimension has a value: without a bound one, nowhere.
    if (k.dimensions.empty())
        return false;
    // Each engine brings its categories up to date once; the walk then reads the case
    // codes from their tables, not through an engine call per case.
    if (dims.row.IsBound() && dims.rowEngine != nullptr)
        k.rowCells = dims.rowEngine->GetCellLookup();
    if (dims.column.IsBound() && dims.columnEngine != nullptr)
        k.columnCells = dims.columnEngine->GetCellLookup();
    if (dims.layer.IsBound() && dims.layerEngine != nullptr)
        k.layerCells = dims.layerEngine->GetCellLookup();
    return true;
}

// The one rule for whether a case belongs to the table, shared by the full walk and by
// ClassifyCase. Refiling compares the result of the one with places stored by the other, so the
// two must not drift apart.
bool vl_CBreakdownAnalysisEngine::IsCaseCounted(const SClassifier& k, int32_t i, int32_t r, int32_t c,
                                                int32_t l) const
{
    // Only dimensions that may have gaps are asked for a value at the case. A missing value
    // excludes the case even if its engine's table gives a code for it.
    if (!k.everyComplete) {
        const vl_CCaseDataNode* node = GetCaseDataNode();
        for (const SClassifier::SPresence& dimension : k.dimensions)
            if (!dimension.complete && !node->HasValue(i, *dimension.reference))
                return false;
    }
    // The code -1 means that the case has no category in that dimension. The required numbers are
    // read last, so that a case already excluded costs no reads from the node.
    return r != -1 && c != -1 && l != -1 && !(k.anyRequired && !RequiredValuesFinite(i));
}

// Calls f with row, column, layer, case index and selected flag for each counted case, in
// ascending case order. The codes are not held to the grid's extents, so a callback that indexes
// cells must check them first, as Update does.
template <class F>
void vl_CBreakdownAnalysisEngine::WalkCases(F&& f)
{
    SClassifier k;
    if (!PrepareClassifier(k))
        return;
    using CCellLookup = SClassifier::CCellLookup;
    // The codes come a block at a time from each engine's table.
    constexpr int32_t kBlock = 512;
    // Fixed arrays on the stack, filled again for each block, so that the walk's memory does not
    // grow with the number of cases.
    int32_t rowCodes[kBlock];
    int32_t columnCodes[kBlock];
    int32_t layerCodes[kBlock];
    // A dimension without a lookup gets the code 0 throughout, which files its cases in the first
    // row, column or layer.
    const auto fill = [](const std::optional<CCellLookup>& cells, int32_t first, int32_t count, int32_t* out) {
        if (cells)
            cells->Fill(first, count, out);
        else
            std::fill(out, out + count, 0);
    };
    const int32_t n = GetCaseDataNode()->GetCaseCount();
    for (int32_t first = 0; first < n; first += kBlock) {
        // The last block may be shorter: 1000 cases are read as 512 and then 488.
        const int32_t count = std::min(kBlock, n - first);
        fill(k.rowCells, first, count, rowCodes);
        fill(k.columnCells, first, count, columnCodes);
        fill(k.layerCells, first, count, layerCodes);
        for (int32_t j = 0; j < count; ++j) {
            const int32_t i = first + j;
            // Complete dimensions and nothing required: the codes alone decide.
            const bool counted = k.everyComplete && !k.anyRequired
                                     ? rowCodes[j] != -1 && columnCodes[j] != -1 && layerCodes[j] != -1
                                     : IsCaseCounted(k, i, rowCodes[j], columnCodes[j], layerCodes[j]);
            if (counted)
                f(rowCodes[j], columnCodes[j], layerCodes[j], i, k.anySelected && k.selection.Contains(i));
        }
    }
}

// Files a single case by the rules of WalkCases and returns a cell index, kNotCounted or
// kCountedOutside. It relies on rowCount, columnCount and layerCount being those of the current
// grid, which ApplyCaseChanges checks before it starts.
int32_t vl_CBreakdownAnalysisEngine::ClassifyCase(const SClassifier& k, int32_t i) const
{
    const auto code = [i](const std::optional<SClassifier::CCellLookup>& cells) {
        int32_t out = 0;
        if (cells)
            cells->Fill(i, 1, &out);
        return out;
    };
    const int32_t r = code(k.rowCells);
    const int32_t c = code(k.columnCells);
    const int32_t l = code(k.layerCells);
    if (!IsCaseCounted(k, i, r, c, l))
        return kNotCounted;
    const SImpl& d = *mImpl;
    if (r >= d.rowCount || c >= d.columnCount || l >= d.layerCount)
        return kCountedOutside;
    // In a grid of 3 rows, 4 columns and 2 layers, row 1, column 2, layer 1 is the element (1 * 4
    // + 2) * 2 + 1 = 13. The counting walk and the ordering of the grid's cells use the same
    // formula.
    return (r * d.columnCount + c) * d.layerCount + l;
}

// Takes a change of cases into the grid's bookkeeping without recounting. True means it was noted
// and the next Update will file the cases; false means that the caller must invalidate, which also
// resets whatever was noted before. It gives up when the grid is not a current one with known case
// places.
bool vl_CBreakdownAnalysisEngine::NoteCaseChange(const qel_CNotification& notification)
{
    SImpl& d = *mImpl;
    const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
    vl_CCaseDataNode* node = GetCaseDataNode();
    // Inside a batch the category engines count anew once it ends, and so does the grid.
    if (change == nullptr || node == nullptr || notification.GetSender() != static_cast<qel_MNotifier*>(node) ||
        !d.gridValid || !d.caseCellsValid || !d.grid || IsInChangeBatch())
        return false;
    // The number of cases as filed before this change. With 1000 known, the cost test below lets
    // 133 waiting cases through, since 8 * 133 = 1064 = 1000 + 64, and sends 134 to a recount. The
    // added 64 keeps a very small table from being recounted at each edit.
    const int64_t known = static_cast<int64_t>(d.caseCells.size());
    const int64_t first = change->GetFirst();
    const int64_t count = change->GetCount();
    const uint32_t code = notification.GetCode();
    // Inserted cases need just a starting place, and one right after the last known case is
    // allowed. Changed or removed cases must lie wholly within the known ones.
    const int64_t end = code == kNotifyCasesInserted ? first : first + count;
    // A change of every case is how a collection says its categorizations moved.
    if (first < 0 || count <= 0 || end > known || (code != kNotifyCasesInserted && count == known))
        return false;
    // Past an eighth of the cases, filing them one by one costs more than counting anew; so
    // do many insertions or removals in a row (a reclassifying filter's runs), each of
    // which renumbers every cell.
    if (8 * (static_cast<int64_t>(d.changedCases.size()) + count) > known + 64)
        return false;
    // The ninth insertion or removal since the last update gives up. The count starts again at 0
    // once the grid is invalidated or ApplyCaseChanges runs.
    if (code != kNotifyCaseValuesChanged && ++d.renumberings > 8)
        return false;
    const auto at = static_cast<size_t>(first);
    const auto span = static_cast<size_t>(count);
    // No test can fail from here on: the steps below edit several lists that must stay in the same
    // numbering, so they have to be carried out together.
    d.casesChanged = true;
    // Moves the indices at or above a limit. Two cases inserted at 5 turn case 5 into 7; with
    // cases 5 and 6 removed, the limit is 7 and case 7 turns into 5.
    const auto shiftAbove = [](std::vector<int32_t>& cases, int64_t from, int64_t delta) {
        for (int32_t& i : cases)
            if (i >= from)
                i = static_cast<int32_t>(i + delta);
    };
    if (code == kNotifyCaseValuesChanged) {
        for (int64_t i = first; i < end; ++i)
            d.changedCases.push_back(static_cast<int32_t>(i));
        return true;
    }
    std::vector<int32_t>& counted = d.countedCases;
    if (code == kNotifyCasesInserted) {
        // The new entries push the later ones up, so that caseCells stays indexed by the node's
        // present numbers. They start as not counted, and filing them later is what puts them into
        // cells and into countedCases.
        d.caseCells.insert(d.caseCells.begin() + static_cast<std::ptrdiff_t>(at), span, kNotCounted);
        for (vl_SBreakdownCell& cell : d.grid->mCells)
            cell.ShiftCases(static_cast<int32_t>(first), static_cast<int32_t>(count));
        // The older indices are moved before the new ones are appended below. The other way round,
        // the new cases would be shifted along with the rest.
        shiftAbove(counted, first, count);
        shiftAbove(d.changedCases, first, count);
        for (int64_t i = first; i < first + count; ++i)
            d.changedCases.push_back(static_cast<int32_t>(i));
    } else {
        // The removed cases leave their cells now: the node no longer numbers them.
        for (size_t i = at; i < at + span; ++i) {
            // A negative place means that the case has no cell to leave. A cell that loses a case
            // is marked stale, since its formulas may have read that case.
            const int32_t place = d.caseCells[i];
            if (place >= 0) {
                d.grid->mCells[static_cast<size_t>(place)].RemoveCase(static_cast<int32_t>(i));
                d.staleCells.push_back(static_cast<size_t>(place));
            }
        }
        // Comes after the loop above, which still needs the places of the removed cases.
        d.caseCells.erase(d.caseCells.begin() + static_cast<std::ptrdiff_t>(at),
                          d.caseCells.begin() + static_cast<std::ptrdiff_t>(at + span));
        for (vl_SBreakdownCell& cell : d.grid->mCells)
            cell.ShiftCases(static_cast<int32_t>(end), static_cast<int32_t>(-count));
        // The removed indices must go before the later ones move down, or a shifted case could not
        // be told from a removed one with the same number.
        counted.erase(std::remove_if(counted.begin(), counted.end(),
                                     [first, end](int32_t i) { return i >= first && i < end; }),
                      counted.end());
        shiftAbove(counted, end, -count);
        d.changedCases.erase(std::remove_if(d.changedCases.begin(), d.changedCases.end(),
                                            [first, end](int32_t i) { return i >= first && i < end; }),
                             d.changedCases.end());
        shiftAbove(d.changedCases, end, -count);
        // Removals are final here and not at the next Update, so the totals, the largest cell and
        // the generation follow at once. Inserted and changed cases wait for ApplyCaseChanges,
        // which does this for them.
        d.ComputeTotals();
        d.ComputeMaxCellCount();
        ++d.gridGeneration;
    }
    return true;
}

// Moves the noted cases from their old cells to their new ones and marks those cells for
// evaluation. If the categories or the shape changed meanwhile, it invalidates the grid, and
// Update goes on to count anew.
void vl_CBreakdownAnalysisEngine::ApplyCaseChanges()
{
    SImpl& d = *mImpl;
    // Cleared before the engines are updated, so that an Update reached through their
    // notifications does not enter this method again.
    d.casesChanged = false;
    d.renumberings = 0;
    // An engine that finds its categories changed says so ('NMcc'), and the grid is then
    // counted anew.
    for (vl_CNominalAnalysisEngine* engine : d.engines)
        if (engine != nullptr)
            engine->Update();
    // An engine that reported changed categories has had the grid invalidated through
    // ReceiveNotification. The waiting cases went with it, and there is nothing left to file.
    if (!d.gridValid)
        return;
    std::vector<int32_t> changed = std::move(d.changedCases);
    d.changedCases.clear();
    SClassifier k;
    vl_CCaseDataNode* node = GetCaseDataNode();
    const auto extent = [](vl_CNominalAnalysisEngine* engine) {
        return engine == nullptr ? 1 : std::max(1, engine->GetCategoryCount());
    };
    // Stored places mean something only if the node has as many cases as were filed and each
    // dimension still has its extent. With 4 columns become 5, for example, element 13 would be
    // another cell, so a difference sends everything to a recount.
    if (!d.grid || !d.caseCellsValid || node == nullptr ||
        node->GetCaseCount() != static_cast<int32_t>(d.caseCells.size()) ||
        !PrepareClassifier(k) || extent(k.dims.rowEngine) != d.rowCount ||
        extent(k.dims.columnEngine) != d.columnCount || extent(k.dims.layerEngine) != d.layerCount) {
        InvalidateAll();
        return;
    }
    // A case may have been noted by several changes; sorted and made unique, it is filed once.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    std::vector<vl_SBreakdownCell>& cells = d.grid->mCells;
    std::vector<int32_t>& counted = d.countedCases;
    bool moved = false;
    for (const int32_t i : changed) {
        // A reference into caseCells, so that the assignment at the end of the loop records the
        // new place. The old place has to be read before that.
        int32_t& place = d.caseCells[static_cast<size_t>(i)];
        const int32_t now = ClassifyCase(k, i);
        if (now == place) {
            // Same cell: its values may read the changed case.
            if (place >= 0)
                d.staleCells.push_back(static_cast<size_t>(place));
            continue;
        }
        // Also set when a case passes between not counted and counted outside. The totals then
        // come out the same, but the list of counted cases has changed.
        moved = true;
        if (place >= 0) {
            cells[static_cast<size_t>(place)].RemoveCase(i);
            d.staleCells.push_back(static_cast<size_t>(place));
        }
        if (now >= 0) {
            cells[static_cast<size_t>(now)].InsertCase(i, k.anySelected && k.selection.Contains(i));
            d.staleCells.push_back(static_cast<size_t>(now));
        }
        // The list is ascending, so this finds the case itself if it was counted, or else the spot
        // where it belongs. A case going from outside the grid into a cell was counted and still
        // is: it gains a cell while this list stays as it is.
        const auto it = std::lower_bound(counted.begin(), counted.end(), i);
        const bool wasCounted = place != kNotCounted;
        if (wasCounted && now == kNotCounted)
            counted.erase(it);
        else if (!wasCounted && now != kNotCounted)
            counted.insert(it, i);
        place = now;
    }
    // If each case stayed in its cell, the counts are unchanged and the generation is not raised;
    // only the stale cells need new values.
    if (moved) {
        d.ComputeTotals();
        ++d.gridGeneration;
    }
    d.ComputeMaxCellCount();
}

void vl_CBreakdownAnalysisEngine::DoToEachCase(vl_UBreakdown::vl_CDoToEachCaseFunc& func)
{
    // Walks the node afresh and does not read the grid's cells, so it also visits the cases
    // counted outside the grid and does not depend on gridValid.
    WalkCases([&func](int32_t r, int32_t c, int32_t l, int32_t i, bool selected) { func(r, c, l, i, selected); });
}

namespace {

// Raises the count to the case count of each cell it is shown.
class CGetMaxCellCountFunc : public vl_UBreakdown::vl_CDoToCellFunc {
public:
    // Writes through to the caller's variable, which the caller must have set to a starting value;
    // Update sets it to 0 first.
    explicit CGetMaxCellCountFunc(int32_t& largest) : mLargest(largest) {}
    void operator()(int32_t, int32_t, vl_SBreakdownCell& cell) override
    {
        mLargest = std::max(mLargest, cell.GetCaseCount());
    }

private:
    int32_t& mLargest;
};

// Adds or toggles each case in a set.
class CSelectCaseFunc : public vl_UBreakdown::vl_CDoToEachCaseFunc {
public:
    CSelectCaseFunc(qel_CIndexSet& set, bool toggle) : mSet(set), mToggle(toggle) {}
    void operator()(int32_t, int32_t, int32_t, int32_t caseIndex, bool) override
    {
        if (mToggle)
            mSet.Toggle(caseIndex);
        else
            mSet.Add(caseIndex);
    }

private:
    qel_CIndexSet& mSet;
    bool mToggle;
};

} // namespace

// Brings the grid and the selected flags up to date, doing the least that is needed: nothing,
// filing the noted cases, refreshing flags or a full count. Most queries call it, so it must
// return at once when both flags are up. That early return also keeps the calls it makes to itself
// through DoToEachCell from looping.
void vl_CBreakdownAnalysisEngine::Update()
{
    SImpl& d = *mImpl;
    if (d.gridValid && d.casesChanged)
        ApplyCaseChanges();
    if (d.gridValid && d.selectionValid)
        return;
    // Without an engine to split rows or columns, the table is one cell. If that path finds no
    // connected node, the grid stays invalid and the recount below leaves it empty.
    if (d.engines[kRowSelector] == nullptr && d.engines[kColumnSelector] == nullptr &&
        d.engines[kAlternateColumnSelector] == nullptr)
        RunSingleCell();
    if (!d.gridValid) {
        // The old grid is put aside before the bindings are refreshed, so an exit for lack of an
        // active node leaves no old counts behind.
        d.ClearGrid();
        RefreshBindings();
        if (!HasActiveNode()) {
            d.spareGrid.reset();
            return;
        }
        SDimensions dims;
        FetchDimensions(dims);
        // A dimension without an engine, or whose engine has no categories, still has one
        // position, so the grid is never 0 wide.
        const auto extent = [](vl_CNominalAnalysisEngine* engine) {
            return engine == nullptr ? 1 : std::max(1, engine->GetCategoryCount());
        };
        d.rowCount = extent(dims.rowEngine);
        d.columnCount = extent(dims.columnEngine);
        d.layerCount = extent(dims.layerEngine);
        // Reuse requires the same three extents, not merely the same number of cells: 2 by 6 and 3
        // by 4 both have 12 cells but number them differently.
        if (d.spareGrid && d.spareGrid->mRowCount == d.rowCount && d.spareGrid->mColumnCount == d.columnCount &&
            d.spareGrid->mLayerCount == d.layerCount)
            d.grid = std::move(d.spareGrid);
        else
            d.grid = std::make_unique<vl_SBreakdownGrid>(d.rowCount, d.columnCount, d.layerCount);
        d.spareGrid.reset();
        // The counting walk with the increment: each case into its cell (element
        // (r × columns + c) × layers + l) and into the table's case list.
        std::vector<vl_SBreakdownCell>& cells = d.grid->mCells;
        std::vector<int32_t>& counted = d.countedCases;
        std::vector<int32_t>& caseCells = d.caseCells;
        // Starts with each case as not counted, because the walk passes over excluded cases
        // without reporting them.
        caseCells.assign(static_cast<size_t>(std::max(GetCaseDataNode()->GetCaseCount(), 0)), kNotCounted);
        // Room for every case in the table's list, and for an even share in each cell: the
        // lists grow far less often while the walk fills them.
        counted.reserve(caseCells.size());
        for (vl_SBreakdownCell& cell : cells)
            cell.mCases.reserve(caseCells.size() / cells.size());
        const int32_t rowCount = d.rowCount;
        const int32_t columnCount = d.columnCount;
        const int32_t layerCount = d.layerCount;
        WalkCases([&](int32_t row, int32_t column, int32_t layer, int32_t i, bool selected) {
            int32_t place = kCountedOutside;
            if (row < rowCount && column < columnCount && layer < layerCount) {
                place = (row * columnCount + column) * layerCount + layer;
                cells[static_cast<size_t>(place)].AddCase(i, selected);
            }
            // Recorded for cases outside the grid as well, so that a later change can tell them
            // from cases that were not counted.
            caseCells[static_cast<size_t>(i)] = place;
            counted.push_back(i);
        });
        d.caseCellsValid = true;
        d.ComputeTotals();
        ++d.gridGeneration;
        // Must be set before DoToEachCell below, which calls Update again; with the grid still
        // marked invalid, that call would start another count.
        d.gridValid = true;
        // The counting walk filed every case with its selected flag as the node has it now.
        d.selectionValid = true;
        d.maxCellCount = 0;
        // This walk brings the formula values up to date.
        CGetMaxCellCountFunc largest(d.maxCellCount);
        // Visits the first layer only, so the maximum covers the same cells as
        // ComputeMaxCellCount. On the way in, it evaluates the formulas of all layers.
        DoToEachCell(largest);
        d.gridValid = true;
        d.selectionValid = true;
        return;
    }
    if (!d.selectionValid)
        RefreshSelection();
}

// Sets the flag of each filed case from the node's current selection. Without a node or a
// selection the set is empty and the flags are cleared. Cases stay in their cells, so counts and
// totals hold.
void vl_CBreakdownAnalysisEngine::RefreshSelection()
{
    SImpl& d = *mImpl;
    qel_CIndexSet selection;
    if (const vl_CCaseDataNode* node = GetCaseDataNode())
        if (const qel_CIndexSet* current = node->GetSelection())
            selection = *current;
    if (d.grid)
        for (vl_SBreakdownCell& cell : d.grid->mCells)
            for (size_t k = 0; k < cell.mCases.size(); ++k)
                cell.SetSelected(k, selection.Contains(cell.mCases[k].mCaseIndex));
    d.selectionValid = true;
}

// The table with no split: one cell holding the cases whose required numbers are finite. It does
// not fill caseCells, so NoteCaseChange declines and a change of cases leads to a recount here.
// Formula values are not computed on this path but when a caller asks for them.
void vl_CBreakdownAnalysisEngine::RunSingleCell()
{
    SImpl& d = *mImpl;
    if (d.gridValid) {
        if (!d.selectionValid)
            RefreshSelection();
        return;
    }
    d.ClearGrid();
    d.spareGrid.reset();
    vl_CCaseDataNode* node = GetCaseDataNode();
    // Leaves gridValid false, so that a node set or connected later is counted at the next Update.
    if (node == nullptr || !node->IsConnected())
        return;
    d.grid = std::make_unique<vl_SBreakdownGrid>(1, 1, 1);
    d.rowCount = d.columnCount = d.layerCount = 1;
    const int32_t n = node->GetCaseCount();
    ResolveRequired();
    const qel_CIndexSet* selection = node->GetSelection();
    vl_SBreakdownCell& cell = d.grid->GetCell(0, 0, 0);
    for (int32_t k = 0; k < n; ++k)
        if (RequiredValuesFinite(k))
            cell.AddCase(k, selection != nullptr && selection->Contains(k));
    // Taken from the cell and not from the node's count, since required attributes may have kept
    // cases out.
    d.countedCases.reserve(cell.mCases.size());
    for (const vl_SBreakdownCell::SEntry& entry : cell.mCases)
        d.countedCases.push_back(entry.mCaseIndex);
    d.ComputeTotals();
    ++d.gridGeneration;
    d.maxCellCount = n;
    d.gridValid = true;
    d.selectionValid = true;
}

int32_t vl_CBreakdownAnalysisEngine::GetRowCount()
{
    Update();
    return mImpl->rowCount;
}

int32_t vl_CBreakdownAnalysisEngine::GetColumnCount()
{
    Update();
    return mImpl->columnCount;
}

int32_t vl_CBreakdownAnalysisEngine::GetLayerCount()
{
    Update();
    return mImpl->layerCount;
}

vl_CNominalAnalysisEngine* vl_CBreakdownAnalysisEngine::GetCategoryEngine(int32_t selector) const
{
    return selector >= 0 && selector < kSelectorCount ? mImpl->engines[static_cast<size_t>(selector)] : nullptr;
}

// The number of positions the dimension takes in the grid, by the same rule as the extents in
// Update: 1 for a missing engine or one without categories.
int32_t vl_CBreakdownAnalysisEngine::GetCategoryCountOrOne(int32_t selector) const
{
    vl_CNominalAnalysisEngine* engine = GetCategoryEngine(selector);
    return engine == nullptr ? 1 : std::max(1, engine->GetCategoryCount());
}

namespace {

void CategoryNameOf(vl_CNominalAnalysisEngine* engine, int32_t position, qel_CString& text)
{
    // Leaves the text as it was when there is no engine or the position is out of range, so a
    // caller should pass in what it wants to see in that case.
    if (engine != nullptr && position >= 0 && position < engine->GetCategoryCount())
        engine->GetCategoryNameAt(position, text);
}

} // namespace

void vl_CBreakdownAnalysisEngine::GetRowCategoryName(int32_t position, qel_CString& text) const
{
    CategoryNameOf(mImpl->engines[kRowSelector], position, text);
}

void vl_CBreakdownAnalysisEngine::GetAlternateColumnCategoryName(int32_t position, qel_CString& text) const
{
    CategoryNameOf(mImpl->engines[kAlternateColumnSelector], position, text);
}

void vl_CBreakdownAnalysisEngine::GetLayerCategoryName(int32_t position, qel_CString& text) const
{
    CategoryNameOf(mImpl->engines[kLayerSelector], position, text);
}

qel_MNotifier* vl_CBreakdownAnalysisEngine::GetDimensionCategorySource(int32_t dimension) const
{
    // Dimension 1 means rows, and other values mean columns, as in SortByFormula.
    vl_CNominalAnalysisEngine* engine = mImpl->engines[dimension == 1 ? kRowSelector : kColumnSelector];
    return engine != nullptr ? engine->GetCategorySource() : nullptr;
}

void vl_CBreakdownAnalysisEngine::SetRowCategoryOrder(const std::vector<int32_t>& order)
{
    if (vl_CNominalAnalysisEngine* rows = mImpl->engines[kRowSelector])
        rows->SetCategoryOrder(order);
    // Sent even when there is no row engine to take the order.
    Notify(kNotifyCategoryOrder);
}

void vl_CBreakdownAnalysisEngine::ResetCategoryOrders()
{
    SImpl& d = *mImpl;
    for (const int32_t selector : {kRowSelector, kColumnSelector})
        if (vl_CNominalAnalysisEngine* engine = d.engines[static_cast<size_t>(selector)])
            engine->EnsureDefaultOrder(true);
    // The default order may put the categories at other positions, so both the filing and the
    // values that go with it are done again at the next query.
    d.gridValid = false;
    d.valuesValid = false;
}

void vl_CBreakdownAnalysisEngine::AddRequiredAttribute(const vl_CAttributeReference& reference)
{
    // Kept as given. Whether the node can resolve it is settled by ResolveRequired when the next
    // count starts.
    mImpl->requiredAttributes.push_back(reference);
    // The attribute decides which cases are counted, so the grid is recounted too.
    InvalidateAll();
}

void vl_CBreakdownAnalysisEngine::ClearRequiredAttributes()
{
    mImpl->requiredAttributes.clear();
    InvalidateAll();
}

const std::vector<vl_CAttributeReference>& vl_CBreakdownAnalysisEngine::GetRequiredAttributes() const
{
    return mImpl->requiredAttributes;
}

// --- Counts and totals

int32_t vl_CBreakdownAnalysisEngine::GetCellCaseCount(int32_t row, int32_t column, int32_t layer)
{
    Update();
    return mImpl->Grid().GetCellCaseCount(row, column, layer);
}

int32_t vl_CBreakdownAnalysisEngine::GetRowTotal(int32_t row)
{
    Update();
    const SImpl& d = *mImpl;
    // A row outside the table gives 0 and not an error, and so does a table that has not been
    // counted, whose list of totals is empty.
    return row >= 0 && static_cast<size_t>(row) < d.rowTotals.size() ? d.rowTotals[static_cast<size_t>(row)] : 0;
}

int32_t vl_CBreakdownAnalysisEngine::GetRowTotalInLayer(int32_t row, int32_t layer)
{
    Update();
    return mImpl->Grid().GetRowTotalInLayer(row, layer);
}

int32_t vl_CBreakdownAnalysisEngine::GetColumnTotal(int32_t column)
{
    Update();
    const SImpl& d = *mImpl;
    return column >= 0 && static_cast<size_t>(column) < d.columnTotals.size()
               ? d.columnTotals[static_cast<size_t>(column)]
               : 0;
}

int32_t vl_CBreakdownAnalysisEngine::GetGrandTotal()
{
    Update();
    return mImpl->grandTotal;
}

int32_t vl_CBreakdownAnalysisEngine::GetMaxRowTotal()
{
    Update();
    return mImpl->Grid().GetMaxRowTotal();
}

int32_t vl_CBreakdownAnalysisEngine::GetMaxCellCount()
{
    Update();
    return mImpl->maxCellCount;
}

double vl_CBreakdownAnalysisEngine::GetExpectedCount(int32_t row, int32_t column)
{
    // With a row total of 30, a column total of 20 and 100 cases in all, 6 are expected. The work
    // is in doubles, so the product cannot overflow as 32-bit integers could; an empty table gives
    // 0 / 0, which is NaN.
    return static_cast<double>(GetRowTotal(row)) * static_cast<double>(GetColumnTotal(column)) /
           static_cast<double>(GetGrandTotal());
}

bool vl_CBreakdownAnalysisEngine::IsCellEmpty(int32_t row, int32_t column)
{
    // Without an active node the answer is false: a table that is not there has no empty cells to
    // mark.
    return IsNodeActive() && GetCellCaseCount(row, column, 0) == 0;
}

int32_t vl_CBreakdownAnalysisEngine::GetSelectedCount(int32_t row, int32_t column, int32_t layer)
{
    Update();
    return mImpl->Grid().GetSelectedCount(row, column, layer);
}

int32_t vl_CBreakdownAnalysisEngine::GetRowSelectedTotal(int32_t row)
{
    // GetSelectedCount is given -1 here to take in the whole row, so a row of -1 must be caught
    // first: passed on, it would no longer name a single row. Only the first layer is asked for.
    return row == -1 ? 0 : GetSelectedCount(row, -1, 0);
}

int32_t vl_CBreakdownAnalysisEngine::GetColumnSelectedTotal(int32_t column)
{
    return column == -1 ? 0 : GetSelectedCount(-1, column, 0);
}

int32_t vl_CBreakdownAnalysisEngine::GetCellSelectedCount(int32_t row, int32_t column, int32_t layer)
{
    return GetSelectedCount(row, column, layer);
}

int32_t vl_CBreakdownAnalysisEngine::GetSelectedTotal()
{
    Update();
    return mImpl->Grid().GetSelectedTotal();
}

int32_t vl_CBreakdownAnalysisEngine::GetCountedCaseIndex(int32_t position) const
{
    const std::vector<int32_t>& counted = mImpl->countedCases;
    // Positions follow ascending case order. The list is read as last counted, without Update, and
    // -1 marks a position outside it.
    return position >= 0 && static_cast<size_t>(position) < counted.size() ? counted[static_cast<size_t>(position)]
                                                                            : -1;
}

int32_t vl_CBreakdownAnalysisEngine::GetCellCaseIndex(int32_t row, int32_t column, int32_t layer,
                                                      int32_t position) const
{
    const vl_SBreakdownGrid& grid = mImpl->Grid();
    return grid.HasCell(row, column, layer) ? grid.GetCell(row, column, layer).GetCaseIndex(position) : -1;
}

int32_t vl_CBreakdownAnalysisEngine::GetRowCaseIndex(int32_t row, int32_t position) const
{
    const vl_SBreakdownGrid& grid = mImpl->Grid();
    if (position < 0 || !grid.HasCell(row, 0, 0))
        return -1;
    // Treats the row's cells in the first layer as one list joined end to end. With cells of 3, 0
    // and 4 cases, position 4 becomes 1 after the first cell, stays 1 after the empty one and
    // names the second case of the third.
    for (int32_t c = 0; c < grid.mColumnCount; ++c) {
        const vl_SBreakdownCell& cell = grid.GetCell(row, c, 0);
        if (position < cell.GetCaseCount())
            return cell.GetCaseIndex(position);
        position -= cell.GetCaseCount();
    }
    return -1;
}

int32_t vl_CBreakdownAnalysisEngine::GetColumnCaseIndex(int32_t column, int32_t position) const
{
    const vl_SBreakdownGrid& grid = mImpl->Grid();
    if (position < 0 || !grid.HasCell(0, column, 0))
        return -1;
    // The counterpart of GetRowCaseIndex, going down the rows of one column; position counts
    // through the cells from the top.
    for (int32_t r = 0; r < grid.mRowCount; ++r) {
        const vl_SBreakdownCell& cell = grid.GetCell(r, column, 0);
        if (position < cell.GetCaseCount())
            return cell.GetCaseIndex(position);
        position -= cell.GetCaseCount();
    }
    return -1;
}

// --- Statistics

int32_t vl_CBreakdownAnalysisEngine::GetDegreesOfFreedom()
{
    Update();
    return mImpl->Grid().GetDegreesOfFreedom();
}

double vl_CBreakdownAnalysisEngine::ComputeChiSquare(const std::vector<double>* proportions)
{
    Update();
    return mImpl->Grid().ComputeChiSquare(proportions);
}

void vl_CBreakdownAnalysisEngine::CountSmallExpectedCounts(int32_t threshold, int32_t& small, int32_t& cells)
{
    Update();
    mImpl->Grid().CountSmallExpectedCounts(threshold, small, cells);
}

// --- Selection

void vl_CBreakdownAnalysisEngine::ChangeCellSelection(int32_t row, int32_t column, int32_t layer, int mode)
{
    vl_CCaseDataNode* node = GetCaseDataNode();
    const vl_SBreakdownGrid& grid = mImpl->Grid();
    if (node == nullptr || !node->IsConnected() || !grid.HasCell(row, column, layer))
        return;
    // Works on a copy and hands it over once at the end, so that the node's selection changes in a
    // single step and not case by case.
    qel_CIndexSet selection;
    if (const qel_CIndexSet* current = node->GetSelection())
        selection = *current;
    for (const vl_SBreakdownCell::SEntry& entry : grid.GetCell(row, column, layer).mCases) {
        switch (static_cast<ESelectMode>(mode)) {
        case ESelectMode::kAdd: selection.Add(entry.mCaseIndex); break;
        case ESelectMode::kRemove: selection.Remove(entry.mCaseIndex); break;
        case ESelectMode::kToggle: selection.Toggle(entry.mCaseIndex); break;
        }
    }
    node->SetSelection(selection);
}

void vl_CBreakdownAnalysisEngine::SelectCellCases(int32_t row, int32_t column, int32_t layer)
{
    ChangeCellSelection(row, column, layer, static_cast<int>(ESelectMode::kAdd));
}

void vl_CBreakdownAnalysisEngine::DeselectCellCases(int32_t row, int32_t column, int32_t layer)
{
    ChangeCellSelection(row, column, layer, static_cast<int>(ESelectMode::kRemove));
}

void vl_CBreakdownAnalysisEngine::ToggleCellCases(int32_t row, int32_t column, int32_t layer)
{
    ChangeCellSelection(row, column, layer, static_cast<int>(ESelectMode::kToggle));
}

// Adds to what the set already holds and leaves the node's own selection alone.
void vl_CBreakdownAnalysisEngine::AddCellCasesToSet(int32_t row, int32_t column, int32_t layer,
                                                    qel_CIndexSet& set) const
{
    const vl_SBreakdownGrid& grid = mImpl->Grid();
    if (!grid.HasCell(row, column, layer))
        return;
    for (const vl_SBreakdownCell::SEntry& entry : grid.GetCell(row, column, layer).mCases)
        set.Add(entry.mCaseIndex);
}

void vl_CBreakdownAnalysisEngine::ChangeCountedSelection(bool toggle)
{
    vl_CCaseDataNode* node = GetCaseDataNode();
    if (node == nullptr || !node->IsConnected())
        return;
    qel_CIndexSet selection;
    if (const qel_CIndexSet* current = node->GetSelection())
        selection = *current;
    // The visitor keeps a reference to the local set, so the set has to outlive the walk; it
    // reaches the node after the walk has finished.
    CSelectCaseFunc select(selection, toggle);
    DoToEachCase(select);
    node->SetSelection(selection);
}

void vl_CBreakdownAnalysisEngine::SelectCountedCases()
{
    ChangeCountedSelection(false);
}

void vl_CBreakdownAnalysisEngine::ToggleCountedCases()
{
    ChangeCountedSelection(true);
}

// --- Walkers

void vl_CBreakdownAnalysisEngine::DoToEachCell(vl_UBreakdown::vl_CDoToCellFunc& func)
{
    Update();
    // The callback may read formula values from its cells, so these are computed first. Update
    // does so itself after a full count, but not after filing a few cases or counting a single
    // cell.
    if (!AreValuesValid())
        EvaluateAllCells();
    if (!mImpl->grid)
        return;
    vl_SBreakdownGrid& grid = *mImpl->grid;
    for (int32_t r = 0; r < grid.mRowCount; ++r)
        for (int32_t c = 0; c < grid.mColumnCount; ++c)
            func(r, c, grid.GetCell(r, c, 0));
}

void vl_CBreakdownAnalysisEngine::DoToEachCellInLayers(vl_UBreakdown::vl_CDoToMinorCellFunc& func)
{
    Update();
    if (!AreValuesValid())
        EvaluateAllCells();
    if (!mImpl->grid)
        return;
    vl_SBreakdownGrid& grid = *mImpl->grid;
    for (int32_t r = 0; r < grid.mRowCount; ++r)
        for (int32_t c = 0; c < grid.mColumnCount; ++c)
            for (int32_t l = 0; l < grid.mLayerCount; ++l)
                func(r, c, l, grid.GetCell(r, c, l));
}

namespace {

// The cells of row r in the first layer, column by column.
void RowCells(vl_SBreakdownGrid& grid, int32_t r, std::vector<vl_SBreakdownCell*>& cells)
{
    // The vector is the caller's and is reused from row to row, so it is allocated once per walk.
    // Its pointers hold until the grid is replaced.
    cells.resize(static_cast<size_t>(grid.mColumnCount));
    for (int32_t c = 0; c < grid.mColumnCount; ++c)
        cells[static_cast<size_t>(c)] = &grid.GetCell(r, c, 0);
}

} // namespace

void vl_CBreakdownAnalysisEngine::DoToEachRow(vl_UBreakdown::vl_CDoToRowFunc& func)
{
    Update();
    if (!mImpl->grid)
        return;
    vl_SBreakdownGrid& grid = *mImpl->grid;
    // Filled anew for each row, so a callback that wants to keep the cell pointers must copy them.
    std::vector<vl_SBreakdownCell*> cells;
    for (int32_t r = 0; r < grid.mRowCount; ++r) {
        RowCells(grid, r, cells);
        qel_CString name;
        GetRowCategoryName(r, name);
        func(r, cells, name);
    }
}

void vl_CBreakdownAnalysisEngine::DoToEachColumn(vl_UBreakdown::vl_CDoToColumnFunc& func)
{
    Update();
    if (!mImpl->grid)
        return;
    vl_SBreakdownGrid& grid = *mImpl->grid;
    // Sized once; each column overwrites all its elements, because the number of rows is the same
    // throughout.
    std::vector<vl_SBreakdownCell*> cells(static_cast<size_t>(grid.mRowCount));
    for (int32_t c = 0; c < grid.mColumnCount; ++c) {
        for (int32_t r = 0; r < grid.mRowCount; ++r)
            cells[static_cast<size_t>(r)] = &grid.GetCell(r, c, 0);
        qel_CString name;
        CategoryNameOf(mImpl->engines[kColumnSelector], c, name);
        func(c, cells, name);
    }
}

bool vl_CBreakdownAnalysisEngine::FindRow(vl_UBreakdown::vl_CTestRowFunc& test)
{
    Update();
    if (!mImpl->grid)
        return false;
    vl_SBreakdownGrid& grid = *mImpl->grid;
    std::vector<vl_SBreakdownCell*> cells;
    for (int32_t r = 0; r < grid.mRowCount; ++r) {
        RowCells(grid, r, cells);
        // Stops at the first row that passes and returns whether there was one. Which row it was,
        // the test object has to remember itself.
        if (test(r, cells))
            return true;
    }
    return false;
}

int32_t vl_CBreakdownAnalysisEngine::FindCell(vl_UBreakdown::CTestCellFunc& test, int32_t& row, int32_t& column,
                                              int32_t& layer)
{
    // Set before anything can return, so a search that fails leaves -1 in all three. The result is
    // written by the test and returned as it last stood, even if no cell passed.
    row = column = layer = -1;
    int32_t result = -1;
    Update();
    if (!mImpl->grid)
        return result;
    vl_SBreakdownGrid& grid = *mImpl->grid;
    for (int32_t r = 0; r < grid.mRowCount; ++r)
        for (int32_t c = 0; c < grid.mColumnCount; ++c)
            for (int32_t l = 0; l < grid.mLayerCount; ++l)
                if (test(r, c, l, grid.GetCell(r, c, l), result)) {
                    row = r;
                    column = c;
                    layer = l;
                    return result;
                }
    return result;
}

// --- Formula list

int16_t vl_CBreakdownAnalysisEngine::GetFormulaCount() const
{
    // The cast loses nothing, because the list is held to kMaxFormulas wherever it grows.
    return static_cast<int16_t>(mImpl->formulas.size());
}

vl_CFormula* vl_CBreakdownAnalysisEngine::GetFormulaAt(int32_t index) const
{
    const auto& formulas = mImpl->formulas;
    return index >= 0 && static_cast<size_t>(index) < formulas.size() ? formulas[static_cast<size_t>(index)].get()
                                                                       : nullptr;
}

vl_CFormula* vl_CBreakdownAnalysisEngine::GetFormula(int16_t index) const
{
    return GetFormulaAt(index);
}

std::unique_ptr<vl_CFormula> vl_CBreakdownAnalysisEngine::NewFormula()
{
    // The namespace comes from this engine's cell node, so identifiers in the formula refer to the
    // cell the node stands on. The caller owns the formula until it is put in the list.
    return std::make_unique<vl_CFormula>(MakeNamespace());
}

void vl_CBreakdownAnalysisEngine::DeleteFormula(std::unique_ptr<vl_CFormula>& formula)
{
    if (!formula)
        return;
    // The namespace goes with the formula, so listening to it ends first. The pointer passed in is
    // null afterwards.
    if (qel_MNotifier* notifier = NotifierOf(formula->GetNamespace()))
        StopListening(notifier);
    formula.reset();
}

// Appends an empty formula and returns it, still owned by the engine. At the limit it returns null
// with index -1, and receivers hear nothing.
vl_CFormula* vl_CBreakdownAnalysisEngine::AddNewFormula(int16_t& index)
{
    SImpl& d = *mImpl;
    if (d.formulas.size() >= static_cast<size_t>(kMaxFormulas)) {
        index = -1;
        return nullptr;
    }
    d.formulas.push_back(NewFormula());
    d.cellFormulasValid = false;
    d.valuesValid = false;
    Notify(kNotifyFormulaAdded);
    index = static_cast<int16_t>(d.formulas.size() - 1);
    return d.formulas.back().get();
}

void vl_CBreakdownAnalysisEngine::SetFormula(int16_t index, const vl_CFormula& source, bool purge)
{
    SImpl& d = *mImpl;
    // -1 stands for the last formula; in an empty list that gives -1 again, which GetFormulaAt
    // answers with null.
    const int32_t i = index == -1 ? static_cast<int32_t>(d.formulas.size()) - 1 : index;
    vl_CFormula* formula = GetFormulaAt(i);
    if (formula == nullptr)
        return;
    formula->CopyExpression(source);
    // The formula gets a new namespace below. Listening to the old one has to end while that one
    // still exists.
    if (qel_MNotifier* notifier = NotifierOf(formula->GetNamespace()))
        StopListening(notifier);
    formula->SetNamespace(MakeNamespace());
    // Follows SetNamespace, so that the copied expression is prepared against this engine's cells
    // and not against those of its source.
    formula->PrepareForEvaluation();
    d.cellFormulasValid = false;
    d.valuesValid = false;
    // Purging may delete the very formula just set if the source was empty, so the pointer must
    // not be used after this.
    if (purge && RemoveEmptyFormulas())
        Notify(kNotifyFormulasRemoved);
    Notify(kNotifyFormulasChanged);
}

void vl_CBreakdownAnalysisEngine::InsertFormula(int16_t index, const vl_CFormula& source)
{
    SImpl& d = *mImpl;
    if (d.formulas.size() >= static_cast<size_t>(kMaxFormulas))
        return;
    // An index outside the list appends: index 5 with 3 formulas gives position 3. SetFormula then
    // fills the new entry, drops the flags and notifies. As it purges, an empty source leaves no
    // new formula behind.
    int32_t at = index;
    if (at < 0 || static_cast<size_t>(at) >= d.formulas.size()) {
        d.formulas.push_back(NewFormula());
        at = static_cast<int32_t>(d.formulas.size()) - 1;
    } else {
        d.formulas.insert(d.formulas.begin() + at, NewFormula());
    }
    SetFormula(static_cast<int16_t>(at), source, true);
}

void vl_CBreakdownAnalysisEngine::AppendFormulaCopy(const vl_CFormula& formula)
{
    SImpl& d = *mImpl;
    if (d.formulas.size() >= static_cast<size_t>(kMaxFormulas))
        return;
    auto copy = std::make_unique<vl_CFormula>(formula);
    // The copy may come from another engine; the new namespace makes its identifiers refer to the
    // cells of this one.
    copy->SetNamespace(MakeNamespace());
    copy->PrepareForEvaluation();
    d.formulas.push_back(std::move(copy));
    d.cellFormulasValid = false;
    d.valuesValid = false;
    Notify(kNotifyFormulasChanged);
}

void vl_CBreakdownAnalysisEngine::SetFormulas(const std::vector<const vl_CFormula*>& formulas)
{
    SImpl& d = *mImpl;
    // The present formulas are deleted before the list is read, so the pointers passed in must not
    // be this engine's own. Null entries are skipped, as are those beyond kMaxFormulas.
    DeleteAllFormulas();
    for (const vl_CFormula* formula : formulas) {
        if (formula == nullptr || d.formulas.size() >= static_cast<size_t>(kMaxFormulas))
            continue;
        auto copy = std::make_unique<vl_CFormula>(*formula);
        copy->SetNamespace(MakeNamespace());
        copy->PrepareForEvaluation();
        d.formulas.push_back(std::move(copy));
    }
    d.cellFormulasValid = false;
    d.valuesValid = false;
    Notify(kNotifyFormulasChanged);
}

bool vl_CBreakdownAnalysisEngine::RemoveEmptyFormulas()
{
    SImpl& d = *mImpl;
    bool removed = false;
    // Runs from the back, so that erasing one entry does not move those still to be looked at.
    for (size_t i = d.formulas.size(); i-- > 0;) {
        if (!d.formulas[i]->IsEmpty())
            continue;
        DeleteFormula(d.formulas[i]);
        d.formulas.erase(d.formulas.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    if (removed) {
        d.cellFormulasValid = false;
        d.valuesValid = false;
    }
    return removed;
}

void vl_CBreakdownAnalysisEngine::DeleteAllFormulas()
{
    SImpl& d = *mImpl;
    for (std::unique_ptr<vl_CFormula>& formula : d.formulas)
        DeleteFormula(formula);
    d.formulas.clear();
    // The cells' copies and values belonged to the formulas just deleted.
    d.cellFormulasValid = false;
    d.valuesValid = false;
}

std::unique_ptr<vl_CNamespace> vl_CBreakdownAnalysisEngine::MakeNamespace()
{
    std::unique_ptr<vl_CNamespace> ns = mImpl->cellNode.MakeNamespace();
    // DeleteFormula and SetFormula end this listening again. A changed namespace makes the values
    // stale, while a renamed identifier is just passed on as a change of the formulas.
    if (qel_MNotifier* notifier = NotifierOf(*ns)) {
        ListenTo(notifier, kNotifyNamespaceChanged);
        ListenTo(notifier, kNotifyIdentifierNameChanged);
    }
    return ns;
}

void vl_CBreakdownAnalysisEngine::RebindCellFormulas()
{
    mImpl->cellFormulas.RebindIdentifiers();
}

void vl_CBreakdownAnalysisEngine::EnsureCellFormulas()
{
    SImpl& d = *mImpl;
    if (d.cellFormulasValid)
        return;
    // The old copies are cleared with this engine passed in before new ones are built from the
    // formulas and required attributes. Callers that change either of these must lower
    // cellFormulasValid, or the cells go on using the old copies.
    d.cellFormulas.Clear(this);
    d.cellFormulas.Build(d.formulas, d.requiredAttributes, *this);
    d.cellFormulasValid = true;
}

// --- Formula values

void vl_CBreakdownAnalysisEngine::EvaluateAllCells()
{
    Update();
    SImpl& d = *mImpl;
    // The update may have evaluated the cells already (it does after counting anew).
    if (AreValuesValid())
        return;
    EnsureCellFormulas();
    // With valuesValid still up, the cells not listed hold good values. With no formulas there are
    // none to refresh one by one, and the full branch clears the cells.
    if (d.valuesValid && d.grid && d.cellFormulas.GetCount() > 0) {
        // Only the cells that cases left or joined since: each reads its own cases, which
        // costs less than one read of every case's column.
        std::vector<size_t> stale = std::move(d.staleCells);
        d.staleCells.clear();
        std::sort(stale.begin(), stale.end());
        stale.erase(std::unique(stale.begin(), stale.end()), stale.end());
        vl_SBreakdownGrid& grid = *d.grid;
        // Undoes the cell formula. With 4 columns and 2 layers a row spans 8 elements, so element
        // 13 is row 13 / 8 = 1, column 13 % 8 / 2 = 2 and layer 13 % 2 = 1.
        const auto perRow = static_cast<size_t>(grid.mColumnCount) * static_cast<size_t>(grid.mLayerCount);
        for (const size_t place : stale) {
            if (place >= grid.mCells.size())
                continue;
            const auto r = static_cast<int32_t>(place / perRow);
            const auto c = static_cast<int32_t>(place % perRow / static_cast<size_t>(grid.mLayerCount));
            const auto l = static_cast<int32_t>(place % static_cast<size_t>(grid.mLayerCount));
            // The formulas take their numbers from wherever the cell node stands, so it must be
            // moved before each evaluation.
            d.cellNode.SetCell(r, c, l);
            d.cellFormulas.Evaluate(grid.mCells[place]);
        }
        return;
    }
    d.staleCells.clear();
    if (d.grid) {
        vl_SBreakdownGrid& grid = *d.grid;
        if (d.cellFormulas.GetCount() == 0) {
            // Values left from formulas since deleted would otherwise stay readable in the cells.
            for (vl_SBreakdownCell& cell : grid.mCells)
                cell.mValues.clear();
        } else {
            // The cells read their numbers from one read of each attribute's column.
            struct StColumnReads {
                // Tied to an object's lifetime, so that the column reads also end when an
                // evaluation throws.
                explicit StColumnReads(vl_CBreakdownCellNode& node) : mNode(node) { mNode.BeginColumnReads(); }
                ~StColumnReads() { mNode.EndColumnReads(); }
                StColumnReads(const StColumnReads&) = delete;
                StColumnReads& operator=(const StColumnReads&) = delete;
                vl_CBreakdownCellNode& mNode;
            } reads(d.cellNode);
            for (int32_t r = 0; r < grid.mRowCount; ++r)
                for (int32_t c = 0; c < grid.mColumnCount; ++c)
                    for (int32_t l = 0; l < grid.mLayerCount; ++l) {
                        d.cellNode.SetCell(r, c, l);
                        d.cellFormulas.Evaluate(grid.GetCell(r, c, l));
                    }
        }
    }
    // Reached even without a grid, where there is nothing to evaluate; a later recount through
    // InvalidateGrid lowers the flag again.
    d.valuesValid = true;
}

void vl_CBreakdownAnalysisEngine::EvaluatePart(vl_CDataElement& out, vl_CFormula& formula, int32_t row,
                                               int32_t column)
{
    // A -1 widens the place to the whole extent: with a row given and column -1, the formula
    // covers that row over all layers. Values cached for the previous place must be dropped before
    // evaluating, or the formula could answer for the wrong cell.
    mImpl->cellNode.SetCell(row, column, -1);
    formula.ClearCachedValues();
    formula.EvaluateTo(out, -1);
}

void vl_CBreakdownAnalysisEngine::GetFormulaValue(vl_CDataElement& out, int16_t f, int32_t row, int32_t column,
                                                  int32_t layer)
{
    // One given and one open index asks for a margin, which EvaluateRowMargin and
    // EvaluateColumnMargin serve; out is left as it came.
    if ((row == -1) != (column == -1))
        return;
    Update();
    if (!AreValuesValid())
        EvaluateAllCells();
    const vl_SBreakdownGrid& grid = mImpl->Grid();
    if (grid.HasCell(row, column, layer)) {
        grid.GetCell(row, column, layer).GetValue(f, 0, out);
        return;
    }
    // No stored value exists for the whole table, asked for as row -1 and column -1, so the
    // formula itself is evaluated with the node opened to all cells.
    mImpl->cellNode.SetCell(-1, -1, -1);
    if (vl_CFormula* formula = GetFormulaAt(f)) {
        formula->ClearCachedValues();
        formula->EvaluateTo(out, -1);
    }
}

double vl_CBreakdownAnalysisEngine::GetCellFormulaNumber(int16_t f, int32_t row, int32_t column, int32_t layer)
{
    vl_CDataElement value;
    GetFormulaValue(value, f, row, column, layer);
    return NumberOf(value);
}

void vl_CBreakdownAnalysisEngine::EvaluateRowMargin(vl_CDataElement& out, vl_CFormula& formula, int32_t row)
{
    // -1 leaves out untouched, while other rows outside the table set it to missing. The range is
    // checked after Update, because rowCount is only then current.
    if (row == -1)
        return;
    Update();
    if (row < 0 || row >= mImpl->rowCount) {
        out.SetRealNoUnit(kMissingReal);
        return;
    }
    EvaluatePart(out, formula, row, -1);
}

void vl_CBreakdownAnalysisEngine::EvaluateRowMarginAt(vl_CDataElement& out, int16_t f, int32_t row)
{
    if (vl_CFormula* formula = GetFormulaAt(f))
        EvaluateRowMargin(out, *formula, row);
}

void vl_CBreakdownAnalysisEngine::EvaluateColumnMargin(vl_CDataElement& out, vl_CFormula& formula, int32_t column)
{
    if (column == -1)
        return;
    Update();
    if (column < 0 || column >= mImpl->columnCount) {
        out.SetRealNoUnit(kMissingReal);
        return;
    }
    EvaluatePart(out, formula, -1, column);
}

double vl_CBreakdownAnalysisEngine::GetColumnMarginNumber(int16_t f, int32_t column)
{
    vl_CDataElement value;
    if (vl_CFormula* formula = GetFormulaAt(f))
        EvaluateColumnMargin(value, *formula, column);
    // An index without a formula leaves the value as it was constructed; what is not numeric comes
    // back as the missing real.
    return NumberOf(value);
}

void vl_CBreakdownAnalysisEngine::DoToEachRowSummary(CDoToSummaryFunc& func)
{
    Update();
    const int32_t formulas = GetFormulaCount();
    // One buffer serves all rows, with one value per formula. A callback that needs a row's
    // numbers later must copy them.
    std::vector<double> values(static_cast<size_t>(formulas));
    for (int32_t r = 0; r < mImpl->rowCount; ++r) {
        for (int32_t j = 0; j < formulas; ++j) {
            vl_CDataElement value;
            EvaluateRowMargin(value, *GetFormulaAt(j), r);
            values[static_cast<size_t>(j)] = NumberOf(value);
        }
        func(r, values);
    }
}

void vl_CBreakdownAnalysisEngine::DoToEachColumnSummary(CDoToSummaryFunc& func)
{
    Update();
    const int32_t formulas = GetFormulaCount();
    std::vector<double> values(static_cast<size_t>(formulas));
    for (int32_t c = 0; c < mImpl->columnCount; ++c) {
        for (int32_t j = 0; j < formulas; ++j)
            values[static_cast<size_t>(j)] = GetColumnMarginNumber(static_cast<int16_t>(j), c);
        func(c, values);
    }
}

void vl_CBreakdownAnalysisEngine::GetRowMarginUnitName(int16_t f, int32_t row, qel_CString& text)
{
    vl_CDataElement value;
    EvaluateRowMarginAt(value, f, row);
    text = vl_CUnitRegistry::Instance().GetUnitRecord(value.GetUnit()).GetName(0);
}

namespace {

// Collects one value per row or column: formula f's margin value.
class CSummaryValues : public vl_CBreakdownAnalysisEngine::CDoToSummaryFunc {
public:
    CSummaryValues(int16_t f, std::vector<std::pair<double, int32_t>>& values) : mF(f), mValues(values) {}
    void operator()(int32_t index, const std::vector<double>& values) override
    {
        // The values arrive in formula order. An index without a formula gives the missing real,
        // so each row or column still has an entry to sort.
        const double x = mF >= 0 && static_cast<size_t>(mF) < values.size() ? values[static_cast<size_t>(mF)]
                                                                              : kMissingReal;
        mValues.emplace_back(x, index);
    }

private:
    int16_t mF;
    std::vector<std::pair<double, int32_t>>& mValues;
};

// Collects formula f's value in the first cell of each row or column.
class CFirstCellValues : public vl_UBreakdown::vl_CDoToRowFunc, public vl_UBreakdown::vl_CDoToColumnFunc {
public:
    CFirstCellValues(int16_t f, std::vector<std::pair<double, int32_t>>& values) : mF(f), mValues(values) {}
    void operator()(int32_t index, const std::vector<vl_SBreakdownCell*>& cells, const qel_CString&) override
    {
        // Used when the other dimension has a single position: the first cell is then the whole
        // row or column, and its stored value saves evaluating a margin.
        mValues.emplace_back(cells.empty() ? kMissingReal : cells.front()->GetNumber(mF, 0), index);
    }

private:
    int16_t mF;
    std::vector<std::pair<double, int32_t>>& mValues;
};

} // namespace

void vl_CBreakdownAnalysisEngine::SortByFormula(int32_t dimension, int16_t f)
{
    SImpl& d = *mImpl;
    // Forces a full count at the first walk below, and with it fresh cell values. DoToEachRow and
    // DoToEachColumn do not evaluate formulas themselves and rely on that.
    d.gridValid = false;
    d.valuesValid = false;
    const bool rows = dimension == 1;
    vl_CNominalAnalysisEngine* engine = d.engines[rows ? kRowSelector : kColumnSelector];
    if (engine == nullptr)
        return;
    // Done before the values are gathered, so that the indices collected with them refer to the
    // order this call leaves and not to one from an earlier sort.
    engine->EnsureDefaultOrder(true);
    vl_CNominalAnalysisEngine* other = d.engines[rows ? kColumnSelector : kRowSelector];
    std::vector<std::pair<double, int32_t>> values;
    if (other != nullptr && other->GetCategoryCount() > 1) {
        CSummaryValues summary(f, values);
        if (rows)
            DoToEachRowSummary(summary);
        else
            DoToEachColumnSummary(summary);
    } else {
        CFirstCellValues first(f, values);
        if (rows)
            DoToEachRow(first);
        else
            DoToEachColumn(first);
    }
    // Ascending; a number before NaN; equal values and NaNs keep their index order.
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
        // NaN compares false with everything, which would give the sort no consistent order, so it
        // is handled apart. The values 3, NaN, 1, 3 at positions 0 to 3 give the order 2, 0, 3, 1.
        const bool aNaN = std::isnan(a.first);
        const bool bNaN = std::isnan(b.first);
        if (aNaN || bNaN)
            return !aNaN && bNaN;
        return a.first < b.first;
    });
    std::vector<int32_t> order;
    order.reserve(values.size());
    for (const auto& value : values)
        order.push_back(value.second);
    // A dimension without categories is one row or column the engine has no order for.
    if (static_cast<int32_t>(order.size()) == engine->GetCategoryCount())
        engine->SetCategoryOrder(order);
    Notify(kNotifyCategoryOrder);
}

// --- Stream

int32_t vl_CBreakdownAnalysisEngine::GetLayerSize() const
{
    // Starts with the two 32-bit counts that WriteLayer puts before its lists, 4 bytes each. The
    // sum is kept in 64 bits so that a size too large is noticed before it is narrowed.
    int64_t size = 8;
    for (const std::unique_ptr<vl_CFormula>& formula : mImpl->formulas)
        size += formula->GetStreamSize();
    for (const vl_CAttributeReference& reference : mImpl->requiredAttributes)
        size += reference.GetStreamedSize();
    // A layer length is a 32-bit field of the stored object.
    if (size > std::numeric_limits<int32_t>::max())
        throw qel_XOverflowError("vl_CBreakdownAnalysisEngine: the 'anbd' layer exceeds 2^31 - 1 bytes");
    return static_cast<int32_t>(size);
}

// The formula count and formulas come first, then the attribute count and attributes. ReadLayer
// reads in this order and GetLayerSize adds up the same parts, so the three must change together.
void vl_CBreakdownAnalysisEngine::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(static_cast<int32_t>(mImpl->formulas.size()));
    for (const std::unique_ptr<vl_CFormula>& formula : mImpl->formulas)
        formula->WriteTo(stream);
    stream.WriteInt32(static_cast<int32_t>(mImpl->requiredAttributes.size()));
    for (const vl_CAttributeReference& reference : mImpl->requiredAttributes)
        reference.Write(stream);
}

void vl_CBreakdownAnalysisEngine::ReadLayer(qel_CReadStream& stream)
{
    SImpl& d = *mImpl;
    // The old state is dropped before the first read, so a stream that fails midway leaves part of
    // the new lists and none of the old.
    InvalidateAll();
    DeleteAllFormulas();
    d.requiredAttributes.clear();
    const int32_t n = stream.ReadInt32();
    stream.CheckCount(n, kMinFormulaBytes, "vl_CBreakdownAnalysisEngine: formula count");
    // Formulas are numbered by 16-bit indices; what lies beyond them is left with the rest
    // of the layer.
    for (int32_t i = 0; i < std::min(n, kMaxFormulas); ++i) {
        // Gets its namespace before it is read, and joins the list once its reading has succeeded.
        auto formula = NewFormula();
        formula->ReadFrom(stream);
        d.formulas.push_back(std::move(formula));
    }
    if (n > kMaxFormulas)
        return;
    const int32_t m = stream.ReadInt32();
    stream.CheckCount(m, kMinObjectBytes, "vl_CBreakdownAnalysisEngine: required attribute count");
    for (int32_t i = 0; i < std::min(m, kMaxFormulas); ++i) {
        // Read as stored and not yet checked against a node; ResolveRequired does that when the
        // cases are next counted.
        vl_CAttributeReference reference;
        reference.Read(stream);
        d.requiredAttributes.push_back(reference);
    }
}
