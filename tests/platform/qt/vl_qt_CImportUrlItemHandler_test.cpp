#include "vl_qt_CImportUrlItemHandler.h"

#include "CQuarloAppFixture.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CUndoHistory.h"
#include "qel_qt_HttpTestServer.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CInternetImportOrigin.h"
#include "vl_qt_CWebImports.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char kHeights[] = "height\tname\n1.5\tAnn\n1.25\tBob\n1.875\tCy\n";
// How long a test lets the server wait for a cancelled transfer to close: a guard only.
constexpr int kGuardMs = 10000;

// Records the alerts and answers the location prompt with a scripted text (none: Cancel),
// noting the prompt and the text it started from.
struct CPromptAnswerer : CAppAlertRecorder {
    bool AskForText(const qel_CString& prompt, qel_CString& text, int32_t maxBytes) override
    {
        prompts.push_back(prompt);
        startTexts.push_back(text);
        limits.push_back(maxBytes);
        if (!answer)
            return false;
        text = qel_CString(*answer);
        return true;
    }
    std::optional<std::string> answer;
    std::vector<std::string> prompts;
    std::vector<std::string> startTexts;
    std::vector<int32_t> limits;
};

// The File menu's Import From URL against a server on 127.0.0.1.
class VlQtImportUrlItemHandlerTest : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        qel_MAlertPresenter::Install(&mPrompt);
    }
    void ImportThroughTheMenu(const std::optional<std::string>& typed)
    {
        mPrompt.answer = typed;
        QMenu* menu = mApp->GetMainFrame().menuBar()->actions()[0]->menu();
        emit menu->aboutToShow();
        QAction* import = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Import From URL..."))
                import = action;
        }
        ASSERT_NE(import, nullptr);
        ASSERT_TRUE(import->isEnabled());
        import->trigger();
    }
    vl_CCollection* ImportedCollection() const
    {
        auto* frame = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
        return frame != nullptr ? frame->GetCollection() : nullptr;
    }
    qel_CUndoHistory& History() const { return mApp->GetDocuments()[0]->GetDocument().GetUndoHistory(); }

    CPromptAnswerer mPrompt;
};

// The typed location is escaped on its way to the server (a raw space, a lower-case escape),
// the query kept as typed; the reply's cases land in one new collection, undone as one
// step. The prompt starts from "http://", and the next time from the location imported.
TEST_F(VlQtImportUrlItemHandlerTest, ImportsTheCasesAtALocationAsOneStep)
{
    CHttpTestServer server(
        [](const CHttpTestServer::SRequest&) { return CHttpTestServer::SReply{CHttpTestServer::Reply(200, "OK", kHeights)}; });
    const std::string typed = server.Url("/my data/%5bheights.txt?x=1");
    ImportThroughTheMenu(typed);

    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestLine, "GET /my%20data/%5Bheights.txt?x=1 HTTP/1.1");
    EXPECT_EQ(mPrompt.prompts, (std::vector<std::string>{"Enter Internet Location"}));
    EXPECT_EQ(mPrompt.startTexts, (std::vector<std::string>{"http://"}));
    EXPECT_EQ(mPrompt.limits, (std::vector<int32_t>{255}));
    EXPECT_TRUE(mPrompt.texts.empty());

    ASSERT_EQ(Content().CountComponents(), 1);
    vl_CCollection* collection = ImportedCollection();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->GetCaseCount(), 3);
    vl_CAttributeReference height;
    EXPECT_TRUE(collection->FindAttribute("height", height, false));
    History().Undo();
    EXPECT_EQ(Content().CountComponents(), 0);
    EXPECT_FALSE(History().CanUndo());

    ImportThroughTheMenu(std::nullopt);
    ASSERT_EQ(mPrompt.startTexts.size(), 2u);
    EXPECT_EQ(mPrompt.startTexts[1], "http://127.0.0.1:" + std::to_string(server.GetPort()) +
                                         "/my data/%5bheights.txt?x=1");
}

// The new collection remembers the location as its origin, in the import's undo step.
// "Import Again" in the Object menu, with the box selected, asks the server once more and
// its reply replaces the cases, as a step of its own that undo takes back.
TEST_F(VlQtImportUrlItemHandlerTest, RemembersTheLocationAndImportsAgain)
{
    int replies = 0;
    CHttpTestServer server([&replies](const CHttpTestServer::SRequest&) {
        ++replies;
        return CHttpTestServer::SReply{
            CHttpTestServer::Reply(200, "OK", replies == 1 ? kHeights : "height\tname\n2\tDi\n")};
    });
    const std::string typed = server.Url("/heights.txt");
    ImportThroughTheMenu(typed);
    auto* frame = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetComponent(), nullptr);
    auto* component = dynamic_cast<vl_CCollectionComponent*>(frame->GetComponent());
    ASSERT_NE(component, nullptr);
    auto* origin = dynamic_cast<vl_CInternetImportOrigin*>(&component->GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->GetURL().GetURLString(), typed);

    // The Object menu's item for the selected box reads "Import Again" and does it.
    bdl_COverlapFrameContainer& page = Content().GetPage();
    page.SetTarget(frame);
    page.AddToSelection(frame);
    QAction* again = nullptr;
    for (QAction* title : mApp->GetMainFrame().menuBar()->actions()) {
        if (title->text() != QStringLiteral("&Object") && title->text() != QStringLiteral("Object"))
            continue;
        emit title->menu()->aboutToShow();
        for (QAction* action : title->menu()->actions())
            if (action->text() == QStringLiteral("Import Again"))
                again = action;
    }
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->isEnabled());
    again->trigger();
    EXPECT_EQ(server.GetRequests().size(), 2u);
    EXPECT_TRUE(mPrompt.texts.empty());
    ASSERT_EQ(ImportedCollection()->GetCaseCount(), 1);
    ASSERT_TRUE(History().CanUndo());
    History().Undo();
    EXPECT_EQ(ImportedCollection()->GetCaseCount(), 3);
    EXPECT_EQ(component->GetCollectionContent()->GetOrigin().GetClassID(), vl_CInternetImportOrigin::kClassID);
    History().Undo();
    EXPECT_EQ(Content().CountComponents(), 0);
}

// With a collection box selected, the File menu's Import From URL is the box's own: the
// cases at the location are added to its collection, with no new component, and the prompt
// starts from the location imported last.
TEST_F(VlQtImportUrlItemHandlerTest, ImportsIntoTheSelectedCollection)
{
    CHttpTestServer server(
        [](const CHttpTestServer::SRequest&) { return CHttpTestServer::SReply{CHttpTestServer::Reply(200, "OK", kHeights)}; });
    const std::string typed = server.Url("/heights.txt");
    ImportThroughTheMenu(typed);
    bdl_COverlapFrameContainer& page = Content().GetPage();
    page.SetTarget(page.GetFirstFrame());
    page.AddToSelection(page.GetFirstFrame());
    ImportThroughTheMenu(std::nullopt);
    ASSERT_EQ(mPrompt.startTexts.size(), 2u);
    EXPECT_EQ(mPrompt.startTexts[1], typed);
    EXPECT_EQ(server.GetRequests().size(), 1u);

    ImportThroughTheMenu(typed);
    EXPECT_EQ(server.GetRequests().size(), 2u);
    EXPECT_EQ(Content().CountComponents(), 1);
    EXPECT_EQ(ImportedCollection()->GetCaseCount(), 6);
    EXPECT_TRUE(mPrompt.texts.empty());
    History().Undo();
    EXPECT_EQ(ImportedCollection()->GetCaseCount(), 3);
}

// Every way an import can fail says so once and leaves no collection and no undo step:
// a location that is not well-formed (and is then not offered again), an error status, a
// reply without importable data, a scheme the transport does not speak, a server that is
// not there.
TEST_F(VlQtImportUrlItemHandlerTest, LeavesNothingBehindWhenALocationFails)
{
    CHttpTestServer server([](const CHttpTestServer::SRequest& request) {
        if (request.requestLine.find("/missing") != std::string::npos)
            return CHttpTestServer::SReply{CHttpTestServer::Reply(404, "Not Found", "no such page")};
        return CHttpTestServer::SReply{CHttpTestServer::Reply(200, "OK", std::string("\x89PNG\0\0\0\x0d\x01\x02", 10))};
    });
    const std::string port = std::to_string(server.GetPort());
    struct Row {
        const char* name;
        std::string typed;
        std::string alert;
        std::string remembered;
    };
    const std::vector<Row> rows = {
        {"a scheme of two letters", "ab://127.0.0.1/x.txt", "The specified URL is not well-formed.", ""},
        {"a port without a scheme", "127.0.0.1:" + port + "/x.txt", "The specified URL is not well-formed.", ""},
        {"an error status", server.Url("/missing.txt"), "Cannot import from " + server.Url("/missing.txt"),
         server.Url("/missing.txt")},
        {"no importable data", server.Url("/picture.png"), "Cannot import from " + server.Url("/picture.png"),
         server.Url("/picture.png")},
        {"a scheme not spoken", "ftp://127.0.0.1:" + port + "/x.txt",
         "Cannot import from ftp://127.0.0.1:" + port + "/x.txt", "ftp://127.0.0.1:" + port + "/x.txt"},
        {"no server", "http://127.0.0.1:1/x.txt", "Cannot import from http://127.0.0.1:1/x.txt",
         "http://127.0.0.1:1/x.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mPrompt.texts.clear();
        ImportThroughTheMenu(row.typed);
        EXPECT_EQ(mPrompt.texts, (std::vector<std::string>{row.alert}));
        EXPECT_EQ(Content().CountComponents(), 0);
        EXPECT_FALSE(History().CanUndo());
        EXPECT_EQ(mApp->GetImportLocation(), row.remembered);
    }
}

// Cancelling the prompt asks nothing of the server; cancelling the progress dialog in the
// middle of a download closes the connection, shows nothing and creates nothing.
TEST_F(VlQtImportUrlItemHandlerTest, CancelsThePromptAndTheDownload)
{
    const std::string part(1000, 'p');
    CHttpTestServer server([&part](const CHttpTestServer::SRequest&) {
        return CHttpTestServer::SReply{
            "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n" + part, true};
    });
    ImportThroughTheMenu(std::nullopt);
    EXPECT_TRUE(server.GetRequests().empty());
    EXPECT_EQ(mApp->GetImportLocation(), "http://");

    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&watcher, &server] {
        if (server.GetRequests().empty())
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            if (progress != nullptr && progress->objectName() == vl_qt_CWebImports::kProgressDialogName) {
                watcher.stop();
                progress->cancel();
            }
        }
    });
    watcher.start();
    ImportThroughTheMenu(server.Url("/big.txt"));
    EXPECT_FALSE(watcher.isActive());
    EXPECT_TRUE(server.WaitForClientClose(kGuardMs));
    EXPECT_TRUE(mPrompt.texts.empty());
    EXPECT_EQ(Content().CountComponents(), 0);
    EXPECT_FALSE(History().CanUndo());
}

} // namespace
