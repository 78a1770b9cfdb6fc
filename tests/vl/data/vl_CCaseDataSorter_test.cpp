#include "vl_ChainTestSupport.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "vl_CCaseDataSorter.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollectionOrder.h"

namespace {

// A sorter over x = 10, 11, 12 that reads the stored order (2, 0, 1).
class VlCaseDataSorter : public vl_CChainTest {
protected:
    void SetUp() override
    {
        vl_CChainTest::SetUp();
        sorter.SetUpstream(&source);
    }
    static qel_Bytes SorterBytes(const std::string& body, int bodyLength)
    {
        char lengths[64];
        std::snprintf(lengths, sizeof lengths, "%04X", bodyLength);
        return qel_HexBytes("0000 0003  'CDNd' 0000  'CDcl' 0000  'CDSr' " + std::string(lengths) + body);
    }
    void ReadStoredOrder()
    {
        // Reordered; index list: flag 0, count 3, then 2, 0, 1.
        qel_ReadObject(sorter, SorterBytes("01  00000000 00000003  00000002 00000000 00000001", 21));
    }
    // The upstream case of each row.
    std::vector<int32_t> Entries() const
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < sorter.GetCaseCount(); ++i)
            out.push_back(sorter.ToUpstreamIndex(i));
        return out;
    }

    vl_CTestSource source{{10, 11, 12}};
    vl_CCaseDataSorter sorter;
};

} // namespace

TEST_F(VlCaseDataSorter, InUpstreamOrderItIsTransparent)
{
    EXPECT_FALSE(sorter.IsIndexMapped());
    EXPECT_EQ(sorter.GetCaseCount(), 3);
    EXPECT_EQ(sorter.ToUpstreamIndex(2), 2);
    vl_CChainRecorder atSource(&source), atSorter(&sorter);
    sorter.RemoveCases(0, 2);
    EXPECT_EQ(atSource.log, (vl_Log{"Ccrm(0,2)"}));
    EXPECT_EQ(atSorter.log, (vl_Log{"Ccrm(0,2)"}));
    source.InsertCases(1, 2, 3);
    EXPECT_EQ(Entries(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(atSorter.log.back(), "Ccin(1,2;tag 3)");
}

TEST_F(VlCaseDataSorter, StoredOrderMapsBothWays)
{
    ReadStoredOrder();
    ASSERT_TRUE(sorter.IsIndexMapped());
    EXPECT_EQ(Entries(), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(sorter.GetNumber(0, source.x), 12);
    EXPECT_EQ(sorter.FromUpstreamIndex(0), 1);
    EXPECT_EQ(sorter.ToUpstreamIndex(3), -1);
    auto it = sorter.NewCaseIterator(source.x);
    std::vector<double> values;
    for (it->First(); !it->IsDone(); it->Next())
        values.push_back(it->GetReal());
    EXPECT_EQ(values, (std::vector<double>{12, 10, 11}));
    EXPECT_EQ(qel_WrittenBytes(sorter), SorterBytes("01  00000000 00000003  00000002 00000000 00000001", 21));
}

TEST_F(VlCaseDataSorter, InsertionAtZeroGoesBeforeTheCaseThatWasThere)
{
    ReadStoredOrder();
    vl_CChainRecorder recorder(&sorter);
    source.InsertCases(0, 1, 0);
    EXPECT_EQ(Entries(), (std::vector<int32_t>{3, 0, 1, 2}));
    EXPECT_EQ(recorder.log, (vl_Log{"Ccin(1,1)"}));
    EXPECT_EQ(sorter.GetNumber(0, source.x), 12);
}

TEST_F(VlCaseDataSorter, RemovalAnnouncesEachPositionFromTheLast)
{
    ReadStoredOrder();
    vl_CChainRecorder recorder(&sorter);
    source.RemoveCases(0, 1);
    EXPECT_EQ(Entries(), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccrm(1,1)", "NSen"}));
    source.InsertCases(0, 1, 0);
    ReadStoredOrder();
    recorder.Clear();
    // Entries (2, 0, 1): removing upstream 1 and 2 takes positions 2 and 0.
    source.RemoveCases(1, 2);
    EXPECT_EQ(Entries(), (std::vector<int32_t>{0}));
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccrm(2,1)", "Ccrm(0,1)", "NSen"}));
}

// The stored order inside nested batches: the sorter mirrors one bracket and announces its
// own changes inside it.
TEST_F(VlCaseDataSorter, MirrorsNestedBatches)
{
    ReadStoredOrder();
    vl_CChainRecorder recorder(&sorter);
    {
        qel_CChangeBatchScope outer(&sorter);
        {
            qel_CChangeBatchScope inner(&source);
            source.InsertCases(0, 1, 0);
            source.RemoveCases(1, 1); // the case that was upstream 0, now at position 2
        }
        source.SetNumber(0, source.x, 5);
    }
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccin(1,1)", "Ccrm(2,1)", "Ccvl(1,1)", "NSen"}));
    EXPECT_EQ(Entries(), (std::vector<int32_t>{2, 0, 1}));
}

TEST_F(VlCaseDataSorter, ReturnsToUpstreamOrder)
{
    const char* codes[] = {"Ccmv", "Csch", "Cacr"};
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        ReadStoredOrder();
        source.BroadcastCaseDataChange(vl_CNotificationRecorder::CodeOf(code), 0, 3);
        EXPECT_FALSE(sorter.IsIndexMapped());
    }
    ReadStoredOrder();
    source.Reverse();
    EXPECT_EQ(Entries(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(sorter.GetNumber(0, source.x), 12);
    // A first byte 0 leaves the upstream order whatever follows.
    qel_ReadObject(sorter, SorterBytes("00  00000000 00000003  00000002 00000000 00000001", 21));
    EXPECT_FALSE(sorter.IsIndexMapped());
    EXPECT_EQ(Entries(), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(VlCaseDataSorter, RefusesStoredCasesTheUpstreamNodeLacks)
{
    QEL_EXPECT_THROW_MSG(qel_ReadObject(sorter, SorterBytes("01  00000000 00000002  00000002 00000007", 17)),
                         qel_XFormatError, "Case order: stored case 7 is not one of the 3 cases");
    EXPECT_FALSE(sorter.IsIndexMapped());
    EXPECT_EQ(sorter.GetCaseCount(), 3);
}

// A sorter without upstream node reads its stored order past, taking the bytes left in its
// layer as the bound of its entries. From a stream that hides its size this was the
// layer's claimed length: 536870911 identity entries, no byte behind any, asked for 8.6 GB.
// The layer holds only the bytes that came, so the count is refused.
TEST(VlCaseDataSorterStored, AnOrderClaimedByAHiddenSizeIsRefused)
{
    const qel_Bytes bytes = qel_HexBytes("0000 0003  'CDNd' 0000  'CDcl' 0000  'CDSr' FFFF"
                                         "  7FFFFFFF"            // the sorter's layer length: under test
                                         "  01"                  // reordered
                                         "  00000001 1FFFFFFF"); // identity list of 536870911 entries
    vl_CCaseDataSorter sorter;
    try {
        qel_ReadObject(sorter, bytes, EReadVariant::kUnknownLength);
        ADD_FAILURE() << "no exception";
    } catch (const qel_XFormatError& error) {
        EXPECT_STREQ(error.what(), "vl_CCollectionOrder: index list of 536870911 entries for 2 cases");
    }
}
