// The origin panel of a collection's inspector: the model found for the inspected
// collection's origin (title, size, streaming, the origin going), and the wrapper view that
// shows the origin's own panel, whose run button runs the simulation unless the collection
// is locked.
#include "vl_COriginPanelModel.h"

#include "vl_InspectorPanelTestSupport.h"

#include "qel_CString.h"
#include "../app/vl_AppTestSupport.h"
#include "vl_CMeasuresModel.h"
#include "vl_CSamplerModel.h"
#include "vl_CScramblerModel.h"
#include "vl_CSimulationPanelView.h"
#include "vl_CSimulationSpec.h"
#include "vl_CStackAttributesOrigin.h"
#include "vl_CStackPanelView.h"

#include <functional>

namespace {

class VlOriginPanelModel : public vl_CInspectorPanelTest {
protected:
    void SetUp() override
    {
        vl_CInspectorPanelTest::SetUp();
        lists.reset();
        lists.emplace(std::initializer_list<int16_t>{519, 580, 1024, 1026, 1088});
        dice = &AddCollection("Dice", Range(10));
    }
    // A new collection stacking the source's attributes.
    vl_CCollectionComponent& Stacked(vl_CCollectionComponent& source)
    {
        vl_CCollectionComponent& stacked = AddCollection("");
        vl_CCollectionContent& content = *stacked.GetCollectionContent();
        content.SetSourceComponent(bdl_CComponentReference(&source));
        content.SetOrigin(std::make_unique<vl_CStackAttributesOrigin>(nullptr, nullptr));
        return stacked;
    }

    vl_CCollectionComponent* dice = nullptr;
};

} // namespace

// Each kind of origin titles and sizes its panel; a collection the user types into has an
// origin without a panel, whose model has an empty title and the base size.
TEST_F(VlOriginPanelModel, TakesTitleAndSizeFromTheOrigin)
{
    struct SRow {
        const char* name;
        std::function<vl_CCollectionComponent&()> make;
        const char* title;
        double width;
        double height;
    };
    vl_CCollectionComponent* made = nullptr;
    const SRow rows[] = {
        {"sample", [&]() -> vl_CCollectionComponent& { Derive<vl_CSamplerModel>(*dice, &made); return *made; },
         "Sample", 270, 245},
        {"scramble", [&]() -> vl_CCollectionComponent& { Derive<vl_CScramblerModel>(*dice, &made); return *made; },
         "Scramble", 270, 245},
        {"measures", [&]() -> vl_CCollectionComponent& { Derive<vl_CMeasuresModel>(*dice, &made); return *made; },
         "Collect Measures", 300, 245},
        {"stack", [&]() -> vl_CCollectionComponent& { return Stacked(*dice); }, "Stack", 270, 245},
        {"typed in", [&]() -> vl_CCollectionComponent& { return *dice; }, "", 270, 245},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollectionComponent& component = row.make();
        std::unique_ptr<vl_COriginPanelModel> model = MakeModel<vl_COriginPanelModel>(qel_FourChar("OrPn"), component);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetPanelID(), qel_FourChar("OrPn"));
        EXPECT_EQ(model->GetOrigin(), &component.GetCollectionContent()->GetOrigin());
        qel_CString title;
        model->GetTitle(title);
        EXPECT_EQ(Text(title), row.title);
        EXPECT_EQ(model->GetPreferredSize().x, row.width);
        EXPECT_EQ(model->GetPreferredSize().y, row.height);
        EXPECT_FALSE(model->IsReadOnly());
    }
}

// The panel saves nothing of itself: an empty 'InPm' layer, which reads back into a model
// of the same origin; a model with streamed panel data nests that object whole and reads it
// back into it.
TEST_F(VlOriginPanelModel, StreamsAnEmptyLayerOrItsPanelData)
{
    vl_CCollectionComponent* made = nullptr;
    Derive<vl_CSamplerModel>(*dice, &made);
    std::unique_ptr<vl_COriginPanelModel> model = MakeModel<vl_COriginPanelModel>(qel_FourChar("OrPn"), *made);
    const std::vector<uint8_t> empty = Written(*model);
    EXPECT_EQ(empty, vl_CBytes().Object("InPm", vl_CBytes()).Get());
    std::unique_ptr<vl_COriginPanelModel> again = MakeModel<vl_COriginPanelModel>(qel_FourChar("OrPn"), *made);
    EXPECT_NO_THROW(ReadInto(*again, empty));
    EXPECT_EQ(again->GetOrigin(), &made->GetCollectionContent()->GetOrigin());

    // The settings of a sample stand in for a panel's own data.
    vl_CSamplerModel& sampler = static_cast<vl_CSamplerModel&>(made->GetCollectionContent()->GetOrigin());
    sampler.SetCount(17);
    model->SetStreamedModel(&sampler.GetSettings());
    const std::vector<uint8_t> bytes = Written(*model);
    EXPECT_GT(bytes.size(), empty.size());
    sampler.SetCount(3);
    again->SetStreamedModel(&sampler.GetSettings());
    ReadInto(*again, bytes);
    EXPECT_EQ(sampler.GetCount(), 17);
}

// A model whose origin is replaced and deleted forgets it rather than keep a dangling
// pointer: no title, the base size, and a wrapper made then shows no panel.
TEST_F(VlOriginPanelModel, ForgetsAnOriginThatGoes)
{
    vl_CCollectionComponent* made = nullptr;
    Derive<vl_CSamplerModel>(*dice, &made);
    std::unique_ptr<vl_COriginPanelModel> model = MakeModel<vl_COriginPanelModel>(qel_FourChar("OrPn"), *made);
    made->GetCollectionContent()->SetOrigin(std::make_unique<vl_CDefaultCollectionOrigin>(nullptr)).reset();
    EXPECT_EQ(model->GetOrigin(), nullptr);
    qel_CString title("x");
    model->GetTitle(title);
    EXPECT_EQ(Text(title), "");
    EXPECT_EQ(model->GetPreferredSize().x, 275);
    vl_COriginPanelWrapper& wrapper = MakeView<vl_COriginPanelWrapper>(*model, qel_CRect(0, 0, 270, 245));
    EXPECT_EQ(wrapper.GetPanelView(), nullptr);
}

// The wrapper holds the origin's own panel at its bounds, built once, with the owner it was
// given, and the panel follows the wrapper's size. An origin without a panel kind leaves the
// wrapper empty.
TEST_F(VlOriginPanelModel, WrapperShowsTheOriginsOwnPanel)
{
    vl_CCollectionComponent* made = nullptr;
    Derive<vl_CMeasuresModel>(*dice, &made);
    std::unique_ptr<vl_COriginPanelModel> model = MakeModel<vl_COriginPanelModel>(qel_FourChar("OrPn"), *made);
    vl_COriginPanelWrapper& wrapper = MakeView<vl_COriginPanelWrapper>(*model, qel_CRect(10, 20, 310, 265), root);
    auto* panel = dynamic_cast<vl_CCollectMeasuresPanelView*>(wrapper.GetPanelView());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetOwner(), root);
    EXPECT_EQ(RectText(panel->GetFrameInSuper()), "0,0,300,245");
    // Built once: one of each control.
    EXPECT_EQ(wrapper.CountSubviews(), 1u);
    size_t runButtons = 0;
    for (size_t i = 0; i < panel->CountSubviews(); ++i)
        runButtons += panel->GetSubview(i)->GetViewID() == vl_CSimulationPanelView::kRunButtonID ? 1 : 0;
    EXPECT_EQ(runButtons, 1u);
    EXPECT_EQ(panel->GetRunButton()->GetTitle(), "Collect More Measures");

    wrapper.SetSize(qel_CPoint(350, 300));
    EXPECT_EQ(RectText(panel->GetFrameInSuper()), "0,0,350,300");

    std::unique_ptr<vl_COriginPanelModel> plain = MakeModel<vl_COriginPanelModel>(qel_FourChar("OrPn"), *dice);
    EXPECT_EQ(MakeView<vl_COriginPanelWrapper>(*plain, qel_CRect(0, 0, 270, 245)).GetPanelView(), nullptr);
}

// Clicking the sample panel's run button in the window samples the source; while the
// collection is locked the button is disabled and a click makes nothing, until unlocked.
TEST_F(VlOriginPanelModel, RunButtonRunsTheSimulationUnlessLocked)
{
    vl_CCollectionComponent* made = nullptr;
    vl_CSamplerModel& sampler = Derive<vl_CSamplerModel>(*dice, &made);
    sampler.SetCount(6);
    sampler.SetAnimate(false);
    std::unique_ptr<vl_COriginPanelModel> model = MakeModel<vl_COriginPanelModel>(qel_FourChar("OrPn"), *made);
    vl_COriginPanelWrapper& wrapper = MakeView<vl_COriginPanelWrapper>(*model, qel_CRect(0, 0, 270, 245), root);
    auto* panel = dynamic_cast<vl_CSamplePanelView*>(wrapper.GetPanelView());
    ASSERT_NE(panel, nullptr);
    qel_CPushButtonView& run = *panel->GetRunButton();
    vl_CCollection& cases = Cases(*made);

    cases.SetLockFlags(vl_CCaseDataNode::kLockValues);
    EXPECT_FALSE(run.IsButtonEnabled());
    ClickInWindow(window, run);
    EXPECT_EQ(cases.GetCaseCount(), 0);

    cases.SetLockFlags(0);
    EXPECT_TRUE(run.IsButtonEnabled());
    ClickInWindow(window, run);
    EXPECT_EQ(cases.GetCaseCount(), 6);
    for (const double x : Column(cases))
        EXPECT_TRUE(x >= 1 && x <= 10) << x;
}
