#include "vl_CInspectorModel.h"

#include "qel_CDequeSink.h"
#include "qel_CReadStream.h"
#include "qel_CString.h"
#include "qel_CView.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"
#include "vl_CInspectorPanelModel.h"
#include "vl_CInspectorState.h"
#include "vl_CCaseDataNotification.h"
#include "vl_ChainTestSupport.h"
#include "vl_EngineTestComponents.h"
#include "vl_NotificationRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr qel_FourCC kNotesPanel = qel_FourChar("tNot");
constexpr qel_FourCC kPlainPanel = qel_FourChar("tPln");
constexpr qel_FourCC kUnregisteredPanel = qel_FourChar("tNon");

// What the notes panel saves of itself: its text.
class CNotes : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("tNts");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<CNotes, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const { text.WriteToStream(stream); }
    void ReadLayer(qel_CReadStream& stream) { text.ReadFromStream(stream); }
    qel_CString text;
};

class CNotesPanel : public vl_CInspectorPanelModel {
public:
    using vl_CInspectorPanelModel::vl_CInspectorPanelModel;
    qel_FourCC GetPanelID() const override { return kNotesPanel; }
    qel_MStreamable* GetStreamedModel() const override { return &notes; }
    void GetTitle(qel_CString& title) const override { title = "Notes"; }
    qel_CPoint GetPreferredSize() const override { return qel_CPoint(400, 100); }
    mutable CNotes notes;
};

class CPlainPanel : public vl_CInspectorPanelModel {
public:
    using vl_CInspectorPanelModel::vl_CInspectorPanelModel;
    qel_FourCC GetPanelID() const override { return kPlainPanel; }
    void GetTitle(qel_CString& title) const override { title = "Plain"; }
};

template <class TPanel>
class CCreator : public vl_CInspectorPanelCreator {
public:
    std::unique_ptr<qel_CView> MakeView(qel_CView*, const qel_CRect&, vl_CInspectorPanelModel&, void*) override
    {
        return nullptr;
    }
    std::unique_ptr<vl_CInspectorPanelModel> MakeModel(vl_CInspectorState& state) override
    {
        return std::make_unique<TPanel>(state);
    }
};

// A state whose panel list and title the test sets.
class CState : public vl_CInspectorState {
public:
    void GetPanelIDs(std::vector<qel_FourCC>& out) const override { out.insert(out.end(), ids.begin(), ids.end()); }
    void GetTitle(qel_CString& title) const override { title = "Inspect test"; }
    std::vector<qel_FourCC> ids{kNotesPanel, kUnregisteredPanel, kPlainPanel};
};

CNotesPanel& Notes(const vl_CInspectorModel& model)
{
    return dynamic_cast<CNotesPanel&>(*model.GetPanel(model.FindPanel(kNotesPanel)));
}

class VlInspectorModel : public vl_CEngineTestDocument {
protected:
    void SetUp() override
    {
        vl_CEngineTestDocument::SetUp();
        vl_UInspectorPanels::RegisterInspectorPanelCreator(kNotesPanel, std::make_unique<CCreator<CNotesPanel>>());
        vl_UInspectorPanels::RegisterInspectorPanelCreator(kPlainPanel, std::make_unique<CCreator<CPlainPanel>>());
    }
    void TearDown() override
    {
        vl_UInspectorPanels::RegisterInspectorPanelCreator(kNotesPanel, nullptr);
        vl_UInspectorPanels::RegisterInspectorPanelCreator(kPlainPanel, nullptr);
    }
    CState mState;
};
}  // namespace

// The panels follow the state's list, skipping ids without a creator; while the model
// lives the state points to it and is open.
TEST_F(VlInspectorModel, MakesThePanelsTheStateLists)
{
    {
        vl_CInspectorModel model(mState);
        ASSERT_EQ(model.GetPanelCount(), 2);
        EXPECT_EQ(model.GetPanel(0)->GetPanelID(), kNotesPanel);
        EXPECT_EQ(model.GetPanel(1)->GetPanelID(), kPlainPanel);
        EXPECT_EQ(model.GetPanel(2), nullptr);
        EXPECT_EQ(model.GetPanel(-1), nullptr);
        EXPECT_EQ(model.FindPanel(kPlainPanel), 1);
        EXPECT_EQ(model.FindPanel(kUnregisteredPanel), -1);
        EXPECT_EQ(model.GetPreferredSize().x, 400);
        EXPECT_EQ(model.GetPreferredSize().y, 245);
        qel_CString title;
        model.GetTitle(title);
        EXPECT_EQ(title, "Inspect test");
        EXPECT_EQ(mState.GetInspectorModel(), &model);
        EXPECT_TRUE(mState.IsInspectorOpen());
    }
    EXPECT_EQ(mState.GetInspectorModel(), nullptr);
    EXPECT_FALSE(mState.IsInspectorOpen());

    mState.ids.clear();
    vl_CInspectorModel empty(mState);
    EXPECT_EQ(empty.GetPanelCount(), 0);
    EXPECT_EQ(empty.GetPreferredSize().x, 0);
    EXPECT_EQ(empty.GetPreferredSize().y, 0);
    EXPECT_EQ(empty.GetCurrentPanelIndex(), 0);
}

// Closing saves each panel into the state; reopening, and the state's own stream, bring
// the data back.
TEST_F(VlInspectorModel, KeepsThePanelsDataAcrossClosingAndSaving)
{
    {
        vl_CInspectorModel model(mState);
        Notes(model).notes.text = "remember me";
    }
    EXPECT_TRUE(mState.HasPanelData(kNotesPanel));
    EXPECT_TRUE(mState.HasPanelData(kPlainPanel));  // an empty 'InPm' layer is still an object
    {
        vl_CInspectorModel reopened(mState);
        EXPECT_EQ(Notes(reopened).notes.text, "remember me");
    }

    qel_CDequeSink stored;
    qel_CWriteStream out(stored, true);
    mState.Write(out);
    CState read;
    stored.SetPosition(0);
    qel_CReadStream in(stored, true);
    read.Read(in);
    vl_CInspectorModel fromFile(read);
    EXPECT_EQ(Notes(fromFile).notes.text, "remember me");
}

// A panel saves as one 'InPm' object: its sub-model nested whole, or an empty layer.
TEST_F(VlInspectorModel, SavesEachPanelAsOnePanelObject)
{
    {
        vl_CInspectorModel model(mState);
        Notes(model).notes.text = "ab";
    }
    const std::span<const unsigned char> notes = mState.GetPanelData(kNotesPanel).GetBytes();
    const vl_CBytes nested = vl_CBytes().Object("tNts", vl_CBytes().U8(2).U8('a').U8('b'));
    EXPECT_EQ(std::vector<uint8_t>(notes.begin(), notes.end()), vl_CBytes().Object("InPm", nested).Get());
    const std::span<const unsigned char> plain = mState.GetPanelData(kPlainPanel).GetBytes();
    EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.end()), vl_CBytes().Object("InPm", vl_CBytes()).Get());
}

// Saved bytes that do not read give the panel its defaults instead of a failed inspector.
TEST_F(VlInspectorModel, StartsAPanelWhoseSavedDataDoNotReadFromItsDefaults)
{
    qel_CDequeSink& sink = mState.GetPanelData(kNotesPanel);
    const vl_CBytes broken = vl_CBytes().Object("InPm", vl_CBytes().Object("tNts", vl_CBytes().U8(50).U8('x')));
    sink.Write(broken.Get().data(), static_cast<int32_t>(broken.Size()));
    sink.SetPosition(0);
    vl_CInspectorModel model(mState);
    EXPECT_EQ(Notes(model).notes.text, "");
    EXPECT_EQ(model.GetPanelCount(), 2);
}

// The current panel: by id when a panel has it, else the stored index, clamped to the last
// panel; the result and a selection are stored without a notification.
TEST_F(VlInspectorModel, FindsTheCurrentPanelByIdThenByIndex)
{
    vl_CInspectorModel model(mState);
    vl_CNotificationRecorder recorder(&mState, {"ISCh"});
    struct SRow {
        const char* name;
        qel_FourCC id;
        int32_t storedIndex;
        int32_t expected;
    };
    const std::vector<SRow> rows = {
        {"the id of the second panel", kPlainPanel, 0, 1},
        {"an id without panel, index in range", kUnregisteredPanel, 1, 1},
        {"an id without panel, index past the end", vl_CInspectorState::kNoPanel, 7, 1},
        {"an id without panel, negative index", vl_CInspectorState::kNoPanel, -3, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        mState.StoreCurrentPanel(row.id);
        mState.SetCurrentPanelIndex(row.storedIndex);
        EXPECT_EQ(model.GetCurrentPanelIndex(), row.expected);
        EXPECT_EQ(mState.GetCurrentPanelIndex(), row.expected);
    }
    model.SelectPanel(0);
    EXPECT_EQ(mState.GetCurrentPanelIndex(), 0);
    EXPECT_EQ(mState.GetCurrentPanel(), kNotesPanel);
    model.SelectPanel(5);  // outside: nothing
    EXPECT_EQ(mState.GetCurrentPanel(), kNotesPanel);
    EXPECT_TRUE(recorder.log.empty());
}

// A rename of the source shown announces the name alone; a change of the state rebuilds
// the panels (their data survive) and announces the model.
TEST_F(VlInspectorModel, RebuildsOnAStateChangeButNotOnARename)
{
    vl_CTestComponent& component = Add();
    vl_CTestSource source({1, 2});
    component.TestContent().output = &source;
    mState.SetComponentReference(Ref(component));
    vl_CInspectorModel model(mState);
    vl_CNotificationRecorder recorder(&model, {"IMCh", "INCh"});
    Notes(model).notes.text = "kept";
    const vl_CInspectorPanelModel* before = model.GetPanel(0);

    source.BroadcastCaseDataChange(kNotifySourceRenamed, 0, 1);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"INCh"});
    EXPECT_EQ(model.GetPanel(0), before);

    mState.ids = {kPlainPanel, kNotesPanel};
    mState.Refresh();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"INCh", "IMCh"}));
    ASSERT_EQ(model.GetPanelCount(), 2);
    EXPECT_EQ(model.GetPanel(0)->GetPanelID(), kPlainPanel);
    EXPECT_EQ(Notes(model).notes.text, "kept");
}

// A state that goes before its model (its content was deleted) leaves a model without
// panels, not one that writes into freed memory.
TEST_F(VlInspectorModel, OutlivesItsState)
{
    auto state = std::make_unique<CState>();
    auto model = std::make_unique<vl_CInspectorModel>(*state);
    state.reset();
    EXPECT_EQ(model->GetPanelCount(), 0);
    model->SavePanels();
    EXPECT_EQ(model->GetCurrentPanelIndex(), 0);
    model.reset();
}

TEST_F(VlInspectorModel, KeepsTheWindowBoundsInTheState)
{
    vl_CInspectorModel model(mState);
    EXPECT_TRUE(std::isnan(model.GetWindowBounds().left));
    model.SetWindowBounds(qel_CRect(5, 6, 305, 406));
    EXPECT_EQ(mState.GetWindowBounds().bottom, 406);
    EXPECT_EQ(model.GetWindowBounds().right, 305);
}
