// Census microdata in the running program, against a microdata service simulated on
// 127.0.0.1: the module is chosen from the File menu in the second of two documents, its
// panel's button posts the request, the origin polls while the service reports the extract
// in progress, downloads its command and data files and replaces the collection's cases in
// one undo step of that document. The panel's status line and button follow each state;
// Cancel stops each stage; slow, failing, cut and malformed replies leave the cases as they
// were and say why; removing the collection or closing the document stops the polling.
#include "CQuarloAppFixture.h"

#include "CPageCommandDriver.h"
#include "md_CIPUMSImportOrigin.h"
#include "md_CIPUMSPollingTask.h"
#include "qel_CHttpDownloadTask.h"
#include "qel_CIdleTaskList.h"
#include "qel_CPushButtonView.h"
#include "qel_COrderedStringSet.h"
#include "qel_CStaticTextView.h"
#include "qel_CURLButtonView.h"
#include "qel_CUndoHistory.h"
#include "qel_UHttpTransport.h"
#include "qel_qt_HttpTestServer.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CChangeCollOriginCmd.h"
#include "vl_CCollection.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CDataElement.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_CImportChoice.h"
#include "vl_CImportInterface.h"
#include "vl_CImportSummaryView.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorWindow.h"
#include "vl_CModuleImportPanelView.h"
#include "vl_ImportModulesTestSupport.h"
#include "vl_ModulePanelTestSupport.h"
#include "vl_UInspectorWindows.h"
#include "vl_qt_CInspectorWindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Variables the tests leave off, but for the one of the request's summary.
std::string MoreVariables()
{
    std::string controls;
    for (int k = 1; k <= 16; ++k)
        controls += "<control id=\"v" + std::to_string(k) + "\"><view control-type=\"check-box\"/><title>Variable number " +
                    std::to_string(k) + "</title><output>V" + std::to_string(k) +
                    "</output><destination>attributes</destination></control>";
    return controls;
}

std::string Module(const std::string& host)
{
    const std::string base = "http://" + host;
    return R"(<menu-item id="census-test" text="Test Census..."/><import-origin id="MDOr" type="1"/>
<server-section><request-address>)" +
           base + R"(/submit</request-address><request-parameter>req</request-parameter>
<request-polling>)" +
           base + R"(/status/</request-polling><request-file-name-cue>extract=</request-file-name-cue>
<request-failed-error-string>The extract could not be made.</request-failed-error-string>
<download-error-string>No census data: <1></download-error-string>
<extraction-address>)" +
           base + R"(/x/</extraction-address><command-file-suffix>.sps</command-file-suffix>
<data-file-suffix>.dat?n=</data-file-suffix>
<request>type %filetype%
%sample%
%attributes%</request></server-section>
<interface-section><download-text>Get Data</download-text><cancel-text>Cancel</cancel-text>
<submit-text>Sending</submit-text><inprogress-text>Preparing</inprogress-text><downloading-text>Downloading</downloading-text>
<ipums_cases_prefix-text>Samples: </ipums_cases_prefix-text><ipums_attributes_prefix-text>Variables: </ipums_attributes_prefix-text>
<credit-text>Census microdata from</credit-text><crediturl-text>the extraction service</crediturl-text>
<credit-url>https://census.test/about</credit-url>
</interface-section>
<origin-panel><title>Census</title>
<panel id="p"><title>Samples</title><control-list>
<control id="s1990"><view control-type="check-box"/><title>1990</title><output>us1990a</output><destination>sample</destination><model default="1"/></control>
<control id="age"><view control-type="check-box"/><title>Age</title><output>AGE</output><destination>attributes</destination><model default="1"/></control>
<control id="MaxSampleSize"><view control-type="edit-text"/><title>Most</title><model default="50" value-type="integer" minimum="1" maximum="100"/></control>
</control-list></panel>
<panel id="more"><title>More</title><control-list>)" + MoreVariables() + R"(</control-list></panel></origin-panel>)";
}

const char* const kDictionary = "data list file = ext42 /\n"
                                "  AGE 1-3\n"
                                "  SEX 4-4\n"
                                ".\n"
                                "label var AGE \"Age\"\n"
                                "label var SEX \"Sex\"\n"
                                "value labels SEX\n"
                                "  1 Male\n"
                                "  2 Female\n"
                                "  9 Unknown\n"
                                ".\n";

std::string Ok(const std::string& body)
{
    return CHttpTestServer::Reply(200, "OK", body);
}

// The service: each path answers from its queue of replies (the last one stays), and each
// reply may be held back for a while first.
class CService {
public:
    struct SAnswer {
        std::string bytes;
        int delayMs = 0;
        bool holdOpen = false;
        // More of the reply after its bytes, a piece a call, each after the pause.
        std::function<std::string()> stream = nullptr;
        int pauseMs = 0;
    };
    void Set(const std::string& path, std::vector<SAnswer> answers)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mAnswers[path] = std::deque<SAnswer>(answers.begin(), answers.end());
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mAnswers.clear();
    }
    CHttpTestServer::SReply Answer(const CHttpTestServer::SRequest& request)
    {
        const size_t start = request.requestLine.find(' ') + 1;
        const std::string path = request.requestLine.substr(start, request.requestLine.rfind(' ') - start);
        SAnswer answer{CHttpTestServer::Reply(404, "Not Found", "")};
        {
            std::lock_guard<std::mutex> lock(mMutex);
            auto found = mAnswers.find(path);
            if (found != mAnswers.end() && !found->second.empty()) {
                answer = found->second.front();
                if (found->second.size() > 1)
                    found->second.pop_front();
            }
        }
        if (answer.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        return {answer.bytes, answer.holdOpen, answer.stream, answer.pauseMs};
    }

private:
    std::mutex mMutex;
    std::map<std::string, std::deque<SAnswer>> mAnswers;
};

class MdCensusMicrodataOnPage : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        md_CIPUMSImportOrigin::SetPollingInterval(20);
        mFolders.emplace("quarlo-census-page", false);
        vl_CModuleFoldersScope::Write(mFolders->UserModules() / "census.xml", Module(mServer.GetHost()));
        CQuarloAppFixture::SetUp();
    }
    void TearDown() override
    {
        vl_UInspectorWindows::CloseAllInspectorWindows();
        CQuarloAppFixture::TearDown();
        mFolders.reset();
        md_CIPUMSImportOrigin::SetPollingInterval(md_CIPUMSPollingTask::kPollIntervalMs);
        md_CIPUMSImportOrigin::SetPollLimit(md_CIPUMSPollingTask::kMaxPolls);
        qel_UHttpTransport::SetDefaultDeadline(qel_SHttpTransfer::kDefaultDeadlineMs);
    }

    static vl_CContainerContent& ContentOf(CVelmoraDoc& document) { return vl_UModulePanelTests::ContentOf(document); }
    static vl_CCollectionFrame* FirstBox(CVelmoraDoc& document) { return vl_UModulePanelTests::FirstBox(document); }
    // Chooses the module in the File menu as the user does; the inspector that opens.
    vl_qt_CInspectorWindow* ChooseModule()
    {
        return vl_UModulePanelTests::ChooseModule(*mApp, QStringLiteral("Test Census..."), [this] { RunDeferredCallbacks(); });
    }
    static vl_CModuleImportPanelView* PanelOf(const vl_CCollectionFrame& box) { return vl_UModulePanelTests::PanelOf(box); }

    using SOpened = vl_UModulePanelTests::SOpenedModule<md_CIPUMSImportOrigin>;
    SOpened Open()
    {
        const auto runDeferred = [this] { RunDeferredCallbacks(); };
        return vl_UModulePanelTests::OpenModule<md_CIPUMSImportOrigin>(*mApp, QStringLiteral("Test Census..."), runDeferred);
    }
    // Opened, with the cases 42 and 35 of a first extract.
    SOpened OpenWithAnExtract()
    {
        SOpened opened = Open();
        if (opened.panel == nullptr)
            return opened;
        ServeExtract("ext42", "0421\n0352\n");
        Press(opened);
        if (!RunUntilIdle(*opened.origin) || opened.box->GetCollection()->GetCaseCount() != 2)
            opened.panel = nullptr;
        return opened;
    }
    static vl_CMakeRequestView& StripOf(const SOpened& opened)
    {
        return *dynamic_cast<vl_CImportSummaryView&>(*opened.panel->GetSummaryPane()).GetRequestStrip();
    }
    static void Press(const SOpened& opened)
    {
        static QElapsedTimer last;
        if (last.isValid() && last.elapsed() <= QApplication::doubleClickInterval())
            QTest::qWait(QApplication::doubleClickInterval() - static_cast<int>(last.elapsed()) + 20);
        const qel_CPoint at = StripOf(opened).GetButton()->GetFrameInCanvas().GetCenter();
        Click(opened.window->GetContentWindow(), QPointF(at.x, at.y));
        last.start();
        QApplication::processEvents();
    }
    // What the panel shows: the status line and the button's title and whether it is on.
    static std::string Shown(const SOpened& opened)
    {
        const qel_CPushButtonView& button = *StripOf(opened).GetButton();
        return std::string(StripOf(opened).GetStatusText()) + " | " + std::string(button.GetTitle()) +
               (button.IsButtonEnabled() ? "" : " (off)");
    }
    // Runs the idle tasks, letting the transfers go on, until the test holds (a guard of
    // 20 s).
    static bool RunUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 2000; ++i) {
            if (done())
                return true;
            QTest::qWait(5);
            qel_CIdleTaskList::Instance().RunTasks();
        }
        return done();
    }
    static bool RunUntilIdle(md_CIPUMSImportOrigin& origin)
    {
        return RunUntil([&] { return origin.IsIdle(); });
    }
    static std::vector<std::string> Column(const vl_CCollection& collection, const char* name)
    {
        return vl_ColumnTexts(collection, name);
    }
    // The categories of the attribute's set, in order; none when it has no set.
    static std::vector<std::string> Categories(vl_CCollection& collection, const char* name)
    {
        vl_CAttributeReference ref;
        vl_CCategoryReference set;
        if (collection.FindAttribute(name, ref, false))
            collection.GetAttributeCategorization(ref, set);
        if (const vl_CCategorization* categorization = set.GetCategorization())
            return {categorization->GetCategories().GetStrings().begin(), categorization->GetCategories().GetStrings().end()};
        return {};
    }
    // A poll sent just before polling stopped may reach the service a moment later; once the
    // requests have settled, none may follow (polling runs every 20 ms here).
    void ExpectNoMorePolls()
    {
        size_t count = mServer.GetRequests().size();
        QElapsedTimer settling;
        settling.start();
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 150 && settling.elapsed() < 3000) {
            QTest::qWait(10);
            if (mServer.GetRequests().size() != count) {
                count = mServer.GetRequests().size();
                quiet.restart();
            }
        }
        QTest::qWait(200);
        qel_CIdleTaskList::Instance().RunTasks();
        EXPECT_EQ(mServer.GetRequests().size(), count) << "no more polls";
    }
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const CHttpTestServer::SRequest& request : mServer.GetRequests())
            paths.push_back(request.requestLine.substr(0, request.requestLine.rfind(' ')));
        return paths;
    }
    // The service of a request that is ready after two "in progress" polls, with the data.
    void ServeExtract(const std::string& name, const std::string& data)
    {
        mService.Clear();
        mService.Set("/submit", {{Ok("<p>Thank you. <a href=\"/status/" + name + "\">extract=" + name + "</a></p>")}});
        mService.Set("/status/" + name, {{Ok("status: 2")}, {Ok("status: 2")}, {Ok("status: 3")}});
        mService.Set("/x/" + name + ".sps", {{Ok(kDictionary)}});
        mService.Set("/x/" + name + ".dat?n=50", {{Ok(data)}});
    }

    CService mService;
    CHttpTestServer mServer{[this](const CHttpTestServer::SRequest& request) { return mService.Answer(request); }};
    std::optional<vl_CModuleFoldersScope> mFolders;
};

} // namespace

// The whole road, twice: the second extract replaces the first one's cases in one undo
// step; undo brings the first extract's document bytes back, redo the second's, again and
// again, and the other document's bytes never change.
TEST_F(MdCensusMicrodataOnPage, ImportsAnExtractThroughThePanelAsOneUndoStep)
{
    const SOpened opened = Open();
    ASSERT_NE(opened.panel, nullptr);
    ASSERT_NE(opened.origin, nullptr);
    EXPECT_EQ(opened.origin->GetRequestKind(), 1) << "the description's type";
    EXPECT_EQ(Shown(opened), "0 cases in collection | Get Data");
    EXPECT_TRUE(mServer.GetRequests().empty());
    CPageCommandDriver driver(*mApp, *opened.document, 1);
    ASSERT_EQ(mApp->GetDocuments().size(), 2u);
    ASSERT_NE(mApp->GetDocuments()[0], opened.document);
    CPageCommandDriver otherDriver(*mApp, *mApp->GetDocuments()[0], 1);
    const std::vector<uint8_t> other = otherDriver.Bytes();
    qel_CUndoHistory& history = opened.document->GetDocument().GetUndoHistory();
    const std::vector<uint8_t> empty = driver.Bytes();

    ServeExtract("ext42", "0421\n0352\n");
    mService.Set("/submit", {{Ok("extract=ext42"), 300}});
    Press(opened);
    // The post is under way and the window is not waiting for it.
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kSubmitting);
    EXPECT_EQ(Shown(opened), "Sending | Cancel");
    ASSERT_TRUE(RunUntil([&] { return opened.origin->GetRequestState() != vl_CConfigurationOrigin::kSubmitting; }));
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kInProgress);
    EXPECT_EQ(Shown(opened), "Preparing | Cancel");
    ASSERT_TRUE(RunUntilIdle(*opened.origin));
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kReceived);
    EXPECT_TRUE(mAlerts.texts.empty()) << mAlerts.texts.front();

    const std::vector<CHttpTestServer::SRequest> requests = mServer.GetRequests();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"POST /submit", "GET /status/ext42", "GET /status/ext42",
                                                 "GET /status/ext42", "GET /x/ext42.sps", "GET /x/ext42.dat?n=50"}));
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].body, "req=type+rectangular%0Aus1990a%0AAGE");
    EXPECT_EQ(std::string(opened.origin->GetRequestFileName()), "ext42");
    vl_CCollection& collection = *opened.box->GetCollection();
    EXPECT_EQ(Column(collection, "Age"), (std::vector<std::string>{"42", "35"}));
    EXPECT_EQ(Column(collection, "Sex"), (std::vector<std::string>{"Male", "Female"}));
    // The dictionary's label of a code no case has is no category.
    EXPECT_EQ(Categories(collection, "Sex"), (std::vector<std::string>{"Male", "Female"}));
    EXPECT_EQ(Shown(opened), "2 cases in collection | Get Data");

    const std::vector<uint8_t> first = driver.Bytes();
    history.Undo();
    EXPECT_EQ(collection.GetCaseCount(), 0);
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kIdle);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(empty, driver.Bytes()), "");
    history.Redo();
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(first, driver.Bytes()), "");

    // A second extract replaces the first's cases; undo gives them back with the first
    // request's file name and the first extract's categories.
    ServeExtract("ext43", "0301\n0611\n0771\n");
    Press(opened);
    ASSERT_TRUE(RunUntilIdle(*opened.origin));
    EXPECT_EQ(Column(collection, "Age"), (std::vector<std::string>{"30", "61", "77"}));
    EXPECT_EQ(Categories(collection, "Sex"), (std::vector<std::string>{"Male"}));
    EXPECT_EQ(Shown(opened), "3 cases in collection | Get Data");
    qel_CString undoText;
    qel_CString redoText;
    history.GetUndoRedoTexts(undoText, redoText);
    EXPECT_EQ(std::string(undoText), "&Undo Import");
    const std::vector<uint8_t> second = driver.Bytes();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        history.Undo();
        EXPECT_EQ(Column(collection, "Age"), (std::vector<std::string>{"42", "35"}));
        EXPECT_EQ(Column(collection, "Sex"), (std::vector<std::string>{"Male", "Female"}));
        EXPECT_EQ(Categories(collection, "Sex"), (std::vector<std::string>{"Male", "Female"}));
        EXPECT_EQ(std::string(opened.origin->GetRequestFileName()), "ext42");
        EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kReceived);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(first, driver.Bytes()), "") << "undo";
        history.Redo();
        EXPECT_EQ(Column(collection, "Age"), (std::vector<std::string>{"30", "61", "77"}));
        EXPECT_EQ(Categories(collection, "Sex"), (std::vector<std::string>{"Male"}));
        EXPECT_EQ(std::string(opened.origin->GetRequestFileName()), "ext43");
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(second, driver.Bytes()), "") << "redo";
    }
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(other, otherDriver.Bytes()), "") << "the other document";
    EXPECT_FALSE(mApp->GetDocuments()[0]->GetDocument().GetUndoHistory().CanUndo()) << "the other document took no step";
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Each reply that goes wrong leaves the earlier extract's cases and the undo history as
// they were and says why (an extract without cases says so, in state 4).
TEST_F(MdCensusMicrodataOnPage, FailingCutAndMalformedRepliesLeaveTheCasesAndSayWhy)
{
    const SOpened opened = OpenWithAnExtract();
    ASSERT_NE(opened.panel, nullptr);
    vl_CCollection& collection = *opened.box->GetCollection();
    ASSERT_EQ(Column(collection, "Age"), (std::vector<std::string>{"42", "35"}));
    qel_CUndoHistory& history = opened.document->GetDocument().GetUndoHistory();

    using SAnswer = CService::SAnswer;
    struct SRow {
        const char* name;
        std::string path;
        std::vector<SAnswer> answers;
        vl_CConfigurationOrigin::ERequestState state;
        std::string alert;
    };
    const std::string cut = "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n0101\n02";
    const std::vector<SRow> rows = {
        {"the request fails", "/submit", {{CHttpTestServer::Reply(500, "Internal Server Error", "")}},
         vl_CConfigurationOrigin::kIdle,
         "No census data: The http server returned the error: 500 Internal Server Error."},
        {"the reply names no extract", "/submit", {{Ok("<html>Busy, try later</html>")}},
         vl_CConfigurationOrigin::kIdle, "No census data: Unable to contact Microdata server."},
        {"the service reports failure", "/status/ext42", {{Ok("4")}}, vl_CConfigurationOrigin::kIdle,
         "The extract could not be made."},
        {"a poll fails", "/status/ext42", {{CHttpTestServer::Reply(503, "Service Unavailable", "")}},
         vl_CConfigurationOrigin::kIdle, "The extract could not be made."},
        {"no command file", "/x/ext42.sps", {{CHttpTestServer::Reply(404, "Not Found", "")}},
         vl_CConfigurationOrigin::kIdle, "No census data: The http server returned the error: 404 Not Found."},
        {"the data file is cut", "/x/ext42.dat?n=50", {{cut}}, vl_CConfigurationOrigin::kIdle, ""},
        {"data without a case", "/x/ext42.dat?n=50", {{Ok("0\n\n")}}, vl_CConfigurationOrigin::kReceived,
         "No importable data found."},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        mAlerts.texts.clear();
        ServeExtract("ext42", "0421\n0352\n");
        mService.Set(row.path, row.answers);
        const int32_t undoCount = history.CountRecords();
        Press(opened);
        ASSERT_TRUE(RunUntilIdle(*opened.origin));
        EXPECT_EQ(opened.origin->GetRequestState(), row.state);
        EXPECT_EQ(Column(collection, "Age"), (std::vector<std::string>{"42", "35"}));
        EXPECT_EQ(history.CountRecords(), undoCount);
        ASSERT_EQ(mAlerts.texts.size(), 1u);
        if (row.alert.empty())
            EXPECT_EQ(mAlerts.texts[0].rfind("No census data: ", 0), 0u) << mAlerts.texts[0];
        else
            EXPECT_EQ(mAlerts.texts[0], row.alert);
        EXPECT_EQ(Shown(opened), "2 cases in collection | Get Data");
    }
}

// A poll whose reply is slower than the interval is waited for, never sent twice at once;
// two first "failed" polls are taken as "not known yet", the third ends the request.
TEST_F(MdCensusMicrodataOnPage, WaitsForSlowPollsAndGivesTheFirstTwoGrace)
{
    const SOpened opened = Open();
    ASSERT_NE(opened.panel, nullptr);
    ServeExtract("ext42", "0421\n");
    mService.Set("/status/ext42", {{Ok("status 9"), 150}, {Ok("no digit"), 150}, {Ok("status 1")}, {Ok("3")}});
    Press(opened);
    ASSERT_TRUE(RunUntilIdle(*opened.origin));
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kReceived);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"POST /submit", "GET /status/ext42", "GET /status/ext42",
                                                 "GET /status/ext42", "GET /status/ext42", "GET /x/ext42.sps",
                                                 "GET /x/ext42.dat?n=50"}));
    EXPECT_TRUE(mAlerts.texts.empty());

    mService.Set("/status/ext42", {{Ok("2")}, {Ok("2")}, {Ok("7")}});
    const size_t before = mServer.GetRequests().size();
    Press(opened);
    ASSERT_TRUE(RunUntilIdle(*opened.origin));
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kIdle);
    EXPECT_EQ(mServer.GetRequests().size(), before + 4) << "the post and three polls";
    EXPECT_EQ(mAlerts.texts, std::vector<std::string>{"The extract could not be made."});
}

// Cancel in each stage: the transfer stops at once, the cases stay, the state is 5; a
// cancel while polling says that the request failed, as a failed poll does.
TEST_F(MdCensusMicrodataOnPage, CancelStopsEveryStage)
{
    const SOpened opened = OpenWithAnExtract();
    ASSERT_NE(opened.panel, nullptr);
    vl_CCollection& collection = *opened.box->GetCollection();

    struct SRow {
        const char* name;
        std::string path;
        vl_CConfigurationOrigin::ERequestState stage;
        std::vector<std::string> alerts;
    };
    const std::vector<SRow> rows = {
        {"while submitting", "/submit", vl_CConfigurationOrigin::kSubmitting, {}},
        {"while polling", "/status/ext42", vl_CConfigurationOrigin::kInProgress, {"The extract could not be made."}},
        {"while downloading", "/x/ext42.dat?n=50", vl_CConfigurationOrigin::kDownloading, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        mAlerts.texts.clear();
        ServeExtract("ext42", "0771\n");
        mService.Set(row.path, {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n3", 0, true}});
        const size_t before = mServer.GetRequests().size();
        Press(opened);
        ASSERT_TRUE(RunUntil([&] {
            return opened.origin->GetRequestState() == row.stage && mServer.GetRequests().size() > before &&
                   Paths().back().find(row.path) != std::string::npos;
        }));
        EXPECT_EQ(std::string(StripOf(opened).GetButton()->GetTitle()), "Cancel");
        ASSERT_TRUE(StripOf(opened).GetButton()->IsButtonEnabled());
        Press(opened);
        EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kCancelled);
        EXPECT_TRUE(mServer.WaitForClientClose(5000)) << "the transfer stops";
        EXPECT_EQ(opened.origin->GetTransfer() == nullptr || !opened.origin->GetTransfer()->IsRunning(), true);
        EXPECT_EQ(opened.origin->GetPollingTask(), nullptr);
        EXPECT_EQ(Column(collection, "Age"), (std::vector<std::string>{"42", "35"}));
        EXPECT_EQ(mAlerts.texts, row.alerts);
        EXPECT_EQ(Shown(opened), "2 cases in collection | Get Data");
        // Nothing more is asked.
        const size_t after = mServer.GetRequests().size();
        QTest::qWait(100);
        qel_CIdleTaskList::Instance().RunTasks();
        EXPECT_EQ(mServer.GetRequests().size(), after);
    }
}

// Removing the collection from the page while the extract is being prepared stops the
// polling (undoing the removal brings the collection back idle); so do giving the
// collection another origin and closing the document.
TEST_F(MdCensusMicrodataOnPage, RemovingTheCollectionOrItsOriginOrClosingTheDocumentStopsPolling)
{
    const SOpened opened = Open();
    ASSERT_NE(opened.panel, nullptr);
    ServeExtract("ext42", "0421\n");
    mService.Set("/status/ext42", {{Ok("2")}});
    Press(opened);
    ASSERT_TRUE(RunUntil([&] { return mServer.GetRequests().size() >= 3; }));
    ASSERT_NE(opened.origin->GetPollingTask(), nullptr);
    vl_UInspectorWindows::CloseAllInspectorWindows();

    CPageCommandDriver driver(*mApp, *opened.document, 1);
    ASSERT_TRUE(driver.ClearFrameOf(opened.box->GetComponentReference().GetComponentID()));
    EXPECT_EQ(FirstBox(*opened.document), nullptr) << "the collection is gone";
    EXPECT_EQ(opened.origin->GetPollingTask(), nullptr);
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kIdle);
    ExpectNoMorePolls();
    opened.document->GetDocument().GetUndoHistory().Undo();
    ASSERT_NE(FirstBox(*opened.document), nullptr);
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kIdle);

    // Polling again, then the collection gets another origin: the module's stops too.
    ASSERT_TRUE(opened.origin->SubmitRequest(&opened.document->GetDocument()));
    ASSERT_TRUE(RunUntil([&] { return opened.origin->GetPollingTask() != nullptr; }));
    vl_CCollectionFrame* box = FirstBox(*opened.document);
    ASSERT_NE(box, nullptr);
    (new vl_CChangeCollOriginCmd(&opened.document->GetDocument(), bdl_CComponentReference(box->GetComponent()),
                                 std::make_unique<vl_CDefaultCollectionOrigin>(nullptr), qel_FourChar("OrPn")))
        ->Do(true);
    EXPECT_EQ(opened.origin->GetPollingTask(), nullptr);
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kIdle);
    ExpectNoMorePolls();
    opened.document->GetDocument().GetUndoHistory().Undo();
    ASSERT_EQ(&FirstBox(*opened.document)->GetCollectionContent()->GetOrigin(),
              static_cast<vl_CCollectionOrigin*>(opened.origin));

    // Polling again, then the document closes.
    ASSERT_TRUE(opened.origin->SubmitRequest(&opened.document->GetDocument()));
    ASSERT_TRUE(RunUntil([&] { return opened.origin->GetPollingTask() != nullptr; }));
    opened.document->GetDocument().SetChanged(false);
    ASSERT_TRUE(opened.document->GetFrame()->close());
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExpectNoMorePolls();
    EXPECT_TRUE(mAlerts.texts.empty());
}

// What a service cannot make the program do: poll for ever (the request ends after the
// most polls, with a line that says so), keep a download alive by dripping (it ends at its
// deadline), or fill memory with the endless body of an error (it fails at its head). Each
// leaves the earlier extract's cases and says why.
TEST_F(MdCensusMicrodataOnPage, StopsAnEndlessPollADripAndAnEndlessErrorAtTheirLimits)
{
    const SOpened opened = OpenWithAnExtract();
    ASSERT_NE(opened.panel, nullptr);
    vl_CCollection& collection = *opened.box->GetCollection();
    md_CIPUMSImportOrigin::SetPollLimit(3);
    qel_UHttpTransport::SetDefaultDeadline(400);

    using SAnswer = CService::SAnswer;
    SAnswer drip{"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n0421\n"};
    drip.stream = [] { return std::string("3"); };
    drip.pauseMs = 10;
    drip.holdOpen = true;
    SAnswer endless{"HTTP/1.1 500 Internal Server Error\r\n\r\n"};
    auto sent = std::make_shared<int64_t>(0);
    endless.stream = [sent] {
        if (*sent >= (int64_t{64} << 20))
            return std::string();
        *sent += 64 * 1024;
        return std::string(64 * 1024, 'e');
    };
    struct SRow {
        const char* name;
        std::string path;
        std::vector<SAnswer> answers;
        std::string alert;
        size_t polls;
    };
    const std::vector<SRow> rows = {
        {"a poll that never ends", "/status/ext42", {{Ok("status: 2")}},
         "The extract could not be made.\nThe microdata service had still not prepared the extract after 3 polls.", 3},
        {"a data file that drips", "/x/ext42.dat?n=50", {drip},
         "No census data: The transfer from " + mServer.GetHost() + " did not finish within 400 ms.", 3},
        {"an error with an endless body", "/x/ext42.sps", {endless},
         "No census data: The http server returned the error: 500 Internal Server Error.", 3},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        mAlerts.texts.clear();
        ServeExtract("ext42", "0771\n");
        mService.Set(row.path, row.answers);
        const size_t before = mServer.GetRequests().size();
        Press(opened);
        ASSERT_TRUE(RunUntilIdle(*opened.origin));
        EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kIdle);
        EXPECT_EQ(mAlerts.texts, std::vector<std::string>{row.alert});
        EXPECT_EQ(Column(collection, "Age"), (std::vector<std::string>{"42", "35"}));
        std::vector<std::string> paths = Paths();
        paths.erase(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(static_cast<size_t>(std::count(paths.begin(), paths.end(), "GET /status/ext42")), row.polls);
        EXPECT_EQ(Shown(opened), "2 cases in collection | Get Data");
    }
    EXPECT_LT(*sent, int64_t{16} << 20) << "the error's body was not read";
}

// A long extract is read a part at a time while the panel's button says Cancel: pressing
// it stops the reading, the cases stay as they were and the state is 5.
TEST_F(MdCensusMicrodataOnPage, CancelStopsTheReadingOfALongExtract)
{
    const SOpened opened = OpenWithAnExtract();
    ASSERT_NE(opened.panel, nullptr);
    vl_CCollection& collection = *opened.box->GetCollection();
    // A dictionary of many value labels, read in several steps.
    std::string dictionary = kDictionary;
    dictionary += "value labels AGE\n";
    for (int i = 0; i < 3 * md_CIPUMSImportOrigin::kExtractLinesPerStep; ++i)
        dictionary += "  " + std::to_string(i) + " \"Age " + std::to_string(i) + "\"\n";
    dictionary += ".\n";
    ServeExtract("ext42", "0771\n");
    // Sent late enough that the press of Cancel is no double click of the first press.
    mService.Set("/x/ext42.sps", {{Ok(dictionary), QApplication::doubleClickInterval() + 50}});
    mAlerts.texts.clear();
    Press(opened);
    ASSERT_TRUE(RunUntil([&] { return opened.origin->GetReading() != nullptr; }));
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kDownloading);
    EXPECT_EQ(Shown(opened), "Downloading | Cancel");
    Press(opened);
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kCancelled);
    EXPECT_EQ(opened.origin->GetReading(), nullptr);
    EXPECT_EQ(Column(collection, "Age"), (std::vector<std::string>{"42", "35"}));
    EXPECT_TRUE(mAlerts.texts.empty());
    EXPECT_EQ(Shown(opened), "2 cases in collection | Get Data");

    // Read to its end, the same extract gives its case with the label.
    Press(opened);
    ASSERT_TRUE(RunUntilIdle(*opened.origin));
    EXPECT_EQ(opened.origin->GetRequestState(), vl_CConfigurationOrigin::kReceived);
    EXPECT_EQ(Column(collection, "Age"), (std::vector<std::string>{"Age 77"}));
    EXPECT_EQ(Categories(collection, "Age"), (std::vector<std::string>{"Age 77"}));
}

// The request's text in the panel's summary pane is never cut off unseen, however many
// choices are on: the words that fit are shown, then an ellipsis. The credit line below it
// reads as words ("from the extraction service", not "fromthe").
TEST_F(MdCensusMicrodataOnPage, ShowsTheRequestWithinItsPaneAndTheCreditAsWords)
{
    const SOpened opened = Open();
    ASSERT_NE(opened.panel, nullptr);
    auto& summary = dynamic_cast<vl_CImportSummaryView&>(*opened.panel->GetSummaryPane());
    qel_CStaticTextView& text = *summary.GetRequestText();
    const auto fits = [&text] { return text.MeasureAsStyledText(text.GetSize().x).y <= text.GetSize().y + 6; };
    EXPECT_EQ(std::string(text.GetText()), "Samples: 1990\nVariables: Age") << "a short request as it is";
    EXPECT_TRUE(fits());

    struct CSwitchOn final : vl_CDoToEachChoiceElementFunc {
        void operator()(vl_CImportChoice& choice) override
        {
            if (choice.GetKind() == vl_CImportChoice::kCheckBox)
                choice.SetOn(true);
        }
    } all;
    opened.origin->GetInterface().DoToEachChoiceElement(all);
    QApplication::processEvents();
    qel_CString full;
    opened.origin->GetRequestSummary(full);
    std::string joined = full;
    for (size_t at = joined.find('\n'); at != std::string::npos; at = joined.find('\n'))
        joined.replace(at, 1, " - ");
    const std::string shown = text.GetText();
    const std::string ellipsis = "\u2026";
    ASSERT_GT(shown.size(), ellipsis.size());
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << shown;
    const std::string kept = shown.substr(0, shown.size() - ellipsis.size());
    EXPECT_EQ(joined.compare(0, kept.size(), kept), 0) << "the beginning of the request, word for word";
    EXPECT_EQ(joined[kept.size()], ' ') << "cut between words";
    EXPECT_TRUE(fits()) << shown;

    const qel_CURLButtonView& credit = *summary.GetCredit();
    EXPECT_GT(credit.GetLinkRect().left, credit.GetLabelRect().right + 1) << "a blank between label and link";
    EXPECT_LE(text.GetFrameInSuper().bottom, credit.GetFrameInSuper().top);
}
