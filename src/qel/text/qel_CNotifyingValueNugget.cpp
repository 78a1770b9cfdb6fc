/*
 * Ties texts to values held elsewhere: UpdateText turns the value into text, and ApplyText turns
 * typed text back and hands it to the value's setter. The notification handler in the header calls
 * UpdateText again when the value changes. Number and choice nuggets override Validate with the
 * same conversion ApplyText uses, so a text that passes can be stored. Without a value UpdateText
 * gives an empty text and ApplyText stores nothing.
 */
#include "qel_CNotifyingValueNugget.h"

#include "qel_UNumberText.h"
#include "qel_UStringLists.h"
#include "qel_USystemCursors.h"

#include <string>

using namespace qel_UNumberText;

namespace {
// Bounds the loops in FindChoice and GetChoices, since mCount can come straight from a stream and
// a huge count would keep them reading the list.
constexpr int32_t kMaxChoices = 1024;
}

const qel_MStreamable::CClassNode& qel_CNotifyingRealNugget::ClassNode()
{
    return qel_LStreamableClass<qel_CNotifyingRealNugget, qel_CTextNugget>::Instance();
}
const qel_MStreamable::CClassNode& qel_CNotifyingLongNugget::ClassNode()
{
    return qel_LStreamableClass<qel_CNotifyingLongNugget, qel_CTextNugget>::Instance();
}
const qel_MStreamable::CClassNode& qel_CNotifyingStringNugget::ClassNode()
{
    return qel_LStreamableClass<qel_CNotifyingStringNugget, qel_CTextNugget>::Instance();
}
const qel_MStreamable::CClassNode& qel_CNotifyingChoiceNugget::ClassNode()
{
    return qel_LStreamableClass<qel_CNotifyingChoiceNugget, qel_CTextNugget>::Instance();
}
// Names the real nugget as parent, not qel_CTextNugget, so the 'RlNg' class stays in the chain
// between them.
const qel_MStreamable::CClassNode& qel_CNotifyingRealInRangeNugget::ClassNode()
{
    return qel_LStreamableClass<qel_CNotifyingRealInRangeNugget, qel_CNotifyingRealNugget>::Instance();
}

// ---- real

qel_CNotifyingRealNugget::qel_CNotifyingRealNugget(Value* value, bool editable)
    : qel_LNotifyingValueNugget<double>(value, editable)
{
    // The base constructor cannot do this, because virtual calls made while it runs do not reach
    // this class. A derived class with its own UpdateText has to call it again.
    UpdateText();
}

void qel_CNotifyingRealNugget::UpdateText()
{
    std::string text;
    if (mValue != nullptr)
        FormatRealSignificant(mValue->Get(), 5, text);
    SetText(text);
}

// Only typed text is taken: an untouched nugget shows a rounded value, which must not
// replace the value it came from.
void qel_CNotifyingRealNugget::ApplyText()
{
    double value = 0;
    // The parse comes last and its result gates Set, so a text that is not a number leaves the
    // value alone even if Validate was not asked first.
    if (mValue != nullptr && IsModified() && StringToReal(GetText(), value))
        mValue->Set(value);
}

bool qel_CNotifyingRealNugget::Validate(qel_CString& message)
{
    double value = 0;
    if (StringToReal(GetText(), value))
        return true;
    message = "\"" + GetText() + "\" is not a number.";
    return false;
}

// ---- integer

qel_CNotifyingLongNugget::qel_CNotifyingLongNugget(Value* value, bool editable)
    : qel_LNotifyingValueNugget<int32_t>(value, editable)
{
    UpdateText();
}

void qel_CNotifyingLongNugget::UpdateText()
{
    std::string text;
    if (mValue != nullptr)
        IntegerToString(mValue->Get(), text);
    SetText(text);
}

void qel_CNotifyingLongNugget::ApplyText()
{
    int32_t value = 0;
    if (mValue != nullptr && IsModified() && StringToInteger(GetText(), value))
        mValue->Set(value);
}

bool qel_CNotifyingLongNugget::Validate(qel_CString& message)
{
    int32_t value = 0;
    if (StringToInteger(GetText(), value))
        return true;
    message = "\"" + GetText() + "\" is not a whole number.";
    return false;
}

// ---- string

qel_CNotifyingStringNugget::qel_CNotifyingStringNugget(Value* value, bool editable)
    : qel_LNotifyingValueNugget<qel_CString>(value, editable)
{
    UpdateText();
}

void qel_CNotifyingStringNugget::UpdateText()
{
    SetText(mValue != nullptr ? mValue->Get() : qel_CString());
}

void qel_CNotifyingStringNugget::ApplyText()
{
    // No conversion can fail here, so there is no Validate override; the modified test still
    // spares the value a Set for an untouched text.
    if (mValue != nullptr && IsModified())
        mValue->Set(GetText());
}

// ---- choice

qel_CNotifyingChoiceNugget::qel_CNotifyingChoiceNugget(Value* value, bool editable, int16_t listId,
                                                       int32_t firstIndex, int32_t count)
    : qel_LNotifyingValueNugget<int32_t>(value, editable), mListId(listId), mFirstIndex(firstIndex), mCount(count)
{
    UpdateText();
}

// Writes the 10 bytes that GetLayerSize states: 2 for the list id and 4 each for first index and
// count. ReadLayer has to take them in this order.
void qel_CNotifyingChoiceNugget::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt16(mListId);
    stream.WriteInt32(mFirstIndex);
    stream.WriteInt32(mCount);
}

void qel_CNotifyingChoiceNugget::ReadLayer(qel_CReadStream& stream)
{
    mListId = stream.ReadInt16();
    mFirstIndex = stream.ReadInt32();
    mCount = stream.ReadInt32();
}

void qel_CNotifyingChoiceNugget::UpdateText()
{
    qel_CString text;
    if (mValue != nullptr) {
        // Added in 64 bits because an int32 sum could overflow: value 2147483647 with first index
        // 1 gives 2147483648, which the range test turns away, leaving the text empty. With first
        // index 10, value 2 shows item 12.
        const int64_t index = static_cast<int64_t>(mValue->Get()) + mFirstIndex;
        if (index >= 0 && index <= INT32_MAX) {
            qel_CStringListReader reader = OpenStringListReader(mListId);
            TryReadStringListItem(reader, static_cast<int32_t>(index), text);
        }
    }
    SetText(text);
}

// Answers a position counted from mFirstIndex, not a list index: with first index 10, a match on
// item 12 gives 2. Items that cannot be read are passed over but keep their position, and among
// equal items the first wins.
int32_t qel_CNotifyingChoiceNugget::FindChoice(const qel_CString& text) const
{
    qel_CStringListReader reader = OpenStringListReader(mListId);
    for (int32_t i = 0; i < mCount && i < kMaxChoices; ++i) {
        const int64_t index = static_cast<int64_t>(i) + mFirstIndex;
        qel_CString item;
        if (index >= 0 && index <= INT32_MAX && TryReadStringListItem(reader, static_cast<int32_t>(index), item) &&
            item == text)
            return i;
    }
    return -1;
}

void qel_CNotifyingChoiceNugget::ApplyText()
{
    if (mValue == nullptr || !IsModified())
        return;
    const int32_t choice = FindChoice(GetText());
    if (choice >= 0)
        mValue->Set(choice);
}

bool qel_CNotifyingChoiceNugget::Validate(qel_CString& message)
{
    if (FindChoice(GetText()) >= 0)
        return true;
    message = "\"" + GetText() + "\" is not one of the choices.";
    return false;
}

// Appends to choices without clearing it. Unreadable items leave no gap, so a place in choices can
// be lower than the item's value; FindChoice gets the value back from the text.
void qel_CNotifyingChoiceNugget::GetChoices(std::vector<qel_CString>& choices) const
{
    qel_CStringListReader reader = OpenStringListReader(mListId);
    for (int32_t i = 0; i < mCount && i < kMaxChoices; ++i) {
        const int64_t index = static_cast<int64_t>(i) + mFirstIndex;
        qel_CString item;
        if (index >= 0 && index <= INT32_MAX && TryReadStringListItem(reader, static_cast<int32_t>(index), item))
            choices.push_back(item);
    }
}

const qel_CCursor& qel_CNotifyingChoiceNugget::GetCursor() const
{
    return qel_USystemCursors::GetAppCursor134();
}

// ---- real in range

qel_CNotifyingRealInRangeNugget::qel_CNotifyingRealInRangeNugget(Value* value, bool editable, double lower,
                                                                 bool lowerFlag, double upper, bool upperFlag,
                                                                 const qel_CString& outOfRangeText)
    : qel_CNotifyingRealNugget(value, editable), mLower(lower), mLowerFlag(lowerFlag), mUpper(upper),
      mUpperFlag(upperFlag), mOutOfRangeText(outOfRangeText)
{
    // The base constructor has already set a text, but with the plain real version; this call
    // applies the bounds.
    UpdateText();
}

void qel_CNotifyingRealInRangeNugget::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteDouble(mLower);
    stream.WriteBool(mLowerFlag);
    stream.WriteDouble(mUpper);
    stream.WriteBool(mUpperFlag);
    mOutOfRangeText.WriteToStream(stream);
}

void qel_CNotifyingRealInRangeNugget::ReadLayer(qel_CReadStream& stream)
{
    mLower = stream.ReadDouble();
    mLowerFlag = stream.ReadBool();
    mUpper = stream.ReadDouble();
    mUpperFlag = stream.ReadBool();
    mOutOfRangeText.ReadFromStream(stream);
}

void qel_CNotifyingRealInRangeNugget::UpdateText()
{
    // Written as a negated inside test so that NaN, for which both comparisons are false, also
    // shows the out-of-range text. With bounds 0 and 10, 9.5 is formatted while 0 and 10
    // themselves are not. Validate and ApplyText are inherited, so the bounds govern the display
    // alone.
    if (mValue != nullptr && !(mLower < mValue->Get() && mValue->Get() < mUpper))
        SetText(mOutOfRangeText);
    else
        qel_CNotifyingRealNugget::UpdateText();
}
