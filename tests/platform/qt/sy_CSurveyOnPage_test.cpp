// Surveys in the running program, against a survey service on 127.0.0.1: Create Survey
// from a collection box's menu, the survey panel in the inspector, a question typed into
// the question table and undone, the upload with the account dialog, the answers
// downloaded as cases and undone, and the document saved and opened again without the
// password; an account is never sent over plain http to another host.
#include "CQuarloAppFixture.h"
#include "InspectorTestSupport.h"

#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "qel_CPushButtonView.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "qel_CTextButtonView.h"
#include "qel_CUndoHistory.h"
#include "qel_qt_HttpTestServer.h"
#include "qel_qt_HttpsTestServer.h"
#include "sy_CSurveyOrigin.h"
#include "sy_CSurveyPanelView.h"
#include "sy_CSurveyTableModel.h"
#include "sy_USurveyQuestions.h"
#include "sy_USurveyTransfers.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CInspectorState.h"
#include "vl_CInternetImportOrigin.h"
#include "vl_CCollectionContent.h"
#include "vl_CChangeCollOriginCmd.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCorralView.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorWindow.h"
#include "vl_CNewAttributeCommand.h"
#include "vl_CToolbarWindow.h"
#include "vl_UInspectorWindows.h"
#include "vl_qt_CInspectorWindow.h"
#include "vl_qt_CSurveyServices.h"
#include "vl_qt_CUsernameDialog.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// The survey service: an upload gets the survey's address, a download the answers as
// tab-separated text; every request is recorded by the server.
struct CService {
    std::mutex mutex;
    std::string answers = "Pet\tAge\ncat\t3\ndog\t5\nfish\t1\n";
    // A survey's published page: its questions and the answers so far.
    std::string page = "<html><!-- Survey Questions --><comment_>Our pets</comment_>"
                       "<question_Pet>Which pet?</question_><question_Age>How old?</question_>"
                       "<table><tr><th>Pet</th><th>Age</th></tr><tr><td>cat</td><td>3</td></tr></table></html>";
};

// The program's data folder in the folder, its settings file naming the service of the
// two addresses ("Local Surveys").
QString SurveyDataFolder(const std::filesystem::path& folder, const std::string& upload, const std::string& view)
{
    const std::filesystem::path resources(QUARLO_RESOURCE_DIR);
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directories(data / "Helpers");
    for (const auto& entry : std::filesystem::directory_iterator(resources))
        if (entry.path().filename() != "Helpers")
            std::filesystem::create_directory_symlink(entry.path(), data / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(resources / "Helpers"))
        if (entry.path().filename() != "Survey.xml")
            std::filesystem::create_symlink(entry.path(), data / "Helpers" / entry.path().filename());
    std::ofstream(data / "Helpers" / "Survey.xml")
        << "<server><upload_url>" << upload << "</upload_url><view_url>" << view
        << "</view_url><download_path>/moved/</download_path><server_name>Local Surveys</server_name></server>";
    return QString::fromStdString(data.string());
}

class SySurveyOnPage : public CQuarloAppFixture {
protected:
    SySurveyOnPage()
        : mServer([this](const CHttpTestServer::SRequest& request) {
              std::lock_guard<std::mutex> lock(mService.mutex);
              if (request.requestLine.rfind("POST /upload ", 0) == 0)
                  return CHttpTestServer::SReply{
                      CHttpTestServer::Reply(200, "OK", mServer.Url("/survey.php?id=7") + "\n")};
              if (request.requestLine.rfind("POST /survey.php ", 0) == 0)
                  return CHttpTestServer::SReply{CHttpTestServer::Reply(200, "OK", mService.answers)};
              if (request.requestLine.rfind("GET /page.php?id=9 ", 0) == 0)
                  return CHttpTestServer::SReply{CHttpTestServer::Reply(200, "OK", mService.page)};
              return CHttpTestServer::SReply{CHttpTestServer::Reply(404, "Not Found", "")};
          })
    {
    }
    void SetUp() override
    {
        sy_USurveyTransfers::SetAllowPlainLoopback(true);
        CQuarloAppFixture::SetUp();
    }
    void TearDown() override
    {
        vl_UInspectorWindows::CloseAllInspectorWindows();
        CQuarloAppFixture::TearDown();
        sy_USurveyTransfers::SetAllowPlainLoopback(false);
    }
    // The program's data folder with a settings file naming the local service.
    QString DataFolder() override
    {
        return SurveyDataFolder(mFolder, mServer.Url("/upload"), mServer.Url("/view.php"));
    }

    static CQuarloPageWindow& PageOf(CVelmoraDoc& document) { return document.GetFrame()->GetView().GetPage(); }
    static vl_CContainerContent& ContentOf(CVelmoraDoc& document)
    {
        return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    }
    // A collection box made with the tool shelf in the document's page, opened to 300 x 160,
    // with the attributes Pet and Age (not undoable steps of this test).
    vl_CCollectionFrame& NewBox(CVelmoraDoc& document)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
        CQuarloPageWindow& page = PageOf(document);
        Mouse(page, QEvent::MouseMove, QPointF(40, 40), Qt::NoButton);
        Mouse(page, QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton);
        Mouse(page, QEvent::MouseButtonRelease, QPointF(40, 40), Qt::LeftButton);
        auto* frame = dynamic_cast<vl_CCollectionFrame*>(ContentOf(document).GetPage().GetFirstFrame());
        EXPECT_NE(frame, nullptr);
        frame->Expand(qel_CPoint(300, 160));
        vl_CCollection& collection = *frame->GetCollection();
        for (const char* name : {"Pet", "Age"})
            (new vl_CNewAttributeCommand(&document.GetDocument(), collection, qel_CString(name),
                                         vl_CAttributeReference(), false))
                ->Do(true);
        collection.SetName(qel_CString("Pets"));
        document.GetDocument().GetUndoHistory().Clear();
        return *frame;
    }
    static QPoint Spot(const vl_CCollectionFrame& frame)
    {
        const qel_CRect r = frame.GetCorralView()->GetFrameInCanvas();
        return QPoint(static_cast<int>(r.left) + 20, static_cast<int>(r.bottom) - 10);
    }
    static vl_qt_CInspectorWindow* ShownInspector() { return ShownInspectorWindow(); }
    static sy_CSurveyPanelView* PanelOf(const vl_CCollectionFrame& box)
    {
        return FindOriginPanel<sy_CSurveyPanelView>(box, sy_CSurveyPanelView::kUploadID);
    }
    static void ClickOn(vl_qt_CInspectorWindow& window, const qel_CView& view)
    {
        const qel_CRect r = view.GetFrameInCanvas();
        Click(window.GetContentWindow(), QPointF(r.GetCenter().x, r.GetCenter().y));
        QApplication::processEvents();
    }
    // A click in the cell of the question table, in the inspector's window.
    static void ClickCell(vl_qt_CInspectorWindow& window, sy_CSurveyPanelView& panel, int32_t column, int32_t row)
    {
        qel_CTableView& table = *panel.GetQuestionList()->GetTableView();
        const qel_CRect cell = table.LocalToCanvas(table.GetTable()->GetGeometry()->GetCellRect(qel_STableCell(column, row)));
        Click(window.GetContentWindow(), QPointF(cell.GetCenter().x, cell.GetCenter().y));
        QApplication::processEvents();
    }
    static void Type(QWidget& widget, const std::string& text)
    {
        for (char c : text)
            Key(widget, 0, Qt::NoModifier, QString(QChar(c)));
        Key(widget, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::processEvents();
    }
    // Clicks Upload; whether a dialog (the account's) came up, which is then cancelled.
    static bool UploadAsksForTheAccount(vl_qt_CInspectorWindow& window, sy_CSurveyPanelView& panel)
    {
        bool asked = false;
        const QPointer<QTimer> watch = WhenModal([&asked](QWidget& modal) {
            asked = true;
            if (auto* dialog = qobject_cast<QDialog*>(&modal))
                dialog->reject();
        });
        ClickOn(window, *panel.GetUploadButton());
        delete watch.data();
        return asked;
    }
    // The next account dialog is answered with the name and password.
    static void AnswerAccountDialog(const std::string& user, const std::string& password, bool* seen = nullptr)
    {
        WhenModal([user, password, seen](QWidget& modal) {
            auto* dialog = dynamic_cast<vl_qt_CUsernameDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quarlo Surveys Account Info"));
            if (seen != nullptr)
                *seen = true;
            dialog->GetUserNameField().setText(QString::fromStdString(user));
            dialog->GetPasswordField().setText(QString::fromStdString(password));
            dialog->accept();
        });
    }
    std::vector<uint8_t> Bytes(CVelmoraDoc& document) const
    {
        return CPageCommandDriver(*mApp, document, 1).Bytes();
    }

    CService mService;
    CHttpTestServer mServer;
};

// The whole road in the first of two open documents: Create Survey from the box's menu
// makes the survey undoably and shows its panel; a question typed into the table is one
// undo step whose undo gives the page's bytes back; Upload asks for the account and posts
// the survey; Download Results reads the answers as cases, undone to the same bytes; the
// saved file keeps the survey and its user but not the password. The other document's
// history stays empty throughout.
TEST_F(SySurveyOnPage, CreatesUploadsAndReadsTheAnswersBack)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    CVelmoraDoc& second = *mApp->NewDocument();
    ActivateDocument(first);
    ContentOf(first).GetPage().SetTarget(&box);

    const std::vector<std::string> offered =
        ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Create Survey"));
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Create Survey"), offered.end());
    auto* origin = dynamic_cast<sy_CSurveyOrigin*>(&box.GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->GetUploadAddress().GetText(), mServer.Url("/upload"));
    EXPECT_EQ(origin->GetServerName(), "Local Surveys");
    qel_CUndoHistory& history = first.GetDocument().GetUndoHistory();
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(second.GetDocument().GetUndoHistory().CanUndo());
    // Create Survey is offered once per collection: a survey is no ordinary collection.
    const std::vector<std::string> again = ChooseInContextMenu(PageOf(first), Spot(box), QString());
    EXPECT_NE(std::find(again.begin(), again.end(), "Create Survey (off)"), again.end());

    RunDeferredCallbacks();
    QApplication::processEvents();
    vl_qt_CInspectorWindow* window = ShownInspector();
    ASSERT_NE(window, nullptr);
    sy_CSurveyPanelView* panel = PanelOf(box);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetUploadButton()->IsShown());
    EXPECT_TRUE(panel->GetUploadButton()->IsButtonEnabled());
    EXPECT_FALSE(panel->GetDownloadButton()->IsButtonEnabled()) << "no survey address yet";
    sy_CSurveyTableModel* table = origin->GetQuestionTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetTable()->GetRowCount(), 3) << "Pet, Age and <new>";
    EXPECT_EQ(std::string(table->GetLayout()->GetCellText(qel_STableCell(1, 0))), "None");

    // A question typed into Age's Question cell.
    ClickCell(*window, *panel, 2, 1);
    // The page as the click left it (the inspector keeps the table's state with it).
    const std::vector<uint8_t> beforeQuestion = Bytes(first);
    Type(window->GetContentWindow(), "How old?");
    vl_CAttributeReference age;
    ASSERT_TRUE(box.GetCollection()->FindAttribute(qel_CString("Age"), age, false));
    EXPECT_EQ(std::string(sy_USurveyQuestions::GetAttributeQuestion(*box.GetCollection(), age)), "How old?");
    EXPECT_EQ(std::string(table->GetLayout()->GetCellText(qel_STableCell(2, 1))), "How old?");
    qel_CString undo, redo;
    history.GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(std::string(undo), "Undo Change Question");
    history.Undo();
    EXPECT_TRUE(sy_USurveyQuestions::GetAttributeQuestion(*box.GetCollection(), age).empty());
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(beforeQuestion, Bytes(first)), "");
    history.Redo();
    EXPECT_EQ(std::string(sy_USurveyQuestions::GetAttributeQuestion(*box.GetCollection(), age)), "How old?");

    // The upload, with the account asked for.
    bool asked = false;
    AnswerAccountDialog("teacher", "pa ss", &asked);
    ClickOn(*window, *panel->GetUploadButton());
    EXPECT_TRUE(asked);
    const std::vector<CHttpTestServer::SRequest> uploads = mServer.GetRequests();
    ASSERT_EQ(uploads.size(), 1U);
    EXPECT_EQ(uploads[0].body, "user=teacher&passwd=pa+ss&survey_id=&survey=Pets&comment="
                               "&_AttributeQuestion_Age=How+old%3F&attrs=Pet%2CAge&categories=");
    EXPECT_EQ(origin->GetSurveyID(), "7");
    EXPECT_EQ(origin->GetViewLink(), mServer.Url("/view.php") + "?id=7");
    EXPECT_FALSE(panel->GetUploadButton()->IsButtonEnabled());
    EXPECT_TRUE(panel->GetDownloadButton()->IsButtonEnabled());
    EXPECT_TRUE(first.GetDocument().IsChanged());
    EXPECT_TRUE(mAlerts.texts.empty());

    // The answers, read with the account, as one undo step.
    const std::vector<uint8_t> beforeAnswers = Bytes(first);
    ClickOn(*window, *panel->GetDownloadButton());
    const std::vector<CHttpTestServer::SRequest> all = mServer.GetRequests();
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[1].requestLine, "POST /survey.php HTTP/1.1");
    EXPECT_EQ(all[1].body, "id=7&user=teacher&passwd=pa+ss");
    EXPECT_EQ(box.GetCollection()->GetCaseCount(), 3);
    EXPECT_TRUE(mAlerts.texts.empty());
    history.Undo();
    EXPECT_EQ(box.GetCollection()->GetCaseCount(), 0);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(beforeAnswers, Bytes(first)), "");
    history.Redo();
    EXPECT_EQ(box.GetCollection()->GetCaseCount(), 3);
    EXPECT_FALSE(second.GetDocument().GetUndoHistory().CanUndo());

    // Saved and opened again: the survey, its user, no password anywhere in the file.
    vl_UInspectorWindows::CloseAllInspectorWindows();
    const std::filesystem::path saved = mFolder / "pets.qro";
    WhenModal([saved](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(saved.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(first.DoFileSaveAs());
    std::ifstream file(saved, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("teacher"), std::string::npos);
    EXPECT_EQ(stored.find("pa ss"), std::string::npos);
    ASSERT_TRUE(first.GetFrame()->close());
    QApplication::processEvents();
    CVelmoraDoc* reopened = mApp->OpenDocument(QString::fromStdString(saved.string()));
    ASSERT_NE(reopened, nullptr);
    auto* back = dynamic_cast<vl_CCollectionFrame*>(ContentOf(*reopened).GetPage().GetFirstFrame());
    ASSERT_NE(back, nullptr);
    auto* kept = dynamic_cast<sy_CSurveyOrigin*>(&back->GetCollectionContent()->GetOrigin());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetSurveyID(), "7");
    EXPECT_EQ(kept->GetUserName(), "teacher");
    EXPECT_FALSE(kept->HasPassword());
    EXPECT_TRUE(kept->GetDownloadWithAccount());
    ASSERT_NE(kept->GetQuestionTable(), nullptr);
    EXPECT_EQ(std::string(kept->GetQuestionTable()->GetLayout()->GetCellText(qel_STableCell(2, 1))), "How old?");
}

// Create Survey undone gives the page's bytes back, and redone makes the same survey again;
// then the inspector it asked for opens on the survey panel. (The inspector keeps the
// panels it showed with the document, the survey panel's table too, so the bytes are taken
// before it opens.)
TEST_F(SySurveyOnPage, CreateSurveyUndoesToTheSameBytes)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    mApp->NewDocument();
    ActivateDocument(first);
    ContentOf(first).GetPage().SetTarget(&box);
    const std::vector<uint8_t> plain = Bytes(first);
    ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Create Survey"));
    ASSERT_NE(dynamic_cast<sy_CSurveyOrigin*>(&box.GetCollectionContent()->GetOrigin()), nullptr);
    const std::vector<uint8_t> survey = Bytes(first);
    first.GetDocument().GetUndoHistory().Undo();
    EXPECT_EQ(dynamic_cast<sy_CSurveyOrigin*>(&box.GetCollectionContent()->GetOrigin()), nullptr);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(plain, Bytes(first)), "");
    first.GetDocument().GetUndoHistory().Redo();
    EXPECT_NE(dynamic_cast<sy_CSurveyOrigin*>(&box.GetCollectionContent()->GetOrigin()), nullptr);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(survey, Bytes(first)), "");
    RunDeferredCallbacks();
    EXPECT_NE(PanelOf(box), nullptr);
    // Undone with the inspector open, the collection's panels are rebuilt without the
    // survey panel.
    first.GetDocument().GetUndoHistory().Undo();
    RunDeferredCallbacks();
    EXPECT_EQ(PanelOf(box), nullptr);
    EXPECT_NE(ShownInspector(), nullptr);
}

// Undoing Create Survey after the inspector showed the survey panel gives back the
// inspector's state and the page's bytes as they were with the inspector open before;
// redone, the survey panel comes back with the table it saved.
TEST_F(SySurveyOnPage, UndoneCreateSurveyLeavesNoPanelDataBehind)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    mApp->NewDocument();
    ActivateDocument(first);
    ContentOf(first).GetPage().SetTarget(&box);
    ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Inspect Collection"));
    RunDeferredCallbacks();
    QApplication::processEvents();
    ASSERT_NE(ShownInspector(), nullptr);
    vl_CInspectorState* state = box.GetCollectionContent()->GetInspectorState();
    ASSERT_NE(state, nullptr);
    // The inspector's panels write what they show into its state, as before a save.
    const uint32_t owner = box.GetComponent()->GetOwner()->GetOwnerID();
    vl_UInspectorWindows::SaveDocumentInspectorStates(owner);
    const std::vector<uint8_t> before = Bytes(first);
    const qel_Bytes stateBefore = qel_WrittenBytes(*state);

    ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Create Survey"));
    RunDeferredCallbacks();
    sy_CSurveyPanelView* panel = PanelOf(box);
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    vl_UInspectorWindows::SaveDocumentInspectorStates(owner);
    ASSERT_TRUE(state->HasPanelData(sy_CSurveyOrigin::kPanelID)) << "saving keeps the panel's table";
    const std::span<const unsigned char> saved = state->GetPanelData(sy_CSurveyOrigin::kPanelID).GetBytes();
    const std::vector<uint8_t> shown(saved.begin(), saved.end());

    first.GetDocument().GetUndoHistory().Undo();
    RunDeferredCallbacks();
    EXPECT_EQ(PanelOf(box), nullptr);
    EXPECT_FALSE(state->HasPanelData(sy_CSurveyOrigin::kPanelID));
    vl_UInspectorWindows::SaveDocumentInspectorStates(owner);
    EXPECT_EQ(qel_WrittenBytes(*state), stateBefore);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(before, Bytes(first)), "");

    first.GetDocument().GetUndoHistory().Redo();
    ASSERT_TRUE(state->HasPanelData(sy_CSurveyOrigin::kPanelID));
    const std::span<const unsigned char> back = state->GetPanelData(sy_CSurveyOrigin::kPanelID).GetBytes();
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(shown, std::vector<uint8_t>(back.begin(), back.end())), "")
        << "the table as it was left";
    RunDeferredCallbacks();
    EXPECT_NE(PanelOf(box), nullptr);
}

// Duplicate Collection on an uploaded survey gives a survey the service does not know: no
// address, id or user, out of date; the original keeps its survey. One undo step in its own
// document, undone to the same bytes.
TEST_F(SySurveyOnPage, DuplicatedSurveyIsANewSurvey)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    CVelmoraDoc& second = *mApp->NewDocument();
    ActivateDocument(first);
    ContentOf(first).GetPage().SetTarget(&box);
    ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Create Survey"));
    RunDeferredCallbacks();
    auto* origin = dynamic_cast<sy_CSurveyOrigin*>(&box.GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);
    AnswerAccountDialog("teacher", "pw");
    origin->Upload(nullptr, &first.GetDocument());
    ASSERT_EQ(origin->GetSurveyID(), "7");
    vl_UInspectorWindows::CloseAllInspectorWindows();
    first.GetDocument().GetUndoHistory().Clear();
    second.GetDocument().GetUndoHistory().Clear();

    const std::vector<uint8_t> before = Bytes(first);
    ContentOf(first).GetPage().SetTarget(&box);
    ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Duplicate Collection"));
    vl_CCollectionFrame* copy = nullptr;
    for (bdl_CComponentFrame* frame = ContentOf(first).GetPage().GetFirstFrame(); frame != nullptr;
         frame = ContentOf(first).GetPage().GetFrameAfter(frame))
        if (frame != &box)
            copy = dynamic_cast<vl_CCollectionFrame*>(frame);
    ASSERT_NE(copy, nullptr);
    auto* copied = dynamic_cast<sy_CSurveyOrigin*>(&copy->GetCollectionContent()->GetOrigin());
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->HasSurveyAddress());
    EXPECT_TRUE(copied->GetSurveyID().empty());
    EXPECT_TRUE(copied->GetUserName().empty());
    EXPECT_FALSE(copied->HasPassword());
    EXPECT_TRUE(copied->IsChanged());
    EXPECT_EQ(copied->GetUploadAddress().GetText(), mServer.Url("/upload"));
    EXPECT_EQ(origin->GetSurveyID(), "7") << "the original keeps its survey";
    EXPECT_TRUE(origin->HasSurveyAddress());
    EXPECT_FALSE(second.GetDocument().GetUndoHistory().CanUndo());
    first.GetDocument().GetUndoHistory().Undo();
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(before, Bytes(first)), "");
}

// Importing a survey's page into a collection box brings its answers and makes the
// collection that survey: its answers are downloaded from the page's address; one undo
// step takes cases, questions and origin back.
TEST_F(SySurveyOnPage, ImportingASurveyPageMakesTheSurvey)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    CVelmoraDoc& second = *mApp->NewDocument();
    ActivateDocument(first);
    const std::vector<uint8_t> before = Bytes(first);
    auto& component = dynamic_cast<vl_CCollectionComponent&>(*box.GetComponent());
    ASSERT_TRUE(vl_CInternetImportOrigin::ImportIntoCollection(component, vl_CURL(mServer.Url("/page.php?id=9"))));
    EXPECT_EQ(box.GetCollection()->GetCaseCount(), 1);
    auto* origin = dynamic_cast<sy_CSurveyOrigin*>(&box.GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->GetSurveyAddress().GetText(), mServer.Url("/page.php?id=9"));
    EXPECT_FALSE(origin->GetUploadAddress().IsValid());
    vl_CAttributeReference age;
    ASSERT_TRUE(box.GetCollection()->FindAttribute(qel_CString("Age"), age, false));
    EXPECT_EQ(std::string(sy_USurveyQuestions::GetAttributeQuestion(*box.GetCollection(), age)), "How old?");
    EXPECT_TRUE(mAlerts.texts.empty());
    EXPECT_FALSE(second.GetDocument().GetUndoHistory().CanUndo());
    first.GetDocument().GetUndoHistory().Undo();
    EXPECT_EQ(dynamic_cast<sy_CSurveyOrigin*>(&box.GetCollectionContent()->GetOrigin()), nullptr);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(before, Bytes(first)), "");
}

// The account dialog in the program: OK without a user name says "A username is
// required." and the dialog comes again; nothing reaches the service until a name is
// given.
TEST_F(SySurveyOnPage, AsksAgainForAMissingUserName)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    ContentOf(first).GetPage().SetTarget(&box);
    ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Create Survey"));
    RunDeferredCallbacks();
    auto* origin = dynamic_cast<sy_CSurveyOrigin*>(&box.GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);
    int dialogs = 0;
    std::function<void()> answer = [&] {
        WhenModal([&](QWidget& modal) {
            auto* dialog = dynamic_cast<vl_qt_CUsernameDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            ++dialogs;
            EXPECT_TRUE(mServer.GetRequests().empty()) << "nothing is sent before a name is given";
            dialog->GetUserNameField().setText(dialogs == 1 ? QString() : QStringLiteral("kim"));
            dialog->GetPasswordField().setText(QStringLiteral("pw"));
            if (dialogs == 1)
                answer();
            dialog->accept();
        });
    };
    answer();
    origin->Upload(nullptr, &first.GetDocument());
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(mAlerts.texts, std::vector<std::string>{"A username is required."});
    ASSERT_EQ(mServer.GetRequests().size(), 1U);
    EXPECT_EQ(mServer.GetRequests()[0].body.substr(0, 19), "user=kim&passwd=pw&");
}

// Without the loopback allowance, a plain http service never receives the account, and
// the account is not even asked for.
TEST_F(SySurveyOnPage, RefusesToSendTheAccountOverPlainHttp)
{
    sy_USurveyTransfers::SetAllowPlainLoopback(false);
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    ContentOf(first).GetPage().SetTarget(&box);
    ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Create Survey"));
    RunDeferredCallbacks();
    auto* origin = dynamic_cast<sy_CSurveyOrigin*>(&box.GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);
    vl_qt_CInspectorWindow* window = ShownInspector();
    ASSERT_NE(window, nullptr);
    sy_CSurveyPanelView* panel = PanelOf(box);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(UploadAsksForTheAccount(*window, *panel)) << "refused before the account is asked for";
    EXPECT_TRUE(mServer.GetRequests().empty());
    ASSERT_EQ(mAlerts.texts.size(), 1U);
    EXPECT_NE(mAlerts.texts[0].find("does not use https"), std::string::npos);
    EXPECT_FALSE(origin->HasPassword());
}

// A document whose survey names another host than the service of this computer's
// settings (here another local server): Upload in its panel is refused with the reason
// before the account is asked for, and nothing reaches either server.
TEST_F(SySurveyOnPage, RefusesASurveyOfAnotherHost)
{
    CHttpTestServer collector([](const CHttpTestServer::SRequest&) {
        return CHttpTestServer::SReply{CHttpTestServer::Reply(200, "OK", "http://x/?id=1")};
    });
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    mApp->NewDocument();
    mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(first.GetFrame());
    // The survey as a document from anyone holds it: its addresses name the collector.
    auto& component = dynamic_cast<vl_CCollectionComponent&>(*box.GetComponent());
    (new vl_CChangeCollOriginCmd(&first.GetDocument(), bdl_CComponentReference(&component),
                                 std::make_unique<sy_CSurveyOrigin>(&component, box.GetCollection(),
                                                                    vl_CURL(collector.Url("/upload")),
                                                                    vl_CURL(collector.Url("/view.php")), vl_CURL(),
                                                                    "Local Surveys"),
                                 sy_CSurveyOrigin::kPanelID))
        ->Do(true);
    ContentOf(first).GetPage().SetTarget(&box);
    ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Inspect Collection"));
    RunDeferredCallbacks();
    QApplication::processEvents();
    vl_qt_CInspectorWindow* window = ShownInspector();
    ASSERT_NE(window, nullptr);
    sy_CSurveyPanelView* panel = PanelOf(box);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(UploadAsksForTheAccount(*window, *panel));
    EXPECT_EQ(collector.CountConnections(), 0);
    EXPECT_TRUE(mServer.GetRequests().empty());
    EXPECT_EQ(mAlerts.texts, std::vector<std::string>{"The survey's address names " + collector.GetHost() +
                                                      ", not the survey service set up on this computer (" +
                                                      mServer.GetHost() +
                                                      "), so the user name and password are not sent there."});
}

// The account dialog names the service of the settings and the host the account goes to,
// and is wide enough for its whole title.
TEST_F(SySurveyOnPage, TheAccountDialogNamesTheHostAndShowsItsWholeTitle)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    ContentOf(first).GetPage().SetTarget(&box);
    ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Create Survey"));
    RunDeferredCallbacks();
    QApplication::processEvents();
    vl_qt_CInspectorWindow* window = ShownInspector();
    ASSERT_NE(window, nullptr);
    sy_CSurveyPanelView* panel = PanelOf(box);
    ASSERT_NE(panel, nullptr);
    bool seen = false;
    const std::string host = mServer.GetHost();
    WhenModal([&seen, host](QWidget& modal) {
        auto* dialog = dynamic_cast<vl_qt_CUsernameDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quarlo Surveys Account Info"));
        const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
        const bool named = std::any_of(labels.begin(), labels.end(), [&host](const QLabel* label) {
            return label->text() == QString::fromStdString("Local Surveys (" + host + ")");
        });
        EXPECT_TRUE(named) << "the service and its host";
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        const int title = QFontMetrics(titleFont).horizontalAdvance(dialog->windowTitle());
        EXPECT_GE(dialog->width(), title + vl_qt_CUsernameDialog::kTitleBarRoom);
        static_cast<QDialog*>(dialog)->reject();
    });
    ClickOn(*window, *panel->GetUploadButton());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(mServer.GetRequests().empty());
}

} // namespace

namespace {

// A survey service over https whose certificate this computer does not trust.
class SySurveyOverHttps : public CQuarloAppFixture {
protected:
    // The server runs on the application's event loop, so it is made once the application
    // object is there, before the program starts.
    QString DataFolder() override
    {
        mServer.emplace([](const CHttpTestServer::SRequest&) {
            return CHttpTestServer::SReply{CHttpTestServer::Reply(200, "OK", "https://127.0.0.1/s?id=1")};
        });
        return SurveyDataFolder(mFolder, mServer->Url("/upload"), mServer->Url("/view.php"));
    }

    std::optional<CHttpsTestServer> mServer;
};

// The upload over https to a server whose certificate is not trusted fails, and the alert
// says so after the service's unknown-error text: the certificate is named, not only "an
// unknown error". Nothing reached the server.
TEST_F(SySurveyOverHttps, SaysWhenTheCertificateIsNotTrusted)
{
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
    Mouse(Page(), QEvent::MouseMove, QPointF(40, 40), Qt::NoButton);
    Mouse(Page(), QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton);
    Mouse(Page(), QEvent::MouseButtonRelease, QPointF(40, 40), Qt::LeftButton);
    auto* box = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
    ASSERT_NE(box, nullptr);
    box->Expand(qel_CPoint(300, 160));
    Content().GetPage().SetTarget(box);
    const qel_CRect r = box->GetCorralView()->GetFrameInCanvas();
    ChooseInContextMenu(QPoint(static_cast<int>(r.left) + 20, static_cast<int>(r.bottom) - 10),
                        QStringLiteral("Create Survey"));
    RunDeferredCallbacks();
    QApplication::processEvents();
    auto* origin = dynamic_cast<sy_CSurveyOrigin*>(&box->GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);
    vl_qt_CInspectorWindow* window = ShownInspectorWindow();
    ASSERT_NE(window, nullptr);
    sy_CSurveyPanelView* panel = FindOriginPanel<sy_CSurveyPanelView>(*box, sy_CSurveyPanelView::kUploadID);
    ASSERT_NE(panel, nullptr);
    WhenModal([](QWidget& modal) {
        auto* dialog = dynamic_cast<vl_qt_CUsernameDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->GetUserNameField().setText(QStringLiteral("kim"));
        dialog->GetPasswordField().setText(QStringLiteral("pw"));
        dialog->accept();
    });
    const qel_CRect button = panel->GetUploadButton()->GetFrameInCanvas();
    Click(window->GetContentWindow(), QPointF(button.GetCenter().x, button.GetCenter().y));
    QApplication::processEvents();
    ASSERT_EQ(mAlerts.texts.size(), 1U);
    const std::string expected = "An unknown error occurred while attempting to connect to Quarlo Surveys.\n"
                                 "The certificate of " + mServer->GetHost() + " is not trusted, so nothing was sent to it: ";
    EXPECT_EQ(mAlerts.texts[0].substr(0, expected.size()), expected) << mAlerts.texts[0];
    EXPECT_NE(mAlerts.texts[0].find("self-signed"), std::string::npos) << mAlerts.texts[0];
    EXPECT_TRUE(mServer->GetRequests().empty());
    EXPECT_FALSE(origin->HasPassword());
    EXPECT_FALSE(origin->HasSurveyAddress());
}

// The program as it ships: its settings file names no service, so a collection box's menu
// does not offer Create Survey at all.
using SySurveyNotConfigured = CQuarloAppFixture;

TEST_F(SySurveyNotConfigured, OffersNoCreateSurvey)
{
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
    Mouse(Page(), QEvent::MouseMove, QPointF(40, 40), Qt::NoButton);
    Mouse(Page(), QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton);
    Mouse(Page(), QEvent::MouseButtonRelease, QPointF(40, 40), Qt::LeftButton);
    auto* box = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
    ASSERT_NE(box, nullptr);
    box->Expand(qel_CPoint(300, 160));
    Content().GetPage().SetTarget(box);
    const qel_CRect r = box->GetCorralView()->GetFrameInCanvas();
    const std::vector<std::string> offered =
        ChooseInContextMenu(QPoint(static_cast<int>(r.left) + 20, static_cast<int>(r.bottom) - 10), QString());
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(std::count_if(offered.begin(), offered.end(),
                            [](const std::string& item) { return item.rfind("Create Survey", 0) == 0; }),
              0);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Inspect Collection"), offered.end());
}

} // namespace
