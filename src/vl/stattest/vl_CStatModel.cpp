/*
 * Keeps the attribute assignments, the selection and the verbose state apart from the test object
 * that computes with them, so that the test can be replaced and handed the same attributes again.
 * The role table is the master copy: it is checked against the test's node, and
 * PushAttributesToTest copies it into the test. The constructor, a switch by name and reading a
 * layer all bring in a test through InstallTest, which unhooks the old one first. What the test
 * sends arrives in ReceiveNotification, which brings the references up to date and passes on what
 * listeners of the model should see.
 */
#include "vl_CStatModel.h"

#include "qel_CCountingStream.h"
#include "qel_CMenu.h"
#include "qel_CReadStream.h"
#include "qel_CTableControlText.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UStringLists.h"
#include "vl_CAppPreferences.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CAttributeSlotTable.h"
#include "vl_CCaseDataNotification.h"
#include "vl_COperandList.h"
#include "vl_CStatSharedModel.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestArchiver.h"
#include "vl_CStatTestNode.h"
#include "vl_CStatTestRegistry.h"
#include "vl_CThingNotification.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"
#include "vl_UStatStreams.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int16_t kStatTestLabelsList = vl_UResourceIDs::kStatTestLabelsList;
constexpr int32_t kUnassignedItem = 15;

// The object menu's items: their texts in list 845 and their commands.
constexpr int16_t kObjectMenuTexts = vl_UResourceIDs::kStatObjectMenuList;
constexpr int32_t kVerboseCommand = vl_UCommands::kVerbose;
constexpr int32_t kRemoveAttributeCommand = vl_UCommands::kRemoveTestAttribute;
constexpr int32_t kCollectMeasuresCommand = vl_UCommands::kCollectMeasures;

// The node name templates of list 843 by kind.
constexpr int32_t kTestNameItem = 20;
constexpr int32_t kEstimateNameItem = 21;
constexpr int32_t kModelNameItem = 22;

// What the test sends that the model relays (after its own handling of some).
constexpr qel_FourCC kRelayedCodes[] = {
    kNotifySourceAttached, kNotifySourceDetached,  kNotifySourcesChanged,  kNotifyAttributeRenamed,
    kNotifyAttributeRemoved, kNotifyAttributeAdded, kNotifyAllCleared, kNotifyTestIncompleteChanged,
    qel_FourChar("TBcc"), qel_FourChar("TBci"), qel_FourChar("TBcr"), qel_FourChar("TBri"),
    qel_FourChar("TBrr"), kNotifyTestTextsCleared,
};

} // namespace

// The scope and the node are borrowed, the test is owned. Members are destroyed in reverse order,
// so the shared model goes before the test that points to it; the model's destructor has to take
// that pointer away first.
struct vl_CStatModel::SImpl {
    vl_MGlobalValueScope* scope = nullptr;
    vl_CStatTestNode* node = nullptr;
    std::unique_ptr<vl_CStatTest> test;
    int32_t kind = 0;
    // May hold more references than the current test takes. The surplus is not handed over, but
    // stays here for a later test with more room.
    vl_CAttributeSlotTable roles;
    vl_CStatSharedModel shared;
    bool verbose = false;
    // True while a notification from the test is being answered by pruning, so that notifications
    // caused by the pruning do not start another round.
    bool pruning = false;
    // Set when the last layer read named a test the archiver could not make, even if another test
    // could be installed in its place.
    bool readUnknownTest = false;
};

// Kind and verbose must be set before the first test is installed: the kind decides which empty
// test is made, and InstallTest passes the verbose state on to it.
vl_CStatModel::vl_CStatModel(vl_MGlobalValueScope* scope, int32_t kind) : mImpl(std::make_unique<SImpl>())
{
    mImpl->scope = scope;
    mImpl->kind = kind;
    mImpl->verbose = GetAppPreferences().GetNewStatObjectsVerbose();
    ListenTo(&mImpl->shared, kNotifySharedSelectionChanged);
    InstallTest(MakeEmptyTest(false));
}

vl_CStatModel::~vl_CStatModel()
{
    // The node borrows the test's operand list, which goes with the test.
    if (mImpl->node != nullptr)
        mImpl->node->SetOperandList(nullptr);
    // The test is still alive when the shared model is destroyed, so it must let go of it here.
    // Listening ends first, so nothing the test does from then on reaches a model that is going
    // away.
    if (mImpl->test) {
        StopListening(mImpl->test.get());
        mImpl->test->SetSharedModel(nullptr);
    }
}

bool vl_CStatModel::ReadUnknownTest() const
{
    return mImpl->readUnknownTest;
}

int32_t vl_CStatModel::GetKind() const
{
    return mImpl->kind;
}

vl_CStatTest& vl_CStatModel::GetTest() const
{
    return *mImpl->test;
}

vl_CStatSharedModel& vl_CStatModel::GetSharedModel() const
{
    return mImpl->shared;
}

void vl_CStatModel::SetSharedContext(vl_MGlobalValueScope* scope, vl_CLocalAttributesNode* node,
                                     vl_CHomoCaseArray* cases)
{
    mImpl->shared.SetContext(scope, node, cases);
}

vl_CStatTestNode* vl_CStatModel::GetTestNode() const
{
    return mImpl->node;
}

vl_CCaseDataNode* vl_CStatModel::GetSourceNode() const
{
    return mImpl->node != nullptr ? mImpl->node->GetUpstream() : nullptr;
}

// With forLead set, a linear model gets an empty estimate instead; tests and estimates get an
// empty test of their own kind either way.
std::unique_ptr<vl_CStatTest> vl_CStatModel::MakeEmptyTest(bool forLead) const
{
    // A model's stream leads with an empty estimate: the empty model may not stand first.
    const int32_t kind = forLead && mImpl->kind == kStatLinearModel ? kStatEstimate : mImpl->kind;
    return vl_CStatTestRegistry::Instance().MakeTest(kind, -1, mImpl->scope);
}

// Does nothing until both node and test exist, so InstallTest and SetTestNode can call it
// whichever of the two comes first. The node receives a pointer into the test, which must be taken
// back before the test ends.
void vl_CStatModel::AttachTestToNode()
{
    if (mImpl->node == nullptr || !mImpl->test)
        return;
    const int32_t kind = mImpl->test->GetKind();
    mImpl->node->SetNameIndex(kind == kStatEstimate    ? kEstimateNameItem
                              : kind == kStatLinearModel ? kModelNameItem
                                                         : kTestNameItem);
    mImpl->node->SetOperandList(&mImpl->test->GetOperandList());
    mImpl->test->SetCaseDataNode(mImpl->node);
}

// The new node is stored before the attributes are pushed, because pushing validates the
// references against the stored node. The previous node gives up the operand list first, since
// that list belongs to a test that now serves another node.
void vl_CStatModel::SetTestNode(vl_CStatTestNode* node)
{
    if (node == mImpl->node)
        return;
    if (mImpl->node != nullptr)
        mImpl->node->SetOperandList(nullptr);
    mImpl->node = node;
    PushAttributesToTest();
    AttachTestToNode();
    mImpl->test->Recompute();
    Notify(kNotifyStatStateChanged);
}

// Replaces the test and leaves the role table alone, which is how assignments survive a switch. A
// null test changes nothing, so the model keeps the one it has.
void vl_CStatModel::InstallTest(std::unique_ptr<vl_CStatTest> test)
{
    if (!test)
        return;
    for (const qel_FourCC code : kRelayedCodes)
        ListenTo(test.get(), code);
    // The old test is taken apart while it still exists: it stops reporting, releases its
    // attributes and loses the shared model. The move assignment below then destroys it.
    if (mImpl->test) {
        StopListening(mImpl->test.get());
        mImpl->test->ReleaseTestAttributes();
        mImpl->test->SetSharedModel(nullptr);
        // The node must not hold the old test's operand list past its end.
        if (mImpl->node != nullptr)
            mImpl->node->SetOperandList(nullptr);
    }
    mImpl->test = std::move(test);
    mImpl->test->InstallAnalysisEngine();
    mImpl->test->SetSharedModel(&mImpl->shared);
    AttachTestToNode();
    // Must follow the move above, since the role capacities that limit the handover are asked of
    // the new test.
    PushAttributesToTest();
    mImpl->test->SetVerbose(mImpl->verbose);
    mImpl->test->Recompute();
    // Sent last, so that listeners asking for the test find the new one attached, filled and
    // computed.
    Notify(kNotifyStatTestReplaced);
}

// --- Roles

int32_t vl_CStatModel::GetRoleCount() const
{
    return mImpl->test->GetRoleCount();
}

int32_t vl_CStatModel::GetRoleCapacity(int32_t role) const
{
    return mImpl->test->GetRoleCapacity(role);
}

// Always writes out: without a first slot it becomes a null reference, so no older value is left
// in it.
void vl_CStatModel::GetFirstInRole(int32_t role, vl_CAttributeReference& out) const
{
    if (mImpl->roles.HasSlot(role, 0))
        out = mImpl->roles.GetSlot(role, 0).reference;
    else
        out = vl_CAttributeReference();
}

int32_t vl_CStatModel::FindInRole(int32_t role, const vl_CAttributeReference& reference) const
{
    return mImpl->roles.FindSlot(role, reference);
}

namespace {

qel_CString ListItem(int16_t list, int32_t item)
{
    qel_CString text;
    qel_CStringListReader reader = OpenStringListReader(list);
    TryReadStringListItem(reader, item, text);
    return text;
}

} // namespace

void vl_CStatModel::GetRoleLabel(int32_t role, qel_CString& text) const
{
    int16_t list = 0;
    int32_t item = 0;
    mImpl->test->GetRoleLabel(role, list, item);
    text = ListItem(list, item);
}

void vl_CStatModel::GetRoleHint(int32_t role, qel_CString& text) const
{
    int16_t list = 0;
    int32_t item = 0;
    mImpl->test->GetRoleKindLabel(role, list, item);
    text = ListItem(list, item);
}

// Lists only as many slots as the test takes and passes over emptied ones: "Height", an empty slot
// and "Weight" give "Height, Weight". If no name is left, the text for an unassigned role stands
// instead.
void vl_CStatModel::GetRoleAttributeNames(int32_t role, qel_CString& text) const
{
    text.clear();
    const int32_t count = std::min(GetRoleCapacity(role), mImpl->roles.GetSlotCount(role));
    for (int32_t i = 0; i < count; ++i) {
        const vl_CAttributeReference& reference = mImpl->roles.GetSlot(role, i).reference;
        if (reference.GetName().empty())
            continue;
        if (!text.empty())
            text += ", ";
        text += reference.GetName();
    }
    if (text.empty())
        text = ListItem(kStatTestLabelsList, kUnassignedItem);
}

void vl_CStatModel::AssignAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t modifier,
                                    int32_t position, int32_t order)
{
    if (role < 0 || reference.IsNull())
        return;
    qel_CChangeBatchScope batch(this);
    // A role for a single attribute has its slot 0 overwritten; a role for several inserts at the
    // given position and keeps the others.
    if (GetRoleCapacity(role) < 2) {
        mImpl->roles.EnsureSlot(role, 0);
        mImpl->roles.PutReference(role, 0, reference);
    } else {
        mImpl->roles.InsertReference(role, reference, position);
    }
    RebindAttributes();
    // Pruning empties slots without closing them up, so the position passed to the test below
    // still counts the same places as the table.
    PruneMissingAttributes();
    mImpl->test->SetAttribute(role, reference, modifier, position);
    mImpl->test->Recompute();
    mImpl->test->AttributeAssigned(reference, role, position, order);
    Notify(kNotifyStatStateChanged);
}

// Empties the slot in the table before telling the test, so that any later handover leaves it out.
// A slot that does not exist is ignored, which lets PruneMissingAttributes pass on a search that
// found nothing.
void vl_CStatModel::RemoveSlot(int32_t role, int32_t index)
{
    if (!mImpl->roles.HasSlot(role, index))
        return;
    qel_CChangeBatchScope batch(this);
    // An empty slot keeps the places of the others, as the test numbers them.
    mImpl->roles.GetSlot(role, index).reference = vl_CAttributeReference();
    mImpl->test->RemoveAttribute(role, index);
    RebindAttributes();
    mImpl->test->Recompute();
    Notify(kNotifyStatStateChanged);
}

void vl_CStatModel::RemoveAttribute(int32_t role, const vl_CAttributeReference& reference)
{
    const int32_t index = FindInRole(role, reference);
    if (index != -1)
        RemoveSlot(role, index);
}

// --- Binding

void vl_CStatModel::Rebind(vl_CAttributeReference& reference) const
{
    if (mImpl->node == nullptr || reference.IsNull())
        return;
    // A reference whose attribute left the node must not keep pointing at it.
    if (!mImpl->node->ValidateReference(reference))
        reference.Unbind();
}

// Judges by name alone: a copy is unbound and bound afresh, so an old pointer cannot make a
// vanished attribute look present, and the caller's reference stays unchanged. The name must also
// lead to a case attribute; another sort of attribute counts as missing.
bool vl_CStatModel::CanBindAsCaseAttribute(const vl_CAttributeReference& reference) const
{
    // Without a node nothing can be judged missing.
    if (mImpl->node == nullptr)
        return true;
    vl_CAttributeReference probe = reference;
    probe.Unbind();
    if (!mImpl->node->BindByName(probe, false))
        return false;
    return probe.GetAttribute() != nullptr && probe.GetAttribute()->AsCaseAttribute() != nullptr;
}

// Validates every slot against the node, then drops selected references that are no longer in the
// selected role. Slots are only unbound here, never emptied; emptying them is left to
// PruneMissingAttributes.
void vl_CStatModel::RebindAttributes()
{
    vl_CAttributeSlotTable& roles = mImpl->roles;
    for (int32_t role = 0; role < roles.GetRoleCount(); ++role) {
        for (int32_t i = 0; i < roles.GetSlotCount(role); ++i)
            Rebind(roles.GetSlot(role, i).reference);
    }
    vl_CStatSharedModel& shared = mImpl->shared;
    const int32_t selectedRole = shared.GetSelectedRole();
    // Runs downwards because removing an entry moves the later ones. The copy is rebound before
    // the search, so that it is compared in the same state as the slots, which were rebound just
    // above.
    for (int32_t i = shared.GetSelectedCount() - 1; i >= 0; --i) {
        vl_CAttributeReference reference = shared.GetSelectedReference(i);
        Rebind(reference);
        if (FindInRole(selectedRole, reference) == -1)
            shared.RemoveSelectedReference(i);
    }
}

// Applies the test that pruning applies to the slots, but changes nothing, so the pruning notice
// can be sent while the attributes are still in place. Selected references are not looked at.
bool vl_CStatModel::HasMissingAttributes() const
{
    const vl_CAttributeSlotTable& roles = mImpl->roles;
    for (int32_t role = 0; role < roles.GetRoleCount(); ++role) {
        for (int32_t i = 0; i < roles.GetSlotCount(role); ++i) {
            const vl_CAttributeReference& reference = roles.GetSlot(role, i).reference;
            if (!reference.IsNull() && !CanBindAsCaseAttribute(reference))
                return true;
        }
    }
    return false;
}

void vl_CStatModel::PruneMissingAttributes()
{
    // References are copied out first because RemoveSlot changes the table and runs the test while
    // the removal goes on.
    std::vector<std::pair<int32_t, vl_CAttributeReference>> missing;
    const vl_CAttributeSlotTable& roles = mImpl->roles;
    for (int32_t role = 0; role < roles.GetRoleCount(); ++role) {
        for (int32_t i = roles.GetSlotCount(role) - 1; i >= 0; --i) {
            const vl_CAttributeReference& reference = roles.GetSlot(role, i).reference;
            if (!reference.IsNull() && !CanBindAsCaseAttribute(reference))
                missing.emplace_back(role, reference);
        }
    }
    vl_CStatSharedModel& shared = mImpl->shared;
    for (int32_t i = shared.GetSelectedCount() - 1; i >= 0; --i) {
        if (!CanBindAsCaseAttribute(shared.GetSelectedReference(i)))
            shared.RemoveSelectedReference(i);
    }
    if (missing.empty())
        return;
    qel_CChangeBatchScope batch(this);
    // Walked backwards, so slots of one role go from the lowest up. If slots 0 and 2 of role 0 and
    // slot 1 of role 1 are missing, role 1 is emptied first, then slot 0 and slot 2 of role 0.
    // Each index is looked up again at its turn.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        RemoveSlot(it->first, FindInRole(it->first, it->second));
}

void vl_CStatModel::PushAttributesToTest()
{
    RebindAttributes();
    bool handedOver = false;
    const vl_CAttributeSlotTable& roles = mImpl->roles;
    for (int32_t role = 0; role < roles.GetRoleCount(); ++role) {
        // The test's capacity limits the handover: with three filled slots and a capacity of one,
        // only the first slot is considered, and the other two stay in the table.
        const int32_t count = std::min(GetRoleCapacity(role), roles.GetSlotCount(role));
        for (int32_t i = 0; i < count; ++i) {
            const vl_CAttributeReference reference = roles.GetSlot(role, i).reference;
            if (reference.IsNull())
                continue;
            mImpl->test->SetAttribute(role, reference, -1, -1);
            handedOver = true;
        }
    }
    // Sent once after the whole handover, and not at all when every slot considered was empty.
    if (handedOver)
        mImpl->test->AttributesRestored();
}

// Unbinds every reference and tells the test, so that no attribute pointer from before a change of
// source stays in the table. Names are kept, and the slots stay filled.
void vl_CStatModel::RefreshReferences()
{
    vl_CAttributeSlotTable& roles = mImpl->roles;
    for (int32_t role = 0; role < roles.GetRoleCount(); ++role) {
        for (int32_t i = 0; i < roles.GetSlotCount(role); ++i) {
            vl_CAttributeReference reference = roles.GetSlot(role, i).reference;
            reference.Unbind();
            roles.GetSlot(role, i).reference = reference;
        }
    }
    mImpl->test->AttributesAssigned();
}

// --- Selection

int32_t vl_CStatModel::GetSelectedRole() const
{
    return mImpl->shared.GetSelectedRole();
}

// Selects the role and then every attribute assigned to it; emptied slots are left out.
void vl_CStatModel::SelectRole(int32_t role)
{
    mImpl->shared.SelectRole(role);
    for (int32_t i = 0; i < mImpl->roles.GetSlotCount(role); ++i) {
        const vl_CAttributeReference& reference = mImpl->roles.GetSlot(role, i).reference;
        if (!reference.IsNull())
            mImpl->shared.SelectReference(role, reference, true);
    }
}

void vl_CStatModel::ClearSelection()
{
    mImpl->shared.ClearSelection();
}

int32_t vl_CStatModel::GetSelectionCount() const
{
    return mImpl->shared.GetSelectedCount();
}

// An index outside the selection falls back to the first attribute of the selected role, so
// selecting just the role is enough for callers that want one reference. With no role selected the
// result is null.
void vl_CStatModel::GetSelectedReference(int32_t i, vl_CAttributeReference& out) const
{
    if (i >= 0 && i < GetSelectionCount()) {
        out = mImpl->shared.GetSelectedReference(i);
        return;
    }
    if (GetSelectedRole() != -1)
        GetFirstInRole(GetSelectedRole(), out);
    else
        out = vl_CAttributeReference();
}

// Also true when no attribute is selected but the first slot of the selected role is filled,
// through the fallback of GetSelectedReference.
bool vl_CStatModel::HasSelectableReference() const
{
    vl_CAttributeReference first;
    GetSelectedReference(0, first);
    return !first.IsNull();
}

int32_t vl_CStatModel::GetRemovableCount() const
{
    if (GetSelectedRole() == -1)
        return 0;
    // With three selected attributes in a role that takes one, the answer is 1.
    return std::min(GetSelectionCount(), GetRoleCapacity(GetSelectedRole()));
}

// --- Test and texts

void vl_CStatModel::AddMenuItems(qel_CMenu& menu) const
{
    menu.AppendItem(ListItem(kObjectMenuTexts, 4), kVerboseCommand);
    menu.AppendItem(ListItem(kObjectMenuTexts, 5), kRemoveAttributeCommand);
    // Item 6 is passed over: it is the plural text of item 5, which vl_CStatMenuHandler puts in
    // when more than one attribute can be removed.
    menu.AppendItem(ListItem(kObjectMenuTexts, 7), kCollectMeasuresCommand);
    mImpl->test->AddMenuItems(menu);
}

bool vl_CStatModel::IsVerbose() const
{
    return mImpl->verbose;
}

void vl_CStatModel::ToggleVerbose()
{
    mImpl->verbose = !mImpl->verbose;
    mImpl->test->SetVerbose(mImpl->verbose);
    Notify(kNotifyStatVerboseChanged);
}

qel_CTableControlText& vl_CStatModel::GetResultText() const
{
    return mImpl->verbose ? mImpl->test->GetVerboseText() : mImpl->test->GetTerseText();
}

// The name already in use returns early, so the test and its results are not thrown away for
// nothing. A name the registry cannot make for this kind leaves the current test in place.
void vl_CStatModel::SwitchTestByName(const qel_CString& name)
{
    if (vl_CStatTestRegistry::GetMenuName(mImpl->test->GetMenuNameIndex()) == name)
        return;
    std::unique_ptr<vl_CStatTest> test = vl_CStatTestRegistry::Instance().MakeTestByName(name, mImpl->kind, mImpl->scope);
    if (!test)
        return;
    InstallTest(std::move(test));
    PruneMissingAttributes();
    // InstallTest has already handed the table over once; this second handover follows the
    // pruning, so the test works with the assignments that are left.
    PushAttributesToTest();
    Notify(kNotifyStatStateChanged);
    mImpl->test->Recompute();
}

void vl_CStatModel::AttachToDocument()
{
    RebindAttributes();
    PushAttributesToTest();
    mImpl->test->ResetTexts();
    Notify(kNotifyStatTestReplaced);
}

void vl_CStatModel::Refresh()
{
    PruneMissingAttributes();
    PushAttributesToTest();
    Notify(kNotifyStatStateChanged);
    mImpl->test->Recompute();
}

bool vl_CStatModel::TestUsesFormulaValues() const
{
    return mImpl->test->UsesTypedValues();
}

bool vl_CStatModel::RebuildLocalAttributes()
{
    return mImpl->test->ReattachSharedModel();
}

// The test is batched together with the model, so a scope opened on the model also holds for the
// test it drives.
void vl_CStatModel::BeginChangeBatch()
{
    mImpl->test->BeginChangeBatch();
    qel_MNotifier::BeginChangeBatch();
}

void vl_CStatModel::EndChangeBatch()
{
    // The test's batch ends first, so anything it sends at that moment still arrives inside the
    // model's own batch.
    mImpl->test->EndChangeBatch();
    qel_MNotifier::EndChangeBatch();
}

void vl_CStatModel::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    // The sender is compared as a qel_MNotifier pointer, since the address of that base can differ
    // from the address of the whole object.
    if (notification.GetSender() == static_cast<qel_MNotifier*>(&mImpl->shared)) {
        if (code == kNotifySharedSelectionChanged)
            Notify(kNotifyStatSelectionChanged);
        return;
    }
    switch (code) {
    case kNotifyAllCleared:
        RefreshReferences();
        return;
    case kNotifySourcesChanged:
    case kNotifySourceAttached:
    case kNotifySourceDetached:
    case kNotifyAttributeRemoved:
        RefreshReferences();
        // Detaching the source prunes nothing: the assignments stay by name and can bind again
        // when a source returns. For the other codes listeners are warned before the first slot is
        // emptied.
        if (!mImpl->pruning && code != kNotifySourceDetached && HasMissingAttributes()) {
            Notify(kNotifyStatAttributesPruning);
            mImpl->pruning = true;
            try {
                PruneMissingAttributes();
            } catch (...) {
                mImpl->pruning = false;
                throw;
            }
            mImpl->pruning = false;
        }
        RebindAttributes();
        Broadcast(notification);
        return;
    case kNotifyAttributeRenamed:
        RebindAttributes();
        PruneMissingAttributes();
        Notify(kNotifyStatSelectionChanged);
        Broadcast(notification);
        return;
    // Goes out as a change of the model's state; the test's own notification is not passed on.
    case kNotifyTestIncompleteChanged:
        Notify(kNotifyStatStateChanged);
        return;
    default:
        break;
    }
    // Codes without handling of their own, such as 'TBcc', are passed on unchanged; anything
    // outside the list is dropped.
    for (const qel_FourCC relayed : kRelayedCodes) {
        if (code == relayed) {
            Broadcast(notification);
            return;
        }
    }
}

// --- Stream layer

int32_t vl_CStatModel::GetLayerSize() const
{
    qel_CCountingStream counter;
    WriteLayer(counter);
    return counter.GetCount();
}

// The first reference of each leading role comes before the test, further ones after the verbose
// byte as pairs of role and reference, ended by -1. With A and B in role 0, C in role 1 and a test
// of two roles, the order is 2, A, C, test, verbose, 0, B, -1, then the second-test flag and the
// kind.
void vl_CStatModel::WriteLayer(qel_CWriteStream& stream) const
{
    const vl_CAttributeSlotTable& roles = mImpl->roles;
    const int32_t leading = std::min(GetRoleCount(), roles.GetRoleCount());
    stream.WriteUInt32(static_cast<uint32_t>(leading));
    for (int32_t role = 0; role < leading; ++role) {
        vl_CAttributeReference first;
        GetFirstInRole(role, first);
        first.Write(stream);
    }
    const vl_CStatTestArchiver& archiver = vl_CStatTestArchiver::Instance();
    // A test that may not stand first is preceded by an empty one and written itself after the
    // further references, announced by the flag that follows the -1.
    const bool leads = mImpl->test->IsWrittenFirst();
    if (leads) {
        archiver.Write(stream, *mImpl->test);
    } else {
        const std::unique_ptr<vl_CStatTest> lead = MakeEmptyTest(true);
        archiver.Write(stream, *lead);
    }
    stream.WriteBool(mImpl->verbose);
    for (int32_t role = 0; role < roles.GetRoleCount(); ++role) {
        for (int32_t i = 1; i < roles.GetSlotCount(role); ++i) {
            const vl_CAttributeReference& reference = roles.GetSlot(role, i).reference;
            if (reference.IsNull())
                continue;
            vl_UStatStreams::WriteCompactInteger(stream, role);
            reference.Write(stream);
        }
    }
    vl_UStatStreams::WriteCompactInteger(stream, -1);
    stream.WriteBool(!leads);
    if (!leads)
        archiver.Write(stream, *mImpl->test);
    vl_UStatStreams::WriteCompactInteger(stream, mImpl->kind);
}

// Fills local values first and hands them to the model near the end, so the old test stays
// installed while the stream is read.
void vl_CStatModel::ReadLayer(qel_CReadStream& stream)
{
    const int32_t madeAs = mImpl->kind;
    // Stays -1 when the layer ends before the kind, which later means that the kind the model was
    // made with is used.
    int32_t kind = -1;
    vl_CAttributeSlotTable roles;
    const uint32_t leading = stream.ReadUInt32();
    // Each reference takes at least its layered header: a count beyond the bytes left is
    // a damaged layer, not a reason to loop.
    if (stream.KnowsBytesLeft() && leading > static_cast<uint32_t>(stream.GetBytesLeft()))
        throw qel_XFormatError("vl_CStatModel: " + std::to_string(leading) + " role references with " +
                               std::to_string(stream.GetBytesLeft()) + " bytes left");
    for (uint32_t role = 0; role < leading; ++role) {
        vl_CAttributeReference reference;
        reference.Read(stream);
        if (!reference.IsNull()) {
            roles.EnsureSlot(static_cast<int32_t>(role), 0);
            roles.PutReference(static_cast<int32_t>(role), 0, reference);
        }
    }
    const vl_CStatTestArchiver& archiver = vl_CStatTestArchiver::Instance();
    std::unique_ptr<vl_CStatTest> test = archiver.Read(stream, mImpl->scope);
    // Every test this program writes has a registered class, so a test the archiver skips
    // is of a kind this build lacks.
    bool unknownTest = !test;
    // Read outside the try block: a layer that ends before this byte is an error, while one that
    // ends after it is accepted.
    const bool verbose = stream.ReadBool();
    try {
        for (;;) {
            const int32_t role = vl_UStatStreams::ReadCompactInteger(stream);
            if (role == -1)
                break;
            if (role < 0)
                throw qel_XFormatError("vl_CStatModel: role " + std::to_string(role) + " of a further reference");
            vl_CAttributeReference reference;
            reference.Read(stream);
            // An empty reference holds no attribute, as in the leading table: keeping it
            // would write it back as a leading reference that the next read drops.
            if (reference.IsNull())
                continue;
            // Slot 0 is made first, even if it stays empty, so that a further reference never
            // becomes the leading one. The first further reference of a role lands in slot 1, the
            // next in slot 2; gaps left by emptied slots are not written and so close up.
            roles.EnsureSlot(role, 0);
            roles.PutReference(role, roles.GetSlotCount(role), reference);
        }
        if (stream.ReadBool()) {
            // The second test replaces the leading one, which only held its place. If it cannot be
            // made, the leading test stays and the read is marked as holding an unknown test.
            if (std::unique_ptr<vl_CStatTest> second = archiver.Read(stream, mImpl->scope))
                test = std::move(second);
            else
                unknownTest = true;
        }
        kind = vl_UStatStreams::ReadCompactInteger(stream);
    } catch (const qel_XUnderflowError&) {
        // Layers of older versions end after the verbose byte; what was read stands.
    }
    // Reached when neither place gave a test: an empty one of the stored kind, or of the model's
    // own kind if none was stored, takes its place.
    if (!test) {
        mImpl->kind = kind >= 0 ? kind : madeAs;
        test = MakeEmptyTest(false);
    }
    if (!test)
        throw qel_XFormatError("vl_CStatModel: no test of kind " + std::to_string(mImpl->kind));
    mImpl->roles = roles;
    mImpl->verbose = verbose;
    mImpl->readUnknownTest = unknownTest;
    // The installed test decides the kind, so reading can turn the model into another kind than it
    // was made with.
    mImpl->kind = test->GetKind();
    // Comes last because it hands the roles and the verbose state stored above to the test;
    // installed earlier, the test would be filled from the old table.
    InstallTest(std::move(test));
}
