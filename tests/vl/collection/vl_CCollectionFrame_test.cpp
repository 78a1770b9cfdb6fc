// The collection box: its layout around the filter bar, the counts it shows in the status
// line, the corral's click and marquee selection and the image rectangle it scrolls over.
#include "vl_CCollectionFrame.h"

#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CPushButtonView.h"
#include "qel_CIcon.h"
#include "qel_ObjectTestSupport.h"
#include "qel_CScrollerView.h"
#include "qel_IconTestSupport.h"
#include "qel_CStatusBar.h"
#include "qel_CStdColors.h"
#include "qel_CUndoHistory.h"
#include "vl_CCaseCommands.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCollapsedCollectionView.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionCases.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionDropHandler.h"
#include "vl_CAttribute.h"
#include "vl_CCorralView.h"
#include "vl_CFormula.h"
#include "vl_CImportInternetFileHandler.h"
#include "vl_CInternetImportOrigin.h"
#include "vl_CTextFileImportOrigin.h"
#include "vl_CRelateCollectionsCmd.h"
#include "vl_UCommands.h"
#include "vl_CVisibleCaseAppearances.h"
#include "vl_CFilterFormula.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_CThingAppearanceView.h"
#include "vl_UAppClasses.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"
#include "vl_MCollectionImports.h"
#include "vl_MWebImports.h"
#include "vl_MOneLineTextDialog.h"
#include "vl_CCollectionItemHandlers.h"
#include "qel_CSystemEvent.h"
#include "qel_MEventHandler.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "vl_CCollectionMenuHandler.h"
#include "vl_CExportCollectionHandler.h"
#include "vl_CImportCollectionFileHandler.h"
#include "vl_MImportFileChooser.h"
#include "vl_MCollectionExport.h"
#include "qel_CDroppedFileList.h"
#include "qel_Exceptions.h"
#include "qel_UDeferredCalls.h"

// The application layer's memory ports serve the frames here too.
#include "../app/vl_MemoryPorts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string Number(double v) { return std::to_string(static_cast<int>(v)); }

std::string Text(const qel_CRect& r)
{
    return Number(r.left) + "," + Number(r.top) + "," + Number(r.right) + "," + Number(r.bottom);
}

std::string Text(const qel_CPoint& p) { return Number(p.x) + "," + Number(p.y); }

// Keeps the last text shown.
class CStatusRecorder : public qel_CStatusBar {
public:
    CStatusRecorder() { mPrevious = Install(this); }
    ~CStatusRecorder() override { Install(mPrevious); }
    void SetText(qel_CHostWindow*, const char* text) override { shown = text; }
    std::string shown;

private:
    qel_CStatusBar* mPrevious = nullptr;
};

class VlCollectionFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterAppClasses();
        vl_RegisterCollectionLayer();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        component = static_cast<vl_CCollectionComponent*>(
            document.AddNewComponent(std::make_unique<vl_CCollectionComponent>(&document)));
        component->Initialize();
        icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
        icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
        // The default case icon's art.
        icons.source.known[381] = 0xFFD700;
        window = std::make_unique<CTestWindow>(320, 200);
        window->position = qel_CPoint(0, 0);
    }
    void TearDown() override { window.reset(); }

    vl_CCollection& Collection() const { return component->GetCollectionContent()->GetCollection(); }
    // A frame of 300 by 180 at (0, 0), the window's root.
    vl_CCollectionFrame& MakeFrame()
    {
        auto made = std::make_unique<vl_CCollectionFrame>(component, window.get(), qel_CRect(0, 0, 300, 180));
        vl_CCollectionFrame& frame = *made;
        window->AdoptFrameView(std::move(made));
        frame.FinishCreate();
        return frame;
    }
    void AddCases(int32_t n)
    {
        vl_CAttributeReference x;
        if (!Collection().FindAttribute("x", x, false))
            Collection().AddAttribute(x, "x", 0);
        const int32_t first = Collection().GetCaseCount();
        Collection().InsertCases(first, n, 0);
        for (int32_t i = first; i < first + n; ++i)
            Collection().SetNumber(i, x, i);
    }
    std::vector<int32_t> Selected() const
    {
        std::vector<int32_t> selected;
        for (int32_t i = 0; i < Collection().GetCaseCount(); ++i)
            if (Collection().IsSelected(i))
                selected.push_back(i);
        return selected;
    }
    void Select(const std::vector<int32_t>& cases)
    {
        Collection().ClearSelection();
        for (const int32_t i : cases)
            Collection().SelectCases(i, true, 1);
    }

    vl_CMemoryPortFactory ports;
    CInstalledIconSource icons;
    // Built-in attribute names and the new cases' caption, the lock item's texts, the
    // status line, the origin's titles and the case commands' undo texts; the filter bar's
    // placeholder and the filter items' texts.
    vl_CStringListsScope texts{{519, 577, 578, 579, 580, 581, 514, 1169}};
    bdl_MDocument document{bdl_CComponentContainer::AllocateOwnerID()};
    vl_CCollectionComponent* component = nullptr;
    std::unique_ptr<CTestWindow> window;
};

// Records what the box asks to import and answers as told.
// Notes the web imports asked for in the same list as the text imports.
class CRecordingWebImports : public vl_MWebImports {
public:
    explicit CRecordingWebImports(std::vector<std::string>& calls) : mCalls(calls) {}
    bool ImportFromAddress(vl_CCollection& /*collection*/, qel_MCommandOwner* owner, const std::string& address,
                           bool replaceExisting) override
    {
        mCalls.push_back(std::string("web ") + (owner != nullptr ? "" : "(no undo) ") +
                         (replaceExisting ? "(replacing) " : "") + address);
        return true;
    }

private:
    std::vector<std::string>& mCalls;
    qel_StInstalled<vl_MWebImports> mInstalled{this};
};

class CRecordingImports : public vl_MCollectionImports {
public:
    explicit CRecordingImports(const vl_CCollection& collection) : mCollection(collection) {}
    bool ImportText(vl_CCollection& collection, qel_MCommandOwner* owner, std::string_view text) override
    {
        calls.push_back(Call("text ", collection, owner) + std::string(text));
        return answer;
    }
    bool ReplaceCasesWithText(vl_CCollection& collection, qel_MCommandOwner* owner, std::string_view text) override
    {
        calls.push_back(Call("replacing text ", collection, owner) + std::string(text));
        return answer;
    }
    bool ImportTextFile(vl_CCollection& collection, qel_MCommandOwner* owner, const qel_CString& path) override
    {
        calls.push_back(Call("file ", collection, owner) + path);
        if (path.find("unreadable") != std::string::npos)
            throw qel_XPlatformError(13, "Permission denied");
        if (path.find("huge") != std::string::npos)
            throw qel_XFormatError("The file " + path + " holds 70000000 bytes; at most 67108864 can be imported.");
        return answer;
    }

    std::vector<std::string> calls;
    bool answer = true;

private:
    std::string Call(const char* kind, const vl_CCollection& collection, qel_MCommandOwner* owner) const
    {
        return std::string(kind) + (&collection == &mCollection ? "" : "(another collection) ") +
               (owner != nullptr ? "" : "(no undo) ");
    }

    const vl_CCollection& mCollection;
    qel_StInstalled<vl_MCollectionImports> mInstalled{this};
};

// Files in a folder of their own, removed afterwards.
class CScratchFolder {
public:
    CScratchFolder()
        : mPath(std::filesystem::temp_directory_path() /
                ("quarlo-collection-drops-" + std::to_string(::getpid()) + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(reinterpret_cast<uintptr_t>(this))))
    {
        std::filesystem::create_directories(mPath);
    }
    ~CScratchFolder() { std::filesystem::remove_all(mPath); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path file = mPath / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    std::string Path() const { return mPath.string(); }

private:
    std::filesystem::path mPath;
};

// Answers the one-line dialog as a user would, one answer per question.
class CAnsweringDialog : public vl_MOneLineTextDialog {
public:
    bool Ask(qel_CWindow* /*window*/, const qel_CString& prompt, qel_CString& text, int32_t /*maxChars*/) override
    {
        asked.push_back(std::string(prompt) + " [" + std::string(text) + "]");
        if (answers.empty())
            return false;
        text = answers.front();
        answers.erase(answers.begin());
        return true;
    }

    std::vector<std::string> answers;
    std::vector<std::string> asked;

private:
    qel_StInstalled<vl_MOneLineTextDialog> mInstalled{this};
};

CItemsDrag FileDrag(const std::string& path)
{
    const std::unique_ptr<qel_CInterchangeFormatData> holder = MakeFileFormatData(path, 0, 0);
    return CItemsDrag({{{qel_FourChar("Qfil"),
                         std::string(static_cast<const char*>(holder->GetData()), static_cast<size_t>(holder->GetSize()))}}});
}

} // namespace

// Title bar across the top, the corral between it and the filter bar one pixel inside the
// frame, the size box hanging from the corral's bottom-right corner; the corral's bottom
// rises by the bar's height while the bar shows.
TEST_F(VlCollectionFrame, LaysOutAroundTheFilterBar)
{
    const qel_CPoint size(300, 180);
    EXPECT_EQ(Text(vl_CCollectionFrame::TitleBarRect(size)), "0,0,300,22");
    EXPECT_EQ(Text(vl_CCollectionFrame::ScrollerRect(size, 0)), "1,23,299,179");
    EXPECT_EQ(Text(vl_CCollectionFrame::ScrollerRect(size, 20)), "1,23,299,159");
    EXPECT_EQ(Text(vl_CCollectionFrame::SizeBoxRect(size, 0)), "299,179,314,194");

    vl_CCollectionFrame& frame = MakeFrame();
    ASSERT_NE(frame.GetScroller(), nullptr);
    ASSERT_NE(frame.GetCorralView(), nullptr);
    EXPECT_EQ(Text(frame.GetScroller()->GetFrameInSuper()), "1,23,299,179");
    EXPECT_EQ(frame.GetScroller()->GetScrolledView(), frame.GetCorralView());

    // The size box is the resize corner; beside it, and on a collapsed frame, nothing.
    struct Row {
        const char* name;
        qel_CPoint point;
        int32_t part;
    };
    const Row rows[] = {{"the box's top-left pixel", {299, 179}, 8},
                        {"its last pixel", {313, 193}, 8},
                        {"just left of it", {298, 185}, 0},
                        {"just below it", {305, 194}, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(frame.GetHandlePartAt(row.point), row.part);
    }
    frame.Collapse();
    EXPECT_EQ(frame.GetHandlePartAt(qel_CPoint(299, 179)), 0);
}

// Ten cases, three selected, seven passing the filter and four attributes give the four
// numbers in their places; the text follows a change of the selection while it shows.
TEST_F(VlCollectionFrame, ShowsTheCollectionsCountsInTheStatusLine)
{
    CStatusRecorder status;
    vl_CCollectionFrame& frame = MakeFrame();
    AddCases(10);
    for (const char* name : {"y", "z", "w"}) {
        vl_CAttributeReference ref;
        Collection().AddAttribute(ref, name, 0);
    }
    Select({0, 4, 9});
    vl_CCaseDataFilter& filter = component->GetCollectionContent()->GetFilter();
    auto formula = std::make_unique<vl_CFilterFormula>();
    ASSERT_EQ(formula->GetFormula().TypeTextClassic("x<7"), 0);
    filter.SetFilterOn(true);
    filter.SetFormula(std::move(formula));
    ASSERT_EQ(filter.GetCaseCount(), 7);

    EXPECT_TRUE(frame.UpdateStatusText(qel_CPoint(50, 50)));
    EXPECT_EQ(status.shown, "Cases: 10    Selected: 3    Filtered: 7    Attributes: 4");
    Collection().SelectCases(5, true, 1);
    EXPECT_EQ(status.shown, "Cases: 10    Selected: 4    Filtered: 7    Attributes: 4");
}

// A frame whose collection has gone shows nothing and says so.
TEST_F(VlCollectionFrame, ShowsNoCountsWithoutACollection)
{
    CStatusRecorder status;
    vl_CCollectionFrame frame(window.get());
    qel_CString text = "kept";
    EXPECT_FALSE(frame.GetStatusText(text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(frame.UpdateStatusText(qel_CPoint(0, 0)));
    EXPECT_EQ(status.shown, "");
}

// The click rule. Four cases stand in the first grid row (x 32, 88, 144, 200; y 24), each
// a 16-pixel icon centred on its place over the caption "a case"; the icon's art is opaque
// in its left half only, and clicks hit the art, not the icon's square.
TEST_F(VlCollectionFrame, SelectsCasesByClicking)
{
    vl_CCollectionFrame& frame = MakeFrame();
    AddCases(4);
    vl_CCorralView& corral = *frame.GetCorralView();
    // Icon 136..152 by 16..32; the caption's box reaches 36 to the right and 20 below.
    ASSERT_EQ(Text(corral.GetCases().GetCaseBounds(2)), "136,16,180,44");
    struct Row {
        const char* name;
        std::vector<int32_t> before;
        double x; // y is 30
        bool extend;
        std::vector<int32_t> after;
        bool dragMayFollow;
    };
    const Row rows[] = {
        {"plain click on an unselected case selects only it", {0, 3}, 140, false, {2}, true},
        {"plain click on one of a group keeps the group", {0, 2, 3}, 140, false, {0, 2, 3}, true},
        {"extending click on a selected case deselects it", {0, 2}, 140, true, {0}, false},
        {"extending click on an unselected case adds it", {0}, 140, true, {0, 2}, true},
        {"plain click on empty space clears", {1, 2}, 300, false, {}, false},
        {"extending click on empty space keeps", {1, 2}, 300, true, {1, 2}, false},
        {"the right edge is outside the icon", {}, 96, false, {}, false},
        {"the icon's clear half lets the click through", {2}, 150, false, {}, false},
        {"the left edge is inside", {}, 80, false, {1}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Select(row.before);
        EXPECT_EQ(corral.SelectOnClick(qel_CPoint(row.x, 30), row.extend), row.dragMayFollow);
        EXPECT_EQ(Selected(), row.after);
    }
}

// A plain marquee selects exactly the cases it covers and lets go of those it uncovers; a
// toggling marquee inverts the cases it covers and gives back their state when it
// uncovers them. Cases 0 to 3 in the first grid row.
TEST_F(VlCollectionFrame, SelectsCasesWithTheMarquee)
{
    vl_CCollectionFrame& frame = MakeFrame();
    AddCases(4);
    vl_CCorralView& corral = *frame.GetCorralView();
    {
        Select({});
        vl_CCorralSelectionMarquee marquee(corral, Collection(), false, corral.GetCases());
        marquee.UpdateSelection(qel_CRect(70, 10, 150, 40)); // over cases 1 and 2
        EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2}));
        marquee.UpdateSelection(qel_CRect(70, 10, 120, 40)); // case 2 uncovered
        EXPECT_EQ(Selected(), (std::vector<int32_t>{1}));
    }
    {
        Select({1, 3});
        vl_CCorralSelectionMarquee marquee(corral, Collection(), true, corral.GetCases());
        marquee.UpdateSelection(qel_CRect(70, 10, 150, 40));
        EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 3}));
        marquee.UpdateSelection(qel_CRect(300, 10, 310, 40)); // nothing covered
        EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 3}));
    }
}

// The image rectangle holds every case with 16 to spare left, above and below, never less
// than the origin; the right edge gets no margin. A case covers 8 left of and above its
// place (half its icon), 36 right of it and 20 below it (the caption).
TEST_F(VlCollectionFrame, SizesTheImageOverTheIcons)
{
    vl_CCollectionFrame& frame = MakeFrame();
    AddCases(2);
    vl_CCorralView& corral = *frame.GetCorralView();
    struct Row {
        const char* name;
        qel_CPoint first, second; // the cases' places
        const char* image;
    };
    const Row rows[] = {
        {"cases from (40, 30) to (200, 120)", {48, 38}, {164, 100}, "0,0,200,136"},
        {"a case reaching to x = 5", {13, 38}, {164, 100}, "-11,0,200,136"},
        {"a case above the top", {48, 4}, {164, 100}, "0,-20,200,136"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        corral.GetCaseOrigins().SetOrigin(0, row.first);
        corral.GetCaseOrigins().SetOrigin(1, row.second);
        Collection().NotifyStructureChanged();
        EXPECT_EQ(Text(corral.GetImageRect()), row.image);
    }
}

// New cases take the grid cells after the last one occupied, and removing cases takes
// their places with them.
TEST_F(VlCollectionFrame, PlacesNewCasesOnTheGrid)
{
    vl_CCollectionFrame& frame = MakeFrame();
    AddCases(6);
    const vl_MCaseOrigins& origins = frame.GetCorralView()->GetCaseOrigins();
    ASSERT_EQ(origins.GetCaseCount(), 6);
    EXPECT_EQ(Text(origins.GetOrigin(4)), "256,24");
    EXPECT_EQ(Text(origins.GetOrigin(5)), "32,68");
    Collection().RemoveCases(0, 2);
    ASSERT_EQ(origins.GetCaseCount(), 4);
    EXPECT_EQ(origins.GetOrigin(0).x, 144);
}

// Deleting scattered cases and undoing it puts every case back where it stood, whatever the
// grid would say; redoing and undoing again does the same. New cases added afterwards go
// after the last occupied cell.
TEST_F(VlCollectionFrame, UndoneDeletionsKeepTheCasesPlaces)
{
    vl_CCollectionFrame& frame = MakeFrame();
    AddCases(5);
    vl_MCaseOrigins& origins = frame.GetCorralView()->GetCaseOrigins();
    const std::vector<std::string> places = {"40,30", "212,96", "5,140", "150,61", "90,118"};
    const std::vector<qel_CPoint> points = {{40, 30}, {212, 96}, {5, 140}, {150, 61}, {90, 118}};
    for (int32_t i = 0; i < 5; ++i)
        origins.SetOrigin(i, points[static_cast<size_t>(i)]);
    qel_CIndexSet doomed;
    doomed.Add(1);
    doomed.Add(3);
    ASSERT_TRUE((new vl_CDeleteCasesCommand(component, Collection(), doomed, 0))->Do(true));
    ASSERT_EQ(Collection().GetCaseCount(), 3);
    EXPECT_EQ(Text(origins.GetOrigin(1)), places[2]);
    const auto expectAllBack = [&] {
        ASSERT_EQ(Collection().GetCaseCount(), 5);
        for (int32_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Text(origins.GetOrigin(i)), places[static_cast<size_t>(i)]);
        }
    };
    document.GetUndoHistory().Undo();
    expectAllBack();
    document.GetUndoHistory().Redo();
    EXPECT_EQ(Text(origins.GetOrigin(2)), places[4]);
    document.GetUndoHistory().Undo();
    expectAllBack();
    // The lowest case, at (5, 140), occupies cell (32, 156); the next cell follows it.
    AddCases(1);
    EXPECT_EQ(Text(origins.GetOrigin(5)), "88,156");
}

// A case moved in the box keeps its place through undo and redo of the move, and the
// places travel with the saved collection: a collection read back has them, and a box made
// over it leaves them as they were.
TEST_F(VlCollectionFrame, KeepsCasePlacesInTheSavedCollection)
{
    vl_CCollectionFrame& frame = MakeFrame();
    AddCases(3);
    vl_MCaseOrigins& origins = frame.GetCorralView()->GetCaseOrigins();
    qel_CIndexSet moved;
    moved.Add(1);
    ASSERT_TRUE(
        (new vl_CMoveCasesCommand(component, Collection(), &origins, moved, qel_CPoint(30, 50)))->Do(true));
    EXPECT_EQ(Text(origins.GetOrigin(1)), "118,74");
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Text(origins.GetOrigin(1)), "88,24");
    document.GetUndoHistory().Redo();
    EXPECT_EQ(Text(origins.GetOrigin(1)), "118,74");

    vl_CCollection copy;
    const qel_Bytes bytes = qel_WrittenBytes(Collection());
    ASSERT_EQ(qel_ReadObject(copy, bytes), static_cast<int32_t>(bytes.size()));
    vl_CCollectionAppearances read(copy);
    ASSERT_EQ(copy.GetCaseCount(), 3);
    read.PlaceUnplacedCases(0, 3);
    const char* expected[] = {"32,24", "118,74", "144,24"};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Text(read.GetOrigin(i)), expected[i]);
        EXPECT_EQ(read.GetCaptionText(i), "a case");
    }
}

// After a change the box marks for redrawing only the areas of the cases that changed:
// a newly selected case's own area, and the old and new areas of a moved case; drawn
// again, the selected case stands on the highlight.
TEST_F(VlCollectionFrame, RedrawsOnlyTheCasesThatChange)
{
    vl_CCollectionFrame& frame = MakeFrame();
    AddCases(4);
    vl_CCorralView& corral = *frame.GetCorralView();
    window->UpdateNow();
    ASSERT_TRUE(window->GetUpdateRegion().IsEmpty());
    const auto drawnArea = [&](int32_t i) {
        for (const vl_CCaseAppearance& record : corral.GetVisibleCases().GetLive())
            if (record.GetCaseIndex() == i)
                return corral.LocalToCanvas(record.GetBounds());
        return qel_CRect();
    };
    const auto whole = [](qel_CRect r) {
        return qel_CRect(std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom));
    };

    const qel_CRect second = drawnArea(2);
    ASSERT_FALSE(second.IsEmpty());
    Select({2});
    EXPECT_EQ(Text(window->GetUpdateRegion().GetBounds()), Text(whole(second)));
    window->UpdateNow();
    const qel_CColor hilite = GetColorScheme().GetHiliteColor();
    EXPECT_EQ(window->Port().GetPixel(static_cast<int32_t>(second.left) + 1, static_cast<int32_t>(second.top) + 1),
              hilite);
    const qel_CRect first = drawnArea(1);
    EXPECT_FALSE(window->Port().GetPixel(static_cast<int32_t>(first.left) + 1,
                                         static_cast<int32_t>(first.top) + 1) == hilite);

    const qel_CRect before = drawnArea(0);
    qel_CIndexSet moved;
    moved.Add(0);
    ASSERT_TRUE((new vl_CMoveCasesCommand(component, Collection(), &corral.GetCaseOrigins(), moved,
                                          qel_CPoint(0, 60)))
                    ->Do(true));
    qel_CRect both = before;
    both.Union(drawnArea(0));
    EXPECT_EQ(Text(window->GetUpdateRegion().GetBounds()), Text(whole(both)));
}

// Collapsed, the box shows the empty collection's icon until cases arrive, then the full
// one, and the empty one again when the last case goes.
TEST_F(VlCollectionFrame, ShowsTheCollectionIconWhileCollapsed)
{
    icons.source.known[257] = 0xFFFFFF;
    icons.source.known[258] = 0x000000;
    vl_CCollectionFrame& frame = MakeFrame();
    frame.Collapse();
    auto* face = dynamic_cast<vl_CCollapsedCollectionView*>(frame.GetCollapsedView());
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->GetAppearanceView(), nullptr);
    EXPECT_EQ(face->GetAppearanceView()->GetIcon().GetResourceID(), 257);
    AddCases(2);
    EXPECT_EQ(face->GetAppearanceView()->GetIcon().GetResourceID(), 258);
    Collection().RemoveCases(0, 2);
    EXPECT_EQ(face->GetAppearanceView()->GetIcon().GetResourceID(), 257);
}

// Cases dropped on the corral: from another box of the document they are inserted with
// their arrangement kept, from this corral they move by the mouse's offset, and from
// another document they are refused. Three cases stand in the first grid row.
TEST_F(VlCollectionFrame, TakesDroppedCasesFromTheSameDocumentOnly)
{
    vl_CCollectionFrame& frame = MakeFrame();
    AddCases(3);
    vl_CCorralView& corral = *frame.GetCorralView();
    // Two cases of another collection, dragged from (32, 24) in their box.
    vl_CCollection other;
    vl_CAttributeReference x;
    other.AddAttribute(x, "x", 0);
    other.InsertCases(0, 2, 0);
    other.SetNumber(0, x, 50);
    other.SetNumber(1, x, 51);
    qel_CIndexSet both;
    both.SetToRange(2);
    const qel_Bytes cases = qel_WrittenBytes(vl_CCollectionCases(other.GetCases(), both));
    qel_SDragSourceRecord here;
    corral.GetTargetRecord(here);
    here.SetMouseState(0, 24, 32);
    const auto drag = [&](const qel_SDragSourceRecord& record) {
        const auto bytes = record.ToBytes();
        return CItemsDrag({{{qel_FourChar("DCol"), std::string(cases.begin(), cases.end())},
                            {qel_FourChar("Qdrg"), std::string(bytes.begin(), bytes.end())}}});
    };
    const qel_CPoint dropAt = corral.LocalToCanvas(qel_CPoint(132, 124));

    qel_SDragSourceRecord otherDocument = here;
    otherDocument.component += 1;
    CItemsDrag foreign = drag(otherDocument);
    EXPECT_FALSE(corral.CanAcceptDrag(foreign));

    qel_SDragSourceRecord otherBox = here;
    otherBox.frame += 1;
    otherBox.view += 1;
    CItemsDrag fromBox = drag(otherBox);
    ASSERT_TRUE(corral.CanAcceptDrag(fromBox));
    ASSERT_TRUE(corral.ReceiveDrag(fromBox, dropAt));
    ASSERT_EQ(Collection().GetCaseCount(), 5);
    vl_CAttributeReference ours;
    ASSERT_TRUE(Collection().FindAttribute("x", ours, false));
    EXPECT_EQ(Collection().GetNumber(3, ours), 50);
    EXPECT_EQ(Collection().GetNumber(4, ours), 51);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{3, 4}));

    // A selected case dragged within the corral moves by the drop's offset.
    const qel_CPoint before = corral.GetCaseOrigins().GetOrigin(0);
    Select({0});
    CItemsDrag within = drag(here);
    ASSERT_TRUE(corral.ReceiveDrag(within, dropAt));
    EXPECT_EQ(Collection().GetCaseCount(), 5);
    EXPECT_EQ(corral.GetCaseOrigins().GetOrigin(0).x, before.x + 100);
    EXPECT_EQ(corral.GetCaseOrigins().GetOrigin(0).y, before.y + 100);
}

// Cases dragged from one box to another box of the document are copied there and leave
// their own box when the drag ends, as one undo step with the drop.
TEST_F(VlCollectionFrame, MovesCasesDraggedToAnotherBox)
{
    vl_CCollectionFrame& source = MakeFrame();
    AddCases(3);
    Select({1, 2});
    auto* second = static_cast<vl_CCollectionComponent*>(
        document.AddNewComponent(std::make_unique<vl_CCollectionComponent>(&document)));
    second->Initialize();
    CTestWindow otherWindow(320, 200);
    auto made = std::make_unique<vl_CCollectionFrame>(second, &otherWindow, qel_CRect(0, 0, 300, 180));
    vl_CCollectionFrame& target = *made;
    otherWindow.AdoptFrameView(std::move(made));
    target.FinishCreate();

    // The drag as the source corral writes it.
    vl_CCorralView& from = *source.GetCorralView();
    qel_CDragReference dragged;
    from.DragWillStart(dragged);
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    from.WriteFormat(stream, qel_FourChar("DCol"));
    qel_SDragSourceRecord record;
    from.GetTargetRecord(record);
    const auto recordBytes = record.ToBytes();
    CItemsDrag drag({{{qel_FourChar("DCol"), std::string(sink.GetBytes().begin(), sink.GetBytes().end())},
                      {qel_FourChar("Qdrg"), std::string(recordBytes.begin(), recordBytes.end())}}});

    vl_CCorralView& to = *target.GetCorralView();
    ASSERT_TRUE(to.CanAcceptDrag(drag));
    ASSERT_TRUE(to.ReceiveDrag(drag, to.LocalToCanvas(qel_CPoint(100, 100))));
    from.DragEnded(dragged, true);
    vl_CCollection& copies = second->GetCollectionContent()->GetCollection();
    vl_CAttributeReference x;
    ASSERT_TRUE(copies.FindAttribute("x", x, false));
    ASSERT_EQ(copies.GetCaseCount(), 2);
    EXPECT_EQ(copies.GetNumber(0, x), 1);
    EXPECT_EQ(copies.GetNumber(1, x), 2);
    EXPECT_EQ(Collection().GetCaseCount(), 1);
    qel_CString undo, redo;
    document.GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo Drag Cases");
}

// A drag of cases shows the icon of the case it started on, held where the mouse pressed
// it: case 2's 16-pixel icon spans 136..152 by 16..32. A drag that starts off every case's
// art (the icon's clear half, empty space) shows no picture of its own.
TEST_F(VlCollectionFrame, DragsShowTheIconOfTheCaseUnderTheMouse)
{
    vl_CCollectionFrame& frame = MakeFrame();
    AddCases(4);
    Select({1, 2});
    vl_CCorralView& corral = *frame.GetCorralView();
    const struct {
        const char* name;
        qel_CPoint pressed;
        bool image;
        qel_CPoint hotSpot;
    } rows[] = {
        {"on case 2's art", {140, 30}, true, {4, 14}},
        {"on case 1's art, its left edge", {80, 20}, true, {0, 4}},
        {"the clear half of case 2's icon", {150, 30}, false, {}},
        {"empty space", {300, 150}, false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        qel_SEventRecord down{};
        const qel_CPoint canvas = corral.LocalToCanvas(row.pressed);
        down.whereH = static_cast<int16_t>(canvas.x);
        down.whereV = static_cast<int16_t>(canvas.y);
        const qel_CMouseEvent event(kEventMouseDown, down, window.get(), 1);
        qel_SDragSourceRecord record;
        corral.GetDragSourceRecord(event, record);
        qel_CDragReference drag;
        corral.DragWillStart(drag);
        ASSERT_EQ(drag.GetImage() != nullptr, row.image);
        if (row.image) {
            EXPECT_EQ(drag.GetImage()->width, 16);
            EXPECT_EQ(drag.GetImage()->height, 16);
            EXPECT_EQ(drag.GetImage()->hotSpot.x, row.hotSpot.x);
            EXPECT_EQ(drag.GetImage()->hotSpot.y, row.hotSpot.y);
            // The icon's art: opaque gold in its left half, clear in its right.
            EXPECT_EQ(drag.GetImage()->pixels[0] >> 24, 0xFFu);
            EXPECT_EQ(drag.GetImage()->pixels[15] >> 24, 0u);
        }
        corral.DragEnded(drag, false);
    }
}

// A collection with a formula offers "Rerandomize" on its title bar; pressing it computes
// every case again, unless the collection's values are locked.
TEST_F(VlCollectionFrame, TitleButtonRecomputesUnlessValuesAreLocked)
{
    vl_CollectionTest::RegisterFunctions();
    // Registering the functions installs the formula texts; the lists the box needs come
    // back.
    vl_CStringListsScope titles{{519, 577, 578, 580, 514, 1169}};
    vl_CCollectionFrame& frame = MakeFrame();
    AddCases(4);
    qel_CString title = "none";
    EXPECT_FALSE(frame.GetActionTitle(title));
    EXPECT_EQ(title, "");
    vl_CollectionTest::SetAttributeFormula(Collection(), "t", "tally(x)");
    ASSERT_TRUE(frame.GetActionTitle(title));
    EXPECT_EQ(title, "Rerandomize");

    const vl_CAttributeReference t = vl_CollectionTest::FindAttribute(Collection(), "t");
    const auto computeAll = [&] {
        for (int32_t i = 0; i < Collection().GetCaseCount(); ++i)
            Collection().GetNumber(i, t);
    };
    computeAll();
    qel_CNotification pressed(qel_FourChar("VwCh"));
    struct Row {
        const char* name;
        uint32_t lockFlags;
        int64_t computed;
    };
    const Row rows[] = {{"unlocked", 0, 4}, {"values locked", vl_CCollection::kLockValuesFlag, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Collection().SetLockFlags(row.lockFlags);
        const int64_t before = vl_CollectionTest::TallyCalls();
        frame.ReceiveNotification(pressed);
        computeAll();
        EXPECT_EQ(vl_CollectionTest::TallyCalls() - before, row.computed);
    }
}

// Text dropped on the box is imported into its collection once the drag is over, up to its
// first zero byte, as an undoable step of the component; a "file:" URL imports that file,
// a web address what is there.
// Text without importable data says so.
TEST_F(VlCollectionFrame, ImportsDroppedTextAfterTheDrag)
{
    vl_CStringListsScope alertTexts{{519, 577, 578, 579, 580, 581, 514, 1169}, {21517, 21518}};
    CAlertRecorder alerts;
    vl_CCollectionFrame& frame = MakeFrame();
    CRecordingImports imports(Collection());
    CRecordingWebImports web(imports.calls);
    struct Row {
        const char* name;
        std::string text;
        bool importable;
        std::vector<std::string> calls;
        std::vector<std::string> alerts;
    };
    const Row rows[] = {
        {"cases as text", "x\ty\r1\t2\r", true, {"text x\ty\r1\t2\r"}, {}},
        {"text cut at a zero byte", std::string("a\rb\0c", 5), true, {"text a\rb"}, {}},
        {"no importable data", "   ", false, {"text    "}, {"note: No importable data found."}},
        {"a file URL", "file:///tmp/some%20cases.txt", true, {"file /tmp/some cases.txt"}, {}},
        {"a web address", " HTTPS://example.org/my%20cases.txt\r\n", true,
         {"web HTTPS://example.org/my%20cases.txt"}, {}},
        {"an address and more text", "http://example.org/a.txt more", true, {"text http://example.org/a.txt more"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        imports.calls.clear();
        imports.answer = row.importable;
        alerts.alerts.clear();
        CItemsDrag drag({{{qel_FourChar("Qtxt"), row.text}}});
        ASSERT_TRUE(frame.CanAcceptAllItems(drag));
        frame.ReceiveDrag(drag, qel_CPoint(50, 50));
        EXPECT_TRUE(imports.calls.empty()) << "nothing happens inside the drag";
        RunDeferredCallbacks();
        EXPECT_EQ(imports.calls, row.calls);
        EXPECT_EQ(alerts.alerts, row.alerts);
    }
}

// One dropped file: text files and the files that shortcuts name, local or on the web,
// are imported; any other file is refused with the alert; a file that cannot be
// read or is too long says why.
TEST_F(VlCollectionFrame, ImportsDroppedTextFilesAndRefusesOthers)
{
    vl_CStringListsScope alertTexts{{519, 577, 578, 579, 580, 581, 514, 1169}, {21517, 21518}};
    CAlertRecorder alerts;
    vl_CCollectionFrame& frame = MakeFrame();
    CRecordingImports imports(Collection());
    CRecordingWebImports webImports(imports.calls);
    const CScratchFolder folder;
    const std::string text = folder.Write("cases.txt", "x\r1\r");
    const std::string upper = folder.Write("MORE.CSV", "x,y\r1,2\r");
    const std::string spaced = folder.Write("some cases.txt", "x\r1\r");
    const std::string local =
        folder.Write("local.url", "[InternetShortcut]\r\nURL=file://" + folder.Path() + "/some%20cases.txt\r\n");
    const std::string web = folder.Write("web.url", "[InternetShortcut]\r\nURL=http://example.org/cases.txt\r\n");
    const std::string picture = folder.Write("picture.pdf", "%PDF-1.4");
    const std::string unreadable = folder.Write("unreadable.txt", "x\r1\r");
    const std::string huge = folder.Write("huge.csv", "x\r1\r");
    const std::string refused =
        "note: This file could not be imported.\nCollections accept drops of files\nthat end in .url or .txt";
    struct Row {
        const char* name;
        std::string path;
        std::vector<std::string> calls;
        std::vector<std::string> alerts;
    };
    const Row rows[] = {
        {"a text file", text, {"file " + text}, {}},
        {"a comma-separated file, in capitals", upper, {"file " + upper}, {}},
        {"a shortcut to a local file", local, {"file " + spaced}, {}},
        {"a shortcut to the web", web, {"web http://example.org/cases.txt"}, {}},
        {"another kind of file", picture, {}, {refused}},
        {"a file that cannot be read", unreadable, {"file " + unreadable},
         {"stop: The file " + unreadable + " could not be read: Permission denied"}},
        {"a file too long to import", huge, {"file " + huge},
         {"stop: The file " + huge + " holds 70000000 bytes; at most 67108864 can be imported."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        imports.calls.clear();
        alerts.alerts.clear();
        CItemsDrag drag = FileDrag(row.path);
        ASSERT_TRUE(frame.CanAcceptAllItems(drag));
        frame.ReceiveDrag(drag, qel_CPoint(50, 50));
        EXPECT_EQ(imports.calls, row.calls);
        EXPECT_EQ(alerts.alerts, row.alerts);
    }
}

// The box refuses dragged attributes, and its collection's own data-source reference coming
// from this very box; a format of the drop handlers is taken only where its handler takes
// it: here, only while the collection has no cases.
TEST_F(VlCollectionFrame, TakesHandlerFormatsOnlyWhereTheHandlerAccepts)
{
    vl_CCollectionFrame& frame = MakeFrame();
    const qel_FourCC source = qel_FourChar("DCrf");
    vl_CCollectionDropHandler::ClearRegistry();
    ASSERT_TRUE(vl_CCollectionDropHandler::Register(
        std::make_shared<vl_CCollectionDropHandler>(source, false, true, qel_FourChar("SIsa"))));
    qel_SDragSourceRecord here;
    frame.GetTargetRecord(here);
    qel_SDragSourceRecord elsewhere = here;
    elsewhere.frame += 1;
    const auto drag = [&](qel_FourCC format, const qel_SDragSourceRecord& record) {
        const auto bytes = record.ToBytes();
        return CItemsDrag(
            {{{format, "reference"}, {qel_FourChar("Qdrg"), std::string(bytes.begin(), bytes.end())}}});
    };

    CItemsDrag attribute = drag(qel_FourChar("DCar"), elsewhere);
    EXPECT_FALSE(frame.CanAcceptAllItems(attribute));
    CItemsDrag own = drag(source, here);
    EXPECT_FALSE(frame.CanAcceptDrag(own));
    CItemsDrag other = drag(source, elsewhere);
    EXPECT_TRUE(frame.CanAcceptDrag(other));
    EXPECT_TRUE(frame.CanAcceptAllItems(other)) << "an empty ordinary collection";
    AddCases(1);
    EXPECT_FALSE(frame.CanAcceptAllItems(other)) << "a collection with cases";
    vl_CCollectionDropHandler::ClearRegistry();
}

// An attribute of another collection dragged onto a view of this box relates the two: the
// box's collection gains the other's attributes as lookups by key, one undo step. One
// attribute only, never from the box's own collection or one it derives from, and only on
// a target key the collection has.
TEST_F(VlCollectionFrame, RelatesOnlyAnotherCollectionsAttribute)
{
    vl_CollectionTest::RegisterFunctions();
    vl_CStringListsScope lists{{519, 577, 578, 580, 1408, 514, 1169}};
    vl_CCollectionFrame& frame = MakeFrame();
    Collection().SetName("People");
    vl_CAttributeReference personId;
    Collection().AddAttribute(personId, "PersonID", 0);
    auto* census = static_cast<vl_CCollectionComponent*>(
        document.AddNewComponent(std::make_unique<vl_CCollectionComponent>(&document)));
    census->Initialize();
    vl_CCollection& censusCases = census->GetCollectionContent()->GetCollection();
    censusCases.SetName("Census");
    vl_CAttributeReference id, income;
    censusCases.AddAttribute(id, "ID", 0);
    censusCases.AddAttribute(income, "Income", 0);
    const bdl_CComponentReference fromCensus(census);
    const bdl_CComponentReference fromPeople(component);
    const qel_CView& header = *frame.GetCorralView();

    struct Row {
        const char* name;
        int32_t count;
        bdl_CComponentReference source;
        bool relates;
    };
    const Row rows[] = {
        {"one attribute of another collection", 1, fromCensus, true},
        {"two attributes", 2, fromCensus, false},
        {"no attribute", 0, fromCensus, false},
        {"the box's own collection", 1, fromPeople, false},
        {"no component", 1, bdl_CComponentReference(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_URelateCollections::CanRelateDrop(header, row.count, row.source), row.relates);
        std::unique_ptr<qel_CCommand> refused(
            row.relates ? nullptr : vl_URelateCollections::MakeRelateCommand(header, personId, row.count, row.source, id));
        EXPECT_EQ(refused, nullptr);
    }
    qel_CView loose(nullptr, qel_CRect(0, 0, 10, 10), qel_FourChar("lose"));
    EXPECT_FALSE(vl_URelateCollections::CanRelateDrop(loose, 1, fromCensus)) << "a view outside any box";
    EXPECT_EQ(vl_URelateCollections::MakeRelateCommand(header, income, 1, fromCensus, id), nullptr)
        << "a target key the box's collection lacks";

    qel_CCommand* join = vl_URelateCollections::MakeRelateCommand(header, personId, 1, fromCensus, id);
    ASSERT_NE(join, nullptr);
    join->Do(true);
    vl_CAttributeReference looked;
    ASSERT_TRUE(Collection().FindAttribute("Income", looked, false));
    ASSERT_NE(looked.GetAttribute()->GetFormulaConst(), nullptr);
    // lookupValueByKey("Census","Income","ID",PersonID) in its stored form.
    EXPECT_EQ(std::string(looked.GetAttribute()->GetFormulaConst()->GetText().c_str()),
              vl_URelateCollections::MakeLookupFormulaText("Census", "Income", "ID", "PersonID"));
    qel_CString undo, redo;
    document.GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo Table Join");

    // Once the box's collection takes its cases from the census, relating them would make
    // formulas look themselves up.
    component->GetCollectionContent()->SetSourceComponent(fromCensus);
    EXPECT_FALSE(vl_URelateCollections::CanRelateDrop(header, 1, fromCensus));
}

// The box's frame carries the collection items: New Cases from the menu asks for the
// number and adds the cases on the grid; Tab asks for a new name. Both are undoable.
TEST_F(VlCollectionFrame, AddsCasesFromTheMenuAndRenamesOnTab)
{
    vl_CStringListsScope itemTexts{{519, 577, 578, 580, 644, 1344, 1408, 514, 1169}, {21521, 21522}};
    vl_CCollectionFrame& frame = MakeFrame();
    Collection().SetName("Heights");
    CAnsweringDialog dialog;
    dialog.answers = {"3"};
    ASSERT_TRUE(DeliverCommand(&frame, qel_CMenuEvent(kCmdNewCases, 0, 0, nullptr)));
    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_EQ(dialog.asked[0], "Add Cases to Heights [1]");
    ASSERT_EQ(Collection().GetCaseCount(), 3);
    const vl_MCaseOrigins& origins = frame.GetCorralView()->GetCaseOrigins();
    EXPECT_EQ(Text(origins.GetOrigin(2)), "144,24");
    qel_CString undo, redo;
    document.GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo New Cases");

    dialog.answers = {"Weights"};
    qel_SEventRecord tabKey{};
    tabKey.message = (static_cast<uint32_t>(kKeyTab) << 8) | '\t';
    tabKey.character = '\t';
    EXPECT_TRUE(frame.HandleVirtualKeyDown(qel_CVirtualKeyEvent(kEventVirtualKeyDown, tabKey, window.get())));
    qel_CString name;
    Collection().GetName(name);
    EXPECT_EQ(name, "Weights");
    qel_SEventRecord returnKey = tabKey;
    returnKey.message = (36u << 8) | '\r';
    EXPECT_FALSE(frame.HandleVirtualKeyDown(qel_CVirtualKeyEvent(kEventVirtualKeyDown, returnKey, window.get())));
    document.GetUndoHistory().Undo();
    Collection().GetName(name);
    EXPECT_EQ(name, "Heights");
}

// The box's own Rerandomize, from its menu or its title button, like the page's, leaves
// no undo step over the values it changed.
TEST_F(VlCollectionFrame, RerandomizeClearsTheDocumentsUndoHistory)
{
    vl_CollectionTest::RegisterFunctions();
    vl_CStringListsScope itemTexts{{519, 577, 578, 580, 644, 1344, 1408, 514, 1169}, {21521, 21522}};
    vl_CCollectionFrame& frame = MakeFrame();
    vl_CollectionTest::SetAttributeFormula(Collection(), "t", "tally(x)");
    qel_CNotification pressed(qel_FourChar("VwCh"));
    for (const bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu ? "menu" : "title button");
        CAnsweringDialog dialog;
        dialog.answers = {"3"};
        ASSERT_TRUE(DeliverCommand(&frame, qel_CMenuEvent(kCmdNewCases, 0, 0, nullptr)));
        ASSERT_TRUE(document.GetUndoHistory().CanUndo());
        if (fromMenu) {
            ASSERT_TRUE(DeliverCommand(&frame, qel_CMenuEvent(vl_UCommands::kRerandomize, 0, 0, nullptr)));
        } else {
            frame.ReceiveNotification(pressed);
        }
        EXPECT_FALSE(document.GetUndoHistory().CanUndo());
    }
    EXPECT_EQ(Collection().GetCaseCount(), 6);
}

// A collection imported from the web offers "Import Again" on its title bar and in its
// menu; either downloads the remembered address again, replacing the cases, as an undoable
// import that leaves the earlier undo steps in place. A web address dropped on the box
// becomes its origin.
TEST_F(VlCollectionFrame, ImportsAgainFromTheAddressItCameFrom)
{
    vl_CStringListsScope itemTexts{{518, 519, 577, 578, 580, 581, 644, 1344, 1408, 514, 1169}, {21521, 21522}};
    vl_CCollectionFrame& frame = MakeFrame();
    CRecordingImports imports(Collection());
    CRecordingWebImports web(imports.calls);
    CItemsDrag drag({{{qel_FourChar("Qtxt"), "http://example.org/cases.txt"}}});
    frame.ReceiveDrag(drag, qel_CPoint(50, 50));
    RunDeferredCallbacks();
    EXPECT_EQ(imports.calls, std::vector<std::string>{"web http://example.org/cases.txt"});
    auto* origin = dynamic_cast<vl_CInternetImportOrigin*>(&component->GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->GetURL().GetURLString(), "http://example.org/cases.txt");
    qel_CString title;
    ASSERT_TRUE(frame.GetActionTitle(title));
    EXPECT_EQ(title, "Import Again");

    qel_CNotification pressed(qel_FourChar("VwCh"));
    for (const bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu ? "menu" : "title button");
        imports.calls.clear();
        ASSERT_TRUE(document.GetUndoHistory().CanUndo());
        if (fromMenu)
            ASSERT_TRUE(DeliverCommand(&frame, qel_CMenuEvent(vl_UCommands::kRerandomize, 0, 0, nullptr)));
        else
            frame.ReceiveNotification(pressed);
        EXPECT_EQ(imports.calls, std::vector<std::string>{"web (replacing) http://example.org/cases.txt"});
        EXPECT_TRUE(document.GetUndoHistory().CanUndo());
    }
}

// The box's own Import From URL asks for a location, starting from the one last imported
// from, and imports into the box's collection, which remembers the location as its origin.
// A cancelled prompt asks for nothing; a read-only collection offers no import.
TEST_F(VlCollectionFrame, ImportsFromAnAskedLocationIntoItsCollection)
{
    vl_CStringListsScope itemTexts{{518, 519, 577, 578, 580, 581, 514, 1169}, {21530}};
    vl_CCollectionFrame& frame = MakeFrame();
    CRecordingImports imports(Collection());
    CRecordingWebImports web(imports.calls);
    CAnsweringDialog dialog;
    vl_CInternetImportOrigin::RememberedLocation() = "http://";
    const qel_CMenuEvent importURL(vl_CImportInternetFileHandler::kCommand, 0, 0, nullptr);

    ASSERT_TRUE(DeliverCommand(&frame, importURL));
    EXPECT_EQ(dialog.asked, std::vector<std::string>{"Enter Internet Location [http://]"});
    EXPECT_TRUE(imports.calls.empty());

    dialog.answers = {"example.org/heights.txt"};
    ASSERT_TRUE(DeliverCommand(&frame, importURL));
    EXPECT_EQ(imports.calls, std::vector<std::string>{"web http://example.org/heights.txt"});
    auto* origin = dynamic_cast<vl_CInternetImportOrigin*>(&component->GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->GetURL().GetURLString(), "http://example.org/heights.txt");
    dialog.asked.clear();
    ASSERT_TRUE(DeliverCommand(&frame, importURL));
    EXPECT_EQ(dialog.asked, std::vector<std::string>{"Enter Internet Location [http://example.org/heights.txt]"});

    Collection().SetLockFlags(vl_CCollection::kLockValuesFlag);
    qel_CMenu menu(1, "Collection");
    menu.InsertItem(0, "Import From &URL...", vl_CImportInternetFileHandler::kCommand);
    qel_CTempMenuBar bar(menu);
    DeliverUpdateMenus(&frame, &bar, true);
    EXPECT_FALSE(menu.IsItemEnabled(0));
    Collection().SetLockFlags(0);
    DeliverUpdateMenus(&frame, &bar, true);
    EXPECT_TRUE(menu.IsItemEnabled(0));
}

// The box's menu handler keeps the Import submenu enabled while the collection's values
// may change, and disabled once they are locked.
TEST_F(VlCollectionFrame, EnablesImportUnlessValuesAreLocked)
{
    vl_CCollectionFrame& frame = MakeFrame();
    qel_CMenu menu(1, "Collection");
    menu.InsertItem(0, "&Import", vl_CCollectionMenuHandler::kImportSubmenu);
    qel_CTempMenuBar bar(menu);
    struct Row {
        const char* name;
        uint32_t lockFlags;
        bool enabled;
    };
    const Row rows[] = {{"unlocked", 0, true},
                        {"values locked", vl_CCollection::kLockValuesFlag, false},
                        {"only graph edits locked", 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Collection().SetLockFlags(row.lockFlags);
        bar.DisableAllItems();
        DeliverUpdateMenus(&frame, &bar, true);
        EXPECT_EQ(menu.IsItemEnabled(0), row.enabled);
    }
}

// Answers the import dialog with the path it is given; an empty path cancels.
class CAnsweringChooser : public vl_MImportFileChooser {
public:
    bool CanChoose() const override { return true; }
    bool ChooseImportFile(qel_CString& path) override
    {
        ++asked;
        path = answer;
        return !answer.empty();
    }
    qel_CString answer;
    int asked = 0;
};

// The box's Import From File imports the chosen file into its own collection: offered
// while its values may change and a file can be asked for; a cancelled dialog imports
// nothing; a file that does not import says so by name.
TEST_F(VlCollectionFrame, ImportsTheChosenFileIntoItsCollection)
{
    vl_CStringListsScope alertTexts{{519, 577, 578, 579, 580, 581, 514, 1169}, {21512}};
    vl_CCollectionFrame& frame = MakeFrame();
    qel_CMenu menu(1, "File");
    menu.InsertItem(0, "Import From &File...", vl_CImportCollectionFileHandler::kCommand);
    qel_CTempMenuBar bar(menu);
    const struct {
        const char* name;
        bool chooser;
        uint32_t lockFlags;
        const char* chosen;
        bool answer;
        std::vector<std::string> calls;
        std::vector<std::string> alerts;
    } rows[] = {
        {"without a dialog", false, 0, "/data/a.txt", true, {}, {}},
        {"values locked", true, vl_CCollection::kLockValuesFlag, "/data/a.txt", true, {}, {}},
        {"a file that imports", true, 0, "/data/a.dat", true, {"file /data/a.dat"}, {}},
        {"the dialog cancelled", true, 0, "", true, {}, {}},
        {"a file without cases", true, 0, "/data/empty.txt", false, {"file /data/empty.txt"},
         {"stop: Cannot import from empty.txt"}},
        {"an unreadable file", true, 0, "/data/unreadable.txt", true, {"file /data/unreadable.txt"},
         {"stop: Cannot import from unreadable.txt"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CAlertRecorder alerts;
        CRecordingImports imports(Collection());
        imports.answer = row.answer;
        CAnsweringChooser chooser;
        chooser.answer = row.chosen;
        qel_StInstalled<vl_MImportFileChooser> installed(row.chooser ? &chooser : nullptr);
        Collection().SetLockFlags(row.lockFlags);
        bar.DisableAllItems();
        DeliverUpdateMenus(&frame, &bar, true);
        const bool enabled = row.chooser && row.lockFlags == 0;
        EXPECT_EQ(menu.IsItemEnabled(0), enabled);
        DeliverCommand(&frame, qel_CMenuEvent(vl_CImportCollectionFileHandler::kCommand, 0, 0, nullptr));
        EXPECT_EQ(chooser.asked, enabled ? 1 : 0);
        EXPECT_EQ(imports.calls, row.calls);
        EXPECT_EQ(alerts.alerts, row.alerts);
        // A file that imported is the collection's origin from now on, to import again.
        const auto* origin = dynamic_cast<const vl_CTextFileImportOrigin*>(&frame.GetCollectionContent()->GetOrigin());
        const bool imported = !row.calls.empty() && row.alerts.empty();
        EXPECT_EQ(origin != nullptr, imported);
        if (origin != nullptr && imported) {
            EXPECT_EQ(std::string(origin->GetSourcePath()), row.chosen);
        }
        frame.GetCollectionContent()->SetOrigin(
            std::make_unique<vl_CDefaultCollectionOrigin>(&frame.GetCollectionContent()->GetCollection()));
    }
}

// Notes the exports asked for, as "<collection>: <name>".
class CRecordingExport : public vl_MCollectionExport {
public:
    bool CanExport() const override { return canExport; }
    bool ExportCollection(vl_CCollection& collection, const qel_CString& name) override
    {
        qel_CString shown;
        collection.GetName(shown);
        asked.push_back(std::string(shown) + ": " + std::string(name));
        return true;
    }
    bool canExport = true;
    std::vector<std::string> asked;
};

// The box's Export Collection item is offered where exports can be made and hands the
// collection, under its name, to the export service; the document keeps no undo step.
TEST_F(VlCollectionFrame, ExportsItsCollectionThroughTheExportService)
{
    vl_CCollectionFrame& frame = MakeFrame();
    Collection().SetName("Heights");
    AddCases(2);
    qel_CMenu menu(1, "File");
    menu.InsertItem(0, "&Export Collection...", vl_CExportCollectionHandler::kCommand);
    qel_CTempMenuBar bar(menu);
    const struct {
        const char* name;
        bool installed;
        bool canExport;
        bool enabled;
    } rows[] = {
        {"without an export service", false, false, false},
        {"a service that cannot export", true, false, false},
        {"a service that exports", true, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CRecordingExport service;
        service.canExport = row.canExport;
        qel_StInstalled<vl_MCollectionExport> installed(row.installed ? &service : nullptr);
        bar.DisableAllItems();
        DeliverUpdateMenus(&frame, &bar, true);
        EXPECT_EQ(menu.IsItemEnabled(0), row.enabled);
        DeliverCommand(&frame, qel_CMenuEvent(vl_CExportCollectionHandler::kCommand, 0, 0, nullptr));
        EXPECT_EQ(service.asked, row.enabled ? std::vector<std::string>{"Heights: Heights"} : std::vector<std::string>{});
    }
    EXPECT_FALSE(document.GetUndoHistory().CanUndo());
}

// Hidden, the box lets go of the cases it drew; shown again, a click finds them again.
TEST_F(VlCollectionFrame, LetsGoOfDrawnCasesWhileHidden)
{
    vl_CCollectionFrame& frame = MakeFrame();
    AddCases(4);
    vl_CCorralView& corral = *frame.GetCorralView();
    window->UpdateNow();
    ASSERT_EQ(corral.GetVisibleCases().GetLive().size(), 4u);
    corral.SetShown(false);
    EXPECT_TRUE(corral.GetVisibleCases().GetLive().empty());
    corral.SetShown(true);
    EXPECT_TRUE(corral.SelectOnClick(qel_CPoint(140, 30), false));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{2}));
}

// Over the size box the mouse shows the resize cursor (application cursor 132); beside
// it the frame leaves the cursor to its bases.
TEST_F(VlCollectionFrame, ShowsTheResizeCursorOverTheSizeBox)
{
    vl_CCollectionFrame& frame = MakeFrame();
    CTestEventServices events;
    EXPECT_TRUE(frame.AdjustCursor(qel_CPoint(305, 185)));
    EXPECT_EQ(events.cursors, std::vector<int32_t>{vl_CCollectionFrame::kSizeBoxCursor});
    events.cursors.clear();
    frame.AdjustCursor(qel_CPoint(150, 100));
    EXPECT_EQ(std::count(events.cursors.begin(), events.cursors.end(), vl_CCollectionFrame::kSizeBoxCursor), 0);
}
