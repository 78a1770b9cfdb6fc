/*
 * Tests the commands and menu handlers that duplicate a component on a page or paste one from the
 * clipboard, along with the byte record that a paste reads. The record built by hand in
 * BoxObjectData is the common yardstick: WriteObjectData must produce it, ReadObjectData must
 * refuse it when cut short, and the paste tests put it on a fake clipboard. Commands started with
 * Do(true) are then undone and redone through the document's undo history. Snapshots of the whole
 * document's bytes, taken around a step, show exactly what that step changed.
 */
#include "vl_CRestoreObjectCommand.h"

#include "vl_CComponentMenuHandlers.h"

#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_MClipboardService.h"
#include "qel_UServices.h"
#include "vl_PageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A clipboard of one item holding the formats a test puts there.
class CClipboard : public qel_MClipboardService {
public:
    // Works on its own copy of the formats, taken when the client is made, so a later change to
    // the clipboard's map reaches only clients made after it.
    class CClient : public qel_CInterchangeClient {
    public:
        explicit CClient(std::map<qel_FourCC, std::vector<uint8_t>> formats) : mFormats(std::move(formats)) {}
        int32_t GetItemCount() const override { return 1; }
        // Presence goes by the key alone, so a format stored with zero bytes still counts as
        // present. The "empty data" row of FailedPasteLeavesTheDocument depends on this.
        bool HasFormat(qel_FourCC code, int32_t item) const override { return item == 0 && mFormats.count(code) != 0; }
        int32_t GetPlatformTypeCount(int32_t) const override { return static_cast<int32_t>(mFormats.size()); }
        std::string GetPlatformType(int32_t, int32_t) const override { return "application/octet-stream"; }
        std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(qel_FourCC code, int32_t item) override
        {
            // A null result tells an absent format from an empty one. Without this check, at()
            // would throw std::out_of_range.
            if (!HasFormat(code, item))
                return nullptr;
            const std::vector<uint8_t>& bytes = mFormats.at(code);
            auto buffer = std::make_unique<uint8_t[]>(bytes.size());
            // An empty vector may give a null data pointer, which memcpy must not be handed even
            // for a length of 0.
            if (!bytes.empty())
                std::memcpy(buffer.get(), bytes.data(), bytes.size());
            return std::make_unique<qel_CInterchangeFormatData>(code, std::move(buffer), static_cast<int32_t>(bytes.size()));
        }

    private:
        std::map<qel_FourCC, std::vector<uint8_t>> mFormats;
    };

    void PutFormats(const std::vector<const qel_CInterchangeFormatData*>&) override {}
    std::unique_ptr<qel_CInterchangeClient> MakeClipboardClient() const override
    {
        return std::make_unique<CClient>(formats);
    }
    // Tests fill this map directly, since PutFormats ignores what it is given.
    std::map<qel_FourCC, std::vector<uint8_t>> formats;
};

class VlRestoreObjectCommand : public vl_CPageTest {
protected:
    // Adds the box through a command, so the addition is itself a step in the undo history and
    // later steps lie on top of it. The name is set afterwards, straight on the component.
    // EXPECT_TRUE is used because ASSERT_TRUE does not compile in a function that returns a value.
    vl_CComponent* AddBox(const char* name, const qel_CRect& rect)
    {
        auto* command = new vl_CNewComponentCommand(&mDocument, &mDocument, &Page(), vl_CPageTestComponent::kClassID,
                                                    "", rect, 0);
        EXPECT_TRUE(command->Do(true));
        auto* component = dynamic_cast<vl_CComponent*>(command->GetComponent());
        component->SetName(name);
        return component;
    }
    static qel_CRect RectOf(const bdl_CComponentFrame* frame) { return frame->GetFrameInCanvas(); }
    static std::vector<double> Edges(const qel_CRect& r) { return {r.left, r.top, r.right, r.bottom}; }

    CClipboard mClipboard;
    // Declared after mClipboard so that it is destroyed first and never holds a pointer to a
    // clipboard that is already gone.
    qel_StInstalled<qel_MClipboardService> mInstalled{&mClipboard};
};

// The clipboard bytes of a component named "Box": its class id, the component object
// ('QCmp' with the empty string, 'DCmp' with the name), the content flag and the content
// object ('QCnt' empty, 'VlCn' with no source, no inspector state, no further sources).
vl_CBytes BoxObjectData()
{
    // The headers of both layers come first, then their bytes in the same order: 'QCmp' claims 1
    // byte, the length 0 of the empty string, and 'DCmp' claims 4, the length 3 and the three
    // letters. That makes 2 + 2 + 6 + 6 + 1 + 4 = 21 bytes.
    const vl_CBytes component = vl_CBytes().U16(0).U16(2).Tag("QCmp").U16(1).Tag("DCmp").U16(4).U8(0).U8(3).U8('B').U8('o').U8('x');
    // A reference whose two numbers are 0 stands for no source. As a layered object it takes 18
    // bytes: 10 of header and 8 of numbers.
    const vl_CBytes noSource = vl_CBytes().Object("CmRf", vl_CBytes().U32(0).U32(0));
    const vl_CBytes engine = vl_CBytes().Add(noSource).U8(0).U16(0);
    // The length of 'VlCn' is taken from the bytes built above, 18 + 1 + 2 = 21, so it stays right
    // if they change.
    const vl_CBytes content =
        vl_CBytes().U16(0).U16(2).Tag("QCnt").U16(0).Tag("VlCn").U16(static_cast<uint16_t>(engine.Size())).Add(engine);
    // The whole record has 4 + 21 + 1 + 16 + 21 = 63 bytes, and the bytes of 'VlCn' start at 42.
    // FailedPasteLeavesTheDocument quotes these numbers in a message, so a change of layout here
    // must be carried over there.
    return vl_CBytes().Tag("tPgC").Add(component).U8(1).Add(content);
}

} // namespace

// Compares with fixed bytes before reading back, because in a mere round trip matching mistakes of
// writer and reader would cancel out. The record has no place for the box's rectangle, which is
// why a paste command is given one.
TEST_F(VlRestoreObjectCommand, ObjectDataHasTheArchiverRecord)
{
    vl_CComponent* box = AddBox("Box", qel_CRect(10, 10, 110, 60));
    const std::vector<uint8_t> bytes = vl_CPasteObjectCommand::WriteObjectData(*box, &mDocument);
    EXPECT_EQ(bytes, BoxObjectData().Get());

    const std::unique_ptr<bdl_CComponent> read =
        vl_CPasteObjectCommand::ReadObjectData(bytes.data(), static_cast<int32_t>(bytes.size()), &mDocument);
    auto* copy = dynamic_cast<vl_CPageTestComponent*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy->GetName()), "Box");
    // Writing the copy again also covers what the name does not show, such as the content flag and
    // the content layers.
    EXPECT_EQ(vl_CPasteObjectCommand::WriteObjectData(*copy, &mDocument), bytes);
}

// Clipboard data cut at every length ends in a format error, never a component.
TEST_F(VlRestoreObjectCommand, ShortObjectDataThrows)
{
    const std::vector<uint8_t> whole = BoxObjectData().Get();
    // Runs through lengths 0 to 62 of the 63 bytes, so the cuts fall inside tags, lengths and
    // layer bytes as well as between them.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(length));
        EXPECT_THROW(vl_CPasteObjectCommand::ReadObjectData(bytes.data(), static_cast<int32_t>(bytes.size()), &mDocument),
                     qel_XFormatError);
    }
}

TEST_F(VlRestoreObjectCommand, DuplicateCopiesBesideTheOriginal)
{
    vl_CComponent* box = AddBox("Box", qel_CRect(10, 20, 110, 70));
    bdl_CComponentFrame* frame = Page().FindFrameOfComponent(box);
    frame->CollapseSubviews();
    // Taken after the collapse, so that the offset is measured from the frame as the command finds
    // it.
    const qel_CRect place = RectOf(frame);
    const std::vector<uint8_t> before = DocumentBytes();

    auto* command = new vl_CDuplicateComponentCmd(&mDocument, &mDocument, &Page(), frame);
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(std::string(command->GetUndoText()), "&Undo Duplicate Object");
    EXPECT_EQ(std::string(command->GetRedoText()), "&Redo Duplicate Object");
    auto* copy = dynamic_cast<vl_CComponent*>(command->GetComponent());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, box);
    EXPECT_EQ(copy->GetID(), 2u);
    EXPECT_EQ(std::string(copy->GetName()), "Box");
    bdl_CComponentFrame* copyFrame = Page().FindFrameOfComponent(copy);
    ASSERT_NE(copyFrame, nullptr);
    EXPECT_TRUE(copyFrame->IsCollapsed());
    const qel_CRect at = RectOf(copyFrame);
    EXPECT_EQ(at.left, place.left + 32);
    EXPECT_EQ(at.top, place.top + 32);
    const std::vector<uint8_t> after = DocumentBytes();

    qel_CUndoHistory& history = mDocument.GetUndoHistory();
    history.Undo();
    EXPECT_EQ(mDocument.FindComponent(2), nullptr);
    EXPECT_EQ(FrameOrder(), (std::vector<uint32_t>{1}));
    history.Redo();
    // Compares pointers: undo takes the copy out of the document but keeps the object alive, and
    // redo puts that same object back under its old id.
    EXPECT_EQ(mDocument.FindComponent(2), copy);
    EXPECT_EQ(DocumentBytes(), after);
    history.Undo();
    // Only the next id stays counted (ids are never handed out twice).
    const std::vector<uint8_t> undone = DocumentBytes();
    // The loop below indexes both vectors by the size of the first, so a difference in size has to
    // end the test here.
    ASSERT_EQ(undone.size(), before.size());
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i)
        differing += before[i] != undone[i] ? 1 : 0;
    // The box took id 1 and the copy id 2. After the undo the counter is still one step further
    // on, which alters a single byte for numbers this small.
    EXPECT_EQ(differing, 1u);
}

TEST_F(VlRestoreObjectCommand, PasteReadsTheClipboardsComponent)
{
    // The query is static and reaches the clipboard through the installed service. It must look
    // afresh at each call, as the second answer differs from the first.
    EXPECT_FALSE(vl_CPasteObjectCommand::ClipboardHasObjectData());
    mClipboard.formats[kComponentClipboardFormat] = BoxObjectData().Get();
    EXPECT_TRUE(vl_CPasteObjectCommand::ClipboardHasObjectData());

    auto* command = new vl_CPasteObjectCommand(&mDocument, &mDocument, &Page(), qel_CRect(40, 40, 100, 96), true);
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(std::string(command->GetUndoText()), "&Undo Paste Object");
    auto* pasted = dynamic_cast<vl_CComponent*>(command->GetComponent());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(std::string(pasted->GetName()), "Box");
    bdl_CComponentFrame* frame = Page().FindFrameOfComponent(pasted);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsCollapsed());
    const std::vector<uint8_t> after = DocumentBytes();
    mDocument.GetUndoHistory().Undo();
    EXPECT_EQ(mDocument.CountComponents(), 0);
    mDocument.GetUndoHistory().Redo();
    EXPECT_EQ(DocumentBytes(), after);
}

// Paste with nothing to paste, or with data that does not read, fails before the
// document changes.
TEST_F(VlRestoreObjectCommand, FailedPasteLeavesTheDocument)
{
    AddBox("Box", qel_CRect(10, 10, 110, 60));
    const std::vector<uint8_t> before = DocumentBytes();
    std::vector<uint8_t> cut = BoxObjectData().Get();
    // Leaves 60 of the 63 bytes. 'VlCn' claims 21 bytes from byte 42 on, but only 60 - 42 = 18
    // remain, as the third row's message says.
    cut.resize(cut.size() - 3);
    struct SRow {
        const char* name;
        bool present;
        std::vector<uint8_t> bytes;
        const char* message;
    } rows[] = {
        {"no data", false, {}, "'DCOb' data: the clipboard holds no component"},
        {"empty data", true, {}, "'DCOb' data: the component record ends early (0 bytes)"},
        {"cut data", true, cut,
         "qel_MStreamable: layer 'VlCn': 21 bytes claimed at byte 42, but only 18 bytes remain"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Drops what the row before left behind, so that the row's own flag decides whether the
        // format is there.
        mClipboard.formats.clear();
        if (row.present)
            mClipboard.formats[kComponentClipboardFormat] = row.bytes;
        auto* command = new vl_CPasteObjectCommand(&mDocument, &mDocument, &Page(), qel_CRect(0, 0, 60, 56), true);
        try {
            command->Do(true);
            ADD_FAILURE() << "no error";
        } catch (const qel_XFormatError& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
        // These bytes include the id counter, as the duplicate test shows, so equality also means
        // that a failed paste uses up no id.
        EXPECT_EQ(DocumentBytes(), before);
        EXPECT_EQ(mDocument.CountComponents(), 1);
    }
}

// The Duplicate item through the page's states: no current frame, a current frame.
TEST_F(VlRestoreObjectCommand, DuplicateItemFollowsTheCurrentFrame)
{
    vl_CComponent* box = AddBox("Box", qel_CRect(10, 20, 110, 70));
    vl_CDuplicateComponentHandler handler(&mDocument, &mDocument, &Page());
    // Makes the start independent of which frame the addition left current.
    Page().ClearTarget();
    qel_CString text;
    EXPECT_FALSE(handler.IsItemEnabled());
    ASSERT_TRUE(handler.GetItemText(false, text));
    EXPECT_EQ(std::string(text), "D&uplicate Object");
    // Not enabled: the command goes on down the chain.
    EXPECT_FALSE(handler.ObeyCommand(qel_CMenuEvent(vl_CDuplicateComponentHandler::kCommandDuplicate, 0, 0, &mWindow)));
    EXPECT_EQ(mDocument.CountComponents(), 1);

    Page().SetTarget(Page().FindFrameOfComponent(box));
    EXPECT_TRUE(handler.IsItemEnabled());
    ASSERT_TRUE(handler.GetItemText(true, text));
    EXPECT_EQ(std::string(text), "D&uplicate Object");
    EXPECT_TRUE(handler.ObeyCommand(qel_CMenuEvent(vl_CDuplicateComponentHandler::kCommandDuplicate, 0, 0, &mWindow)));
    ASSERT_EQ(mDocument.CountComponents(), 2);
    auto* copy = dynamic_cast<vl_CComponent*>(mDocument.FindComponent(2));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy->GetName()), "Box");
    // The copy lies 32 to the right of its original: 10 + 32 = 42.
    EXPECT_EQ(RectOf(Page().FindFrameOfComponent(copy)).left, 42);
}

// Paste onto the page: without data, with data and a current frame (the frame's own
// handlers paste), with data and none.
TEST_F(VlRestoreObjectCommand, PasteItemNeedsDataAndNoCurrentFrame)
{
    vl_CComponent* box = AddBox("Box", qel_CRect(300, 200, 400, 250));
    vl_CPasteCollectionHandler handler(&mDocument, &mDocument, &Page());
    // With no current frame, the missing data alone disables the item. The next step turns this
    // round: the data is there and the current frame alone stands in the way.
    Page().ClearTarget();
    EXPECT_FALSE(handler.IsItemEnabled());

    mClipboard.formats[kComponentClipboardFormat] = BoxObjectData().Get();
    Page().SetTarget(Page().FindFrameOfComponent(box));
    EXPECT_FALSE(handler.IsItemEnabled());
    // Calls DoCommand directly instead of ObeyCommand, so the refusal is checked at this level
    // too.
    EXPECT_FALSE(handler.DoCommand(qel_CMenuEvent(vl_CPasteCollectionHandler::kCommandPaste, 0, 0, &mWindow)));
    EXPECT_EQ(mDocument.CountComponents(), 1);

    Page().ClearTarget();
    EXPECT_TRUE(handler.IsItemEnabled());
    qel_CString text;
    ASSERT_TRUE(handler.GetItemText(true, text));
    EXPECT_EQ(std::string(text), "&Paste Collection");
    EXPECT_TRUE(handler.ObeyCommand(qel_CMenuEvent(vl_CPasteCollectionHandler::kCommandPaste, 0, 0, &mWindow)));
    ASSERT_EQ(mDocument.CountComponents(), 2);
    const bdl_CComponentFrame* frame = Page().FindFrameOfComponent(mDocument.FindComponent(2));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsCollapsed());
}
