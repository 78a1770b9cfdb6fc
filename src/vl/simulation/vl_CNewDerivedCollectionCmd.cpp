/*
 * Creates a collection whose cases come from another component through an origin model, as one
 * undoable command. The base command handles the component and its frame; this code installs the
 * origin, connects it to the source, names the collection and regenerates it. The origin goes in
 * while the component is being created, but its source is set only once the base command has done
 * or redone its part. Undo disconnects the source first, and redo connects it again. The
 * subclasses differ in the model they make and in the undo texts they choose.
 */
#include "vl_CNewDerivedCollectionCmd.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_USound.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CInspectorState.h"
#include "vl_CMeasuresModel.h"
#include "vl_CSamplerModel.h"
#include "vl_CScramblerModel.h"
#include "vl_MSimulationRunUI.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr qel_FourCC kCollectionClassID = qel_FourChar("DCol");
constexpr double kFrameWidth = 60;
constexpr double kFrameHeight = 56;
constexpr qel_FourCC kOriginPanel = qel_FourChar("OrPn");
constexpr int16_t kCreatedSound = vl_UResourceIDs::kDropSound;
constexpr int16_t kUndoTexts = vl_UResourceIDs::kCaseUndoList;

// A free function because it runs while the base class's constructor arguments are being built,
// before the command object can be used. Where the frame owner is not an overlap page, the result
// is an empty rectangle.
qel_CRect NewFrameRect(bdl_CFrameContainer* frameOwner)
{
    const auto* page = dynamic_cast<const bdl_COverlapFrameContainer*>(frameOwner);
    if (page == nullptr)
        return qel_CRect();
    return page->PlaceNewFrame(UndefinedPoint, qel_CPoint(kFrameWidth, kFrameHeight), false);
}

} // namespace

vl_CNewDerivedCollectionCmd::vl_CNewDerivedCollectionCmd(qel_MCommandOwner* target,
                                                         bdl_CComponentContainer* container,
                                                         bdl_CFrameContainer* frameOwner,
                                                         const bdl_CComponentReference& source,
                                                         int32_t undoItem)
    : vl_CNewComponentCommand(target, container, frameOwner, kCollectionClassID, qel_CString(),
                              NewFrameRect(frameOwner), bdl_CNewComponentCommand::kStartCollapsed),
      mSource(source), mUndoItem(undoItem)
{
}

void vl_CNewDerivedCollectionCmd::NameCommand(bdl_CComponent* /*component*/)
{
    // Undo and redo texts sit in adjacent items of the list: with mUndoItem 26, undo takes item 26
    // and redo item 27.
    SetUndoRedoNames(kUndoTexts, mUndoItem, mUndoItem + 1);
}

std::unique_ptr<bdl_CComponent> vl_CNewDerivedCollectionCmd::CreateComponent(qel_FourCC classId,
                                                                             const bdl_CStorageSpec& storageSpec)
{
    std::unique_ptr<bdl_CComponent> component = vl_CNewComponentCommand::CreateComponent(classId, storageSpec);
    auto* collection = dynamic_cast<vl_CCollectionComponent*>(component.get());
    // A component without collection content goes back as the base made it, with no origin
    // installed.
    if (collection == nullptr || collection->GetCollectionContent() == nullptr)
        return component;
    vl_CCollectionContent& content = *collection->GetCollectionContent();
    // MakeOrigin must not return null, as the result is dereferenced at once.
    std::unique_ptr<vl_CCollectionOrigin> origin = MakeOrigin();
    // The panel is asked about before the move into SetOrigin, which leaves this pointer null.
    if (origin->HasPanels()) {
        if (vl_CInspectorState* state = content.GetInspectorState())
            state->ChangeCurrentPanel(kOriginPanel);
    }
    content.SetOrigin(std::move(origin));
    return component;
}

// Deliberately empty: ConnectOrigin sets the name once the source is known, so the base name is
// not used.
void vl_CNewDerivedCollectionCmd::NameNewComponent(bdl_CComponent* /*component*/, const qel_CString& /*baseName*/) {}

// Null when there is no component yet or it is not a collection; the callers test for that.
vl_CCollectionContent* vl_CNewDerivedCollectionCmd::GetNewContent() const
{
    auto* collection = dynamic_cast<vl_CCollectionComponent*>(GetComponent());
    return collection == nullptr ? nullptr : collection->GetCollectionContent();
}

// Runs on both do and redo, since UndoIt clears the source. The source comes first because the
// default name depends on it, and regeneration comes last.
void vl_CNewDerivedCollectionCmd::ConnectOrigin()
{
    vl_CCollectionContent* content = GetNewContent();
    if (content == nullptr)
        return;
    content->SetSourceComponent(mSource);
    // The origin could not name the collection before it knew the source.
    qel_CString name;
    // When the origin offers no default name, the collection keeps the one it has.
    if (content->GetOrigin().GetDefaultCollectionName(name))
        content->GetCollection().SetName(name);
    content->GetOrigin().Regenerate(0, 0, true);
}

void vl_CNewDerivedCollectionCmd::PlaceForItsName()
{
    // The place was chosen for a box of 60 by 56; the name the origin gives it widens the
    // collapsed box, over the frame beside it when the room was just that wide.
    bdl_CComponentFrame* frame = GetFrame();
    auto* page = dynamic_cast<bdl_COverlapFrameContainer*>(GetFrameOwner());
    if (frame == nullptr || page == nullptr || page->HasRoomFor(frame->GetFrameInCanvas(), frame))
        return;
    // Uses the frame's present size, measured after naming, instead of the 60 by 56 guess. Only
    // the top left corner of the result is taken, so the frame is moved and not resized.
    const qel_CRect placed = page->PlaceNewFrame(UndefinedPoint, frame->GetSize(), false, frame);
    const qel_CPoint topLeft(placed.left, placed.top);
    page->MoveFrame(frame, topLeft, true);
    // Keeps the command's own rectangle at the same corner as the frame; RedoIt does not call this
    // method again.
    MoveFrameRectTo(topLeft);
}

// The order matters: the base creates the component that ConnectOrigin looks up, and the frame can
// be checked for room only after the name has set its width.
void vl_CNewDerivedCollectionCmd::DoIt()
{
    vl_CNewComponentCommand::DoIt();
    ConnectOrigin();
    PlaceForItsName();
    qel_USound::PlaySoundResource(kCreatedSound);
    if (GetComponent() != nullptr)
        vl_MSimulationRunUI::Get().PostOpenInspector(bdl_CComponentReference(GetComponent()));
}

void vl_CNewDerivedCollectionCmd::UndoIt()
{
    // Done before the base undo, while GetComponent still gives the collection to disconnect.
    if (vl_CCollectionContent* content = GetNewContent())
        content->SetSourceComponent(bdl_CComponentReference());
    vl_CNewComponentCommand::UndoIt();
}

void vl_CNewDerivedCollectionCmd::RedoIt()
{
    // The component is back in the document before it runs, so that what the run tells
    // reaches a collection the document holds.
    vl_CNewComponentCommand::RedoIt();
    // Sets the source and name again and regenerates; the sound, the placement and the inspector
    // belong to the first DoIt only.
    ConnectOrigin();
}

vl_CNewSampleCollectionCmd::vl_CNewSampleCollectionCmd(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                       bdl_CFrameContainer* frameOwner,
                                                       const bdl_CComponentReference& source)
    : vl_CNewDerivedCollectionCmd(target, container, frameOwner, source, 26)
{
}

std::unique_ptr<vl_CCollectionOrigin> vl_CNewSampleCollectionCmd::MakeOrigin() const
{
    // The model starts without a destination; CreateComponent hands it to the new content through
    // SetOrigin.
    return std::make_unique<vl_CSamplerModel>(nullptr);
}

vl_CNewScrambleCollectionCmd::vl_CNewScrambleCollectionCmd(qel_MCommandOwner* target,
                                                           bdl_CComponentContainer* container,
                                                           bdl_CFrameContainer* frameOwner,
                                                           const bdl_CComponentReference& source)
    : vl_CNewDerivedCollectionCmd(target, container, frameOwner, source, 28)
{
}

std::unique_ptr<vl_CCollectionOrigin> vl_CNewScrambleCollectionCmd::MakeOrigin() const
{
    return std::make_unique<vl_CScramblerModel>(nullptr);
}

vl_CNewMeasuresCollectionCmd::vl_CNewMeasuresCollectionCmd(qel_MCommandOwner* target,
                                                           bdl_CComponentContainer* container,
                                                           bdl_CFrameContainer* frameOwner,
                                                           const bdl_CComponentReference& source)
    : vl_CNewDerivedCollectionCmd(target, container, frameOwner, source, 30)
{
}

std::unique_ptr<vl_CCollectionOrigin> vl_CNewMeasuresCollectionCmd::MakeOrigin() const
{
    // This model's constructor turns replacing existing cases off, so later runs add to the
    // collected measures.
    return std::make_unique<vl_CMeasuresModel>(nullptr);
}
