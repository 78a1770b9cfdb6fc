// The inspector state of a test object: made with the content, always offering the Cases
// panel, its empty 'StIn' layer and the state travelling in the content's stream.
#include "vl_CStatInspectorState.h"

#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CDequeSink.h"
#include "qel_CWriteStream.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UAppClasses.h"
#include "vl_UEngineRegistration.h"
#include "vl_UStatTestClasses.h"

#include "../graph/vl_GraphComponentTestSupport.h"
#include "../graph/vl_PlotLayerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const qel_FourCC kCasesPanel = qel_FourChar("CsPn");

// A document with a source of cases and a test object on it, the program's classes and
// the inspector's titles.
class VlStatInspectorState : public ::testing::Test {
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
        auto cases = std::make_unique<vl_CCasesComponent>(&mDocument);
        cases->Initialize();
        mCases = static_cast<vl_CCasesComponent*>(mDocument.AddNewComponent(std::move(cases)));
        mTest = static_cast<vl_CStatTestComponent*>(
            mDocument.AddNewComponent(std::make_unique<vl_CStatTestComponent>(&mDocument)));
    }

    vl_CStatContent& Content() const { return *mTest->GetStatContent(); }
    vl_CStatInspectorState* State() const
    {
        return dynamic_cast<vl_CStatInspectorState*>(Content().GetInspectorState());
    }
    vl_CStatContent& AddTest()
    {
        return *static_cast<vl_CStatTestComponent*>(
                    mDocument.AddNewComponent(std::make_unique<vl_CStatTestComponent>(&mDocument)))
                    ->GetStatContent();
    }

    vl_CStringListsScope mStrings{{832, 833, 834, 843, 846, 1088}};
    bdl_MDocument mDocument{bdl_CComponentContainer::AllocateOwnerID()};
    vl_CCasesComponent* mCases = nullptr;
    vl_CStatTestComponent* mTest = nullptr;
};

// The state as it is made: 'InSt' holds the panel index 0, the four undefined (NaN)
// window bounds, closed, no panel (0xFFFFFFFF) and no panel bytes (the end mark); the
// 'CsIn' and 'StIn' layers are empty.
qel_Bytes FreshStateObject()
{
    vl_CByteBuilder bounds;
    for (int i = 0; i < 4; ++i)
        bounds.U16(0x7FF8).U16(0).U16(0).U16(0);
    return vl_CByteBuilder()
        .U16(0)
        .U16(3)  // layers
        .Tag("InSt")
        .U16(45)
        .Tag("CsIn")
        .U16(0)
        .Tag("StIn")  // the field under test: the test object's own class
        .U16(0)
        .U16(0).U16(0)  // panel index
        .Add(bounds.Get())
        .U8(0)                    // not open
        .U16(0xFFFF).U16(0xFFFF)  // no panel
        .U16(0xFFFF).U16(0xFFFF)  // end of the panel bytes
        .Get();
}

// The bytes with the layer's body replaced and its table entry saying so.
qel_Bytes ReplaceLayer(const qel_Bytes& bytes, const char* code, const qel_Bytes& body)
{
    const vl_SLayerSpot spot = vl_FindLayer(bytes, code);
    qel_Bytes out(bytes.begin(), bytes.begin() + static_cast<long>(spot.bodyAt));
    out[spot.lengthAt] = static_cast<unsigned char>(body.size() >> 8);
    out[spot.lengthAt + 1] = static_cast<unsigned char>(body.size() & 0xFF);
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), bytes.begin() + static_cast<long>(spot.bodyAt + spot.length), bytes.end());
    return out;
}

} // namespace

// Every test object starts with its state, written in its class's layers; the content's
// 'VlCn' layer carries it after the source reference and the has-state byte.
TEST_F(VlStatInspectorState, ContentMakesItAndWritesIt)
{
    ASSERT_NE(State(), nullptr);
    EXPECT_EQ(qel_WrittenBytes(*State()), FreshStateObject());
    const qel_Bytes expected = vl_CByteBuilder()
                                   .Add(qel_WrittenBytes(bdl_CComponentReference()))
                                   .U8(1)  // a state follows
                                   .Add(FreshStateObject())
                                   .U16(0)  // no further sources
                                   .Get();
    const qel_Bytes content = qel_WrittenBytes(Content());
    const vl_SLayerSpot spot = vl_FindLayer(content, "VlCn");
    EXPECT_EQ(qel_Bytes(content.begin() + static_cast<long>(spot.bodyAt),
                        content.begin() + static_cast<long>(spot.bodyAt + spot.length)),
              expected);
}

// The Cases panel is offered with and without a source, unlike the object state's; the
// title names the test, and its source once it has one.
TEST_F(VlStatInspectorState, AlwaysOffersTheCasesPanel)
{
    vl_CStatInspectorState& state = *State();
    qel_CString testName;
    mTest->GetDisplayName(testName, 1);
    std::vector<qel_FourCC> panels;
    state.GetPanelIDs(panels);
    EXPECT_EQ(panels, std::vector<qel_FourCC>{kCasesPanel}) << "without a source";
    EXPECT_TRUE(state.HasCasesPanel());
    qel_CString title;
    state.GetTitle(title);
    EXPECT_EQ(title, "Inspect " + testName);

    bdl_CComponentReference source;
    mCases->GetReference(source);
    mTest->SetSourceDirect(source);
    state.UpdateCaseDataSource();
    panels.clear();
    state.GetPanelIDs(panels);
    EXPECT_EQ(panels, std::vector<qel_FourCC>{kCasesPanel}) << "on a source";
    qel_CString sourceName;
    mCases->Cases().source.GetName(sourceName);
    state.GetTitle(title);
    EXPECT_EQ(title, "Inspect " + testName + " of " + sourceName);
}

// What the inspector stored (panel, window place, open flag, a panel's bytes) comes back
// with the test object in every way of reading, and writes back byte for byte.
TEST_F(VlStatInspectorState, RoundTripsThroughTheContent)
{
    vl_CStatInspectorState& state = *State();
    state.SetCurrentPanelIndex(0);
    state.StoreCurrentPanel(kCasesPanel);
    state.SetWindowBounds(qel_CRect(10, 20, 310, 420));
    state.SetInspectorOpen(true);
    qel_CWriteStream(state.GetPanelData(kCasesPanel), true).WriteUInt16(0xBEEF);
    state.GetPanelData(kCasesPanel).SetPosition(0);
    const qel_Bytes bytes = qel_WrittenBytes(Content());
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CStatContent& read = AddTest();
        EXPECT_EQ(qel_ReadObject(read, bytes, variant), static_cast<int32_t>(bytes.size()));
        auto* got = dynamic_cast<vl_CStatInspectorState*>(read.GetInspectorState());
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->GetCurrentPanel(), kCasesPanel);
        const qel_CRect& place = got->GetWindowBounds();
        EXPECT_EQ((std::vector<double>{place.left, place.top, place.right, place.bottom}),
                  (std::vector<double>{10, 20, 310, 420}));
        EXPECT_TRUE(got->IsInspectorOpen());
        EXPECT_TRUE(got->HasPanelData(kCasesPanel));
        read.AttachToDocument(bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
}

// A test object stored before it kept a state (the has-state byte 0) reads as before:
// every byte is taken and the new object's state keeps its defaults.
TEST_F(VlStatInspectorState, ContentWithoutAStateReadsAsBefore)
{
    State()->SetInspectorOpen(true);
    const qel_Bytes withState = qel_WrittenBytes(Content());
    const qel_Bytes without = ReplaceLayer(withState, "VlCn",
                                           vl_CByteBuilder()
                                               .Add(qel_WrittenBytes(bdl_CComponentReference()))
                                               .U8(0)   // no state
                                               .U16(0)  // no further sources
                                               .Get());
    vl_CStatContent& read = AddTest();
    EXPECT_EQ(qel_ReadObject(read, without), static_cast<int32_t>(without.size()));
    auto* got = dynamic_cast<vl_CStatInspectorState*>(read.GetInspectorState());
    ASSERT_NE(got, nullptr);
    EXPECT_FALSE(got->IsInspectorOpen());
    EXPECT_EQ(qel_WrittenBytes(*got), FreshStateObject());
}

// The state's layers cut at every length end the read quietly or throw the format error,
// and a stream ending inside them throws.
TEST_F(VlStatInspectorState, ReadsLayersCutShort)
{
    State()->SetInspectorOpen(true);
    qel_CWriteStream(State()->GetPanelData(kCasesPanel), true).WriteUInt16(0xBEEF);
    State()->GetPanelData(kCasesPanel).SetPosition(0);
    const qel_Bytes bytes = qel_WrittenBytes(*State());
    for (const char* layer : {"InSt", "CsIn", "StIn"}) {
        SCOPED_TRACE(layer);
        vl_ExpectShortLayersHandled(
            bytes, layer, [] { return std::make_unique<vl_CStatInspectorState>(); },
            [](qel_MStreamable& object, size_t) {
                EXPECT_NE(dynamic_cast<vl_CStatInspectorState*>(&object), nullptr);
            });
    }
}
