/*
 * Turns a collection already in the document into one derived from another component, as a single
 * undoable step, and registers the drop handlers that start this. A handler reads the dropped
 * data, turns away empty or circular sources, and hands back a command holding references to
 * target and source. The command keeps one origin in hand and swaps it with the installed one on
 * Do and again on Undo, so Undo relies on what the first Do saved. The subclasses supply the kind
 * of origin, and the prototype variant also adds a measure to the source's collection before the
 * shared work and takes it away after the shared undo.
 */
#include "vl_CDerivedCollectionCmd.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_MDroppable.h"
#include "qel_UAlerts.h"
#include "qel_UTextUtilities.h"
#include "qel_USound.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionDropHandler.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CComplexThing.h"
#include "vl_CEngineContent.h"
#include "vl_CFormula.h"
#include "vl_CInspectorState.h"
#include "vl_CDataSourceFormat.h"
#include "vl_CMeasuresModel.h"
#include "vl_CProtoMeasureFormat.h"
#include "vl_CSamplerModel.h"
#include "vl_CScramblerModel.h"
#include "vl_MSimulationRunUI.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kCreatedSound = vl_UResourceIDs::kDropSound;
constexpr int16_t kUndoTexts = vl_UResourceIDs::kCaseUndoList;
constexpr int32_t kCircularSampleAlert = 21528;
constexpr int32_t kCircularMeasuresAlert = vl_UResourceIDs::kCircularMeasuresText;

class CSampleCollectionDropHandler final : public vl_CDerivedCollectionDropHandler {
public:
    CSampleCollectionDropHandler()
        : vl_CDerivedCollectionDropHandler(vl_CDataSourceFormat::kFormat, false, true, vl_CSamplerModel::kClassID)
    {
    }

    qel_CCommand* MakeCommand(qel_MDroppableView& /*view*/, qel_MCommandOwner* owner, qel_CView* /*container*/,
                              const bdl_CComponentReference& target, qel_CReadStream& stream) override
    {
        bdl_CComponentReference source;
        uint32_t node = 0;
        // Read fills both locals through the format object; only the component goes on to the
        // command, and node is not used further.
        vl_CDataSourceFormat::ForReading(source, node).Read(stream);
        // The empty test stands first, so an empty reference ends the drop without an alert; only
        // a circular source shows one.
        if (source.IsEmpty() || RefuseCircularDrop(source, target, kCircularSampleAlert))
            return nullptr;
        return new vl_CBecomeSampleCollectionCmd(owner, target, source);
    }
};

class CProtoMeasureDropHandler final : public vl_CDerivedCollectionDropHandler {
public:
    CProtoMeasureDropHandler()
        : vl_CDerivedCollectionDropHandler(vl_CProtoMeasureFormat::kFormat, false, true, vl_CMeasuresModel::kClassID)
    {
    }

    qel_CCommand* MakeCommand(qel_MDroppableView& /*view*/, qel_MCommandOwner* owner, qel_CView* /*container*/,
                              const bdl_CComponentReference& target, qel_CReadStream& stream) override
    {
        vl_CProtoMeasureFormat dropped;
        dropped.Read(stream);
        // Entry 0 is read below, so a prototype without entries has to leave here.
        if (dropped.GetCount() == 0)
            return nullptr;
        bdl_CComponentReference source;
        qel_CString name;
        vl_CFormula formula;
        // Only the first entry is used, even when the prototype carries more.
        dropped.GetEntry(0, &source, &name, &formula);
        // The circular test comes last because it shows the alert: a prototype with an empty
        // formula is dropped silently, even when its source is circular as well.
        if (source.IsEmpty() || formula.IsEmpty() || RefuseCircularDrop(source, target, kCircularMeasuresAlert))
            return nullptr;
        return new vl_CBecomeProtoMeasuresCollectionCmd(owner, target, source, name, formula);
    }
};

} // namespace

bool vl_CDerivedCollectionDropHandler::CanAccept(qel_MDroppableView& view, qel_FourCC targetOriginID,
                                                 bool targetIsEmpty, qel_CDragClient& drag, int32_t item,
                                                 qel_FourCC format)
{
    // The base's test runs first, and the drag's source and owner are looked at only when it
    // passes.
    return vl_CCollectionDropHandler::CanAccept(view, targetOriginID, targetIsEmpty, drag, item, format) &&
           !view.IsDragFromSameSource(drag) && view.IsDragFromSameOwner(drag);
}

bool vl_CDerivedCollectionDropHandler::RefuseCircularDrop(const bdl_CComponentReference& source,
                                                          const bdl_CComponentReference& target, int32_t alert)
{
    const auto* component = dynamic_cast<const vl_CComponent*>(source.Resolve());
    // A source that does not resolve to a vl_CComponent counts as not circular, so no alert
    // appears and the caller goes on to make its command.
    if (component == nullptr || !component->IsDerivedFrom(target))
        return false;
    qel_UAlerts::ShowNoteAlertFromResource(alert);
    return true;
}

void vl_RegisterDerivedCollectionDropHandlers()
{
    vl_CCollectionDropHandler::Register(std::make_shared<CSampleCollectionDropHandler>());
    vl_CCollectionDropHandler::Register(std::make_shared<CProtoMeasureDropHandler>());
}

// Nothing in the document changes here; the origin and the snapshot wait for the first DoIt. The
// two texts are neighbours in the list: undoItem 26 gives item 26 for undo and 27 for redo.
vl_CDerivedCollectionCmd::vl_CDerivedCollectionCmd(qel_MCommandOwner* owner, const bdl_CComponentReference& target,
                                                   const bdl_CComponentReference& source, int32_t undoItem)
    : qel_CCommand(owner, kUndoSingleAction, true, true), mTarget(target), mSource(source)
{
    SetUndoRedoNames(kUndoTexts, undoItem, undoItem + 1);
}

vl_CDerivedCollectionCmd::~vl_CDerivedCollectionCmd() = default;

// Resolves the reference anew at each call, so a target that has gone since the last Do or Undo is
// noticed. The answer is also null when the reference leads to something other than a collection
// component.
vl_CCollectionContent* vl_CDerivedCollectionCmd::GetTargetContent() const
{
    auto* component = dynamic_cast<vl_CCollectionComponent*>(mTarget.Resolve());
    return component == nullptr ? nullptr : component->GetCollectionContent();
}

void vl_CDerivedCollectionCmd::DoIt()
{
    vl_CCollectionContent* content = GetTargetContent();
    if (content == nullptr)
        return;
    // The fallible work first: the new origin and the snapshot of what undo gives back.
    if (!mMadeOrigin) {
        // Runs on the first Do only. A Redo finds the same derived origin in mHeldOrigin, where
        // Undo left it, and must not take the snapshot again.
        mHeldOrigin = MakeOrigin();
        mMadeOrigin = true;
        // The sources, the collection and the panel are all saved before the changes below
        // overwrite them.
        mOldSources = content->GetSources();
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, false);
        content->GetCollection().Write(stream);
        // The sink is local to this block, so its bytes are copied into the command to last until
        // Undo.
        mOldCollection.assign(sink.GetBytes().begin(), sink.GetBytes().end());
        if (const vl_CInspectorState* state = content->GetInspectorState())
            mOldPanel = state->GetCurrentPanel();
    }
    // Without an origin to install the target is left untouched; UndoIt makes the same test.
    if (mHeldOrigin == nullptr)
        return;

    // The source before the origin, so that the origin attaches to it and can name the
    // collection.
    content->SetSourceComponent(mSource);
    // SetOrigin hands back the origin it replaces, so after this line mHeldOrigin is the old
    // origin and the derived one must be reached through the content.
    mHeldOrigin = content->SetOrigin(std::move(mHeldOrigin));
    vl_CCollectionOrigin& origin = content->GetOrigin();
    qel_CString name;
    // The collection keeps its present name when the origin offers none; otherwise the old name
    // comes back with the snapshot on Undo.
    if (origin.GetDefaultCollectionName(name))
        content->GetCollection().SetName(name);
    if (origin.HasPanels()) {
        if (vl_CInspectorState* state = content->GetInspectorState())
            state->ChangeCurrentPanel(origin.GetPanelViewID());
    }
    // The run comes after source, origin, name and panel are in place, since it works from the
    // installed origin.
    origin.Regenerate(0, 0, true);
    qel_USound::PlaySoundResource(kCreatedSound);
    vl_MSimulationRunUI::Get().PostOpenInspector(mTarget);
}

// Reverses DoIt using the same swap: the old origin goes back in and the derived one returns to
// mHeldOrigin, ready for Redo.
void vl_CDerivedCollectionCmd::UndoIt()
{
    vl_CCollectionContent* content = GetTargetContent();
    if (content == nullptr || mHeldOrigin == nullptr)
        return;
    // The old origin first, so that no derived origin follows the sources as they change.
    mHeldOrigin = content->SetOrigin(std::move(mHeldOrigin));
    content->SetSourceComponents(mOldSources);
    {
        // The sink reads from the command's own bytes, which stay in mOldCollection, so a later
        // Undo after a Redo can restore from them again.
        qel_CMemorySink sink(mOldCollection.data(), static_cast<int32_t>(mOldCollection.size()),
                             static_cast<int32_t>(mOldCollection.size()));
        qel_CReadStream stream(sink, false);
        content->GetCollection().Read(stream);
    }
    // Announced only once the whole collection has been read back, not while it is half restored.
    content->GetCollection().NotifyStructureChanged();
    if (vl_CInspectorState* state = content->GetInspectorState())
        state->ChangeCurrentPanel(mOldPanel);
}

// DoIt tells a repeat from the first run by mMadeOrigin, so one path serves both.
void vl_CDerivedCollectionCmd::RedoIt() { DoIt(); }

vl_CBecomeSampleCollectionCmd::vl_CBecomeSampleCollectionCmd(qel_MCommandOwner* owner,
                                                             const bdl_CComponentReference& target,
                                                             const bdl_CComponentReference& source)
    : vl_CDerivedCollectionCmd(owner, target, source, 26)
{
}

std::unique_ptr<vl_CCollectionOrigin> vl_CBecomeSampleCollectionCmd::MakeOrigin() const
{
    // The model is made with a null argument; the target comes in when DoIt passes the model to
    // SetOrigin.
    return std::make_unique<vl_CSamplerModel>(nullptr);
}

vl_CBecomeScrambleCollectionCmd::vl_CBecomeScrambleCollectionCmd(qel_MCommandOwner* owner,
                                                                 const bdl_CComponentReference& target,
                                                                 const bdl_CComponentReference& source)
    : vl_CDerivedCollectionCmd(owner, target, source, 28)
{
}

std::unique_ptr<vl_CCollectionOrigin> vl_CBecomeScrambleCollectionCmd::MakeOrigin() const
{
    return std::make_unique<vl_CScramblerModel>(nullptr);
}

vl_CBecomeMeasuresCollectionCmd::vl_CBecomeMeasuresCollectionCmd(qel_MCommandOwner* owner,
                                                                 const bdl_CComponentReference& target,
                                                                 const bdl_CComponentReference& source)
    : vl_CDerivedCollectionCmd(owner, target, source, 30)
{
}

std::unique_ptr<vl_CCollectionOrigin> vl_CBecomeMeasuresCollectionCmd::MakeOrigin() const
{
    return std::make_unique<vl_CMeasuresModel>(nullptr);
}

vl_CBecomeProtoMeasuresCollectionCmd::vl_CBecomeProtoMeasuresCollectionCmd(qel_MCommandOwner* owner,
                                                                           const bdl_CComponentReference& target,
                                                                           const bdl_CComponentReference& source,
                                                                           const qel_CString& name,
                                                                           const vl_CFormula& formula)
    : vl_CDerivedCollectionCmd(owner, target, source, 30), mName(name), mFormula(std::make_unique<vl_CFormula>())
{
    // The command keeps its own copy of the expression, because the caller's formula may be a
    // local that ends with the drop, as in CProtoMeasureDropHandler.
    mFormula->CopyExpression(formula);
}

vl_CBecomeProtoMeasuresCollectionCmd::~vl_CBecomeProtoMeasuresCollectionCmd() = default;

std::unique_ptr<vl_CCollectionOrigin> vl_CBecomeProtoMeasuresCollectionCmd::MakeOrigin() const
{
    return std::make_unique<vl_CMeasuresModel>(nullptr);
}

vl_CCollection* vl_CBecomeProtoMeasuresCollectionCmd::GetSourceCollection() const
{
    return vl_CCollection::CollectionOf(vl_CContent::GetReferencedCaseDataNode(GetSourceReference()));
}

void vl_CBecomeProtoMeasuresCollectionCmd::DoIt()
{
    vl_CCollection* collection = GetSourceCollection();
    vl_CComplexThing* measures = collection == nullptr ? nullptr : collection->GetThing();
    // The target is tested before the source's collection is touched; otherwise a missing target
    // would still leave a new measure behind.
    if (measures == nullptr || GetTargetContent() == nullptr)
        return;
    // The measure first: the measures model finds what to record when it runs.
    if (mMeasureName.empty()) {
        std::string candidate = mName.empty() ? std::string("Measure") : std::string(mName);
        const qel_CString wanted = mFormula->GetText();
        vl_CAttributeReference taken;
        // Leaves the loop either at a free name, with taken unbound, or at a measure with the
        // wanted formula text, with taken bound. With no name given and "Measure" held by a
        // different formula, the suffixed name is tried next; if that one has the same text it is
        // reused and mAdded stays false.
        while (measures->FindAttribute(candidate, taken, false)) {
            if (measures->AttributeHasFormula(taken) && taken.GetAttribute()->GetFormula() != nullptr &&
                taken.GetAttribute()->GetFormula()->GetText() == wanted)
                break;
            // Cleared so that a rejected attribute is not mistaken below for a reusable one.
            taken = vl_CAttributeReference();
            qel_UTextUtilities::IncrementNameSuffix(candidate, "_");
        }
        mMeasureName = candidate;
        mAdded = !taken.IsBound();
    }
    if (mAdded) {
        vl_CAttributeReference added;
        measures->AddAttribute(added, mMeasureName, 0);
        // The attribute takes ownership of its formula, so it gets a fresh copy and mFormula
        // remains for Redo.
        auto formula = std::make_unique<vl_CFormula>();
        formula->CopyExpression(*mFormula);
        measures->SetAttributeFormula(added, std::move(formula));
    }
    vl_CDerivedCollectionCmd::DoIt();
}

void vl_CBecomeProtoMeasuresCollectionCmd::UndoIt()
{
    // The target stops being a measures collection before the measure it records is removed from
    // the source.
    vl_CDerivedCollectionCmd::UndoIt();
    vl_CCollection* collection = GetSourceCollection();
    vl_CComplexThing* measures = collection == nullptr ? nullptr : collection->GetThing();
    vl_CAttributeReference added;
    // The measure is looked up by name, as no reference to it is kept; one that was there before
    // the command is left alone, since mAdded is false for it.
    if (mAdded && measures != nullptr && measures->FindAttribute(mMeasureName, added, false))
        measures->RemoveAttribute(added);
}

void vl_CBecomeProtoMeasuresCollectionCmd::RedoIt() { DoIt(); }
