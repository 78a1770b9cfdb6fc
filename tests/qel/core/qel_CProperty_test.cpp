/*
 * Checks the typed properties by themselves and through archivers, which put a four-character type
 * id in front of an object and use it to create the right class when reading. Expected bytes are
 * spelled out, and objects are read back with every variant in kAllReadVariants. Several tests
 * place objects one after another in a single stream, so an object that takes too few or too many
 * bytes spoils the next. A registration made with an archiver instance must come before the reads
 * that depend on it.
 */
#include "qel_CProperty.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr qel_FourCC kBolT = qel_FourChar("BolT");

class QelProperty : public qel_CCoreClassesTest {};

TEST_F(QelProperty, WritesTheSeventeenByteBooleanObject)
{
    const qel_CBoolTrueProperty property(true);
    // The 17 bytes are 4 for the layer count, 6 for the empty 'Prop' header, 6 for the 'BolT'
    // header and 1 for the value.
    EXPECT_EQ(qel_WrittenBytes(property), qel_HexBytes("00 00 00 02  'Prop' 00 00  'BolT' 00 01  01"));
}

// Checks that a property of type P holding value streams as the two layers 'Prop' and its
// own with the given body, in both byte orders and every way of reading, and reads back
// into a property holding the default.
template <class P>
void ExpectRoundTrip(const typename P::ValueType& value, const std::string& bigEndianBody,
                     const std::function<bool(const typename P::ValueType&, const typename P::ValueType&)>& same)
{
    // The expected bytes are put together by hand rather than by the writer, so an error made
    // alike in writing and reading still shows.
    const P property(value);
    const qel_Bytes body = qel_HexBytes(bigEndianBody);
    qel_Bytes expected = qel_HexBytes("00 00 00 02  'Prop' 00 00");
    const qel_Bytes id = qel_HexBytes("'" + qel_FourCharText(P::kClassID) + "'");
    expected.insert(expected.end(), id.begin(), id.end());
    // The layer length is two bytes, high byte first. The long string row has 1 + 4 + 200 = 205
    // bytes of body, which gives 00 CD.
    expected.push_back(static_cast<unsigned char>(body.size() >> 8));
    expected.push_back(static_cast<unsigned char>(body.size()));
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(qel_WrittenBytes(property), expected);

    for (const bool swap : {true, false}) {
        // Only the big-endian bytes are compared with a fixed text, as machine order depends on
        // the platform; for that order the round trip is the check.
        const qel_Bytes bytes = qel_WrittenBytes(property, swap);
        for (const EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(std::string(qel_ReadVariantName(variant)) + (swap ? ", big-endian" : ", machine order"));
            // Starts with the type's default. The rows use other values, so a read that leaves the
            // object alone fails.
            P read;
            EXPECT_EQ(qel_ReadObject(read, bytes, variant, swap), static_cast<int32_t>(bytes.size()));
            EXPECT_TRUE(same(read.GetValue(), value));
        }
    }
}

template <class T>
bool Equal(const T& a, const T& b)
{
    return a == b;
}
// == would take -0.0 for 0.0 and a NaN for unequal to itself; comparing the bits avoids both.
bool SameBits(const double& a, const double& b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

TEST_F(QelProperty, RoundTripsEveryPropertyType)
{
    // Every framework property type with a value other than its default; the strings cover
    // a character outside ASCII (one byte in Windows-1252), one outside that set (tagged
    // UTF-8) and the long form past 126 bytes.
    struct SRow {
        const char* name;
        // The property type is a template argument and differs from row to row, so each row wraps
        // its call in a function without parameters.
        std::function<void()> check;
    };
    // Two lambdas' worth of text would be hard to read inline, so the row captures this string by
    // reference; it has to outlive the rows.
    const std::string longText(200, 'x');
    const SRow rows[] = {
        {"BolF", [] { ExpectRoundTrip<qel_CBoolFalseProperty>(true, "01", Equal<bool>); }},
        {"BolT", [] { ExpectRoundTrip<qel_CBoolTrueProperty>(false, "00", Equal<bool>); }},
        {"Int0", [] { ExpectRoundTrip<qel_CInt0Property>(-2, "FF FF FF FE", Equal<int32_t>); }},
        {"Int1", [] { ExpectRoundTrip<qel_CInt1Property>(0x01020304, "01 02 03 04", Equal<int32_t>); }},
        {"Int2", [] { ExpectRoundTrip<qel_CInt2Property>(INT32_MIN, "80 00 00 00", Equal<int32_t>); }},
        {"Int3", [] { ExpectRoundTrip<qel_CInt3Property>(INT32_MAX, "7F FF FF FF", Equal<int32_t>); }},
        {"Int4", [] { ExpectRoundTrip<qel_CInt4Property>(0, "00 00 00 00", Equal<int32_t>); }},
        {"Int5", [] { ExpectRoundTrip<qel_CInt5Property>(6, "00 00 00 06", Equal<int32_t>); }},
        {"Int6", [] { ExpectRoundTrip<qel_CInt6Property>(5, "00 00 00 05", Equal<int32_t>); }},
        {"Neg1", [] { ExpectRoundTrip<qel_CNeg1Property>(1, "00 00 00 01", Equal<int32_t>); }},
        {"Rel0", [] { ExpectRoundTrip<qel_CReal0Property>(1.5, "3F F8 00 00 00 00 00 00", SameBits); }},
        {"Rel0 negative zero", [] { ExpectRoundTrip<qel_CReal0Property>(-0.0, "80 00 00 00 00 00 00 00", SameBits); }},
        {"RelN", [] { ExpectRoundTrip<qel_CRealNaNProperty>(-2.0, "C0 00 00 00 00 00 00 00", SameBits); }},
        {"QStr ASCII", [] { ExpectRoundTrip<qel_CStringProperty>(qel_CString("Mean"), "04 'Mean'", Equal<qel_CString>); }},
        {"QStr Windows-1252", [] { ExpectRoundTrip<qel_CStringProperty>(qel_CString("\xC3\xA9"), "01 E9", Equal<qel_CString>); }},
        {"QStr tagged UTF-8", [] {
             ExpectRoundTrip<qel_CStringProperty>(qel_CString("\xCE\xBC"), "82 01 CE BC", Equal<qel_CString>);
         }},
        {"QStr long", [&longText] {
             ExpectRoundTrip<qel_CStringProperty>(qel_CString(longText), "7F 00 00 00 C8 '" + longText + "'",
                                                  Equal<qel_CString>);
         }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

TEST_F(QelProperty, NewPropertiesHoldTheirTypesDefault)
{
    EXPECT_FALSE(qel_CBoolFalseProperty().GetValue());
    EXPECT_TRUE(qel_CBoolTrueProperty().GetValue());
    // The array is ordered so that the index is the expected default, from Int0 at 0 to Int6 at 6.
    const int32_t ints[] = {qel_CInt0Property().GetValue(), qel_CInt1Property().GetValue(),
                            qel_CInt2Property().GetValue(), qel_CInt3Property().GetValue(),
                            qel_CInt4Property().GetValue(), qel_CInt5Property().GetValue(),
                            qel_CInt6Property().GetValue()};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(ints[i], i);
    EXPECT_EQ(qel_CNeg1Property().GetValue(), -1);
    // The bits are compared because a negative zero would pass an ordinary comparison.
    EXPECT_TRUE(SameBits(qel_CReal0Property().GetValue(), 0.0));
    EXPECT_EQ(std::bit_cast<uint64_t>(qel_CRealNaNProperty().GetValue()), 0x7FF8000000000000u);
    EXPECT_TRUE(qel_CStringProperty().GetValue().empty());
    // The archiver's creators make the same defaults.
    const auto created = qel_CPropertyArchiver::Instance().CreateObject(qel_FourChar("Int4"));
    // The archiver returns a pointer to the base class. This assertion stops the test on null or
    // on another class, which the static_cast below relies on.
    ASSERT_NE(dynamic_cast<qel_CInt4Property*>(created.get()), nullptr);
    EXPECT_EQ(static_cast<qel_CInt4Property&>(*created).GetValue(), 4);
}

TEST_F(QelProperty, CloneCopiesClassAndValueIndependently)
{
    qel_CStringProperty original(qel_CString("left"));
    // Cloned before the original changes: a clone that shared the value would show "right" instead
    // of "left".
    const std::unique_ptr<qel_CProperty> clone = original.Clone();
    original.SetValue(qel_CString("right"));
    const auto* copied = dynamic_cast<const qel_CStringProperty*>(clone.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetValue(), "left");
    EXPECT_EQ(clone->GetArchiveID(), qel_FourChar("QStr"));
    // The addresses are compared, as a class has a single node; a clone cut down to a base class
    // would answer a different one.
    EXPECT_EQ(&clone->GetClassNode(), &qel_CStringProperty::ClassNode());
}

TEST_F(QelProperty, ShortLayerKeepsTheDefaultAndLongLayerIsSkipped)
{
    // An 'Int3' object whose layer holds only two bytes, then a 'BolF' object from a newer
    // writer whose layer carries a second byte this program does not know.
    const qel_Bytes bytes = qel_HexBytes("00 00 00 02  'Prop' 00 00  'Int3' 00 02  00 07"
                                         "00 00 00 02  'Prop' 00 00  'BolF' 00 02  01 FF");
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        // At most one of the two flags is true for a variant; with both false the sink works in
        // its remaining way.
        qel_CTestReadSink sink(bytes, variant == EReadVariant::kMemory, variant == EReadVariant::kByteAtATime);
        qel_CReadStream stream(sink, true);
        qel_CInt3Property cut;
        cut.Read(stream);
        // The layer has 2 of the 4 bytes an integer needs. The value stays 3 and does not become 7
        // from the bytes 00 07.
        EXPECT_EQ(cut.GetValue(), 3);
        qel_CBoolFalseProperty longer;
        longer.Read(stream);
        // The value comes from the first byte, 01. The extra FF must be skipped by the layer
        // length, which the position check below confirms at 2 * 18 = 36 bytes.
        EXPECT_TRUE(longer.GetValue());
        EXPECT_EQ(sink.GetPosition(), static_cast<int32_t>(bytes.size()));
    }
}

TEST_F(QelProperty, ArchiverPrefixesTheIdAndSkipsUnknownTypes)
{
    const auto& archiver = qel_CPropertyArchiver::Instance();
    const qel_CBoolTrueProperty property(false);
    // The archiver adds the 4-byte id to the 17 bytes of the object. The id then stands twice in
    // the output, once for the archiver and once in the layer header.
    EXPECT_EQ(archiver.GetObjectSize(property), 21);
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    archiver.WriteObject(out, property);
    EXPECT_EQ(qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end()),
              qel_HexBytes("'BolT'  00 00 00 02  'Prop' 00 00  'BolT' 00 01  00"));

    // An unknown property type between two known ones: null, and the stream stays in step.
    const qel_Bytes bytes = qel_HexBytes("'Int2' 00 00 00 02 'Prop' 00 00 'Int2' 00 04 00 00 00 09"
                                         "'Zzzz' 00 00 00 02 'Prop' 00 00 'Zzzz' 00 03 01 02 03"
                                         "'BolT' 00 00 00 02 'Prop' 00 00 'BolT' 00 01 00");
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        qel_CTestReadSink in(bytes, variant == EReadVariant::kMemory, variant == EReadVariant::kByteAtATime);
        qel_CReadStream stream(in, true);
        const auto first = archiver.ReadObject(stream);
        ASSERT_NE(dynamic_cast<qel_CInt2Property*>(first.get()), nullptr);
        EXPECT_EQ(static_cast<qel_CInt2Property&>(*first).GetValue(), 9);
        // Null here means an unknown type, not the end of the stream: its 16 header bytes and 3
        // bytes of body have been consumed, so the next call starts at 'BolT'.
        EXPECT_EQ(archiver.ReadObject(stream), nullptr);
        const auto last = archiver.ReadObject(stream);
        ASSERT_NE(dynamic_cast<qel_CBoolTrueProperty*>(last.get()), nullptr);
        EXPECT_FALSE(static_cast<qel_CBoolTrueProperty&>(*last).GetValue());
        EXPECT_EQ(in.GetPosition(), static_cast<int32_t>(bytes.size()));
    }
}

TEST_F(QelProperty, WritingAnUnregisteredTypeFails)
{
    using CUnregistered = qel_LProperty<int32_t, qel_FourChar("Unrg"), qel_LConstPropTraits<int32_t, 0>>;
    // Nothing registers this type, and the archiver looks that up even though it is handed a
    // finished object.
    const CUnregistered property(1);
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    QEL_EXPECT_THROW_MSG(qel_CPropertyArchiver::Instance().WriteObject(stream, property), qel_XFormatError,
                         "qel_LArchiver: class 'Unrg' is not registered");
    // The refusal must come before the id is written, or the output would hold an id with no
    // object behind it.
    EXPECT_EQ(sink.GetLength(), 0);
}

// An archiver of properties with a fallback for ids it does not know, as the archivers of
// components and frames have: a separate archiver instance, keyed by its context type.
struct STestContext {};
using CFallbackArchiver = qel_LArchiverEx<qel_CProperty, const STestContext*>;

TEST_F(QelProperty, FallbackCreatorReadsItsOwnLayersAndSkipsTheRest)
{
    // Instance returns a shared object, so what is registered here outlasts the test. The separate
    // archiver type keeps the fallback away from qel_CPropertyArchiver, whose tests expect null
    // for unknown ids.
    auto& archiver = CFallbackArchiver::Instance();
    archiver.Register(kBolT, [](const STestContext*) -> std::unique_ptr<qel_CProperty> {
        return std::make_unique<qel_CBoolTrueProperty>();
    });
    archiver.Register(CFallbackArchiver::kFallbackID, [](const STestContext*) -> std::unique_ptr<qel_CProperty> {
        return std::make_unique<qel_CInt3Property>();
    });
    // A 'Flt1' object (unknown here) with an 'Int3' layer among its own: the fallback is
    // an 'Int3' property, so it reads that layer and skips 'Flt1'. Then a known 'BolT'.
    const qel_Bytes bytes = qel_HexBytes("'Flt1' 00 00 00 03 'Prop' 00 00 'Int3' 00 04 'Flt1' 00 02"
                                         "00 00 00 2A  AB CD"
                                         "'BolT' 00 00 00 02 'Prop' 00 00 'BolT' 00 01 00");
    // The three layer headers stand together before the bodies, so the lengths 0, 4 and 2 assign
    // 00 00 00 2A to 'Int3' and AB CD to 'Flt1'.
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        qel_CTestReadSink in(bytes, variant == EReadVariant::kMemory, variant == EReadVariant::kByteAtATime);
        qel_CReadStream stream(in, true);
        const auto fallback = archiver.ReadObject(stream);
        ASSERT_NE(dynamic_cast<qel_CInt3Property*>(fallback.get()), nullptr);
        // 42 is the 2A of the stream; a fallback that was created but not read would still hold
        // its default 3.
        EXPECT_EQ(static_cast<qel_CInt3Property&>(*fallback).GetValue(), 42);
        const auto known = archiver.ReadObject(stream);
        ASSERT_NE(dynamic_cast<qel_CBoolTrueProperty*>(known.get()), nullptr);
        EXPECT_FALSE(static_cast<qel_CBoolTrueProperty&>(*known).GetValue());
        // The first object takes 4 + 4 + 18 + 6 = 32 bytes and the second 21, so the position must
        // be 53.
        EXPECT_EQ(in.GetPosition(), static_cast<int32_t>(bytes.size()));
    }
}

} // namespace
