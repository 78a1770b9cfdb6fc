/*
 * Checks how a drag client finds, reads and caches the formats of its items, using a fake platform
 * held in memory. The fake supplies the item count, the type names and the raw reads, while the
 * calls under test, such as GetFormatData and TakeFormatData, come from its base class. The fake's
 * read counter tells a cached answer from a new read, so the order of calls within each test
 * matters.
 */
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_Exceptions.h"
#include "qel_UInterchangeFormats.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A platform of items, each a list of (MIME type, bytes); it counts its reads and can be
// told to fail them.
class CFakeClient : public qel_CDragClient {
public:
    using Item = std::vector<std::pair<std::string, std::string>>;

    explicit CFakeClient(std::vector<Item> items) : mItems(std::move(items)) {}

    int32_t GetItemCount() const override { return static_cast<int32_t>(mItems.size()); }
    // An item outside the list makes at() throw std::out_of_range, and -1 turns into a huge index.
    // The tests ask for items 2, 5 and -1 and expect false or null, so that exception must not get
    // out of the base class.
    int32_t GetPlatformTypeCount(int32_t item) const override
    {
        return static_cast<int32_t>(mItems.at(static_cast<size_t>(item)).size());
    }
    std::string GetPlatformType(int32_t index, int32_t item) const override
    {
        return mItems.at(static_cast<size_t>(item)).at(static_cast<size_t>(index)).first;
    }
    std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(qel_FourCC code, int32_t item) override
    {
        // Counted before the failure switch is looked at, so a failed read counts too.
        ++reads;
        if (failReads)
            throw qel_XPlatformError(-5, "");
        // The code is mapped to a type name and compared through SameFlavorType, not as plain
        // text; the first matching entry wins.
        for (const auto& [type, bytes] : mItems.at(static_cast<size_t>(item))) {
            if (qel_UInterchangeFormats::SameFlavorType(type, MapFormatCode(code)))
                return MakeFormatDataCopy(code, bytes.data(), static_cast<int32_t>(bytes.size()));
        }
        return nullptr;
    }

    int reads = 0;
    bool failReads = false;

private:
    std::vector<Item> mItems;
};

constexpr qel_FourCC kText = qel_UInterchangeFormats::kTextFormat;
constexpr qel_FourCC kCollection = qel_FourChar("DCOb");

// Item 0 offers text and a two-byte collection, item 1 just a one-byte collection. The bytes come
// from C string literals, so a zero byte among them would cut the data short.
CFakeClient MakeTwoItems()
{
    return CFakeClient({{{"text/plain;charset=utf-8", "hello"}, {"application/x-quarlo-DCOb", "\x01\x02"}},
                        {{"application/x-quarlo-DCOb", "\x03"}}});
}

} // namespace

TEST(QelInterchangeClient, ReadsEachPairOnce)
{
    CFakeClient client = MakeTwoItems();
    qel_CInterchangeFormatData* first = client.GetFormatData(kCollection, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(client.GetFormatData(kCollection, 0), first);
    // The size is answered from the cached holder, so the count stays at one read.
    EXPECT_EQ(client.GetFormatSize(kCollection, 0), 2);
    EXPECT_EQ(client.reads, 1);

    // The same code of another item is another pair.
    qel_CInterchangeFormatData* second = client.GetFormatData(kCollection, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetSize(), 1);
    EXPECT_EQ(client.reads, 2);
}

TEST(QelInterchangeClient, TakeHandsOverTheCachedHolder)
{
    CFakeClient client = MakeTwoItems();
    qel_CInterchangeFormatData* cached = client.GetFormatData(kText, 0);
    std::unique_ptr<qel_CInterchangeFormatData> taken = client.TakeFormatData(kText, 0);
    // The same holder changes hands without a copy; from here taken owns it.
    EXPECT_EQ(taken.get(), cached);
    EXPECT_EQ(client.reads, 1);
    // Gone from the cache: the next request reads again.
    qel_CInterchangeFormatData* again = client.GetFormatData(kText, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(client.reads, 2);

    // Without a cached holder, a fresh read that stays uncached.
    std::unique_ptr<qel_CInterchangeFormatData> fresh = client.TakeFormatData(kCollection, 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(client.reads, 3);
    client.GetFormatData(kCollection, 1);
    // A fourth read shows that the holder taken above was not left in the cache.
    EXPECT_EQ(client.reads, 4);
}

TEST(QelInterchangeClient, AnswersWhichFormatsAnItemOffers)
{
    // The drag source entry has no bytes and is still offered, since the type name decides. Text
    // in UTF-16 does not count as kText.
    CFakeClient client({{{"text/plain", "x"}, {"application/x-quarlo-Qdrg", ""}}, {{"text/plain;charset=utf-16", ""}}});
    EXPECT_FALSE(client.IsEmpty());
    EXPECT_TRUE(client.HasFormat(kText, 0));
    EXPECT_TRUE(client.HasFormat(qel_UInterchangeFormats::kDragSourceFormat, 0));
    EXPECT_FALSE(client.HasFormat(kCollection, 0));
    EXPECT_FALSE(client.HasFormat(kText, 1));
    EXPECT_FALSE(client.HasFormat(kText, 2));
    EXPECT_FALSE(client.HasFormat(kText, -1));
    EXPECT_TRUE(CFakeClient({}).IsEmpty());
}

TEST(QelInterchangeClient, CachesNothingForAbsentFormatsOrFailedReads)
{
    CFakeClient client = MakeTwoItems();
    EXPECT_EQ(client.GetFormatData(kText, 1), nullptr);
    // An absent format has size 0 rather than being an error.
    EXPECT_EQ(client.GetFormatSize(kText, 1), 0);
    EXPECT_EQ(client.GetFormatData(kText, 5), nullptr);
    EXPECT_EQ(client.TakeFormatData(kText, 5), nullptr);

    client.failReads = true;
    try {
        client.GetFormatData(kText, 0);
        FAIL() << "the failed read was not reported";
    } catch (const qel_XPlatformError& error) {
        EXPECT_EQ(error.GetCode(), -5);
        EXPECT_STREQ(error.what(), "");
    }
    client.failReads = false;
    // Taken after the failed read, which has already been counted. One more read then shows that
    // the failure was not remembered as an answer.
    const int before = client.reads;
    ASSERT_NE(client.GetFormatData(kText, 0), nullptr);
    EXPECT_EQ(client.reads, before + 1);
}

TEST(QelInterchangeClient, DropResultStartsTrue)
{
    CFakeClient client = MakeTwoItems();
    EXPECT_TRUE(client.GetDropResult());
    client.SetDropResult(false);
    EXPECT_FALSE(client.GetDropResult());
}
