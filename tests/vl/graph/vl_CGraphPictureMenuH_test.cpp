// The Edit menu of a graph's background picture in a graph frame on a window in memory:
// when Cut, Copy, Clear and Paste are offered, and Cut, Paste and Clear as undoable steps
// that keep the lock of the background and its bounds.
#include "vl_CGraphPictureMenuH.h"

#include "bdl_UBitmapRecord.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPicture.h"
#include "qel_CPlatformPicture.h"
#include "qel_MClipboardService.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UServices.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CGraph.h"
#include "vl_CGraphBackgroundCommand.h"
#include "vl_CGraphLayout.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A clipboard of one item holding a picture ('Qpic'), bitmap bytes ('Qbit'), both or
// nothing; a copy replaces what it holds.
class CImageClipboard : public qel_MClipboardService {
public:
    class CClient : public qel_CInterchangeClient {
    public:
        CClient(const qel_CPicture* picture, const std::string* bitmap) : mPicture(picture), mBitmap(bitmap) {}
        int32_t GetItemCount() const override { return 1; }
        bool HasFormat(qel_FourCC code, int32_t item) const override
        {
            return item == 0 && ((code == qel_UInterchangeFormats::kPictureFormat && mPicture != nullptr) ||
                                 (code == qel_UInterchangeFormats::kBitmapFormat && mBitmap != nullptr));
        }
        int32_t GetPlatformTypeCount(int32_t) const override { return 1; }
        std::string GetPlatformType(int32_t, int32_t) const override { return "image/png"; }
        std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(qel_FourCC code, int32_t item) override
        {
            if (!HasFormat(code, item))
                return nullptr;
            if (code == qel_UInterchangeFormats::kPictureFormat)
                return std::make_unique<qel_CPictureFormatData>(std::make_unique<qel_CPicture>(*mPicture));
            return MakeFormatDataCopy(code, mBitmap->data(), static_cast<int32_t>(mBitmap->size()));
        }

    private:
        const qel_CPicture* mPicture;
        const std::string* mBitmap;
    };

    void PutFormats(const std::vector<const qel_CInterchangeFormatData*>& formats) override
    {
        picture.reset();
        bitmap.reset();
        for (const qel_CInterchangeFormatData* format : formats)
            if (format->GetFormatCode() == qel_UInterchangeFormats::kPictureFormat)
                picture = std::make_unique<qel_CPicture>(*const_cast<qel_CInterchangeFormatData*>(format)->GetPicture());
    }
    std::unique_ptr<qel_CInterchangeClient> MakeClipboardClient() const override
    {
        return std::make_unique<CClient>(picture.get(), bitmap.get());
    }

    std::unique_ptr<qel_CPicture> picture;
    std::unique_ptr<std::string> bitmap;

private:
    qel_StInstalled<qel_MClipboardService> mInstalled{this};
};

std::unique_ptr<qel_CPicture> SolidPicture(int32_t w, int32_t h, const qel_CColor& colour)
{
    auto picture = std::make_unique<qel_CPicture>(qel_CRect(0, 0, w, h));
    picture->BeginRecording(nullptr);
    qel_CGraphicsPort* port = picture->GetHandle()->GetRecordingPort();
    const qel_SPixelRect bounds = port->GetBounds();
    for (int32_t v = 0; v < h; ++v)
        for (int32_t x = 0; x < w; ++x)
            port->SetPixel(bounds.left + x, bounds.top + v, colour);
    picture->EndRecording();
    return picture;
}

std::unique_ptr<qel_COffscreenBitmap> SolidBitmap(int32_t w, int32_t h, const qel_CColor& colour)
{
    auto bitmap = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, w, h), 32);
    qel_CGraphicsPort& port = bitmap->GetPort();
    const qel_SPixelRect bounds = port.GetBounds();
    for (int32_t v = 0; v < h; ++v)
        for (int32_t x = 0; x < w; ++x)
            port.SetPixel(bounds.left + x, bounds.top + v, colour);
    return bitmap;
}

const qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);
const qel_CColor kBlue = qel_CColor::From8Bit(0, 0, 255);

class VlGraphPictureMenuH : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3}, {10, 30, 20});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_TRUE(DropOn(1, Cases().y));
    }
    vl_CGraphLayout& Layout() const { return Content().GetLayout(); }
    bool Choose(int32_t command) { return DeliverCommand(mFrame, qel_CMenuEvent(command, 0, 0, mWindow.get())); }
    void SetBitmapBackground(int32_t w, int32_t h, const qel_CColor& colour)
    {
        std::unique_ptr<qel_COffscreenBitmap> image = SolidBitmap(w, h, colour);
        Layout().SwapBackgroundImage(image);
    }
    void SetPictureBackground(int32_t w, int32_t h, const qel_CColor& colour)
    {
        std::unique_ptr<qel_CPicture> picture = SolidPicture(w, h, colour);
        Layout().SwapBackgroundPicture(picture);
    }
    static std::pair<double, double> Size(double width, double height) { return {width, height}; }
    static std::pair<double, double> SizeOf(const qel_COffscreenBitmap& bitmap)
    {
        return {bitmap.GetRect().right - bitmap.GetRect().left, bitmap.GetRect().bottom - bitmap.GetRect().top};
    }
    static qel_CColor FirstPixel(const qel_COffscreenBitmap& bitmap)
    {
        const qel_SPixelRect bounds = bitmap.GetPort().GetBounds();
        return bitmap.GetPort().GetPixel(bounds.left, bounds.top);
    }
    // (width, height); (-1, -1) for none.
    static std::pair<double, double> SizeOf(const qel_CPicture* picture)
    {
        if (picture == nullptr)
            return {-1, -1};
        const qel_CPoint size = picture->GetSize();
        return {size.x, size.y};
    }

    CImageClipboard clipboard;
};

// Which items the handler offers, and their texts: nothing without a background or
// clipboard image; the background's Cut, Copy and Clear unless a case is selected; Paste
// for a picture or a bitmap on the clipboard.
TEST_F(VlGraphPictureMenuH, OffersItemsForTheBackgroundAndTheClipboard)
{
    struct SRow {
        const char* name;
        bool background;
        bool selectCase;
        bool clipboardPicture;
        bool clipboardBitmap;
        bool cut;
        bool paste;
    };
    const SRow rows[] = {
        {"nothing", false, false, false, false, false, false},
        {"background", true, false, false, false, true, false},
        {"background with a selected case", true, true, false, false, false, false},
        {"picture on the clipboard", false, false, true, false, false, true},
        {"bitmap on the clipboard", false, false, false, true, false, true},
        {"background and picture", true, false, true, false, true, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<qel_CPicture> nonePicture;
        std::unique_ptr<qel_COffscreenBitmap> noneImage;
        Layout().SwapBackgroundPicture(nonePicture);
        Layout().SwapBackgroundImage(noneImage);
        if (row.background)
            SetBitmapBackground(4, 3, kRed);
        Cases().source.SelectCases(1, row.selectCase, 1);
        clipboard.picture = row.clipboardPicture ? SolidPicture(2, 2, kBlue) : nullptr;
        clipboard.bitmap = row.clipboardBitmap ? std::make_unique<std::string>("BM") : nullptr;

        auto edit = std::make_unique<qel_CMenu>(2, qel_CString("Edit"));
        for (const int32_t command : {kCommandCut, kCommandCopy, kCommandPaste, kCommandClear})
            edit->AppendItem("-", command);
        // Off as the menu bar starts its pass; the handler only turns items on.
        for (int32_t i = 0; i < 4; ++i)
            edit->EnableItem(i, false);
        qel_CMenu* menu = edit.get();
        qel_CMenuBar bar;
        bar.AppendMenu(std::move(edit));
        vl_CGraphPictureMenuH handler(*mFrame);
        handler.UpdateMenus(&bar, true);
        const char* texts[] = {"Cut Graph Background", "Copy Graph Background", "Paste Graph Background",
                               "Delete Graph Background"};
        const bool enabled[] = {row.cut, row.cut, row.paste, row.cut};
        for (int32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(texts[i]);
            EXPECT_EQ(menu->IsItemEnabled(i), enabled[i]);
            qel_CString text;
            menu->GetItemText(i, text);
            EXPECT_EQ(std::string(text), enabled[i] ? texts[i] : "-");
        }
    }
}

// Paste over a background puts the clipboard's picture in and unlocks; undo brings the old
// bitmap back with its lock and bounds; redo pastes again.
TEST_F(VlGraphPictureMenuH, PasteOverTheBackgroundUndoes)
{
    SetBitmapBackground(4, 3, kRed);
    Layout().SetLockBackground(true);
    const vl_SBackgroundBounds locked{1, 9, 5, 2};
    Layout().SetBackgroundBounds(locked);
    clipboard.picture = SolidPicture(6, 5, kBlue);

    ASSERT_TRUE(Choose(kCommandPaste));
    EXPECT_EQ(UndoText(), "&Undo Paste Graph Background");
    EXPECT_EQ(SizeOf(Layout().GetBackgroundPicture()), Size(6, 5));
    EXPECT_EQ(Layout().GetBackgroundImage(), nullptr);
    EXPECT_FALSE(Layout().IsBackgroundLocked());

    History().Undo();
    EXPECT_EQ(Layout().GetBackgroundPicture(), nullptr);
    ASSERT_NE(Layout().GetBackgroundImage(), nullptr);
    EXPECT_EQ(FirstPixel(*Layout().GetBackgroundImage()), kRed);
    EXPECT_TRUE(Layout().IsBackgroundLocked());
    EXPECT_DOUBLE_EQ(Layout().GetBackgroundBounds().left, locked.left);
    EXPECT_DOUBLE_EQ(Layout().GetBackgroundBounds().top, locked.top);

    History().Redo();
    EXPECT_EQ(SizeOf(Layout().GetBackgroundPicture()), Size(6, 5));
    EXPECT_FALSE(Layout().IsBackgroundLocked());
}

// A bitmap on the clipboard is pasted as a bitmap; bytes that are no bitmap are not
// pasted over the background.
TEST_F(VlGraphPictureMenuH, PastesAClipboardBitmap)
{
    const std::vector<uint8_t> dib = bdl_UBitmapRecord::MakePackedDIB(*SolidBitmap(3, 2, kBlue), 24);
    clipboard.bitmap = std::make_unique<std::string>(dib.begin(), dib.end());
    ASSERT_TRUE(Choose(kCommandPaste));
    ASSERT_NE(Layout().GetBackgroundImage(), nullptr);
    EXPECT_EQ(SizeOf(*Layout().GetBackgroundImage()), Size(3, 2));
    EXPECT_EQ(FirstPixel(*Layout().GetBackgroundImage()), kBlue);

    clipboard.bitmap = std::make_unique<std::string>("not a bitmap");
    Choose(kCommandPaste);
    EXPECT_EQ(UndoText(), "&Undo Paste Graph Background") << "only the first paste is in the history";
    ASSERT_NE(Layout().GetBackgroundImage(), nullptr);
    EXPECT_EQ(SizeOf(*Layout().GetBackgroundImage()), Size(3, 2));
}

// Cut of a locked background takes it away, unlocks and puts it on the clipboard (a bitmap
// as a picture of its size); after the axes change, undo brings the background back locked
// to the bounds it had. Redo cuts again without touching the clipboard.
TEST_F(VlGraphPictureMenuH, CutOfALockedBackgroundUndoes)
{
    SetBitmapBackground(5, 4, kRed);
    Layout().SetLockBackground(true);
    const vl_SBackgroundBounds locked = Layout().GetBackgroundBounds();

    ASSERT_TRUE(Choose(kCommandCut));
    EXPECT_EQ(UndoText(), "&Undo Cut Graph Background");
    EXPECT_FALSE(Layout().HasBackground());
    EXPECT_FALSE(Layout().IsBackgroundLocked());
    EXPECT_EQ(SizeOf(clipboard.picture.get()), Size(5, 4));

    auto* horizontal = dynamic_cast<vl_CCellLinearAxis*>(Content().GetGraph().GetAxis(0));
    ASSERT_NE(horizontal, nullptr);
    horizontal->SetBounds(-100, 100, true, true);
    History().Undo();
    ASSERT_TRUE(Layout().HasBackground());
    EXPECT_TRUE(Layout().IsBackgroundLocked());
    EXPECT_DOUBLE_EQ(Layout().GetBackgroundBounds().left, locked.left);
    EXPECT_DOUBLE_EQ(Layout().GetBackgroundBounds().right, locked.right);

    clipboard.picture.reset();
    History().Redo();
    EXPECT_FALSE(Layout().HasBackground());
    EXPECT_EQ(clipboard.picture, nullptr);
}

// Copy puts a picture background on the clipboard and changes nothing; Clear takes the
// background away without the clipboard and undoes.
TEST_F(VlGraphPictureMenuH, CopiesAndClears)
{
    SetPictureBackground(7, 3, kRed);
    ASSERT_TRUE(Choose(kCommandCopy));
    EXPECT_EQ(SizeOf(clipboard.picture.get()), Size(7, 3));
    EXPECT_TRUE(Layout().HasBackground());

    clipboard.picture.reset();
    ASSERT_TRUE(Choose(kCommandClear));
    EXPECT_EQ(UndoText(), "&Undo Clear Graph Background");
    EXPECT_FALSE(Layout().HasBackground());
    EXPECT_EQ(clipboard.picture, nullptr);
    History().Undo();
    EXPECT_EQ(SizeOf(Layout().GetBackgroundPicture()), Size(7, 3));
}

} // namespace
