/*
 * Ties one analysis to the six tables that show it: two headers, the body, two summaries and the
 * grand total. Changes arrive in ReceiveNotification, which resizes the tables through
 * RebuildTables, fits widths and heights to the measured texts and passes news on to the model's
 * own listeners. The body takes its sizes from the headers by notification, while the summary
 * tables are set directly. AttachAnalysis has to run before the calls that simply forward to the
 * analysis, since they dereference it unchecked. ReadLayer suspends rebuilding until FinishRead.
 */
#include "vl_CMTModel.h"

#include "qel_CReadStream.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableHelper.h"
#include "qel_CTableSelection.h"
#include "qel_CWriteStream.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_UStringLists.h"
#include "vl_CAppPreferences.h"
#include "vl_CAttributeReference.h"
#include "vl_CMTHeaderLayout.h"
#include "vl_CMTLayout.h"
#include "vl_CMTSelection.h"
#include "vl_CMTSharedLayout.h"
#include "vl_CMTSummaryLayout.h"
#include "vl_CCaseDataNode.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CNamespace.h"
#include "vl_UAttributeValues.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// AttachAnalysis listens to the analysis for these codes, and ReceiveNotification decides what
// they do. A code handled there but left out here would not arrive from the analysis.
constexpr qel_FourCC kAnalysisCodes[] = {
    qel_FourChar("NSbg"), qel_FourChar("NSen"), qel_FourChar("Tain"), qel_FourChar("Tarm"), qel_FourChar("Tanc"),
    qel_FourChar("Csrm"), qel_FourChar("Csch"), qel_FourChar("Csin"), qel_FourChar("Ccin"), qel_FourChar("Ccrm"),
    qel_FourChar("Ccvl"), qel_FourChar("Tslc"), qel_FourChar("Cacr"), qel_FourChar("CStC"), qel_FourChar("CtSw"),
    qel_FourChar("NMcc"), qel_FourChar("TBri"), qel_FourChar("TBrr"), qel_FourChar("TBcc"), qel_FourChar("TBci"),
    qel_FourChar("TBcr"), qel_FourChar("FLfc"), qel_FourChar("FLfi"), qel_FourChar("FLfr"), qel_FourChar("FLsc")};

// Heard from two senders: the analysis, through the list above, and the case data node.
constexpr qel_FourCC kAxisNameChanged = qel_FourChar("Tanc");
constexpr double kDefaultRowHeight = 20;
constexpr double kGeometryColumnWidth = 60;
// The width a reset gives the first row-header column.
constexpr double kResetRowHeaderWidth = 70;

// The stream order of the tables after the analysis.
constexpr vl_CMTModel::ETable kStreamOrder[] = {vl_CMTModel::kCells,         vl_CMTModel::kRowHeader,
                                                vl_CMTModel::kColumnHeader,  vl_CMTModel::kColumnSummary,
                                                vl_CMTModel::kRowSummary,    vl_CMTModel::kGrandTotal};

constexpr qel_FourCC kPreferencesChanged = qel_FourChar("apch");
// The drop prompt's least size and the room beside its text.
constexpr double kPromptWidth = 38;
constexpr double kPromptHeight = 20;
constexpr double kPromptTextMargin = 2;
// Labels leave 6 pixels beside them.
constexpr double kLabelMargin = 6;
// The base header width is given for a text size of 14.
constexpr double kBaseTextSize = 14;

// The words of a styled label: the texts quoted in its T'...' runs, in order.
std::vector<qel_CString> LabelLines(const qel_CString& styled)
{
    // Scans for T' and takes the characters up to the next apostrophe: T'Row' T'Summary' gives the
    // two lines Row and Summary. A run without its closing apostrophe ends the scan and keeps the
    // lines found before it.
    std::vector<qel_CString> lines;
    const std::string& text = styled;
    for (size_t at = text.find("T'"); at != std::string::npos; at = text.find("T'", at)) {
        const size_t end = text.find('\'', at + 2);
        if (end == std::string::npos)
            break;
        lines.emplace_back(text.substr(at + 2, end - at - 2));
        // Continues behind the closing apostrophe, so that the end of a text such as T'COUNT' is
        // not taken for the start of another run.
        at = end + 1;
    }
    return lines;
}

qel_CPoint MeasureLines(const std::vector<qel_CString>& lines)
{
    // The lines are stacked, so the widths give a maximum and the heights a sum: 40 by 12 over 55
    // by 12 measures 55 by 24. An empty list measures 0 by 0.
    qel_CPoint size(0, 0);
    for (const qel_CString& line : lines) {
        const qel_CPoint measured = qel_CGraphicsContext::MeasureStringOffscreen(line, GetDefaultTextFont());
        size.x = std::max(size.x, measured.x);
        size.y += measured.y;
    }
    return size;
}

// A layout's preferred width of a column: its widest measured cell plus 8.
double PreferredWidth(const qel_CTableLayoutHelper& layout, int32_t column)
{
    return layout.MeasureColumn(column).x;
}

} // namespace

// Members are destroyed in reverse order of declaration, so the layouts go before the tables and
// the shared layout they were built with. Moving a field can break that order.
struct vl_CMTModel::SImpl {
    Document document = nullptr;
    bool showsDropPrompts = false;
    std::unique_ptr<vl_CMeasuresAnalysis> analysis;
    // Declared before the tables, whose selections listen to it, and the layouts.
    vl_CMTSharedLayout sharedLayout;
    // Indexed by ETable. The constructor fills the entries and they are not replaced afterwards,
    // so the table pointers given to the layouts keep their meaning.
    std::array<std::unique_ptr<qel_CTable>, kTableCount> tables;
    std::unique_ptr<vl_CMTColHeaderLayout> columnHeaderLayout;
    std::unique_ptr<vl_CMTRowHeaderLayout> rowHeaderLayout;
    std::unique_ptr<vl_CMTLayout> cellLayout;
    std::unique_ptr<vl_CMTSummaryLayout> columnSummaryLayout;
    std::unique_ptr<vl_CMTSummaryLayout> rowSummaryLayout;
    std::unique_ptr<vl_CMTGrandTotalLayout> grandTotalLayout;
    // Borrowed; cleared when the node announces that it is dying.
    vl_CCaseDataNode* node = nullptr;
    // Borrowed and possibly null, in which case the text size counts as 14.
    qel_MNotifier* preferences = nullptr;
    // The width meant for the whole row header; FitColumnWidths divides it among the header's
    // columns.
    double baseHeaderWidth = kMinimumHeaderWidth;
    std::vector<qel_CString> rowSummaryLabel;
    std::vector<qel_CString> columnSummaryLabel;
    // True from ReadLayer to FinishRead; RebuildTables does nothing in between.
    bool reading = false;
};

vl_CMTModel::vl_CMTModel(Document document, bool showsDropPrompts, qel_MNotifier* preferences)
    : mImpl(std::make_unique<SImpl>())
{
    SImpl& d = *mImpl;
    d.document = document;
    d.showsDropPrompts = showsDropPrompts;
    d.preferences = preferences;
    // The tables are made first, because the layouts below are given pointers to them.
    for (int32_t t = 0; t < kTableCount; ++t) {
        auto geometry = std::make_unique<qel_CTableHeteroGeometry>(kGeometryColumnWidth, kDefaultRowHeight);
        // The table's own default replaces the common width of 60 passed to the geometry.
        geometry->SetDefaultColumnWidth(kDefaultWidths[t]);
        // The grand total has no selection of its own.
        std::unique_ptr<qel_CTableSelection> selection;
        // A summary has the selection type of the header it runs along: the column summary that of
        // the columns, the row summary that of the rows.
        if (t == kColumnHeader || t == kColumnSummary)
            selection = std::make_unique<vl_CMTColHeaderSelection>(d.sharedLayout);
        else if (t == kRowHeader || t == kRowSummary)
            selection = std::make_unique<vl_CMTRowHeaderSelection>(d.sharedLayout);
        else if (t == kCells)
            selection = std::make_unique<vl_CMTSelection>(d.sharedLayout);
        d.tables[static_cast<size_t>(t)] =
            std::make_unique<qel_CTable>(std::move(geometry), std::move(selection), nullptr);
    }
    d.columnHeaderLayout = std::make_unique<vl_CMTColHeaderLayout>(d.tables[kColumnHeader].get(), d.sharedLayout);
    d.rowHeaderLayout = std::make_unique<vl_CMTRowHeaderLayout>(d.tables[kRowHeader].get(), d.sharedLayout);
    d.cellLayout = std::make_unique<vl_CMTLayout>(d.tables[kCells].get(), d.sharedLayout);
    d.columnSummaryLayout = std::make_unique<vl_CMTSummaryLayout>(d.tables[kColumnSummary].get(), d.sharedLayout, 0);
    d.rowSummaryLayout = std::make_unique<vl_CMTSummaryLayout>(d.tables[kRowSummary].get(), d.sharedLayout, 1);
    d.grandTotalLayout = std::make_unique<vl_CMTGrandTotalLayout>(d.tables[kGrandTotal].get(), d.sharedLayout);
    qel_CPenColors grid;
    InitPenColors(grid, qel_CColor::From8Bit(160, 160, 164), qel_CColor::From8Bit(255, 255, 255), kTransferCopy);
    for (int32_t t = 0; t < kTableCount; ++t) {
        // The downcast is unchecked, so a layout returned by GetLayout has to derive from
        // qel_CStdLayoutHelper. GetLayout also dereferences the layouts, which must all exist by
        // now.
        auto& layout = static_cast<qel_CStdLayoutHelper&>(GetLayout(static_cast<ETable>(t)));
        layout.SetGridLines(true, true);
        layout.SetGridStyle(grid, StandardPen);
        if (t != kColumnHeader && t != kRowHeader)
            layout.SetAlignment(qel_CTextAlignment(0, 0));
    }
    d.rowSummaryLabel = LabelLines(qel_CStringListItem(kTextsList, kRowSummaryLabelItem).GetString());
    d.columnSummaryLabel = LabelLines(qel_CStringListItem(kTextsList, kColumnSummaryLabelItem).GetString());
    ComputeBaseHeaderWidth();
    // Changes of header sizes come back through these two codes, and ReceiveNotification copies
    // them to the body.
    ListenTo(d.tables[kColumnHeader].get(), kTableColumnWidthsChanged);
    ListenTo(d.tables[kRowHeader].get(), kTableRowHeightsChanged);
    if (preferences != nullptr)
        ListenTo(preferences, kPreferencesChanged);
}

vl_CMTModel::~vl_CMTModel()
{
    // The analysis goes first: the tables do not depend on it.
    if (mImpl->analysis)
        StopListening(mImpl->analysis.get());
    // The model has stopped listening by now, so nothing the analysis announces while it goes
    // reaches ReceiveNotification.
    mImpl->analysis.reset();
}

vl_MFormulaList* vl_CMTModel::GetFormulaList(int32_t /*index*/) const { return mImpl->analysis.get(); }

std::unique_ptr<vl_CMeasuresAnalysis> vl_CMTModel::MakeAnalysis(Document document)
{
    return std::make_unique<vl_CMeasuresAnalysis>(document);
}

vl_CMeasuresAnalysis* vl_CMTModel::GetAnalysis() const { return mImpl->analysis.get(); }

vl_MFormulaList* vl_CMTModel::GetFormulaList(int32_t index) { return index == 0 ? GetAnalysis() : nullptr; }

int32_t vl_CMTModel::IndexOfFormulaList(const vl_MFormulaList* list)
{
    // Without the null test, a null list would equal a missing analysis and be reported as index
    // 0.
    return list != nullptr && list == GetFormulaList(0) ? 0 : -1;
}

int32_t vl_CMTModel::GetDegreesOfFreedom() const { return mImpl->analysis->GetDegreesOfFreedom(); }

double vl_CMTModel::GetChiSquareValue() const { return mImpl->analysis->ComputeChiSquare(); }

bool vl_CMTModel::HasBasicStatistics() const { return mImpl->analysis->HasAllBasicFormulas(); }

bool vl_CMTModel::HasFiveNumberSummary() const { return mImpl->analysis->HasAllFiveNumberFormulas(); }

qel_CTable& vl_CMTModel::GetTable(ETable table) const { return *mImpl->tables[static_cast<size_t>(table)]; }

bool vl_CMTModel::ShowsDropPrompts() const { return mImpl->showsDropPrompts; }

bool vl_CMTModel::IsReading() const { return mImpl->reading; }

// Sets counts with headers one level deep; RebuildTables later gives them their real depth. The
// other dimension of the summaries and the grand total are not touched. At least one row is kept
// even when the analysis reports none, while the columns may be 0.
void vl_CMTModel::UpdateTableCounts()
{
    if (!mImpl->analysis)
        return;
    const vl_CMeasuresAnalysis& analysis = *mImpl->analysis;
    const int32_t columns = analysis.GetColumnCount();
    const int32_t rows = std::max(1, analysis.GetRowCount());
    GetColumnHeaderTable().SetColumnCount(columns);
    GetColumnHeaderTable().SetRowCount(1);
    GetRowHeaderTable().SetColumnCount(1);
    GetRowHeaderTable().SetRowCount(rows);
    GetCellTable().SetColumnCount(columns);
    GetCellTable().SetRowCount(rows);
    GetColumnSummaryTable().SetColumnCount(HasColumnSummary() ? columns : 0);
    GetRowSummaryTable().SetRowCount(HasRowSummary() ? rows : 0);
}

// Makes a new analysis, lets go of the old one, and connects the listeners and the shared layout
// to the new one. A case data node set earlier is not handed over here; SourceNodeChanged does
// that.
void vl_CMTModel::AttachAnalysis()
{
    SImpl& d = *mImpl;
    std::unique_ptr<vl_CMeasuresAnalysis> made = MakeAnalysis(d.document);
    if (made.get() != d.analysis.get()) {
        if (d.analysis)
            StopListening(d.analysis.get());
        // The assignment destroys the old analysis, which is why the model stops listening to it
        // first.
        d.analysis = std::move(made);
    }
    for (const qel_FourCC code : kAnalysisCodes)
        ListenTo(d.analysis.get(), code);
    d.sharedLayout.SetAnalysis(d.analysis.get());
    // The shared layout stays when the analysis is exchanged, so a second attach must not listen
    // to it twice.
    if (GetListenCount(&d.sharedLayout) == 0)
        ListenTo(&d.sharedLayout, kNotifyTableSelectionKind);
    ResetLayout();
}

void vl_CMTModel::SetCaseDataNode(vl_CCaseDataNode* node)
{
    SImpl& d = *mImpl;
    // Setting the same node again does nothing, so the analysis is not told about it either.
    if (node == d.node)
        return;
    if (d.node != nullptr)
        StopListening(d.node);
    d.node = node;
    if (node != nullptr) {
        // The second code lets ReceiveNotification drop the pointer when the node dies before the
        // model does.
        ListenTo(node, kAxisNameChanged);
        ListenTo(node, kNotifyNotifierDying);
    }
    if (d.analysis)
        d.analysis->SetCaseDataNode(node);
    // The drop prompt's room depends on whether the table has a source.
    ComputeBaseHeaderWidth();
}

void vl_CMTModel::SourceNodeChanged(vl_CCaseDataNode* node)
{
    // A null node does not detach the table: the present node stays and the layout alone is reset.
    if (node != nullptr) {
        SetCaseDataNode(node);
        // The node is the table's own and stays when the source changes: its lists bind
        // their attributes again against what now lies upstream (an undone or redone step
        // brings the attributes back before it brings the source back).
        if (mImpl->analysis) {
            // Told directly, because SetCaseDataNode returns early for an unchanged node, and the
            // analysis may have been attached after that node was set.
            mImpl->analysis->SetCaseDataNode(node);
            mImpl->analysis->RebindAttributeLists();
        }
    }
    ResetLayout();
}

void vl_CMTModel::ResetLayout()
{
    // The counts come first, since column 0 of the row header has to exist before it can take a
    // width.
    UpdateTableCounts();
    if (GetRowHeaderTable().IsValidColumn(0))
        GetRowHeaderTable().GetGeometry()->SetRawColumnWidth(0, kResetRowHeaderWidth, true);
    // Computed last, because with drop prompts and no source the result depends on the row
    // header's total width, which was just changed.
    ComputeBaseHeaderWidth();
}

void vl_CMTModel::FinishRead()
{
    // Cleared before the call of RebuildTables below, which would otherwise return at once.
    mImpl->reading = false;
    BeginChangeBatch();
    EndChangeBatch();
    // The attributes are bound before the tables are rebuilt, because the counts and header depths
    // are taken from the analysis.
    if (mImpl->analysis)
        mImpl->analysis->RebindAttributeLists();
    mImpl->sharedLayout.ResetAttributeFlags();
    RebuildTables();
}

vl_CCaseDataNode* vl_CMTModel::GetCaseDataNode() const { return mImpl->node; }

// A node that is not connected counts as no source, so the drop prompt's text still gets its room.
bool vl_CMTModel::HasCaseSource() const { return mImpl->node != nullptr && mImpl->node->IsConnected(); }

// --- Forwards

int32_t vl_CMTModel::GetAxisKind(int32_t axis) const { return mImpl->analysis->GetAxisKind(axis); }

bool vl_CMTModel::AxisContainsAttribute(const vl_CAttributeReference& reference, int32_t axis) const
{
    return mImpl->analysis->ContainsAttribute(reference, axis);
}

bool vl_CMTModel::IsAxisOccupied(int32_t axis) const { return mImpl->analysis->HasAttributes(axis); }

bool vl_CMTModel::HasNumericAxis() const { return mImpl->analysis->HasNumericAxis(); }

// The summaries cross over: a row summary runs along the columns, so it depends on the column
// axis, and the column summary depends on the row axis.
bool vl_CMTModel::HasRowSummary() const { return mImpl->analysis->IsColumnAxisOneCategorical(); }

bool vl_CMTModel::HasColumnSummary() const { return mImpl->analysis->IsRowAxisOneCategorical(); }

void vl_CMTModel::GetAttributeReference(int32_t axis, int32_t position, vl_CAttributeReference& out) const
{
    mImpl->analysis->GetAttributeReference(axis, position, out);
}

void vl_CMTModel::RemoveAttribute(int32_t axis, int32_t position) { mImpl->analysis->RemoveAttribute(axis, position); }

// Decides which kind of attribute the append, replace and insert calls below create: 0 forces
// numeric, -1 asks the data, and any other value means categorical. With -1 and no node the answer
// is categorical.
bool vl_CMTModel::ChoosesNumeric(const vl_CAttributeReference& reference, int32_t kindChoice) const
{
    if (kindChoice == 0)
        return true;
    if (kindChoice != -1)
        return false;
    return mImpl->node != nullptr && vl_UAttributeValues::IsAttributeNumeric(*mImpl->node, reference);
}

void vl_CMTModel::AppendAttribute(const vl_CAttributeReference& reference, int32_t axis, int32_t kindChoice)
{
    if (ChoosesNumeric(reference, kindChoice))
        mImpl->analysis->AppendNumericAttribute(reference, axis, false);
    else
        mImpl->analysis->AppendCategoricalAttribute(reference, axis, false);
}

void vl_CMTModel::ReplaceAttribute(const vl_CAttributeReference& reference, int32_t axis, int32_t position,
                                   int32_t kindChoice)
{
    if (ChoosesNumeric(reference, kindChoice))
        mImpl->analysis->ReplaceNumericAttribute(reference, axis, position, false);
    else
        mImpl->analysis->ReplaceCategoricalAttribute(reference, axis, position, false);
}

void vl_CMTModel::InsertAttribute(const vl_CAttributeReference& reference, int32_t axis, int32_t position,
                                  int32_t kindChoice)
{
    if (ChoosesNumeric(reference, kindChoice))
        mImpl->analysis->InsertNumericAttribute(reference, axis, position);
    else
        mImpl->analysis->InsertCategoricalAttribute(reference, axis, position);
}

std::unique_ptr<vl_CNamespace> vl_CMTModel::GetFormulaNamespace() { return mImpl->analysis->GetFormulaNamespace(); }

void vl_CMTModel::SetEntryColumnAxisName(const qel_CString& name) { mImpl->analysis->SetEntryColumnAxisName(name); }

void vl_CMTModel::SetEntryRowAxisName(const qel_CString& name) { mImpl->analysis->SetEntryRowAxisName(name); }

void vl_CMTModel::SetEntryColumnCount(int32_t count) { mImpl->analysis->SetEntryColumnCount(count); }

void vl_CMTModel::SetEntryRowCount(int32_t count) { mImpl->analysis->SetEntryRowCount(count); }

void vl_CMTModel::CountSmallExpectedCounts(int32_t threshold, int32_t& below, int32_t& cells) const
{
    mImpl->analysis->CountSmallExpected(threshold, below, cells);
}

void vl_CMTModel::SetShowExpectedCounts(bool show)
{
    // An unchanged setting stops here, which saves a rebuild with all its measuring.
    if (mImpl->analysis->GetShowExpectedCounts() == show)
        return;
    mImpl->analysis->SetShowExpectedCounts(show);
    // The cells' texts change, and with them the widths they need; a table being read is
    // fitted when the read finishes.
    if (!mImpl->reading)
        RefreshAllCells();
}

// Sends the notice without setting a width. The model itself listens to the header table for this
// code, so its own handling runs as well.
void vl_CMTModel::AnnounceColumnWidths() { GetColumnHeaderTable().NotifyChange(kTableColumnWidthsChanged, 0, 0, 0); }

// --- Rebuilding

void vl_CMTModel::RebuildTables()
{
    SImpl& d = *mImpl;
    // Three states put the rebuild off: a read in progress, no analysis, and an analysis whose
    // shape is not current. A caller may therefore ask at any time, but must not count on the
    // tables having changed.
    if (d.reading || !d.analysis || !d.analysis->HasCurrentWorldShape())
        return;
    const vl_CMeasuresAnalysis& analysis = *d.analysis;
    const int32_t columns = analysis.GetColumnCount();
    const int32_t rows = std::max(1, analysis.GetRowCount());
    const int32_t columnDepth = analysis.GetColumnHeaderDepth();
    const int32_t rowDepth = analysis.GetRowHeaderDepth();
    const bool columnSummary = HasColumnSummary();
    const bool rowSummary = HasRowSummary();
    // Reset ahead of the fits below, which measure cells through layouts that share this object.
    d.sharedLayout.ResetAttributeFlags();
    // Closed in reverse order when the scopes end.
    qel_CChangeBatchScope model(this);
    // The headers and the body are batched along with the model, so that the changes of count and
    // size below fall inside one batch for their listeners too.
    qel_CChangeBatchScope columnHeader(&GetColumnHeaderTable());
    qel_CChangeBatchScope rowHeader(&GetRowHeaderTable());
    qel_CChangeBatchScope cells(&GetCellTable());
    const auto size = [this](ETable table, int32_t c, int32_t r) {
        GetTable(table).SetColumnCount(c);
        GetTable(table).SetRowCount(r);
    };
    size(kColumnHeader, columns, columnDepth);
    size(kRowHeader, rowDepth, rows);
    size(kCells, columns, rows);
    // With 3 columns, 2 rows and both summaries, the body is 3 by 2, the column summary 3 by 1,
    // the row summary 1 by 2 and the grand total 1 by 1. A summary that does not apply shrinks to
    // 0 by 0, and the grand total needs both.
    size(kColumnSummary, columnSummary ? columns : 0, columnSummary ? 1 : 0);
    size(kRowSummary, rowSummary ? 1 : 0, rowSummary ? rows : 0);
    size(kGrandTotal, columnSummary && rowSummary ? 1 : 0, columnSummary && rowSummary ? 1 : 0);
    // The fits loop over the counts set above, so they have to follow them.
    FitColumnWidths();
    FitRowHeights();
}

void vl_CMTModel::TouchTables(std::initializer_list<ETable> tables)
{
    // Announces changed contents over a table's whole range and leaves its counts and sizes as
    // they are.
    for (const ETable table : tables)
        GetTable(table).NotifyRangeChange(kTableCellsChanged, GetTable(table).GetWholeRange());
}

void vl_CMTModel::RefreshAllCells()
{
    TouchTables({kCells, kColumnHeader, kRowHeader});
    // Inside a batch the rebuild is left to the kNotifyChangeBatchEnds case, which runs it once
    // for all the changes.
    if (!IsInChangeBatch())
        RebuildTables();
    // Announced after the rebuild, which may have changed the counts of these three tables.
    TouchTables({kRowSummary, kColumnSummary, kGrandTotal});
    Notify(kTableCellsChanged);
}

// Copies count sizes, starting at first, in one direction: the header decides and the body
// follows, which keeps the cells in line with their headings.
void vl_CMTModel::CopyHeaderSizes(bool rows, int32_t first, int32_t count)
{
    const qel_CTable& header = rows ? GetRowHeaderTable() : GetColumnHeaderTable();
    qel_CTableGeometry& body = *GetCellTable().GetGeometry();
    if (rows)
        body.CopyRawRowHeights(*header.GetGeometry(), first, count);
    else
        body.CopyRawColumnWidths(*header.GetGeometry(), first, count);
}

// Handles three groups in turn: dying senders, size changes of the header tables, and the codes in
// the switch. The first two return before the switch and are not passed on to the model's
// listeners.
void vl_CMTModel::ReceiveNotification(qel_CNotification& notification)
{
    SImpl& d = *mImpl;
    const qel_FourCC code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        // A dying notice from another sender leaves the node pointer alone.
        if (d.node != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(d.node))
            d.node = nullptr;
        return;
    }
    qel_MNotifier* sender = notification.GetSender();
    // Code and sender are tested together: widths count when they come from the column header,
    // heights when they come from the row header.
    if ((code == kTableColumnWidthsChanged && sender == &GetColumnHeaderTable()) ||
        (code == kTableRowHeightsChanged && sender == &GetRowHeaderTable())) {
        // The range to copy is carried by the table's own notification type; a notification of
        // another type copies nothing.
        if (const auto* table = dynamic_cast<const qel_CTableNotification*>(&notification))
            CopyHeaderSizes(code == kTableRowHeightsChanged, table->first, table->count);
        return;
    }
    switch (code) {
    // The cells are refreshed, and the listeners get kTableCellsChanged in place of the original
    // code.
    case qel_FourChar("CStC"):
    case qel_FourChar("Cacr"):
    case qel_FourChar("Ccin"):
    case qel_FourChar("Ccrm"):
    case qel_FourChar("Ccvl"):
        RefreshAllCells();
        break;
    // The tables are rebuilt before the code is passed on, so a listener that reads them finds the
    // new counts, unless the rebuild was put off.
    case qel_FourChar("Csch"):
    case qel_FourChar("Csin"):
    case qel_FourChar("Csrm"):
    case qel_FourChar("FLfc"):
    case qel_FourChar("FLfi"):
    case qel_FourChar("FLfr"):
    case qel_FourChar("TBcc"):
    case qel_FourChar("TBci"):
    case qel_FourChar("TBcr"):
    case qel_FourChar("TBri"):
    case qel_FourChar("TBrr"):
    case qel_FourChar("Tain"):
    case qel_FourChar("Tarm"):
        RebuildTables();
        Notify(code);
        break;
    // Passed on without touching the tables.
    case qel_FourChar("NMcc"):
    case qel_FourChar("FLsc"):
        Notify(code);
        break;
    // The whole notification is sent on and not just its code, so data it carries reaches the
    // listeners.
    case qel_FourChar("CtSw"):
        Broadcast(notification);
        break;
    case kNotifyChangeBatchBegins:
        // The column header's batch state stands for all four batches opened here, so a second
        // begin opens nothing more.
        if (!GetColumnHeaderTable().IsInChangeBatch()) {
            GetColumnHeaderTable().BeginChangeBatch();
            GetRowHeaderTable().BeginChangeBatch();
            GetCellTable().BeginChangeBatch();
            // The model's own batch, so that a rebuild inside it opens no second one.
            BeginChangeBatch();
        }
        break;
    case kNotifyChangeBatchEnds:
        // The rebuild comes before the batches close, so its changes still belong to them. The
        // test after it keeps an end without a matching begin from closing anything.
        RebuildTables();
        if (GetColumnHeaderTable().IsInChangeBatch()) {
            GetColumnHeaderTable().EndChangeBatch();
            GetRowHeaderTable().EndChangeBatch();
            GetCellTable().EndChangeBatch();
            EndChangeBatch();
        }
        break;
    // A new name may need more room without changing a count, so the rebuild refits the sizes, and
    // the headers that show names are announced besides.
    case kAxisNameChanged: {
        qel_CChangeBatchScope batch(this);
        RebuildTables();
        TouchTables({kColumnHeader, kRowHeader});
        break;
    }
    case qel_FourChar("Tslc"):
        // With no cases selected the kind stays as it is, so deselecting cases does not turn an
        // attribute selection into a cell selection.
        if (d.analysis && d.analysis->GetSelectedCount() > 0)
            d.sharedLayout.SetSelectionKind(vl_CAnalTableSharedLayout::kSelectCells);
        Notify(code);
        break;
    case kNotifyTableSelectionKind:
        // Passed on under another code, and not at all when the kind has turned to nothing.
        if (d.sharedLayout.GetSelectionKind() != vl_CAnalTableSharedLayout::kSelectNothing)
            Notify(kNotifyAttributeSelected);
        break;
    case kPreferencesChanged:
        // The base width can depend on the preferred text size, and FitColumnWidths reads it,
        // hence this order.
        ComputeBaseHeaderWidth();
        FitColumnWidths();
        FitRowHeights();
        break;
    default:
        break;
    }
}

// --- Stream

int32_t vl_CMTModel::GetLayerSize() const
{
    // Has to add up the same parts that WriteLayer writes, so a part added to one belongs in the
    // other too. A missing analysis counts 0 and is not written.
    int32_t size = mImpl->analysis ? mImpl->analysis->GetStreamedSize() : 0;
    for (const ETable table : kStreamOrder)
        size += GetTable(table).GetStreamedSize();
    return size;
}

void vl_CMTModel::WriteLayer(qel_CWriteStream& stream) const
{
    if (mImpl->analysis)
        mImpl->analysis->Write(stream);
    for (const ETable table : kStreamOrder)
        GetTable(table).Write(stream);
}

// Reads in WriteLayer's order: the analysis first, then the tables as listed in kStreamOrder.
void vl_CMTModel::ReadLayer(qel_CReadStream& stream)
{
    if (!mImpl->analysis)
        AttachAnalysis();
    // Set before the analysis is read, so that changes it announces on the way do not size the
    // tables from half-read data. FinishRead has to follow, because rebuilding stays off until
    // then.
    mImpl->reading = true;
    mImpl->analysis->Read(stream);
    for (const ETable table : kStreamOrder)
        GetTable(table).Read(stream);
}

// --- Layouts, labels and prompts

vl_CMTSharedLayout& vl_CMTModel::GetSharedLayout() const { return mImpl->sharedLayout; }

vl_CMTColHeaderLayout& vl_CMTModel::GetColumnHeaderLayout() const { return *mImpl->columnHeaderLayout; }

vl_CMTRowHeaderLayout& vl_CMTModel::GetRowHeaderLayout() const { return *mImpl->rowHeaderLayout; }

vl_CMTLayout& vl_CMTModel::GetCellLayout() const { return *mImpl->cellLayout; }

vl_CMTSummaryLayout& vl_CMTModel::GetColumnSummaryLayout() const { return *mImpl->columnSummaryLayout; }

vl_CMTSummaryLayout& vl_CMTModel::GetRowSummaryLayout() const { return *mImpl->rowSummaryLayout; }

vl_CMTGrandTotalLayout& vl_CMTModel::GetGrandTotalLayout() const { return *mImpl->grandTotalLayout; }

qel_CTableLayoutHelper& vl_CMTModel::GetLayout(ETable table) const
{
    switch (table) {
    case kColumnHeader:
        return GetColumnHeaderLayout();
    case kRowHeader:
        return GetRowHeaderLayout();
    case kCells:
        return GetCellLayout();
    case kColumnSummary:
        return GetColumnSummaryLayout();
    case kRowSummary:
        return GetRowSummaryLayout();
    // The grand total lands here, as would a value outside the enumeration.
    default:
        return GetGrandTotalLayout();
    }
}

const std::vector<qel_CString>& vl_CMTModel::GetRowSummaryLabel() const { return mImpl->rowSummaryLabel; }

const std::vector<qel_CString>& vl_CMTModel::GetColumnSummaryLabel() const { return mImpl->columnSummaryLabel; }

qel_CPoint vl_CMTModel::MeasureRowSummaryLabel() const { return MeasureLines(mImpl->rowSummaryLabel); }

qel_CPoint vl_CMTModel::MeasureColumnSummaryLabel() const { return MeasureLines(mImpl->columnSummaryLabel); }

qel_CString vl_CMTModel::GetDropPromptText() { return qel_CStringListItem(kTextsList, kDropPromptItem).GetString(); }

qel_CPoint vl_CMTModel::GetDropPromptSize() const
{
    // Without prompts no room is kept for them.
    if (!mImpl->showsDropPrompts)
        return qel_CPoint(0, 0);
    qel_CPoint size(kPromptWidth, kPromptHeight);
    // The text needs room while the table has no source: a text of 120 by 14 gives 38 + 2 + 120 =
    // 160 by 20, as the least height exceeds 14. With a source the size stays 38 by 20.
    if (!HasCaseSource()) {
        const qel_CPoint text = qel_CGraphicsContext::MeasureStringOffscreen(GetDropPromptText(), GetDefaultTextFont());
        size.x += kPromptTextMargin + text.x;
        size.y = std::max(size.y, text.y);
    }
    return size;
}

// Works in two modes. While the prompt's text is due, the width is the larger of the present row
// header and the prompt, so a header of 70 with a prompt of 160 gives 160. Otherwise the minimum
// width is scaled by the text size: 21 gives 21 / 14 = 1.5 times the minimum.
void vl_CMTModel::ComputeBaseHeaderWidth()
{
    SImpl& d = *mImpl;
    if (d.showsDropPrompts && !HasCaseSource()) {
        const double headers = GetRowHeaderTable().GetGeometry()->GetTotalWidth();
        d.baseHeaderWidth = std::max(headers, GetDropPromptSize().x);
        return;
    }
    double size = kBaseTextSize;
    // The cast gives null for absent preferences as well as for a notifier of another type; both
    // leave the size at 14.
    if (const auto* preferences = dynamic_cast<const vl_CAppPreferences*>(d.preferences); preferences != nullptr)
        size = preferences->GetTextSize();
    d.baseHeaderWidth = kMinimumHeaderWidth * size / kBaseTextSize;
}

double vl_CMTModel::GetBaseHeaderWidth() const { return mImpl->baseHeaderWidth; }

void vl_CMTModel::FitColumnWidths()
{
    SImpl& d = *mImpl;
    if (!d.analysis)
        return;
    const bool columnSummary = HasColumnSummary();
    const bool rowSummary = HasRowSummary();
    qel_CTable& rowHeader = GetRowHeaderTable();
    // At least 1, because the widths below are divided by it.
    const int32_t depth = std::max(1, rowHeader.GetColumnCount());
    // The base width is spread over the header's columns: 160 over 2 columns is 80 each. The
    // second term holds the minimum when a text size below 14 has scaled the base under it.
    double w = std::max(d.baseHeaderWidth / depth, kMinimumHeaderWidth / depth);
    // The column summary's label has the whole header width to itself: a label 100 wide plus the
    // margin of 6 asks 53 from each of 2 columns.
    if (columnSummary)
        w = std::max(w, (kLabelMargin + MeasureColumnSummaryLabel().x) / depth);
    // A column can still grow past its share when its own texts need more.
    for (int32_t i = 0; i < rowHeader.GetColumnCount(); ++i)
        rowHeader.GetGeometry()->SetColumnWidth(i, std::max(w, PreferredWidth(GetRowHeaderLayout(), i)));
    qel_CTable& columnHeader = GetColumnHeaderTable();
    for (int32_t i = 0; i < columnHeader.GetColumnCount(); ++i) {
        // One width serves the heading, the body cells and the summary below them, so the widest
        // of these decides.
        double width = std::max(PreferredWidth(GetColumnHeaderLayout(), i), PreferredWidth(GetCellLayout(), i));
        if (columnSummary)
            width = std::max(width, PreferredWidth(GetColumnSummaryLayout(), i));
        // The body is not set here: the change reaches it through kTableColumnWidthsChanged and
        // CopyHeaderSizes.
        columnHeader.GetGeometry()->SetColumnWidth(i, width);
        // The column summary has no such link to the header and is set directly; the test skips a
        // column it does not have.
        if (columnSummary && GetColumnSummaryTable().IsValidColumn(i))
            GetColumnSummaryTable().GetGeometry()->SetColumnWidth(i, width);
    }
    if (rowSummary && GetRowSummaryTable().IsValidColumn(0)) {
        // The row summary and the grand total share this width, so it is the largest of the
        // minimum, the cells of both tables and the label with its margin.
        double v = std::max(kMinimumRowSummaryWidth, PreferredWidth(GetRowSummaryLayout(), 0));
        if (GetGrandTotalTable().IsValidColumn(0))
            v = std::max(v, PreferredWidth(GetGrandTotalLayout(), 0));
        v = std::max(v, kLabelMargin + MeasureRowSummaryLabel().x);
        GetRowSummaryTable().GetGeometry()->SetColumnWidth(0, v);
        if (columnSummary && GetGrandTotalTable().IsValidColumn(0))
            GetGrandTotalTable().GetGeometry()->SetColumnWidth(0, v);
    }
}

// Gives all rows one height, taken from the first cell of the row header and of the body; other
// rows are not measured. If those two cells need 20 and 33, the rows become 33 high.
void vl_CMTModel::FitRowHeights()
{
    if (!mImpl->analysis)
        return;
    const qel_STableCell first(0, 0);
    const double h = std::max(GetRowHeaderLayout().MeasureCell(first).y, GetCellLayout().MeasureCellText(first).y);
    qel_CTable& rowHeader = GetRowHeaderTable();
    for (int32_t i = 0; i < rowHeader.GetRowCount(); ++i) {
        // The body rows follow through kTableRowHeightsChanged, while the row summary is set
        // directly below.
        rowHeader.GetGeometry()->SetRowHeight(i, h);
        if (GetRowSummaryTable().IsValidRow(i))
            GetRowSummaryTable().GetGeometry()->SetRowHeight(i, h);
    }
    // The summary row is as high as an ordinary row, and so is the grand total, which keeps the
    // two level.
    if (GetColumnSummaryTable().IsValidRow(0))
        GetColumnSummaryTable().GetGeometry()->SetRowHeight(0, h);
    if (GetGrandTotalTable().IsValidRow(0))
        GetGrandTotalTable().GetGeometry()->SetRowHeight(0, h);
}

// --- Attribute selection

bool vl_CMTModel::IsAttributeSelectionEmpty() const { return mImpl->sharedLayout.IsAttributeSelectionEmpty(); }

void vl_CMTModel::GetSelectedAttribute(int32_t& axis, int32_t& position) const
{
    mImpl->sharedLayout.GetSelectedAttribute(axis, position);
}

void vl_CMTModel::RemoveSelectedAttribute()
{
    int32_t axis = -1;
    int32_t position = 0;
    GetSelectedAttribute(axis, position);
    // An axis of -1 means that no attribute is selected, so nothing is removed.
    if (axis != -1 && mImpl->analysis)
        mImpl->analysis->RemoveAttribute(axis, position);
}

// The selected formula is kept in the analysis and apart from the shared layout's selection, so
// clearing the latter alone would leave the formula's band drawn in the cells.
void vl_CMTModel::ClearSelection()
{
    mImpl->sharedLayout.ClearSelection();
    if (mImpl->analysis)
        mImpl->analysis->SetIndex(vl_CMeasuresAnalysis::kNoFormula);
}
