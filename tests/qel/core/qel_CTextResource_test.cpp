#include "qel_CTextResource.h"

#include "qel_CResourceFile.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace std::string_view_literals;

TEST(QelTextResource, FetchesTheTextByNumber)
{
    const qel_STextResourceTable texts[] = {
        {7177, "Failed.\nError Code: <1>"},
        // Byte for byte: non-ASCII, a zero byte and a final line break are all kept.
        {-3, "Jan\xC3\xA9\0x\n"sv},
        {12, ""},
    };
    const qel_CResourceFile file({}, texts);
    const qel_CResourceFile* const previous = qel_CResourceFile::Install(&file);

    const qel_CTextResource alert(7177);
    EXPECT_EQ(alert.GetId(), 7177);
    EXPECT_EQ(alert.GetText(), "Failed.\nError Code: <1>");
    EXPECT_EQ(qel_CTextResource(-3).GetText(), std::string("Jan\xC3\xA9\0x\n", 8));
    EXPECT_EQ(qel_CTextResource(12).GetText(), "");
    EXPECT_EQ(qel_CTextResource(7178).GetText(), "");

    // A reference looks the text up when asked, in the resources installed then.
    qel_CResourceFile::Install(nullptr);
    EXPECT_EQ(alert.GetText(), "");
    qel_CResourceFile::Install(previous);
}
