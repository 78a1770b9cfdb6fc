/*
 * Keeps a content's ordered list of source references, streams it, and passes calls up through the
 * sources. The front entry is the one GetSourceComponent answers and the busy check follows.
 * ReadLayer leaves the references without an owner id; AttachToDocument or Reconnect then has
 * ValidateSources settle the owner and drop what CanUseSource refuses. Later changes go through
 * the set, add and remove methods, which report to SourceChanged. vl_CSetSourceComponentCmd makes
 * such a change undoable by keeping the full former list.
 */
#include "vl_CEngineContent.h"

#include "bdl_CContainerInterface.h"
#include "qel_CFlagScope.h"
#include "qel_CReadStream.h"
#include "qel_CTextResource.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"
#include "vl_CCaseDataNode.h"
#include "vl_CInspectorState.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace {
constexpr int32_t kCircularReferenceText = vl_UResourceIDs::kCircularReferenceText;
constexpr int32_t kCrossDocumentText = 21505;
constexpr int16_t kSourceUndoList = vl_UResourceIDs::kComponentUndoList;
constexpr int32_t kSourceChangeUndoItem = 7;
constexpr int32_t kSourceChangeRedoItem = 8;

const bdl_CComponentReference& EmptyReference()
{
    static const bdl_CComponentReference empty;
    return empty;
}

void SetText(qel_CString* text, int32_t id)
{
    if (text != nullptr)
        *text = qel_CTextResource(id).GetText();
}

// The streamed size of a reference object: header, one layer entry, 8 bytes.
int32_t ReferenceSize(const bdl_CComponentReference& reference) { return reference.GetStreamedSize(); }

// Reads nothing into the state of the content: a stored state whose class the content
// does not make is passed over (the nested object is read whole and dropped).
class CDiscardedState : public vl_CInspectorState {
public:
    void GetPanelIDs(std::vector<qel_FourCC>&) const override {}
};

}  // namespace

struct vl_CContent::SImpl {
    // In order, the first source at the front. Just after ReadLayer the front may be an empty
    // reference, until ValidateSources drops it.
    SourceList sources;
    std::unique_ptr<vl_CInspectorState> inspectorState;
    // Set while a call is being passed on through this content; IsBusyUpstream reads it from
    // contents further down the chain.
    bool busy = false;
};

vl_CContent::vl_CContent() : mImpl(std::make_unique<SImpl>()) {}

vl_CContent::~vl_CContent() = default;

const qel_MStreamable::CClassNode& vl_CContent::ClassNode()
{
    return qel_LStreamableClass<vl_CContent, bdl_CContent>::Instance();
}

void vl_CContent::WriteLayer(qel_CWriteStream& stream) const
{
    // The layer holds the first reference, the state flag, the state if there is one, a 16-bit
    // count and the further references. The first is written even without a source, as the empty
    // reference, so the reader can count on it. Three sources give one reference here and a count
    // of 2 below.
    GetSourceComponent().Write(stream);
    const vl_CInspectorState* state = mImpl->inspectorState.get();
    stream.WriteBool(state != nullptr);
    if (state != nullptr)
        state->Write(stream);
    const size_t further = mImpl->sources.empty() ? 0 : mImpl->sources.size() - 1;
    // The count holds at most 65535, so 65536 sources in all still fit and one more throws.
    if (further > 0xFFFF)
        throw qel_XOverflowError("vl_CContent: " + std::to_string(mImpl->sources.size()) +
                                 " sources do not fit the source count");
    stream.WriteUInt16(static_cast<uint16_t>(further));
    for (size_t i = 1; i < mImpl->sources.size(); ++i)
        mImpl->sources[i].Write(stream);
}

int32_t vl_CContent::GetLayerSize() const
{
    // Has to add up to what WriteLayer puts out, in step with any change there: 1 is the state
    // flag, 2 the count of further sources.
    int64_t size = ReferenceSize(GetSourceComponent()) + 1 + 2;
    if (mImpl->inspectorState)
        size += mImpl->inspectorState->GetStreamedSize();
    for (size_t i = 1; i < mImpl->sources.size(); ++i)
        size += ReferenceSize(mImpl->sources[i]);
    return static_cast<int32_t>(size);
}

void vl_CContent::ReadLayer(qel_CReadStream& stream)
{
    mImpl->sources.clear();
    bdl_CComponentReference first;
    first.Read(stream);
    // The stored owner id is dropped, as the document read into may have another; ValidateSources
    // fills in the current one when it is told to adopt.
    first.SetOwnerID(0);
    mImpl->sources.push_back(first);
    if (stream.ReadBool()) {
        // The values are kept only in a state object that is already installed, so
        // SetInspectorState has to come before reading. In either branch the stored state is
        // consumed, because the count of further sources follows it.
        if (mImpl->inspectorState) {
            mImpl->inspectorState->Read(stream);
        } else {
            CDiscardedState discarded;
            discarded.Read(stream);
        }
    }
    const uint16_t further = stream.ReadUInt16();
    // Every object takes at least its 4-byte header.
    stream.CheckCount(further, 4, "vl_CContent: further sources");
    for (uint16_t i = 0; i < further; ++i) {
        bdl_CComponentReference reference;
        try {
            reference.Read(stream);
        } catch (const qel_XUnderflowError&) {
            // The object format would take this for the end of a shorter layer; but the
            // count says more references follow, so the layer is broken.
            throw qel_XFormatError("vl_CContent: further sources: " + std::to_string(i) + " of " +
                                   std::to_string(further) + " read before the layer ended");
        }
        reference.SetOwnerID(0);
        mImpl->sources.push_back(reference);
    }
}

void vl_CContent::SetComponentReference(const bdl_CComponentReference& reference)
{
    bdl_CContent::SetComponentReference(reference);
    if (mImpl->inspectorState)
        mImpl->inspectorState->SetComponentReference(GetComponentReference());
}

void vl_CContent::AttachToDocument(const bdl_CStorageSpec& storageSpec)
{
    // With purpose 1 the sources take over this content's owner id. Otherwise they keep the one
    // they have, and those whose owner differs from the content's are dropped.
    ValidateSources(nullptr, storageSpec.GetPurpose() == 1);
    // ValidateSources alters the list without reporting it, so the first source that is left is
    // announced here as a change from none.
    if (HasSource())
        SourceChanged(EmptyReference(), GetSourceComponent());
    if (mImpl->inspectorState)
        mImpl->inspectorState->SetComponentReference(GetComponentReference());
}

void vl_CContent::Reconnect()
{
    ValidateSources(nullptr, true);
    if (HasSource())
        SourceChanged(EmptyReference(), GetSourceComponent());
}

bool vl_CContent::CanUseSource(const bdl_CComponentReference& reference, qel_CString* text) const
{
    // Cleared first, so that a refusal without words, for a reference that leads to no engine
    // content, leaves the text empty.
    if (text != nullptr)
        text->clear();
    const bdl_CComponentReference& own = GetComponentReference();
    if (reference.GetOwnerID() != own.GetOwnerID()) {
        SetText(text, kCrossDocumentText);
        return false;
    }
    if (reference.GetComponentID() == own.GetComponentID()) {
        SetText(text, kCircularReferenceText);
        return false;
    }
    const vl_CContent* source = GetReferencedContent(reference);
    if (source == nullptr)
        return false;
    // A source that reads from no node cannot close a loop, so it is accepted without the check
    // below.
    const vl_CCaseDataNode* input = source->GetInputNode();
    if (input == nullptr)
        return true;
    const vl_CCaseDataNode* node = GetCaseDataNode();
    // Refuses a source that reads this content's node, directly or through others. If B already
    // reads from this content and is offered as its source, B's input is this very node and the
    // answer is false.
    if (node != nullptr && (input == node || input->DependsOn(node))) {
        SetText(text, kCircularReferenceText);
        return false;
    }
    return true;
}

bool vl_CContent::QuerySources() const
{
    // Asks each source, which by default asks its own in turn. A content without sources answers
    // false, so a true can only start in an override further up.
    for (const bdl_CComponentReference& reference : mImpl->sources) {
        if (const vl_CContent* source = GetReferencedContent(reference); source != nullptr && source->QuerySources())
            return true;
    }
    return false;
}

void vl_CContent::TellSources(void* a, void* b)
{
    // A copy: a source may change this content's sources while it hears the call.
    const SourceList sources = mImpl->sources;
    for (const bdl_CComponentReference& reference : sources) {
        if (vl_CContent* source = GetReferencedContent(reference))
            source->TellSources(a, b);
    }
}

void vl_CContent::PropagateToSources(void* a, void* b, bool)
{
    const SourceList sources = mImpl->sources;
    for (const bdl_CComponentReference& reference : sources) {
        if (vl_CContent* source = GetReferencedContent(reference)) {
            // The source is marked for as long as it passes the call on, so a content fed by it
            // sees the run through IsBusyUpstream.
            qel_CFlagScope busy(source->mImpl->busy);
            source->PropagateToSources(a, b, false);
        }
    }
}

const bdl_CComponentReference& vl_CContent::GetSourceComponent() const
{
    return mImpl->sources.empty() ? EmptyReference() : mImpl->sources.front();
}

bool vl_CContent::HasSource() const { return !mImpl->sources.empty(); }

bool vl_CContent::IsSource(const bdl_CComponentReference& reference) const
{
    return std::find(mImpl->sources.begin(), mImpl->sources.end(), reference) != mImpl->sources.end();
}

const vl_CContent::SourceList& vl_CContent::GetSources() const { return mImpl->sources; }

void vl_CContent::SetSourceComponent(const bdl_CComponentReference& reference)
{
    // Skipped only when the reference is already the sole source: {A, B} set to A is still cut
    // down to {A}.
    if (mImpl->sources.size() == 1 && mImpl->sources.front() == reference)
        return;
    // A copy, as GetSourceComponent refers into the list that is cleared next.
    const bdl_CComponentReference old = GetSourceComponent();
    mImpl->sources.clear();
    // A reference with either id zero means no source and leaves the list empty.
    if (reference.GetOwnerID() != 0 && reference.GetComponentID() != 0)
        mImpl->sources.push_back(reference);
    SourceChanged(old, reference);
}

void vl_CContent::AddSourceComponent(const bdl_CComponentReference& reference)
{
    if (!AcceptsSeveralSources()) {
        SetSourceComponent(reference);
        return;
    }
    // An incomplete reference or one already held is ignored, and SourceChanged is not called for
    // it.
    if (reference.GetOwnerID() == 0 || reference.GetComponentID() == 0 || IsSource(reference))
        return;
    mImpl->sources.push_back(reference);
    SourceChanged(EmptyReference(), reference);
}

void vl_CContent::RemoveSourceComponent(const bdl_CComponentReference& reference)
{
    if (!AcceptsSeveralSources()) {
        SetSourceComponent(EmptyReference());
        return;
    }
    const auto found = std::find(mImpl->sources.begin(), mImpl->sources.end(), reference);
    if (found == mImpl->sources.end())
        return;
    // Copied before the erase, which makes the iterator invalid, because SourceChanged still has
    // to name the source that went.
    const bdl_CComponentReference removed = *found;
    mImpl->sources.erase(found);
    SourceChanged(removed, EmptyReference());
}

void vl_CContent::SetSourceComponents(const SourceList& sources)
{
    const bool several = AcceptsSeveralSources();
    if (several) {
        // The further sources go one by one, so each is reported, and the loop runs over a copy
        // because each removal shortens the live list. From {A, B, C} to {A, D}: B and C are
        // removed, setting A changes nothing as it is then the only one, and D is added.
        const SourceList current = mImpl->sources;
        for (size_t i = 1; i < current.size(); ++i)
            RemoveSourceComponent(current[i]);
    }
    SetSourceComponent(sources.empty() ? EmptyReference() : sources.front());
    if (several) {
        for (size_t i = 1; i < sources.size(); ++i)
            AddSourceComponent(sources[i]);
    }
}

bool vl_CContent::ValidateSources(qel_CString* text, bool adoptOwner)
{
    bool allAccepted = true;
    const uint32_t ownerId = GetComponentReference().GetOwnerID();
    for (bdl_CComponentReference& source : mImpl->sources) {
        // A reference read as (0, 12) becomes (3, 12) in a content whose owner is 3. Without this
        // step CanUseSource would refuse it for its foreign owner.
        if (adoptOwner)
            source.SetOwnerID(ownerId);
        // An entry that names no component is dropped without counting as a refusal.
        if (source.GetComponentID() == 0) {
            source = bdl_CComponentReference();
            continue;
        }
        qel_CString refusal;
        if (!CanUseSource(source, &refusal)) {
            // Only emptied here and erased after the loop, so the walk over the list is not
            // disturbed. With several refusals, the text keeps the last one that has words.
            source = bdl_CComponentReference();
            allAccepted = false;
            if (text != nullptr && !refusal.empty())
                *text = refusal;
        }
    }
    std::erase_if(mImpl->sources, [](const bdl_CComponentReference& source) { return source.IsEmpty(); });
    return allAccepted;
}

void vl_CContent::ReadSourceReference(qel_CReadStream& stream)
{
    bdl_CComponentReference reference;
    reference.Read(stream);
    if (reference.GetComponentID() == 0)
        return;
    // Left without an owner as in ReadLayer, for the same validation to fill in.
    reference.SetOwnerID(0);
    // A 'VlCn' layer that named no source still leaves its empty first reference behind
    // (dropped only on attach); that is no source either, so the stored one takes its place.
    if (!HasSource())
        mImpl->sources.push_back(reference);
    else if (mImpl->sources.front().GetComponentID() == 0)
        mImpl->sources.front() = reference;
}

vl_CContent* vl_CContent::GetReferencedContent(const bdl_CComponentReference& reference)
{
    if (reference.GetOwnerID() == 0 || reference.GetComponentID() == 0)
        return nullptr;
    const bdl_CComponent* component = bdl_UContainerInterface::FindReferencedComponent(reference);
    return component == nullptr ? nullptr : dynamic_cast<vl_CContent*>(component->GetContent());
}

vl_CCaseDataNode* vl_CContent::GetReferencedCaseDataNode(const bdl_CComponentReference& reference)
{
    const vl_CContent* content = GetReferencedContent(reference);
    return content == nullptr ? nullptr : content->GetOutputNode();
}

void vl_CContent::ForwardToSources(void* a, void* b, bool first)
{
    // Marks this content too, as PropagateToSources marks only the sources it calls.
    qel_CFlagScope busy(mImpl->busy);
    PropagateToSources(a, b, first);
}

bool vl_CContent::IsBusyUpstream() const
{
    // The chain of first sources cannot close a cycle (CanUseSource refuses one), but a
    // file may still hold one: each content is visited once. A chain is short, and asked
    // about once per item of a run: the first contents are kept without allocating.
    std::array<const vl_CContent*, 8> first{};
    size_t firstCount = 0;
    std::set<const vl_CContent*> further;
    // Answers false for a content already seen. Up to eight are searched for in the array and
    // later ones go into the set, so a chain of ten puts two there.
    const auto firstVisit = [&](const vl_CContent* content) {
        if (std::find(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(firstCount), content)
            != first.begin() + static_cast<std::ptrdiff_t>(firstCount))
            return false;
        if (firstCount < first.size()) {
            first[firstCount++] = content;
            return true;
        }
        return further.insert(content).second;
    };
    // Starts at this content, so its own flag counts too, and then follows the first source at
    // each step; a reference that leads nowhere ends the walk with false.
    for (const vl_CContent* content = this; content != nullptr && firstVisit(content);) {
        if (content->mImpl->busy)
            return true;
        if (!content->HasSource())
            return false;
        content = GetReferencedContent(content->GetSourceComponent());
    }
    return false;
}

bool vl_CContent::IsBusy() const { return mImpl->busy; }

vl_CInspectorState* vl_CContent::GetInspectorState() const { return mImpl->inspectorState.get(); }

void vl_CContent::SetInspectorState(std::unique_ptr<vl_CInspectorState> state)
{
    // When handed the very object it holds, the argument has to let go of it; otherwise it would
    // delete the state on return while the content still points to it.
    if (state.get() == mImpl->inspectorState.get()) {
        (void)state.release();
        return;
    }
    mImpl->inspectorState = std::move(state);
}

// ---- vl_CSetSourceComponentCmd

vl_CSetSourceComponentCmd::vl_CSetSourceComponentCmd(qel_MCommandOwner* target, vl_CContent& content,
                                                     const bdl_CComponentReference& newSource)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mContent(content),
      mOldSources(content.GetSources()),
      mNewSource(newSource.GetOwnerID(), newSource.GetComponentID())
{
    // mOldSources has been copied from the content by now, so the command must be made before the
    // change. The whole list is kept because setting one source discards all the others.
    SetUndoRedoNames(kSourceUndoList, kSourceChangeUndoItem, kSourceChangeRedoItem);
}

vl_CSetSourceComponentCmd::~vl_CSetSourceComponentCmd() = default;

void vl_CSetSourceComponentCmd::DoIt() { mContent.SetSourceComponent(mNewSource); }

// Brings back every former source: with {A, B} before, a content of several sources gets A set and
// then B added.
void vl_CSetSourceComponentCmd::UndoIt() { mContent.SetSourceComponents(mOldSources); }

// mNewSource is not altered by doing or undoing, so the same step can be repeated.
void vl_CSetSourceComponentCmd::RedoIt() { DoIt(); }
