#include "vl_ChainTestSupport.h"

#include "vl_CCaseDataClient.h"
#include "vl_CCollectionOrigin.h"

#include <memory>

namespace {

class VlCollectionOrigin : public vl_CChainTest {};

// A derived origin that counts its regenerations; it can change its source while it
// regenerates, as a sample rewriting itself might.
class CCountingOrigin final : public vl_CDerivedCollectionOrigin {
public:
    using vl_CDerivedCollectionOrigin::vl_CDerivedCollectionOrigin;
    qel_FourCC GetClassID() const override { return qel_FourChar("TsOr"); }
    void MakeCases(int32_t, int32_t, bool) override
    {
        ++made;
        if (touchSource != nullptr)
            touchSource->SetNumber(0, touchSource->x, made);
    }
    int made = 0;
    vl_CTestSource* touchSource = nullptr;
};

} // namespace

TEST_F(VlCollectionOrigin, DefaultOriginRegeneratesOnlyWithFormulas)
{
    vl_CTestSource collection;
    vl_CDefaultCollectionOrigin origin(&collection);
    EXPECT_FALSE(origin.IsDerived());
    EXPECT_TRUE(origin.IsIndependent());
    EXPECT_FALSE(origin.CanRegenerate());
    qel_CString text = "x";
    origin.GetRegenerateCommandText(text);
    EXPECT_EQ(text, "");
    auto computed = std::make_unique<vl_CTestAttribute>("c");
    computed->hasFormula = true;
    collection.GetAttributeList()->Append(std::move(computed));
    EXPECT_TRUE(origin.CanRegenerate());
    EXPECT_EQ(origin.GetClassID(), qel_FourChar("DCOr"));
}

TEST_F(VlCollectionOrigin, IconShowsWhetherTheCollectionHasCases)
{
    vl_CTestSource collection;
    vl_CDefaultCollectionOrigin origin(&collection);
    EXPECT_EQ(origin.GetIconID(), 257);
    collection.InsertCases(0, 1, 0);
    EXPECT_EQ(origin.GetIconID(), 258);
    EXPECT_EQ(origin.GetDefaultCaseIconID(), 128);
    double width = 0, height = 0;
    origin.GetPanelSize(width, height);
    EXPECT_EQ(width, 270.0);
    EXPECT_EQ(height, 245.0);
    EXPECT_FALSE(origin.HasPanels());
}

TEST_F(VlCollectionOrigin, RecomputingAnnouncesEveryValueInOneBatch)
{
    vl_CTestSource collection{{1, 2, 3}};
    vl_CDefaultCollectionOrigin origin(&collection);
    vl_CChainRecorder recorder(&collection);
    origin.Regenerate(0, 0, true);
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Tvch", "Ccvl(0,3)", "NSen"}));
}

// Which notifications of the source regenerate a derived collection, outside a batch.
TEST_F(VlCollectionOrigin, DerivedOriginRegeneratesOnRelevantChanges)
{
    struct SRow {
        const char* code;
        bool regenerates;
    };
    const SRow rows[] = {
        {"Ccvl", true}, {"Ccin", true}, {"Ccrm", true}, {"Cacr", true}, {"Csch", true}, {"Tain", true},
        {"Tanc", true}, {"Tarm", true}, {"Cnnc", false}, {"Tafc", false}, {"Ccmv", false}, {"Cfch", false},
        {"Csin", false}, {"Csrm", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.code);
        vl_CTestSource source{{1, 2}};
        CCountingOrigin origin(nullptr);
        origin.SetSource(&source);
        source.BroadcastCaseDataChange(vl_CNotificationRecorder::CodeOf(row.code), 0, 1);
        EXPECT_EQ(origin.made, row.regenerates ? 1 : 0);
    }
}

TEST_F(VlCollectionOrigin, ChangesInsideABatchRegenerateOnceAtItsEnd)
{
    vl_CTestSource source{{1, 2, 3}};
    vl_CCaseDataClient filterStandIn;
    filterStandIn.SetUpstream(&source);
    CCountingOrigin origin(nullptr);
    origin.SetSource(&filterStandIn);
    {
        qel_CChangeBatchScope batch(&filterStandIn);
        for (int32_t i = 0; i < 3; ++i)
            filterStandIn.SetNumber(i, source.x, 10.0 * i);
        EXPECT_EQ(origin.made, 0);
    }
    EXPECT_EQ(origin.made, 1);
    // A batch of irrelevant changes regenerates nothing.
    {
        qel_CChangeBatchScope batch(&source);
        source.BroadcastCaseDataChange(kNotifySourceRenamed, 0, 1);
    }
    EXPECT_EQ(origin.made, 1);
}

TEST_F(VlCollectionOrigin, ChangesMadeWhileRegeneratingAreIgnored)
{
    vl_CTestSource source{{1}};
    CCountingOrigin origin(nullptr);
    origin.SetSource(&source);
    origin.touchSource = &source;
    source.SetNumber(0, source.x, 5);
    EXPECT_EQ(origin.made, 1);
}

TEST_F(VlCollectionOrigin, ForgetsASourceThatDies)
{
    auto source = std::make_unique<vl_CTestSource>(std::vector<double>{1});
    CCountingOrigin origin(nullptr);
    origin.SetSource(source.get());
    source.reset();
    EXPECT_EQ(origin.GetSource(), nullptr);
    vl_CTestSource other{{2}};
    origin.SetSource(&other);
    other.SetNumber(0, other.x, 3);
    EXPECT_EQ(origin.made, 1);
}

TEST_F(VlCollectionOrigin, ArchiverReadsWhatItWrote)
{
    vl_CDefaultCollectionOrigin origin(nullptr);
    origin.SetReplaceExistingCases(false);
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    vl_CCollectionOriginArchiver::Instance().WriteObject(out, origin);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    EXPECT_EQ(static_cast<int32_t>(bytes.size()), vl_CCollectionOriginArchiver::Instance().GetObjectSize(origin));
    qel_CInterchangeDataSink in(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(in, true);
    std::unique_ptr<vl_CCollectionOrigin> back = vl_CCollectionOriginArchiver::Instance().ReadObject(stream);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetClassID(), qel_FourChar("DCOr"));
    EXPECT_FALSE(back->GetReplaceExistingCases());
}

TEST_F(VlCollectionOrigin, OriginOfAnUnknownClassIsSkipped)
{
    // A derived origin of a class no creator knows: its bytes are consumed, nothing made.
    CCountingOrigin origin(nullptr);
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    out.WriteUInt32(origin.GetClassID());
    origin.Write(out);
    out.WriteUInt32(0xCAFEF00D);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    qel_CInterchangeDataSink in(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(in, true);
    EXPECT_EQ(vl_CCollectionOriginArchiver::Instance().ReadObject(stream), nullptr);
    EXPECT_EQ(stream.ReadUInt32(), 0xCAFEF00Du);
}

TEST_F(VlCollectionOrigin, CancellingIsProgramWideUntilARegenerationResetsIt)
{
    static bool asked = false;
    vl_CCollectionOrigin::CancelRequestCheck previous =
        vl_CCollectionOrigin::SetCancelRequestCheck([] { return asked; });
    vl_CTestSource collection;
    vl_CDefaultCollectionOrigin origin(&collection);
    origin.Regenerate(0, 0, true);
    EXPECT_FALSE(vl_CCollectionOrigin::IsCancelled());
    asked = true;
    EXPECT_TRUE(vl_CCollectionOrigin::IsCancelled());
    asked = false;
    EXPECT_TRUE(vl_CCollectionOrigin::IsCancelled());
    origin.Regenerate(0, 0, false);
    EXPECT_TRUE(vl_CCollectionOrigin::IsCancelled());
    origin.Regenerate(0, 0, true);
    EXPECT_FALSE(vl_CCollectionOrigin::IsCancelled());
    vl_CCollectionOrigin::Cancel();
    EXPECT_TRUE(vl_CCollectionOrigin::IsCancelled());
    origin.Regenerate(0, 0, true);
    vl_CCollectionOrigin::SetCancelRequestCheck(previous);
}
