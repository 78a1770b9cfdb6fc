// The case table on a document page of the running program (headless, offscreen platform),
// painted by Qt into the page's backing store: a collection of state.range(0) cases by ten
// attributes (nine numbers, one text) in a table frame of 900 by 600, scrolled from its
// first case to its last and back, each jump followed by the redraw it causes. Every jump
// shows only cells not shown before, so each redraw paints the whole body and row header.
// Target: the scroll to the end and its paint under 50 ms at 10^6 cases.
#include "BenchApplication.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CScroller.h"
#include "qel_CScrollerView.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableView.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDataElement.h"
#include "vl_CDocument.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

template <class TFrame>
TFrame* FindFrame(vl_CContainerContent& content)
{
    for (bdl_CComponentFrame* f = content.GetPage().GetFirstFrame(); f != nullptr;
         f = content.GetPage().GetFrameAfter(f))
        if (auto* frame = dynamic_cast<TFrame*>(f))
            return frame;
    return nullptr;
}

// n cases; "t" holds one of 500 words, "x1" .. "x9" numbers with three decimals.
void FillCollection(vl_CCollection& collection, int32_t n)
{
    constexpr size_t kNumbers = 9;
    auto array = std::make_unique<vl_CHomoCaseArray>();
    std::vector<vl_CAttributeReference> refs(kNumbers + 1);
    array->AddAttribute(refs[0], "t", 0);
    for (size_t k = 1; k <= kNumbers; ++k)
        array->AddAttribute(refs[k], "x" + std::to_string(k), 0);
    array->InsertCases(0, n, 0);
    std::mt19937 random(42);
    std::uniform_int_distribution<int> thousandths(0, 999999);
    vl_CDataElement word;
    for (int32_t i = 0; i < n; ++i) {
        word.SetString("w" + std::to_string(random() % 500));
        array->SetValue(i, refs[0], word);
        for (size_t k = 1; k <= kNumbers; ++k)
            array->SetNumber(i, refs[k], thousandths(random) / 1000.0);
    }
    std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
    collection.AdoptCases(node, 0);
}

// Dark pixels of the backing store inside the rectangle (page coordinates).
int DarkPixels(const QImage& image, const qel_CRect& rect)
{
    int count = 0;
    for (int y = static_cast<int>(rect.top) + 2; y < static_cast<int>(rect.bottom) - 2; ++y)
        for (int x = static_cast<int>(rect.left) + 2; x < static_cast<int>(rect.right) - 2; ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

void BM_CaseTableScrollToEndAndPaint(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    PrepareBenchApplication("quarlo-case-table-bench");
    CVelmoraApp app(QStringLiteral(QUARLO_RESOURCE_DIR));
    if (!app.InitInstance({}))
        throw std::runtime_error("start-up failed");
    CVelmoraDoc& document = *app.GetDocuments()[0];
    auto& content = dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    content.CreateComponent(qel_FourChar("DCol"), 20, 20);
    auto* box = FindFrame<vl_CCollectionFrame>(content);
    if (box == nullptr || box->GetCollection() == nullptr)
        throw std::runtime_error("no collection box");
    FillCollection(*box->GetCollection(), n);
    // The new table takes the selected box's collection as its source.
    content.GetPage().SetTarget(box);
    content.CreateComponent(qel_FourChar("TblC"), 20, 120);
    vl_CTableFrame* frame = FindFrame<vl_CTableFrame>(content);
    if (frame == nullptr || frame->GetTableView() == nullptr)
        throw std::runtime_error("no case table");
    frame->SetFrame(qel_CRect(20, 120, 920, 720));
    CQuarloPageWindow& window = document.GetFrame()->GetView().GetPage();
    window.resize(960, 760);
    QApplication::processEvents();
    window.UpdateNow();

    const vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    if (model.GetRowHeaderTable().GetRowCount() != n + 1)
        throw std::logic_error("the table does not show every case");
    qel_CScroller& scroller = *frame->GetScrollerView()->GetScroller();
    const qel_CTableView& rows = *frame->GetTableView()->GetRowHeaderView();
    const double end = rows.GetTable()->GetGeometry()->GetTotalHeight();
    bool atEnd = false;
    for (auto _ : state) {
        atEnd = !atEnd;
        scroller.ScrollTo(qel_CPoint(0, atEnd ? end : 0));
        window.UpdateNow();
    }
    // The last case's number is painted once the table shows its end.
    if (!atEnd) {
        scroller.ScrollTo(qel_CPoint(0, end));
        window.UpdateNow();
    }
    const qel_CRect last = rows.LocalToCanvas(rows.GetCellRect(qel_STableCell(0, n - 1)));
    if (DarkPixels(window.GetBackingStore(), last) < 5)
        state.SkipWithError("the last case's number was not painted");
    state.SetItemsProcessed(state.iterations());
    for (CVelmoraDoc* open : app.GetDocuments())
        open->GetDocument().SetChanged(false);
}

} // namespace

BENCHMARK(BM_CaseTableScrollToEndAndPaint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
