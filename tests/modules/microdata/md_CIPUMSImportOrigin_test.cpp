// The census microdata origin without a service: the request texts its choices make (list
// and template requests), the request file name taken from a reply, the summary, the
// status a poll reads from a reply, the addresses it refuses, and its stored layer.
#include "md_CIPUMSImportOrigin.h"

#include "md_CIPUMSPollingTask.h"
#include "md_UServiceAddresses.h"
#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "qel_UAlerts.h"
#include "vl_CCollection.h"
#include "vl_ImportModulesTestSupport.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A control of the test module: type, id, title, output, destination, default.
struct SControl {
    const char* type;
    const char* id;
    const char* title;
    const char* output;
    const char* destination;
    const char* model = "";
};

std::string Module(const std::string& request, const std::vector<SControl>& controls,
                   const std::string& server = "")
{
    std::string text = R"(<menu-item id="census" text="Census..."/><import-origin id="MDOr" type="1"/>
<server-section><request-address>https://md.test/submit</request-address><request-parameter>req</request-parameter>
<data-file-name>/data/%sample%.dat</data-file-name><request-file-name-cue>name=</request-file-name-cue>
<download-error-string>Download failed: <1></download-error-string>)" +
                       server + "<request>" + request + R"(</request></server-section>
<interface-section><download-text>Get Data</download-text><cancel-text>Cancel</cancel-text>
<ipums_cases_prefix-text>Cases: </ipums_cases_prefix-text><ipums_attributes_prefix-text>Variables: </ipums_attributes_prefix-text>
</interface-section>
<origin-panel><title>Census</title><panel id="p"><title>P</title><control-list>)";
    for (const SControl& c : controls) {
        text += std::string("<control id=\"") + c.id + "\"><view control-type=\"" + c.type + "\"/><title>" + c.title +
                "</title><output>" + c.output + "</output><destination>" + c.destination + "</destination>";
        if (*c.model != 0)
            text += std::string("<model default=\"") + c.model + "\"/>";
        text += "</control>";
    }
    return text + "</control-list></panel></origin-panel>";
}

class MdIPUMSImportOrigin : public ::testing::Test {
protected:
    void SetUp() override { mFolders.emplace("quarlo-microdata-origin", false); }
    std::unique_ptr<md_CIPUMSImportOrigin> Make(const std::string& text, int32_t kind = 0)
    {
        vl_CModuleFoldersScope::Write(mFolders->UserModules() / "census.xml", text);
        auto origin = std::make_unique<md_CIPUMSImportOrigin>(&mCollection);
        origin->SetConfigurationFile(qel_CString("census.xml"));
        origin->SetRequestKind(kind);
        return origin;
    }

    vl_CStringListsScope mStrings{{448, 1665}, {26625, 21518}};
    std::optional<vl_CModuleFoldersScope> mFolders;
    vl_CCollection mCollection;
};

const SControl kOnSample1990{"check-box", "s1990", "1990", "us1990a", "sample", "1"};
const SControl kOnSample1850{"check-box", "s1850", "1850", "us1850a", "sample", "1"};
const SControl kOnSample2000{"check-box", "s2000", "2000", "us2000a", "sample", "1"};
const SControl kOffSample{"check-box", "s1900", "1900", "us1900a", "sample"};
const SControl kEmptySample{"check-box", "sE", "Empty", "", "sample", "1"};
const SControl kOnAge{"check-box", "age", "Age", "AGE %datafile%", "attributes", "1"};
const SControl kOnSex{"check-box", "sex", "Sex", "SEX %datafile%", "attributes", "1"};
const SControl kOffInc{"check-box", "inc", "Income", "INC %datafile%", "attributes"};
const SControl kState{"check-box", "st", "By state", "flagST", "placeState", "1"};
const SControl kMetro{"check-box", "me", "By metro", "flagME", "placeMetro", "1"};
const SControl kHierarchical{"radio-button", "h", "Hierarchical", "hierarchical", "filetype"};
const SControl kRectangular{"radio-button", "r", "Rectangular", "rect", "filetype"};

} // namespace

// Template requests: the file type (the first chosen, "rectangular" without one), the
// samples joined by line feeds, the case selection lines with the line after the
// placeholder removed (or the placeholder kept when no line end follows), the attributes,
// and the selection flags.
TEST_F(MdIPUMSImportOrigin, BuildsTemplateRequests)
{
    struct SRow {
        const char* name;
        std::string request;
        std::vector<SControl> controls;
        std::string expected;
    };
    const std::vector<SRow> rows = {
        {"everything",
         "type %filetype%\n%sample%\n%caseSelection%\nvars\n%attributes%\nflags %caseSelectionFlags%!",
         {kOnSample1990, kOffSample, kEmptySample, kOnSample2000, kOnAge, kOffInc, kOnSex, kState, kMetro},
         "type rectangular\nus1990a\nus2000a\ninclHxSTATEFIP on\ncaseHxSTATEFIP on\ninclHdMETAREA on\n"
         "caseHdMETAREA on\nvars\nAGE %datafile%\nSEX %datafile%\nflags flagSTflagME!"},
        {"the first chosen file type", "%filetype%|%sample%", {kHierarchical, kRectangular, kOnSample1850},
         "hierarchical|us1850a"},
        {"no case selection placeholder", "%sample%;%attributes%", {kOnSample1990, kOnAge, kState, kMetro},
         "us1990a;AGE %datafile%"},
        {"a placeholder without a line end after it", "[%caseSelection%]", {kState},
         "[inclHxSTATEFIP on\ncaseHxSTATEFIP on\n%caseSelection%]"},
        {"nothing chosen", "%sample%|%attributes%|%caseSelection%\n|%caseSelectionFlags%", {kOffSample, kOffInc},
         "|||"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Make(Module(row.request, row.controls), 1)->BuildRequest(), row.expected);
    }
}

// List requests: each chosen attribute's output once per chosen sample with "%datafile%"
// made from the file name pattern, line feeds between the lines of one attribute and one
// after each attribute; the file type empty without a chosen one.
TEST_F(MdIPUMSImportOrigin, BuildsListRequests)
{
    struct SRow {
        const char* name;
        std::vector<SControl> controls;
        std::string expected;
    };
    const std::vector<SRow> rows = {
        {"two attributes, three samples",
         {kOnSample1990, kOnSample1850, kOnSample2000, kOnAge, kOnSex},
         "H %filetype%\n"
         "AGE /data/us1990a.dat\nAGE /data/us1850a.dat\nAGE /data/us2000a.dat\n"
         "SEX /data/us1990a.dat\nSEX /data/us1850a.dat\nSEX /data/us2000a.dat\n"},
        {"empty samples and attributes that are off add nothing",
         {kEmptySample, kOffSample, kOnSample1850, kOffInc, kOnAge, kRectangular},
         "H %filetype%\nAGE /data/us1850a.dat\n"},
        {"no sample", {kOnAge, kOnSex}, "H %filetype%\n\n\n"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string expected = row.expected;
        const bool filetype = expected.find("%filetype%") != std::string::npos;
        ASSERT_TRUE(filetype);
        const bool radio = row.controls.back().destination == std::string("filetype");
        expected.replace(expected.find("%filetype%"), 10, radio ? "rect" : "");
        EXPECT_EQ(Make(Module("H %filetype%\n", row.controls))->BuildRequest(), expected);
    }
}

// The request file name: the letters and digits right after the first cue.
TEST_F(MdIPUMSImportOrigin, TakesTheRequestFileNameOutOfTheReply)
{
    struct SRow {
        const char* reply;
        const char* expected; // null: the error
    };
    const std::vector<SRow> rows = {
        {"<a href=\"status?name=ext0042&x=1\">", "ext0042"},
        {"name=A1 then name=B2", "A1"},
        {"name=Zz9", "Zz9"},
        {"name=", nullptr},
        {"name=&x", nullptr},
        {"no cue here", nullptr},
        {"", nullptr},
        {"name=\xC3\xA9t\xC3\xA9", nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.reply);
        if (row.expected != nullptr) {
            EXPECT_EQ(md_CIPUMSImportOrigin::ExtractRequestFileName(row.reply, "name="), row.expected);
            continue;
        }
        try {
            md_CIPUMSImportOrigin::ExtractRequestFileName(row.reply, "name=");
            ADD_FAILURE() << "no error";
        } catch (const qel_XErrorReport& report) {
            EXPECT_STREQ(report.what(), "Unable to contact Microdata server.");
        }
    }
}

// The summary: sample titles that are numbers sorted first, then the other choices, then
// the attributes; a module with nothing chosen gives the two prefixes.
TEST_F(MdIPUMSImportOrigin, SummarisesTheChosenChoices)
{
    const SControl otherSample{"check-box", "sx", "Extra", "x", "sample", "1"};
    const SControl onText{"edit-text", "n", "Size", "", "sample", "1"};
    qel_CString text;
    Make(Module("", {kOnSample1990, otherSample, kOnSample1850, kOnAge, kState, kOnSample2000, kOnSex, onText}))
        ->GetRequestSummary(text);
    EXPECT_EQ(std::string(text), "Cases: 1850; 1990; 2000; Extra; By state\nVariables: Age; Sex");
    Make(Module("", {kOffSample, kOffInc}))->GetRequestSummary(text);
    EXPECT_EQ(std::string(text), "Cases: \nVariables: ");
}

// The status of a poll's reply: its last decimal digit when it is 1 to 5, else 4.
TEST_F(MdIPUMSImportOrigin, ReadsThePollStatusFromTheLastDigit)
{
    const std::vector<std::pair<const char*, int32_t>> rows = {
        {"status 2", 2}, {"3 ready!</html>", 3}, {"12 of 5", 5}, {"31", 1}, {"status 7", 4},
        {"0", 4},        {"no digit", 4},        {"", 4},        {"4", 4},  {"2 then 9x", 4},
    };
    for (const auto& [reply, status] : rows)
        EXPECT_EQ(md_CIPUMSPollingTask::StatusOfReply(reply), status) << reply;
}

// Addresses: only http and https; credentials only over https (plain http to the loopback
// host only when tests allow it).
TEST_F(MdIPUMSImportOrigin, RefusesAddressesItMustNotContact)
{
    struct SRow {
        const char* address;
        bool loopbackAllowed;
        const char* error; // null: accepted
    };
    const std::vector<SRow> rows = {
        {"https://md.test/x", false, nullptr},
        {"http://md.test/x", false, nullptr},
        {"https://ann:pw@md.test/x", false, nullptr},
        {"http://ann:pw@md.test/x", false,
         "The address md.test of the microdata service does not use https, so its user name and password are not sent."},
        {"http://ann:pw@127.0.0.1:81/x", false,
         "The address 127.0.0.1:81 of the microdata service does not use https, so its user name and password are not "
         "sent."},
        {"http://ann:pw@127.0.0.1:81/x", true, nullptr},
        {"http://ann:pw@md.test/x", true,
         "The address md.test of the microdata service does not use https, so its user name and password are not sent."},
        {"ftp://md.test/x", false, "The module names no web address for testing."},
        {"file:///etc/passwd", false, "The module names no web address for testing."},
        {"", false, "The module names no web address for testing."},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.address);
        md_UServiceAddresses::SetAllowPlainLoopback(row.loopbackAllowed);
        try {
            md_UServiceAddresses::CheckedAddress(row.address, "testing");
            EXPECT_EQ(row.error, nullptr);
        } catch (const qel_XErrorReport& report) {
            EXPECT_STREQ(report.what(), row.error == nullptr ? "" : row.error);
        }
    }
    md_UServiceAddresses::SetAllowPlainLoopback(false);
}

// A request that cannot be sent says why through the description's error text and leaves
// the origin idle, with nothing running.
TEST_F(MdIPUMSImportOrigin, ARefusedRequestSaysWhyAndStaysIdle)
{
    struct CAlerts : qel_MAlertPresenter {
        void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
        std::vector<std::string> texts;
    } alerts;
    qel_MAlertPresenter* previous = qel_MAlertPresenter::Install(&alerts);
    const std::string module = Module("", {kOnAge});
    std::string plain = module;
    plain.replace(plain.find("https://md.test/submit"), 22, "http://u:p@md.test/submit");
    std::string none = module;
    none.replace(none.find("https://md.test/submit"), 22, "");
    for (const std::string& text : {plain, none}) {
        auto origin = Make(text);
        EXPECT_FALSE(origin->SubmitRequest(nullptr));
        EXPECT_EQ(origin->GetRequestState(), vl_CConfigurationOrigin::kIdle);
        EXPECT_EQ(origin->GetTransfer(), nullptr);
        EXPECT_EQ(origin->GetPollingTask(), nullptr);
    }
    qel_MAlertPresenter::Install(previous);
    EXPECT_EQ(alerts.texts,
              (std::vector<std::string>{"Download failed: The address md.test of the microdata service does not use "
                                        "https, so its user name and password are not sent.",
                                        "Download failed: The module names no web address for sending a request."}));
}

// The layers 'ClOr', 'CnOr', 'StOr' and 'MDOr' (the request kind), read back in every way:
// the kind returns, and an origin that was busy comes back idle with its request file.
TEST_F(MdIPUMSImportOrigin, WritesTheGoldenRecordAndReadsItBack)
{
    auto origin = Make(Module("", {}), 7);
    origin->vl_CStdImportOrigin::SetRequestState(vl_CConfigurationOrigin::kInProgress);
    origin->SetRequestFileName(qel_CString("ext42"));
    const qel_Bytes expected = qel_HexBytes(
        "0000 0004 'ClOr' 0001 'CnOr' 0027 'StOr' 0019 'MDOr' 0004 "
        "01 "                                                        // 'ClOr': cases replace
        "0000 0002 0A 'census.xml' "                                 // 'CnOr': in progress, the module,
        "0000 0001 'tvst' 000E 0000 0001 'StVc' 0004 0000 0000 "     //   the tree state
        "0000 0001 'ImIn' 0001 00 "                                  // 'StOr': no current element,
        "0000 0000 05 'ext42' 0000 0000 "                            //   the request file, no choices
        "0000 0007");                                                // 'MDOr': the request kind
    const qel_Bytes bytes = qel_WrittenBytes(*origin);
    EXPECT_EQ(bytes, expected);
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        md_CIPUMSImportOrigin back(&mCollection);
        EXPECT_EQ(qel_ReadObject(back, bytes, variant), static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(back.GetRequestKind(), 7);
        EXPECT_EQ(back.GetRequestState(), vl_CConfigurationOrigin::kIdle);
        EXPECT_EQ(std::string(back.GetRequestFileName()), "ext42");
        EXPECT_EQ(std::string(back.GetConfigurationFile()), "census.xml");
    }
}
