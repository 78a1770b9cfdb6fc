// The module origin: loading its description from the module folders (and nothing from
// outside them), the texts of the module panel by request state, the choices' changes
// recorded and passed on, the stored layers (golden bytes, read back in every way, older
// documents) and the deletion of all cases.
#include "vl_CStdImportOrigin.h"

#include "qel_CCommand.h"
#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CCaseCommands.h"
#include "vl_CCollection.h"
#include "vl_ImportModulesTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UImportModules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kModule = R"(<menu-item id="people" text="People..."/><import-origin id="TsOr"/>
<server-section><request>GET /cases</request></server-section>
<interface-section><download-text>Get Cases</download-text><cancel-text>Stop</cancel-text>
<submit-text>Asking</submit-text><inprogress-text>Preparing</inprogress-text>
<downloading-text>Receiving</downloading-text><credit-text>From the test service</credit-text>
<credit-url>http://127.0.0.1/about</credit-url><crediturl-text>About</crediturl-text></interface-section>
<origin-panel><title>People</title>
<panel id="who"><title>Who</title><control-list>
<control id="adults"><view control-type="radio-button"/><title>Adults</title></control>
<control id="kids"><view control-type="radio-button"/><title>Children</title></control>
<control id="income"><view control-type="check-box"/><title>Income</title><model default="1"/></control>
<control id="n"><view control-type="edit-text"/><title>Cases</title><model default="100"/></control>
</control-list></panel>
<panel id="more"><title>More</title></panel>
</origin-panel>)";

// A module origin as a concrete module makes one; it sends nothing.
class CTestModuleOrigin : public vl_CStdImportOrigin {
public:
    using vl_CStdImportOrigin::vl_CStdImportOrigin;
    qel_FourCC GetClassID() const override { return qel_FourChar("TsOr"); }
    bool SubmitRequest(qel_MCommandOwner* /*owner*/) override { return false; }
};

struct CCodes : qel_MReceiver {
    void ReceiveNotification(qel_CNotification& notification) override { codes.push_back(notification.GetCode()); }
    std::vector<uint32_t> codes;
};

class VlStdImportOrigin : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        qel_RegisterUIClasses();
        Write(UserModules() / "people.xml", kModule);
    }
    std::filesystem::path ProgramModules() const { return mFolders.ProgramModules(); }
    std::filesystem::path UserModules() const { return mFolders.UserModules(); }
    static void Write(const std::filesystem::path& file, const std::string& text)
    {
        vl_CModuleFoldersScope::Write(file, text);
    }
    static vl_CImportChoice& Choice(vl_CStdImportOrigin& origin, size_t i)
    {
        return *origin.GetInterface().GetOutlineRoots()[0]->GetChoices()[i];
    }
    static std::string Text(vl_CStdImportOrigin& origin, qel_FourCC code)
    {
        qel_CString text;
        EXPECT_TRUE(origin.GetControlText(code, text));
        return text;
    }

    vl_CStringListsScope mLists{{448, 1665}};
    vl_CModuleFoldersScope mFolders{"vl-module-origin", true};
    const std::filesystem::path mRoot = mFolders.Root();
    vl_CCollection mCollection;
};

} // namespace

TEST_F(VlStdImportOrigin, LoadsItsModuleFromTheModuleFoldersOnly)
{
    CTestModuleOrigin origin(&mCollection);
    origin.SetConfigurationFile(qel_CString("people.xml"));
    qel_CString title;
    origin.GetPanelTitle(0, title);
    EXPECT_EQ(std::string(title), "People");
    EXPECT_EQ(origin.GetPanelCount(), 1);
    double width = 0;
    double height = 0;
    origin.GetPanelSize(width, height);
    EXPECT_EQ(width, 300.0);
    EXPECT_EQ(height, 325.0);
    ASSERT_EQ(origin.GetInterface().GetOutlineRoots().size(), 2u);
    EXPECT_EQ(origin.GetSavedChoices().CountKept(), 3) << "adults, income and the field are chosen";

    // The program's folder comes before the user's.
    Write(ProgramModules() / "people.xml", "<origin-panel><title>Shipped</title></origin-panel>");
    origin.SetConfigurationFile(qel_CString("people.xml"));
    origin.GetPanelTitle(0, title);
    EXPECT_EQ(std::string(title), "Shipped");

    // Only a plain file name finds a description; every other name, a missing file or one
    // too large, leaves the interface empty.
    Write(mRoot / "outside.xml", kModule);
    std::filesystem::create_directories(UserModules() / "sub");
    Write(UserModules() / "sub" / "inner.xml", kModule);
    const std::vector<std::string> names = {"../../../outside.xml", (mRoot / "outside.xml").string(), "sub/inner.xml",
                                            "..", "", "missing.xml"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        origin.SetConfigurationFile(qel_CString(name));
        EXPECT_TRUE(origin.GetInterface().GetOutlineRoots().empty());
        origin.GetPanelTitle(0, title);
        EXPECT_EQ(std::string(title), "");
        EXPECT_EQ(Text(origin, vl_CConfigurationOrigin::kSubmitButton), "");
    }
    EXPECT_EQ(vl_UImportModules::GetModuleFolders(), (std::vector<std::filesystem::path>{ProgramModules(), UserModules()}));
}

TEST_F(VlStdImportOrigin, ShowsTheTextsOfEachRequestState)
{
    CTestModuleOrigin origin(&mCollection);
    origin.SetConfigurationFile(qel_CString("people.xml"));
    CCodes heard;
    heard.ListenTo(&origin, vl_CConfigurationOrigin::kRequestStateChanged);
    // Rows: state, status, button title, button enabled, busy, transferring.
    struct SRow {
        vl_CConfigurationOrigin::ERequestState state;
        const char* status;
        const char* button;
        bool enabled;
        bool busy;
        bool transferring;
    };
    const std::vector<SRow> rows = {
        {vl_CConfigurationOrigin::kSubmitting, "Asking", "Get Cases", false, true, true},
        {vl_CConfigurationOrigin::kInProgress, "Preparing", "Stop", true, true, false},
        {vl_CConfigurationOrigin::kDownloading, "Receiving", "Stop", false, true, true},
        {vl_CConfigurationOrigin::kReceived, "0 cases in collection", "Get Cases", true, false, false},
        {vl_CConfigurationOrigin::kCancelled, "0 cases in collection", "Get Cases", true, false, false},
        {vl_CConfigurationOrigin::kIdle, "0 cases in collection", "Get Cases", true, false, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.status);
        origin.SetRequestState(row.state);
        EXPECT_EQ(Text(origin, vl_CConfigurationOrigin::kStatusText), row.status);
        EXPECT_EQ(Text(origin, vl_CConfigurationOrigin::kSubmitButton), row.button);
        EXPECT_EQ(origin.IsControlEnabled(vl_CConfigurationOrigin::kSubmitButton), row.enabled);
        EXPECT_EQ(origin.IsBusy(), row.busy);
        EXPECT_EQ(origin.IsIdle(), !row.busy);
        EXPECT_EQ(origin.IsTransferring(), row.transferring);
    }
    EXPECT_EQ(heard.codes.size(), rows.size()) << "one 'rqsc' per change";
    origin.SetRequestState(vl_CConfigurationOrigin::kIdle);
    EXPECT_EQ(heard.codes.size(), rows.size()) << "none for the same state";

    mCollection.InsertCases(0, 1, 0);
    EXPECT_EQ(Text(origin, vl_CConfigurationOrigin::kStatusText), "1 case in collection");
    mCollection.InsertCases(0, 1, 0);
    EXPECT_EQ(Text(origin, vl_CConfigurationOrigin::kStatusText), "2 cases in collection");
    EXPECT_EQ(Text(origin, vl_CConfigurationOrigin::kCreditText), "From the test service");
    EXPECT_EQ(Text(origin, vl_CConfigurationOrigin::kCreditURL), "http://127.0.0.1/about");
    EXPECT_EQ(Text(origin, vl_CConfigurationOrigin::kCreditURLText), "About");
    EXPECT_EQ(Text(origin, vl_CConfigurationOrigin::kRequestSummary), "Current request: Adults; Income");
    qel_CString text;
    EXPECT_FALSE(origin.GetControlText(qel_FourChar("ImpB"), text));
    EXPECT_FALSE(origin.IsControlEnabled(qel_FourChar("ImpB")));
}

TEST_F(VlStdImportOrigin, RecordsEachChoiceAndPassesTheChangeOn)
{
    CTestModuleOrigin origin(&mCollection);
    origin.SetConfigurationFile(qel_CString("people.xml"));
    CCodes heard;
    heard.ListenTo(&origin, vl_CImportChoice::kChoiceChanged);
    heard.ListenTo(&origin, vl_CStdImportOrigin::kOutlineElementChanged);
    Choice(origin, 2).SetOn(false);
    Choice(origin, 3).SetValueText(qel_CString("250"));
    qel_CString value;
    EXPECT_TRUE(origin.GetSavedChoices().Lookup(qel_CString("n"), value));
    EXPECT_EQ(std::string(value), "250");
    EXPECT_EQ(origin.GetSavedChoices().CountKept(), 2) << "income is no longer chosen";
    EXPECT_EQ(Text(origin, vl_CConfigurationOrigin::kRequestSummary), "Current request: Adults");

    vl_COutlineElement* more = origin.GetInterface().GetOutlineRoots()[1].get();
    origin.SetCurrentOutlineElement(more);
    origin.SetCurrentOutlineElement(more);
    EXPECT_EQ(origin.GetCurrentOutlineElement(), more);
    EXPECT_EQ(heard.codes, (std::vector<uint32_t>{vl_CImportChoice::kChoiceChanged, vl_CImportChoice::kChoiceChanged,
                                                  vl_CStdImportOrigin::kOutlineElementChanged}))
        << "'OESC' only when the element really changes";
    EXPECT_EQ(origin.NextChoiceAfter(&Choice(origin, 1)), &Choice(origin, 2));
}

// The layers 'ClOr' (replace flag), 'CnOr' (request state, file name, tree state) and
// 'StOr' (the interface with its current element, no older identifiers, the request file,
// the chosen entries of the saved choices). Read back into a fresh origin in every way a
// reader may get the bytes: the module is loaded again, the origin is idle, the current
// element and the saved values return, and a choice not written keeps its default.
TEST_F(VlStdImportOrigin, WritesTheGoldenRecordAndReadsItBack)
{
    CTestModuleOrigin origin(&mCollection);
    origin.SetConfigurationFile(qel_CString("people.xml"));
    origin.SetRequestState(vl_CConfigurationOrigin::kInProgress);
    origin.GetInterface().SelectElementNamed("Who");
    Choice(origin, 0).SetOn(false); // the radio group moves to Children
    Choice(origin, 1).SetOn(true);
    Choice(origin, 2).SetOn(false); // Income off: not chosen, not written
    Choice(origin, 3).SetValueText(qel_CString("42"));
    origin.SetRequestFileName(qel_CString("req7"));
    origin.SetReplaceExistingCases(false);

    const qel_Bytes tree = qel_WrittenBytes(qel_CTreeViewApproxState());
    const size_t configurationLength = 4 + 11 + tree.size();
    qel_Bytes expected = qel_HexBytes("0000 0003 'ClOr' 0001 'CnOr' 00");
    expected.push_back(static_cast<unsigned char>(configurationLength));
    for (const qel_Bytes& part :
         {qel_HexBytes("'StOr' 0027 "
                       "00 "                         // 'ClOr': cases are added
                       "0000 0002 0A 'people.xml'"), // 'CnOr': in progress, the module
          tree,
          qel_HexBytes("0000 0001 'ImIn' 0004 03 'Who' " // 'StOr': the interface
                       "0000 0000 04 'req7' "             // no older identifiers, the request file
                       "0000 0002 04 'kids' 01 '1' 01 'n' 02 '42'")})
        expected.insert(expected.end(), part.begin(), part.end());
    const qel_Bytes bytes = qel_WrittenBytes(origin);
    EXPECT_EQ(bytes, expected);

    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        CTestModuleOrigin back(&mCollection);
        EXPECT_EQ(qel_ReadObject(back, bytes, variant), static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(std::string(back.GetConfigurationFile()), "people.xml");
        EXPECT_EQ(back.GetRequestState(), vl_CConfigurationOrigin::kIdle);
        EXPECT_TRUE(back.IsControlEnabled(vl_CConfigurationOrigin::kSubmitButton));
        EXPECT_EQ(Text(back, vl_CConfigurationOrigin::kSubmitButton), "Get Cases");
        EXPECT_FALSE(back.GetReplaceExistingCases());
        EXPECT_EQ(std::string(back.GetRequestFileName()), "req7");
        ASSERT_NE(back.GetCurrentOutlineElement(), nullptr);
        EXPECT_EQ(std::string(back.GetCurrentOutlineElement()->GetName()), "Who");
        EXPECT_TRUE(Choice(back, 0).IsOn()) << "not written: the description's default";
        EXPECT_TRUE(Choice(back, 1).IsOn());
        EXPECT_TRUE(Choice(back, 2).IsOn()) << "switched off, not written: on by default again";
        EXPECT_EQ(std::string(Choice(back, 3).GetValueText()), "42");
    }
}

// A document from before the saved choices: its 'StOr' layer ends after the request file
// (the older identifiers then count as chosen), and what it holds still applies. A layer
// that ends after the interface stops there, the module's defaults standing.
TEST_F(VlStdImportOrigin, ReadsOlderRecords)
{
    const auto record = [](const std::string& standard, const std::string& length) {
        return qel_HexBytes("0000 0003 'ClOr' 0001 'CnOr' 0027 'StOr' " + length +
                            " 01 "
                            "0000 0000 0A 'people.xml' 0000 0001 'tvst' 000E 0000 0001 'StVc' 0004 0000 0000 " +
                            standard);
    };
    ASSERT_EQ(qel_WrittenBytes(qel_CTreeViewApproxState()),
              qel_HexBytes("0000 0001 'tvst' 000E 0000 0001 'StVc' 0004 0000 0000"))
        << "the records below hold an empty tree state written this way";

    const qel_Bytes older = record("0000 0001 'ImIn' 0004 03 'Who' 0000 0001 04 'kids' 04 'req7'", "001C");
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        CTestModuleOrigin back(&mCollection);
        EXPECT_EQ(qel_ReadObject(back, older, variant), static_cast<int32_t>(older.size()));
        EXPECT_EQ(std::string(back.GetRequestFileName()), "req7");
        EXPECT_TRUE(Choice(back, 1).IsOn()) << "an older identifier is chosen";
        EXPECT_EQ(std::string(Choice(back, 3).GetValueText()), "100");
        qel_CString value;
        EXPECT_TRUE(back.GetSavedChoices().Lookup(qel_CString("n"), value)) << "the others are recorded";
    }
    const qel_Bytes cut = record("0000 0001 'ImIn' 0004 03 'Who'", "000E");
    CTestModuleOrigin back(&mCollection);
    back.SetRequestFileName(qel_CString("kept"));
    EXPECT_EQ(qel_ReadObject(back, cut), static_cast<int32_t>(cut.size()));
    EXPECT_EQ(std::string(back.GetRequestFileName()), "kept");
    ASSERT_NE(back.GetCurrentOutlineElement(), nullptr);
    EXPECT_TRUE(Choice(back, 2).IsOn());
    // An interface cut inside its own layer is a damaged record.
    CTestModuleOrigin damaged(&mCollection);
    EXPECT_THROW(qel_ReadObject(damaged, record("0000 0001 'ImIn' 0004 03", "000B")), qel_XFormatError);
}

// The deletion of all cases: none without cases; else every case, undone as it was.
TEST_F(VlStdImportOrigin, MakesTheDeletionOfAllCases)
{
    CTestModuleOrigin origin(&mCollection);
    EXPECT_EQ(origin.MakeDeleteAllCasesCommand(), nullptr);
    mCollection.InsertCases(0, 3, 0);
    std::unique_ptr<qel_CCommand> command = origin.MakeDeleteAllCasesCommand();
    auto* deletion = dynamic_cast<vl_CDeleteCasesCommand*>(command.get());
    ASSERT_NE(deletion, nullptr);
    EXPECT_EQ(deletion->GetIndices().GetCount(), 3);
    deletion->DoIt();
    EXPECT_EQ(mCollection.GetCaseCount(), 0);
    deletion->UndoIt();
    EXPECT_EQ(mCollection.GetCaseCount(), 3);
}
