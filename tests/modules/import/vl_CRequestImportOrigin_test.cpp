// The address a module's request goes to: the description's template with the chosen
// choices put in for its placeholders, and no address at all for a description that names
// none or one that is not a web address; and the origin's golden bytes.
#include "vl_CRequestImportOrigin.h"

#include "qel_CDequeSink.h"
#include "qel_CWriteStream.h"
#include "qel_UAlerts.h"
#include "vl_ImportModulesTestSupport.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Builds a module description around the given address and request. Both go in without XML
// escaping, so a request with "&" puts a bare ampersand in the file.
std::string Module(const std::string& address, const std::string& request)
{
    // The controls cover the ways a choice can count: "a" and "b" are one run of radio buttons for
    // "kind"; "x" and "y" are on by default, "z" is off, "e" is on but has no output; "n" gives
    // its text, 25, instead of its output; "s" is static text and gives nothing.
    return R"(<menu-item id="t" text="T..."/><import-origin id="RqOr"/>
<server-section><request-address>)" +
           address + "</request-address><request>" + request + R"(</request></server-section>
<interface-section></interface-section>
<origin-panel><title>T</title>
<panel id="p"><title>P</title><control-list>
<control id="a"><view control-type="radio-button"/><title>A</title><output>a b</output><destination>kind</destination></control>
<control id="b"><view control-type="radio-button"/><title>B</title><output>b+c</output><destination>kind</destination></control>
<control id="x"><view control-type="check-box"/><title>X</title><output>x</output><destination>fields</destination><model default="1"/></control>
<control id="y"><view control-type="check-box"/><title>Y</title><output>y/z</output><destination>fields</destination><model default="1"/></control>
<control id="z"><view control-type="check-box"/><title>Z</title><output>zz</output><destination>fields</destination></control>
<control id="e"><view control-type="check-box"/><title>E</title><destination>fields</destination><model default="1"/></control>
<control id="n"><view control-type="edit-text"/><title>N</title><output>ignored</output><destination>max</destination><model default="25"/></control>
<control id="s"><view control-type="static-text"/><title>S</title><output>never</output><destination>max</destination></control>
</control-list></panel></origin-panel>)";
}

class VlRequestImportOrigin : public ::testing::Test {
protected:
    // The folders are made here, before any test writes its description, and go away with the
    // fixture.
    void SetUp() override { mFolders.emplace("quarlo-request-origin", false); }
    std::string AddressFor(const std::string& address, const std::string& request)
    {
        // The description has to be in the user's module folder before the origin is given its
        // bare file name. A new origin for each call keeps one case's choices out of the next.
        vl_CModuleFoldersScope::Write(mFolders->UserModules() / "t.xml", Module(address, request));
        vl_CRequestImportOrigin origin(nullptr);
        origin.SetConfigurationFile(qel_CString("t.xml"));
        return origin.BuildRequestAddress();
    }

    vl_CStringListsScope mStrings{{448, 1665}, {26640}};
    std::optional<vl_CModuleFoldersScope> mFolders;
};

} // namespace

TEST_F(VlRequestImportOrigin, PutsTheChosenChoicesIntoTheTemplate)
{
    struct SCase {
        const char* address;
        const char* request;
        const char* expected;
    };
    // In the first row "a b" becomes "a+b" and "y/z" becomes "y%2Fz". "z" is off and "e" has no
    // output, so neither adds a value or a comma. The second row shows that a repeated placeholder
    // is filled each time, with nothing put between the two.
    const std::vector<SCase> cases = {
        // The first radio button of a run is on; outputs are form-encoded, "," between.
        {"http://127.0.0.1:8/c/", "%kind%/%fields%?max=%max%", "http://127.0.0.1:8/c/a+b/x,y%2Fz?max=25"},
        {"http://h/", "%fields%%fields%", "http://h/x,y%2Fzx,y%2Fz"},
        // Names nobody chose give nothing; what is no placeholder stays as it is.
        {"http://h/", "?q=%nobody%&r=100%&s=%a b%", "http://h/?q=&r=100%&s=%a b%"},
        {"http://h/", "%kind", "http://h/%kind"},
        {"http://h/", "", "http://h/"},
        {"", "%kind%", ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(AddressFor(c.address, c.request), c.expected) << c.address << c.request;
}

TEST_F(VlRequestImportOrigin, RefusesARequestToAnythingButAWebAddress)
{
    // No transport is installed here: a request that got as far as a transfer would fail
    // with another text.
    struct CAlerts : qel_MAlertPresenter {
        // Collects the alert texts instead of showing them, so that the test can count and compare
        // them.
        void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
        std::vector<std::string> texts;
    } alerts;
    // The presenter is a local object, so the previous one must be put back before the test
    // returns. The checks in the loop are EXPECTs for that reason: a failing ASSERT would return
    // early and leave a dangling pointer installed.
    qel_MAlertPresenter* previous = qel_MAlertPresenter::Install(&alerts);
    for (const char* address : {"file:///etc/", "ftp://h/", "", "javascript:x"}) {
        vl_CModuleFoldersScope::Write(mFolders->UserModules() / "t.xml", Module(address, "passwd"));
        vl_CRequestImportOrigin origin(nullptr);
        origin.SetConfigurationFile(qel_CString("t.xml"));
        // The refusal is immediate: the call returns false, the state is already cancelled and no
        // download has been made.
        EXPECT_FALSE(origin.SubmitRequest(nullptr)) << address;
        EXPECT_EQ(origin.GetRequestState(), vl_CConfigurationOrigin::kCancelled) << address;
        EXPECT_EQ(origin.GetDownload(), nullptr) << address;
    }
    qel_MAlertPresenter::Install(previous);
    // One alert for each address, the empty one included. This is an ASSERT because the next check
    // reads the first element.
    ASSERT_EQ(alerts.texts.size(), 4u);
    EXPECT_EQ(alerts.texts[0],
              "The request to file:///etc/passwd failed: The module names no web address to ask for its cases.");
}

TEST_F(VlRequestImportOrigin, WritesAnEmptyLayerOfItsOwn)
{
    vl_CModuleFoldersScope::Write(mFolders->UserModules() / "t.xml", Module("http://h/", ""));
    vl_CRequestImportOrigin origin(nullptr);
    origin.SetConfigurationFile(qel_CString("t.xml"));
    EXPECT_EQ(origin.GetClassID(), qel_FourChar("RqOr"));
    // Even with a description loaded, the class adds no bytes of its own to what is written, so
    // its layer has size 0.
    EXPECT_EQ(vl_CRequestImportOrigin::ClassNode().GetLayerSize(origin), 0);
}
