/*
 * Checks which addresses are handed to the platform's opener, first through the filter alone, then
 * through the call that applies it and passes the address on. A recording opener takes the place
 * of a real one, so no browser or mail program starts. It is installed only while the test that
 * creates it runs, and the last test relies on finding none.
 */
#include "qel_UURLOpening.h"

#include "ViewTestSupport.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CRecordingOpener : public qel_MURLOpener {
public:
    bool OpenURL(const qel_CString& address) override
    {
        opened.push_back(address);
        return answer;
    }

    bool answer = true;
    std::vector<qel_CString> opened;

private:
    // Declared last, so the answer and the list exist before the opener is installed and outlive
    // its registration.
    qel_StInstalled<qel_MURLOpener> mInstalled{this};
};

} // namespace

// Web and mail addresses in any case are opened; other schemes, no scheme, nothing after
// the colon, and addresses with blanks, control characters or raw non-ASCII bytes are
// not.
TEST(QelURLOpening, OpensOnlyWebAndMailAddresses)
{
    struct SRow {
        const char* name;
        std::string address;
        bool openable;
    };
    const SRow rows[] = {
        {"http", "http://example.org/help?page=2", true},
        {"https", "https://example.org/", true},
        {"mailto", "mailto:help@example.org?subject=Quarlo%20question", true},
        {"upper case", "HTTPS://EXAMPLE.ORG", true},
        {"file", "file:///etc/passwd", false},
        {"javascript", "javascript:alert(1)", false},
        {"program", "/usr/bin/xterm", false},
        {"no scheme", "example.org", false},
        {"scheme prefix", "httpx://example.org", false},
        {"scheme only", "http:", false},
        {"leading blank", " http://example.org", false},
        {"blank inside", "http://example.org/a b", false},
        {"line break", "http://example.org/\r\nX-Header: 1", false},
        {"nul", std::string("http://example.org/\0x", 21), false},
        {"raw utf-8", "http://example.org/gr\xC3\xBC\xC3\x9F", false},
        {"empty", "", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(qel_UURLOpening::IsOpenableAddress(row.address), row.openable);
    }
}

TEST(QelURLOpening, HandsOpenableAddressesToTheOpenerAndRefusesOthers)
{
    CRecordingOpener opener;
    CAlertRecorder alerts;
    EXPECT_TRUE(qel_UURLOpening::OpenAddress("https://example.org/"));
    // A refusal by the opener comes back as false with no alert. The file address fails the filter
    // instead, so it appears among the alerts but not in the opened list.
    opener.answer = false;
    EXPECT_FALSE(qel_UURLOpening::OpenAddress("mailto:a@example.org"));
    EXPECT_FALSE(qel_UURLOpening::OpenAddress("file:///etc/passwd"));
    EXPECT_EQ(opener.opened, (std::vector<qel_CString>{"https://example.org/", "mailto:a@example.org"}));
    EXPECT_EQ(alerts.alerts,
              (std::vector<std::string>{"stop: The address \"file:///etc/passwd\" was not opened. Only web addresses "
                                        "(http and https) and mail addresses (mailto) are opened from Quarlo."}));
}

// Without an installed opener nothing is opened.
TEST(QelURLOpening, OpensNothingWithoutAnOpener)
{
    // The previous test opens this same address, so the false here comes from the absent opener
    // and not from the filter.
    EXPECT_FALSE(qel_UURLOpening::OpenAddress("https://example.org/"));
}
