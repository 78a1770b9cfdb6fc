#include "vl_CNewComponentCommand.h"

#include "qel_CUndoHistory.h"
#include "vl_CNewComponentCreator.h"
#include "qel_BoxTextPort.h"
#include "qel_PinnedLocale.h"
#include "qel_UServices.h"
#include "vl_PageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VlComponentCommands : public vl_CPageTest {
protected:
    // A new component of the class through the command, as the Insert menu makes it.
    vl_CComponent* New(qel_FourCC classId, const char* baseName, const qel_CRect& rect = qel_CRect(10, 10, 110, 60))
    {
        auto* command = new vl_CNewComponentCommand(&mDocument, &mDocument, &Page(), classId, baseName, rect, 0);
        EXPECT_TRUE(command->Do(true));
        return dynamic_cast<vl_CComponent*>(command->GetComponent());
    }
    vl_CComponent* NewSlider()
    {
        auto* command = new vl_CNewSliderCommand(&mDocument, &mDocument, &Page(), qel_CRect(10, 10, 110, 60), 0);
        EXPECT_TRUE(command->Do(true));
        return dynamic_cast<vl_CComponent*>(command->GetComponent());
    }
    void Delete(bdl_CComponent* component)
    {
        ASSERT_TRUE((new bdl_CDeleteComponentsCommand(&mDocument, &mDocument, &Page(),
                                                       {Page().FindFrameOfComponent(component)}))
                        ->Do(true));
    }
    static std::string Name(const vl_CComponent* component)
    {
        return component == nullptr ? "(none)" : std::string(component->GetName());
    }
    // The document's bytes with the next-id field of the components block set to id.
    std::vector<uint8_t> WithNextID(std::vector<uint8_t> bytes, uint32_t id)
    {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        mDocument.GetContentRoot()->Write(stream);
        const size_t at = static_cast<size_t>(sink.GetLength());
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(id >> (24 - 8 * i));
        return bytes;
    }
};

} // namespace

TEST_F(VlComponentCommands, NewSlidersAreNumberedFromOne)
{
    vl_CComponent* first = NewSlider();
    vl_CComponent* second = NewSlider();
    EXPECT_EQ(Name(first), "Slider 1");
    EXPECT_EQ(Name(second), "Slider 2");
    EXPECT_EQ(first->GetArchiveID(), vl_CNewSliderCommand::kSliderClassID);

    Delete(first);
    EXPECT_EQ(Name(NewSlider()), "Slider 1");
    EXPECT_EQ(Name(NewSlider()), "Slider 3");
}

// Names taken in another case, by components of another class, and the empty base
// name.
TEST_F(VlComponentCommands, NumberedNamesIgnoreCase)
{
    qel_CPinnedLocale locale;
    vl_CComponent* other = New(vl_CPageTestComponent::kClassID, "");
    EXPECT_EQ(Name(other), "");
    other->SetName("slider 1");
    EXPECT_EQ(Name(NewSlider()), "Slider 2");
    EXPECT_EQ(Name(New(vl_CPageTestComponent::kClassID, "Slider")), "Slider 3");
    // A component the archiver does not know is a placeholder, which takes no name.
    auto* command = new vl_CNewComponentCommand(&mDocument, &mDocument, &Page(), qel_FourChar("Zzzq"), "Slider",
                                                qel_CRect(0, 0, 50, 50), 0);
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(dynamic_cast<vl_CComponent*>(command->GetComponent()), nullptr);
    EXPECT_EQ(mDocument.CountComponents(), 4);
}

// Undo of a new component gives back the document as it was; only the next id stays
// counted, since ids are never handed out twice. Redo gives the document after the
// command again.
TEST_F(VlComponentCommands, UndoAndRedoOfNewRestoreTheDocument)
{
    New(vl_CPageTestComponent::kClassID, "Box");
    const std::vector<uint8_t> before = DocumentBytes();
    vl_CComponent* made = NewSlider();
    const std::vector<uint8_t> after = DocumentBytes();
    ASSERT_NE(before, after);
    ASSERT_TRUE(mDocument.GetUndoHistory().CanUndo());

    mDocument.GetUndoHistory().Undo();
    EXPECT_EQ(DocumentBytes(), WithNextID(before, 2));
    mDocument.GetUndoHistory().Redo();
    EXPECT_EQ(DocumentBytes(), after);
    EXPECT_EQ(mDocument.FindComponent(2), made);
    EXPECT_EQ(Name(made), "Slider 1");
}

// The page's delete of one frame between two others, and of the front and back frames
// together: undo brings each component back under its id with a frame of its own state
// (its layer, its collapsed flag, its place) at its old place in the stacking order.
TEST_F(VlComponentCommands, DeleteAndUndoBringBackComponentAndFrame)
{
    vl_CComponent* back = New(vl_CPageTestComponent::kClassID, "Box", qel_CRect(20, 30, 220, 130));
    vl_CComponent* middle = New(vl_CPageTestComponent::kClassID, "Box", qel_CRect(40, 50, 240, 150));
    vl_CComponent* front = New(vl_CPageTestComponent::kClassID, "Box", qel_CRect(60, 70, 260, 170));
    auto* frame = static_cast<vl_CPageTestFrame*>(Page().FindFrameOfComponent(middle));
    frame->state = 4242;
    frame->CollapseSubviews();
    Page().ClearTarget();
    const qel_CRect place = frame->GetFrameInCanvas();
    const std::vector<uint8_t> before = DocumentBytes();
    ASSERT_EQ(FrameOrder(), (std::vector<uint32_t>{1, 2, 3}));
    struct SRow {
        const char* name;
        std::vector<vl_CComponent*> deleted;
        std::vector<uint32_t> left;
    } rows[] = {
        {"the middle frame", {middle}, {1, 3}},
        {"the front and back frames", {front, back}, {2}},
        {"all three", {back, middle, front}, {}},
    };
    qel_CUndoHistory& history = mDocument.GetUndoHistory();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<bdl_CComponentFrame*> frames;
        for (vl_CComponent* component : row.deleted)
            frames.push_back(Page().FindFrameOfComponent(component));
        ASSERT_TRUE((new bdl_CDeleteComponentsCommand(&mDocument, &mDocument, &Page(), frames))->Do(true));
        for (vl_CComponent* component : row.deleted)
            EXPECT_EQ(mDocument.FindComponent(component->GetID()), nullptr);
        EXPECT_EQ(FrameOrder(), row.left);
        const std::vector<uint8_t> deleted = DocumentBytes();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            history.Undo();
            ASSERT_EQ(mDocument.FindComponent(2), middle);
            auto* restored = dynamic_cast<vl_CPageTestFrame*>(Page().FindFrameOfComponent(middle));
            ASSERT_NE(restored, nullptr);
            EXPECT_EQ(restored->state, 4242);
            EXPECT_TRUE(restored->IsCollapsed());
            const qel_CRect now = restored->GetFrameInCanvas();
            EXPECT_EQ(std::vector<double>({now.left, now.top, now.right, now.bottom}),
                      std::vector<double>({place.left, place.top, place.right, place.bottom}));
            EXPECT_EQ(FrameOrder(), (std::vector<uint32_t>{1, 2, 3}));
            EXPECT_EQ(DocumentBytes(), before);
            history.Redo();
            EXPECT_EQ(DocumentBytes(), deleted);
        }
        history.Undo();
    }
    EXPECT_EQ(mDocument.FindComponent(1), back);
    EXPECT_EQ(mDocument.FindComponent(3), front);
}

// With the layer registered, the creator makes the kinds without a maker of their own
// through this command, named from their default names, and sliders through the slider
// command; undo takes the new component out again.
TEST_F(VlComponentCommands, CreatorMakesGenericKindsThroughTheCommand)
{
    using CSummaryTable = vl_LPageTestComponent<vl_CNewComponentCreator::kSummaryTable>;
    using CGraph = vl_LPageTestComponent<vl_CNewComponentCreator::kGraph>;
    bdl_CComponentArchiver::Get().Register(CSummaryTable::kClassID, &CSummaryTable::Create);
    bdl_CComponentArchiver::Get().Register(CGraph::kClassID, &CGraph::Create);
    vl_RegisterAppClasses();
    vl_CNewComponentCreator creator(&mDocument, &mDocument, &Page(), nullptr);
    struct SRow {
        qel_FourCC kind;
        const char* name;
    } rows[] = {
        {vl_CNewComponentCreator::kSummaryTable, "Summary Table 1"},
        {vl_CNewComponentCreator::kSummaryTable, "Summary Table 2"},
        {vl_CNewComponentCreator::kSlider, "Slider 1"},
        {vl_CNewComponentCreator::kGraph, "Graph 1"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* made = dynamic_cast<vl_CComponent*>(creator.CreateComponent(row.kind, qel_CPoint(40, 30)));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetArchiveID(), row.kind);
        EXPECT_EQ(Name(made), row.name);
        EXPECT_NE(Page().FindFrameOfComponent(made), nullptr);
    }
    // A text box is the container's own text component, which takes no name; it lays out
    // its styled text on an offscreen surface.
    qel_CBoxTextPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    bdl_CComponent* text = creator.CreateComponent(vl_CNewComponentCreator::kTextBox, qel_CPoint(40, 30));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetArchiveID(), vl_CNewComponentCreator::kTextBox);
    EXPECT_EQ(mDocument.CountComponents(), 5);
    mDocument.GetUndoHistory().Undo();
    EXPECT_EQ(mDocument.CountComponents(), 4);
}

namespace {
// A component whose content gathers from several sources.
class CGatherer : public vl_LPageTestComponent<qel_FourChar("tGat")> {
public:
    using vl_LPageTestComponent::vl_LPageTestComponent;
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec)
    {
        auto component = std::make_unique<CGatherer>(storageSpec.GetContainer());
        component->Initialize();
        return component;
    }

protected:
    class CContent : public vl_CContent {
    public:
        bool AcceptsSeveralSources() const override { return true; }
    };
    std::unique_ptr<bdl_CContent> MakeContent() override { return std::make_unique<CContent>(); }
};

std::vector<uint32_t> SourceIDs(const vl_CComponent* component)
{
    std::vector<uint32_t> ids;
    for (const bdl_CComponentReference& source : component->GetEngineContent()->GetSources())
        ids.push_back(source.GetComponentID());
    return ids;
}
}  // namespace

// Deleting a component that others take as a source leaves their sources as they are
// while it is away (it comes back under the same id), in one step: one undo gives the
// document back as it was, links included, and redo deletes it again.
TEST_F(VlComponentCommands, DeletingASourceUndoesToTheSameDocument)
{
    bdl_CComponentArchiver::Get().Register(CGatherer::kClassID, &CGatherer::Create);
    vl_CComponent* first = New(vl_CPageTestComponent::kClassID, "Box");
    vl_CComponent* deleted = New(vl_CPageTestComponent::kClassID, "Box");
    vl_CComponent* last = New(vl_CPageTestComponent::kClassID, "Box");
    vl_CComponent* gatherer = New(CGatherer::kClassID, "Gatherer");
    vl_CComponent* follower = New(vl_CPageTestComponent::kClassID, "Box");
    bdl_CComponentReference ref;
    for (vl_CComponent* source : {deleted, first, last}) {
        source->GetReference(ref);
        gatherer->GetEngineContent()->AddSourceComponent(ref);
    }
    deleted->GetReference(ref);
    follower->GetEngineContent()->SetSourceComponent(ref);
    qel_CUndoHistory& history = mDocument.GetUndoHistory();
    history.Clear();
    const std::vector<uint8_t> before = DocumentBytes();

    Delete(deleted);
    EXPECT_EQ(history.CountRecords(), 1);
    EXPECT_EQ(mDocument.FindComponent(deleted->GetID()), nullptr);
    const std::vector<uint8_t> after = DocumentBytes();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        history.Undo();
        EXPECT_EQ(SourceIDs(gatherer), (std::vector<uint32_t>{deleted->GetID(), first->GetID(), last->GetID()}));
        EXPECT_EQ(SourceIDs(follower), std::vector<uint32_t>{deleted->GetID()});
        EXPECT_EQ(DocumentBytes(), before);
        history.Redo();
        EXPECT_EQ(DocumentBytes(), after);
    }
}
