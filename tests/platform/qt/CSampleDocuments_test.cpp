#include "CSampleDocuments.h"

#include "CApplicationCommands.h"
#include "CQuarloAppFixture.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CDequeSink.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionFrame.h"
#include "vl_CGraphComponent.h"
#include "qel_CWriteStream.h"

#include <QFileDialog>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path ShippedFolder()
{
    return std::filesystem::path(QUARLO_RESOURCE_DIR) / "Sample Documents";
}

int CountLines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The samples of the resource folder, which is the running program's data folder.
class CSampleDocumentsTest : public CQuarloAppFixture {
protected:
    // The collection of the document and how many components its page holds.
    static vl_CCollection* CollectionOf(CVelmoraDoc& document, int& components)
    {
        auto& content = dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
        components = content.CountComponents();
        for (bdl_CComponentFrame* frame = content.GetPage().GetFirstFrame(); frame != nullptr;
             frame = content.GetPage().GetFrameAfter(frame)) {
            if (auto* collection = dynamic_cast<vl_CCollectionFrame*>(frame))
                return collection->GetCollection();
        }
        return nullptr;
    }
    // The collection the document's graph reads; null without a graph or a source.
    static vl_CCollection* GraphSourceOf(CVelmoraDoc& document)
    {
        auto& content = dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
        for (bdl_CComponentFrame* frame = content.GetPage().GetFirstFrame(); frame != nullptr;
             frame = content.GetPage().GetFrameAfter(frame)) {
            if (auto* graph = dynamic_cast<vl_CGraphComponent*>(frame->GetComponent()))
                return vl_CCollection::CollectionOf(graph->GetSourceNode());
        }
        return nullptr;
    }
};

// The builder writes every sample in the running program, leaving no document open and
// raising no alert; each file it writes reads back whole.
TEST_F(CSampleDocumentsTest, WritesEverySampleInTheRunningProgram)
{
    const std::filesystem::path written = mFolder / "written";
    std::filesystem::create_directories(written);
    const size_t open = mApp->GetDocuments().size();
    CSampleDocuments::Write(*mApp, written);
    EXPECT_EQ(mApp->GetDocuments().size(), open);
    EXPECT_TRUE(mAlerts.texts.empty());
    for (const CSampleDocuments::SSample& sample : CSampleDocuments::GetSamples()) {
        SCOPED_TRACE(sample.fileName);
        CVelmoraDoc* document = mApp->OpenDocument(QString::fromStdString((written / sample.fileName).string()));
        ASSERT_NE(document, nullptr);
        int components = 0;
        vl_CCollection* collection = CollectionOf(*document, components);
        ASSERT_NE(collection, nullptr);
        EXPECT_EQ(collection->GetCaseCount(), CountLines(sample.cases) - 1);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The shipped files are exactly what the sample tool writes now: nobody edited them by
// hand, and a change to the document writer that alters them shows here (run
// quarlo_samples to write them again). The tool runs in a process of its own, as it does
// when the samples are made: the component references a document stores carry the
// run-time ids of documents, which depend on how many documents the process made before.
TEST_F(CSampleDocumentsTest, ShipsWhatTheSampleToolWrites)
{
    const std::filesystem::path written = mFolder / "tool";
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral(QUARLO_SAMPLES_TOOL), {QString::fromStdString(written.string())});
    ASSERT_TRUE(tool.waitForFinished(120000)) << "the sample tool did not finish";
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(tool.exitCode(), 0);
    size_t shipped = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedFolder()))
        shipped += entry.path().extension() == ".qro" ? 1 : 0;
    EXPECT_EQ(shipped, CSampleDocuments::GetSamples().size());
    for (const CSampleDocuments::SSample& sample : CSampleDocuments::GetSamples()) {
        SCOPED_TRACE(sample.fileName);
        const std::string bytes = ReadBytes(written / sample.fileName);
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == ReadBytes(ShippedFolder() / sample.fileName));
    }
}

// Each shipped sample opens whole, titled by its file, with every case of its text in its
// named collection and the components built beside it.
TEST_F(CSampleDocumentsTest, EachSampleOpensWithItsCases)
{
    for (const CSampleDocuments::SSample& sample : CSampleDocuments::GetSamples()) {
        SCOPED_TRACE(sample.fileName);
        CVelmoraDoc* document =
            mApp->OpenDocument(QString::fromStdString((ShippedFolder() / sample.fileName).string()));
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(mAlerts.texts.empty());
        EXPECT_FALSE(document->GetDocument().IsChanged());
        EXPECT_EQ(document->GetWindowTitle().toStdString(), sample.fileName);
        int components = 0;
        vl_CCollection* collection = CollectionOf(*document, components);
        ASSERT_NE(collection, nullptr);
        EXPECT_EQ(collection->GetCaseCount(), CountLines(sample.cases) - 1);
        qel_CString collectionName;
        collection->GetName(collectionName);
        EXPECT_EQ(std::string(collectionName), sample.collectionName);
        EXPECT_EQ(components, 1 + (sample.withCaseTable ? 1 : 0) + (sample.HasGraph() ? 1 : 0));
        // The graph plots the sample's collection (its attributes were put on the axes).
        EXPECT_EQ(GraphSourceOf(*document), sample.HasGraph() ? collection : nullptr);
    }
}

// The samples as they were written before boxes kept their cases' appearances compact,
// each case's place, icon and caption stored: each opens and is written again byte for
// byte, also after its boxes have drawn their cases; a case moved and moved back leaves
// the bytes as they were.
TEST_F(CSampleDocumentsTest, SamplesStoringEachCasesAppearanceWriteTheSameBytes)
{
    const char* const files[] = {"sample_plant_heights.qro", "sample_reaction_times.qro", "sample_town_weather.qro"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = std::filesystem::path(QUARLO_FUZZ_CORPUS_DIR) / "document_open" / name;
        const std::string stored = ReadBytes(file);
        ASSERT_EQ(stored.find("DfAp"), std::string::npos);
        CVelmoraDoc* document = mApp->OpenDocument(QString::fromStdString(file.string()));
        ASSERT_NE(document, nullptr);
        QApplication::processEvents();
        int components = 0;
        vl_CCollection* collection = CollectionOf(*document, components);
        ASSERT_NE(collection, nullptr);
        // The collection, its holders and their appearances as written now: the very bytes
        // the file holds for them (the rest of the file carries the run-time ids of the
        // process that wrote it).
        const auto bytes = [&] {
            qel_CDequeSink sink;
            qel_CWriteStream stream(sink, true);
            collection->Write(stream);
            return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
        };
        const auto inFile = [&] { return stored.find(bytes()) != std::string::npos; };
        EXPECT_GT(bytes().size(), 1000u);
        EXPECT_TRUE(inFile());
        vl_CCollectionAppearances* appearances = vl_CCollectionAppearances::Of(*collection);
        ASSERT_NE(appearances, nullptr);
        const qel_CPoint place = appearances->GetOrigin(1);
        appearances->SetOrigin(1, qel_CPoint(place.x + 3, place.y));
        EXPECT_FALSE(inFile());
        appearances->SetOrigin(1, place);
        EXPECT_TRUE(inFile());
        document->GetDocument().SetChanged(false);
        document->GetFrame()->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Open Sample Document shows the shipped folder; a sample chosen there opens.
TEST_F(CSampleDocumentsTest, OpenSampleDocumentFindsTheShippedSamples)
{
    const std::string name = CSampleDocuments::GetSamples().front().fileName;
    QStringList listed;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        watcher.stop();
        listed = dialog->directory().entryList(QDir::Files, QDir::Name);
        dialog->selectFile(dialog->directory().filePath(QString::fromStdString(name)));
        static_cast<QDialog*>(dialog)->accept();
    });
    watcher.start();
    const size_t open = mApp->GetDocuments().size();
    ASSERT_TRUE(CApplicationCommands::Obey(*mApp, kCommandOpenSampleDocument));
    EXPECT_EQ(listed, (QStringList{"Plant Heights.qro", "Reaction Times.qro", "Town Weather.qro"}));
    EXPECT_TRUE(mAlerts.texts.empty());
    ASSERT_EQ(mApp->GetDocuments().size(), open + 1);
    EXPECT_EQ(mApp->GetDocuments().back()->GetWindowTitle().toStdString(), name);
}

} // namespace
