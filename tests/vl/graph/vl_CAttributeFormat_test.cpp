/*
 * Checks the byte form, the text form and the reading back of a list that pairs component
 * references with attribute references. The fixture fills a format with two bound entries; Written
 * turns a format into bytes and ReadInto feeds bytes to an existing one. Both directions are
 * measured against the same golden bytes, so a change of layout shows in writing and reading
 * alike. Malformed input has to end in an exception and add no entry.
 */
#include "vl_CAttributeFormat.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_ChainTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two entries: component (1, 7) with "height", component (1, 9) with "sex".
const char* const kTwoEntries =
    "00000002"
    "0000 0001 'CmRf' 0008 00000001 00000007  0000 0001 'AtRf' 0007 06 'height'"
    "0000 0001 'CmRf' 0008 00000001 00000009  0000 0001 'AtRf' 0004 03 'sex'";

qel_Bytes Written(const vl_CAttributeFormat& format, bool text)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    if (text)
        format.WriteText(stream);
    else
        format.Write(stream);
    return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

void ReadInto(vl_CAttributeFormat& format, const qel_Bytes& bytes)
{
    qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, true);
    format.Read(stream);
}

class VlAttributeFormat : public ::testing::Test {
protected:
    void SetUp() override
    {
        source.AddAttribute(height, "height", 0);
        source.AddAttribute(sex, "sex", 0);
        format.AddEntry(bdl_CComponentReference(1, 7), height);
        format.AddEntry(bdl_CComponentReference(1, 9), sex);
    }
    // Members are destroyed in reverse order, so the source outlives the references and the format
    // bound to its attributes.
    vl_CTestSource source;
    vl_CAttributeReference height;
    vl_CAttributeReference sex;
    vl_CAttributeFormat format;
};

TEST_F(VlAttributeFormat, WritesReferencesAndNames)
{
    EXPECT_EQ(Written(format, false), qel_HexBytes(kTwoEntries));
    EXPECT_EQ(Written(format, true), qel_HexBytes("'height,sex'")) << "one comma, nothing else";
    // The format was filled before the rename, so the new name can only come through the binding,
    // not from a name stored by AddEntry.
    source.RenameAttribute(sex, "gender");
    EXPECT_EQ(Written(format, true), qel_HexBytes("'height,gender'")) << "the attribute's current name";
}

TEST_F(VlAttributeFormat, ReadAppendsUnboundEntries)
{
    // The fixture's two entries stay in front; the two that are read take indices 2 and 3.
    ReadInto(format, qel_HexBytes(kTwoEntries));
    ASSERT_EQ(format.GetCount(), 4);
    bdl_CComponentReference component;
    vl_CAttributeReference attribute;
    format.GetEntry(3, component, attribute);
    EXPECT_EQ(component.GetComponentID(), 9u);
    EXPECT_EQ(attribute.GetName(), "sex");
    EXPECT_FALSE(attribute.IsBound());
    format.GetEntry(0, component, attribute);
    EXPECT_TRUE(attribute.IsBound()) << "entries there before keep their binding";

    format.SetEntry(0, bdl_CComponentReference(2, 3), sex);
    format.GetEntry(0, component, attribute);
    EXPECT_EQ(component.GetOwnerID(), 2u);
    QEL_EXPECT_THROW_MSG(format.GetEntry(4, component, attribute), std::out_of_range,
                         "vl_CAttributeFormat: entry 4 of 4");
}

TEST_F(VlAttributeFormat, RejectsCountsBeyondTheBytes)
{
    vl_CAttributeFormat read;
    // Ten bytes follow the count of 3, so the check has to reckon with several bytes per entry,
    // not one.
    QEL_EXPECT_THROW_MSG(ReadInto(read, qel_HexBytes("00000003 0000 0001 'CmRf' 0008")), qel_XFormatError,
                         "vl_CAttributeFormat: entry count 3 is negative or exceeds the bytes left");
    QEL_EXPECT_THROW_MSG(ReadInto(read, qel_HexBytes("80000000")), qel_XFormatError,
                         "vl_CAttributeFormat: entry count -2147483648 is negative or exceeds the bytes left");
    qel_Bytes cut = qel_HexBytes(kTwoEntries);
    // The first entry ends at byte 39 (4 for the count, 18 and 17 for its layers), so it is read
    // whole before the failure.
    cut.resize(45); // the second entry's component header is cut short
    EXPECT_THROW(ReadInto(read, cut), qel_XIOError);
    EXPECT_EQ(read.GetCount(), 0) << "a failed read adds nothing";
}

} // namespace
