// Documents damaged a byte at a time, and cut short, opened as File > Open opens them and
// drawn: the fixtures are the sample "Town Weather.qro" with one change each (the corpus of
// the document-open fuzz target holds them).
#include "CQuarloAppFixture.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_UDeferredCalls.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CCaseDataNode.h"
#include "vl_CGraph.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CScatterPlot.h"

#include <QScrollArea>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::filesystem::path Fixture(const char* name)
{
    return std::filesystem::path(QUARLO_FUZZ_CORPUS_DIR) / "document_open" / name;
}

class CDamagedDocumentsTest : public CQuarloAppFixture {
protected:
    // Opens the file and draws every window of the program, as the event loop would.
    CVelmoraDoc* OpenAndDraw(const std::filesystem::path& file)
    {
        CVelmoraDoc* document = mApp->OpenDocument(QString::fromStdString(file.string()));
        QApplication::processEvents();
        qel_CHostWindow::UpdateAllWindowsNow();
        QApplication::processEvents();
        return document;
    }
    static vl_CContainerContent& ContentOf(CVelmoraDoc& document)
    {
        return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    }
    static vl_CGraphComponent* GraphOf(CVelmoraDoc& document)
    {
        bdl_COverlapFrameContainer& page = ContentOf(document).GetPage();
        for (bdl_CComponentFrame* frame = page.GetFirstFrame(); frame != nullptr; frame = page.GetFrameAfter(frame))
            if (auto* graph = dynamic_cast<vl_CGraphComponent*>(frame->GetComponent()))
                return graph;
        return nullptr;
    }
    std::string WrittenCut(size_t size)
    {
        std::ifstream in(Fixture("sample_town_weather.qro"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes.resize(size);
        const std::filesystem::path cut = mFolder / ("cut at " + std::to_string(size) + ".qro");
        std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return cut.string();
    }
};

// The graph's error-bar attribute renamed by one byte (0x65 to 0x25 at byte 7404), or the
// count of its local attributes set to FF FF (bytes 7361-7362): the scatter plot's reference
// to the attribute it made before the file's attributes were read must resolve to none, not
// to the freed attribute, when the plot is drawn.
TEST_F(CDamagedDocumentsTest, AGraphWhoseAttributeNameIsDamagedOpensAndDraws)
{
    for (const char* name :
         {"town_weather_renamed_error_bar_attribute.qro", "town_weather_local_attribute_count_ffff.qro"}) {
        SCOPED_TRACE(name);
        mAlerts.texts.clear();
        CVelmoraDoc* document = OpenAndDraw(Fixture(name));
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(ContentOf(*document).CountComponents(), 2);
        vl_CGraphComponent* graph = GraphOf(*document);
        ASSERT_NE(graph, nullptr);
        auto* plot = dynamic_cast<vl_CScatterPlot*>(graph->GetGraphContent()->GetGraph().GetFirstPlot());
        ASSERT_NE(plot, nullptr);
        const vl_CAnalysisEngine* engine = plot->GetAnalysisEngine();
        ASSERT_NE(engine, nullptr);
        ASSERT_NE(engine->GetCaseDataNode(), nullptr);
        // Unbound, or bound to an attribute the graph's node has.
        const vl_CAttributeReference& bar = plot->GetDisplayAttribute(vl_CScatterPlot::kXErrorBar);
        EXPECT_TRUE(!bar.IsBound() || engine->GetCaseDataNode()->OwnsAttribute(bar));
        EXPECT_FALSE(plot->HasErrorBars());
    }
}

// The graph frame's stored place set to 1e8 (the eight bytes at 7921): the frame is kept
// on the largest page, the page is no larger than that page and one window, and the
// window's pixels are those of the part the scroll area shows, not of the page.
TEST_F(CDamagedDocumentsTest, AFrameStoredFarAwayStaysOnAPageTheWindowCanDraw)
{
    CVelmoraDoc* document = OpenAndDraw(Fixture("town_weather_frame_at_1e8.qro"));
    ASSERT_NE(document, nullptr);
    vl_CContainerContent& content = ContentOf(*document);
    EXPECT_EQ(content.CountFrames(), 2);
    double width = 0;
    double height = 0;
    content.GetContentSize(width, height);
    EXPECT_LE(width, bdl_CFrameContainer::kMaxPageExtent);
    EXPECT_LE(height, bdl_CFrameContainer::kMaxPageExtent);
    CQuarloPageWindow& page = mApp->GetMainFrame().GetActiveChild()->GetView().GetPage();
    ASSERT_NE(page.parentWidget(), nullptr);
    const QSize viewport = page.parentWidget()->size();
    EXPECT_LE(page.width(), bdl_CFrameContainer::kMaxPageExtent + viewport.width());
    EXPECT_LE(page.GetBackingStore().width(), viewport.width());
    EXPECT_LE(page.GetBackingStore().height(), viewport.height());
}

// A file cut inside a component's layer (the collection's, the graph's): the components
// read so far open, the cut one with what it held, and the message counts them; the
// document opens untitled.
TEST_F(CDamagedDocumentsTest, ADocumentCutInsideAComponentOpensWithWhatWasRead)
{
    struct SRow {
        size_t size;
        int32_t components;
        const char* message;
    };
    const SRow rows[] = {
        {3000, 1, "Part of the specified file could not be read.\n1 of 2 objects were at least partially restored."},
        {7500, 2, "Part of the specified file could not be read.\n2 of 2 objects were at least partially restored."},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.size);
        mAlerts.texts.clear();
        CVelmoraDoc* document = OpenAndDraw(WrittenCut(row.size));
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(ContentOf(*document).CountComponents(), row.components);
        EXPECT_EQ(ContentOf(*document).CountFrames(), row.components);
        EXPECT_TRUE(document->GetDocument().NeedsSaveAs());
        ASSERT_EQ(mAlerts.texts.size(), 1u);
        EXPECT_EQ(mAlerts.texts[0], row.message);
    }
}

} // namespace

namespace {

// Plant Heights with a hypothesis test added from the tool shelf, cut at places inside the
// test's content (its layer claims more bytes than remain): the test opens with what it
// held, beside the components before it, and the message counts it.
TEST_F(CDamagedDocumentsTest, ADocumentCutInsideATestKeepsTheTest)
{
    std::ifstream in(std::filesystem::path(QUARLO_TEST_DATA_DIR) / "plant_heights_with_test.qro", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The content object of the test (the last component) begins at 7780, its first
    // layer named at 7784; the frames follow it from about 8040.
    ASSERT_EQ(bytes.compare(7784, 4, "STcn"), 0);
    for (const size_t size : {7800, 7900, 8000}) {
        SCOPED_TRACE(size);
        mAlerts.texts.clear();
        const std::filesystem::path cut = mFolder / ("test cut at " + std::to_string(size) + ".qro");
        std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
        CVelmoraDoc* document = OpenAndDraw(cut);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(ContentOf(*document).CountComponents(), 4);
        bool test = false;
        bdl_COverlapFrameContainer& page = ContentOf(*document).GetPage();
        for (bdl_CComponentFrame* frame = page.GetFirstFrame(); frame != nullptr; frame = page.GetFrameAfter(frame))
            test = test || (frame->GetComponent() != nullptr && frame->GetComponent()->GetArchiveID() == qel_FourChar("stts"));
        EXPECT_TRUE(test);
        ASSERT_EQ(mAlerts.texts.size(), 1u);
        EXPECT_EQ(mAlerts.texts[0],
                  "Part of the specified file could not be read.\n4 of 4 objects were at least partially restored.");
        document->GetDocument().SetChanged(false);
        document->GetFrame()->close();
        QApplication::processEvents();
    }
}

} // namespace
