/*
 * Joins a collection, its appearances, its origin and its filter into one content that can be
 * streamed. Readers get the filter, which draws on the collection, while questions about sources,
 * regeneration and editing go to the origin. The origin can be replaced: AdoptOrigin does it
 * during construction and reading, SetOrigin during later use, and both connect the newcomer to
 * the collection, the appearances and the current source. WriteLayer and ReadLayer must handle the
 * collection, filter, origin and inspector summary in the same order, and GetLayerSize must count
 * the same four.
 */
#include "vl_CCollectionContent.h"

#include "qel_CCountingStream.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCollInspectorState.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CDataSourceFormat.h"
#include "vl_CGlobalValueScope.h"
#include "vl_MAnimatedOrigin.h"
#include "vl_MAppearancesUser.h"

// ---- CGhostInspectorState

const qel_MStreamable::CClassNode& CGhostInspectorState::ClassNode()
{
    return qel_LStreamableClass<CGhostInspectorState, qel_MStreamable>::Instance();
}

void CGhostInspectorState::WriteLayer(qel_CWriteStream& stream) const
{
    // One int32 and four doubles make 4 + 4 * 8 = 36 bytes, the constant GetLayerSize answers. A
    // field added here needs the same place in ReadLayer and a new size there.
    stream.WriteInt32(panelIndex);
    stream.WriteDouble(frame.left);
    stream.WriteDouble(frame.top);
    stream.WriteDouble(frame.right);
    stream.WriteDouble(frame.bottom);
}

void CGhostInspectorState::ReadLayer(qel_CReadStream& stream)
{
    panelIndex = stream.ReadInt32();
    frame.left = stream.ReadDouble();
    frame.top = stream.ReadDouble();
    frame.right = stream.ReadDouble();
    frame.bottom = stream.ReadDouble();
}

// ---- CGhostCollInspectorState

const qel_MStreamable::CClassNode& CGhostCollInspectorState::ClassNode()
{
    return qel_LStreamableClass<CGhostCollInspectorState, CGhostInspectorState>::Instance();
}

void CGhostCollInspectorState::WriteLayer(qel_CWriteStream& stream) const
{
    // Writes the 36 bytes of base fields into this layer as well; with two flag bytes and a double
    // that makes 36 + 1 + 1 + 8 = 46, which GetLayerSize must match.
    CGhostInspectorState::WriteLayer(stream);
    stream.WriteUInt8(shown ? 1 : 0);
    stream.WriteUInt8(casesFlag);
    stream.WriteDouble(casesFraction);
}

void CGhostCollInspectorState::ReadLayer(qel_CReadStream& stream)
{
    // Reset before the first read, so that a stream ending early, even within the frame, cannot
    // leave values from the state the summary was built from.
    shown = false;
    casesFlag = 0;
    casesFraction = 2.0 / 3.0;
    CGhostInspectorState::ReadLayer(stream);
    shown = stream.ReadUInt8() != 0;
    casesFlag = stream.ReadUInt8();
    casesFraction = stream.ReadDouble();
}

// ---- vl_CCollectionContent

struct vl_CCollectionContent::SImpl {
    // Declared in the order of construction, so that destruction runs filter, origin,
    // collection: the filter and the origin refer to the collection.
    std::unique_ptr<vl_CCollection> collection;
    // An origin may hold a plain pointer to these, and they refer to the collection, so their
    // place is between the two: they outlive the origin and go before the collection.
    std::unique_ptr<vl_CCollectionAppearances> appearances;
    std::unique_ptr<vl_CCollectionOrigin> origin;
    std::unique_ptr<vl_CCaseDataFilter> filter;
    bdl_MComponentOwner* owner = nullptr;
};

vl_CCollectionContent::vl_CCollectionContent(bdl_MComponentOwner* owner) : mImpl(std::make_unique<SImpl>())
{
    mImpl->owner = owner;
    // Bound first: the collection takes its document's name dependency registry when made.
    if (owner != nullptr)
        vl_CGlobalValueScopeLookup::Instance().BindKey(owner, owner->GetOwnerID());
    mImpl->collection = std::make_unique<vl_CCollection>(owner);
    mImpl->appearances = std::make_unique<vl_CCollectionAppearances>(*mImpl->collection);
    mImpl->filter = std::make_unique<vl_CCaseDataFilter>();
    // Needs the collection and the appearances to exist already, since AdoptOrigin hands both to
    // the origin.
    AdoptOrigin(std::make_unique<vl_CDefaultCollectionOrigin>(nullptr));
    mImpl->filter->SetUpstream(mImpl->collection.get());
    // BuildSummary and ApplySummary cast to this type to reach the Cases panel's flag and
    // fraction; with another type of state only the panel index, frame and shown flag pass
    // through.
    SetInspectorState(std::make_unique<vl_CCollInspectorState>());
}

vl_CCollectionContent::~vl_CCollectionContent()
{
    // Must come while the origin still exists. The resets below then follow the reverse of the
    // order in which the members of SImpl are declared.
    StopListening(mImpl->origin.get());
    mImpl->filter.reset();
    mImpl->origin.reset();
    mImpl->appearances.reset();
    mImpl->collection.reset();
}

const qel_MStreamable::CClassNode& vl_CCollectionContent::ClassNode()
{
    return qel_LStreamableClass<vl_CCollectionContent, vl_CContent>::Instance();
}

void vl_CCollectionContent::BuildSummary(CGhostCollInspectorState& summary) const
{
    const vl_CInspectorState* state = GetInspectorState();
    // Without a state the summary stays as it came, so a freshly made one is written with its
    // defaults: panel 0, not shown, fraction 2/3.
    if (state == nullptr)
        return;
    summary.panelIndex = state->GetCurrentPanelIndex();
    summary.frame = state->GetWindowBounds();
    summary.shown = state->IsInspectorOpen();
    if (const auto* collState = dynamic_cast<const vl_CCollInspectorState*>(state)) {
        summary.casesFlag = collState->GetCasesFlag();
        summary.casesFraction = collState->GetCasesFraction();
    }
}

void vl_CCollectionContent::ApplySummary(const CGhostCollInspectorState& summary)
{
    vl_CInspectorState* state = GetInspectorState();
    if (state == nullptr)
        return;
    state->SetCurrentPanelIndex(summary.panelIndex);
    state->SetWindowBounds(summary.frame);
    state->SetInspectorOpen(summary.shown);
    if (auto* collState = dynamic_cast<vl_CCollInspectorState*>(state)) {
        collState->SetCasesFlag(summary.casesFlag);
        collState->SetCasesFraction(summary.casesFraction);
    }
}

void vl_CCollectionContent::WriteLayer(qel_CWriteStream& stream) const
{
    RefreshAppearances();
    mImpl->collection->Write(stream);
    mImpl->filter->Write(stream);
    vl_CCollectionOriginArchiver::Instance().WriteObject(stream, *mImpl->origin);
    CGhostCollInspectorState summary;
    BuildSummary(summary);
    summary.Write(stream);
}

void vl_CCollectionContent::RefreshAppearances() const
{
    // Computed appearance values (captions from the caption formula) are kept as the file
    // stores them: a box not drawn yet has not computed them, and a stale value would be
    // written as an empty one and read back as computed.
    vl_CCollection& collection = GetCollection();
    // The test comes first because refreshing binds the holders, and binding adds a "Display"
    // composite where there is none. Without it, merely saving or measuring a collection that was
    // never shown would change its attributes.
    if (vl_CCollectionAppearances::CarriesAppearances(collection))
        GetAppearances().RefreshCases(0, collection.GetCaseCount());
}

int32_t vl_CCollectionContent::GetLayerSize() const
{
    // The same refresh as in WriteLayer, and before measuring: a caption computed only at writing
    // time could make the layer longer or shorter than the size answered here.
    RefreshAppearances();
    CGhostCollInspectorState summary;
    BuildSummary(summary);
    return mImpl->collection->GetStreamedSize() + mImpl->filter->GetStreamedSize() +
           vl_CCollectionOriginArchiver::Instance().GetObjectSize(*mImpl->origin) + summary.GetStreamedSize();
}

void vl_CCollectionContent::ReadLayer(qel_CReadStream& stream)
{
    // The content never stands without an origin: a default one holds the place until the
    // stored one is read, and stays when the layer ends before it or it cannot be read.
    AdoptOrigin(std::make_unique<vl_CDefaultCollectionOrigin>(nullptr));
    // Reads into the existing collection and filter instead of making new ones, because the
    // origin, the appearances and the filter's upstream link refer to these very objects.
    mImpl->collection->Read(stream);
    mImpl->filter->Read(stream);
    std::unique_ptr<vl_CCollectionOrigin> origin;
    // The two failures end differently. After a format error the default origin stays and the
    // summary is still read; after an underflow the method returns and the inspector state is left
    // untouched.
    try {
        origin = vl_CCollectionOriginArchiver::Instance().ReadObject(stream);
    } catch (const qel_XFormatError&) {
        // An origin this build cannot read costs the collection its origin, never its cases.
        origin.reset();
    } catch (const qel_XUnderflowError&) {
        // Cut short inside the origin: the rest of the layer is gone too.
        return;
    }
    if (origin != nullptr)
        AdoptOrigin(std::move(origin));
    CGhostCollInspectorState summary;
    // Starts from the present state, so a panel index or frame that a short summary lacks is put
    // back unchanged by ApplySummary.
    BuildSummary(summary);
    summary.Read(stream);
    ApplySummary(summary);
}

int32_t vl_CCollectionContent::GetSizeForStorage(const bdl_CStorageSpec& storageSpec) const
{
    // The branches must match those of WriteForStorage, so that the size answered is that of the
    // bytes written, and 0 for a kind that writes none.
    if (storageSpec.GetKind() == vl_CDataSourceFormat::kFormat)
        return vl_CDataSourceFormat::ForWriting(GetComponentReference(), GetCaseDataNode()).GetSize();
    return storageSpec.GetKind() == bdl_CStorageSpec::kDocumentKind ? GetStreamedSize() : 0;
}

void vl_CCollectionContent::WriteForStorage(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const
{
    if (storageSpec.GetKind() == vl_CDataSourceFormat::kFormat)
        vl_CDataSourceFormat::ForWriting(GetComponentReference(), GetCaseDataNode()).Write(stream);
    else if (storageSpec.GetKind() == bdl_CStorageSpec::kDocumentKind)
        Write(stream);
}

void vl_CCollectionContent::ReadForStorage(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec)
{
    if (storageSpec.GetKind() == bdl_CStorageSpec::kDocumentKind)
        Read(stream);
}

void vl_CCollectionContent::AttachToDocument(const bdl_CStorageSpec& storageSpec)
{
    vl_CContent::AttachToDocument(storageSpec);
    // The origin learns its owner and purpose before it is asked to recompute.
    mImpl->origin->AttachToDocument(GetComponentReference().GetOwnerID(), storageSpec.GetPurpose());
    mImpl->origin->RecomputeCollection();
}

void vl_CCollectionContent::Reconnect()
{
    vl_CContent::Reconnect();
    mImpl->collection->NotifyStructureChanged();
    if (vl_CInspectorState* state = GetInspectorState())
        state->Refresh();
}

bool vl_CCollectionContent::AcceptsSeveralSources() const { return mImpl->origin->TakesSeveralSources(); }

void vl_CCollectionContent::SourceChanged(const bdl_CComponentReference& /*oldSource*/,
                                          const bdl_CComponentReference& newSource)
{
    mImpl->origin->SourcesChanged(GetSources(), newSource);
    // Every origin has heard of the new sources by now, but only a derived one is connected anew
    // and announced. A sourced origin gets past this test only if it is derived as well.
    if (dynamic_cast<vl_CDerivedCollectionOrigin*>(mImpl->origin.get()) == nullptr)
        return;
    ConnectOrigin(newSource);
    Notify(kOriginStateChanged);
}

vl_CCaseDataNode* vl_CCollectionContent::GetCaseDataNode() const { return mImpl->filter.get(); }

vl_CCaseDataNode* vl_CCollectionContent::GetOutputNode() const { return mImpl->filter.get(); }

bool vl_CCollectionContent::QuerySources() const
{
    // The sources are asked only when the origin cannot regenerate by itself.
    return mImpl->origin->CanRegenerate() || vl_CContent::QuerySources();
}

void vl_CCollectionContent::PropagateToSources(void* /*a*/, void* /*b*/, bool first)
{
    // Only the origin is asked; the sources are not called from here, and the two pointers are
    // ignored.
    mImpl->origin->Regenerate(0, 0, first);
}

bool vl_CCollectionContent::IsUserEditable() const { return !mImpl->origin->IsDerived(); }

void vl_CCollectionContent::AfterRestore()
{
    // A derived origin whose source still resolves stays. Otherwise SetOrigin answers the old
    // origin, already withdrawn, and dropping that answer deletes it here.
    if (mImpl->origin->IsDerived() && GetReferencedContent(GetSourceComponent()) == nullptr)
        SetOrigin(std::make_unique<vl_CDefaultCollectionOrigin>(nullptr));
}

void vl_CCollectionContent::WillRemove()
{
    if (mImpl->origin != nullptr)
        mImpl->origin->Withdraw();
}

std::unique_ptr<vl_CCollectionOrigin> vl_CCollectionContent::SetOrigin(std::unique_ptr<vl_CCollectionOrigin> origin)
{
    // From here until the new origin is assigned the content has none, so nothing that Withdraw
    // sets off may call GetOrigin or a method that asks the origin.
    std::unique_ptr<vl_CCollectionOrigin> old = std::move(mImpl->origin);
    if (old != nullptr) {
        // Listening stops before the withdrawal, so that state changes the old origin announces
        // while withdrawing are not passed on as this content's.
        StopListening(old.get());
        old->Withdraw();
    }
    // Comes after Withdraw, which can therefore still use the appearances. The cast gives null for
    // a null old origin, so that case needs no test of its own.
    if (auto* user = dynamic_cast<vl_MAppearancesUser*>(old.get()))
        user->SetAppearances(nullptr);
    mImpl->origin = std::move(origin);
    mImpl->origin->AttachToCollection(mImpl->collection.get());
    if (auto* user = dynamic_cast<vl_MAppearancesUser*>(mImpl->origin.get()))
        user->SetAppearances(mImpl->appearances.get());
    // An origin made with its source keeps it until the content names one.
    if (!GetSourceComponent().IsEmpty())
        ConnectOrigin(GetSourceComponent());
    // The empty reference says that no source is new; the origin gets the list of those already
    // there.
    mImpl->origin->SourcesChanged(GetSources(), bdl_CComponentReference());
    qel_CString name;
    if (mImpl->origin->GetDefaultCollectionName(name))
        mImpl->collection->SetName(name);
    // Listening starts only after the setup, so state changes raised during it are not repeated
    // one by one; the single 'COch' below stands for them all.
    ListenTo(mImpl->origin.get(), kOriginStateChanged);
    Notify(kOriginChanged);
    if (vl_CInspectorState* state = GetInspectorState())
        state->Refresh();
    return old;
}

// Unlike SetOrigin, this neither withdraws the old origin nor gives the collection the new one's
// default name, and it does not refresh the inspector. Reading a layer therefore cannot rename the
// collection through its origin.
void vl_CCollectionContent::AdoptOrigin(std::unique_ptr<vl_CCollectionOrigin> origin)
{
    if (mImpl->origin != nullptr)
        StopListening(mImpl->origin.get());
    // Destroys the previous origin at once, which is why listening to it has to end above.
    mImpl->origin = std::move(origin);
    mImpl->origin->AttachToCollection(mImpl->collection.get());
    if (auto* user = dynamic_cast<vl_MAppearancesUser*>(mImpl->origin.get()))
        user->SetAppearances(mImpl->appearances.get());
    // An origin made with its source keeps it until the content names one.
    if (!GetSourceComponent().IsEmpty())
        ConnectOrigin(GetSourceComponent());
    mImpl->origin->SourcesChanged(GetSources(), bdl_CComponentReference());
    ListenTo(mImpl->origin.get(), kOriginStateChanged);
    Notify(kOriginChanged);
}

void vl_CCollectionContent::ConnectOrigin(const bdl_CComponentReference& source)
{
    // The sourced kind is tested first, so an origin of both kinds gets the component reference
    // and not the case data node. An origin of neither kind is left alone.
    if (auto* sourced = dynamic_cast<vl_MSourcedOrigin*>(mImpl->origin.get()))
        sourced->SetSourceComponent(source);
    else if (auto* derived = dynamic_cast<vl_CDerivedCollectionOrigin*>(mImpl->origin.get()))
        derived->SetSource(GetReferencedCaseDataNode(source));
}

vl_CCollection& vl_CCollectionContent::GetCollection() const { return *mImpl->collection; }

vl_CCollectionOrigin& vl_CCollectionContent::GetOrigin() const { return *mImpl->origin; }

vl_CCaseDataFilter& vl_CCollectionContent::GetFilter() const { return *mImpl->filter; }

vl_CCollectionAppearances& vl_CCollectionContent::GetAppearances() const { return *mImpl->appearances; }

void vl_CCollectionContent::ReceiveNotification(qel_CNotification& notification)
{
    // The sender is compared too, so only the current origin is heard. Listeners get the
    // notification from the content and need not follow the origin when it is replaced.
    if (notification.GetCode() == kOriginStateChanged && notification.GetSender() == mImpl->origin.get())
        Notify(kOriginStateChanged);
}
