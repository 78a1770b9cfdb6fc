#include "qel_CURLButtonView.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CMenu.h"
#include "qel_CResourceFile.h"
#include "qel_CSystemEvent.h"
#include "qel_MClipboardService.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UServices.h"
#include "qel_UURLOpening.h"
#include "quarlo_Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CRecordingOpener : public qel_MURLOpener {
public:
    bool OpenURL(const qel_CString& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<qel_CString> opened;

private:
    qel_StInstalled<qel_MURLOpener> mInstalled{this};
};

bool IsLinkBlue(const qel_CColor& c)
{
    return c.blue > 0x8000 && c.red < 0x6000 && c.green < 0x6000;
}

class QelURLButtonView : public CControlWindowTest {
protected:
    QelURLButtonView()
    {
        button = new qel_CURLButtonView(Root(), qel_CRect(0, 20, 160, 45), qel_FourChar("link"), "See ",
                                        "the help page", "", "https://example.org/help");
        log.ListenTo(button, kNotifyViewChanged);
        Redraw();
    }

    bool Click(const qel_CPoint& at)
    {
        mouse.reset();
        mouse = std::make_unique<CScriptedWindowMouse>(window, std::vector<qel_CPoint>{at});
        const bool handled = Press(at);
        window.DispatchEvent(kEventMouseUp, Record(at, 1));
        QApplication::processEvents();
        return handled;
    }

    // Whether some pixel of the rectangle (window coordinates) is the link's blue.
    bool HasBlueIn(const qel_CRect& r)
    {
        for (int y = int(r.top); y < int(r.bottom); ++y)
            for (int x = int(r.left); x < int(r.right); ++x)
                if (IsLinkBlue(At(x, y)))
                    return true;
        return false;
    }

    CRecordingOpener opener;
    CAlertRecorder alerts;
    CNotificationLog log;
    std::unique_ptr<CScriptedWindowMouse> mouse;
    qel_CURLButtonView* button = nullptr;
};

} // namespace

// The label and the link sit side by side, centred; only the link is drawn in blue.
TEST_F(QelURLButtonView, DrawsTheLabelAndTheLinkCentred)
{
    const qel_CRect label = button->GetLabelRect();
    const qel_CRect link = button->GetLinkRect();
    EXPECT_EQ(label.right, link.left);
    EXPECT_NEAR((label.left - 5) - 0, 160 - 5 - link.right, 1.0);
    EXPECT_EQ(label.top, 1);
    const qel_CPoint preferred = button->GetPreferredSize();
    EXPECT_EQ(preferred.x, link.right - label.left);
    EXPECT_TRUE(HasBlueIn(button->LocalToWindow(link)));
    EXPECT_FALSE(HasBlueIn(button->LocalToWindow(label)));
}

// A click on the link opens the address and notifies; a click beside it does nothing.
TEST_F(QelURLButtonView, OpensTheAddressOnAClickOnTheLink)
{
    const qel_CRect label = button->LocalToWindow(button->GetLabelRect());
    EXPECT_FALSE(Click(qel_CPoint(label.left + 2, (label.top + label.bottom) / 2)));
    EXPECT_TRUE(opener.opened.empty());

    const qel_CRect link = button->LocalToWindow(button->GetLinkRect());
    EXPECT_TRUE(Click(qel_CPoint((link.left + link.right) / 2, (link.top + link.bottom) / 2)));
    EXPECT_EQ(opener.opened, (std::vector<qel_CString>{"https://example.org/help"}));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"VwCh"}));
    EXPECT_FALSE(button->GetValue());
}

// An address other than a web or mail address is refused with an alert, never opened.
TEST_F(QelURLButtonView, RefusesOtherAddresses)
{
    button->SetAddress("file:///etc/passwd");
    log.entries.clear();
    Redraw();
    const qel_CRect link = button->LocalToWindow(button->GetLinkRect());
    EXPECT_TRUE(Click(qel_CPoint((link.left + link.right) / 2, (link.top + link.bottom) / 2)));
    EXPECT_TRUE(opener.opened.empty());
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].rfind("stop: The address \"file:///etc/passwd\" was not opened.", 0), 0u);
}

// With an empty address: nothing drawn, no space asked for, no click taken; the copy text
// falls back to the address.
TEST_F(QelURLButtonView, IsEmptyWithoutAnAddress)
{
    EXPECT_EQ(button->GetTextToCopy(), "https://example.org/help");
    button->SetCopyText("the help");
    EXPECT_EQ(button->GetTextToCopy(), "the help");
    button->SetAddress("");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"VwCh"}));
    EXPECT_EQ(Text(button->GetPreferredSize()), "0 0");
    EXPECT_TRUE(button->GetLinkRect().IsEmpty());
    Redraw();
    EXPECT_FALSE(HasBlueIn(qel_CRect(0, 20, 160, 45)));
    EXPECT_FALSE(Click(qel_CPoint(80, 30)));
    EXPECT_TRUE(opener.opened.empty());
}

namespace {

// Chooses an item of the context menu and records what the menu offered.
class CChoosingPopups : public qel_MPopupMenuService {
public:
    bool TrackMenu(const qel_CMenu& menu, qel_CHostWindow*, const qel_CPoint&, int32_t, int16_t& menuId,
                   int32_t& item) override
    {
        for (int32_t i = 0; i < menu.CountItems(); ++i) {
            qel_CString text;
            menu.GetItemText(i, text);
            offered.push_back(std::string(text) + (menu.IsItemEnabled(i) ? "" : " ~"));
        }
        menuId = menu.GetMenuID();
        item = choose;
        return choose >= 0 && menu.IsItemEnabled(choose);
    }
    int32_t choose = 0;
    std::vector<std::string> offered;

private:
    qel_StInstalled<qel_MPopupMenuService> mInstalled{this};
};

// Keeps the text of what is put on it.
class CTextClipboard : public qel_MClipboardService {
public:
    void PutFormats(const std::vector<const qel_CInterchangeFormatData*>& formats) override
    {
        texts.clear();
        for (const qel_CInterchangeFormatData* data : formats)
            if (data->GetFormatCode() == qel_UInterchangeFormats::kTextFormat)
                texts.emplace_back(static_cast<const char*>(data->GetData()), static_cast<size_t>(data->GetSize()));
    }
    std::unique_ptr<qel_CInterchangeClient> MakeClipboardClient() const override { return nullptr; }
    std::vector<std::string> texts;

private:
    qel_StInstalled<qel_MClipboardService> mInstalled{this};
};

} // namespace

// A context click on a link offers Copy URL, which copies the copy text or, without one,
// the address; without an address there is no menu and nothing is copied.
TEST_F(QelURLButtonView, ContextMenuCopiesTheCopyTextOrTheAddress)
{
    // The program's menus, for this test only.
    const qel_CResourceFile* previous = qel_CResourceFile::Install(nullptr);
    quarlo_RegisterResources();
    struct SRow {
        const char* name;
        const char* copyText;
        const char* address;
        std::vector<std::string> offered;
        std::vector<std::string> copied;
    };
    const SRow rows[] = {
        {"address only", "", "https://example.org/help", {"Copy URL"}, {"https://example.org/help"}},
        {"copy text", "example.org help", "https://example.org/help", {"Copy URL"}, {"example.org help"}},
        {"no address", "example.org help", "", {}, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        button->SetCopyText(row.copyText);
        button->SetAddress(row.address);
        CChoosingPopups popups;
        CTextClipboard clipboard;
        const qel_CPoint at = button->LocalToCanvas(qel_CPoint(80, 12));
        const qel_CMouseEvent click(kEventContextClick, Record(at, 1), &window, 1);
        EXPECT_EQ(button->HandleContextClick(click), !row.offered.empty());
        QApplication::processEvents();
        EXPECT_EQ(popups.offered, row.offered);
        EXPECT_EQ(clipboard.texts, row.copied);
    }
    qel_CResourceFile::Install(previous);
}
