// An import module's panel in the running program: a module in the user's module folder is
// chosen from the File menu in one of two documents; its inspector shows the outline of the
// module's panels, the choices of the selected one and the summary. The user's clicks and
// typing set the choices; nothing is asked of the module's service until the button is
// pressed; the import is then one undo step of that document, and undoing it gives the
// document's bytes back. A failed, empty or cancelled request leaves the cases as they were.
#include "CQuarloAppFixture.h"

#include "CPageCommandDriver.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CAsyncProgressView.h"
#include "qel_CEditFieldView.h"
#include "qel_CHttpDownloadTask.h"
#include "qel_CIdleTaskList.h"
#include "qel_CPushButtonView.h"
#include "qel_CRadioClusterView.h"
#include "qel_CScrollerView.h"
#include "qel_CStaticTextView.h"
#include "qel_CTextButtonView.h"
#include "qel_CTreeView.h"
#include "qel_CUndoHistory.h"
#include "qel_qt_HttpTestServer.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CDataElement.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_CImportChoicesView.h"
#include "vl_CImportSummaryView.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorWindow.h"
#include "vl_CModuleImportPanelView.h"
#include "vl_CRequestImportOrigin.h"
#include "vl_ImportModulesTestSupport.h"
#include "vl_ModulePanelTestSupport.h"
#include "vl_UInspectorWindows.h"
#include "vl_qt_CInspectorWindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

// Builds the text of the import module that the tests put on disk. The host is passed in because
// the test server's address is known only at run time; it goes into both the request address and
// the credit link.
std::string Module(const std::string& host)
{
    // The request template names its parts by destination: %kind%, %fields% and %max% are filled
    // from the controls whose destination element has that name. The ampersand before order and
    // the angle brackets in the note are written as entities so that the tests can see them
    // decoded. Titles, defaults and the order of controls are all relied on below, so a change
    // here means changing the expected strings too.
    return R"(<menu-item id="plants" text="Plant Survey..."/><import-origin id="RqOr" type="0"/>
<server-section><request-address>http://)" +
           host + R"(/cases/</request-address><request>%kind%/%fields%?max=%max%&amp;order=name</request></server-section>
<interface-section><download-text>Get Cases</download-text><cancel-text>Stop</cancel-text>
<submit-text>Asking the garden club</submit-text><inprogress-text>Receiving cases</inprogress-text>
<downloading-text>Reading cases</downloading-text><credit-text>Data by</credit-text>
<crediturl-text>the garden club</crediturl-text><credit-url>http://)" +
           host + R"(/credit</credit-url></interface-section>
<origin-panel><title>Plants</title>
<panel id="gardens"><title>Gardens</title><comment>Where the plants grow</comment>
<control-list>
<control id="north"><view control-type="radio-button"/><title>Northern</title><output>north</output><destination>kind</destination><comment>The northern beds</comment></control>
<control id="south"><view control-type="radio-button"/><title>Southern</title><output>south</output><destination>kind</destination></control>
<control id="height"><view control-type="check-box"/><title>Height</title><output>height</output><destination>fields</destination><comment>How tall, in cm</comment></control>
<control id="name"><view control-type="check-box"/><title>Name</title><output>name</output><destination>fields</destination><model default="1"/></control>
<control id="note"><view control-type="static-text"/><title>Heights are in cm; &lt;b&gt;not&lt;/b&gt; run</title></control>
<control id="max"><view control-type="edit-text"/><title>At most</title><destination>max</destination><model default="10" value-type="integer" minimum="1" maximum="100"/></control>
</control-list>
<panel id="details"><title>Details</title><panel id="leaves"><title>Leaves</title></panel></panel>
</panel>
<panel id="notes"><title>Notes</title></panel>
</origin-panel>)";
}

// Gives the four sides as one value, so that a single EXPECT_EQ compares a whole rectangle and
// prints all four numbers on a mismatch. The comparison is exact, without a tolerance.
std::array<double, 4> Edges(const qel_CRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// A tab-separated table with a header row: two cases, Fern and Oak, under the attributes Name and
// Height.
const char* const kCases = "Name\tHeight\nFern\t40\nOak\t900\n";

// Joins three things for each test: a scratch module folder holding the module above, a local HTTP
// server that answers with mReply, and the running program from the base fixture. A test opens the
// module with Open(), acts on the panel by clicks, and compares the views, the origin, the
// requests the server got and the document's bytes.
class VlModuleImportPanel : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        // The module file is written before the base class sets up, so it is already in the user's
        // module folder by then and can turn up in the File menu.
        mFolders.emplace("quarlo-module-panel", false);
        vl_CModuleFoldersScope::Write(mFolders->UserModules() / "plants.xml", Module(mServer.GetHost()));
        CQuarloAppFixture::SetUp();
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse: inspector windows go first, while the base fixture is
        // still up, and the module folder goes last, after the base fixture has been torn down.
        vl_UInspectorWindows::CloseAllInspectorWindows();
        CQuarloAppFixture::TearDown();
        mFolders.reset();
    }

    static vl_CContainerContent& ContentOf(CVelmoraDoc& document) { return vl_UModulePanelTests::ContentOf(document); }
    static vl_CCollectionFrame* FirstBox(CVelmoraDoc& document) { return vl_UModulePanelTests::FirstBox(document); }
    // Chooses the module in the File menu as the user does; the inspector that opens.
    vl_qt_CInspectorWindow* ChooseModule()
    {
        return vl_UModulePanelTests::ChooseModule(*mApp, QStringLiteral("Plant Survey..."), [this] { RunDeferredCallbacks(); });
    }
    static vl_CModuleImportPanelView* PanelOf(const vl_CCollectionFrame& box) { return vl_UModulePanelTests::PanelOf(box); }
    // A single click: one that follows another within the double-click time waits first.
    static void ClickAt(vl_qt_CInspectorWindow& window, const qel_CPoint& point)
    {
        // The timer is static, so it also spans clicks made from different helpers and tests in
        // one run. With a double-click interval of 400 ms and 150 ms gone since the last click,
        // the wait is 400 - 150 + 20 = 270 ms. Without it, two quick clicks near one spot could
        // arrive as a double click.
        static QElapsedTimer last;
        if (last.isValid() && last.elapsed() <= QApplication::doubleClickInterval())
            QTest::qWait(QApplication::doubleClickInterval() - static_cast<int>(last.elapsed()) + 20);
        Click(window.GetContentWindow(), QPointF(point.x, point.y));
        last.start();
        QApplication::processEvents();
    }
    static void ClickOn(vl_qt_CInspectorWindow& window, const qel_CView& view)
    {
        // Clicks the centre of the view's frame, taken in canvas coordinates, which ClickAt passes
        // on as positions in the content window.
        ClickAt(window, view.GetFrameInCanvas().GetCenter());
    }
    // Runs the idle tasks until the request is no longer busy (a guard of 20 s).
    static void WaitForRequest(vl_CRequestImportOrigin& origin)
    {
        // 2000 rounds of at most 10 ms each make up the guard. Running out of rounds is not
        // reported here, so callers check the request state or the cases afterwards.
        for (int i = 0; i < 2000 && origin.IsBusy(); ++i) {
            if (qel_CHttpDownloadTask* download = origin.GetDownload())
                download->WaitForChange(10);
            // The wait above lets bytes arrive; the idle tasks and the event loop then get their
            // turn on this thread, so the request and the views can move on between waits.
            qel_CIdleTaskList::Instance().RunTasks();
            QApplication::processEvents();
        }
    }
    static std::vector<std::string> Names(const vl_CCollection& collection)
    {
        return vl_ColumnTexts(collection, "Name");
    }

    // Sets up the second of two documents with the module's collection and its panel.
    using SOpened = vl_UModulePanelTests::SOpenedModule<vl_CRequestImportOrigin>;
    // A function that returns a value cannot use the ASSERT_ macros, so each test checks the
    // pointers in the result itself before it goes on. The document is the second of two, which
    // lets a test show that the first stays untouched.
    SOpened Open()
    {
        const auto runDeferred = [this] { RunDeferredCallbacks(); };
        return vl_UModulePanelTests::OpenModule<vl_CRequestImportOrigin>(*mApp, QStringLiteral("Plant Survey..."), runDeferred);
    }
    vl_CImportChoicesView& ChoicesOf(const SOpened& opened)
    {
        // The cast is to a reference, so a pane of another type throws std::bad_cast at once
        // instead of giving a null pointer to check.
        return dynamic_cast<vl_CImportChoicesView&>(*opened.panel->GetChoicesPane());
    }
    vl_CMakeRequestView& StripOf(const SOpened& opened)
    {
        return *dynamic_cast<vl_CImportSummaryView&>(*opened.panel->GetSummaryPane()).GetRequestStrip();
    }
    // Imports the cases kCases through the panel's button.
    void ImportThroughThePanel(const SOpened& opened)
    {
        // The reply is set before the click, since the server may answer as soon as the request
        // goes out. Nothing is checked here; the caller looks at the cases or the requests.
        mReply = CHttpTestServer::SReply{CHttpTestServer::Reply(200, "OK", kCases)};
        ClickOn(*opened.window, *StripOf(opened).GetButton());
        WaitForRequest(*opened.origin);
    }

    // The handler reads mReply when a request comes in, not when the server is built, so a test
    // can change the answer between two requests.
    CHttpTestServer mServer{[this](const CHttpTestServer::SRequest&) { return mReply; }};
    CHttpTestServer::SReply mReply;
    // Optional so that SetUp and TearDown decide when the folder scope begins and ends, rather
    // than the fixture's constructor and destructor.
    std::optional<vl_CModuleFoldersScope> mFolders;
};

} // namespace

TEST_F(VlModuleImportPanel, ShowsTheOutlineAndTheChoicesOfTheSelectedPanel)
{
    const SOpened opened = Open();
    ASSERT_NE(opened.origin, nullptr);
    ASSERT_NE(opened.panel, nullptr);
    EXPECT_TRUE(mServer.GetRequests().empty()) << "nothing is asked before the user asks";

    // The outline, nested as the module's panels are.
    auto* outline = dynamic_cast<vl_COutlineView*>(opened.panel->GetOutlinePane());
    ASSERT_NE(outline, nullptr);
    qel_CTreeListView& list = outline->GetTreeView()->GetList();
    // Collapsed items count too: nothing has been expanded yet, and all four panels are in the
    // list. The check also guards the indexing of the expected table below.
    ASSERT_EQ(list.CountItems(), 4);
    // Each pair is a title and its parent's item number. Items are numbered from 1 in reading
    // order and 0 means top level, so Leaves, inside item 2 (Details), has parent 2, while Notes
    // is back at 0.
    const std::vector<std::pair<std::string, int32_t>> expected = {{"Gardens", 0}, {"Details", 1}, {"Leaves", 2}, {"Notes", 0}};
    for (int32_t item = 1; item <= 4; ++item) {
        EXPECT_EQ(std::string(list.GetItemText(item)), expected[item - 1].first);
        EXPECT_EQ(list.GetParentItem(item), expected[item - 1].second) << expected[item - 1].first;
    }
    // The first panel is the current one and its controls are rows from the top.
    ASSERT_NE(opened.origin->GetCurrentOutlineElement(), nullptr);
    EXPECT_EQ(std::string(opened.origin->GetCurrentOutlineElement()->GetName()), "Gardens");
    vl_CImportChoicesView& choices = ChoicesOf(opened);
    // Six controls give five views, because the two neighbouring radio buttons share one cluster.
    ASSERT_EQ(choices.CountSubviews(), 5u);
    auto* cluster = dynamic_cast<qel_CRadioClusterView*>(choices.GetSubview(0));
    ASSERT_NE(cluster, nullptr);
    EXPECT_EQ(cluster->CountButtons(), 2);
    EXPECT_EQ(cluster->GetSelectedIndex(), 0) << "a run of radio buttons starts with its first on";
    // The right side is compared with itself, so this pins the left, the top and the bottom: 5, 5
    // and 45. The next rows follow with gaps of 5: the first check box spans 50 to 65 and the
    // second starts at 70.
    EXPECT_EQ(Edges(cluster->GetFrameInSuper()), Edges(qel_CRect(5, 5, cluster->GetFrameInSuper().right, 45)));
    auto* height = dynamic_cast<qel_CCheckBoxView*>(choices.GetSubview(1));
    auto* name = dynamic_cast<qel_CCheckBoxView*>(choices.GetSubview(2));
    ASSERT_NE(height, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(height->GetFrameInSuper().top, 50);
    EXPECT_EQ(height->GetFrameInSuper().GetHeight(), 15);
    EXPECT_EQ(name->GetFrameInSuper().top, 70);
    EXPECT_FALSE(height->GetValue());
    EXPECT_TRUE(name->GetValue()) << "the model's default";
    auto* note = dynamic_cast<qel_CStaticTextView*>(choices.GetSubview(3));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(std::string(note->GetText()), "Heights are in cm; <b>not</b> run")
        << "its entities decoded, shown as text";
    auto* field = dynamic_cast<qel_CEditFieldView*>(choices.GetSubview(4));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::string(field->GetText()), "10");
    // The preferred height has to reach past the last control, or the scroller around the choices
    // would have no way to show it.
    EXPECT_GE(choices.GetPreferredSize().y, field->GetFrameInSuper().bottom);

    // Clicks set the choices; the summary follows.
    ClickOn(*opened.window, *height);
    EXPECT_TRUE(height->GetValue());
    // The view ID links a control to its choice, so the test can tell whether the click reached
    // the choice as well as the check box.
    vl_CImportChoice* heightChoice = choices.GetChoiceOf(height->GetViewID());
    ASSERT_NE(heightChoice, nullptr);
    EXPECT_TRUE(heightChoice->IsOn());
    // The mark's rectangle is in the coordinates of the cluster's superview, hence the conversion
    // through GetSuperView() rather than through the cluster itself.
    const qel_CRect southMark = cluster->GetButtonMarkRect(1);
    ClickAt(*opened.window, cluster->GetSuperView()->LocalToCanvas(southMark).GetCenter());
    EXPECT_EQ(cluster->GetSelectedIndex(), 1);
    auto& summary = dynamic_cast<vl_CImportSummaryView&>(*opened.panel->GetSummaryPane());
    // The titles of the choices that are on come in panel order, not in the order of the clicks:
    // Height was clicked before Southern. The edit field and the note are not listed.
    EXPECT_EQ(std::string(summary.GetRequestText()->GetText()), "Current request: Southern; Height; Name");
    EXPECT_TRUE(opened.document->GetDocument().IsChanged());

    // Typed values: what the choice refuses is put back when typing ends.
    const std::vector<std::pair<std::string, std::string>> typed = {
        {"7.5", "10"}, {"abc", "10"}, {"150", "10"}, {"0", "10"}, {"12", "12"}, {"100", "100"}};
    vl_CImportChoice* maxChoice = choices.GetChoiceOf(field->GetViewID());
    ASSERT_NE(maxChoice, nullptr);
    std::string previous = "10";
    // The model allows integers from 1 to 100. 7.5 is not an integer, abc is not a number, 150 is
    // too large and 0 too small, so all four fall back to the 10 held before; 12 is taken, and so
    // is 100, as the upper limit is included.
    for (const auto& [text, kept] : typed) {
        field->SetText(qel_CString(text));
        // Setting the text stands for the typing alone; this call ends it, which is when the
        // choice accepts the value or the field gets the old one back.
        choices.EndTyping();
        EXPECT_EQ(std::string(maxChoice->GetValueText()), kept) << text;
        EXPECT_EQ(std::string(field->GetText()), kept) << text;
    }
    // Southern fills %kind% with south, the two check boxes join as height,name in panel order,
    // and the last accepted number, 100, fills %max%.
    EXPECT_EQ(opened.origin->BuildRequestAddress(), "http://" + mServer.GetHost() + "/cases/south/height,name?max=100&order=name");

    // Another panel: its (no) controls; the tree's expansion is kept in the origin.
    list.ExpandItem(1);
    EXPECT_EQ(opened.origin->GetTreeState().GetExpandedTexts().size(), 1u);
    // Notes is item 4 although Details is still collapsed, because the numbers count hidden items
    // as well.
    list.SelectItem(4);
    EXPECT_EQ(std::string(opened.origin->GetCurrentOutlineElement()->GetName()), "Notes");
    EXPECT_EQ(choices.CountSubviews(), 0u);
    list.SelectItem(1);
    EXPECT_EQ(choices.CountSubviews(), 5u);
    // The check box is fetched again instead of using the earlier pointer: selecting Notes emptied
    // the pane, so the views held from before must not be relied on.
    EXPECT_TRUE(dynamic_cast<qel_CCheckBoxView*>(choices.GetSubview(1))->GetValue()) << "the values stay with the choices";

    // On the screen: the choices' titles and the panel's button.
    QApplication::processEvents();
    // Grabs the window's real drawing. The test below asks just for more than 10 dark pixels
    // inside the button's frame, so it does not depend on the font or the exact look.
    const QImage shown = opened.window->GetContentWindow().grab().toImage();

    const qel_CRect button = StripOf(opened).GetButton()->GetFrameInCanvas();
    EXPECT_GT(DarkPixels(shown, QRect(static_cast<int>(button.left), static_cast<int>(button.top),
                                      static_cast<int>(button.GetWidth()), static_cast<int>(button.GetHeight()))),
              10);
    EXPECT_EQ(std::string(StripOf(opened).GetButton()->GetTitle()), "Get Cases");
    EXPECT_EQ(std::string(StripOf(opened).GetStatusText()), "0 cases in collection");
    EXPECT_TRUE(mServer.GetRequests().empty());
    EXPECT_TRUE(mAlerts.texts.empty());
}

TEST_F(VlModuleImportPanel, ImportsThroughThePanelAsOneUndoStep)
{
    const SOpened opened = Open();
    ASSERT_NE(opened.panel, nullptr);
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    CPageCommandDriver driver(*mApp, *opened.document, 1);
    qel_CUndoHistory& history = opened.document->GetDocument().GetUndoHistory();
    // The bytes are taken before the click, as the state that undoing has to bring back.
    const std::vector<uint8_t> before = driver.Bytes();

    mReply = CHttpTestServer::SReply{CHttpTestServer::Reply(200, "OK", kCases)};
    ClickOn(*opened.window, *StripOf(opened).GetButton());
    // Checked before WaitForRequest, while the request is still under way. The one button serves
    // both purposes: its title changes from the module's download text to its cancel text.
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kInProgress);
    EXPECT_EQ(std::string(StripOf(opened).GetButton()->GetTitle()), "Stop");
    EXPECT_TRUE(StripOf(opened).GetProgress()->IsShown());
    WaitForRequest(*opened.origin);

    const std::vector<CHttpTestServer::SRequest> requests = mServer.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The 41 characters run up to the H of the protocol name, so the check also shows that nothing
    // follows order=name in the address. The values are the defaults: the first radio button, the
    // Name box and 10.
    EXPECT_EQ(requests[0].requestLine.substr(0, 41), "GET /cases/north/name?max=10&order=name H")
        << "the description's entities decoded";
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kReceived);
    vl_CCollection& collection = *opened.box->GetCollection();
    EXPECT_EQ(Names(collection), (std::vector<std::string>{"Fern", "Oak"}));
    EXPECT_EQ(std::string(StripOf(opened).GetStatusText()), "2 cases in collection");
    EXPECT_FALSE(StripOf(opened).GetProgress()->IsShown());
    EXPECT_EQ(std::string(StripOf(opened).GetButton()->GetTitle()), "Get Cases");
    EXPECT_TRUE(mAlerts.texts.empty());

    qel_CString undoText;
    qel_CString redoText;
    history.GetUndoRedoTexts(undoText, redoText);
    EXPECT_EQ(std::string(undoText), "&Undo Import");
    const std::vector<uint8_t> after = driver.Bytes();
    // Undo and redo are compared on the whole document, not just the cases, so whatever else the
    // import stored must go and come back with the same step. An empty description means no
    // difference.
    history.Undo();
    EXPECT_EQ(collection.GetCaseCount(), 0);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(before, driver.Bytes()), "");
    EXPECT_EQ(std::string(StripOf(opened).GetStatusText()), "0 cases in collection");
    history.Redo();
    EXPECT_EQ(Names(collection), (std::vector<std::string>{"Fern", "Oak"}));
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(after, driver.Bytes()), "");
    EXPECT_FALSE(first.GetDocument().GetUndoHistory().CanUndo()) << "the other document took no step";
}

// Each way a request can go wrong leaves the cases of an earlier import, and the undo
// history, as they were; a failure says why, a cancel says nothing.
TEST_F(VlModuleImportPanel, AFailedOrCancelledRequestLeavesTheCasesAsTheyWere)
{
    const SOpened opened = Open();
    ASSERT_NE(opened.panel, nullptr);
    ImportThroughThePanel(opened);
    vl_CCollection& collection = *opened.box->GetCollection();
    ASSERT_EQ(Names(collection), (std::vector<std::string>{"Fern", "Oak"}));
    qel_CUndoHistory& history = opened.document->GetDocument().GetUndoHistory();
    CPageCommandDriver driver(*mApp, *opened.document, 1);
    // With the choices left at their defaults, this is the address that the server error's alert
    // must quote.
    const std::string address = "http://" + mServer.GetHost() + "/cases/north/name?max=10&order=name";

    // One way for a request to end without cases: the server's raw reply, whether the user presses
    // the button again to stop it, and the alert expected, where an empty string stands for no
    // alert.
    struct SCase {
        const char* name;
        std::string reply;
        bool cancel;
        std::string alert;
    };
    // The last reply announces 100000 bytes but carries 16, so the transfer cannot finish by
    // itself and is still running when the test stops it.
    const std::vector<SCase> cases = {
        {"server error", CHttpTestServer::Reply(500, "Internal Server Error", "oops"), false,
         "The request to " + address + " failed: The http server returned the error: 500 Internal Server Error."},
        {"no cases", CHttpTestServer::Reply(200, "OK", ""), false, "No importable data found."},
        {"cancelled", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nName\tHeight\nIvy\t", true, ""},
    };
    for (const SCase& c : cases) {
        mAlerts.texts.clear();
        // Steps back over the earlier import and forward again, which shows that the step still
        // works in each round and that the panel survives it. The bytes are taken after this, so
        // they describe the document just before the new request.
        history.Undo();
        history.Redo();
        ASSERT_EQ(PanelOf(*opened.box), opened.panel) << "the panel stays";
        const std::vector<uint8_t> before = driver.Bytes();
        mReply = CHttpTestServer::SReply{c.reply, c.cancel};
        ClickOn(*opened.window, *StripOf(opened).GetButton());
        if (c.cancel) {
            // Waits up to 200 rounds of 10 ms for the first bytes, so that the stop comes in the
            // middle of a transfer and not before it.
            for (int i = 0; i < 200 && opened.origin->GetDownload()->GetReceivedCount() == 0; ++i) {
                opened.origin->GetDownload()->WaitForChange(10);
                qel_CIdleTaskList::Instance().RunTasks();
            }
            // The few bytes received so far are shown as 1 KB, not as 0.
            EXPECT_NE(std::string(StripOf(opened).GetStatusText()).find("Receiving cases (1 KB)"), std::string::npos)
                << std::string(StripOf(opened).GetStatusText());
            ASSERT_TRUE(StripOf(opened).GetButton()->IsButtonEnabled());
            // The second press on the same button is the cancel. ClickOn waits out the
            // double-click time first, so it counts as a click of its own.
            ClickOn(*opened.window, *StripOf(opened).GetButton());
            EXPECT_TRUE(mServer.WaitForClientClose(5000)) << "the transfer stops";
        }
        WaitForRequest(*opened.origin);
        // All three ways end in this state, including the server error and the empty reply, which
        // the user did not cancel.
        EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kCancelled) << c.name;
        EXPECT_EQ(Names(collection), (std::vector<std::string>{"Fern", "Oak"})) << c.name;
        std::vector<uint8_t> now = driver.Bytes();
        // The stored request state is the one byte that may differ: 5 in place of 4.
        ASSERT_EQ(now.size(), before.size()) << c.name;
        // Counts bytes position by position, which makes sense only for equal sizes; the ASSERT
        // above ensures that and keeps the index in range.
        size_t differences = 0;
        for (size_t i = 0; i < now.size(); ++i)
            differences += now[i] != before[i] ? 1 : 0;
        EXPECT_LE(differences, 1u) << c.name;
        qel_CString undoText;
        qel_CString redoText;
        history.GetUndoRedoTexts(undoText, redoText);
        // The earlier import is still the top step, so the request that brought nothing added none
        // of its own.
        EXPECT_EQ(std::string(undoText), "&Undo Import") << c.name;
        EXPECT_FALSE(history.CanRedo()) << c.name;
        // The list was cleared at the start of the round, so this also catches a second alert for
        // the same failure.
        EXPECT_EQ(mAlerts.texts, c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert})
            << c.name;
    }
}

// The dividers: the panes' frames follow the fractions, a divider stops short of the
// edges, and the summary keeps between 36 pixels and half of the panel.
TEST_F(VlModuleImportPanel, LaysThePanesOutAndMovesTheDividersWithinTheirLimits)
{
    const SOpened opened = Open();
    ASSERT_NE(opened.panel, nullptr);
    vl_CModuleImportPanelView& panel = *opened.panel;
    const qel_CPoint size = panel.GetSize();
    // The limits tested below need room: margins of 10 on both sides, and 36 pixels of summary
    // that are still less than half the height.
    ASSERT_GT(size.x, 100);
    ASSERT_GT(size.y, 100);
    // Takes the outline's share of the width and the summary's share of the height. For a panel
    // 300 wide and 400 high with 1/3 and 0.25, the summary starts at 400 - (100 - 3) = 303, the
    // upper panes end at 300, the outline ends at 100 and the choices start at 103, which leaves 3
    // pixels for each divider.
    const auto check = [&](double h, double v) {
        const double y = size.y - (size.y * v - 3);
        const double x = size.x * h;
        EXPECT_EQ(Edges(panel.GetSummaryPane()->GetFrameInSuper()), Edges(qel_CRect(0, y, size.x, size.y)));
        EXPECT_EQ(Edges(panel.GetOutlinePane()->GetFrameInSuper()), Edges(qel_CRect(0, 0, x, y - 3)));
        EXPECT_EQ(Edges(panel.GetChoicesScroller()->GetFrameInSuper()), Edges(qel_CRect(x + 3, 0, size.x, y - 3)));
    };
    check(1.0 / 3.0, 0.25);
    // The argument is a position from the left edge. Places outside the panel are pulled back to
    // 10 pixels from the nearer edge.
    panel.MoveVerticalDivider(-50);
    EXPECT_DOUBLE_EQ(panel.GetHorizontalFraction(), 10 / size.x);
    panel.MoveVerticalDivider(size.x + 50);
    EXPECT_DOUBLE_EQ(panel.GetHorizontalFraction(), (size.x - 10) / size.x);
    // The position counts from the top while the fraction counts the summary from the bottom.
    // Moving to the very bottom therefore gives the smallest summary, 36 pixels, and moving to the
    // top stops at half.
    panel.MoveHorizontalDivider(size.y);
    EXPECT_DOUBLE_EQ(panel.GetVerticalFraction(), 36 / size.y);
    panel.MoveHorizontalDivider(0);
    EXPECT_DOUBLE_EQ(panel.GetVerticalFraction(), 0.5);
    // Puts the vertical divider in the middle; the other fraction is still 0.5 from the move
    // before, so both can be checked at once.
    panel.MoveVerticalDivider(size.x / 2);
    check(0.5, 0.5);
    // A press on the panel away from its panes is taken and changes nothing.
    const qel_CRect divider = panel.GetVerticalDivider();
    EXPECT_EQ(divider.GetWidth(), 3);
    ClickAt(*opened.window, panel.LocalToCanvas(divider).GetCenter());
    check(0.5, 0.5);
}

// The tree's expansion and the current panel go with the document and come back with it.
TEST_F(VlModuleImportPanel, AReopenedDocumentShowsTheOutlineAsItWasLeft)
{
    const SOpened opened = Open();
    ASSERT_NE(opened.panel, nullptr);
    auto* outline = dynamic_cast<vl_COutlineView*>(opened.panel->GetOutlinePane());
    qel_CTreeListView& list = outline->GetTreeView()->GetList();
    // Opens Gardens and then Details, so that Leaves, item 3, is in sight when it is selected.
    list.ExpandItem(1);
    list.ExpandItem(2);
    list.SelectItem(3);
    EXPECT_EQ(std::string(opened.origin->GetCurrentOutlineElement()->GetName()), "Leaves");
    // Closing the inspector before saving leaves the document as the sole keeper of the expansion
    // and the selection. The outline and list taken above belong to the closed window and are not
    // used again.
    vl_UInspectorWindows::CloseAllInspectorWindows();

    const std::filesystem::path saved = mFolder / "plants.qro";
    // Set up before the save, because the file dialog runs its own event loop and DoFileSaveAs
    // does not return until the dialog is closed.
    WhenModal([saved](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(saved.string()));
        // QFileDialog declares accept() as protected, while it is public in QDialog; the call
        // through the base class still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(opened.document->DoFileSaveAs());
    ASSERT_TRUE(opened.document->GetFrame()->close());
    QApplication::processEvents();
    CVelmoraDoc* reopened = mApp->OpenDocument(QString::fromStdString(saved.string()));
    ASSERT_NE(reopened, nullptr);
    vl_CCollectionFrame* box = FirstBox(*reopened);
    ASSERT_NE(box, nullptr);
    auto* origin = dynamic_cast<vl_CRequestImportOrigin*>(&box->GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);
    // Opening the document starts no request by itself.
    EXPECT_EQ(origin->GetRequestState(), vl_CConfigurationOrigin::kIdle);
    ASSERT_NE(origin->GetCurrentOutlineElement(), nullptr);
    // Checked before any inspector is open, so the current panel must have come from the file and
    // not from a view.
    EXPECT_EQ(std::string(origin->GetCurrentOutlineElement()->GetName()), "Leaves");

    ContentOf(*reopened).GetPage().SetTarget(box);
    // The opening is posted, not done at once; the deferred callbacks have to run before PanelOf
    // can find a panel.
    vl_UInspectorWindows::PostOpenInspector(bdl_CComponentReference(box->GetComponent()));
    RunDeferredCallbacks();
    QApplication::processEvents();
    vl_CModuleImportPanelView* panel = PanelOf(*box);
    ASSERT_NE(panel, nullptr);
    qel_CTreeListView& again = dynamic_cast<vl_COutlineView*>(panel->GetOutlinePane())->GetTreeView()->GetList();
    EXPECT_TRUE(again.IsExpanded(1));
    EXPECT_TRUE(again.IsExpanded(2));
    EXPECT_EQ(again.GetSelectedItem(), 3);
    // Leaves has no controls, so an empty pane fits the restored selection; Gardens would have
    // given five views.
    EXPECT_EQ(dynamic_cast<vl_CImportChoicesView&>(*panel->GetChoicesPane()).CountSubviews(), 0u);
    EXPECT_TRUE(mServer.GetRequests().empty());
}

// The mouse over a control shows its choice's comment in the status line (for a cluster,
// the comment of the button under it); locking the collection's values turns the button
// off, and a click on it then asks nothing.
TEST_F(VlModuleImportPanel, ShowsCommentsAndFollowsTheLock)
{
    const SOpened opened = Open();
    ASSERT_NE(opened.panel, nullptr);
    vl_CImportChoicesView& choices = ChoicesOf(opened);
    ASSERT_EQ(choices.CountSubviews(), 5u);
    auto* cluster = dynamic_cast<qel_CRadioClusterView*>(choices.GetSubview(0));
    ASSERT_NE(cluster, nullptr);
    // Moves the mouse to the rectangle's centre with no button held and returns what the status
    // bar then says. The expected texts include the two leading spaces.
    const auto statusOver = [&](const qel_CRect& rect) {
        const qel_CPoint at = rect.GetCenter();
        Mouse(opened.window->GetContentWindow(), QEvent::MouseMove, QPointF(at.x, at.y), Qt::NoButton);
        return mApp->GetMainFrame().statusBar()->currentMessage().toStdString();
    };
    EXPECT_EQ(statusOver(choices.GetSubview(1)->GetFrameInCanvas()), "  How tall, in cm");
    EXPECT_EQ(statusOver(cluster->GetSuperView()->LocalToCanvas(cluster->GetButtonTitleRect(0))), "  The northern beds");
    // Southern has no comment and comes right after Northern, so this also shows that the earlier
    // comment does not linger.
    EXPECT_EQ(statusOver(cluster->GetSuperView()->LocalToCanvas(cluster->GetButtonTitleRect(1))), "  Quarlo")
        << "a choice without a comment leaves the program's name";

    vl_CMakeRequestView& strip = StripOf(opened);
    EXPECT_TRUE(strip.GetButton()->IsButtonEnabled());
    // The lock is set on the collection while the panel is open, and the button has to follow at
    // once, without the inspector being opened again.
    opened.box->GetCollection()->SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_FALSE(strip.GetButton()->IsButtonEnabled());
    ClickOn(*opened.window, *strip.GetButton());
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kIdle);
    opened.box->GetCollection()->SetLockFlags(0);
    EXPECT_TRUE(strip.GetButton()->IsButtonEnabled());
    EXPECT_TRUE(mServer.GetRequests().empty());

    // Typing not yet ended is taken before the request is made.
    auto* field = dynamic_cast<qel_CEditFieldView*>(choices.GetSubview(4));
    ASSERT_NE(field, nullptr);
    // EndTyping is left out on purpose here: the click on the button inside ImportThroughThePanel
    // has to take the 12 before the address is built.
    field->SetText(qel_CString("12"));
    ImportThroughThePanel(opened);
    // Exactly one request over the whole test, so the click made under the lock sent none later
    // either.
    ASSERT_EQ(mServer.GetRequests().size(), 1u);
    EXPECT_EQ(mServer.GetRequests()[0].requestLine.substr(0, 41), "GET /cases/north/name?max=12&order=name H");
    EXPECT_EQ(std::string(choices.GetChoiceOf(field->GetViewID())->GetValueText()), "12");
}
