// A collection box on a document's page sampled, as its menu item and its title bar's
// button do, and the measures of its sample collected.
#include "vl_CSamplerModel.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_MEventHandler.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseCommands.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CComplexThing.h"
#include "vl_CCorralView.h"
#include "vl_CFormula.h"
#include "vl_CMeasuresModel.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_PageDocumentTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_USimulationRegistration.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

constexpr int32_t kSampleCases = 7264;
constexpr int32_t kCollectMeasures = 7266;

class VlCollectionBoxOnPage : public vl_CPageDocumentTest {
protected:
    VlCollectionBoxOnPage() : vl_CPageDocumentTest({vl_RegisterCollectionLayer, vl_RegisterSimulationLayer}) {}
    // A collection box made as the tool shelf makes it at (40, 40), opened to 300 x 160.
    vl_CCollectionFrame& NewBox()
    {
        auto* frame = Place<vl_CCollectionFrame>(vl_CCollectionComponent::kClassID, 40, 40);
        frame->Expand(qel_CPoint(300, 160));
        return *frame;
    }
    vl_CCollectionFrame* BoxNamed(const std::string& name) const
    {
        const bdl_COverlapFrameContainer& page = Content().GetPage();
        for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f)) {
            auto* box = dynamic_cast<vl_CCollectionFrame*>(f);
            qel_CString shown;
            if (box != nullptr && box->GetCollection() != nullptr) {
                box->GetCollection()->GetName(shown);
                if (shown == name)
                    return box;
            }
        }
        return nullptr;
    }
};

} // namespace

// Ten cases with x = 1..10 and the measure meanX; Sample Cases makes a new collection of
// the sampler, run once; asked for 5 without replacement and run again from its title bar
// button it holds 5 distinct source cases. Collect Measures on the sample gathers one case
// of meanX per run of the sample, each the mean of that run's cases.
TEST_F(VlCollectionBoxOnPage, SamplesABoxAndCollectsTheSamplesMeasures)
{
    vl_CCollectionFrame& box = NewBox();
    vl_CCollection& collection = *box.GetCollection();
    Document().GetUndoHistory().Clear();
    ASSERT_TRUE((new vl_CNewCaseCommand(&Document(), collection, 10, -1))->Do(true));
    vl_CAttributeReference x;
    collection.AddAttribute(x, "x", 0);
    for (int32_t i = 0; i < 10; ++i)
        collection.SetNumber(i, x, i + 1);
    vl_CAttributeReference meanX;
    collection.GetThing()->AddAttribute(meanX, "meanX", 0);
    collection.GetThing()->SetAttributeFormula(meanX, vl_CollectionTest::TypedFormula("mean(x)"));
    ASSERT_EQ(collection.GetCaseCount(), 10);

    ASSERT_TRUE(DeliverCommand(&box, qel_CMenuEvent(kSampleCases, 0, 0, nullptr)));
    vl_CCollectionFrame* sampleBox = BoxNamed("Sample of Collection 1");
    ASSERT_NE(sampleBox, nullptr);
    EXPECT_TRUE(sampleBox->IsCollapsed());
    auto* sampler = dynamic_cast<vl_CSamplerModel*>(&sampleBox->GetCollectionContent()->GetOrigin());
    ASSERT_NE(sampler, nullptr);
    sampler->SetAnimate(false);
    sampler->SetWithReplacement(false);
    sampler->SetCount(5);
    sampleBox->PerformOriginAction();
    vl_CCollection& sample = *sampleBox->GetCollection();
    ASSERT_EQ(sample.GetCaseCount(), 5);
    vl_CAttributeReference sampledX;
    ASSERT_TRUE(sample.FindAttribute("x", sampledX, false));
    std::set<double> drawn;
    double sum = 0;
    for (int32_t i = 0; i < 5; ++i) {
        const double value = sample.GetNumber(i, sampledX);
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 10);
        drawn.insert(value);
        sum += value;
    }
    EXPECT_EQ(drawn.size(), 5u) << "drawn without replacement";
    // The sample carries the source's measure, over its own cases.
    vl_CAttributeReference sampleMean;
    ASSERT_TRUE(sample.GetThing()->FindAttribute("meanX", sampleMean, false));
    EXPECT_DOUBLE_EQ(sample.GetThing()->GetNumber(sampleMean), sum / 5);
    EXPECT_EQ(collection.GetCaseCount(), 10) << "the source keeps its cases";
    // Opened, the sample shows its cases on its own grid, in the order drawn.
    sampleBox->Expand(qel_CPoint(300, 160));
    ASSERT_NE(sampleBox->GetCorralView(), nullptr);
    const vl_MCaseOrigins& places = sampleBox->GetCorralView()->GetCaseOrigins();
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(places.GetOrigin(i).x, 32 + 56 * i);
        EXPECT_EQ(places.GetOrigin(i).y, 24);
    }

    ASSERT_TRUE(DeliverCommand(sampleBox, qel_CMenuEvent(kCollectMeasures, 0, 0, nullptr)));
    vl_CCollectionFrame* measuresBox = BoxNamed("Measures from Sample of Collection 1");
    ASSERT_NE(measuresBox, nullptr);
    vl_CCollection& measures = *measuresBox->GetCollection();
    ASSERT_NE(dynamic_cast<vl_CMeasuresModel*>(&measuresBox->GetCollectionContent()->GetOrigin()), nullptr);
    ASSERT_EQ(measures.GetCaseCount(), 5);
    vl_CAttributeReference collected;
    ASSERT_TRUE(measures.FindAttribute("meanX", collected, false));
    // Each mean of 5 distinct values of 1..10 lies in 3..8; the last is the sample's now.
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(measures.GetNumber(i, collected), 3);
        EXPECT_LE(measures.GetNumber(i, collected), 8);
    }
    double last = 0;
    for (int32_t i = 0; i < 5; ++i)
        last += sample.GetNumber(i, sampledX);
    EXPECT_DOUBLE_EQ(measures.GetNumber(4, collected), last / 5);
    EXPECT_EQ(sample.GetCaseCount(), 5);
    EXPECT_TRUE(Alerts().empty());
}
