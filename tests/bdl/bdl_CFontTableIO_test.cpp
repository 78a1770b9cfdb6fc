#include "bdl_CFontTableIO.h"

#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {

class BdlFontTableIO : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        bdl_RegisterFontTableClasses();
    }
};

// The 'FnIO' object of "Liberation Sans" with the Roman encoding.
const std::string kLiberationSans = "00 00 00 01 'FnIO' 00 1E  0F 'Liberation Sans'"
                                    "00 00 00 01 'TxEn' 00 04  00 00 00 01";

TEST_F(BdlFontTableIO, WritesNamesAndEncodingsAndReadsThemBackToLocalFonts)
{
    // The bundled families: 0 DejaVu Sans, 1 Liberation Sans, 2 Liberation Serif, 3 Liberation Mono.
    qel_CFontRegistryIOHelper helper;
    AddFont(helper, 3);
    AddFont(helper, 1);
    bdl_CFontTableIO table(&helper);
    const qel_Bytes expected = qel_HexBytes("00 00 00 01 'FnTb' 00 51  02" + kLiberationSans +
                                            "00 00 00 01 'FnIO' 00 1E  0F 'Liberation Mono'"
                                            "00 00 00 01 'TxEn' 00 04  00 00 00 01");
    ASSERT_EQ(qel_WrittenBytes(table), expected);
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        qel_CFontRegistryIOHelper reader;
        bdl_CFontTableIO read(&reader);
        qel_ReadObject(read, expected, variant);
        EXPECT_EQ(reader.GetReadFonts(), (std::vector<int32_t>{1, 3}));
    }
}

TEST_F(BdlFontTableIO, ReadsNamesOfOtherBuildsAndShortEncodings)
{
    // "Courier" and "Arial" from another machine; the second entry has no 'TxEn'.
    const qel_Bytes bytes = qel_HexBytes("00 00 00 01 'FnTb' 00 31  02"
                                         "00 00 00 01 'FnIO' 00 16  07 'Courier'"
                                         "00 00 00 01 'TxEn' 00 04  FF FF 00 01"
                                         "00 00 00 01 'FnIO' 00 06  05 'Arial'");
    qel_CFontRegistryIOHelper reader;
    bdl_CFontTableIO read(&reader);
    qel_ReadObject(read, bytes);
    // An unknown encoding matches no Roman family by name, so the default font answers.
    EXPECT_EQ(reader.GetReadFonts(), (std::vector<int32_t>{1, 1}));
}

TEST_F(BdlFontTableIO, CountsUseTheCompactForm)
{
    // Rows: count, the bytes of the count.
    struct Row {
        uint32_t count;
        const char* bytes;
    };
    const Row rows[] = {{0, "00"}, {253, "FD"}, {254, "FE 00 FE"}, {300, "FE 01 2C"},
                        {65535, "FE FF FF"}, {65536, "FF 00 01 00 00"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        bdl_CFontTableIO::WriteCount(stream, row.count);
        const qel_Bytes written(sink.GetBytes().begin(), sink.GetBytes().end());
        EXPECT_EQ(written, qel_HexBytes(row.bytes));
        EXPECT_EQ(bdl_CFontTableIO::GetCountSize(row.count), static_cast<int32_t>(written.size()));
        qel_CInterchangeDataSink in(written.data(), static_cast<int32_t>(written.size()));
        qel_CReadStream read(in, true);
        EXPECT_EQ(bdl_CFontTableIO::ReadCount(read), row.count);
    }
    // A table of 300 fonts writes its count so.
    qel_CFontRegistryIOHelper helper;
    for (int32_t font = 0; font < 300; ++font)
        AddFont(helper, font);
    const qel_Bytes bytes = qel_WrittenBytes(bdl_CFontTableIO(&helper));
    EXPECT_EQ(qel_Bytes(bytes.begin() + 10, bytes.begin() + 13), qel_HexBytes("FE 01 2C"));
}

TEST_F(BdlFontTableIO, RefusesCountsBeyondTheBytesLeft)
{
    const qel_Bytes bytes = qel_HexBytes("00 00 00 01 'FnTb' 00 05  FF 10 00 00 00");
    qel_CFontRegistryIOHelper reader;
    bdl_CFontTableIO read(&reader);
    try {
        qel_ReadObject(read, bytes);
        ADD_FAILURE() << "no exception";
    } catch (const qel_XFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("font table entries"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(reader.GetReadFonts().empty());
}

} // namespace

namespace {

// A document's fonts are found by name on a machine whose families are numbered
// otherwise, and a missing family reads as this build's substitute.
TEST_F(BdlFontTableIO, NamesKeepFontsStableAcrossMachines)
{
    qel_CFontFamilyRegistry& registry = GetFontFamilyRegistry();
    const std::vector<qel_CString> installed = registry.GetInstalledFamilies();
    registry.SetInstalledFamilies({"Liberation Sans", "Courier New", "DejaVu Sans"});
    qel_CFontRegistryIOHelper writer;
    AddFont(writer, 1); // Courier New
    AddFont(writer, 2); // DejaVu Sans
    const qel_Bytes bytes = qel_WrittenBytes(bdl_CFontTableIO(&writer));

    registry.SetInstalledFamilies({"DejaVu Sans", "Liberation Sans", "Liberation Serif", "Liberation Mono"});
    qel_CFontRegistryIOHelper reader;
    bdl_CFontTableIO table(&reader);
    qel_ReadObject(table, bytes);
    registry.SetInstalledFamilies(installed);
    // Courier New is not installed here: its substitute, Liberation Mono (3).
    EXPECT_EQ(reader.GetReadFonts(), (std::vector<int32_t>{3, 0}));
    {
        qel_StFontIOHelper scope(&reader);
        EXPECT_EQ(TableIndexToFont(0), 3);
        EXPECT_EQ(TableIndexToFont(1), 0);
    }
}

} // namespace
