/*
 * Passes the cases of a source to a test and at the same time presents the test's operands to the
 * rest of the program. The operand list is borrowed: SetOperandList moves the listening, the
 * stored pointer and the operand thing over to a new list together, and later value changes of
 * that list are sent on as the node's own. While the computing mark is set the node reports a
 * change batch.
 */
#include "vl_CStatTestNode.h"

#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CFunctionNamespace.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_COperandThing.h"
#include "vl_MGlobalValueScope.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kStatTestLabelsList = vl_UResourceIDs::kStatTestLabelsList;
constexpr int32_t kSummaryStatisticsItem = 23;

qel_CString LabelText(int32_t index)
{
    qel_CString text;
    qel_CStringListReader reader = OpenStringListReader(kStatTestLabelsList);
    TryReadStringListItem(reader, index, text);
    return text;
}

} // namespace

struct vl_CStatTestNode::SImpl {
    vl_MGlobalValueScope* scope = nullptr;
    vl_COperandList* operands = nullptr;
    std::unique_ptr<vl_COperandThing> thing;
    // A plain flag, not a count: one ClearComputing ends the state however often MarkComputing was
    // called.
    bool computing = false;
    int32_t nameIndex = -1;
};

vl_CStatTestNode::vl_CStatTestNode(vl_MGlobalValueScope* scope) : mImpl(std::make_unique<SImpl>())
{
    mImpl->scope = scope;
}

vl_CStatTestNode::~vl_CStatTestNode()
{
    // The thing listens to the node; it goes first, while the node is whole.
    mImpl->thing.reset();
}

void vl_CStatTestNode::SetNameIndex(int32_t index)
{
    mImpl->nameIndex = index;
}

int32_t vl_CStatTestNode::GetNameIndex() const
{
    return mImpl->nameIndex;
}

void vl_CStatTestNode::GetName(qel_CString& name) const
{
    if (mImpl->nameIndex < 0) {
        vl_CCaseDataFilter::GetName(name);
        return;
    }
    qel_CString source;
    if (GetUpstream() != nullptr)
        GetUpstream()->GetName(source);
    else
        source = LabelText(kSummaryStatisticsItem);
    name = LabelText(mImpl->nameIndex);
    // With the template "Test of <1>" and an upstream node named Heights the name becomes "Test of
    // Heights".
    ReplaceParamToken(name, 1, source);
}

vl_COperandList* vl_CStatTestNode::GetOperandList() const
{
    return mImpl->operands;
}

void vl_CStatTestNode::SetOperandList(vl_COperandList* list)
{
    if (list == mImpl->operands)
        return;
    // The old list is still used here, so it must be alive when it is replaced; pass null or
    // another list before destroying it.
    if (mImpl->operands != nullptr)
        StopListeningFor(mImpl->operands, kNotifyValueChanged);
    // Stored before the thing and the listeners are told, so a listener that calls GetOperandList
    // during the broadcast gets the new list.
    mImpl->operands = list;
    if (list != nullptr)
        ListenTo(list, kNotifyValueChanged);
    if (mImpl->thing)
        mImpl->thing->SetOperandList(list);
    vl_CThingNotification notification(kNotifyAttributeOrder);
    Broadcast(notification);
}

vl_COperandThing* vl_CStatTestNode::GetOperandThing() const
{
    return mImpl->thing.get();
}

vl_COperandThing& vl_CStatTestNode::MakeOperandThing()
{
    // A thing made while there is no list starts with null and gets its list from the next
    // SetOperandList.
    if (!mImpl->thing)
        mImpl->thing = std::make_unique<vl_COperandThing>(mImpl->operands, mImpl->scope, this);
    return *mImpl->thing;
}

std::unique_ptr<vl_CFunctionNamespace> vl_CStatTestNode::MakeNamespace() const
{
    // The node keeps no record of the namespace, so SetOperandList does not hand it a later list.
    return std::make_unique<vl_CFunctionNamespace>(mImpl->scope, const_cast<vl_CStatTestNode*>(this),
                                                   mImpl->operands);
}

bool vl_CStatTestNode::IsInChangeBatch() const
{
    return vl_CCaseDataFilter::IsInChangeBatch() || mImpl->computing;
}

void vl_CStatTestNode::ReceiveNotification(qel_CNotification& notification)
{
    // The sender is compared as a qel_MNotifier because that is the base through which
    // notifications name their sender. The same code from another sender is not repeated as the
    // node's own here.
    if (notification.GetCode() == kNotifyValueChanged && mImpl->operands != nullptr &&
        notification.GetSender() == static_cast<qel_MNotifier*>(mImpl->operands))
        Notify(kNotifyValueChanged);
    vl_CCaseDataFilter::ReceiveNotification(notification);
}

bool vl_CStatTestNode::IsActive() const
{
    return GetUpstream() != nullptr;
}

void vl_CStatTestNode::MarkComputing()
{
    mImpl->computing = true;
}

void vl_CStatTestNode::ClearComputing()
{
    mImpl->computing = false;
}

bool vl_CStatTestNode::IsComputing() const
{
    return mImpl->computing;
}
