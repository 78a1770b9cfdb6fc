// Paste as case icon: when the handler offers it, the icon made from a pasted bitmap, the
// cases that take it with their notifications, registry ids, and the undo history.
#include "vl_CPasteCaseIconHandler.h"

#include "ViewTestSupport.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_HistoryOwner.h"
#include "qel_IconTestSupport.h"
#include "qel_MClipboardService.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UServices.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CIconPtrHandler.h"
#include "vl_CIconRegistry.h"
#include "vl_NotificationRecorder.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using qel_UInterchangeFormats::kBitmapFormat;

// A point with NaN in both coordinates names no place, so PlaceNewCases picks the positions
// itself; case 5 then lands at (32, 68), which a later test relies on.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The key under which the handler files its icons in the shared registry; TearDown has to use the
// same key to remove them.
constexpr uint32_t kDocument = 0x5A00C0DE;

// Installs itself as the port factory through its own member, so a fixture needs nothing more than
// to declare one.
class CMemoryPorts : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t /*depth*/) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    qel_StInstalled<qel_MPortFactory> mInstalled{this};
};

struct CKnownIcons : CInstalledIconSource {
    CKnownIcons() { source.known = {{381, 0xFFD700}}; }
};

// A clipboard of one item holding the byte formats a test puts there.
class CClipboard : public qel_MClipboardService {
public:
    class CClient : public qel_CInterchangeClient {
    public:
        explicit CClient(std::map<qel_FourCC, std::vector<uint8_t>> formats) : mFormats(std::move(formats)) {}
        int32_t GetItemCount() const override { return 1; }
        // Item 0 is the only one there is. The lookup uses count, since operator[] would need a
        // map that is not const.
        bool HasFormat(qel_FourCC code, int32_t item) const override { return item == 0 && mFormats.count(code) != 0; }
        int32_t GetPlatformTypeCount(int32_t) const override { return static_cast<int32_t>(mFormats.size()); }
        std::string GetPlatformType(int32_t, int32_t) const override { return "application/octet-stream"; }
        std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(qel_FourCC code, int32_t item) override
        {
            // An absent format or another item gives null; without this check the at() below would
            // throw.
            if (!HasFormat(code, item))
                return nullptr;
            const std::vector<uint8_t>& bytes = mFormats.at(code);
            return MakeFormatDataCopy(code, bytes.data(), static_cast<int32_t>(bytes.size()));
        }

    private:
        std::map<qel_FourCC, std::vector<uint8_t>> mFormats;
    };

    void PutFormats(const std::vector<const qel_CInterchangeFormatData*>&) override {}
    std::unique_ptr<qel_CInterchangeClient> MakeClipboardClient() const override
    {
        // Each client gets a copy of the formats as they are now. A later change to the clipboard
        // shows only in clients made after it, so the handler has to ask for a new one whenever it
        // looks.
        return std::make_unique<CClient>(formats);
    }
    std::map<qel_FourCC, std::vector<uint8_t>> formats;
};

// A packed DIB of a solid red picture.
std::vector<uint8_t> RedBitmap(int32_t width, int32_t height)
{
    qel_SDIBImage pixels;
    pixels.width = width;
    pixels.height = height;
    // Both sides are widened before the product, so it is not computed in 32 bits. Each pixel is
    // ARGB with full alpha, which lets the icon test tell the picture from its transparent border.
    pixels.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFF0000u);
    return vl_CIconRegistry::MakeStoredDIB(pixels);
}

// Ten placed cases, cases 2, 5 and 7 selected, a document whose history holds one step.
class VlPasteCaseIconHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        vl_CIconPtrHandler::Register();
        // The scope is optional so that it can be built here, after the registrations, and not
        // along with the other members.
        texts.emplace(std::initializer_list<int16_t>{514, 519, 577});
        collection.InsertCases(0, 10, 0);
        appearances.PlaceNewCases(0, 10, qel_CPoint(kNaN, kNaN));
        for (int32_t i : {2, 5, 7})
            collection.SelectCases(i, true, 1);
    }
    // The registry is a singleton and would keep pasted icons beyond the test. The tests count on
    // 65537 as the id of the first paste, so each must start with no icons under this key.
    void TearDown() override { vl_CIconRegistry::Instance().RemoveIconsOf(kDocument); }

    // The order of the members matters: appearances refers to collection, and handler to target,
    // collection and appearances, so each is built after what it refers to and destroyed before
    // it.
    CMemoryPorts ports;
    CKnownIcons icons;
    CClipboard clipboard;
    qel_StInstalled<qel_MClipboardService> installed{&clipboard};
    std::optional<vl_CStringListsScope> texts;
    CHistoryOwner target;
    vl_CCollection collection;
    vl_CCollectionAppearances appearances{collection};
    vl_CPasteCaseIconHandler handler{nullptr, &target, collection, appearances, kDocument};
};

// CanPaste needs a bitmap, unlocked values and a selection. After the one state that has all
// three, each later check takes away a single condition.
TEST_F(VlPasteCaseIconHandler, OffersThePasteOnlyForSelectedUnlockedCasesAndAPicture)
{
    EXPECT_FALSE(handler.CanPaste()) << "empty clipboard";
    clipboard.formats[kBitmapFormat] = RedBitmap(10, 12);
    EXPECT_TRUE(handler.CanPaste());

    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_FALSE(handler.CanPaste()) << "values locked";
    // Unlocked again, so that the missing selection is the only possible cause of the next
    // refusal.
    collection.SetLockFlags(0);
    collection.ClearSelection();
    EXPECT_FALSE(handler.CanPaste()) << "no selected case";
}

// UpdateMenus answers false even when it has changed the item, which is how other handlers still
// get their turn. The item changes only when the handler is active and there is something to
// paste.
TEST_F(VlPasteCaseIconHandler, RenamesAndEnablesPasteButLetsOthersUpdate)
{
    qel_CMenuBar menuBar;
    auto edit = std::make_unique<qel_CMenu>(int16_t{3}, qel_CString("Edit"));
    const int32_t paste = edit->AppendItem(qel_CString("Paste"), vl_CPasteCaseIconHandler::kPasteCommand);
    // The menu bar takes over the menu below and leaves the unique_ptr empty, so the plain pointer
    // is kept for the later checks.
    qel_CMenu* menu = edit.get();
    menuBar.AppendMenu(std::move(edit));
    // Starts disabled, so that finding it enabled at the end proves the handler did it.
    menu->EnableItem(paste, false);

    EXPECT_FALSE(handler.UpdateMenus(&menuBar, true));
    qel_CString text;
    menu->GetItemText(paste, text);
    EXPECT_EQ(text, qel_CString("Paste")) << "nothing to paste";

    clipboard.formats[kBitmapFormat] = RedBitmap(10, 12);
    EXPECT_FALSE(handler.UpdateMenus(&menuBar, false));
    menu->GetItemText(paste, text);
    EXPECT_EQ(text, qel_CString("Paste")) << "not active";

    EXPECT_FALSE(handler.UpdateMenus(&menuBar, true));
    menu->GetItemText(paste, text);
    // Menus show the text without its mnemonic mark.
    EXPECT_EQ(text, qel_CString("Paste As Case Icon"));
    EXPECT_TRUE(menu->IsItemEnabled(paste));
}

TEST_F(VlPasteCaseIconHandler, SelectedCasesTakeTheNewIconInOneBatch)
{
    clipboard.formats[kBitmapFormat] = RedBitmap(10, 12);
    // Made after SetUp has inserted and selected the cases, so the log holds only what the paste
    // sends: three Ccvl, one for each selected case, between a single NSbg and NSen.
    vl_CNotificationRecorder recorder(&collection, {"NSbg", "Ccvl", "NSen"});
    ASSERT_TRUE(handler.ObeyCommand(qel_CMenuEvent(vl_CPasteCaseIconHandler::kPasteCommand, 3, 1, nullptr)));

    EXPECT_EQ(recorder.log, (std::vector<std::string>{"NSbg", "Ccvl", "Ccvl", "Ccvl", "NSen"}));
    const int32_t defaultId = vl_CIconRegistry::Instance().GetDefaultIcon().GetResourceID();
    for (int32_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const bool selected = i == 2 || i == 5 || i == 7;
        // 65537 is the first id given under this document's key; all three cases share the one
        // icon, and the others keep the default.
        EXPECT_EQ(appearances.GetIcon(i).GetResourceID(), selected ? 65537 : defaultId);
    }
    // A 10 x 12 picture makes a 16-pixel icon with the picture centred at (3, 2)-(13, 14):
    // opaque red there, transparent around it.
    const qel_CIcon icon = appearances.GetIcon(2);
    EXPECT_EQ(icon.GetPixelSize(), 16);
    ASSERT_TRUE(icon.HasIcon());
    // Pixels come row by row, so (x, y) is at y * 16 + x. The margins are (16 - 10) / 2 = 3 and
    // (16 - 12) / 2 = 2, which makes (3, 2) the first red pixel; the checks for zero alpha take
    // its neighbours just above, (3, 1), and level with the centre at the left, (2, 8).
    const std::vector<uint32_t> argb = icon.GetRep().GetArt()->Render(16, 16);
    EXPECT_EQ(argb.at(8 * 16 + 8), 0xFFFF0000u);
    EXPECT_EQ(argb.at(2 * 16 + 3), 0xFFFF0000u);
    EXPECT_EQ(argb.at(1 * 16 + 3) >> 24, 0u);
    EXPECT_EQ(argb.at(8 * 16 + 2) >> 24, 0u);
    EXPECT_TRUE(icon.HasArchivalBuffers());
    EXPECT_EQ(vl_CIconRegistry::Instance().GetIconForKey(kDocument, 65537).GetResourceID(), 65537);
}

TEST_F(VlPasteCaseIconHandler, EachPasteGetsTheNextIdAndClearsTheHistory)
{
    clipboard.formats[kBitmapFormat] = RedBitmap(17, 5);
    // A step is put in first, so that the paste has something to clear.
    target.history.AddCommand(&target, 0, nullptr, qel_CString("Undo"), qel_CString("Redo"), false);
    ASSERT_TRUE(target.history.CanUndo());
    handler.PasteAsCaseIcon();
    EXPECT_FALSE(target.history.CanUndo());
    EXPECT_TRUE(target.IsChanged());
    // The 17-pixel side no longer fits in 16, so the icon takes the next size, 32, though the
    // picture is only 5 high.
    EXPECT_EQ(appearances.GetIcon(5).GetPixelSize(), 32);
    qel_CRect bounds;
    appearances.GetBounds(5, bounds);
    // The case at (32, 68) now has a 32-pixel icon centred on it.
    EXPECT_EQ(bounds.left, 32 - 16);
    EXPECT_EQ(bounds.top, 68 - 16);

    handler.PasteAsCaseIcon();
    EXPECT_EQ(appearances.GetIcon(5).GetResourceID(), 65538);
    // Pasted ids are not resource icons: a new default icon leaves them.
    appearances.SetDefaultIcon(vl_CIconRegistry::Instance().GetDefaultIcon());
    EXPECT_EQ(appearances.GetIcon(5).GetResourceID(), 65538);
}

// A command the handler does not know is answered with false and left to others. The paste command
// is answered with true even when the bitmap cannot be read, three bytes being too few for a DIB
// header; the document then stays unchanged and the cases keep the default icon.
TEST_F(VlPasteCaseIconHandler, OtherCommandsAndUnreadableBitmapsChangeNothing)
{
    clipboard.formats[kBitmapFormat] = {1, 2, 3};
    EXPECT_FALSE(handler.ObeyCommand(qel_CMenuEvent(13, 3, 1, nullptr)));
    ASSERT_TRUE(handler.ObeyCommand(qel_CMenuEvent(vl_CPasteCaseIconHandler::kPasteCommand, 3, 1, nullptr)));
    EXPECT_FALSE(target.IsChanged());
    EXPECT_EQ(appearances.GetIcon(2).GetResourceID(), vl_CIconRegistry::Instance().GetDefaultIcon().GetResourceID());
}

} // namespace
