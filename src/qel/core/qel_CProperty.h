// Properties: typed, streamable named values that property lists attach to objects.
#pragma once

#include "qel_CReadStream.h"
#include "qel_CString.h"
#include "qel_CWriteStream.h"
#include "qel_LArchiver.h"
#include "qel_LStreamableClass.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

class qel_CProperty;

// The archiver that writes and reads properties by their property id. Every property type
// registers its creator here at start-up (qel_RegisterCoreClasses).
using qel_CPropertyArchiver = qel_LArchiver<qel_CProperty>;

// Base of every property: an archivable object whose class id names both its value type
// and its default value ('Int3' is an integer whose default is 3). Streamed as two layers,
// its own empty 'Prop' layer and the layer of its property type. Properties are values:
// Clone makes an independent copy, which the caller owns. Main thread.
class qel_CProperty : public qel_LArchivable<qel_CProperty> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Prop");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CProperty, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // A new property of the same class holding the same value.
    virtual std::unique_ptr<qel_CProperty> Clone() const = 0;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

// A property's default value as a type, whose Get answers it: qel_LDefault<int32_t, 3> for
// numbers and flags, a struct of its own for a real (not every compiler takes a double as
// a template argument).
template <class T, T kValue>
struct qel_LDefault {
    static constexpr T Get() { return kValue; }
};
struct qel_SRealZeroDefault {
    static constexpr double Get() { return 0.0; }
};
// The quiet NaN with the bits 0x7FF8000000000000.
struct qel_SRealNaNDefault {
    static constexpr double Get() { return std::numeric_limits<double>::quiet_NaN(); }
};

// The layer encoding of a property whose value is a plain number or flag, written with the
// stream's typed operation of its type: bool as one byte, int32_t and uint32_t as four
// bytes, double as eight. TDefault::Get() is what a property holds until it is set, and
// what a typed read of an absent key answers.
template <class T, class TDefault>
struct qel_LPropTraits {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
                      std::is_same_v<T, double>,
                  "no typed stream operation for this value type");

    static T Default() { return TDefault::Get(); }
    static int32_t GetSize(const T& /*value*/) { return std::is_same_v<T, bool> ? 1 : static_cast<int32_t>(sizeof(T)); }
    static void Write(qel_CWriteStream& stream, const T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            stream.WriteUInt8(value ? 1 : 0);
        else if constexpr (std::is_same_v<T, int32_t>)
            stream.WriteInt32(value);
        else if constexpr (std::is_same_v<T, uint32_t>)
            stream.WriteUInt32(value);
        else
            stream.WriteDouble(value);
    }
    static void Read(qel_CReadStream& stream, T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            value = stream.ReadUInt8() != 0;
        else if constexpr (std::is_same_v<T, int32_t>)
            value = stream.ReadInt32();
        else if constexpr (std::is_same_v<T, uint32_t>)
            value = stream.ReadUInt32();
        else
            value = stream.ReadDouble();
    }
};

// The traits of a number or flag whose default is a constant of its type.
template <class T, T kDefault>
using qel_LConstPropTraits = qel_LPropTraits<T, qel_LDefault<T, kDefault>>;

// The layer encoding of a property whose value streams itself (GetStreamedSize,
// WriteToStream, ReadFromStream, as qel_CString does); the default is the value type's
// default-constructed value.
template <class T>
struct qel_LStreamablePropTraits {
    static T Default() { return T(); }
    static int32_t GetSize(const T& value) { return value.GetStreamedSize(); }
    static void Write(qel_CWriteStream& stream, const T& value) { value.WriteToStream(stream); }
    static void Read(qel_CReadStream& stream, T& value) { value.ReadFromStream(stream); }
};

// A property holding one value of type T. Its class id and archive id are the property id
// kID; Traits give the default value and the layer encoding. A property read from a layer
// that ends early keeps the value it had (its default, for a new one).
template <class T, qel_FourCC kID, class Traits>
class qel_LProperty final : public qel_CProperty {
public:
    using ValueType = T;
    static constexpr qel_FourCC kClassID = kID;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_LProperty, qel_CProperty>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetArchiveID() const override { return kID; }

    // The value a new property holds.
    static T GetDefault() { return Traits::Default(); }
    // The creator the property archiver holds: a property with the default value.
    static std::unique_ptr<qel_CProperty> Create(const void* /*context*/) { return std::make_unique<qel_LProperty>(); }

    qel_LProperty() : mValue(Traits::Default()) {}
    explicit qel_LProperty(T value) : mValue(std::move(value)) {}

    std::unique_ptr<qel_CProperty> Clone() const override { return std::make_unique<qel_LProperty>(*this); }

    const T& GetValue() const { return mValue; }
    void SetValue(T value) { mValue = std::move(value); }

    int32_t GetLayerSize() const { return Traits::GetSize(mValue); }
    void WriteLayer(qel_CWriteStream& stream) const { Traits::Write(stream, mValue); }
    void ReadLayer(qel_CReadStream& stream) { Traits::Read(stream, mValue); }

private:
    T mValue;
};

// The framework's property types, each under its property id.
using qel_CStringProperty = qel_LProperty<qel_CString, qel_FourChar("QStr"), qel_LStreamablePropTraits<qel_CString>>;
using qel_CBoolFalseProperty = qel_LProperty<bool, qel_FourChar("BolF"), qel_LConstPropTraits<bool, false>>;
using qel_CBoolTrueProperty = qel_LProperty<bool, qel_FourChar("BolT"), qel_LConstPropTraits<bool, true>>;
using qel_CInt0Property = qel_LProperty<int32_t, qel_FourChar("Int0"), qel_LConstPropTraits<int32_t, 0>>;
using qel_CInt1Property = qel_LProperty<int32_t, qel_FourChar("Int1"), qel_LConstPropTraits<int32_t, 1>>;
using qel_CInt2Property = qel_LProperty<int32_t, qel_FourChar("Int2"), qel_LConstPropTraits<int32_t, 2>>;
using qel_CInt3Property = qel_LProperty<int32_t, qel_FourChar("Int3"), qel_LConstPropTraits<int32_t, 3>>;
using qel_CInt4Property = qel_LProperty<int32_t, qel_FourChar("Int4"), qel_LConstPropTraits<int32_t, 4>>;
using qel_CInt5Property = qel_LProperty<int32_t, qel_FourChar("Int5"), qel_LConstPropTraits<int32_t, 5>>;
using qel_CInt6Property = qel_LProperty<int32_t, qel_FourChar("Int6"), qel_LConstPropTraits<int32_t, 6>>;
using qel_CNeg1Property = qel_LProperty<int32_t, qel_FourChar("Neg1"), qel_LConstPropTraits<int32_t, -1>>;
using qel_CReal0Property = qel_LProperty<double, qel_FourChar("Rel0"), qel_LPropTraits<double, qel_SRealZeroDefault>>;
using qel_CRealNaNProperty = qel_LProperty<double, qel_FourChar("RelN"), qel_LPropTraits<double, qel_SRealNaNDefault>>;
