#include "vl_CCollapsedView.h"

#include "ViewTestSupport.h"
#include "qel_IconTestSupport.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CComponentFrame.h"
#include "vl_CDataSourceView.h"
#include "vl_CIconRegistry.h"
#include "vl_CThingAppearanceView.h"
#include "vl_ChainTestSupport.h"
#include "vl_EngineTestComponents.h"
#include "vl_MemoryPorts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int32_t kBoxIcon = 257;

std::string Text(const qel_CRect& r)
{
    const auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
    return n(r.left) + "," + n(r.top) + "," + n(r.right) + "," + n(r.bottom);
}

// A frame that collapses to the engine's collapsed view of the box icon.
class CTestFrame : public vl_CComponentFrame {
public:
    using vl_CComponentFrame::vl_CComponentFrame;
    qel_FourCC GetArchiveID() const override { return qel_FourChar("tFrm"); }
    qel_CCollapsedView* MakeCollapsedView() override
    {
        return new vl_CCollapsedView(this, GetLocalBounds(), qel_FourChar("clps"), kBoxIcon, GetEngineComponent());
    }
};

// The memory port measures text as 6 pixels a byte and lines as 12 pixels.
class VlCollapsedView : public vl_CEngineTestDocument {
protected:
    void SetUp() override
    {
        vl_CEngineTestDocument::SetUp();
        mIcons.source.known[kBoxIcon] = 0xFF0000;
        mSource.SetName("Heights");
        vl_CTestComponent& holder = Add();
        holder.TestContent().output = &mSource;
        mWindow = std::make_unique<CTestWindow>(200, 100);
        mWindow->position = qel_CPoint(0, 0);
        auto frame = std::make_unique<CTestFrame>(&holder, mWindow.get(), qel_CRect(0, 0, 150, 90));
        mFrame = frame.get();
        mWindow->AdoptFrameView(std::move(frame));
        mFrame->FinishCreate();
    }
    void TearDown() override { mWindow.reset(); }
    vl_CCollapsedView& Collapsed() const { return dynamic_cast<vl_CCollapsedView&>(*mFrame->GetCollapsedView()); }
    void Rename(const std::string& name)
    {
        mSource.SetName(name);
        mSource.BroadcastCaseDataChange(kNotifySourceRenamed, 0, 1);
    }
    void Redraw()
    {
        mWindow->InvalidateCanvasRect(qel_CRect(0, 0, 200, 100));
        mWindow->UpdateNow();
    }

    CInstalledIconSource mIcons;
    vl_CMemoryPortFactory mPorts;
    vl_CTestSource mSource;
    std::unique_ptr<CTestWindow> mWindow;
    CTestFrame* mFrame = nullptr;
};
}  // namespace

// Collapsed, the frame takes the size of the icon area over the source's name: the wider
// of 34 and the text, and 34 plus a line.
TEST_F(VlCollapsedView, CollapsesTheFrameToTheIconAndTheName)
{
    mFrame->CollapseSubviews();
    vl_CCollapsedView& collapsed = Collapsed();
    EXPECT_EQ(Text(mFrame->GetFrameInSuper()), "0,0,50,46");  // "Heights": 7 x 6 + 8
    EXPECT_EQ(Text(collapsed.GetDataSourceView()->GetFrameInSuper()), "0,34,50,46");
    EXPECT_EQ(Text(collapsed.GetAppearanceView()->GetFrameInSuper()), "0,0,50,34");

    Rename("ab");  // 20 wide: the icon area is wider
    EXPECT_EQ(Text(mFrame->GetFrameInSuper()), "0,0,34,46");
    EXPECT_EQ(Text(collapsed.GetDataSourceView()->GetFrameInSuper()), "0,34,34,46");
}

// A rename grows or shrinks the collapsed frame to the new name; the icon stays centred
// above it and the rest is white.
TEST_F(VlCollapsedView, FollowsARenameOfTheSource)
{
    mFrame->CollapseSubviews();
    Rename(std::string(20, 'n'));
    EXPECT_EQ(Text(mFrame->GetFrameInSuper()), "0,0,128,46");
    Redraw();
    const auto isRed = [](const qel_CColor& c) { return c == qel_CColor::From8Bit(255, 0, 0); };
    // The 32-pixel icon centred in the 128 by 34 area; its art is red on its left half.
    EXPECT_EQ(BoundsWhere(mWindow->Port(), PixelRect(0, 0, 200, 100), isRed), PixelRect(48, 1, 64, 33));
    const auto isWhite = [](const qel_CColor& c) { return c == qel_CColor::From8Bit(255, 255, 255); };
    EXPECT_EQ(BoundsWhere(mWindow->Port(), PixelRect(0, 34, 128, 46), isWhite), PixelRect(0, 34, 128, 46));

    Rename("Heights");
    EXPECT_EQ(Text(mFrame->GetFrameInSuper()), "0,0,50,46");
}

// While the frame is expanded the collapsed view is hidden and a rename leaves the frame's
// size alone.
TEST_F(VlCollapsedView, LeavesAnExpandedFrameAlone)
{
    mFrame->CollapseSubviews();
    mFrame->ExpandSubviews(qel_CPoint(150, 90));
    Rename(std::string(20, 'n'));
    EXPECT_EQ(Text(mFrame->GetFrameInSuper()), "0,0,150,90");
}

// The appearance view takes its icon from the icon registry: a document's own icon (an
// id past the resources) under the document's owner context, which the platform's icon
// loader cannot give.
TEST_F(VlCollapsedView, AppearanceShowsTheDocumentsOwnIcon)
{
    constexpr uint32_t kOwner = 0x7A11;
    constexpr int32_t kOwnIcon = vl_CIconRegistry::kFirstPrivateID;
    vl_CIconRegistry& registry = vl_CIconRegistry::Instance();
    registry.SetIcon(kOwner, kOwnIcon, qel_CIcon::FromPlatformIcon(std::make_shared<CSolidIcon>(0xFF0000FF), kOwnIcon, 0));
    {
        vl_StIconOwnerContext owner(kOwner);
        vl_CThingAppearanceView view(mFrame, qel_CRect(0, 0, 34, 34), kOwnIcon, qel_FourChar("tApp"));
        EXPECT_EQ(view.GetIcon().GetResourceID(), kOwnIcon);
        ASSERT_TRUE(view.GetIcon().HasIcon());
        EXPECT_EQ(view.GetIcon().GetRep().GetArt()->Render(1, 1), std::vector<uint32_t>{0xFF0000FF});
    }
    registry.RemoveIconsOf(kOwner);
}
