// The formula editor window: a keystroke in a formula of about 500 nodes (typed, laid out
// again and drawn), and building the window's editor, keypad and browser over the whole
// function catalogue and a collection of 1000 attributes (headless, offscreen platform).
// Targets: a keystroke under 4 ms; the window's contents under 100 ms.
// Measured (Release, on a heavily shared machine): 2.2 ms for the two keystrokes of an
// iteration with their redraws; the window's contents with 1293 entries 6.0 ms.
#include "BenchApplication.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_UServices.h"
#include "qel_qt_CImagePort.h"
#include "qel_qt_UFonts.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"
#include "vl_CFormula.h"
#include "vl_CFormulaEditView.h"
#include "vl_qt_CFormulaControlPanel.h"
#include "vl_qt_CFormulaEditViewWidget.h"
#include "vl_qt_CFormulaPort.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A sum of 60 terms x_i^2 / (i + 1), about 500 nodes.
std::string FormulaText()
{
    std::string text = "plus[";
    for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string(i + 1);
        text += std::string(i ? "," : "") + "over[power[indexes[0,1,string[(**)\"x\"],num[" + n + ",\"" + n +
                "\"]],num[2,\"2\"]],plus[string[(**)\"i\"],num[1,\"1\"]]]";
    }
    return text + "]";
}

void BM_KeystrokeInFormulaOf500Nodes(benchmark::State& state)
{
    PrepareBenchApplication("quarlo-formula-edit-bench");
    qel_qt_UFonts::InstallBundledFonts();
    vl_qt_CFormulaPortFactory ports;
    qel_StInstalled<MEPortFactory> installed(&ports);
    vl_CFormula formula;
    formula.SetText(FormulaText());
    vl_CFormulaEditView view(formula);
    view.SetFrame(900, 400);
    view.SetActive(true);
    qel_qt_CImagePort target(900, 400);
    view.HandleKey(vl_CFormulaEditView::EKey::kEnd, 0);
    // One keystroke in each direction per iteration keeps the formula's size.
    for (auto _ : state) {
        view.TypeCharacter(U'7', 0);
        view.Draw(target, true);
        view.HandleKey(vl_CFormulaEditView::EKey::kBackspace, 0);
        view.Draw(target, true);
    }
    state.SetItemsProcessed(2 * state.iterations());
    if (view.GetFormulaText().size() < 2000)
        state.SkipWithError("the formula is not the long one");
}

void BM_OpenEditorOverCatalogueAnd1000Attributes(benchmark::State& state)
{
    PrepareBenchApplication("quarlo-formula-window-bench");
    CVelmoraApp app(QStringLiteral(QUARLO_RESOURCE_DIR));
    if (!app.InitInstance({}))
        throw std::runtime_error("start-up failed");
    CVelmoraDoc& document = *app.GetDocuments()[0];
    auto& content = dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    content.CreateComponent(qel_FourChar("DCol"), 20, 20);
    vl_CCollectionFrame* box = nullptr;
    for (bdl_CComponentFrame* f = content.GetPage().GetFirstFrame(); f != nullptr && box == nullptr;
         f = content.GetPage().GetFrameAfter(f))
        box = dynamic_cast<vl_CCollectionFrame*>(f);
    if (box == nullptr || box->GetCollection() == nullptr)
        throw std::runtime_error("no collection box");
    vl_CCollection& collection = *box->GetCollection();
    for (int k = 0; k < 1000; ++k) {
        vl_CAttributeReference ref;
        collection.AddAttribute(ref, "a" + std::to_string(k), 0);
    }
    vl_CFormula formula(collection.MakeNamespace());
    int entries = 0;
    for (auto _ : state) {
        QWidget window;
        QLabel description;
        auto* field = new vl_qt_CFormulaEditViewWidget(formula, &window);
        auto* panel = new vl_qt_CFormulaControlPanel(formula, *field, description, &window);
        entries = 0;
        for (QTreeWidgetItemIterator it(&panel->GetBrowser()); *it != nullptr; ++it)
            ++entries;
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = entries;
    if (entries < 1000)
        state.SkipWithError("the browser lacks the attributes");
    for (CVelmoraDoc* open : app.GetDocuments())
        open->GetDocument().SetChanged(false);
}

} // namespace

BENCHMARK(BM_KeystrokeInFormulaOf500Nodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEditorOverCatalogueAnd1000Attributes)->Unit(benchmark::kMillisecond);
