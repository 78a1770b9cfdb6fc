#include "vl_COperandChoiceNugget.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_USystemCursors.h"
#include "qel_UStringLists.h"
#include "vl_COperand.h"
#include "vl_UResourceIDs.h"

#include <cmath>
#include <utility>

namespace {

constexpr int16_t kCommonWordsList = vl_UResourceIDs::kCommonWordsList;
constexpr int32_t kDeletedItem = 8;

// An item of a string list may hold LF line ends (a note that opens a paragraph); a control
// text breaks lines at CR only.
qel_CString ReadWord(qel_CStringListReader& reader, int32_t item)
{
    qel_CString word;
    TryReadStringListItem(reader, item, word);
    for (char& c : word)
        if (c == '\n')
            c = '\r';
    return word;
}

} // namespace

const qel_MStreamable::CClassNode& vl_COperandChoiceNugget::ClassNode()
{
    return qel_LStreamableClass<vl_COperandChoiceNugget, qel_CTextNugget>::Instance();
}

vl_COperandChoiceNugget::vl_COperandChoiceNugget(vl_COperand* operand, bool editable)
{
    AttachOperand(operand, editable);
}

void vl_COperandChoiceNugget::AttachOperand(vl_COperand* operand, bool editable)
{
    mOperand = operand;
    if (editable)
        MakeEditable();
    else
        MakeReadOnly();
    if (mOperand != nullptr) {
        ListenTo(mOperand, kNotifyNotifierDying);
        ListenTo(mOperand, kNotifyValueChanged);
    }
}

vl_COperandChoiceNugget::~vl_COperandChoiceNugget() = default;
void vl_COperandChoiceNugget::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(mOperand != nullptr ? mOperand->GetIntegerValue() : 0);
}

void vl_COperandChoiceNugget::ReadLayer(qel_CReadStream& stream)
{
    TakeStoredIndex(stream.ReadInt32());
}

void vl_COperandChoiceNugget::TakeStoredIndex(int32_t index)
{
    if (mOperand != nullptr)
        mOperand->SetIntegerValue(index);
}

std::unique_ptr<qel_CNuggetState> vl_COperandChoiceNugget::CreateState() const
{
    if (mOperand == nullptr)
        return nullptr;
    return std::make_unique<vl_COperandChoiceNuggetState>(mOperand);
}

bool vl_COperandChoiceNugget::HasChoices() const
{
    return IsEditableValue();
}

bool vl_COperandChoiceNugget::IsEditable() const
{
    return IsEditableValue() && !HasChoices();
}

const qel_CCursor& vl_COperandChoiceNugget::GetCursor() const
{
    return HasChoices() ? qel_USystemCursors::GetAppCursor134() : qel_CTextNugget::GetCursor();
}

void vl_COperandChoiceNugget::ForgetOperand()
{
    mOperand = nullptr;
    qel_CString deleted;
    qel_CStringListReader reader = OpenStringListReader(kCommonWordsList);
    TryReadStringListItem(reader, kDeletedItem, deleted);
    SetText(deleted);
}

void vl_COperandChoiceNugget::ReceiveNotification(qel_CNotification& notification)
{
    if (mOperand == nullptr || notification.GetSender() != static_cast<const qel_MNotifier*>(mOperand))
        return;
    if (notification.GetCode() == kNotifyNotifierDying) {
        ForgetOperand();
        return;
    }
    UpdateText();
    Notify(kNuggetValueChanged);
    Notify(kNuggetDisplayChanged);
}

const qel_MStreamable::CClassNode& vl_CResourceChoiceNugget::ClassNode()
{
    return qel_LStreamableClass<vl_CResourceChoiceNugget, vl_COperandChoiceNugget>::Instance();
}

vl_CResourceChoiceNugget::vl_CResourceChoiceNugget(vl_COperand* operand, int16_t listID, int32_t firstItem,
                                                   int32_t itemCount, bool editable)
    : vl_COperandChoiceNugget(operand, editable), mListID(listID), mFirstItem(firstItem), mItemCount(itemCount)
{
    UpdateText();
}

void vl_CResourceChoiceNugget::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt16(mListID);
    stream.WriteInt32(mFirstItem);
    stream.WriteInt32(mItemCount);
}

void vl_CResourceChoiceNugget::ReadLayer(qel_CReadStream& stream)
{
    mListID = stream.ReadInt16();
    mFirstItem = stream.ReadInt32();
    mItemCount = stream.ReadInt32();
    UpdateText();
}

void vl_CResourceChoiceNugget::UpdateText()
{
    SetText(GetChosenWord());
}

qel_CString vl_CResourceChoiceNugget::GetChosenWord() const
{
    qel_CString text;
    if (GetOperand() != nullptr) {
        // The item index is computed in 64 bits: a stored first item near the end of the
        // range plus a large value must not wrap into a valid item.
        const int64_t item = static_cast<int64_t>(mFirstItem) + GetOperand()->GetIntegerValue();
        if (item >= 0 && item <= INT32_MAX) {
            qel_CStringListReader reader = OpenStringListReader(mListID);
            text = ReadWord(reader, static_cast<int32_t>(item));
        }
    }
    return text;
}

void vl_CResourceChoiceNugget::ApplyText()
{
    vl_COperand* operand = GetOperand();
    if (operand == nullptr)
        return;
    const qel_CString typed = GetText();
    // The word of the current choice was not picked: a control text applies each nugget
    // it adopts, and a value whose word the list lacks must not fall back to 0.
    if (typed == GetChosenWord())
        return;
    qel_CStringListReader reader = OpenStringListReader(mListID);
    int32_t chosen = 0;
    for (int32_t i = 0; i < mItemCount; ++i) {
        const int64_t item = static_cast<int64_t>(mFirstItem) + i;
        if (item < 0 || item > INT32_MAX)
            break;
        if (ReadWord(reader, static_cast<int32_t>(item)) == typed) {
            chosen = i;
            break;
        }
    }
    operand->SetIntegerValue(chosen);
    // An unchanged choice is not announced; the text must still show the item again.
    UpdateText();
}

void vl_CResourceChoiceNugget::GetChoices(std::vector<qel_CString>& choices) const
{
    qel_CStringListReader reader = OpenStringListReader(mListID);
    for (int32_t i = 0; i < mItemCount; ++i) {
        const int64_t item = static_cast<int64_t>(mFirstItem) + i;
        if (item < 0 || item > INT32_MAX)
            break;
        // Missing items (empty ones among them) are left out.
        qel_CString word = ReadWord(reader, static_cast<int32_t>(item));
        if (!word.empty())
            choices.push_back(std::move(word));
    }
}

void vl_CResourceChoiceNugget::SetFirstItem(int32_t first)
{
    if (first == mFirstItem)
        return;
    mFirstItem = first;
    UpdateText();
}

struct vl_COperandChoiceNuggetState::SImpl {
    vl_COperand* operand = nullptr;
    vl_CAttributeValue value;
};

vl_COperandChoiceNuggetState::vl_COperandChoiceNuggetState(vl_COperand* operand) : mImpl(std::make_unique<SImpl>())
{
    mImpl->operand = operand;
    if (operand != nullptr)
        mImpl->value = operand->GetValue();
}

vl_COperandChoiceNuggetState::~vl_COperandChoiceNuggetState() = default;

void vl_COperandChoiceNuggetState::Restore()
{
    if (mImpl->operand != nullptr)
        mImpl->operand->SetValue(mImpl->value);
}

void vl_COperandChoiceNuggetState::SetNugget(qel_CTextNugget* nugget)
{
    // The command finds the nugget again by its place in a text that may have been rebuilt;
    // the value goes to the operand that nugget shows now.
    if (auto* choice = dynamic_cast<vl_COperandChoiceNugget*>(nugget))
        mImpl->operand = choice->GetOperand();
    else
        mImpl->operand = nullptr;
}
