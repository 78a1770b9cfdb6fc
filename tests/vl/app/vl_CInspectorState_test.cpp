/*
 * Checks how an inspector state is stored as bytes, which of its setters announce a change, and
 * how it tracks the case data source of a component. Small helpers spell out the expected 'InSt'
 * object field by field, so the writer is compared with bytes it did not make, and the reader is
 * given short or false objects built the same way. The notification tests attach a recorder to a
 * state, act on the state or its source, and compare the recorded order with a list.
 */
#include "vl_CInspectorState.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_ChainTestSupport.h"
#include "vl_EngineTestComponents.h"
#include "vl_NotificationRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
// Lists a single panel id. The tests also store data under ids outside this list, and those are
// written and read back all the same.
class CState : public vl_CInspectorState {
public:
    void GetPanelIDs(std::vector<qel_FourCC>& ids) const override { ids.push_back(qel_FourChar("ObPn")); }
};

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

void Fill(qel_CDequeSink& sink, const std::string& text)
{
    // Old content goes first, and the position returns to 0 after the write; left at the end, it
    // would leave nothing ahead of it to read.
    sink.Reset();
    sink.Write(text.data(), static_cast<int32_t>(text.size()));
    sink.SetPosition(0);
}

// The 'InSt' object around a layer body.
vl_CBytes StateObject(const vl_CBytes& body)
{
    // The length field has 16 bits, so the cast would cut a body above 65535 bytes. The 45-byte
    // body of a new state gives a length of 45.
    return vl_CBytes().U16(0).U16(1).Tag("InSt").U16(static_cast<uint16_t>(body.Size())).Add(body);
}

// The fixed fields of the layer: index, bounds (NaN as the writer stores it), open, id.
vl_CBytes FixedFields(int32_t index, bool undefinedBounds, uint8_t open, const char* panel)
{
    vl_CBytes bytes;
    bytes.U32(static_cast<uint32_t>(index));
    for (int i = 0; i < 4; ++i) {
        if (undefinedBounds) {
            // High word of a quiet NaN, then a zero low word: each bound is an eight-byte double.
            bytes.U32(0x7FF80000).U32(0);
        } else {
            bytes.U32(0x40590000).U32(0);  // 100.0
        }
    }
    bytes.U8(open);
    // No panel is stored as 0xFFFFFFFF, the same value that ends the list of panel data.
    if (panel == nullptr)
        bytes.U32(0xFFFFFFFF);
    else
        bytes.Tag(panel);
    return bytes;
}

class VlInspectorState : public vl_CEngineTestDocument {};
}  // namespace

// A new state writes 45 bytes; panel data follow in ascending id order, an emptied store
// is left out, and a store is copied out without being consumed.
TEST_F(VlInspectorState, WritesItsFieldsAndEachPanelsBytes)
{
    CState state;
    EXPECT_EQ(qel_WrittenBytes(state), StateObject(FixedFields(0, true, 0, nullptr).U32(0xFFFFFFFF)).Get());
    // 4 for the index, 32 for the bounds, 1 for the open flag, 4 for the panel id and 4 for the
    // end mark.
    EXPECT_EQ(state.GetLayerSize(), 45);

    state.SetCurrentPanelIndex(2);
    state.SetWindowBounds(qel_CRect(100, 100, 100, 100));
    state.SetInspectorOpen(true);
    state.StoreCurrentPanel(qel_FourChar("CsPn"));
    Fill(state.GetPanelData(qel_FourChar("ObPn")), "obj");
    Fill(state.GetPanelData(qel_FourChar("CsPn")), "cases");
    state.GetPanelData(qel_FourChar("DsPn")).Reset();
    // 'CsPn' comes first although it was filled second. Each entry is a tag, a 32-bit length and
    // the bytes, hence 8 + 5 and 8 + 3 in the size below.
    const vl_CBytes expected = FixedFields(2, false, 1, "CsPn")
                                   .Tag("CsPn").U32(5).U8('c').U8('a').U8('s').U8('e').U8('s')
                                   .Tag("ObPn").U32(3).U8('o').U8('b').U8('j')
                                   .U32(0xFFFFFFFF);
    EXPECT_EQ(qel_WrittenBytes(state), StateObject(expected).Get());
    EXPECT_EQ(state.GetLayerSize(), 45 + 8 + 5 + 8 + 3);
    EXPECT_EQ(state.GetPanelData(qel_FourChar("CsPn")).ReadableCount(), 5);

    CState read;
    qel_ReadObject(read, qel_WrittenBytes(state));
    EXPECT_EQ(read.GetCurrentPanelIndex(), 2);
    EXPECT_EQ(read.GetWindowBounds().bottom, 100);
    EXPECT_TRUE(read.IsInspectorOpen());
    EXPECT_EQ(read.GetCurrentPanel(), qel_FourChar("CsPn"));
    EXPECT_TRUE(read.HasPanelData(qel_FourChar("ObPn")));
    EXPECT_FALSE(read.HasPanelData(qel_FourChar("DsPn")));
    const std::span<const unsigned char> cases = read.GetPanelData(qel_FourChar("CsPn")).GetBytes();
    EXPECT_EQ(std::vector<uint8_t>(cases.begin(), cases.end()), Bytes("cases"));
}

// A layer that ends early keeps the defaults of the fields it lacks; panel data that
// claim more bytes than the layer holds are refused.
TEST_F(VlInspectorState, ReadsAShortLayerWithDefaultsAndRefusesFalseLengths)
{
    CState read;
    // Values other than the defaults are set first, so the checks show that reading puts defaults
    // in place of missing fields rather than leaving the old values. The layer holds just the four
    // index bytes.
    read.SetInspectorOpen(true);
    read.StoreCurrentPanel(qel_FourChar("CsPn"));
    qel_ReadObject(read, StateObject(vl_CBytes().U32(4)).Get());
    EXPECT_EQ(read.GetCurrentPanelIndex(), 4);
    EXPECT_FALSE(read.IsInspectorOpen());
    EXPECT_EQ(read.GetCurrentPanel(), vl_CInspectorState::kNoPanel);

    QEL_EXPECT_THROW_MSG_CONTAINS(
        qel_ReadObject(read, StateObject(FixedFields(0, true, 0, nullptr).Tag("ObPn").U32(1000).U8(1)).Get()),
        qel_XFormatError, "vl_CInspectorState: panel data of 'ObPn'");
    // A length this close to 2^32 is -16 as a signed number, and adding 16 to it wraps to 0, so a
    // bounds check done in signed or wrapping 32-bit arithmetic would let it through.
    QEL_EXPECT_THROW_MSG_CONTAINS(
        qel_ReadObject(read, StateObject(FixedFields(0, true, 0, nullptr).Tag("ObPn").U32(0xFFFFFFF0)).Get()),
        qel_XFormatError, "vl_CInspectorState: panel data of 'ObPn'");
}

TEST_F(VlInspectorState, PostsAChangeOfThePanelAsAsked)
{
    CState state;
    vl_CNotificationRecorder recorder(&state, {"ISCh", "SSCh"});
    state.SetCurrentPanel(qel_FourChar("CsPn"));
    state.SetCurrentPanel(qel_FourChar("CsPn"));  // always
    state.ChangeCurrentPanel(qel_FourChar("CsPn"));  // unchanged: nothing
    state.ChangeCurrentPanel(qel_FourChar("ObPn"));
    state.SetCurrentPanelIndex(3);
    state.StoreCurrentPanel(qel_FourChar("MsPn"));
    state.Refresh();
    // The four entries come from the two SetCurrentPanel calls, the change to 'ObPn' and Refresh.
    // Storing an index or a panel id posts nothing.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"ISCh", "ISCh", "ISCh", "ISCh"}));
}

// The state follows the output node of the component it is bound to; rebinding to the
// same node changes nothing, and a node that goes away is forgotten.
TEST_F(VlInspectorState, FollowsTheNodeOfItsComponent)
{
    vl_CTestComponent& component = Add();
    auto source = std::make_unique<vl_CTestSource>(std::vector<double>{1, 2, 3});
    component.TestContent().output = source.get();
    CState state;
    // Recording starts before the first binding, so the log covers both bindings and the four
    // broadcasts; with three entries for six calls, at least three of them post nothing.
    vl_CNotificationRecorder recorder(&state, {"ISCh", "SSCh"});
    state.SetComponentReference(Ref(component));
    EXPECT_EQ(state.GetCaseDataSource(), source.get());
    state.SetComponentReference(Ref(component));
    EXPECT_EQ(source->HasReceiver(&state, kNotifySourceAttached), true);

    source->BroadcastCaseDataChange(kNotifySourceAttached, 0, 1);
    source->BroadcastCaseDataChange(kNotifySourceDetached, 0, 1);
    source->BroadcastCaseDataChange(kNotifySelectionChanged, 0, 1);
    source->BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, 1);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"ISCh", "ISCh", "SSCh"}));

    // The content holds a plain pointer to a source that the unique_ptr owns, so it is cleared
    // before the source is destroyed and does not dangle.
    component.TestContent().output = nullptr;
    source.reset();
    EXPECT_EQ(state.GetCaseDataSource(), nullptr);
}
