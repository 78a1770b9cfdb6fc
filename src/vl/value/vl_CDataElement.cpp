/*
 * Keeps one value as a type word, a payload and a unit id, and converts it to and from text and
 * stream bytes. The type word decides how the payload is read: short texts sit inside it, longer
 * ones are heap strings the cell owns, and external objects are handled by the handler registered
 * for their kind. A nonzero unit id is counted in the unit registry, so copies and releases must
 * keep those counts paired. Parsing tries a number with unit, a date, a boolean word and then
 * plain text. Write and Read must agree on one order: type word, unit, payload.
 */
#include "vl_CDataElement.h"

#include "vl_CCellTextProperties.h"
#include "vl_CExtPtrHandlerRegistry.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"

#include "qel_CCountingStream.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UNumberPunctuation.h"
#include "qel_UNumberText.h"
#include "qel_UStringLists.h"
#include "qel_UDateTime.h"
#include "qel_UTextEncoding.h"
#include "qel_UTextUtilities.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace {

// Takes a whole type word: the mask strips the flags and leaves the handler's number. The answer
// can be null, so callers test it.
const vl_CExtPtrHandler* FindHandler(uint16_t typeWord)
{
    return vl_CExtPtrHandlerRegistry::Get().GetHandler(typeWord & vl_CDataElement::kTypeMask);
}

// The no-break space, which users type to keep a number and its unit together.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

} // namespace

// --- Lifetime and copying ---

void vl_CDataElement::CopyOwnedOrCounted(const vl_CDataElement& other)
{
    // The payload is copied first: when that fails, the constructor ends with no unit use
    // taken and nothing to release.
    if (other.OwnsPayload()) {
        mType = 0;
        CopyPayload(other);
        mType = other.mType;
    }
    // Unit 0 stands for no unit and is not counted. The id is stored after its use is counted, so
    // the cell does not hold an id it has no count for.
    if (other.HasUnit() && other.mUnit != 0) {
        vl_CUnitRegistry::Instance().AddUnitRef(other.mUnit);
        mUnit = other.mUnit;
    }
}

void vl_CDataElement::Destroy()
{
    DropUnit();
    ReleasePayload();
}

vl_CDataElement& vl_CDataElement::AssignOwnedOrCounted(const vl_CDataElement& other)
{
    if (this == &other)
        return *this;
    // External objects are left out here because their payload is a pointer that a handler must
    // clone, not a string to assign to.
    if (OwnsPayload() && !IsExternalObject() && other.OwnsPayload() && !other.IsExternalObject()) {
        // Both hold heap texts: the text is assigned into the one this cell has.
        *mPayload.mString = *other.mPayload.mString;
    } else {
        // The copy is made first, so that a failed allocation leaves this cell as it was.
        vl_CDataElement copy;
        // Numbers, booleans and inline texts are complete with these bits. For an owned payload
        // they are just a borrowed pointer, which CopyPayload replaces; the copy's type stays 0
        // until then, so a failure there frees nothing of the other cell's.
        copy.mPayload = other.mPayload;
        if (other.OwnsPayload()) {
            copy.CopyPayload(other);
            copy.mType = other.mType;
        }
        ReleasePayload();
        mPayload = copy.mPayload;
        // This cell now owns the payload, so the temporary must forget it, or its destructor would
        // free it a second time.
        copy.mType = 0;
    }
    const uint16_t unit = other.HasUnit() ? other.mUnit : 0;
    if (unit != mUnit)
        ChangeUnit(unit);
    mType = other.mType;
    return *this;
}

// The local takes over the other cell's value and then swaps with this one, so the old payload and
// unit of this cell go away with the local at the end of the block. Moving a cell onto itself
// changes nothing.
vl_CDataElement& vl_CDataElement::MoveAssignHolding(vl_CDataElement& other) noexcept
{
    if (this != &other) {
        vl_CDataElement taken(std::move(other));
        Swap(taken);
    }
    return *this;
}

// Call this just for a cell that owns its payload: whatever is not an external object is deleted
// as a heap text, so the bits of a number would be taken for a pointer. The type word is read here
// and left as it is; the caller gives the cell its new type.
void vl_CDataElement::ReleaseOwnedPayload()
{
    if (IsExternalObject()) {
        if (const vl_CExtPtrHandler* handler = FindHandler(mType))
            handler->Release(mPayload.mObject);
    } else {
        delete mPayload.mString;
    }
    mPayload.mBits = 0;
}

// Fills this cell's payload with a copy of its own, for a cell whose payload is owned. It neither
// releases what this cell held nor sets its type, so callers arrange both. An object whose kind
// has no handler is copied as null.
void vl_CDataElement::CopyPayload(const vl_CDataElement& other)
{
    if (other.IsExternalObject()) {
        const vl_CExtPtrHandler* handler = FindHandler(other.mType);
        mPayload.mObject = handler != nullptr ? handler->Clone(other.mPayload.mObject) : nullptr;
    } else {
        mPayload.mString = new qel_CString(*other.mPayload.mString);
    }
}

void vl_CDataElement::ReleaseUnit()
{
    vl_CUnitRegistry::Instance().ReleaseUnitRef(mUnit);
    mUnit = 0;
}

// The new unit is counted before the old one is released, so that changing a unit to itself cannot
// bring its count to zero in between. The type word, with its unit flag, is not touched.
void vl_CDataElement::ChangeUnit(uint16_t id)
{
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    if (id != 0)
        registry.AddUnitRef(id);
    if (mUnit != 0)
        registry.ReleaseUnitRef(mUnit);
    mUnit = id;
}

// --- Tests and getters ---

bool vl_CDataElement::IsExternalObjectOfKind(qel_FourCC code) const
{
    const vl_CExtPtrHandlerRegistry& registry = vl_CExtPtrHandlerRegistry::Get();
    // The code must be registered before its index is compared, since the index alone does not
    // tell that the kind is known.
    return IsExternalObject() && registry.IsRegistered(code) && (mType & kTypeMask) == registry.GetIndex(code);
}

double vl_CDataElement::IncompatibleTypesValue()
{
    return kNaN4;
}

// A number without a unit comes back as it stands, whatever unit is asked for; nothing marks it as
// unconverted.
double vl_CDataElement::GetRealInUnit(uint16_t unit) const
{
    const double x = GetReal();
    if (HasUnit() && mUnit != 0 && mUnit != unit)
        return vl_CUnitRegistry::Instance().ConvertValue(mUnit, unit, x);
    return x;
}

// An inline text's length is part of its type code: three bytes of text have the code
// kInlineString + 3. The view points into the cell or its heap string, so it holds only while the
// cell stays unchanged and in place. A value that is no text gives an empty view.
std::string_view vl_CDataElement::GetStringView() const
{
    const uint16_t code = GetTypeCode();
    if (code == kHeapString)
        return *mPayload.mString;
    if (code >= kInlineString && code <= kInlineString + kInlineCapacity)
        return std::string_view(mPayload.mChars, static_cast<size_t>(code - kInlineString));
    return {};
}

void vl_CDataElement::GetString(qel_CString& text) const
{
    text.assign(GetStringView());
}

qel_CString vl_CDataElement::GetString() const
{
    return qel_CString(GetStringView());
}

// The reference carries the very pointer this cell holds, not a clone. Its code is 0 when the kind
// has no handler.
vl_SExternalObjectRef vl_CDataElement::GetExternalObject() const
{
    if (!IsExternalObject())
        return {};
    const vl_CExtPtrHandler* handler = FindHandler(mType);
    return vl_SExternalObjectRef(handler != nullptr ? handler->GetCode() : 0, mPayload.mObject);
}

// --- Setters ---

void vl_CDataElement::SetString(std::string_view text)
{
    // An empty text becomes the empty value, not an inline text of length 0.
    if (text.empty()) {
        Clear();
        return;
    }
    if (text.size() <= static_cast<size_t>(kInlineCapacity)) {
        char chars[kInlineCapacity] = {};
        std::memcpy(chars, text.data(), text.size()); // text may live in this cell
        ReleasePayload();
        std::memcpy(mPayload.mChars, chars, sizeof chars);
        mType = static_cast<uint16_t>(kInlineString + text.size());
        return;
    }
    if (OwnsPayload() && !IsExternalObject()) {
        mPayload.mString->assign(text);
    } else {
        // The new string is made before the old payload is released, so a failed allocation leaves
        // the cell as it was.
        auto* heap = new qel_CString(text);
        ReleasePayload();
        mPayload.mString = heap;
    }
    mType = kHeapStringWord;
}

void vl_CDataElement::SetExternalObject(const vl_SExternalObjectRef& ref)
{
    // An object of a kind without handler could neither be copied nor released, and under
    // another kind's number it would be taken for an object of that kind: it is not taken.
    const vl_CExtPtrHandlerRegistry& registry = vl_CExtPtrHandlerRegistry::Get();
    if (!registry.IsRegistered(ref.mCode))
        return;
    mType = static_cast<uint16_t>(kExternalFlag | kOwnsPayloadFlag | registry.GetIndex(ref.mCode));
    mPayload.mObject = ref.mObject;
}

void vl_CDataElement::SetFromStringListItem(int16_t listId, int32_t index)
{
    SetString(qel_CStringListItem(listId, index).GetString());
}

// --- Text ---

const qel_CString& vl_CDataElement::GetTrueWord()
{
    // The word is looked up on the first call and kept for the rest of the run; a later change of
    // the string list does not show here.
    static const qel_CString word = qel_CStringListItem(kTrueFalseWordList, 0).GetString();
    return word;
}

const qel_CString& vl_CDataElement::GetFalseWord()
{
    static const qel_CString word = qel_CStringListItem(kTrueFalseWordList, 1).GetString();
    return word;
}

bool vl_CDataElement::IsTrueWord(std::string_view text)
{
    // The word of the program's texts is often the English one: it is compared once.
    const qel_CString& word = GetTrueWord();
    // An empty list word is passed over because it would match an empty text, and a text of blanks
    // arrives here trimmed to nothing. The English word is accepted whatever the list holds.
    return (!word.empty() && word != "true" && qel_UTextUtilities::StringEqualNoCase(text, word)) ||
           qel_UTextUtilities::StringEqualNoCase(text, "true");
}

bool vl_CDataElement::IsFalseWord(std::string_view text)
{
    const qel_CString& word = GetFalseWord();
    return (!word.empty() && word != "false" && qel_UTextUtilities::StringEqualNoCase(text, word)) ||
           qel_UTextUtilities::StringEqualNoCase(text, "false");
}

void vl_CDataElement::GetErrorText(double x, qel_CString& text)
{
    // Codes from kErrorTextCount up have no text of their own and show the list's first item.
    const int32_t code = GetNaNCode(x);
    text = qel_CStringListItem(kErrorTextList, code < kErrorTextCount ? code : 0).GetString();
}

void vl_CDataElement::FormatRealOrError(double x, int32_t significantDigits, qel_CString& text)
{
    if (std::isnan(x))
        GetErrorText(x, text);
    else
        qel_UNumberText::FormatRealSignificant(x, significantDigits, text);
}

void vl_CDataElement::ParseText(std::string_view text, int32_t* decimals)
{
    ParseTextWithProperties(vl_CCellTextProperties::GetEmpty(), text, decimals);
}

// The order of the attempts matters, and each one that fails leaves the cell untouched for the
// next. For "3/4/2020" the number reader takes the 3, finds no unit named "/4/2020" and gives up,
// so the whole text goes to the date reader. A text of blanks alone ends as the empty value.
void vl_CDataElement::ParseTextWithProperties(const vl_CCellTextProperties& properties, std::string_view text,
                                              int32_t* decimals)
{
    // Set first, so that dates, words and plain texts report 0 decimals.
    if (decimals != nullptr)
        *decimals = 0;
    if (text.empty()) {
        Clear();
        return;
    }
    // No-break spaces count as blanks. Most texts have none, and a search for their first
    // byte spares a comparison at every byte.
    std::string cleaned;
    // The first byte alone proves nothing: the degree sign begins with it too. Such a text takes
    // the slower branch, where only the full two-byte sequence becomes a blank and other bytes are
    // copied one by one.
    if (text.find(kNoBreakSpace[0]) == std::string_view::npos) {
        cleaned.assign(text);
    } else {
        cleaned.reserve(text.size());
        for (size_t at = 0; at < text.size();) {
            if (text.compare(at, kNoBreakSpace.size(), kNoBreakSpace) == 0) {
                cleaned.push_back(' ');
                at += kNoBreakSpace.size();
            } else {
                cleaned.push_back(text[at++]);
            }
        }
    }
    // Trimming follows the replacement, so no-break spaces at either end are removed as well.
    qel_UTextUtilities::TrimWhitespace(cleaned);
    const std::string_view trimmed = cleaned;
    if (ParseNumberWithUnit(properties, trimmed, decimals) || ParseDate(trimmed))
        return;
    if (IsTrueWord(trimmed))
        SetBoolean(true);
    else if (IsFalseWord(trimmed))
        SetBoolean(false);
    else
        SetString(trimmed);
}

// Reads a number at the start of the text and takes all that follows as a unit name. The cell is
// not changed before the whole text has been accepted, which lets the caller try other readings
// after a false.
bool vl_CDataElement::ParseNumberWithUnit(const vl_CCellTextProperties& properties, std::string_view text,
                                          int32_t* decimals)
{
    size_t position = 0;
    double x = 0.0;
    const std::locale* usedLocale = nullptr;
    if (!qel_UNumberText::ParseRealAt(text, position, x, &usedLocale) || position == 0)
        return false;
    uint16_t unit = 0;
    bool typedUnit = false;
    if (position < text.size()) {
        std::string rest(text.substr(position));
        qel_UTextUtilities::TrimWhitespace(rest);
        // With units forbidden, "5 cm" is not read as the number 5: it is refused here and can
        // still end as a plain text.
        if (properties.GetNoUnits())
            return false;
        double factor = 1.0;
        if (!vl_CUnitRegistry::Instance().LookUpUnitName(rest, factor, unit))
            return false;
        // The registry may answer a name with a multiple of a unit: with a factor of 1000, a typed
        // 2.5 is stored as 2500 of that unit.
        x *= factor;
        typedUnit = true;
    }
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // Whole numbers become integers however they were typed: 3.0 gives the integer 3, while 2.5
    // and 2147483648 stay real. The range is tested before the cast because converting a double
    // outside the range of int32_t is undefined.
    if (x >= kMin && x <= kMax && x == std::trunc(x))
        SetInteger(static_cast<int32_t>(x));
    else
        SetReal(x);
    // Decimals are counted in the typed text up to the end of the number, not in the scaled value:
    // for "2.50 km" the count stops at position 4. The decimal point is that of the locale which
    // read the number.
    if (decimals != nullptr) {
        const char point = usedLocale != nullptr ? qel_UNumberPunctuation::GetPunctuation(*usedLocale).decimalPoint : '.';
        *decimals = qel_UNumberText::CountDecimals(text, static_cast<int32_t>(position), point);
    }
    // A preferred unit labels a bare number without converting it: 5 with a preferred centimetre
    // becomes 5 cm. A typed unit wins over it.
    if (!typedUnit) {
        uint16_t preferred = 0;
        if (properties.GetPreferredUnit(preferred))
            unit = preferred;
    }
    SetUnit(unit);
    return true;
}

// A date is stored as a real number whose date-time unit marks it as a date; FormatValueAndUnit
// relies on that unit to show it as one.
bool vl_CDataElement::ParseDate(std::string_view text)
{
    double value = 0.0;
    if (!qel_UDateTime::ParseDateValue(text, value))
        return false;
    SetReal(value);
    SetUnit(vl_CUnitRegistry::Instance().GetDateTimeUnitID());
    return true;
}

void vl_CDataElement::FormatValueAndUnitDefault(qel_CString& valueText, qel_CString& unitText) const
{
    FormatValueAndUnit(vl_CCellTextProperties::GetEmpty(), valueText, unitText);
}

// Values that are not numbers give their word or text and no unit. A number is shown in its own
// unit unless the properties prefer a compatible one; a number without unit does not take on the
// preferred one.
void vl_CDataElement::FormatValueAndUnit(const vl_CCellTextProperties& properties, qel_CString& valueText,
                                         qel_CString& unitText) const
{
    valueText.clear();
    unitText.clear();
    if (!IsNumeric()) {
        if (IsBoolean())
            valueText = GetBoolean() ? GetTrueWord() : GetFalseWord();
        else
            GetString(valueText);
        return;
    }
    uint16_t displayUnit = GetUnit();
    if (displayUnit == 0) {
        FormatNumberAndUnit(properties, 0, valueText, unitText);
        return;
    }
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    uint16_t preferred = 0;
    if (properties.GetPreferredUnit(preferred) && preferred != 0 && preferred != displayUnit &&
        registry.AreUnitsCompatible(displayUnit, preferred))
        displayUnit = preferred;
    if (registry.IsDateTimeUnit(displayUnit)) {
        properties.FormatNumberForUnit(displayUnit, GetRealInUnit(displayUnit), valueText);
        // The formatter could not show the value as a date, so the plain number is shown instead.
        // The temporary cell has no unit, so this second call takes the branch for unit 0 and goes
        // no deeper.
        if (valueText.empty()) {
            vl_CDataElement raw;
            raw.SetReal(GetReal());
            raw.FormatValueAndUnit(vl_CCellTextProperties::GetEmpty(), valueText, unitText);
        }
        return;
    }
    FormatNumberAndUnit(properties, displayUnit, valueText, unitText);
}

void vl_CDataElement::FormatNumberAndUnit(const vl_CCellTextProperties& properties, uint16_t displayUnit,
                                          qel_CString& valueText, qel_CString& unitText) const
{
    const double x = displayUnit == GetUnit() ? GetReal() : GetRealInUnit(displayUnit);
    unitText.clear();
    // An error value shows its message alone, without number format or unit.
    if (std::isnan(x)) {
        GetErrorText(x, valueText);
        return;
    }
    properties.FormatNumber(x, valueText);
    // The label is asked for with the number as displayed, after any conversion.
    if (displayUnit != 0)
        unitText = vl_CUnitRegistry::Instance().GetUnitRecord(displayUnit).GetLabel(x);
}

void vl_CDataElement::GetTextWithProperties(const vl_CCellTextProperties& properties, qel_CString& text) const
{
    qel_CString unitText;
    FormatValueAndUnit(properties, text, unitText);
    if (!unitText.empty()) {
        text += ' ';
        text += unitText;
    }
}

void vl_CDataElement::GetText(qel_CString& text) const
{
    GetTextWithProperties(vl_CCellTextProperties::GetEmpty(), text);
}

// --- Equality ---

bool vl_CDataElement::IsEqual(const vl_CDataElement& other, bool convertUnits) const
{
    // Integers and reals compare as doubles, so 3 equals 3.0, while a NaN equals nothing, itself
    // included. A number with a unit does not equal one without. With convertUnits, 1 m is turned
    // into 100 before it meets 100 cm; the comparison is exact, with no tolerance for rounding.
    if (IsNumeric()) {
        if (!other.IsNumeric() || HasUnit() != other.HasUnit())
            return false;
        double x = GetReal();
        if (HasUnit()) {
            if (convertUnits)
                x = vl_CUnitRegistry::Instance().ConvertValue(mUnit, other.mUnit, x);
            else if (mUnit != other.mUnit)
                return false;
        }
        return x == other.GetReal();
    }
    // Texts compare by content, wherever each is held.
    if (IsString())
        return other.IsString() && GetStringView() == other.GetStringView();
    if (mType != other.mType)
        return false;
    // Texts are dealt with above, so an owned payload here is an external object: the pointers are
    // compared, not what the objects contain.
    if (OwnsPayload())
        return mPayload.mObject == other.mPayload.mObject;
    // Apart from booleans, the kinds that get this far with equal type words carry no payload to
    // compare.
    return !IsBoolean() || mPayload.mBoolean == other.mPayload.mBoolean;
}

// --- Streams ---

void vl_CDataElement::Write(qel_CWriteStream& stream) const
{
    const uint16_t code = GetTypeCode();
    const uint16_t flags = mType & static_cast<uint16_t>(~kTypeMask);
    if (code >= kInlineString && code <= kInlineString + kInlineCapacity) {
        // Inline texts have no room for a tag: they are stored in Windows-1252, and a text
        // that this form cannot hold in 8 bytes goes out as a heap text.
        const std::string_view text = GetStringView();
        // This stays empty when Windows-1252 cannot hold the text, which sends it to the heap form
        // below.
        std::string stored;
        if (qel_UTextEncoding::ChooseStoredForm(text) == qel_UTextEncoding::EStoredForm::kWindows1252)
            qel_UTextEncoding::AppendStored(text, qel_UTextEncoding::EStoredForm::kWindows1252, stored);
        if (!stored.empty() && stored.size() <= static_cast<size_t>(kInlineCapacity)) {
            // The length in the word is that of the stored bytes, not of the text in memory: an
            // accented e takes two bytes in UTF-8 and one in Windows-1252, so its code drops from
            // kInlineString + 2 to kInlineString + 1.
            stream.WriteUInt16(static_cast<uint16_t>(flags | (kInlineString + stored.size())));
            if (HasUnit())
                WriteUnit(stream);
            stream.WriteBytes(stored.data(), static_cast<int32_t>(stored.size()));
        } else {
            stream.WriteUInt16(static_cast<uint16_t>(flags | kHeapStringWord));
            if (HasUnit())
                WriteUnit(stream);
            qel_CString(text).WriteToStream(stream);
        }
        return;
    }
    stream.WriteUInt16(mType);
    if (HasUnit())
        WriteUnit(stream);
    if (IsExternalObject()) {
        if (const vl_CExtPtrHandler* handler = FindHandler(mType))
            handler->Write(stream, mPayload.mObject);
        return;
    }
    switch (code) {
    case kBoolean:
        stream.WriteBool(mPayload.mBoolean != 0);
        break;
    case kInteger:
        stream.WriteInt32(mPayload.mInteger);
        break;
    case kReal:
        stream.WriteDouble(mPayload.mReal);
        break;
    case kHeapString:
        mPayload.mString->WriteToStream(stream);
        break;
    default:
        break;
    }
}

void vl_CDataElement::Read(qel_CReadStream& stream)
{
    // The cell is emptied before anything is read and gets its type after its payload, so a stream
    // that fails midway leaves no type word that claims a payload.
    ReleasePayload();
    mPayload.mBits = 0;
    mType = 0;
    uint16_t word = stream.ReadUInt16();
    if ((word & kHasUnitFlag) != 0) {
        // The unit read replaces the cell's own: a name the registry does not know leaves
        // the value without unit, not with the unit the cell held before.
        DropUnit();
        ReadUnit(stream);
        if (mUnit == 0)
            word &= static_cast<uint16_t>(~kHasUnitFlag);
    }
    // An external object keeps its handler's number in the bits where other kinds keep their code.
    // The mask value stands in for it, so that the number is not mistaken for a text length.
    const uint16_t code = (word & kExternalFlag) ? kTypeMask : (word & kTypeMask);
    if (code >= kInlineString && code <= kInlineString + kInlineCapacity) {
        const auto length = static_cast<int32_t>(code - kInlineString);
        qel_CString text(static_cast<size_t>(length), '\0');
        stream.ReadBytes(text.data(), length);
        qel_UTextEncoding::ConvertForeignPlatformText(text);
        // Conversion can change the number of bytes, so SetString decides anew whether the text
        // fits inline.
        SetString(text);
        return;
    }
    if ((word & kExternalFlag) != 0) {
        const vl_CExtPtrHandler* handler = FindHandler(word);
        // Only the handler knows how many bytes the object takes, so without one the rest of the
        // stream could not be found.
        if (handler == nullptr)
            throw qel_XFormatError("value cell: no handler number " + std::to_string(word & kTypeMask) +
                                   " for an external object");
        mPayload.mObject = handler->Read(stream);
        mType = word | kOwnsPayloadFlag; // the cell always owns what it reads
        return;
    }
    switch (code) {
    case kEmpty:
        break;
    case kBoolean:
        mPayload.mBoolean = stream.ReadBool() ? 1 : 0;
        break;
    case kInteger:
        mPayload.mInteger = stream.ReadInt32();
        break;
    case kReal:
        mPayload.mReal = stream.ReadDouble();
        break;
    case kHeapString: {
        // Through SetString, so that a short or empty stored text still becomes an inline
        // text or the empty value.
        qel_CString text;
        text.ReadFromStream(stream);
        SetString(text);
        return;
    }
    default:
        return; // a kind this reader does not know: the empty value
    }
    // These kinds own nothing: an owns bit in the stored word would make the cell free its
    // number or null as a heap text. Every other bit stays as stored.
    mType = word & static_cast<uint16_t>(~kOwnsPayloadFlag);
}

int32_t vl_CDataElement::GetStreamSize() const
{
    // Runs the real Write into a counter, so the size follows every choice Write makes, at the
    // cost of a full write.
    qel_CCountingStream counter;
    Write(counter);
    return counter.GetCount();
}

// With an I/O helper a unit goes out as a mapped 16-bit number, without one as its label for the
// value 1. The stream does not record which form was used, so reading needs the same arrangement.
void vl_CDataElement::WriteUnit(qel_CWriteStream& stream) const
{
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    if (registry.GetIOHelper() != nullptr)
        stream.WriteUInt16(registry.MapUnitForWrite(GetUnit()));
    else
        qel_CString(registry.GetUnitRecord(GetUnit()).GetLabel(1.0)).WriteToStream(stream);
}

void vl_CDataElement::ReadUnit(qel_CReadStream& stream)
{
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    if (registry.GetIOHelper() != nullptr) {
        SetUnit(registry.MapUnitForRead(stream.ReadUInt16()));
        return;
    }
    qel_CString name;
    name.ReadFromStream(stream);
    double value = 0.0;
    uint16_t unit = 0;
    // A name that stands for a multiple of a unit is refused, because the number that follows in
    // the stream would not be rescaled. The cell then has no unit, and Read clears the flag.
    if (registry.LookUpUnitName(name, value, unit) && value == 1.0)
        SetUnit(unit);
}

// Must change together with WriteUnit: the 2 is the size of its 16-bit number, and the other
// branch measures the same label.
int32_t vl_CDataElement::GetUnitStreamSize() const
{
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    if (registry.GetIOHelper() != nullptr)
        return 2;
    return qel_CString(registry.GetUnitRecord(GetUnit()).GetLabel(1.0)).GetStreamedSize();
}

qel_CWriteStream& operator<<(qel_CWriteStream& stream, const vl_CDataElement& cell)
{
    cell.Write(stream);
    return stream;
}

qel_CReadStream& operator>>(qel_CReadStream& stream, vl_CDataElement& cell)
{
    cell.Read(stream);
    return stream;
}
