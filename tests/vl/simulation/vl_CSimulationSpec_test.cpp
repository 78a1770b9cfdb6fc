// The run settings of samples, scrambled copies and collected measures: their stored bytes,
// the archiver and its fallback, short and cut records, and the stop rule.
#include "vl_CSimulationSpec.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class VlSimulationSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterSimulationSpecs();
    }

    static qel_Bytes Archived(const vl_CSimulationSpec& settings)
    {
        qel_CDequeSink sink;
        qel_CWriteStream out(sink, true);
        vl_CSimulationSpecArchiver::Instance().WriteObject(out, settings);
        const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
        EXPECT_EQ(vl_CSimulationSpecArchiver::Instance().GetObjectSize(settings), static_cast<int32_t>(bytes.size()));
        return bytes;
    }

    static std::unique_ptr<vl_CSimulationSpec> ReadArchived(const qel_Bytes& bytes,
                                                           EReadVariant variant = EReadVariant::kMemory)
    {
        qel_CInterchangeDataSink memory(bytes.data(), static_cast<int32_t>(bytes.size()));
        qel_CTestReadSink slow(bytes, false, variant == EReadVariant::kByteAtATime);
        qel_CSink& sink = variant == EReadVariant::kMemory ? static_cast<qel_CSink&>(memory) : slow;
        qel_CReadStream in(sink, true);
        return vl_CSimulationSpecArchiver::Instance().ReadObject(in);
    }
};

// The 'SIMS' layer of default settings: count 10, animate, no re-run, stop mode 0, the
// empty condition (tag 0 and the empty string).
const char* const kDefaultSims = "0000000A 01 00 00000000 00000000 00";

} // namespace

// Each kind's record through the archiver: class id, the object header with one layer per
// class, 'SIMS' first, then the kind's own layer.
TEST_F(VlSimulationSettings, WritesTheGoldenRecordOfEachKind)
{
    vl_CSamplerSpec sampler;
    vl_CScramblerSpec scrambler;
    scrambler.SetAttributeName("Height");
    vl_CMeasuresSpec measures;
    vl_CSamplerSpec changed;
    changed.SetCount(-3);
    changed.SetAnimate(false);
    changed.SetRerunOnSourceChange(true);
    changed.SetStopMode(7);
    changed.SetWithReplacement(false);
    struct SRow {
        const char* name;
        const vl_CSimulationSpec& settings;
        std::string expected;
    };
    const SRow rows[] = {
        {"sampler", sampler,
         std::string("'SAMS' 0000 0002 'SIMS' 000F 'SAMS' 0001 ") + kDefaultSims + " 01"},
        {"scrambler", scrambler,
         std::string("'SCRA' 0000 0002 'SIMS' 000F 'SCRA' 0007 ") + kDefaultSims + " 06 'Height'"},
        {"measures (count 5, empty layer)", measures,
         "'MEAS' 0000 0002 'SIMS' 000F 'MEAS' 0000 00000005 01 00 00000000 00000000 00"},
        {"every field changed", changed,
         "'SAMS' 0000 0002 'SIMS' 000F 'SAMS' 0001"
         " FFFFFFFD 00 01 00000007 00000000 00" // count -3, no animation, re-run, mode 7
         " 00"},                                 // without replacement
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Archived(row.settings), qel_HexBytes(row.expected));
    }
}

// Every kind, with a condition, reads back with the same settings in every way a stream
// can deliver its bytes, and writes the same bytes again.
TEST_F(VlSimulationSettings, RoundTripsByteForByte)
{
    vl_CCollection destination;
    vl_CSamplerSpec sampler;
    sampler.SetWithReplacement(false);
    sampler.SetStopMode(vl_CSimulationSpec::kStopOnCondition);
    sampler.SetConditionNamespace(&destination);
    sampler.GetCondition().TypeTextClassic("1>2");
    vl_CScramblerSpec scrambler;
    scrambler.SetAttributeName("Gewicht \xC3\xA4");
    scrambler.SetCount(0);
    vl_CMeasuresSpec measures;
    measures.SetAnimate(false);
    measures.SetRerunOnSourceChange(true);
    const vl_CSimulationSpec* const settings[] = {&sampler, &scrambler, &measures};
    for (const vl_CSimulationSpec* settings : settings) {
        SCOPED_TRACE(qel_FourCharText(settings->GetClassID()));
        const qel_Bytes bytes = Archived(*settings);
        for (const EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(qel_ReadVariantName(variant));
            const std::unique_ptr<vl_CSimulationSpec> back = ReadArchived(bytes, variant);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetClassID(), settings->GetClassID());
            EXPECT_EQ(back->GetCount(), settings->GetCount());
            EXPECT_EQ(back->GetAnimate(), settings->GetAnimate());
            EXPECT_EQ(back->GetRerunOnSourceChange(), settings->GetRerunOnSourceChange());
            EXPECT_EQ(back->GetStopMode(), settings->GetStopMode());
            EXPECT_EQ(back->GetCondition().GetText(), settings->GetCondition().GetText());
            EXPECT_EQ(Archived(*back), bytes);
        }
    }
    EXPECT_FALSE(sampler.GetCondition().IsEmpty());
}

// A settings of a class this build does not know is read by the fallback as sampler settings:
// its 'SIMS' layer is understood and a layer of another class is skipped by its length.
// 'SIMS' alone (the abstract base) is not an archiver id, so it goes to the fallback too.
TEST_F(VlSimulationSettings, ReadsAnUnknownKindAsSamplerSettings)
{
    struct SRow {
        const char* name;
        std::string bytes;
        bool withReplacement;
    };
    const SRow rows[] = {
        {"unknown kind with its own layer",
         "'NEWK' 0000 0002 'SIMS' 000F 'NEWK' 0003 0000000C 00 01 00000001 00000000 00 AABBCC", true},
        {"only a 'SIMS' layer", "'SIMS' 0000 0001 'SIMS' 000F 0000000C 00 01 00000001 00000000 00", true},
        {"an unknown id over a sampler's layers",
         "'NEWK' 0000 0002 'SIMS' 000F 'SAMS' 0001 0000000C 00 01 00000001 00000000 00 00", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_Bytes bytes = qel_HexBytes(row.bytes + " 'NEXT'");
        qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
        qel_CReadStream in(sink, true);
        const std::unique_ptr<vl_CSimulationSpec> settings = vl_CSimulationSpecArchiver::Instance().ReadObject(in);
        ASSERT_NE(settings, nullptr);
        const auto* sampler = dynamic_cast<const vl_CSamplerSpec*>(settings.get());
        ASSERT_NE(sampler, nullptr);
        EXPECT_EQ(sampler->GetCount(), 12);
        EXPECT_FALSE(sampler->GetAnimate());
        EXPECT_TRUE(sampler->GetRerunOnSourceChange());
        EXPECT_EQ(sampler->GetStopMode(), 1);
        EXPECT_EQ(sampler->GetWithReplacement(), row.withReplacement);
        EXPECT_EQ(in.ReadUInt32(), qel_FourChar("NEXT")) << "the stream stays in step";
    }
}

// Registering an id again keeps the first creator: the fallback stays sampler settings.
TEST_F(VlSimulationSettings, FirstRegistrationWins)
{
    vl_CSimulationSpecArchiver::Instance().Register(vl_CSimulationSpecArchiver::kFallbackID,
                                                    &vl_CMeasuresSpec::Create);
    vl_CSimulationSpecArchiver::Instance().Register(vl_CScramblerSpec::kClassID, &vl_CMeasuresSpec::Create);
    EXPECT_EQ(vl_CSimulationSpecArchiver::Instance().CreateObject(qel_FourChar("ZZZZ"))->GetClassID(),
              vl_CSamplerSpec::kClassID);
    EXPECT_EQ(vl_CSimulationSpecArchiver::Instance().CreateObject(vl_CScramblerSpec::kClassID)->GetClassID(),
              vl_CScramblerSpec::kClassID);
}

// Layers that end early keep the fields they lack at their defaults; a record cut
// anywhere fails with the format's errors and never reads past its end.
TEST_F(VlSimulationSettings, ShortLayersKeepDefaultsAndCutRecordsFail)
{
    {
        SCOPED_TRACE("'SIMS' with count only, empty 'SCRA'");
        const qel_Bytes bytes = qel_HexBytes("'SCRA' 0000 0002 'SIMS' 0004 'SCRA' 0000 00000003");
        const std::unique_ptr<vl_CSimulationSpec> settings = ReadArchived(bytes);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->GetCount(), 3);
        EXPECT_TRUE(settings->GetAnimate());
        EXPECT_EQ(settings->GetStopMode(), 0);
        EXPECT_TRUE(settings->GetCondition().IsEmpty());
        EXPECT_EQ(static_cast<const vl_CScramblerSpec&>(*settings).GetAttributeName(), "");
    }
    vl_CScramblerSpec scrambler;
    scrambler.SetAttributeName("Arm span");
    scrambler.GetCondition().TypeTextClassic("3");
    vl_CSamplerSpec sampler;
    const vl_CSimulationSpec* const settings[] = {&scrambler, &sampler};
    for (const vl_CSimulationSpec* settings : settings) {
        SCOPED_TRACE(qel_FourCharText(settings->GetClassID()));
        const qel_Bytes bytes = Archived(*settings);
        for (const EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(qel_ReadVariantName(variant));
            for (size_t length = 0; length < bytes.size(); ++length) {
                SCOPED_TRACE("cut at " + std::to_string(length));
                const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
                bool failed = false;
                try {
                    ReadArchived(cut, variant);
                } catch (const qel_XFormatError&) {
                    failed = true;
                } catch (const qel_XUnderflowError&) {
                    failed = true;
                }
                EXPECT_TRUE(failed);
            }
        }
    }
}

TEST_F(VlSimulationSettings, RejectsALayerTableThatClaimsMoreThanFollows)
{
    const qel_Bytes bytes = qel_HexBytes("'SAMS' 0000 0002 'SIMS' 00FF 'SAMS' 0001 0000000A");
    QEL_EXPECT_THROW_MSG(ReadArchived(bytes), qel_XFormatError,
                         "qel_MStreamable: layer 'SIMS': 255 bytes claimed at byte 14, but only 10 bytes remain");
}

// The stop rule by mode, count and items made (the sampler's source bound is 10 here).
TEST_F(VlSimulationSettings, StopsByModeAndCount)
{
    struct SRow {
        const char* name;
        int32_t mode;
        int32_t count;
        bool withReplacement;
        int32_t n;
        bool done;
    };
    // Classes: below, at and above the count; counts 0 and negative; the condition mode
    // with the empty condition (met once an item exists); every other mode at once; the
    // sampler's exhausted source without replacement in the condition mode only.
    const SRow rows[] = {
        {"count: below", 0, 3, true, 2, false},
        {"count: at", 0, 3, true, 3, true},
        {"count: above", 0, 3, true, 4, true},
        {"count 0 makes nothing", 0, 0, true, 0, true},
        {"negative count makes nothing", 0, -5, true, 0, true},
        {"count mode ignores the source bound", 0, 20, false, 10, false},
        {"condition: no item yet", 1, 10, true, 0, false},
        {"condition: empty is met after one item", 1, 10, true, 1, true},
        {"condition without replacement: source used up", 1, 10, false, 10, true},
        {"mode 2 at once", 2, 10, true, 0, true},
        {"mode -1 at once", -1, 10, true, 0, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CSamplerSpec settings;
        settings.SetStopMode(row.mode);
        settings.SetCount(row.count);
        settings.SetWithReplacement(row.withReplacement);
        EXPECT_EQ(settings.IsDone(row.n, 10), row.done);
    }
}

// The condition is evaluated at the destination's last case: a boolean decides, anything
// else counts as met. A condition that never comes true still ends at the item limit.
TEST_F(VlSimulationSettings, EvaluatesTheConditionAtTheLastCase)
{
    vl_CCollection destination;
    vl_CAttributeReference x;
    destination.AddAttribute(x, "x", 0);
    destination.InsertCases(0, 3, 0);
    for (int32_t i = 0; i < 3; ++i)
        destination.SetNumber(i, x, i + 1);
    struct SRow {
        const char* name;
        const char* condition;
        bool met;
    };
    const SRow rows[] = {
        {"true at the last case", "x>2", true},
        {"false at the last case", "x>3", false},
        {"a number is not a boolean", "x", true},
        {"an error is not a boolean", "nosuchname>1", true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CMeasuresSpec settings;
        settings.SetStopMode(vl_CSimulationSpec::kStopOnCondition);
        settings.SetConditionNamespace(&destination);
        settings.GetCondition().TypeTextClassic(row.condition);
        EXPECT_EQ(settings.IsConditionMet(1), row.met);
        EXPECT_FALSE(settings.IsConditionMet(0));
        if (!row.met) {
            EXPECT_FALSE(settings.IsDone(vl_CSimulationSpec::kConditionItemLimit - 1, 0));
            EXPECT_TRUE(settings.IsDone(vl_CSimulationSpec::kConditionItemLimit, 0));
        }
    }
}
