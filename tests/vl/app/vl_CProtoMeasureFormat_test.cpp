// The drag form of measure prototypes: the bytes of an entry, a round trip in every way a
// reader gets bytes, and reads of bytes that are cut short or claim too many entries.
#include "vl_CProtoMeasureFormat.h"

#include "qel_CDequeSink.h"
#include "qel_CInterchangeStream.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "qel_TestSinks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

qel_Bytes WrittenBytes(const vl_CProtoMeasureFormat& format)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    format.Write(stream);
    return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

void ReadBytes(vl_CProtoMeasureFormat& format, const qel_Bytes& bytes, EReadVariant variant)
{
    if (variant == EReadVariant::kMemory) {
        qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
        qel_CReadStream stream(sink, true);
        format.Read(stream);
        return;
    }
    qel_CTestReadSink sink(bytes, false, variant == EReadVariant::kByteAtATime);
    qel_CReadStream stream(sink, true);
    format.Read(stream);
}

// One plotted value of the graph component (7, 3): "PlottedValue" and the formula x.
const qel_Bytes kOneEntry = qel_HexBytes(
    "00000001 "                                  // entry count
    "0000 0001 'CmRf' 0008 00000007 00000003 "   // the reference as a layered object
    "0C 'PlottedValue' "                         // the name
    "00000000 0F 'string[(**)\"x\"]'");          // the formula: tag 0, its stored text

void AddOneEntry(vl_CProtoMeasureFormat& format)
{
    vl_CFormula formula;
    formula.TypeText("x");
    format.AddEntry(bdl_CComponentReference(7, 3), qel_CString("PlottedValue"), formula);
}

} // namespace

// The entry's bytes as the collection reads them, read back whole in every way.
TEST(VlProtoMeasureFormat, WritesAndReadsAnEntry)
{
    vl_CProtoMeasureFormat format;
    AddOneEntry(format);
    const qel_Bytes written = WrittenBytes(format);
    EXPECT_EQ(written, kOneEntry);
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CProtoMeasureFormat back;
        ReadBytes(back, kOneEntry, variant);
        ASSERT_EQ(back.GetCount(), 1);
        bdl_CComponentReference reference;
        qel_CString name;
        vl_CFormula formula;
        back.GetEntry(0, &reference, &name, &formula);
        EXPECT_EQ(reference, bdl_CComponentReference(7, 3));
        EXPECT_EQ(name, "PlottedValue");
        EXPECT_EQ(formula.GetText(), "string[(**)\"x\"]") << "the formula x as it is stored";
        back.GetEntry(0, nullptr, nullptr, nullptr);
    }
    QEL_EXPECT_THROW_MSG(format.GetEntry(1, nullptr, nullptr, nullptr), std::out_of_range,
                         "vl_CProtoMeasureFormat: entry 1 of 1");
}

// Bytes cut at every length end in an error of the stream or of the format, never in a
// crash or a silent success; counts that are negative or beyond the bytes are refused
// before anything is read.
TEST(VlProtoMeasureFormat, RefusesShortBytesAndBadCounts)
{
    for (size_t length = 0; length < kOneEntry.size(); ++length) {
        SCOPED_TRACE(length);
        vl_CProtoMeasureFormat back;
        const qel_Bytes cut(kOneEntry.begin(), kOneEntry.begin() + static_cast<long>(length));
        EXPECT_ANY_THROW(ReadBytes(back, cut, EReadVariant::kMemory));
        try {
            ReadBytes(back, cut, EReadVariant::kByteAtATime);
            ADD_FAILURE() << "a cut read succeeded";
        } catch (const qel_XUnderflowError&) {
        } catch (const qel_XFormatError&) {
        }
    }
    struct SRow {
        const char* name;
        const char* bytes;
        const char* message;
    };
    const SRow rows[] = {
        {"negative", "FFFFFFFF", "vl_CProtoMeasureFormat: -1 entries in 0 bytes"},
        {"more than the bytes hold", "00000002 0000 0001", "vl_CProtoMeasureFormat: 2 entries in 4 bytes"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CProtoMeasureFormat back;
        QEL_EXPECT_THROW_MSG(ReadBytes(back, qel_HexBytes(row.bytes), EReadVariant::kMemory), qel_XFormatError,
                             row.message);
        EXPECT_EQ(back.GetCount(), 0);
    }
}
