/*
 * Keeps operands sorted, finds them by name and passes their notifications on to the list's own
 * receivers. Add inserts and starts listening; Remove, Clear and an operand's own death take it
 * out and announce that. mOwns decides who deletes: an owning list deletes in DropAll and gives up
 * ownership in Remove. An operand is out of the vector before receivers hear of its removal, so a
 * lookup made from a receiver no longer finds it.
 */
#include "vl_COperandList.h"

#include "qel_UTextUtilities.h"
#include "vl_COperand.h"

#include <algorithm>

namespace {

constexpr qel_FourCC kOperandCodes[] = {kNotifyNotifierDying, kNotifyValueChanged, kNotifyNameChanged,
                                        kNotifyOperandFormulaChanged};

const qel_CString& NameOf(const vl_COperand& operand)
{
    return operand.GetInternalNameOrName();
}

const qel_CString& AlternateNameOf(const vl_COperand& operand)
{
    return operand.GetName().empty() ? operand.GetInternalName() : operand.GetName();
}

// Whether a goes before b: the higher priority first, then the greater name.
bool GoesBefore(const vl_COperand& a, const vl_COperand& b)
{
    if (a.GetSortPriority() != b.GetSortPriority())
        return a.GetSortPriority() > b.GetSortPriority();
    // Names compare by bytes, so at equal priority b comes before a, and a before B. FindOperand
    // ignores case, so names it treats as equal need not be neighbours.
    return std::string_view(NameOf(a)) > std::string_view(NameOf(b));
}

} // namespace

vl_COperandList::vl_COperandList(bool owns) : mOwns(owns) {}

vl_COperandList::~vl_COperandList()
{
    DropAll();
}

vl_COperand* vl_COperandList::GetOperand(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return mOperands[static_cast<size_t>(index)];
}

vl_COperand* vl_COperandList::FindOperand(std::string_view name, bool byAlternateName) const
{
    for (vl_COperand* operand : mOperands) {
        const qel_CString& candidate = byAlternateName ? AlternateNameOf(*operand) : NameOf(*operand);
        // The first match in list order wins, so of two operands with the same name the one with
        // the higher priority is found.
        if (qel_UTextUtilities::StringEqualNoCase(candidate, name))
            return operand;
    }
    return nullptr;
}

bool vl_COperandList::Contains(const vl_COperand& operand) const
{
    return std::find(mOperands.begin(), mOperands.end(), &operand) != mOperands.end();
}

void vl_COperandList::Add(vl_COperand& operand)
{
    if (Contains(operand))
        return;
    // After every operand that does not go after this one: equal keys keep their order.
    const auto place = std::find_if(mOperands.begin(), mOperands.end(),
                                    [&operand](const vl_COperand* other) { return GoesBefore(operand, *other); });
    // Given priorities 30, 20 and 10, a second 20 of the same name goes between 20 and 10, the 10
    // being the first it precedes. If it precedes none, place is the end.
    mOperands.insert(place, &operand);
    for (const qel_FourCC code : kOperandCodes)
        ListenTo(&operand, code);
    // Sent last, so that receivers already find the operand in its place and its later changes are
    // passed on.
    Notify(kNotifyOperandAdded);
}

bool vl_COperandList::AddOperandIfMissing(vl_COperand& operand)
{
    if (Contains(operand) || FindOperand(NameOf(operand)) != nullptr)
        return false;
    Add(operand);
    return true;
}

bool vl_COperandList::AddOperandIfMissing(std::unique_ptr<vl_COperand>& holder)
{
    if (holder == nullptr)
        return false;
    if (!mOwns)
        return AddOperandIfMissing(*holder);
    // Taking the operand out of the holder at once means that each exit below deletes it unless it
    // is released first.
    std::unique_ptr<vl_COperand> operand = std::move(holder);
    if (Contains(*operand)) {
        // Already the list's: the holder's claim was a second one.
        (void)operand.release();
        return false;
    }
    if (FindOperand(NameOf(*operand)) != nullptr)
        return false;
    // Contains was just tested, so Add cannot return early and leave the released pointer without
    // an owner.
    Add(*operand.release());
    return true;
}

bool vl_COperandList::Erase(const vl_COperand& operand)
{
    const auto it = std::find(mOperands.begin(), mOperands.end(), &operand);
    if (it == mOperands.end())
        return false;
    mOperands.erase(it);
    return true;
}

std::unique_ptr<vl_COperand> vl_COperandList::Remove(vl_COperand& operand)
{
    if (!Erase(operand))
        return nullptr;
    // A borrowing list answers null even after a successful removal, so null does not tell that
    // the operand was absent.
    std::unique_ptr<vl_COperand> handedBack(mOwns ? &operand : nullptr);
    Notify(kNotifyOperandRemoved);
    return handedBack;
}

std::unique_ptr<vl_COperand> vl_COperandList::StopListeningAndRemove(vl_COperand& operand)
{
    // An operand taken out earlier by Remove is still listened to; this exit leaves that
    // registration as it is.
    if (!Contains(operand))
        return nullptr;
    StopListening(&operand);
    return Remove(operand);
}

bool vl_COperandList::DropAll()
{
    const bool any = !mOperands.empty();
    while (!mOperands.empty()) {
        vl_COperand* operand = mOperands.back();
        // Comes before the delete, so that the operand's -102 does not return to this list's
        // ReceiveNotification.
        StopListening(operand);
        mOperands.pop_back();
        // Out of the list before it dies: receivers of its -102 may look the name up here.
        if (mOwns)
            delete operand;
    }
    return any;
}

void vl_COperandList::Clear()
{
    // One notification covers the whole batch. The destructor calls DropAll directly and so skips
    // it.
    if (DropAll())
        Notify(kNotifyOperandRemoved);
}

void vl_COperandList::DoToEachOperand(COperandFunc& func) const
{
    for (vl_COperand* operand : mOperands)
        func(*operand);
}

void vl_COperandList::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying) {
        // Its owner is deleting it: it only leaves the list.
        const auto it = std::find_if(mOperands.begin(), mOperands.end(), [&notification](vl_COperand* operand) {
            return static_cast<qel_MNotifier*>(operand) == notification.GetSender();
        });
        // An operand that Remove took out earlier can still report its death here; it is not in
        // the vector, so nothing is broadcast.
        if (it != mOperands.end()) {
            mOperands.erase(it);
            Notify(kNotifyOperandRemoved);
        }
        return;
    }
    Broadcast(notification);
}
