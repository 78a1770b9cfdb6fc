// Styled math text: a keystroke in a large text box, and laying out a document's worth of
// text boxes, drawn into a window-sized backing store through the framework port.
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsPort.h"
#include "qel_CMFSExpression.h"
#include "qel_CMFSGraphicsPort.h"
#include "qel_COffscreenBitmap.h"
#include "qel_UMFSEdit.h"
#include "qel_qt_CImagePort.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace {

// Paragraphs of words, CR between paragraphs: bytes in all.
std::string SampleText(size_t bytes)
{
    static const char* kWords[] = {"the", "mean", "of", "a", "sample", "is", "an", "estimate", "for", "population",
                                   "value", "and", "its", "spread", "shrinks", "with", "size"};
    std::string text;
    size_t word = 0;
    while (text.size() < bytes) {
        text += kWords[word % 17];
        ++word;
        text += (word % 90 == 0) ? '\r' : ' ';
    }
    text.resize(bytes);
    return text;
}

// Text is measured and drawn by Qt, which needs its application object.
void EnsureApplication()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_platform_qt";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr)
        new QApplication(argc, argv);
}

struct SBox {
    qel_qt_CPortFactory factory;
    SBox()
    {
        EnsureApplication();
        qel_MPortFactory::Install(&factory);
    }
    ~SBox() { qel_MPortFactory::Install(nullptr); }
};

qel_SMFSEnvironment Environment(qel_MMFSPort& port)
{
    qel_SMFSEnvironment environment;
    environment.port = &port;
    environment.style[qel_SMFSStyle::kFont] = 0;
    environment.style[qel_SMFSStyle::kSize] = 12;
    environment.originH = 5;
    environment.originV = 15;
    return environment;
}

// One typed character in the middle of a wrapped 20 KB text: the edit, the relayout of
// what changed (the line and what its wrapping moves) and the redraw.
void BM_KeystrokeInLargeTextBox(benchmark::State& state)
{
    SBox installed;
    qel_COffscreenBitmap store(qel_CRect(0, 0, 1000, 800), 32);
    qel_CMFSGraphicsPort port(store.GetPort());
    const qel_SMFSEnvironment environment = Environment(port);
    qel_SMFSNode* tree = TreeFromPlainText(SampleText(static_cast<size_t>(state.range(0))), true);
    SetLinesMode(tree, 400, 0);
    qel_SMFSEditRecord* record = NewEditRecord(tree, environment, qel_SMFSRect{5, 5, 405, 795}, kMFSSelectStart);
    RecountPositions(record->root);
    SetSelection(*record, record->root->positions / 2, record->root->positions / 2);
    for (auto _ : state) {
        InsertPlainText(*record, "x");
        Redraw(*record);
        benchmark::ClobberMemory();
    }
    RecountPositions(record->root);
    if (record->root->positions < state.range(0))
        state.SkipWithError("the text lost characters");
    FreeTree(DisposeEditRecord(record, false));
}

// 200 text boxes of a few lines each, read from their stored form and laid out, as
// opening a document does.
void BM_LayOutTextBoxes(benchmark::State& state)
{
    SBox installed;
    qel_COffscreenBitmap store(qel_CRect(0, 0, 400, 300), 32);
    qel_CMFSGraphicsPort port(store.GetPort());
    const qel_SMFSEnvironment environment = Environment(port);
    qel_CMFSExpression sample;
    sample.SetPlainText(SampleText(300));
    sample.SetWrapWidth(180, 0);
    const std::string stored = sample.WriteEncoded(nullptr, nullptr) > 0 ? EncodeMFS(sample.GetRoot()) : "";
    int32_t lines = 0;
    for (auto _ : state) {
        std::vector<qel_CMFSExpression> boxes(static_cast<size_t>(state.range(0)));
        for (qel_CMFSExpression& box : boxes) {
            qel_SMFSExpressionReader{&box}.Parse(stored);
            box.SetWrapWidth(180, 0); // as the box's view does
            box.EnsureLayout(environment);
        }
        lines = CountChildren(boxes.back().GetRoot());
        benchmark::DoNotOptimize(lines);
    }
    if (lines < 2)
        state.SkipWithError("the boxes did not wrap");
}

} // namespace

BENCHMARK(BM_KeystrokeInLargeTextBox)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutTextBoxes)->Arg(200)->Unit(benchmark::kMillisecond);
