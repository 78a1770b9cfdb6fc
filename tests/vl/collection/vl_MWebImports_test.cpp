#include "vl_MWebImports.h"

#include "qel_UAlerts.h"
#include "qel_UServices.h"
#include "vl_CCollection.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// What dropped text counts as a web address, and the address taken from it. Rows: plain
// http and https in any case, surrounding blanks and line ends, another scheme, no scheme,
// blanks inside, two lines, a scheme with nothing after it.
TEST(VlUWebImports, TakesOnlyAWholeWebAddress)
{
    struct Row {
        const char* name;
        std::string text;
        std::string address;
    };
    const std::vector<Row> rows = {
        {"http", "http://example.org/cases.txt", "http://example.org/cases.txt"},
        {"https in capitals", "HTTPS://example.org/a?b=1", "HTTPS://example.org/a?b=1"},
        {"around blanks and a line end", "  http://example.org/x.txt\r\n", "http://example.org/x.txt"},
        {"another scheme", "ftp://example.org/x.txt", ""},
        {"a file URL", "file:///tmp/x.txt", ""},
        {"no scheme", "example.org/x.txt", ""},
        {"a blank inside", "http://example.org/my cases.txt", ""},
        {"two lines", "http://example.org/a.txt\nhttp://example.org/b.txt", ""},
        {"cases", "x\ty\r1\t2\r", ""},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_UWebImports::WebAddressOf(row.text), row.address);
    }
}

// Without the platform's service nothing is imported, and the user hears which address.
TEST(VlMWebImports, SaysWhatCannotBeImportedWithoutAService)
{
    struct CAlerts : qel_MAlertPresenter {
        void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
        std::vector<std::string> texts;
    } alerts;
    const qel_StInstalled<qel_MAlertPresenter> presenter(&alerts);
    const qel_StInstalled<vl_MWebImports> none(nullptr);
    vl_CStringListsScope texts(std::initializer_list<int16_t>{}, {21512});
    vl_CCollection collection;
    EXPECT_FALSE(vl_MWebImports::Get().ImportFromAddress(collection, nullptr, "http://example.org/x.txt", false));
    EXPECT_EQ(alerts.texts, (std::vector<std::string>{"Cannot import from http://example.org/x.txt"}));
    EXPECT_EQ(collection.GetCaseCount(), 0);
}

} // namespace
