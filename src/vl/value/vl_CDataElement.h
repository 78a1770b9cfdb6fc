// vl_CDataElement: the value cell of case data and formulas, and the evaluation-stack
// element built on it.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <exception>
#include <utility>

class qel_CReadStream;
class qel_CWriteStream;
class vl_CCellTextProperties;

// An external object handed in and out of a cell: its handler's four-character code and the
// object. Empty: code 0 and null.
struct vl_SExternalObjectRef {
    vl_SExternalObjectRef() = default;
    vl_SExternalObjectRef(qel_FourCC code, void* object) : mCode(code), mObject(object) {}
    qel_FourCC mCode = 0;
    void* mObject = nullptr;
};

// One value: nothing, a boolean, a 32-bit integer, a real, a text or an external object
// (an icon), optionally with a unit of measure. 8 bytes of payload, a 16-bit type word and a
// 16-bit unit id.
//
// Type word: the low 12 bits are the type code (0 empty, 1 boolean, 2 integer, 3 real,
// 4 heap string, 7 to 15 inline string of code - 7 bytes); 0x1000 has unit, 0x2000 owns
// the payload (heap strings, external objects), 0x4000 external object (the low 12 bits are
// then the handler index). Texts are UTF-8: texts of 1 to 8 bytes are inline, longer ones on
// the heap, and the empty text is the empty value.
//
// Every non-zero unit id in the unit field holds one use in the unit registry, also while it
// is hidden (a boolean, text or empty value set on a cell keeps the id without reporting it).
// The cell owns its heap text and its external object; copies are deep. Numbers, booleans
// and short texts never allocate, and copying a cell without unit or owned payload is a copy
// of its 12 bytes. Main thread only (the unit registry is not locked).
class vl_CDataElement {
public:
    // Thrown by functions that meet values of kinds they cannot combine; evaluation turns it
    // into the incompatible-types error value.
    class XIncompatibleTypes : public std::exception {
    public:
        const char* what() const noexcept override { return "incompatible types"; }
    };

    static constexpr uint16_t kTypeMask = 0x0FFF;
    static constexpr uint16_t kHasUnitFlag = 0x1000;
    static constexpr uint16_t kOwnsPayloadFlag = 0x2000;
    static constexpr uint16_t kExternalFlag = 0x4000;
    static constexpr uint16_t kEmpty = 0;
    static constexpr uint16_t kBoolean = 1;
    static constexpr uint16_t kInteger = 2;
    static constexpr uint16_t kReal = 3;
    static constexpr uint16_t kHeapString = 4;
    static constexpr uint16_t kInlineString = 7; // plus the length, 0 to 8
    static constexpr uint16_t kHeapStringWord = kOwnsPayloadFlag | kHeapString;
    static constexpr int32_t kInlineCapacity = 8;

    vl_CDataElement() noexcept : mPayload{}, mType(0), mUnit(0) {}
    vl_CDataElement(const vl_CDataElement& other) : mPayload(other.mPayload), mType(other.mType), mUnit(0)
    {
        if ((other.mType & (kOwnsPayloadFlag | kHasUnitFlag)) != 0)
            CopyOwnedOrCounted(other);
    }
    // Takes the other's payload, type and unit use; the other is left empty without unit.
    vl_CDataElement(vl_CDataElement&& other) noexcept : mPayload(other.mPayload), mType(other.mType), mUnit(other.mUnit)
    {
        other.mPayload.mBits = 0;
        other.mType = 0;
        other.mUnit = 0;
    }
    ~vl_CDataElement()
    {
        if (mUnit != 0 || OwnsPayload())
            Destroy();
    }
    vl_CDataElement& operator=(const vl_CDataElement& other)
    {
        if (mUnit == 0 && ((mType | other.mType) & (kOwnsPayloadFlag | kHasUnitFlag)) == 0) {
            mPayload = other.mPayload;
            mType = other.mType;
            return *this;
        }
        return AssignOwnedOrCounted(other);
    }
    // Takes the other's payload, type and unit use; the other is left empty without unit.
    // A cell that holds neither a unit use nor an owned payload has nothing to give up and
    // takes them inline.
    vl_CDataElement& operator=(vl_CDataElement&& other) noexcept
    {
        if (mUnit == 0 && !OwnsPayload() && this != &other) {
            mPayload = other.mPayload;
            mType = other.mType;
            mUnit = other.mUnit;
            other.mPayload.mBits = 0;
            other.mType = 0;
            other.mUnit = 0;
            return *this;
        }
        return MoveAssignHolding(other);
    }
    // Exchanges payload, type word and unit id; no use count changes.
    void Swap(vl_CDataElement& other) noexcept
    {
        std::swap(mPayload, other.mPayload);
        std::swap(mType, other.mType);
        std::swap(mUnit, other.mUnit);
    }

    // --- Tests
    bool IsEmpty() const { return mType == 0; }
    bool IsBoolean() const { return mType == kBoolean; }
    bool IsNumeric() const { const uint16_t c = GetTypeCode(); return c == kInteger || c == kReal; }
    bool IsInteger() const { return GetTypeCode() == kInteger; }
    bool IsReal() const { return GetTypeCode() == kReal; }
    bool IsString() const { const uint16_t c = GetTypeCode(); return c >= kHeapString && c <= kInlineString + 8; }
    bool IsType6() const { return GetTypeCode() == 6; }
    bool IsExternalObject() const { return (mType & kExternalFlag) != 0; }
    // An external object whose handler is the one registered under code.
    bool IsExternalObjectOfKind(qel_FourCC code) const;
    bool HasUnit() const { return (mType & kHasUnitFlag) != 0; }
    // The low 12 bits of the type word, or 0xFFF for an external object (whose low bits
    // are a handler index, not a type).
    uint16_t GetTypeCode() const { return (mType & kExternalFlag) ? kTypeMask : (mType & kTypeMask); }
    uint16_t GetTypeWord() const { return mType; }
    // The unit field, also while the unit is hidden.
    uint16_t GetUnitField() const { return mUnit; }

    // --- Getters
    // The payload byte of a boolean; false for every other kind.
    bool GetBoolean() const { return mType == kBoolean && mPayload.mBoolean != 0; }
    // The number of an integer or real; the incompatible-types error value for other kinds.
    double GetReal() const
    {
        const uint16_t code = GetTypeCode();
        return code == kReal ? mPayload.mReal : (code == kInteger ? mPayload.mInteger : IncompatibleTypesValue());
    }
    // GetReal converted from the cell's unit into unit when the cell has a unit other than
    // unit (an incompatible pair gives the units-incompatible error value). A cell without
    // unit is never converted.
    double GetRealInUnit(uint16_t unit) const;
    // The integer of an integer cell (0 for other kinds).
    int32_t GetInteger() const { return GetTypeCode() == kInteger ? mPayload.mInteger : 0; }
    // The text of a string cell; empty for every other kind.
    void GetString(qel_CString& text) const;
    qel_CString GetString() const;
    // The unit id while the unit is shown, else 0.
    uint16_t GetUnit() const { return HasUnit() ? mUnit : 0; }
    // The code of the cell's handler and the object; empty for other kinds.
    vl_SExternalObjectRef GetExternalObject() const;

    // --- Setters (each releases an owned payload first, except SetExternalObject)
    void Clear()
    {
        ReleasePayload();
        mPayload.mBits = 0;
        mType = kEmpty;
    }
    void SetBoolean(bool b)
    {
        ReleasePayload();
        mPayload.mBits = 0;
        mPayload.mBoolean = b ? 1 : 0;
        mType = kBoolean;
    }
    // Keeps the has-unit bit as it was.
    void SetInteger(int32_t i)
    {
        const uint16_t unitBit = mType & kHasUnitFlag;
        ReleasePayload();
        mPayload.mBits = 0;
        mPayload.mInteger = i;
        mType = unitBit | kInteger;
    }
    void SetReal(double x)
    {
        const uint16_t unitBit = mType & kHasUnitFlag;
        ReleasePayload();
        mPayload.mReal = x;
        mType = unitBit | kReal;
    }
    // SetReal, then the unit is given up.
    void SetRealNoUnit(double x)
    {
        SetReal(x);
        DropUnit();
    }
    // Empty text: the empty value; 1 to 8 bytes inline; longer on the heap (reusing a heap
    // text the cell already holds).
    void SetString(std::string_view text);
    // Takes ownership of the object; the handler index is the one registered for the code
    // (0 when the code is not registered). Meant for empty cells: neither releases a previous
    // payload nor touches the unit.
    void SetExternalObject(const vl_SExternalObjectRef& ref);
    // SetString of the item (empty when the item is missing).
    void SetFromStringListItem(int16_t listId, int32_t index);
    // Takes a use of id and gives up the old one when they differ; the unit is shown exactly
    // when id is not 0.
    void SetUnit(uint16_t id)
    {
        if (id != mUnit)
            ChangeUnit(id);
        SetUnitShown(id != 0);
    }

    // --- Text
    // Reads typed text: empty gives the empty value; else a number with an optional unit, a
    // date, the true or false word, or the text itself (trimmed). decimals (when not null)
    // gets the number of decimals typed, 0 for anything but a number with a decimal point.
    void ParseTextWithProperties(const vl_CCellTextProperties& properties, std::string_view text,
                                 int32_t* decimals = nullptr);
    void ParseText(std::string_view text, int32_t* decimals = nullptr);
    // The steps of ParseTextWithProperties on a cleaned text; true when they stored a value.
    bool ParseNumberWithUnit(const vl_CCellTextProperties& properties, std::string_view text,
                             int32_t* decimals);
    bool ParseDate(std::string_view text);
    // The value as shown, and the unit text that follows it (empty when none).
    void FormatValueAndUnit(const vl_CCellTextProperties& properties, qel_CString& valueText,
                            qel_CString& unitText) const;
    void FormatValueAndUnitDefault(qel_CString& valueText, qel_CString& unitText) const;
    // The number step of FormatValueAndUnit for a display unit that is not the date-time
    // unit.
    void FormatNumberAndUnit(const vl_CCellTextProperties& properties, uint16_t displayUnit,
                             qel_CString& valueText, qel_CString& unitText) const;
    // The value text, then a blank and the unit text when there is one.
    void GetTextWithProperties(const vl_CCellTextProperties& properties, qel_CString& text) const;
    void GetText(qel_CString& text) const;

    // The localized true and false words (string list 1155), read on first use and kept.
    static const qel_CString& GetTrueWord();
    static const qel_CString& GetFalseWord();
    // Whether text is the localized word (when not empty) or the English one, ignoring case.
    static bool IsTrueWord(std::string_view text);
    static bool IsFalseWord(std::string_view text);
    // The text of the error value x: item (code) of string list 1171, item 0 for codes of
    // 11 and more.
    static void GetErrorText(double x, qel_CString& text);
    // The error text for a NaN, else x to that many significant digits.
    static void FormatRealOrError(double x, int32_t significantDigits, qel_CString& text);

    // Integers and reals compare by value (units converted into the other's when
    // convertUnits is set, else the ids must match; both or neither must show a unit), texts
    // byte for byte, everything else by type word and payload. A NaN equals nothing.
    bool IsEqual(const vl_CDataElement& other, bool convertUnits) const;

    // --- Streams: [type word][unit when shown][payload by kind], in the stream's byte order.
    // A text is stored in Windows-1252 when it fits that set; an inline text whose stored
    // form does not fit 8 bytes is written as a heap text, which can carry the tagged form.
    void Write(qel_CWriteStream& stream) const;
    // Replaces the cell's value by the one read. A type code the reader does not know (5, 6,
    // above 15) reads as the empty value. Throws what the stream throws, and
    // qel_XFormatError for an external object whose handler is not registered.
    void Read(qel_CReadStream& stream);
    int32_t GetStreamSize() const;
    // The unit alone: its number in the document's unit table while one is active, else its
    // name as a string.
    void WriteUnit(qel_CWriteStream& stream) const;
    // Sets the unit from its stored form; a name the registry does not know, or one that
    // reads as a scaled unit, leaves the unit as it was.
    void ReadUnit(qel_CReadStream& stream);
    int32_t GetUnitStreamSize() const;

private:
    union UPayload {
        uint8_t mBoolean;
        int32_t mInteger;
        double mReal;
        qel_CString* mString;
        char mChars[kInlineCapacity];
        void* mObject;
        uint64_t mBits;
    };
    static_assert(sizeof(UPayload) == 8);

    bool OwnsPayload() const { return (mType & kOwnsPayloadFlag) != 0; }
    // Releases an owned payload (the handler's release for an external object, deletion for
    // a heap text) and clears the owns and external bits.
    void ReleasePayload()
    {
        if (OwnsPayload())
            ReleaseOwnedPayload();
        mType &= static_cast<uint16_t>(~(kOwnsPayloadFlag | kExternalFlag));
    }
    void ReleaseOwnedPayload();
    void CopyPayload(const vl_CDataElement& other);
    // Gives up the unit: use released, id 0, bit cleared.
    void DropUnit()
    {
        if (mUnit != 0)
            ReleaseUnit();
        SetUnitShown(false);
    }
    void ReleaseUnit();
    void ChangeUnit(uint16_t id);
    // The slow parts of copying and destruction: owned payloads and unit uses.
    void CopyOwnedOrCounted(const vl_CDataElement& other);
    vl_CDataElement& AssignOwnedOrCounted(const vl_CDataElement& other);
    vl_CDataElement& MoveAssignHolding(vl_CDataElement& other) noexcept;
    void Destroy();
    static double IncompatibleTypesValue();
    void SetUnitShown(bool shown) { mType = shown ? (mType | kHasUnitFlag) : (mType & ~kHasUnitFlag); }
    std::string_view GetStringView() const;
    void FormatDateTime(const vl_CCellTextProperties& properties, qel_CString& valueText,
                        qel_CString& unitText) const;

    UPayload mPayload;
    uint16_t mType;
    uint16_t mUnit;
};

inline void swap(vl_CDataElement& a, vl_CDataElement& b) noexcept { a.Swap(b); }

qel_CWriteStream& operator<<(qel_CWriteStream& stream, const vl_CDataElement& cell);
qel_CReadStream& operator>>(qel_CReadStream& stream, vl_CDataElement& cell);

// The element of the evaluation stacks, of namespace values and of function results: a
// cell and the category context of the value (the categorization of the case attribute it
// was read from, or null). The pointer owns nothing.
struct vl_SStackElement {
    vl_CDataElement mValue;
    const void* mCategories = nullptr;
};
