// The survey origin: its stored layer (golden bytes, older layers), the upload's form and
// the reading of the service's replies, the account (never sent empty, only over https,
// never stored), the download of the answers with the repair of a moved survey, and the
// marks of a survey that is out of date.
#include "sy_CSurveyOrigin.h"

#include "qel_CPropertyList.h"
#include "qel_CProperty.h"
#include "qel_CTextResource.h"
#include "qel_ObjectTestSupport.h"
#include "qel_UApplicationFolders.h"
#include "sy_CSetSurveyQuestionCmd.h"
#include "sy_CSurveySettings.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "sy_CSurveyTableModel.h"
#include "sy_CUploadSurveyHandler.h"
#include "sy_SurveyTestSupport.h"
#include "sy_USurveyQuestions.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CComplexThing.h"
#include "vl_CDataElement.h"
#include "vl_CDynamicInternetImportOriginCreator.h"
#include "vl_CInternetImportOrigin.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"

#include <filesystem>
#include <fstream>

namespace {

std::string Text(int32_t id)
{
    return qel_CTextResource(id).GetText();
}

// A collection "Pets" with the attributes A (question "How old?"), B (category set S of c1
// and c2), C and Time_Taken_, and two cases.
class SySurveyOrigin : public CSurveyTest {
protected:
    void SetUp() override
    {
        CSurveyTest::SetUp();
        mCollection.SetName(qel_CString("Pets"));
        for (const char* name : {"A", "B", "C", "Time_Taken_"}) {
            vl_CAttributeReference ref;
            mCollection.AddAttribute(ref, qel_CString(name), 0);
            mRefs.push_back(ref);
        }
        sy_USurveyQuestions::SetAttributeQuestion(mCollection, mRefs[0], qel_CString("How old?"));
        vl_CCategorization* set = mCollection.GetCategorizations().NewCategorization(qel_CString("S"));
        set->AddCategory(qel_CString("c1"), false);
        set->AddCategory(qel_CString("c2"), false);
        vl_CCategoryReference category;
        category.SetByName(&mCollection.GetCategorizations(), qel_CString("S"));
        mCollection.AssignCategorization(mRefs[1], category);
        mCollection.InsertCases(0, 2, 0);
        const char* values[2][4] = {{"3", "c1", "x y", "10"}, {"5", "c2", "z", "12"}};
        for (int32_t i = 0; i < 2; ++i)
            for (size_t a = 0; a < 4; ++a) {
                vl_CDataElement value;
                value.SetString(values[i][a]);
                mCollection.SetValue(i, mRefs[a], value);
            }
    }

    std::unique_ptr<sy_CSurveyOrigin> MakeSurvey(const std::string& upload = "https://svc.test/upload")
    {
        auto origin = std::make_unique<sy_CSurveyOrigin>(&mOwner, &mCollection, vl_CURL(upload),
                                                         vl_CURL("https://svc.test/view"), vl_CURL(), "Test Surveys");
        return origin;
    }

    vl_CCollection mCollection;
    std::vector<vl_CAttributeReference> mRefs;
};

// The layer with every field set, byte for byte, read back in every way; the password is
// not among the bytes.
TEST_F(SySurveyOrigin, WritesTheGoldenLayerAndReadsItBack)
{
    const qel_Bytes bytes = qel_HexBytes(
        "0000 0002 'ClOr' 0001 'SyOr' 006C "
        "01 "                                             // 'ClOr': made cases replace
        "17 'https://svc.test/upload' "                   // upload address
        "1C 'https://svc.test/s.php?id=42' "              // survey address
        "02 '42' 03 'ann' 01 "                            // id, user, replace data
        "15 'https://svc.test/view' 09 'Be honest' 00 "   // view address, instructions, changed
        "0C 'Test Surveys' 01");                          // server, download with account
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        sy_CSurveyOrigin back;
        EXPECT_EQ(qel_ReadObject(back, bytes, variant), static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(back.GetUploadAddress().GetText(), "https://svc.test/upload");
        EXPECT_EQ(back.GetSurveyAddress().GetText(), "https://svc.test/s.php?id=42");
        EXPECT_EQ(back.GetSurveyID(), "42");
        EXPECT_EQ(back.GetUserName(), "ann");
        EXPECT_TRUE(back.GetReplaceData());
        EXPECT_EQ(back.GetViewLink(), "https://svc.test/view?id=42");
        EXPECT_EQ(back.GetInstructions(), "Be honest");
        EXPECT_FALSE(back.IsChanged());
        EXPECT_EQ(back.GetServerName(), "Test Surveys");
        EXPECT_TRUE(back.GetDownloadWithAccount());
        EXPECT_FALSE(back.HasPassword());
        EXPECT_EQ(qel_WrittenBytes(back), bytes);
    }
    // A password given through the account dialog stays out of the bytes.
    sy_CSurveyOrigin origin;
    qel_ReadObject(origin, bytes);
    mPrompt.answers = {{true, "ann", "s3cret-pw"}};
    ASSERT_TRUE(origin.EnsureAccount(nullptr));
    const qel_Bytes written = qel_WrittenBytes(origin);
    EXPECT_EQ(written, bytes);
    EXPECT_EQ(std::search(written.begin(), written.end(), std::begin("s3cret-pw"), std::end("s3cret-pw") - 1),
              written.end());
}

// A layer of an older document that ends after "replace data" leaves the view address,
// instructions and server name empty, the survey changed and downloads without account.
TEST_F(SySurveyOrigin, ReadsALayerThatEndsEarly)
{
    const qel_Bytes bytes = qel_HexBytes("0000 0002 'ClOr' 0001 'SyOr' 001E 01 "
                                         "0E 'https://u.test' 0A 'http://s.t' 01 '7' 00 01");
    sy_CSurveyOrigin back;
    EXPECT_EQ(qel_ReadObject(back, bytes), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(back.GetUploadAddress().GetText(), "https://u.test");
    EXPECT_EQ(back.GetSurveyID(), "7");
    EXPECT_TRUE(back.GetReplaceData());
    EXPECT_FALSE(back.GetViewAddress().IsValid());
    EXPECT_TRUE(back.GetInstructions().empty());
    EXPECT_TRUE(back.IsChanged());
    EXPECT_TRUE(back.GetServerName().empty());
    EXPECT_FALSE(back.GetDownloadWithAccount());
    EXPECT_TRUE(back.GetViewLink().empty()) << "no view address: no link";
}

// The example upload: the five fixed parameters, then A's question, B's set and the set's
// categories, the attribute list without Time_Taken_ and the set list; with "Replace Data
// On Site" the cases too, after the question was answered Yes. The reply's address and id
// are kept, the survey is up to date and the owner changed.
TEST_F(SySurveyOrigin, UploadsTheSurveyAsAForm)
{
    auto origin = MakeSurvey();
    origin->SetInstructions("Be honest");
    mPrompt.answers = {{true, "ann", "p w+"}};
    mService.replies = {{200, "https://svc.test/s.php?id=77\r\n"}};
    origin->Upload(nullptr, &mOwner);
    ASSERT_EQ(mService.sent.size(), 1U);
    EXPECT_EQ(mService.sent[0].requestLine, "POST /upload HTTP/1.0\r\n");
    EXPECT_EQ(mService.sent[0].body, "user=ann&passwd=p+w%2B&survey_id=&survey=Pets&comment=Be+honest"
                                     "&_AttributeQuestion_A=How+old%3F&_AttributeCategory_B=S"
                                     "&_Category_S=c1%2C+c2&attrs=A%2CB%2CC&categories=S");
    EXPECT_EQ(mService.caps[0], sy_USurveyTransfers::kMaxUploadReplyBytes);
    EXPECT_EQ(origin->GetSurveyID(), "77");
    EXPECT_EQ(origin->GetSurveyAddress().GetText(), "https://svc.test/s.php?id=77");
    EXPECT_EQ(origin->GetViewLink(), "https://svc.test/view?id=77");
    EXPECT_FALSE(origin->IsChanged());
    EXPECT_TRUE(origin->GetDownloadWithAccount());
    EXPECT_TRUE(mOwner.IsChanged());
    EXPECT_TRUE(mAlerts.texts.empty());

    origin->SetReplaceData(true);
    EXPECT_TRUE(origin->IsChanged());
    mService.replies = {{200, "https://svc.test/s.php?id=77"}};
    origin->Upload(nullptr, &mOwner);
    EXPECT_EQ(mAlerts.texts, std::vector<std::string>{Text(sy_CSurveyOrigin::kReplaceQuestionText)});
    ASSERT_EQ(mService.sent.size(), 2U);
    const std::string& body = mService.sent[1].body;
    EXPECT_NE(body.find("survey_id=77&"), std::string::npos);
    EXPECT_EQ(body.substr(body.find("&cases=")), "&cases=3%09c1%09x+y%0D%0A5%09c2%09z%0D%0A");

    // No to the question: nothing is sent.
    mAlerts.answerYes = false;
    origin->SetInstructions("Again");
    origin->Upload(nullptr, &mOwner);
    EXPECT_EQ(mService.sent.size(), 2U);
}

// Two attributes of one set send its categories once and list it once; a category with a
// comma goes in quotes; an attribute that the collection's standard names mark is left out.
TEST_F(SySurveyOrigin, SendsEachCategorySetOnce)
{
    vl_CCategorization* set = mCollection.GetCategorizations().FindByName(qel_CString("S"));
    set->AddCategory(qel_CString("a,b"), false);
    vl_CCategoryReference category;
    category.SetByName(&mCollection.GetCategorizations(), qel_CString("S"));
    mCollection.AssignCategorization(mRefs[2], category);
    qel_CHttpRequest request(qel_SHttpURL::FromText("https://svc.test/"), qel_CHttpRequest::kPostMethod);
    MakeSurvey()->AddAttributeFields(mCollection, request, nullptr);
    qel_CString body;
    request.BuildRequest(nullptr, nullptr, nullptr, nullptr, &body);
    EXPECT_EQ(std::string(body), "_AttributeQuestion_A=How+old%3F&_AttributeCategory_B=S"
                                 "&_Category_S=c1%2C+c2%2C+%22a%2Cb%22&_AttributeCategory_C=S"
                                 "&attrs=A%2CB%2CC&categories=S\r\n\r\n");
}

// Replies: an address with an id after its last '=' is the survey; anything else is the
// service's error, shown through the error table or as it came, and the password is
// forgotten. A transport failure shows the unknown error.
TEST_F(SySurveyOrigin, ReadsTheUploadReplyAsData)
{
    struct Row {
        const char* name;
        std::string reply;
        bool accepted;
        std::string shown;
    };
    const std::vector<Row> rows = {
        {"an address", "https://svc.test/s?id=5", true, ""},
        {"nothing after '='", "https://svc.test/s?id=", false, "https://svc.test/s?id="},
        {"no http", "ftp://svc.test/s?id=5", false, "ftp://svc.test/s?id=5"},
        {"two lines", "https://svc.test/s?id=5\r\nSet: x", false, "https://svc.test/s?id=5 \n"},
        {"empty", "", false, Text(sy_CSurveyOrigin::kUnknownErrorText)},
        {"a known code", "1062 duplicate", false,
         "A survey named \"Pets\" already exists in your Quarlo Surveys account. Please rename the survey "
         "collection."},
        {"an unknown code", "2000 full", false, "2000 full"},
        {"text", "Server busy", false, "Server busy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto origin = MakeSurvey();
        mAlerts.texts.clear();
        mPrompt.answers = {{true, "ann", "pw"}};
        mService.replies = {{200, row.reply}};
        origin->Upload(nullptr, &mOwner);
        EXPECT_EQ(origin->HasSurveyAddress(), row.accepted);
        EXPECT_EQ(origin->HasPassword(), row.accepted);
        EXPECT_EQ(origin->IsChanged(), !row.accepted);
        if (row.accepted) {
            EXPECT_TRUE(mAlerts.texts.empty());
        } else if (row.shown.back() == '\n') {
            ASSERT_EQ(mAlerts.texts.size(), 1U);
            EXPECT_EQ(mAlerts.texts[0].substr(0, row.shown.size()), row.shown);
        } else {
            EXPECT_EQ(mAlerts.texts, std::vector<std::string>{row.shown});
        }
    }
    auto origin = MakeSurvey();
    mAlerts.texts.clear();
    mPrompt.answers = {{true, "ann", "pw"}};
    mService.failure = qel_XPlatformError(111, "Unable to reach svc.test: Connection refused.");
    origin->Upload(nullptr, &mOwner);
    EXPECT_EQ(mAlerts.texts, std::vector<std::string>{Text(sy_CSurveyOrigin::kUnknownErrorText) +
                                                      "\nUnable to reach svc.test: Connection refused."});
    EXPECT_FALSE(origin->HasPassword());
}

// The account dialog: Cancel changes nothing and sends nothing; OK without a user name says
// "A username is required." and asks again, keeping nothing of that answer; OK with a name
// keeps both; a known password asks nothing.
TEST_F(SySurveyOrigin, NeverSendsAnEmptyUserName)
{
    auto origin = MakeSurvey();
    mPrompt.answers = {{false, "", ""}};
    origin->Upload(nullptr, &mOwner);
    EXPECT_TRUE(mService.sent.empty());
    EXPECT_TRUE(origin->GetUserName().empty());

    mPrompt.answers = {{true, "", "pw"}, {true, "", ""}, {false, "", ""}};
    origin->Upload(nullptr, &mOwner);
    EXPECT_TRUE(mService.sent.empty());
    EXPECT_EQ(mPrompt.asked.size(), 4U);
    EXPECT_EQ(mAlerts.texts, std::vector<std::string>(2, "A username is required."));
    EXPECT_FALSE(origin->HasPassword()) << "the answer without a name is not kept";
    EXPECT_EQ(mPrompt.asked[1].title, "Quarlo Surveys Account Info");
    EXPECT_EQ(mPrompt.asked[1].message, "Test Surveys (svc.test)") << "the settings' service and the host";

    mAlerts.texts.clear();
    mPrompt.answers = {{true, "", "pw"}, {true, "bo", "pw"}};
    mService.replies = {{200, "https://svc.test/s?id=9"}};
    origin->Upload(nullptr, &mOwner);
    ASSERT_EQ(mService.sent.size(), 1U);
    EXPECT_EQ(mService.sent[0].body.substr(0, 19), "user=bo&passwd=pw&s");
    EXPECT_EQ(mAlerts.texts, std::vector<std::string>{"A username is required."});
    const size_t asked = mPrompt.asked.size();
    EXPECT_TRUE(origin->EnsureAccount(nullptr));
    EXPECT_EQ(mPrompt.asked.size(), asked) << "a known password asks nothing";
    EXPECT_EQ(mPrompt.asked.back().knownUser, "") << "the first run knew no user";
}

// The account travels only over https: an upload or an authenticated download to a plain
// http address is refused with a message before anything is sent (the loopback allowance
// is for local test services only, and off here).
TEST_F(SySurveyOrigin, SendsTheAccountOnlyOverHttps)
{
    auto origin = MakeSurvey("http://svc.test/upload");
    mPrompt.answers = {{true, "ann", "pw"}};
    origin->Upload(nullptr, &mOwner);
    EXPECT_TRUE(mService.sent.empty());
    ASSERT_EQ(mAlerts.texts.size(), 1U);
    EXPECT_EQ(mAlerts.texts[0], "The address svc.test of the survey service does not use https, so the user name "
                                "and password are not sent.");
    EXPECT_FALSE(origin->HasPassword());
    EXPECT_TRUE(mPrompt.asked.empty()) << "refused before the account is asked for";

    sy_CSurveyOrigin reader;
    qel_ReadObject(reader, qel_HexBytes("0000 0002 'ClOr' 0001 'SyOr' 0024 01 00 16 'http://svc.test/s?id=4' "
                                        "01 '4' 03 'ann' 00 00 00 01 00 01"));
    ASSERT_TRUE(reader.GetDownloadWithAccount());
    reader.AttachToCollection(&mCollection);
    mAlerts.texts.clear();
    mPrompt.answers = {{true, "ann", "pw"}};
    EXPECT_EQ(reader.Download(nullptr, &mOwner), -1);
    EXPECT_TRUE(mService.sent.empty());
    EXPECT_EQ(mAlerts.texts.size(), 1U);
    EXPECT_TRUE(mPrompt.asked.empty());

    struct Row {
        const char* address;
        bool loopbackAllowed;
        bool may;
    };
    for (const Row& row : std::vector<Row>{{"https://svc.test/u", false, true},
                                           {"http://svc.test/u", false, false},
                                           {"http://127.0.0.1:8080/u", false, false},
                                           {"http://127.0.0.1:8080/u", true, true},
                                           {"http://localhost/u", true, true},
                                           {"http://svc.test/u", true, false}}) {
        SCOPED_TRACE(row.address);
        sy_USurveyTransfers::SetAllowPlainLoopback(row.loopbackAllowed);
        EXPECT_EQ(sy_USurveyTransfers::MayCarryAccount(vl_CURL(row.address)), row.may);
    }
}

// The account goes only to the service the settings file names: a document whose upload
// or survey address names another host gets a refusal before the account is asked for,
// and nothing is sent; the settings' upload and view hosts are the service, written in any
// case and with or without the scheme's port. Without a service in the settings, the
// account goes nowhere.
TEST_F(SySurveyOrigin, SendsTheAccountOnlyToTheConfiguredService)
{
    struct Row {
        const char* name;
        std::string address;
        std::string refusal;
    };
    const std::string elsewhere = "The survey's address names collector.test, not the survey service set up on this "
                                  "computer (svc.test), so the user name and password are not sent there.";
    const std::vector<Row> rows = {
        {"another host", "https://collector.test/upload", elsewhere},
        {"the service's name inside another host", "https://svc.test.collector.test/upload",
         "The survey's address names svc.test.collector.test, not the survey service set up on this computer "
         "(svc.test), so the user name and password are not sent there."},
        {"another port", "https://svc.test:8443/upload",
         "The survey's address names svc.test:8443, not the survey service set up on this computer (svc.test), so "
         "the user name and password are not sent there."},
        {"the service", "https://svc.test/upload", ""},
        {"the service in capitals, its port written", "https://SVC.test:443/upload", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mAlerts.texts.clear();
        mService.sent.clear();
        mPrompt.asked.clear();
        auto origin = MakeSurvey(row.address);
        mPrompt.answers = {{true, "ann", "pw"}};
        mService.replies = {{200, "https://svc.test/s.php?id=5"}};
        origin->Upload(nullptr, &mOwner);
        if (row.refusal.empty()) {
            EXPECT_EQ(mService.sent.size(), 1U);
            EXPECT_TRUE(mAlerts.texts.empty());
            EXPECT_EQ(mPrompt.asked.size(), 1U);
            continue;
        }
        EXPECT_TRUE(mService.sent.empty());
        EXPECT_TRUE(mPrompt.asked.empty());
        EXPECT_EQ(mAlerts.texts, std::vector<std::string>{row.refusal});
        EXPECT_FALSE(origin->HasPassword());
    }

    // A document's survey address on another host: downloaded with the account, refused.
    sy_CSurveyOrigin stored;
    qel_ReadObject(stored, qel_HexBytes("0000 0002 'ClOr' 0001 'SyOr' 002C 01 00 1E 'https://collector.test/p?id=42' "
                                        "02 '42' 02 'bo' 00 00 00 01 00 01"));
    ASSERT_TRUE(stored.GetDownloadWithAccount());
    stored.AttachToCollection(&mCollection);
    mAlerts.texts.clear();
    mService.sent.clear();
    mPrompt.asked.clear();
    mPrompt.answers = {{true, "bo", "pw"}};
    EXPECT_EQ(stored.Download(nullptr, &mOwner), -1);
    EXPECT_TRUE(mService.sent.empty());
    EXPECT_TRUE(mPrompt.asked.empty());
    EXPECT_EQ(mAlerts.texts, std::vector<std::string>{elsewhere});

    // No service in the settings: nowhere.
    std::ofstream(mServiceFolder.path / "Helpers" / "Survey.xml") << "<server></server>";
    mAlerts.texts.clear();
    auto origin = MakeSurvey();
    origin->Upload(nullptr, &mOwner);
    EXPECT_TRUE(mService.sent.empty());
    EXPECT_EQ(mAlerts.texts, std::vector<std::string>{"No survey service is set up on this computer, so the user "
                                                      "name and password are not sent to svc.test."});
}

// Downloads: with the account a POST to the page with the survey's parameter, user and
// passwd; without it a GET of the whole address. The answers replace the cases as one
// undoable import; a refused account (1010) forgets the password; a moved survey (302) is
// repaired from its number and the settings' path and read again with the account.
TEST_F(SySurveyOrigin, DownloadsTheAnswersAsCases)
{
    sy_CSurveyOrigin origin(&mOwner, &mCollection, vl_CURL(), vl_CURL(), vl_CURL("https://svc.test/r.php?id=42"),
                            "");
    mService.replies = {{200, "A\tB\tC\n7\tc2\tyes\n8\tc1\tno\n9\tc1\tno\n"}};
    origin.DownloadResults(nullptr, &mOwner);
    ASSERT_EQ(mService.sent.size(), 1U);
    EXPECT_EQ(mService.sent[0].requestLine, "GET /r.php?id=42 HTTP/1.0\r\n");
    EXPECT_EQ(mService.caps[0], sy_USurveyTransfers::kMaxDownloadReplyBytes);
    EXPECT_EQ(mCollection.GetCaseCount(), 3);
    EXPECT_FALSE(origin.IsChanged());
    mOwner.history.Undo();
    EXPECT_EQ(mCollection.GetCaseCount(), 2);
    EXPECT_FALSE(origin.IsChanged()) << "the questions, names and sets are as the service has them";

    // The service moved the survey: its address is rebuilt from the settings file.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sy-survey-settings";
    std::filesystem::create_directories(folder / "Helpers");
    std::ofstream(folder / "Helpers" / "Survey.xml")
        << "<server><upload_url>https://svc.test/upload</upload_url><download_path>/results/</download_path></server>";
    struct CFolder : qel_MApplicationFolderSource {
        std::filesystem::path GetApplicationFolderPath() const override { return path; }
        std::filesystem::path path;
    } source;
    source.path = folder;
    qel_StInstalled<qel_MApplicationFolderSource> sourceScope(&source);
    sy_CSurveyOrigin moved(&mOwner, &mCollection, vl_CURL(), vl_CURL(), vl_CURL("https://svc.test/r.php?id=42abc"),
                           "");
    mService.sent.clear();
    mPrompt.answers = {{true, "ann", "pw"}};
    mService.replies = {{302, ""}, {200, "1010 Wrong password\n"}};
    moved.DownloadResults(nullptr, &mOwner);
    ASSERT_EQ(mService.sent.size(), 2U);
    EXPECT_EQ(moved.GetSurveyAddress().GetText(), "https://svc.test/results/42");
    EXPECT_EQ(mService.sent[1].requestLine, "POST /results/42 HTTP/1.0\r\n");
    EXPECT_EQ(mService.sent[1].body, "user=ann&passwd=pw") << "no '?' in the repaired address";
    EXPECT_EQ(mAlerts.texts, std::vector<std::string>{"1010 Wrong password"});
    EXPECT_FALSE(moved.HasPassword()) << "a refused account asks again next time";
    EXPECT_EQ(mCollection.GetCaseCount(), 2) << "an error text is not imported as cases";

    sy_CSurveyOrigin account;
    qel_ReadObject(account, qel_HexBytes("0000 0002 'ClOr' 0001 'SyOr' 0026 01 00 18 'https://svc.test/p?id=42' "
                                         "02 '42' 02 'bo' 00 00 00 01 00 01"));
    account.AttachToCollection(&mCollection);
    mService.sent.clear();
    mAlerts.texts.clear();
    mPrompt.answers = {{true, "bo", "pw"}};
    mService.replies = {{200, "A\tB\n1\tc1\n"}};
    account.DownloadResults(nullptr, &mOwner);
    ASSERT_EQ(mService.sent.size(), 1U);
    EXPECT_EQ(mService.sent[0].requestLine, "POST /p HTTP/1.0\r\n");
    EXPECT_EQ(mService.sent[0].body, "id=42&user=bo&passwd=pw");
    EXPECT_EQ(mCollection.GetCaseCount(), 1);
    // An empty answer: no responses.
    mService.replies = {{200, ""}};
    mOwner.history.Undo();
    mCollection.RemoveCases(0, mCollection.GetCaseCount());
    account.DownloadResults(nullptr, &mOwner);
    EXPECT_EQ(mAlerts.texts, std::vector<std::string>{"The survey you requested has no responses."});
    std::filesystem::remove_all(folder);
}

// What the service holds goes stale by a rename, an attribute added or removed, a question,
// a category set, the collection's name or comment; a change of case values is not.
TEST_F(SySurveyOrigin, MarksItselfChangedByWhatAnUploadSends)
{
    auto origin = MakeSurvey();
    const auto settle = [&] {
        mPrompt.answers = {{true, "ann", "pw"}};
        mService.replies = {{200, "https://svc.test/s?id=1"}};
        origin->Upload(nullptr, &mOwner);
        ASSERT_FALSE(origin->IsChanged());
    };
    struct Row {
        const char* name;
        std::function<void()> change;
        bool marks;
    };
    const std::vector<Row> rows = {
        {"rename", [&] { mCollection.RenameAttribute(mRefs[2], qel_CString("D")); }, true},
        {"question", [&] { sy_USurveyQuestions::SetAttributeQuestion(mCollection, mRefs[1], qel_CString("Kind?")); },
         true},
        {"new attribute", [&] { vl_CAttributeReference e; mCollection.AddAttribute(e, qel_CString("E"), 0); }, true},
        {"category set", [&] { mCollection.GetCategorizations().NewCategorization(qel_CString("T")); }, true},
        {"collection name", [&] { mCollection.SetName(qel_CString("Pets2")); }, true},
        {"comment", [&] { mCollection.GetThing()->SetComment(qel_CString("New")); }, true},
        {"case value", [&] { vl_CDataElement v; v.SetString("9"); mCollection.SetValue(0, mRefs[0], v); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settle();
        row.change();
        EXPECT_EQ(origin->IsChanged(), row.marks);
    }
    // A change taken back leaves the survey as the service has it.
    settle();
    mCollection.RenameAttribute(mRefs[0], qel_CString("Years"));
    EXPECT_TRUE(origin->IsChanged());
    mCollection.RenameAttribute(mRefs[0], qel_CString("A"));
    EXPECT_FALSE(origin->IsChanged());
}

// The question command sets, undoes and redoes with its texts; the question travels as the
// attribute's 'qust' property.
TEST_F(SySurveyOrigin, ChangesAQuestionUndoably)
{
    auto origin = MakeSurvey();
    (new sy_CSetSurveyQuestionCmd(&mOwner, mCollection, mRefs[0], qel_CString("Age in years?")))->Do(true);
    EXPECT_EQ(std::string(sy_USurveyQuestions::GetAttributeQuestion(mCollection, mRefs[0])), "Age in years?");
    EXPECT_TRUE(origin->IsChanged());
    qel_CString undo, redo;
    mOwner.history.GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(std::string(undo), "Undo Change Question");
    mOwner.history.Undo();
    EXPECT_EQ(std::string(sy_USurveyQuestions::GetAttributeQuestion(mCollection, mRefs[0])), "How old?");
    mOwner.history.GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(std::string(redo), "Redo Change Question");
    mOwner.history.Redo();
    EXPECT_EQ(std::string(mCollection.GetAttributeProperties(mRefs[0]).GetPropertyValue<qel_CStringProperty>(
                  sy_USurveyQuestions::kQuestionProperty)),
              "Age in years?");
    EXPECT_TRUE(sy_USurveyQuestions::HasAnyAttributeQuestion(mCollection));
    EXPECT_TRUE(sy_USurveyQuestions::GetAttributeQuestion(mCollection, mRefs[2]).empty());
}

// A pasted copy knows no survey: no address, id, user or password, not replacing, changed;
// the upload and view addresses and the instructions stay.
TEST_F(SySurveyOrigin, PastedCopyIsANewSurvey)
{
    sy_CSurveyOrigin copy;
    qel_ReadObject(copy, qel_HexBytes("0000 0002 'ClOr' 0001 'SyOr' 006C 01 17 'https://svc.test/upload' "
                                      "1C 'https://svc.test/s.php?id=42' 02 '42' 03 'ann' 01 "
                                      "15 'https://svc.test/view' 09 'Be honest' 00 0C 'Test Surveys' 01"));
    copy.AttachToDocument(0, 4);
    EXPECT_FALSE(copy.HasSurveyAddress());
    EXPECT_TRUE(copy.GetSurveyID().empty());
    EXPECT_TRUE(copy.GetUserName().empty());
    EXPECT_FALSE(copy.GetReplaceData());
    EXPECT_TRUE(copy.IsChanged());
    EXPECT_EQ(copy.GetUploadAddress().GetText(), "https://svc.test/upload");
    EXPECT_EQ(copy.GetInstructions(), "Be honest");
    EXPECT_TRUE(copy.GetViewLink().empty());
}

// The settings file: its four elements; an empty or missing upload address offers no
// upload; a missing, unreadable or oversized file gives nothing.
TEST(SySurveySettings, ReadsTheServiceAddresses)
{
    const sy_CSurveySettings full = sy_CSurveySettings::Parse(
        "<?xml version=\"1.0\"?><server><upload_url> https://s.test/up </upload_url><view_url>https://s.test/v"
        "</view_url><download_path>/r/</download_path><server_name>S</server_name></server>");
    EXPECT_TRUE(full.uploadEnabled);
    EXPECT_EQ(full.uploadURL, "https://s.test/up");
    EXPECT_EQ(full.viewURL, "https://s.test/v");
    EXPECT_EQ(full.downloadPath, "/r/");
    EXPECT_EQ(full.serverName, "S");
    EXPECT_FALSE(sy_CSurveySettings::Parse("<server><upload_url></upload_url></server>").uploadEnabled);
    EXPECT_FALSE(sy_CSurveySettings::Parse("<server><view_url>x</view_url></server>").uploadEnabled);
    EXPECT_FALSE(sy_CSurveySettings::LoadFile("/nonexistent/Survey.xml").uploadEnabled);
    const std::filesystem::path big = std::filesystem::temp_directory_path() / "sy-big-survey.xml";
    std::ofstream(big) << "<server><upload_url>https://s.test/up</upload_url></server>"
                       << std::string(sy_CSurveySettings::kMaxFileBytes, ' ');
    EXPECT_FALSE(sy_CSurveySettings::LoadFile(big).uploadEnabled);
    std::filesystem::remove(big);
    // The file the program ships names no service.
    EXPECT_FALSE(sy_CSurveySettings::LoadFile(std::string(QUARLO_RESOURCE_DIR) + "/Helpers/Survey.xml").uploadEnabled);
    EXPECT_EQ(sy_CSurveySettings::LoadFile(std::string(QUARLO_RESOURCE_DIR) + "/Helpers/Survey.xml").serverName,
              "Quarlo Surveys");
}

// After an import from a web address: a collection that came with questions (a survey's
// page) becomes that survey, to be downloaded from the address, with no upload or view
// address and no service name; any other collection gets the plain web origin; an address
// that is not well formed gets none.
TEST_F(SySurveyOrigin, AnImportedSurveyPageMakesASurvey)
{
    vl_CCollection plain;
    vl_CAttributeReference ref;
    plain.AddAttribute(ref, qel_CString("A"), 0);
    vl_CCollection blank;
    blank.AddAttribute(ref, qel_CString("A"), 0);
    sy_USurveyQuestions::SetAttributeQuestion(blank, ref, qel_CString(""));
    struct SRow {
        const char* name;
        vl_CCollection* collection;
        const char* address;
        qel_FourCC expected;
    } rows[] = {
        {"questions", &mCollection, "https://svc.test/s.php?id=42", sy_CSurveyOrigin::kClassID},
        {"no questions", &plain, "https://svc.test/s.php?id=42", vl_CInternetImportOrigin::kClassID},
        {"only empty questions", &blank, "https://svc.test/s.php?id=42", vl_CInternetImportOrigin::kClassID},
        {"not well formed", &mCollection, "", 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const vl_CURL address = row.address[0] != 0 ? vl_CURL(row.address) : vl_CURL();
        std::unique_ptr<vl_CCollectionOrigin> made =
            vl_CDynamicInternetImportOriginCreator::MakeOrigin(&mOwner, row.collection, address);
        if (row.expected == 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetClassID(), row.expected);
        if (auto* survey = dynamic_cast<sy_CSurveyOrigin*>(made.get())) {
            EXPECT_EQ(survey->GetSurveyAddress().GetText(), row.address);
            EXPECT_FALSE(survey->GetUploadAddress().IsValid());
            EXPECT_FALSE(survey->GetViewAddress().IsValid());
            EXPECT_TRUE(survey->GetServerName().empty());
            EXPECT_TRUE(survey->CanRegenerate()) << "its answers can be downloaded";
        }
    }
    // Registering again (a second start-up) keeps one creator of each kind and their order.
    sy_RegisterSurveyClasses();
    vl_RegisterProgramClasses();
    EXPECT_EQ(vl_CDynamicInternetImportOriginCreator::MakeOrigin(&mOwner, &mCollection, vl_CURL("https://a.test/x"))
                  ->GetClassID(),
              sy_CSurveyOrigin::kClassID);
}

// Create Survey leaves a menu bar only while the settings file names an upload address.
TEST_F(SySurveyOrigin, MenuBarOffersCreateSurveyOnlyWithAService)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sy-survey-menus";
    std::filesystem::create_directories(folder / "Helpers");
    struct CFolder : qel_MApplicationFolderSource {
        std::filesystem::path GetApplicationFolderPath() const override { return path; }
        std::filesystem::path path;
    } source;
    source.path = folder;
    qel_StInstalled<qel_MApplicationFolderSource> sourceScope(&source);
    for (const bool configured : {false, true}) {
        SCOPED_TRACE(configured ? "a service" : "no service");
        std::ofstream(folder / "Helpers" / "Survey.xml")
            << (configured ? "<server><upload_url>https://s.test/up</upload_url></server>" : "<server></server>");
        ForgetSurveySettings();
        qel_CMenuBar bar;
        auto menu = std::make_unique<qel_CMenu>(2560, qel_CString("Collection"));
        menu->AppendItem(qel_CString("Export Collection..."), 7229);
        menu->AppendItem(qel_CString("Create Survey"), sy_CUploadSurveyHandler::kCommand);
        menu->AppendItem(qel_CString("Create Experiment"), 20200);
        bar.AppendMenu(std::move(menu));
        EXPECT_EQ(RemoveSurveyCommandIfUnavailable(bar), configured);
        int32_t index = -1;
        EXPECT_EQ(bar.FindCommand(sy_CUploadSurveyHandler::kCommand, index) != nullptr, configured);
        EXPECT_NE(bar.FindCommand(20200, index), nullptr) << "the other items stay";
    }
    ForgetSurveySettings();
    std::filesystem::remove_all(folder);
}

// The question table's stored form under the survey panel: the inspector table model's
// empty 'inTM' layer, 'aaTM' with the table (three columns, a row per attribute and
// <new>) and its one-row header, the empty 'dsTM' layer; read back it gives the same bytes.
TEST_F(SySurveyOrigin, WritesTheQuestionTableGoldenBytes)
{
    auto origin = MakeSurvey();
    sy_CSurveyTableModel* table = origin->GetQuestionTable();
    ASSERT_NE(table, nullptr);
    // The field under test: the Question column as the user narrowed it.
    table->GetTable()->GetGeometry()->SetColumnWidth(2, 222);
    table->GetHeaderTable()->GetGeometry()->SetColumnWidth(2, 222);
    // One table: 3 columns, its rows, the geometry (runs of widths, then of heights, each
    // closed by 0) and no saved selection.
    const auto tableBytes = [](const char* rows, const char* rowRun) {
        return std::string("0000 0001 'Tabl' 0053 00000003 ") + rows +
               " 0000 0003 'TbHl' 0000 'TbGm' 0034 'TGht' 0000 'dbl ' 'runl' "
               "00000002 4052C00000000000 "   // Attribute and Format: 75
               "00000001 406BC00000000000 "   // Question: 222
               "00000000 " + rowRun + " 4034000000000000 00000000 00";
    };
    const qel_Bytes golden = qel_HexBytes(
        "0000 0003 'inTM' 0000 'aaTM' 00BA 'dsTM' 0000 " +
        tableBytes("00000005", "00000005") +   // A, B, C, Time_Taken_ and <new>, 20 high
        " " + tableBytes("00000001", "00000001"));  // the header row
    EXPECT_EQ(qel_WrittenBytes(*table), golden);
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        auto back = MakeSurvey();
        sy_CSurveyTableModel* read = back->GetQuestionTable();
        EXPECT_EQ(qel_ReadObject(*read, golden, variant), static_cast<int32_t>(golden.size()));
        EXPECT_EQ(read->GetTable()->GetGeometry()->GetColumnWidth(2), 222);
        EXPECT_EQ(qel_WrittenBytes(*read), golden);
    }
}

} // namespace
