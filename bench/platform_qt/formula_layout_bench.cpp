// Formulas laid out and drawn as mathematics with the bundled fonts: a formula of about 200
// nodes laid out again and drawn on a raster port, and a case table of 50 formula columns
// with its formula row shown, redrawn in the running program (headless, offscreen platform).
// Targets: the layout of 200 nodes under 0.2 ms; the table's redraw within 16 ms.
// Measured (Release, on a machine shared with other builds): the layout of 226 nodes
// 32 us, their drawing 0.18 ms; the redraw of the table's header and body 10.7 ms.
#include "BenchApplication.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CTableView.h"
#include "qel_UServices.h"
#include "qel_qt_CImagePort.h"
#include "qel_qt_UFonts.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableView.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"
#include "vl_CFormula.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEFormulaText.h"
#include "vl_MELayout.h"
#include "vl_qt_CFormulaPort.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A sum of 25 terms x_i^2 / (i + 1), 201 nodes once laid out (with the parentheses).
std::string LongFormulaText()
{
    std::string text = "plus[";
    for (int i = 0; i < 25; ++i) {
        const std::string n = std::to_string(i + 1);
        // The comma goes in front of every term but the first, and n is written twice, as the
        // num's value and as its quoted text. For i = 0 the term squares x indexed by num[1,"1"]
        // and divides by i + 1, where i is the symbol in the formula, not the loop counter.
        text += std::string(i ? "," : "") + "over[power[indexes[0,1,string[(**)\"x\"],num[" + n + ",\"" + n +
                "\"]],num[2,\"2\"]],plus[string[(**)\"i\"],num[1,\"1\"]]]";
    }
    return text + "]";
}

// The formula's expression, laid out once on the port.
struct SLaidOut {
    explicit SLaidOut(MEPlatform& port) : installed(&port)
    {
        expr = MEOpenExpression(0, 0, 0, 0, 400, 2000);
        // The newly opened expression already has a root, which is freed before the parsed tree
        // takes its place. Both root and current are then set, so neither keeps referring to the
        // freed tree.
        MEFreeTree(expr->root);
        expr->root = expr->current = ReadFormulaText(LongFormulaText());
        if (expr->root == nullptr)
            throw std::logic_error("the formula does not read");
        expr->root->indexInParent = -1;
        MELayoutExpression();
        nodes = MECountNodes(expr->root);
    }
    // Members are destroyed after this body has run, so the port is still installed while the
    // expression closes.
    ~SLaidOut() { MECloseExpression(expr); }
    qel_StInstalled<MEPlatform> installed;
    MEExpression* expr = nullptr;
    int32_t nodes = 0;
};

void PrepareFonts()
{
    PrepareBenchApplication("quarlo-formula-layout-bench");
    // The benchmark library may call a benchmark function several times, and two benchmarks share
    // this helper. The static initialiser installs the fonts on the first call only, while the
    // application is prepared on every call.
    static const bool loaded = [] {
        qel_qt_UFonts::InstallBundledFonts();
        return true;
    }();
    (void)loaded;
}

void BM_LayOutFormulaOf200Nodes(benchmark::State& state)
{
    PrepareFonts();
    // Layout alone draws nothing, so this port has no image behind it.
    vl_qt_CFormulaPort port(nullptr);
    SLaidOut formula(port);
    for (auto _ : state) {
        // The constructor has already laid the tree out once, so each iteration begins again from
        // the root. Neither layout nor drawing takes the expression as an argument: both work on
        // the one that SLaidOut opened, which must therefore outlive the loop.
        MEBeginLayout(formula.expr->root);
        MELayoutExpression();
        benchmark::DoNotOptimize(formula.expr->root->width);
    }
    state.counters["nodes"] = formula.nodes;
    if (formula.nodes < 200 || formula.expr->root->width <= 0)
        state.SkipWithError("the formula is not laid out");
}

void BM_DrawFormulaOf200Nodes(benchmark::State& state)
{
    PrepareFonts();
    qel_qt_CImagePort target(2000, 120);
    vl_qt_CFormulaPort port(&target);
    SLaidOut formula(port);
    MESetDrawingOrigin(4, 60);
    for (auto _ : state)
        MEDrawExpression();
    MESetDrawingOrigin(4, 4);
    state.counters["nodes"] = formula.nodes;
    // Samples the left 400 columns, 48,000 pixels, and counts those with a grey level under 128.
    // An empty drawing on a light ground would stay below the limit of 100.
    int dark = 0;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 120; ++y)
            dark += qGray(target.GetImage().pixel(x, y)) < 128 ? 1 : 0;
    if (dark < 100)
        state.SkipWithError("the formula was not drawn");
}

// Returns the first frame in page order that is a TFrame or derives from it, or null if there is
// none, so callers check the result.
template <class TFrame>
TFrame* FindFrame(vl_CContainerContent& content)
{
    for (bdl_CComponentFrame* f = content.GetPage().GetFirstFrame(); f != nullptr;
         f = content.GetPage().GetFrameAfter(f))
        if (auto* frame = dynamic_cast<TFrame*>(f))
            return frame;
    return nullptr;
}

void BM_CaseTableOf50FormulaColumnsRedraw(benchmark::State& state)
{
    PrepareBenchApplication("quarlo-formula-table-bench");
    CVelmoraApp app(QStringLiteral(QUARLO_RESOURCE_DIR));
    if (!app.InitInstance({}))
        throw std::runtime_error("start-up failed");
    CVelmoraDoc& document = *app.GetDocuments()[0];
    auto& content = dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    content.CreateComponent(qel_FourChar("DCol"), 20, 20);
    auto* box = FindFrame<vl_CCollectionFrame>(content);
    if (box == nullptr || box->GetCollection() == nullptr)
        throw std::runtime_error("no collection box");
    vl_CCollection& collection = *box->GetCollection();
    vl_CAttributeReference x;
    collection.AddAttribute(x, "x", 0);
    collection.InsertCases(0, 20, 0);
    for (int32_t i = 0; i < 20; ++i)
        collection.SetNumber(i, x, i * 0.5);
    // With x as column 0, the 49 formulas f0 to f48 fill columns 1 to 49.
    for (int k = 0; k < 49; ++k) {
        vl_CAttributeReference ref;
        collection.AddAttribute(ref, "f" + std::to_string(k), 0);
        auto formula = std::make_unique<vl_CFormula>(collection.MakeNamespace());
        // The divisor k + 2 runs from 2 to 50, so it is never zero and no two formulas are alike.
        // For k = 0 and case 2, where x = 1.0, the value is 1/2 + sqrt(2), about 1.914.
        formula->SetText("plus[over[power[string[(**)\"x\"],num[2,\"2\"]],num[" + std::to_string(k + 2) + ",\"" +
                         std::to_string(k + 2) + "\"]],sqrt[plus[string[(**)\"x\"],num[1,\"1\"]]]]");
        collection.SetAttributeFormula(ref, std::move(formula));
    }
    // The collection box is made the target before the table is created, because nothing else here
    // tells the new table which collection to show.
    content.GetPage().SetTarget(box);
    content.CreateComponent(qel_FourChar("TblC"), 20, 120);
    vl_CTableFrame* frame = FindFrame<vl_CTableFrame>(content);
    if (frame == nullptr || frame->GetTableView() == nullptr)
        throw std::runtime_error("no case table");
    frame->GetTableComponent()->GetTableContent().GetModel().SetFormulaRowShown(true);
    // Wide enough for all 50 columns.
    frame->SetFrame(qel_CRect(20, 120, 3420, 520));
    CQuarloPageWindow& window = document.GetFrame()->GetView().GetPage();
    // The table's frame ends at 3420 by 520, so this size holds it whole with 40 to spare each
    // way. Pending events are then handled and the window drawn once, which keeps first-time work
    // out of the loop.
    window.resize(3460, 560);
    QApplication::processEvents();
    window.UpdateNow();
    qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
    for (auto _ : state) {
        // Both views are marked before the single update, so one iteration draws header and body
        // together.
        header.Invalidate();
        frame->GetTableView()->GetBodyView()->Invalidate();
        window.UpdateNow();
    }
    state.SetItemsProcessed(state.iterations());
    // The last column's formula is drawn in its cell of the formula row.
    const qel_CRect last = header.LocalToCanvas(header.GetCellRect(qel_STableCell(49, 2)));
    const QImage& shown = window.GetBackingStore();
    int dark = 0;
    // The inset of 2 and 3 pixels keeps lines along the cell's edges from counting as formula ink.
    for (int y = static_cast<int>(last.top) + 2; y < static_cast<int>(last.bottom) - 2; ++y)
        for (int h = static_cast<int>(last.left) + 3; h < static_cast<int>(last.right) - 3; ++h)
            dark += qGray(shown.pixel(h, y)) < 128 ? 1 : 0;
    if (dark < 10)
        state.SkipWithError("the last column's formula was not drawn");
    // The set-up changed the document, so the changed mark is cleared before app goes out of
    // scope.
    for (CVelmoraDoc* open : app.GetDocuments())
        open->GetDocument().SetChanged(false);
}

} // namespace

BENCHMARK(BM_LayOutFormulaOf200Nodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFormulaOf200Nodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CaseTableOf50FormulaColumnsRedraw)->Unit(benchmark::kMillisecond);
