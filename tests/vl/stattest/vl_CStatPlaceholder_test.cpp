// Stored test objects through the component archiver: an object whose tests this build
// knows reads back as itself; one holding a test class it lacks reads as a placeholder
// that writes back the record it read.
#include "vl_CStatPlaceholder.h"

#include "ViewTestSupport.h"
#include "bdl_CComponentArchiver.h"
#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_CFrameContainerView.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_BoxTextPort.h"
#include "qel_CControlTextView.h"
#include "qel_CTableControlText.h"
#include "qel_CUndoHistory.h"
#include "qel_PlainTextEngine.h"
#include "qel_UServices.h"
#include "qel_CDequeSink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "qel_TestSinks.h"
#include "vl_CAttributeReference.h"
#include "vl_CEstimateMean.h"
#include "vl_CFormulaValue.h"
#include "vl_CMultipleRegression.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatFrame.h"
#include "vl_CStatModel.h"
#include "vl_CStatTestRegistry.h"
#include "vl_CTestCorrelation.h"
#include "vl_CTestMean.h"
#include "vl_CTestSlope.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UAppClasses.h"
#include "vl_UEngineRegistration.h"
#include "vl_UStatTestClasses.h"

#include "../graph/vl_GraphComponentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

// Used for writing and for attaching. It names no container; ReadRecord builds its own spec,
// because reading passes along the container that the component is to belong to.
const bdl_CStorageSpec kDocumentSpec(1, bdl_CStorageSpec::kDocumentKind);

// The component record as a document holds it: class id, component, content.
qel_Bytes RecordBytes(const bdl_CComponent& component)
{
    // The bytes are copied out of the sink and their number is compared with the size the archiver
    // announces. Both have to agree in each test that stores a record, since a size that differs
    // from what is written would misplace whatever follows in a document.
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    bdl_CComponentArchiver::Get().Write(stream, kDocumentSpec, component);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    EXPECT_EQ(bdl_CComponentArchiver::Get().GetSize(kDocumentSpec, component), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Returns a component that the caller owns. The container is given to the reader as context, but
// the component is not added to it: tests that need it in the document pass it on with
// AddNewComponent. A record that is cut short makes this throw.
std::unique_ptr<bdl_CComponent> ReadRecord(qel_CSink& sink, bdl_CComponentContainer* container)
{
    qel_CReadStream stream(sink, true);
    return bdl_CComponentArchiver::Get().Read(stream, bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind, container));
}

// Wraps the bytes in a memory sink, which knows its length, and hands over to the overload above.
// Tests that need another kind of source call that overload directly.
std::unique_ptr<bdl_CComponent> ReadRecord(const qel_Bytes& bytes, bdl_CComponentContainer* container)
{
    qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
    return ReadRecord(sink, container);
}

// Every four-character code `from` in the bytes replaced by `to`.
qel_Bytes WithCodeReplaced(qel_Bytes bytes, const char* from, const char* to)
{
    const std::string needle(from, 4);
    // The search goes on behind the four bytes just written, so a replacement is not looked at
    // again and the loop ends even if both codes are the same. Codes of equal length keep the
    // record's size, and with it the lengths stored inside, correct.
    for (auto it = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()); it != bytes.end();
         it = std::search(it + 4, bytes.end(), needle.begin(), needle.end()))
        std::copy(to, to + 4, it);
    return bytes;
}

// A document with a source of cases (attributes x and y), the program's classes and the
// texts the test objects read.
class VlStatPlaceholder : public ::testing::Test {
protected:
    // Runs before each test, so the registrations are repeated within one process. The container
    // interface is global and outlasts the fixture, hence the check that sets it only when there
    // is none.
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterEngineClasses();
        vl_RegisterAppClasses();
        vl_RegisterStatTestClasses();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        auto cases = std::make_unique<vl_CCasesComponent>(&mDocument);
        cases->Initialize();
        // The document takes ownership; the member is a plain pointer for later use and stays
        // valid as long as the document keeps the component.
        mCases = static_cast<vl_CCasesComponent*>(mDocument.AddNewComponent(std::move(cases)));
    }

    // A test of a mean of x, hypothesised mean 4.2, alternative "greater than" (2).
    vl_CStatTestComponent& AddTestOfAMean()
    {
        // The order matters. The component joins the document, then gets its source, so that x
        // means an attribute of that source; then the test is chosen, since the assignment needs
        // its roles. The values come last, because a switch puts another test object in place.
        auto& component = static_cast<vl_CStatTestComponent&>(
            *mDocument.AddNewComponent(std::make_unique<vl_CStatTestComponent>(&mDocument)));
        bdl_CComponentReference source;
        mCases->GetReference(source);
        component.SetSourceDirect(source);
        vl_CStatModel& model = component.GetStatContent()->GetModel();
        model.SwitchTestByName("Test Mean");
        model.AssignAttribute(0, mCases->Cases().source.x, -1, -1, 0);
        // Fetched after the switch, as a reference taken earlier would be to the empty test. If
        // the switch had not taken, the cast to a reference would throw and the test would fail
        // here.
        auto& test = dynamic_cast<vl_CTestMean&>(model.GetTest());
        test.GetNullMean().SetNumericValue(4.2);
        test.GetChoice().SetIntegerValue(2);
        return component;
    }

    // Declared ahead of the document, so the texts are still in place while the document and its
    // components are destroyed.
    vl_CStringListsScope mStrings{{832, 833, 834, 843, 846}};
    bdl_MDocument mDocument{bdl_CComponentContainer::AllocateOwnerID()};
    vl_CCasesComponent* mCases = nullptr;
};

} // namespace

// The stored values, the chosen alternative and the name of the attribute are checked on the
// component while it is still outside the document. Writing it again is left until it has been
// added and attached, because its test gets the attribute itself through the document.
TEST_F(VlStatPlaceholder, StoredTestOfAMeanReadsBackAsItself)
{
    const qel_Bytes stored = RecordBytes(AddTestOfAMean());

    std::unique_ptr<bdl_CComponent> read = ReadRecord(stored, &mDocument);
    auto* component = dynamic_cast<vl_CStatTestComponent*>(read.get());
    ASSERT_NE(component, nullptr);
    const vl_CStatModel& model = component->GetStatContent()->GetModel();
    auto* test = dynamic_cast<vl_CTestMean*>(&model.GetTest());
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(vl_CStatTestRegistry::GetMenuName(test->GetMenuNameIndex()), "Test Mean");
    EXPECT_EQ(test->GetNullMean().GetNumericValue(), 4.2);
    EXPECT_EQ(test->GetChoice().GetIntegerValue(), 2);
    vl_CAttributeReference attribute;
    model.GetFirstInRole(0, attribute);
    EXPECT_EQ(attribute.GetName(), "x");
    // Tells apart a record read in full from one that contained a test class without a reader.
    // Here the class is registered, so the flag stays false.
    EXPECT_FALSE(model.ReadUnknownTest());
    // In its document again, it writes the record it was read from.
    mDocument.AddNewComponent(std::move(read));
    component->GetStatContent()->AttachToDocument(kDocumentSpec);
    EXPECT_TRUE(component->GetStatContent()->GetModel().GetTest().HasAttribute(0, 0));
    EXPECT_EQ(RecordBytes(*component), stored);
}

// No source is set, so the record has no attributes to look up. That is why the component that was
// read can be written again at once, without being added to the document or attached.
TEST_F(VlStatPlaceholder, StoredEstimateOfAMeanReadsBackAsItself)
{
    auto& made = static_cast<vl_CStatEstimateComponent&>(*mDocument.AddNewComponent(
        std::make_unique<vl_CStatEstimateComponent>(&mDocument, kStatEstimate)));
    made.GetStatContent()->GetModel().SwitchTestByName("Estimate Mean");
    dynamic_cast<vl_CEstimateMean&>(made.GetStatContent()->GetModel().GetTest()).GetConfidence().SetNumericValue(0.9);
    const qel_Bytes stored = RecordBytes(made);

    std::unique_ptr<bdl_CComponent> read = ReadRecord(stored, &mDocument);
    auto* component = dynamic_cast<vl_CStatEstimateComponent*>(read.get());
    ASSERT_NE(component, nullptr);
    auto* test = dynamic_cast<vl_CEstimateMean*>(&component->GetStatContent()->GetModel().GetTest());
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->GetConfidence().GetNumericValue(), 0.9);
    EXPECT_EQ(RecordBytes(*component), stored);
}

// The tests of correlation and slope over x and y: each stored one reads back as its own
// class, with its attributes, and writes the record it was read from.
TEST_F(VlStatPlaceholder, StoredTestsOfCorrelationAndSlopeReadBackAsThemselves)
{
    // The class to expect is a type and can't be stored in a table, so each row carries a function
    // that tries the cast.
    struct SRow {
        const char* name;
        std::function<bool(const vl_CStatTest&)> isOfClass;
    };
    const SRow rows[] = {
        {"Test Correlation", [](const vl_CStatTest& t) { return dynamic_cast<const vl_CTestCorrelation*>(&t) != nullptr; }},
        {"Test Slope", [](const vl_CStatTest& t) { return dynamic_cast<const vl_CTestSlope*>(&t) != nullptr; }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto& made = static_cast<vl_CStatTestComponent&>(
            *mDocument.AddNewComponent(std::make_unique<vl_CStatTestComponent>(&mDocument)));
        bdl_CComponentReference source;
        mCases->GetReference(source);
        made.SetSourceDirect(source);
        vl_CStatModel& model = made.GetStatContent()->GetModel();
        model.SwitchTestByName(row.name);
        model.AssignAttribute(0, mCases->Cases().source.x, -1, -1, 0);
        model.AssignAttribute(1, mCases->Cases().y, -1, -1, 0);
        // Both classes share this base, which gives access to the alternative without naming
        // either of them. The pointer form of the cast allows a readable assertion where a
        // reference would throw.
        vl_CStatTestHypothesis* hypothesis = dynamic_cast<vl_CStatTestHypothesis*>(&model.GetTest());
        ASSERT_NE(hypothesis, nullptr);
        hypothesis->GetChoice().SetIntegerValue(2);
        const qel_Bytes stored = RecordBytes(made);

        std::unique_ptr<bdl_CComponent> read = ReadRecord(stored, &mDocument);
        auto* component = dynamic_cast<vl_CStatTestComponent*>(read.get());
        ASSERT_NE(component, nullptr);
        const vl_CStatModel& readModel = component->GetStatContent()->GetModel();
        EXPECT_TRUE(row.isOfClass(readModel.GetTest()));
        EXPECT_FALSE(readModel.ReadUnknownTest());
        EXPECT_EQ(dynamic_cast<const vl_CStatTestHypothesis&>(readModel.GetTest()).GetChoice().GetIntegerValue(), 2);
        vl_CAttributeReference attribute;
        // Role 1 is checked, not role 0, since a reader that restored just the first role, or
        // swapped the two, would not give "y" here.
        readModel.GetFirstInRole(1, attribute);
        EXPECT_EQ(attribute.GetName(), "y");
        // The document is shared by both rows, so the second one runs with the components of the
        // first still in it.
        mDocument.AddNewComponent(std::move(read));
        component->GetStatContent()->AttachToDocument(kDocumentSpec);
        EXPECT_EQ(RecordBytes(*component), stored);
    }
}

TEST_F(VlStatPlaceholder, StoredMultipleRegressionReadsBackAsItself)
{
    auto& made = static_cast<vl_CStatEstimateComponent&>(*mDocument.AddNewComponent(
        std::make_unique<vl_CStatEstimateComponent>(&mDocument, kStatLinearModel)));
    bdl_CComponentReference source;
    mCases->GetReference(source);
    made.SetSourceDirect(source);
    vl_CStatModel& model = made.GetStatContent()->GetModel();
    model.SwitchTestByName("Multiple Regression");
    // The response in role 1 is assigned before the predictor in role 0. The check after reading
    // finds y in role 1, so attributes go by their role and not by the order in which they were
    // assigned.
    model.AssignAttribute(1, mCases->Cases().y, -1, -1, 0);
    model.AssignAttribute(0, mCases->Cases().source.x, -1, -1, 0);
    auto* regression = dynamic_cast<vl_CMultipleRegression*>(&model.GetTest());
    ASSERT_NE(regression, nullptr);
    // Sets one of two hiding flags. After reading, the ANOVA must be hidden and the chart must
    // not, which would show a reader that mixed up the two.
    regression->SetAnovaHidden(true);
    const qel_Bytes stored = RecordBytes(made);

    std::unique_ptr<bdl_CComponent> read = ReadRecord(stored, &mDocument);
    auto* component = dynamic_cast<vl_CStatEstimateComponent*>(read.get());
    ASSERT_NE(component, nullptr);
    const vl_CStatModel& readModel = component->GetStatContent()->GetModel();
    auto* test = dynamic_cast<const vl_CMultipleRegression*>(&readModel.GetTest());
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(test->IsAnovaHidden());
    EXPECT_FALSE(test->IsChartHidden());
    EXPECT_FALSE(readModel.ReadUnknownTest());
    vl_CAttributeReference response;
    readModel.GetFirstInRole(1, response);
    EXPECT_EQ(response.GetName(), "y");
    mDocument.AddNewComponent(std::move(read));
    component->GetStatContent()->AttachToDocument(kDocumentSpec);
    EXPECT_EQ(RecordBytes(*component), stored);
}

TEST_F(VlStatPlaceholder, UnknownTestClassKeepsTheRecordByteForByte)
{
    // The stored test of a mean, its class id and layer renamed 'TstQ': a test of a kind
    // this build lacks, as a later version would store it.
    const qel_Bytes stored = WithCodeReplaced(RecordBytes(AddTestOfAMean()), "TstM", "TstQ");
    ASSERT_NE(stored, RecordBytes(AddTestOfAMean()));

    std::unique_ptr<bdl_CComponent> read = ReadRecord(stored, &mDocument);
    auto* placeholder = dynamic_cast<vl_CStatPlaceholder*>(read.get());
    ASSERT_NE(placeholder, nullptr);
    // The placeholder answers with the class id of the component it stands for. The archiver
    // writes that id at the head of the record, so with an id of its own the bytes could not come
    // out the same.
    EXPECT_EQ(placeholder->GetArchiveID(), vl_CStatTestComponent::kClassID);
    EXPECT_EQ(placeholder->GetFrameClassID(), bdl_CUnrecognizedFrame::kArchiveID);
    EXPECT_EQ(RecordBytes(*placeholder), stored);

    // The same from a source that cannot tell its length, one byte at a time.
    qel_CTestReadSink slow(stored, false, true);
    std::unique_ptr<bdl_CComponent> slowRead = ReadRecord(slow, &mDocument);
    ASSERT_NE(dynamic_cast<vl_CStatPlaceholder*>(slowRead.get()), nullptr);
    EXPECT_EQ(RecordBytes(*slowRead), stored);
}

// The lengths run from 0 to one less than the full size, so the complete record, which does read,
// is left out. A cut must be reported for the placeholder row too: keeping unknown bytes must not
// turn into accepting missing ones.
TEST_F(VlStatPlaceholder, EveryCutOfAStoredRecordFails)
{
    // Rows: a record this build reads as itself, and one it keeps as a placeholder.
    struct SRow {
        const char* name;
        qel_Bytes bytes;
    };
    const qel_Bytes known = RecordBytes(AddTestOfAMean());
    const SRow rows[] = {
        {"known test", known},
        {"unknown test", WithCodeReplaced(known, "TstM", "TstQ")},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (const EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(qel_ReadVariantName(variant));
            for (size_t length = 0; length < row.bytes.size(); ++length) {
                SCOPED_TRACE("cut at " + std::to_string(length));
                // The shortened record is a copy of its own, so the memory behind the sink really
                // ends at the cut and the rest of the record does not follow it.
                const qel_Bytes cut(row.bytes.begin(), row.bytes.begin() + static_cast<long>(length));
                qel_CInterchangeDataSink memory(cut.data(), static_cast<int32_t>(cut.size()));
                qel_CTestReadSink stream(cut, false, variant == EReadVariant::kByteAtATime);
                // Both sinks are built and the variant picks one. The cast gives the two branches
                // of the conditional the common base type, without which it would not compile.
                qel_CSink& sink = variant == EReadVariant::kMemory ? static_cast<qel_CSink&>(memory) : stream;
                // A short stream, or a layer table that claims more than follows.
                bool failed = false;
                // Two kinds of failure count, a format error and an underflow. Any other exception
                // leaves the loop and fails the test, and a read that returns normally leaves
                // `failed` false. The traces then name the row, the variant and the cut.
                try {
                    ReadRecord(sink, &mDocument);
                } catch (const qel_XFormatError&) {
                    failed = true;
                } catch (const qel_XUnderflowError&) {
                    failed = true;
                }
                EXPECT_TRUE(failed);
            }
        }
    }
}

namespace {

// A document page on a test window bound to the document: a saved page is its document
// content followed by its frames, as a file holds them. A page reopened under the owner id
// of the one saved, as in a new session, writes the same references.
struct SPage {
    // Without an argument the page gets a new owner id; a reopened page is given the saved one.
    // The raw pointer to the view is taken before its ownership moves to the window, and binding
    // comes last, when the window has its view.
    explicit SPage(uint32_t ownerID = bdl_CComponentContainer::AllocateOwnerID()) : document(ownerID)
    {
        document.ResetContentRoot();
        auto root = std::make_unique<bdl_CFrameContainerView>(&window, qel_CRect(0, 0, 600, 400),
                                                              bdl_CFrameContainerView::kOverlap);
        view = root.get();
        window.AdoptFrameView(std::move(root));
        bdl_CDefContainerInterface::GetInstalled()->BindWindow(&window, document.GetOwnerID());
    }
    // Everything is taken down while window and document both still exist: first the binding is
    // released by giving owner id 0, then the history is cleared, then the view goes with its
    // frames. Left to the members alone, the document would be destroyed before the window and its
    // view.
    ~SPage()
    {
        bdl_CDefContainerInterface::GetInstalled()->BindWindow(&window, 0);
        document.GetUndoHistory().Clear();
        window.DeleteFrameView();
    }
    // A copy would have a `view` pointing into the first page's window, and its destructor would
    // run the teardown a second time.
    SPage(const SPage&) = delete;
    SPage& operator=(const SPage&) = delete;

    bdl_COverlapFrameContainer& Page() const
    {
        // The cast holds because the constructor asks for the overlap kind of container.
        return static_cast<bdl_COverlapFrameContainer&>(view->GetContainer());
    }
    // Document content comes first and the frames follow in the same stream, with nothing in
    // between to mark the border. Open depends on this order.
    qel_Bytes Save()
    {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        document.WriteDocumentContent(stream, bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
        bdl_CStreamableFrames(Page()).Write(stream);
        return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    }
    // Reads the two parts in the order Save wrote them, through one stream, so the frames start
    // exactly where the document content ended. The spec carries the document as the container to
    // read into.
    void Open(const qel_Bytes& bytes)
    {
        qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
        qel_CReadStream stream(sink, true);
        document.ReadDocumentContent(stream, bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind, &document));
        bdl_CStreamableFrames frames(Page());
        frames.Read(stream);
        // All bytes must be used up. Were the first part read too short or too long, the frames
        // would start at the wrong place, and a remainder here would show it.
        EXPECT_EQ(sink.GetPosition(), static_cast<int32_t>(bytes.size()));
    }

    // Declared ahead of the document and so destroyed after it.
    CTestWindow window{600, 400};
    bdl_MDocument document;
    bdl_CFrameContainerView* view = nullptr;
};

// Unlike the fixture above, this one holds no document: each page brings its own, so that a page
// can be saved, closed and opened again within one test. The classes still have to be registered
// before any page is read.
class VlStatPlaceholderPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterEngineClasses();
        vl_RegisterAppClasses();
        vl_RegisterStatTestClasses();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
    }

    // A page holding a test of a mean, hypothesised mean 4.2, in its frame; the page's
    // owner id in savedOwner.
    qel_Bytes SavedPageWithATest(uint32_t& savedOwner)
    {
        // The page is local, so it is closed when this function returns and its window is unbound.
        // That frees the owner id for the page the caller reopens; the id is handed out through
        // the parameter because the page itself is gone by then.
        SPage page;
        savedOwner = page.document.GetOwnerID();
        auto& component = static_cast<vl_CStatTestComponent&>(
            *page.document.AddNewComponent(std::make_unique<vl_CStatTestComponent>(&page.document)));
        vl_CStatModel& model = component.GetStatContent()->GetModel();
        model.SwitchTestByName("Test Mean");
        dynamic_cast<vl_CTestMean&>(model.GetTest()).GetNullMean().SetNumericValue(4.2);
        // The component has to be complete and in the document before a frame is made for it, as
        // the frame is what the page stores to show it again.
        page.Page().AddFrame(CreateFrameFor(&component, &page.window, qel_CRect(10, 10, 290, 320)));
        return page.Save();
    }

    qel_CBoxTextPortFactory ports;
    // Refers to `ports`, so it is declared after it and is destroyed first.
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    vl_CStringListsScope strings{{832, 833, 834, 843, 846}, {7169, 13315, 13338, 13339}};
    CPlainEngine engine;
};

} // namespace

TEST_F(VlStatPlaceholderPage, SavedTestReopensInItsFrame)
{
    uint32_t owner = 0;
    const qel_Bytes saved = SavedPageWithATest(owner);
    // The saved owner id is used again because references are written with it; under a new id the
    // comparison of the bytes at the end would fail.
    SPage reopened(owner);
    reopened.Open(saved);
    auto* frame = dynamic_cast<vl_CStatTestFrame*>(reopened.Page().GetFirstFrame());
    ASSERT_NE(frame, nullptr);
    auto* component = dynamic_cast<vl_CStatTestComponent*>(frame->GetComponent());
    ASSERT_NE(component, nullptr);
    auto* test = dynamic_cast<vl_CTestMean*>(&component->GetStatContent()->GetModel().GetTest());
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->GetNullMean().GetNumericValue(), 4.2);
    // The frame shows the test's own result text.
    ASSERT_NE(frame->GetTextView(), nullptr);
    // Both sides are addresses: the view has to show the text object that belongs to the model
    // that was read, not another one with equal wording.
    EXPECT_EQ(frame->GetTextView()->GetControlText(), &component->GetStatContent()->GetModel().GetResultText());
    EXPECT_EQ(reopened.Save(), saved);
}

TEST_F(VlStatPlaceholderPage, TestOfAnUnknownKindReopensAsPlaceholderAndSavesItsBytes)
{
    // The page's test of a mean as a later version with a test class 'TstQ' would store it.
    uint32_t owner = 0;
    // The replacement covers the whole page, component and frame alike, and keeps its length, so
    // the part with the frames still begins at the same place.
    const qel_Bytes stored = WithCodeReplaced(SavedPageWithATest(owner), "TstM", "TstQ");
    SPage reopened(owner);
    reopened.Open(stored);
    // The frame becomes a placeholder along with its component, yet keeps reporting the class id
    // of a test frame. As with the component, this lets the page be written as it was stored.
    auto* frame = dynamic_cast<vl_CStatPlaceholderFrame*>(reopened.Page().GetFirstFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetArchiveID(), vl_CStatTestFrame::kClassID);
    EXPECT_NE(dynamic_cast<vl_CStatPlaceholder*>(frame->GetComponent()), nullptr);
    EXPECT_EQ(reopened.Save(), stored);
}

// The tests and estimates of proportions, made from the menu by name: each stored record
// reads back as its own class and writes the record it was read from.
TEST_F(VlStatPlaceholder, StoredTestsOfProportionsReadBackAsThemselves)
{
    struct SRow {
        const char* menuName;
        bool estimate;
        const char* classID;
    };
    const SRow rows[] = {
        {"Test Proportion", false, "TstP"},
        {"Estimate Proportion", true, "EstP"},
        {"Compare Proportions", false, "Ts2P"},
        {"Difference of Proportions", true, "Es2P"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.menuName);
        std::unique_ptr<bdl_CComponent> made;
        // The flag picks the component class, since estimates and tests are stored by different
        // ones. Both are then handled through their common base, which is all that the rest of the
        // row needs.
        if (row.estimate)
            made = std::make_unique<vl_CStatEstimateComponent>(&mDocument, kStatEstimate);
        else
            made = std::make_unique<vl_CStatTestComponent>(&mDocument);
        auto& component = static_cast<vl_CStatComponent&>(*mDocument.AddNewComponent(std::move(made)));
        component.GetStatContent()->GetModel().SwitchTestByName(row.menuName);
        // Checked before storing: had the switch been ignored, the row would store the empty test,
        // which could read back without a difference and prove nothing about proportions.
        ASSERT_EQ(qel_FourCharText(component.GetStatContent()->GetModel().GetTest().GetClassID()), row.classID);
        const qel_Bytes stored = RecordBytes(component);

        std::unique_ptr<bdl_CComponent> read = ReadRecord(stored, &mDocument);
        auto* readComponent = dynamic_cast<vl_CStatComponent*>(read.get());
        ASSERT_NE(readComponent, nullptr);
        const vl_CStatModel& model = readComponent->GetStatContent()->GetModel();
        EXPECT_EQ(qel_FourCharText(model.GetTest().GetClassID()), row.classID);
        EXPECT_FALSE(model.ReadUnknownTest());
        // No source and no attributes were given, so the component writes its record again without
        // first being attached to the document.
        EXPECT_EQ(RecordBytes(*readComponent), stored);
    }
}
