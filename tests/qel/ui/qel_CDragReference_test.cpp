#include "qel_TestStreamables.h"

#include "qel_CComponentRefFormat.h"
#include "qel_CDragReference.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CInterchangeStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_MClipboardService.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using CContents = std::vector<std::pair<qel_FourCC, std::string>>;

// A clipboard that keeps what it was given, and refuses a format code on request,
// leaving its contents as they were.
class CFakeClipboard : public qel_MClipboardService {
public:
    explicit CFakeClipboard(CContents* contents) : mContents(contents) {}

    void PutFormats(const std::vector<const qel_CInterchangeFormatData*>& formats) override
    {
        CContents next;
        for (const qel_CInterchangeFormatData* format : formats) {
            if (format->GetFormatCode() == refuse)
                throw qel_XPlatformError(-25, "");
            next.emplace_back(format->GetFormatCode(),
                              std::string(static_cast<const char*>(format->GetData()),
                                          static_cast<size_t>(format->GetSize())));
        }
        *mContents = std::move(next);
    }
    std::unique_ptr<qel_CInterchangeClient> MakeClipboardClient() const override { return nullptr; }

    qel_FourCC refuse = 0;

private:
    CContents* mContents;
};

// Installs a fake clipboard for one test.
class QelDragReference : public ::testing::Test {
protected:
    CContents contents{{qel_FourChar("Old "), "kept"}};
    CFakeClipboard fake{&contents};
    qel_StInstalled<qel_MClipboardService> installed{&fake};
};

} // namespace

TEST_F(QelDragReference, CopiesEveryFlavorToTheClipboard)
{
    qel_CDragReference drag;
    auto text = MakeTextFormatData("a\tb");
    drag.AddFlavor(*text);
    // The drag keeps its own copy: the holder may change or go.
    static_cast<char*>(text->GetData())[0] = 'z';
    text.reset();
    drag.AddFlavor(*MakeFormatDataCopy(qel_FourChar("DCOb"), "\x00\x01", 2));
    qel_SDragSourceRecord record;
    InitDragSourceRecord(record, 77);
    drag.AddDragSourceRecord(record);

    ASSERT_EQ(drag.GetFlavorCount(), 3);
    ASSERT_NE(drag.FindFlavor(qel_UInterchangeFormats::kDragSourceFormat), nullptr);
    EXPECT_EQ(qel_SDragSourceRecord::FromHolder(drag.FindFlavor(qel_UInterchangeFormats::kDragSourceFormat))->window,
              77u);
    EXPECT_EQ(drag.FindFlavor(qel_FourChar("Qpic")), nullptr);

    drag.CopyToScrap();
    ASSERT_EQ(contents.size(), 3u);
    EXPECT_EQ(contents[0], std::make_pair(qel_FourChar("Qtxt"), std::string("a\tb")));
    EXPECT_EQ(contents[1], std::make_pair(qel_FourChar("DCOb"), std::string("\x00\x01", 2)));
    EXPECT_EQ(contents[2].first, qel_FourChar("Qdrg"));
    EXPECT_EQ(contents[2].second.size(), 40u);
}

TEST_F(QelDragReference, CopyWithoutFlavorsClearsTheClipboard)
{
    qel_CDragReference drag;
    drag.CopyToScrap();
    EXPECT_TRUE(contents.empty());
}

TEST_F(QelDragReference, AFailedFlavorFailsTheWholeCopy)
{
    qel_CDragReference drag;
    drag.AddFlavor(*MakeTextFormatData("text"));
    drag.AddFlavor(*MakeFormatDataCopy(qel_FourChar("Qpic"), "x", 1));
    fake.refuse = qel_FourChar("Qpic");
    try {
        drag.CopyToScrap();
        FAIL() << "a partial copy was reported as done";
    } catch (const qel_XPlatformError& error) {
        EXPECT_EQ(error.GetCode(), -25);
        EXPECT_STREQ(error.what(), "");
    }
    EXPECT_EQ(contents, (CContents{{qel_FourChar("Old "), "kept"}}));
}

TEST_F(QelDragReference, RefusesASecondFlavorOfOneCode)
{
    qel_CDragReference drag;
    drag.AddFlavor(*MakeTextFormatData("one"));
    QEL_EXPECT_THROW_MSG(drag.AddFlavor(*MakeTextFormatData("two")), qel_XFormatError,
                         "The drag already holds 'Qtxt' data.");
    EXPECT_EQ(drag.GetFlavorCount(), 1);
}

// The drag's picture: none at first; a picture whose pixels fill its sides is kept with its
// hot spot, one that does not (or has an empty side) is refused and the last one stays.
TEST_F(QelDragReference, KeepsOnlyADragImageWhosePixelsFillIt)
{
    qel_CDragReference drag;
    EXPECT_EQ(drag.GetImage(), nullptr);
    drag.SetImage({2, 3, std::vector<uint32_t>(6, 0xFF102030u), qel_CPoint(1, -4)});
    ASSERT_NE(drag.GetImage(), nullptr);
    EXPECT_EQ(drag.GetImage()->width, 2);
    EXPECT_EQ(drag.GetImage()->height, 3);
    EXPECT_EQ(drag.GetImage()->pixels, std::vector<uint32_t>(6, 0xFF102030u));
    EXPECT_EQ(drag.GetImage()->hotSpot.x, 1);
    EXPECT_EQ(drag.GetImage()->hotSpot.y, -4);
    const struct {
        const char* name;
        int32_t width;
        int32_t height;
        size_t pixels;
        const char* message;
    } rows[] = {
        {"one pixel short", 2, 3, 5, "qel_CDragReference: a drag image of 2 x 3 pixels cannot hold 5 pixels"},
        {"one pixel over", 2, 3, 7, "qel_CDragReference: a drag image of 2 x 3 pixels cannot hold 7 pixels"},
        {"no width", 0, 3, 0, "qel_CDragReference: a drag image of 0 x 3 pixels cannot hold 0 pixels"},
        {"a negative height", 2, -1, 0, "qel_CDragReference: a drag image of 2 x -1 pixels cannot hold 0 pixels"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QEL_EXPECT_THROW_MSG(drag.SetImage({row.width, row.height, std::vector<uint32_t>(row.pixels), qel_CPoint()}),
                             std::invalid_argument, row.message);
        ASSERT_NE(drag.GetImage(), nullptr);
        EXPECT_EQ(drag.GetImage()->width, 2);
    }
}

TEST_F(QelDragReference, CopyFailsWithoutAClipboard)
{
    const qel_StInstalled<qel_MClipboardService> none(nullptr);
    qel_CDragReference drag;
    try {
        drag.CopyToScrap();
        FAIL() << "a copy without a clipboard was reported as done";
    } catch (const qel_XPlatformError& error) {
        EXPECT_EQ(error.GetCode(), qel_MClipboardService::kNoClipboardError);
        EXPECT_STREQ(error.what(), "No clipboard is available.");
    }
}

TEST(QelComponentRefFormat, CarriesAReferenceThroughAHolder)
{
    qel_CTestRecord source;
    source.name = "component";
    source.number = 0x01020304;
    auto holder = MakeWrittenFormatData(qel_FourChar("CRef"), qel_CComponentRefFormat::ForWriting(source));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetSize(), source.GetStreamedSize());

    qel_CTestRecord target;
    auto reader = qel_CComponentRefFormat::ForReading(target);
    qel_CInterchangeReadStream in(*holder);
    reader.Read(in);
    EXPECT_EQ(target.name, "component");
    EXPECT_EQ(target.number, 0x01020304);
    EXPECT_EQ(in.GetBytesLeft(), 0);

    // Each direction refuses the other.
    qel_CInterchangeReadStream again(*holder);
    auto writer = qel_CComponentRefFormat::ForWriting(source);
    QEL_EXPECT_THROW_MSG(writer.Read(again), qel_XFormatError,
                         "This component reference format was made for writing and cannot read.");
    qel_CInterchangeWriteStream out(*holder);
    QEL_EXPECT_THROW_MSG(reader.Write(out), qel_XFormatError,
                         "This component reference format was made for reading and cannot write.");
}
