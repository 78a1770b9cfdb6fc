/*
 * Exercises collection origins from four sides: when an origin can regenerate, which source
 * notifications make a derived origin rebuild its cases, how cancellation is remembered, and how
 * origins pass through a stream. The derived tests connect a counting origin with SetSource,
 * change the source and read the count, so a notification that is ignored or merged shows up as a
 * missing increment. The stream tests write through the archiver, read back from the same bytes
 * and compare both the state and the bytes consumed. Cancellation is shared by the whole program,
 * so its test clears it again before ending.
 */
#include "vl_ChainTestSupport.h"

#include "qel_ObjectTestSupport.h"
#include "qel_TestSinks.h"
#include "qel_UServices.h"
#include "vl_CCaseDataClient.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCaseAttribute.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CComplexThing.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_UAttributeProperties.h"
#include "vl_UEngineRegistration.h"
#include "qel_ExpectThrow.h"

#include <memory>

namespace {

class VlCollectionOrigin : public vl_CChainTest {};

// A derived origin that counts its regenerations; it can change its source while it
// regenerates, as a sample rewriting itself might.
class CCountingOrigin final : public vl_CDerivedCollectionOrigin {
public:
    using vl_CDerivedCollectionOrigin::vl_CDerivedCollectionOrigin;
    // No creator is registered here for this ID, which the unknown-class test depends on.
    qel_FourCC GetClassID() const override { return qel_FourChar("TsOr"); }
    void MakeCases(int32_t, int32_t, bool) override
    {
        // Counted before the source is touched, so a nested call would be counted too and the
        // value written below is 1 on the first run.
        ++made;
        if (touchSource != nullptr)
            touchSource->SetNumber(0, touchSource->x, made);
    }
    int made = 0;
    // Not owned. Null leaves the source alone during regeneration.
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
    // Starts non-empty so that the check proves the call clears the text and doesn't merely leave
    // it untouched.
    qel_CString text = "x";
    origin.GetRegenerateCommandText(text);
    EXPECT_EQ(text, "");
    auto computed = std::make_unique<vl_CTestAttribute>("c");
    // Set before the move below, after which computed no longer holds the attribute.
    computed->hasFormula = true;
    collection.GetAttributeList()->Append(std::move(computed));
    // The same origin now answers differently, so the answer follows the collection's current
    // attributes and is not fixed at construction.
    EXPECT_TRUE(origin.CanRegenerate());
    EXPECT_EQ(origin.GetClassID(), qel_FourChar("DCOr"));
}

TEST_F(VlCollectionOrigin, IconShowsWhetherTheCollectionHasCases)
{
    vl_CTestSource collection;
    vl_CDefaultCollectionOrigin origin(&collection);
    EXPECT_EQ(origin.GetIconID(), 257);
    // One case is enough to move the icon from 257 to 258 on the same origin object.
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
    // Attached after the collection is filled, so the log holds only what Regenerate sends.
    vl_CChainRecorder recorder(&collection);
    origin.Regenerate(0, 0, true);
    // The order matters: the batch opens first and closes last, and a single Ccvl(0,3) covers all
    // three cases where three separate ones would make dependents react three times.
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Tvch", "Ccvl(0,3)", "NSen"}));
}

// Which notifications of the source regenerate a derived collection, outside a batch.
TEST_F(VlCollectionOrigin, DerivedOriginRegeneratesOnRelevantChanges)
{
    struct SRow {
        const char* code;
        bool regenerates;
    };
    // The first eight codes must trigger a rebuild, the last six must not.
    const SRow rows[] = {
        {"Ccvl", true}, {"Ccin", true}, {"Ccrm", true}, {"Cacr", true}, {"Csch", true}, {"Tain", true},
        {"Tanc", true}, {"Tarm", true}, {"Cnnc", false}, {"Tafc", false}, {"Ccmv", false}, {"Cfch", false},
        {"Csin", false}, {"Csrm", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.code);
        // Source and origin are new for each row, so the count can only be 0 or 1 on account of
        // this row's code.
        vl_CTestSource source{{1, 2}};
        CCountingOrigin origin(nullptr);
        origin.SetSource(&source);
        source.BroadcastCaseDataChange(vl_CNotificationRecorder::CodeOf(row.code), 0, 1);
        // Checked straight after the broadcast: outside a batch the rebuild happens before the
        // call returns. The exact 1 also shows that SetSource alone did not regenerate.
        EXPECT_EQ(origin.made, row.regenerates ? 1 : 0);
    }
}

TEST_F(VlCollectionOrigin, ChangesInsideABatchRegenerateOnceAtItsEnd)
{
    vl_CTestSource source{{1, 2, 3}};
    vl_CCaseDataClient filterStandIn;
    // The origin listens to this client and not to the source itself, so changes and batch marks
    // have to travel through one more link of the chain.
    filterStandIn.SetUpstream(&source);
    CCountingOrigin origin(nullptr);
    origin.SetSource(&filterStandIn);
    {
        qel_CChangeBatchScope batch(&filterStandIn);
        // Writes 0, 10 and 20, three relevant changes that must all stay pending while the batch
        // is open.
        for (int32_t i = 0; i < 3; ++i)
            filterStandIn.SetNumber(i, source.x, 10.0 * i);
        EXPECT_EQ(origin.made, 0);
    }
    // Closing the scope ends the batch, and the three pending changes yield one regeneration.
    EXPECT_EQ(origin.made, 1);
    // A batch of irrelevant changes regenerates nothing.
    {
        // This batch is opened on the upstream source. Its end alone must not cause a rebuild, so
        // the count stays at 1.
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
    // Writing 5 notifies the origin, MakeCases raises made to 1 and writes 1 back into case 0, and
    // that second notification arrives while the origin is still regenerating. Were it not
    // ignored, each run would write again and the calls would never end.
    source.SetNumber(0, source.x, 5);
    EXPECT_EQ(origin.made, 1);
}

TEST_F(VlCollectionOrigin, ForgetsASourceThatDies)
{
    auto source = std::make_unique<vl_CTestSource>(std::vector<double>{1});
    CCountingOrigin origin(nullptr);
    origin.SetSource(source.get());
    // The source dies while the origin is still connected, so the origin has to drop its pointer
    // by itself.
    source.reset();
    EXPECT_EQ(origin.GetSource(), nullptr);
    // The origin stays usable after losing its source: the only regeneration counted comes from
    // the new one. Being declared later, this source is also destroyed before the origin at the
    // end of the test.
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
    // The reading sink takes a pointer and a length, so the bytes are copied into one contiguous
    // block.
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    // The size announced must equal what WriteObject really emitted, or a container that reserves
    // space by it would be wrong.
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
    // The record is laid down by hand in the order the archiver reads it: the class ID, then the
    // origin's own data.
    out.WriteUInt32(origin.GetClassID());
    origin.Write(out);
    // A marker right behind the record. If skipping consumed a byte too few or too many, the final
    // read would not return this value.
    out.WriteUInt32(0xCAFEF00D);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    qel_CInterchangeDataSink in(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(in, true);
    EXPECT_EQ(vl_CCollectionOriginArchiver::Instance().ReadObject(stream), nullptr);
    EXPECT_EQ(stream.ReadUInt32(), 0xCAFEF00Du);
}

TEST_F(VlCollectionOrigin, CancellingIsProgramWideUntilARegenerationResetsIt)
{
    struct CCancelKey : vl_MCancelRequestCheck {
        bool IsCancelRequested() override { return asked; }
        bool asked = false;
    } key;
    // The key is declared before this, so it outlives its installation.
    const qel_StInstalled<vl_MCancelRequestCheck> installed(&key);
    vl_CTestSource collection;
    vl_CDefaultCollectionOrigin origin(&collection);
    // Clears whatever an earlier test may have left in the shared state.
    origin.Regenerate(0, 0, true);
    EXPECT_FALSE(vl_CCollectionOrigin::IsCancelled());
    key.asked = true;
    // Asking is what polls the key, and a yes is remembered.
    EXPECT_TRUE(vl_CCollectionOrigin::IsCancelled());
    key.asked = false;
    // The key no longer asks, yet the remembered request stands.
    EXPECT_TRUE(vl_CCollectionOrigin::IsCancelled());
    // With false as the last argument the request survives a regeneration; only the call with true
    // below clears it.
    origin.Regenerate(0, 0, false);
    EXPECT_TRUE(vl_CCollectionOrigin::IsCancelled());
    origin.Regenerate(0, 0, true);
    EXPECT_FALSE(vl_CCollectionOrigin::IsCancelled());
    vl_CCollectionOrigin::Cancel();
    EXPECT_TRUE(vl_CCollectionOrigin::IsCancelled());
    // Leaves the shared state cleared for the tests that follow.
    origin.Regenerate(0, 0, true);
}

// A document holds a collection and, after it, its origin through the origin archiver. A
// collection with attributes (a unit, a formula, a categorization), cases in a sorted
// order, a selection and a default origin reads back from one layered stream, in every
// way a stream can deliver its bytes, into a collection that held other cases and a
// selection before; written again it gives the same bytes. The selection is not stored: the
// collection reads back with nothing selected.
TEST_F(VlCollectionOrigin, CollectionAndItsOriginRoundTripThroughOneStream)
{
    vl_RegisterEngineClasses();
    vl_SColumnUnits units;
    vl_CCollection collection;
    vl_CAttributeReference x, label, y;
    collection.AddAttribute(x, "x", 0);
    collection.AddAttribute(label, "label", 0);
    collection.AddAttribute(y, "y", 0);
    const double xs[] = {3, 1, 4, 2};
    const char* const labels[] = {"c", "a", "", "b"};
    collection.InsertCases(0, 4, 0);
    for (int32_t i = 0; i < 4; ++i) {
        collection.SetNumber(i, x, xs[i]);
        vl_CDataElement text;
        // For the empty label the element is stored as constructed, not as an empty string.
        if (labels[i][0] != 0)
            text.SetString(labels[i]);
        collection.SetValue(i, label, text);
    }
    collection.SetUnit(x, units.m);
    auto formula = std::make_unique<vl_CFormula>();
    formula->TypeTextClassic("x*10");
    // In the form a document holds it: typing leaves marks on the nodes (an empty attribute
    // block) that the text form does not keep, so the first write after typing differs.
    formula->SetText(formula->GetText());
    collection.SetAttributeFormula(y, std::move(formula));
    vl_CCategorizationList& sets = collection.GetCategorizations();
    sets.NewCategorization("Letters")->SetCategoriesFromText("a, b, c", ',');
    collection.AssignCategorization(label, vl_CCategoryReference(&sets, 0));
    // Sorting x = 3, 1, 4, 2 gives the storage order 1, 3, 0, 2, and so the labels a, b, c and the
    // empty one.
    collection.SortCases(x, true);
    collection.SelectCases(1, true, 2);
    collection.SetName("Trial");
    collection.GetThing()->SetComment("measured");
    collection.SetLockFlags(vl_CCollection::kLockGraphs);
    vl_CDefaultCollectionOrigin origin(nullptr);
    origin.AttachToCollection(&collection);
    origin.SetReplaceExistingCases(false);
    EXPECT_EQ(collection.GetOriginClassID(), qel_FourChar("DCOr"));

    // Collection first, origin second, in one stream; the reader has to take them in the same
    // order.
    const auto write = [](const vl_CCollection& c, const vl_CCollectionOrigin& o) {
        qel_CDequeSink sink;
        qel_CWriteStream out(sink, true);
        c.Write(out);
        vl_CCollectionOriginArchiver::Instance().WriteObject(out, o);
        return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    };
    const qel_Bytes bytes = write(collection, origin);
    EXPECT_EQ(static_cast<int32_t>(bytes.size()),
              collection.GetStreamedSize() + vl_CCollectionOriginArchiver::Instance().GetObjectSize(origin));

    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        // Filled with nine cases, another attribute and a selection, so that Read must replace the
        // contents, not add to them.
        vl_CCollection back;
        vl_CAttributeReference old;
        back.AddAttribute(old, "old", 0);
        back.InsertCases(0, 9, 0);
        back.SelectCases(5, true, 4);

        std::unique_ptr<qel_CSink> sink;
        if (variant == EReadVariant::kMemory)
            sink = std::make_unique<qel_CInterchangeDataSink>(bytes.data(), static_cast<int32_t>(bytes.size()));
        else
            sink = std::make_unique<qel_CTestReadSink>(bytes, false, variant == EReadVariant::kByteAtATime);
        qel_CReadStream in(*sink, true);
        back.Read(in);
        std::unique_ptr<vl_CCollectionOrigin> backOrigin = vl_CCollectionOriginArchiver::Instance().ReadObject(in);
        ASSERT_NE(backOrigin, nullptr);
        // One more byte must fail, which proves that the two reads together consumed the whole
        // stream.
        QEL_EXPECT_THROW_MSG(in.ReadUInt8(), qel_XUnderflowError, "");
        // ReadObject is given no collection, so the origin is attached here before the checks that
        // depend on the collection's formulas and cases.
        backOrigin->AttachToCollection(&back);

        EXPECT_EQ(backOrigin->GetClassID(), qel_FourChar("DCOr"));
        EXPECT_EQ(back.GetOriginClassID(), qel_FourChar("DCOr"));
        EXPECT_FALSE(backOrigin->GetReplaceExistingCases());
        EXPECT_EQ(backOrigin->CanRegenerate(), origin.CanRegenerate());
        EXPECT_EQ(backOrigin->GetIconID(), vl_CCollectionOrigin::kFullCollectionIcon);

        vl_CAttributeReference bx, blabel, by;
        ASSERT_TRUE(back.FindAttribute("x", bx, false));
        ASSERT_TRUE(back.FindAttribute("label", blabel, false));
        ASSERT_TRUE(back.FindAttribute("y", by, false));
        EXPECT_FALSE(back.FindAttribute("old", old, false));
        ASSERT_EQ(back.GetCaseCount(), 4);
        const char* const sortedLabels[] = {"a", "b", "c", ""};
        for (int32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(back.GetNumber(i, bx), i + 1);
            vl_CDataElement cell;
            back.GetValue(i, blabel, cell, 0);
            qel_CString text;
            cell.GetString(text);
            EXPECT_EQ(text, sortedLabels[i]);
        }
        // The order came back as sorted: the cases stay stored as they were typed.
        EXPECT_EQ(back.GetStorageCase(0).index, 1);
        EXPECT_EQ(back.GetStorageCase(3).index, 2);
        EXPECT_EQ(back.GetUnit(bx), units.m);
        ASSERT_TRUE(back.AttributeHasFormula(by));
        // The formula typed as x*10 names its attribute in quotes in its text form.
        EXPECT_NE(std::string(by.GetAttribute()->GetFormula()->GetText()).find("\"x\""), std::string::npos);
        vl_CCategoryReference set;
        back.GetAttributeCategorization(blabel, set);
        ASSERT_TRUE(set.IsValid());
        EXPECT_EQ(set.GetCategorization()->GetName(), "Letters");
        EXPECT_EQ(back.GetLockFlags(), uint32_t{vl_CCollection::kLockGraphs});
        EXPECT_EQ(back.CountSelected(), 0);

        EXPECT_EQ(write(back, *backOrigin), bytes);
    }
}
