#include "vl_CTitleBarView.h"

#include "ViewTestSupport.h"
#include "vl_MemoryPorts.h"
#include "qel_CFrameView.h"
#include "qel_IconTestSupport.h"
#include "qel_CPushButtonView.h"
#include "qel_CSpecialViews.h"
#include "qel_CStdColors.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CDataSourceView.h"
#include "vl_ChainTestSupport.h"
#include "vl_EngineTestComponents.h"
#include "vl_NotificationRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// The memory port measures text as 6 pixels a byte and lines as 12 pixels (ascent 9,
// descent 3); it draws no glyphs, so pictures show fills and frames only.
class VlTitleBar : public vl_CEngineTestDocument {
protected:
    void SetUp() override
    {
        vl_CEngineTestDocument::SetUp();
        mWindow = std::make_unique<CTestWindow>(200, 60);
        mWindow->position = qel_CPoint(0, 0);
        mWindow->AdoptFrameView(std::make_unique<qel_CFrameView>(mWindow.get(), qel_CRect(0, 0, 200, 60)));
        mSource.SetName("Heights");
        mHolder = &Add();
        mHolder->TestContent().output = &mSource;
    }
    void TearDown() override
    {
        mWindow.reset();
    }
    qel_CFrameView& Root() const { return *mWindow->GetFrameView(); }
    std::string Draw(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        mWindow->InvalidateCanvasRect(qel_CRect(0, 0, 200, 60));
        mWindow->UpdateNow();
        return Picture(mWindow->Port(), left, top, right, bottom);
    }
    // A bar of the width at the top of the window, built as frames build theirs.
    template <class TBar, class... Arguments>
    TBar& MakeBar(double width, double height, Arguments... arguments)
    {
        auto* bar = new TBar(&Root(), qel_CRect(0, 0, width, height), qel_FourChar("tbar"), mHolder, arguments...);
        bar->BuildContents();
        return *bar;
    }
    static std::string Row(char mark, size_t count) { return std::string(count, mark) + "\n"; }

    vl_CMemoryPortFactory mPorts;
    std::unique_ptr<CTestWindow> mWindow;
    vl_CTestSource mSource;
    vl_CTestComponent* mHolder = nullptr;
};
}  // namespace

// The text: the node's name, else the placeholder, else nothing; the preferred size is the
// text's width plus 8 by a line.
TEST_F(VlTitleBar, ShowsTheSourcesNameOrThePlaceholder)
{
    auto* view = new vl_CDataSourceView(&Root(), qel_CRect(0, 0, 100, 20), qel_FourChar("dsrc"), mHolder, false, 0,
                                        qel_CColor::From8Bit(255, 255, 255));
    struct SRow {
        const char* name;
        const char* sourceName;
        int32_t placeholder;
        const char* text;
    };
    const std::vector<SRow> rows = {
        {"a named source", "Heights", 0, "Heights"},
        {"a source without name", "", 0, "no data"},
        {"no placeholder", "", -1, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        mSource.SetName(row.sourceName);
        view->SetPlaceholder(vl_CDataSourceView::kPlaceholderList, row.placeholder);
        qel_CString text;
        view->GetText(text);
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(view->GetPreferredSize().x, 6.0 * std::string(row.text).size() + 8);
        EXPECT_EQ(view->GetPreferredSize().y, 12);
    }
    // The cursor says whether there is a source to drag.
    CTestEventServices events;
    bdl_CComponentReference reference;
    EXPECT_FALSE(view->GetSourceReference(reference));
    EXPECT_TRUE(view->AdjustCursor(qel_CPoint(5, 5)));
    vl_CTestComponent& collection = Add();
    mHolder->TestContent().SetSourceComponent(Ref(collection));
    EXPECT_TRUE(view->GetSourceReference(reference));
    EXPECT_EQ(reference, Ref(collection));
    EXPECT_TRUE(view->AdjustCursor(qel_CPoint(5, 5)));
    EXPECT_EQ(events.cursors, (std::vector<int32_t>{kArrowCursor, vl_CDataSourceView::kDraggableCursor}));
}

// An auto-sized view takes its text's width, never more than its super view's nor less
// than 40.
TEST_F(VlTitleBar, FitsItsTextWithinItsSuperView)
{
    auto* view = new vl_CDataSourceView(&Root(), qel_CRect(0, 0, 10, 10), qel_FourChar("dsrc"), mHolder, true, 0,
                                        qel_CColor::From8Bit(255, 255, 255));
    struct SRow {
        const char* name;
        std::string sourceName;
        double width;
    };
    const std::vector<SRow> rows = {
        {"a short name grows to 40", "ab", 40},
        {"a name of its own width", "Heights", 7 * 6 + 8},
        {"a long name stops at the super view", std::string(50, 'w'), 200},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        mSource.SetName(row.sourceName);
        view->Fit();
        EXPECT_EQ(view->GetSize().x, row.width);
        EXPECT_EQ(view->GetSize().y, 12);
    }
}

// A rename announced by the node makes the view fit its new text and tell its receivers;
// a node that goes away is forgotten.
TEST_F(VlTitleBar, FollowsItsNodeAndForgetsItWhenItGoes)
{
    auto source = std::make_unique<vl_CTestSource>();
    source->SetName("ab");
    mHolder->TestContent().output = source.get();
    auto* view = new vl_CDataSourceView(&Root(), qel_CRect(0, 0, 10, 10), qel_FourChar("dsrc"), mHolder, true, 0,
                                        qel_CColor::From8Bit(255, 255, 255));
    vl_CNotificationRecorder recorder(view, {"DVch"});
    source->SetName(std::string(20, 'n'));
    source->BroadcastCaseDataChange(kNotifySourceRenamed, 0, 1);
    EXPECT_EQ(view->GetSize().x, 20 * 6 + 8);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"DVch"});

    vl_CTestSource other;
    EXPECT_TRUE(view->SetSource(mHolder, &other));
    EXPECT_FALSE(view->SetSource(mHolder, &other));
    EXPECT_EQ(view->GetSize().x, 7 * 6 + 8);  // a nameless source shows "no data"
    source.reset();
    mHolder->TestContent().output = nullptr;
    EXPECT_EQ(view->GetNode(), &other);
    EXPECT_TRUE(view->SetSource(mHolder, nullptr));
    EXPECT_EQ(view->GetNode(), nullptr);
}

// The bar fills its bounds with the scheme's panel colour and its data-source view in
// white, the view in the bar's left part and one unit shorter; with the bottom inset the
// bar's last row is left alone.
TEST_F(VlTitleBar, DrawsTheBarWithItsSourceViewInWhite)
{
    const qel_CColor face = GetColorScheme().GetEntry(9);
    ASSERT_NE(face, qel_CColor::From8Bit(255, 255, 255));
    vl_CTitleBarView& bar = MakeBar<vl_CTitleBarView>(90, 20);
    vl_CDataSourceView* view = bar.GetDataSourceView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(bar.GetBinding(), kBindLeft | kBindRight | kBindTop | kBindFixedHeight);
    EXPECT_EQ(view->GetLocation().x, 0);
    EXPECT_EQ(view->GetSize().x, 7 * 6 + 8);  // "Heights"
    EXPECT_EQ(view->GetSize().y, 20);
    bar.SetSize(qel_CPoint(90, 21));
    EXPECT_EQ(view->GetSize().y, 21);
    mSource.SetName("Mass");
    mSource.BroadcastCaseDataChange(kNotifySourceRenamed, 0, 1);
    EXPECT_EQ(view->GetSize().x, 40);
    EXPECT_EQ(view->GetSize().y, 21);
    mSource.SetName("Heights");
    mSource.BroadcastCaseDataChange(kNotifySourceRenamed, 0, 1);

    // The page is never cleared here: the inset bar is drawn first, so that each picture
    // shows what the bar paints.
    const auto isFace = [&](const qel_CColor& c) { return c == face; };
    const auto isWhite = [&](const qel_CColor& c) { return c == qel_CColor::From8Bit(255, 255, 255); };
    bar.SetInsetBottom(true);
    EXPECT_EQ(view->GetSize().y, 20);
    Draw(0, 0, 1, 1);
    EXPECT_EQ(BoundsWhere(mWindow->Port(), PixelRect(0, 0, 200, 60), isFace), PixelRect(50, 0, 90, 20));
    EXPECT_EQ(BoundsWhere(mWindow->Port(), PixelRect(0, 0, 90, 20), isWhite), PixelRect(0, 0, 50, 20));

    bar.SetInsetBottom(false);
    EXPECT_EQ(view->GetSize().y, 21);
    Draw(0, 0, 1, 1);
    EXPECT_EQ(BoundsWhere(mWindow->Port(), PixelRect(0, 0, 200, 60), isFace), PixelRect(50, 0, 90, 21));
    EXPECT_EQ(BoundsWhere(mWindow->Port(), PixelRect(0, 0, 90, 21), isWhite), PixelRect(0, 0, 50, 21));
}

TEST_F(VlTitleBar, FramesTheSourceViewWhenAsked)
{
    new vl_CDataSourceView(&Root(), qel_CRect(10, 10, 16, 14), qel_FourChar("dsrc"), nullptr, false,
                           vl_CDataSourceView::kFramed, qel_CColor::From8Bit(255, 0, 0));
    EXPECT_EQ(Draw(9, 9, 17, 15), Row('.', 8) + ".######.\n" + ".#rrrr#.\n" + ".#rrrr#.\n" + ".######.\n" +
                                      Row('.', 8));
    new vl_CDataSourceView(&Root(), qel_CRect(30, 10, 36, 14), qel_FourChar("dsr2"), nullptr, false,
                           vl_CDataSourceView::kFramed | vl_CDataSourceView::kNoFill, qel_CColor::From8Bit(255, 0, 0));
    EXPECT_EQ(Draw(30, 10, 36, 14), "######\n#....#\n#....#\n######\n");
}

// The button bar's button sits at its preferred size 1 inside the right edge and 1 below
// the top, follows the bar's width, and is hidden while its title is empty.
TEST_F(VlTitleBar, PlacesTheButtonAtTheRightAndHidesItWithoutTitle)
{
    CInstalledIconSource icons;
    icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
    icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
    vl_CTitleBarButtonView& bar = MakeBar<vl_CTitleBarButtonView>(180, vl_CTitleBarButtonView::GetButtonBarHeight(),
                                                                  static_cast<qel_MReceiver*>(nullptr));
    qel_CPushButtonView* button = bar.GetButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsShown());
    bar.SetButtonTitle("Rerun");
    EXPECT_TRUE(button->IsShown());
    const qel_CPoint size = button->GetPreferredSize();
    EXPECT_EQ(button->GetSize().x, size.x);
    EXPECT_EQ(button->GetLocation().x, 180 - size.x - 1);
    EXPECT_EQ(button->GetLocation().y, 1);
    bar.SetSize(qel_CPoint(150, bar.GetSize().y));
    EXPECT_EQ(button->GetLocation().x, 150 - size.x - 1);
    bar.SetButtonTitle("");
    EXPECT_FALSE(button->IsShown());
    EXPECT_EQ(vl_CTitleBarButtonView::GetButtonBarHeight(), 22);
    EXPECT_EQ(vl_CTitleBarView::GetStdHeight(), 24);
}

// The popup bar's popup sits at its preferred width and the popup height in the bar's
// bottom-right corner less 2, and follows its text and the bar's width.
TEST_F(VlTitleBar, PlacesThePopupAtTheRightAndFollowsItsText)
{
    vl_CTitleBarPopupView& bar = MakeBar<vl_CTitleBarPopupView>(180, 24, static_cast<int16_t>(0));
    qel_CPopupMenuView* popup = bar.GetPopup();
    ASSERT_NE(popup, nullptr);
    const auto text = [](const qel_CView& view) {
        const qel_CRect r = view.GetFrameInSuper();
        return std::to_string(int(r.left)) + "," + std::to_string(int(r.top)) + "," + std::to_string(int(r.right)) +
               "," + std::to_string(int(r.bottom));
    };
    EXPECT_EQ(text(*popup), "150,4,178,22");  // no text: 28 wide
    popup->SetCurrentText("Dot Plot");
    EXPECT_EQ(text(*popup), "102,4,178,22");  // 8 characters of 6 and 28
    bar.SetSize(qel_CPoint(150, 24));
    EXPECT_EQ(text(*popup), "72,4,148,22");
    bar.SetSize(qel_CPoint(150, 18));  // no room below: at the top
    EXPECT_EQ(text(*popup), "72,0,148,18");
}
