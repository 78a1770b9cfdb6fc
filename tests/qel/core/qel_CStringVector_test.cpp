#include "qel_CStringVector.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QelStringVector, StreamsTheCountThenEachString)
{
    // Empty, plain, empty string inside, text outside Windows-1252 (tagged UTF-8), and a
    // string past the one-byte length.
    struct SRow {
        const char* name;
        qel_CStringVector strings;
        std::string body;
    };
    const std::string longText(127, 'y');
    const SRow rows[] = {
        {"empty", {}, "00 00 00 00"},
        {"two", {qel_CString("red"), qel_CString("")}, "00 00 00 02  03 'red'  00"},
        {"tagged", {qel_CString("\xE2\x82\xAC\xCE\xBC")}, "00 00 00 01  85 01 E2 82 AC CE BC"},
        {"long", {qel_CString(longText)}, "00 00 00 01  7F 00 00 00 7F '" + longText + "'"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_Bytes body = qel_HexBytes(row.body);
        qel_Bytes expected = qel_HexBytes("00 00 00 01 'StVc'");
        expected.push_back(static_cast<unsigned char>(body.size() >> 8));
        expected.push_back(static_cast<unsigned char>(body.size()));
        expected.insert(expected.end(), body.begin(), body.end());
        EXPECT_EQ(qel_WrittenBytes(row.strings), expected);
        for (const EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(qel_ReadVariantName(variant));
            qel_CStringVector read{qel_CString("old")};
            EXPECT_EQ(qel_ReadObject(read, expected, variant), static_cast<int32_t>(expected.size()));
            EXPECT_EQ(static_cast<const std::vector<qel_CString>&>(read),
                      static_cast<const std::vector<qel_CString>&>(row.strings));
        }
    }
}

TEST(QelStringVector, RejectsCountsAndStringsPastTheLayer)
{
    qel_CStringVector strings;
    try {
        qel_ReadObject(strings, qel_HexBytes("00 00 00 01 'StVc' 00 06  00 00 00 03  01 'a'"));
        FAIL() << "three strings in two bytes were accepted";
    } catch (const qel_XFormatError& error) {
        EXPECT_STREQ(error.what(),
                     "qel_CStringVector: strings: 3 bytes claimed at byte 14, but only 2 bytes remain");
    }
    // Two strings promised; the layer ends inside the second.
    QEL_EXPECT_THROW_MSG(
        qel_ReadObject(strings, qel_HexBytes("00 00 00 01 'StVc' 00 09  00 00 00 02  01 'a'  05 'bc'")),
        qel_XFormatError, "qel_CString: string length: 5 bytes claimed at byte 17, but only 2 bytes remain");
}

} // namespace
