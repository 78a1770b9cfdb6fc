// The hide-object command and handler, the streamed-object command and the collapsed view.
#include "qel_CHideObjectCommand.h"

#include "CommandTestSupport.h"
#include "MenuTestSupport.h"
#include "ViewTestSupport.h"
#include "qel_CCollapsedView.h"
#include "qel_CFrameView.h"
#include "qel_CHideObjectHandler.h"
#include "qel_CMenuBar.h"
#include "qel_CResourceFile.h"
#include "qel_CStreamedObjectCommand.h"
#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"
#include "qel_MFrameContainer.h"
#include "qel_MFrameOwner.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>

namespace {

// An entry's position is the number it is asked for by: text 0 of list 129 is "&Undo", as the
// streamed-object test checks. The hide command's texts must therefore stay at 22 and 23, and the
// entries between are only padding.
std::array<std::string_view, 24> MakeUndoTexts()
{
    std::array<std::string_view, 24> items;
    items.fill("");
    items[0] = "&Undo";
    items[22] = "&Undo Hide <1>";
    items[23] = "&Redo Hide <1>";
    return items;
}

// Defined ahead of kLists because objects at namespace scope in one file are initialised in order
// of definition, and kLists is built from this array.
const std::array<std::string_view, 24> kUndoTexts = MakeUndoTexts();
constexpr std::array<std::string_view, 2> kEditTexts = {"", "&Hide <1>"};
constexpr std::array<std::string_view, 2> kNames = {"", "Object"};
const std::array<qel_SStringListTable, 3> kLists = {{{129, kUndoTexts}, {136, kEditTexts}, {132, kNames}}};

// Installs a resource file for as long as the object lives and puts the previous one back
// afterwards. The destructor body runs before the members are destroyed, so mFile is still alive
// when it is uninstalled. mFile is declared first so that it is fully built before its address is
// installed.
class CInstalledTexts {
public:
    CInstalledTexts() : mFile(kLists, {}), mPrevious(qel_CResourceFile::Install(&mFile)) {}
    ~CInstalledTexts() { qel_CResourceFile::Install(mPrevious); }

private:
    qel_CResourceFile mFile;
    const qel_CResourceFile* mPrevious;
};

// A frame placed on the test page, named by its id.
class CPageFrame : public qel_CFrameView, public qel_MPlacedFrame {
public:
    // Keeps the pointer to the kind rather than a copy, so the text must outlive the frame; the
    // tests pass string literals.
    CPageFrame(qel_CHostWindow* window, int32_t id, const char* kind)
        : qel_CFrameView(window, qel_CRect(0, 0, 40, 40)), mId(id), mKind(kind)
    {
    }
    void GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const override
    {
        minimum = qel_CPoint(0, 0);
        maximum = qel_CPoint(1000, 1000);
    }
    bool IsCollapsed() const override { return false; }
    void Collapse() override {}
    void Expand(const qel_CPoint&) override {}
    int32_t GetFrameID() const override { return mId; }
    qel_CString GetDisplayName() const override { return qel_CString(mKind); }
    const char* Kind() const { return mKind; }

private:
    int32_t mId;
    const char* mKind;
};

// A page of frames: a selection, an active-frame flag, a log of what it is asked to do.
class CTestPage : public qel_MFrameOwner {
public:
    explicit CTestPage(qel_MCommandOwner& owner) : mOwner(owner) {}

    qel_CFrameView* GetFirstSelectedFrame() override { return selected; }
    // Compares addresses, not ids, so a frame that was built elsewhere does not belong to the page
    // whatever its id is.
    bool ContainsFrame(const qel_CFrameView& frame) const override
    {
        for (const auto& f : frames)
            if (f.get() == &frame)
                return true;
        return false;
    }
    void ClearActiveFrame() override { log.push_back("no active frame"); }
    // Looks the frame up afresh by id on each call. This lets a command survive the frame being
    // destroyed and rebuilt; null tells it that the frame is gone.
    qel_CFrameView* FindFrame(int32_t frameId) override
    {
        for (const auto& f : frames)
            if (f->GetFrameID() == frameId)
                return f.get();
        return nullptr;
    }
    // Logs the request and changes no visibility. The cast is unchecked, so any frame handed to
    // the page must be a CPageFrame.
    void SetFrameShown(qel_CFrameView& frame, bool shown) override
    {
        log.push_back(std::string(shown ? "show " : "hide ") + static_cast<CPageFrame&>(frame).Kind());
    }
    // Form 1 is the bare kind and any other form gets a suffix, so a text built from this name
    // shows which form was asked for.
    qel_CString GetComponentName(const qel_CFrameView& frame, int32_t form) const override
    {
        const char* kind = static_cast<const CPageFrame&>(frame).Kind();
        return qel_CString(form == 1 ? std::string(kind) : std::string(kind) + " (form 2)");
    }
    qel_MCommandOwner* GetCommandOwner() override { return &mOwner; }

    std::vector<std::unique_ptr<CPageFrame>> frames;
    // Not owned, and may point to a frame that is not in frames; the handler test relies on that.
    qel_CFrameView* selected = nullptr;
    std::vector<std::string> log;

private:
    qel_MCommandOwner& mOwner;
};

class QelFrameCommands : public CCommandFixture {
protected:
    // Declared before the window and the page, so the texts are installed before those are built
    // and removed after they are gone.
    CInstalledTexts texts;
    CTestWindow window{200, 200};
    // Member initialisers run before SetUp, so target must already be set by the base fixture's
    // constructor.
    std::unique_ptr<CTestPage> page = std::make_unique<CTestPage>(*target);

    // The returned reference stays valid while the vector grows, because the vector moves pointers
    // and not frames. It ends when frames is cleared.
    CPageFrame& AddFrame(int32_t id, const char* kind)
    {
        page->frames.push_back(std::make_unique<CPageFrame>(&window, id, kind));
        return *page->frames.back();
    }
    void TearDown() override
    {
        // The page holds a reference to *target, so it goes before the base fixture is torn down.
        page.reset();
        CCommandFixture::TearDown();
    }
};

} // namespace

TEST_F(QelFrameCommands, HideCommandHidesShowsAndFindsTheFrameAgain)
{
    CPageFrame& graph = AddFrame(7, "Graph");
    (new qel_CHideObjectCommand(*page, graph, true))->Do(true);
    qel_CString undo;
    qel_CString redo;
    History().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo Hide Graph (form 2)");
    History().Undo();
    History().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(redo, "&Redo Hide Graph (form 2)");
    // Rebuilt under the same id: the command finds the new frame.
    page->frames.clear();
    // The reference graph is dangling from here on. The new name in the log proves that redo
    // reached this frame through its id.
    AddFrame(7, "Rebuilt graph");
    History().Redo();
    // Gone: nothing happens.
    page->frames.clear();
    History().Undo();
    // The last Undo found no frame with id 7, so there is no fourth entry.
    EXPECT_EQ(page->log, (std::vector<std::string>{"hide Graph", "show Graph", "hide Rebuilt graph"}));

    (new qel_CHideObjectCommand(*page, AddFrame(8, "Table"), false))->Do(true);
    // With false as the last constructor argument, doing the command shows the frame instead of
    // hiding it.
    EXPECT_EQ(page->log.back(), "show Table");
}

TEST_F(QelFrameCommands, HideHandlerNamesAndHidesTheSelectedFrame)
{
    constexpr int32_t kHide = 3100;
    qel_CHideObjectHandler handler(kHide, *page, target.get());
    qel_CMenuBar bar;
    auto menu = std::make_unique<qel_CMenu>(130, qel_CString("Edit"));
    menu->AppendItem(qel_CString("Hide"), kHide);
    bar.AppendMenu(std::move(menu));
    qel_CMenu& edit = *bar.FindMenu(130);

    handler.UpdateMenus(&bar, true);
    // With nothing selected, the <1> in "&Hide <1>" is filled with "Object" from list 132, and the
    // command below is declined.
    EXPECT_EQ(DescribeItems(edit), "Hide Object~");
    EXPECT_FALSE(handler.ObeyCommand(qel_CMenuEvent(kHide, 130, 1, nullptr)));

    CPageFrame& graph = AddFrame(7, "Graph");
    page->selected = &graph;
    handler.UpdateMenus(&bar, true);
    EXPECT_EQ(DescribeItems(edit), "Hide Graph");
    EXPECT_TRUE(handler.ObeyCommand(qel_CMenuEvent(kHide, 130, 1, nullptr)));
    // The active frame is cleared before the frame is hidden, and the log keeps that order.
    EXPECT_EQ(page->log, (std::vector<std::string>{"no active frame", "hide Graph"}));
    EXPECT_EQ(History().CountRecords(), 1);

    // A selected frame without a name reads as "Object"; one of another page is not hidden.
    CPageFrame& unnamed = AddFrame(9, "");
    page->selected = &unnamed;
    handler.UpdateMenus(&bar, true);
    EXPECT_EQ(DescribeItems(edit), "Hide Object");
    CPageFrame stranger(&window, 10, "Stranger");
    page->selected = &stranger;
    // The command counts as handled even though the frame is not on the page: the active frame is
    // cleared, but nothing is hidden and no record is added.
    EXPECT_TRUE(handler.ObeyCommand(qel_CMenuEvent(kHide, 130, 1, nullptr)));
    EXPECT_EQ(page->log.back(), "no active frame");
    EXPECT_EQ(History().CountRecords(), 1);
}

namespace {

// Two numbers in one layer; reading can be told to fail after the first.
class CTestSettings : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Tset");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<CTestSettings, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Two 32-bit values of 4 bytes each; must change together with WriteLayer and ReadLayer.
    int32_t GetLayerSize() const { return 8; }
    void WriteLayer(qel_CWriteStream& stream) const
    {
        stream.WriteInt32(first);
        stream.WriteInt32(second);
    }
    // Fails after first has been overwritten but before second is read, which is the half-read
    // state the command has to repair.
    void ReadLayer(qel_CReadStream& stream)
    {
        first = stream.ReadInt32();
        if (failReading)
            throw qel_XFormatError("settings cut short");
        second = stream.ReadInt32();
    }

    int32_t first = 0;
    int32_t second = 0;
    // Not written to the layer, so swapping states leaves the switch as the test set it.
    bool failReading = false;
};

class CSwapCounting : public qel_CStreamedObjectCommand {
public:
    using qel_CStreamedObjectCommand::qel_CStreamedObjectCommand;
    void AfterSwap() override { ++swaps; }
    int swaps = 0;
};

} // namespace

TEST_F(QelFrameCommands, StreamedObjectCommandSwapsStates)
{
    CTestSettings settings;
    settings.first = 1;
    settings.second = 2;
    // Built while the settings are still 1 and 2, because that is the state Undo brings back. Text
    // 0 of list 129 exists; 99 lies past its 24 entries and gives an empty text.
    auto* command = new CSwapCounting(settings, target.get(), 129, 0, 99, kUndoSingleAction, true, true);
    EXPECT_EQ(command->GetUndoText(), "&Undo");
    EXPECT_EQ(command->GetRedoText(), "");
    settings.first = 10;
    settings.second = 20;
    ASSERT_TRUE(command->Do(true));
    History().Undo();
    EXPECT_EQ(settings.first, 1);
    EXPECT_EQ(settings.second, 2);
    History().Redo();
    EXPECT_EQ(settings.first, 10);
    EXPECT_EQ(settings.second, 20);
    // One for the undo and one for the redo: Do itself swaps nothing, as the new values are
    // already in place.
    EXPECT_EQ(command->swaps, 2);

    // A read that fails half way leaves the object as it was, and the step where it was.
    settings.failReading = true;
    QEL_EXPECT_THROW_MSG(History().Undo(), qel_XFormatError, "settings cut short");
    settings.failReading = false;
    // ReadLayer sets first before it throws, so finding 10 here shows that the half-read value did
    // not stay.
    EXPECT_EQ(settings.first, 10);
    EXPECT_EQ(settings.second, 20);
    // The failed step still counts as done, so the Undo below can try it again.
    EXPECT_EQ(History().GetRedoPosition(), 1);
    EXPECT_EQ(command->swaps, 2);
    History().Undo();
    EXPECT_EQ(settings.first, 1);
    EXPECT_EQ(settings.second, 2);
}

TEST(QelCollapsedView, ShowsTheMoveCursorAtItsSize)
{
    CTestEventServices services;
    CTestWindow window(100, 100);
    qel_CFrameView frame(&window, qel_CRect(0, 0, 100, 100));
    auto* view = new qel_CCollapsedView(&frame, qel_CRect(0, 0, 42, 56), qel_FourChar("coll"));
    EXPECT_TRUE(view->AdjustCursor(qel_CPoint(5, 5)));
    EXPECT_EQ(services.cursors, (std::vector<int32_t>{139}));
    EXPECT_EQ(view->GetCollapsedSize().x, 42.0);
    EXPECT_EQ(view->GetCollapsedSize().y, 56.0);
}
