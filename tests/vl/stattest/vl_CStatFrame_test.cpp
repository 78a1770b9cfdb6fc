// The frame of a test object on a page: the registered creators build its title bar and
// result text, the text follows the model's test and verbose choice, and the tool shelf's
// makers put a framed object on a page.
#include "vl_CStatFrame.h"

#include "ViewTestSupport.h"
#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CControlTextView.h"
#include "qel_CTableControlText.h"
#include "qel_BoxTextPort.h"
#include "qel_CTextNugget.h"
#include "qel_UServices.h"
#include "qel_PlainTextEngine.h"
#include "qel_UClassRegistry.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatModel.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestNode.h"
#include "vl_CTitleBarView.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UAppClasses.h"
#include "vl_UEngineRegistration.h"
#include "vl_UStatTestClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string TextOf(const qel_CControlText* text)
{
    std::string all;
    for (int32_t i = 0; text != nullptr && i < text->GetNuggetCount(); ++i)
        all += text->GetNuggetAt(i)->GetText();
    return all;
}

class VlStatFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterEngineClasses();
        vl_RegisterAppClasses();
        vl_RegisterStatTestClasses();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
    }
    void TearDown() override { window.reset(); }

    // The frame the registered creator makes for the component, at its default size.
    vl_CStatFrame& MakeFrame(vl_CStatComponent& component)
    {
        const bdl_CFrameCreator* creator = GetFrameCreator(component.GetFrameClassID());
        EXPECT_NE(creator, nullptr);
        const qel_CPoint size = creator->GetDefaultSize();
        std::unique_ptr<bdl_CComponentFrame> frame =
            creator->CreateFrame(&component, window.get(), qel_CRect(0, 0, size.x, size.y));
        auto* made = dynamic_cast<vl_CStatFrame*>(frame.get());
        EXPECT_NE(made, nullptr);
        window->AdoptFrameView(std::unique_ptr<qel_CFrameView>(frame.release()));
        return *made;
    }

    // Offscreen surfaces for the views, as the platform layer installs them.
    qel_CBoxTextPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    vl_CStringListsScope strings{{832, 833, 834, 842, 843, 845, 846}, {13315, 13338, 13339}};
    bdl_MDocument document{bdl_CComponentContainer::AllocateOwnerID()};
    CPlainEngine engine;
    std::unique_ptr<CTestWindow> window = std::make_unique<CTestWindow>(300, 330);
};

} // namespace

TEST_F(VlStatFrame, CreatorBuildsTheTitleBarAndTheResultText)
{
    auto* component = static_cast<vl_CStatTestComponent*>(
        document.AddNewComponent(std::make_unique<vl_CStatTestComponent>(&document)));
    vl_CStatFrame& frame = MakeFrame(*component);
    EXPECT_EQ(GetFrameCreator(vl_CStatTestFrame::kClassID)->GetDefaultSize().x, 280);
    EXPECT_EQ(GetFrameCreator(vl_CStatTestFrame::kClassID)->GetDefaultSize().y, 310);
    EXPECT_EQ(frame.GetArchiveID(), vl_CStatTestFrame::kClassID);
    ASSERT_NE(frame.GetTitleBar(), nullptr);
    ASSERT_NE(frame.GetTextView(), nullptr);
    EXPECT_EQ(frame.FindSubviewByID(vl_CStatFrame::kTitleBarID), frame.GetTitleBar());
    EXPECT_EQ(frame.GetFilter(), &component->GetStatContent()->GetTestNode());
    const qel_CRect text = frame.GetTextRect();
    EXPECT_EQ(text.top, vl_CTitleBarView::GetStdHeight());
    EXPECT_EQ(text.left, 1);
    EXPECT_EQ(text.right, 279);
    EXPECT_EQ(text.bottom, 309) << "no filter bar: only the border pixel below";

    vl_CStatModel& model = component->GetStatContent()->GetModel();
    EXPECT_EQ(frame.GetTextView()->GetControlText(), &model.GetResultText());
    EXPECT_EQ(TextOf(frame.GetTextView()->GetControlText()).rfind("Use this object to test hypotheses.", 0), 0u);
}

TEST_F(VlStatFrame, ShowsTheTextOfTheCurrentTestAndForm)
{
    auto* component = static_cast<vl_CStatTestComponent*>(
        document.AddNewComponent(std::make_unique<vl_CStatTestComponent>(&document)));
    vl_CStatFrame& frame = MakeFrame(*component);
    vl_CStatModel& model = component->GetStatContent()->GetModel();
    model.SwitchTestByName("Test Mean");
    EXPECT_EQ(frame.GetTextView()->GetControlText(), &model.GetResultText());
    const qel_CControlText* shown = frame.GetTextView()->GetControlText();
    model.ToggleVerbose();
    EXPECT_EQ(frame.GetTextView()->GetControlText(), &model.GetResultText());
    EXPECT_NE(frame.GetTextView()->GetControlText(), shown);
}

TEST_F(VlStatFrame, EstimatesAndModelsGetTheEstimateFrame)
{
    for (const int32_t kind : {kStatEstimate, kStatLinearModel}) {
        SCOPED_TRACE(kind);
        auto* component = static_cast<vl_CStatEstimateComponent*>(
            document.AddNewComponent(std::make_unique<vl_CStatEstimateComponent>(&document, kind)));
        vl_CStatFrame& frame = MakeFrame(*component);
        EXPECT_EQ(frame.GetArchiveID(), vl_CStatEstimateFrame::kClassID);
        const std::string text = TextOf(frame.GetTextView()->GetControlText());
        EXPECT_EQ(text.rfind(kind == kStatEstimate ? "Use this object to estimate" : "Use this object to build", 0), 0u)
            << text;
    }
}
