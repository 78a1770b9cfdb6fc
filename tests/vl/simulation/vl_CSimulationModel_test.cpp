// The simulation models as documents keep them: the origin records of the three kinds with
// their settings, settings of unknown or mismatched kinds, cut records, and a derived collection
// that comes back from its document record.
#include "vl_CSimAnimController.h"
#include "vl_CSimulationModel.h"

#include "vl_SimulationLayerTestSupport.h"

#include "bdl_CComponentArchiver.h"
#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CFormula.h"
#include "vl_CMeasuresModel.h"
#include "vl_CNamespace.h"
#include "vl_CSamplerModel.h"
#include "vl_CScramblerModel.h"
#include "vl_CSimulationSpec.h"

namespace {

class VlSimulationModel : public vl_CSimulationLayerTest {
protected:
    static qel_Bytes Archived(const vl_CCollectionOrigin& origin)
    {
        qel_CDequeSink sink;
        qel_CWriteStream out(sink, true);
        vl_CCollectionOriginArchiver::Instance().WriteObject(out, origin);
        const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
        EXPECT_EQ(vl_CCollectionOriginArchiver::Instance().GetObjectSize(origin), static_cast<int32_t>(bytes.size()));
        return bytes;
    }
    static std::unique_ptr<vl_CCollectionOrigin> ReadArchived(const qel_Bytes& bytes,
                                                             EReadVariant variant = EReadVariant::kMemory)
    {
        qel_CInterchangeDataSink memory(bytes.data(), static_cast<int32_t>(bytes.size()));
        qel_CTestReadSink slow(bytes, false, variant == EReadVariant::kByteAtATime);
        qel_CSink& sink = variant == EReadVariant::kMemory ? static_cast<qel_CSink&>(memory) : slow;
        qel_CReadStream in(sink, true);
        return vl_CCollectionOriginArchiver::Instance().ReadObject(in);
    }
    static qel_Bytes RecordBytes(const bdl_CComponent& component)
    {
        const bdl_CStorageSpec spec(1, bdl_CStorageSpec::kDocumentKind);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        bdl_CComponentArchiver::Get().Write(stream, spec, component);
        return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    }
    std::unique_ptr<bdl_CComponent> ReadRecord(const qel_Bytes& bytes)
    {
        const bdl_CStorageSpec spec(1, bdl_CStorageSpec::kDocumentKind, &document);
        qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
        qel_CReadStream stream(sink, true);
        return bdl_CComponentArchiver::Get().Read(stream, spec);
    }
};

// The layers of a model before its settings: 'ClOr' (replace flag), 'DrCO' (the empty source
// reference), then 'SImd' and the kind's empty layer.
std::string ModelHeader(const char* kind, const char* simdLength, const char* replace)
{
    return std::string("'") + kind + "' 0000 0004 'ClOr' 0001 'DrCO' 0012 'SImd' " + simdLength + " '" + kind +
           "' 0000 " + replace + " 0000 0001 'CmRf' 0008 00000000 00000000";
}

} // namespace

// Each kind's origin record: the model's layers, then in 'SImd' the settings' class id and
// the settings as a complete object.
TEST_F(VlSimulationModel, WritesTheGoldenRecordOfEachKind)
{
    vl_CSamplerModel sampler;
    sampler.SetWithReplacement(false);
    sampler.SetCount(12);
    vl_CScramblerModel scrambler;
    scrambler.SetScrambledAttribute("y");
    scrambler.SetAnimate(false);
    vl_CMeasuresModel measures;
    struct SRow {
        const char* name;
        const vl_CCollectionOrigin& origin;
        std::string expected;
    };
    const SRow rows[] = {
        {"sampler", sampler,
         ModelHeader("SIsa", "0024", "01") +
             "'SAMS' 0000 0002 'SIMS' 000F 'SAMS' 0001 0000000C 01 00 00000000 00000000 00 00"},
        {"scrambler", scrambler,
         ModelHeader("SIsc", "0025", "01") +
             "'SCRA' 0000 0002 'SIMS' 000F 'SCRA' 0002 0000000A 00 00 00000000 00000000 00 01 'y'"},
        {"measures: no replacing, count 5", measures,
         ModelHeader("SIme", "0023", "00") + "'MEAS' 0000 0002 'SIMS' 000F 'MEAS' 0000 00000005 01 00 00000000 00000000 00"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_Bytes bytes = Archived(row.origin);
        EXPECT_EQ(bytes, qel_HexBytes(row.expected));
        for (const EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(qel_ReadVariantName(variant));
            const std::unique_ptr<vl_CCollectionOrigin> back = ReadArchived(bytes, variant);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetClassID(), row.origin.GetClassID());
            EXPECT_EQ(Archived(*back), bytes);
        }
    }
}

// What the 'SImd' layer may hold besides the model's own kind of settings: a settings of an
// unknown class (read by the fallback), a settings of another kind (its common settings
// carried over), an id without object, and nothing at all (the kind's defaults).
TEST_F(VlSimulationModel, ReadsSettingsOfOtherKindsIntoTheModelsOwn)
{
    const std::string sims = "0000 0002 'SIMS' 000F 'NEWK' 0001 00000021 00 01 00000001 00000000 00 07";
    struct SRow {
        const char* name;
        std::string bytes;
        qel_FourCC specKind;
        int32_t count;
    };
    const SRow rows[] = {
        {"sampler with an unknown settings kind", ModelHeader("SIsa", "0024", "01") + "'NEWK' " + sims,
         vl_CSamplerSpec::kClassID, 33},
        {"scrambler with a settings the fallback reads", ModelHeader("SIsc", "0024", "01") + "'NEWK' " + sims,
         vl_CScramblerSpec::kClassID, 33},
        {"measures with sampler settings",
         ModelHeader("SIme", "0024", "00") +
             "'SAMS' 0000 0002 'SIMS' 000F 'SAMS' 0001 00000021 00 01 00000001 00000000 00 00",
         vl_CMeasuresSpec::kClassID, 33},
        {"sampler with an empty 'SImd' layer", ModelHeader("SIsa", "0000", "01"), vl_CSamplerSpec::kClassID, 10},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<vl_CCollectionOrigin> origin = ReadArchived(qel_HexBytes(row.bytes));
        auto* model = dynamic_cast<vl_CSimulationModel*>(origin.get());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetSettings().GetClassID(), row.specKind);
        EXPECT_EQ(model->GetCount(), row.count);
        if (row.count == 33) {
            EXPECT_FALSE(model->GetAnimate());
            EXPECT_TRUE(model->GetRerunOnSourceChange());
            EXPECT_EQ(model->GetStopMode(), 1);
        }
    }
}

// An origin record cut anywhere fails with the format's errors; it never crashes.
TEST_F(VlSimulationModel, CutRecordsFail)
{
    vl_CScramblerModel scrambler;
    scrambler.SetScrambledAttribute("Arm span");
    const qel_Bytes bytes = Archived(scrambler);
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        bool failed = false;
        try {
            ReadArchived(cut);
        } catch (const qel_XFormatError&) {
            failed = true;
        } catch (const qel_XUnderflowError&) {
            failed = true;
        }
        EXPECT_TRUE(failed);
    }
}

// A sample's component comes back from its document record with its origin, settings,
// condition and source, writes the same bytes again, and still samples its source.
TEST_F(VlSimulationModel, DerivedCollectionRoundTripsThroughItsRecord)
{
    vl_CCollectionComponent& source = AddCollection("Dice", Range(6));
    vl_CCollectionComponent* sampleComponent = nullptr;
    vl_CSamplerModel& model = Derive<vl_CSamplerModel>(source, &sampleComponent);
    model.SetAnimate(false);
    model.SetCount(4);
    model.SetStopMode(vl_CSimulationSpec::kStopOnCondition);
    vl_CFormula condition;
    condition.TypeTextClassic("x>4");
    // In the form a document holds it (typing leaves marks the text form drops).
    condition.SetText(condition.GetText());
    model.SetCondition(condition);
    model.SetStopMode(vl_CSimulationSpec::kStopAtCount);
    model.Regenerate(0, 0, true);
    const qel_Bytes bytes = RecordBytes(*sampleComponent);

    auto& component = dynamic_cast<vl_CCollectionComponent&>(*document.AddNewComponent(ReadRecord(bytes)));
    component.GetCollectionContent()->AttachToDocument(bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
    auto* back = dynamic_cast<vl_CSamplerModel*>(&component.GetCollectionContent()->GetOrigin());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCount(), 4);
    EXPECT_FALSE(back->GetAnimate());
    vl_CFormula backCondition;
    back->GetCondition(backCondition);
    EXPECT_EQ(backCondition.GetText(), condition.GetText());
    EXPECT_EQ(Column(Cases(component)), Column(Cases(*sampleComponent)));
    EXPECT_EQ(RecordBytes(component), bytes);
    EXPECT_EQ(back->GetSourceCaseData(), &Cases(source));
    back->SetCount(9);
    back->Regenerate(0, 0, true);
    EXPECT_EQ(Cases(component).GetCaseCount(), 9);
}

namespace {

// A controller that writes down the animation notices of its model.
class CStepCounter final : public vl_MSimulationAnimController {
public:
    explicit CStepCounter(vl_CSimulationModel& model) : notices(&model, {"sbeg", "sfch", "scom"}) {}
    static std::unique_ptr<vl_MSimulationAnimController> Make(vl_CSimulationModel& model)
    {
        return std::make_unique<CStepCounter>(model);
    }
    vl_CNotificationRecorder notices;
};

} // namespace

// Controllers come from the maker registered for each kind: the program's samples and
// measures fly their cases; the scrambler never animates, whatever maker its kind has;
// another maker replaces a kind's, and without a maker a kind has none.
TEST_F(VlSimulationModel, MakesAnimationControllersThroughTheRegisteredMaker)
{
    vl_CCollectionComponent& source = AddCollection("Dice", Range(6));
    vl_CSamplerModel& sampler = Derive<vl_CSamplerModel>(source);
    vl_CScramblerModel& scrambler = Derive<vl_CScramblerModel>(source);
    vl_CMeasuresModel& measures = Derive<vl_CMeasuresModel>(source);
    vl_RegisterSimulationAnimations();
    EXPECT_NE(dynamic_cast<vl_CSampleAnimController*>(sampler.MakeAnimController().get()), nullptr);
    EXPECT_NE(dynamic_cast<vl_CMeasuresAnimController*>(measures.MakeAnimController().get()), nullptr);
    EXPECT_EQ(scrambler.MakeAnimController(), nullptr);

    for (const qel_FourCC kind : {vl_CSamplerModel::kClassID, vl_CScramblerModel::kClassID})
        vl_CSimulationModel::SetAnimControllerMaker(kind, &CStepCounter::Make);
    std::unique_ptr<vl_MSimulationAnimController> controller = sampler.MakeAnimController();
    ASSERT_NE(dynamic_cast<CStepCounter*>(controller.get()), nullptr);
    EXPECT_EQ(scrambler.MakeAnimController(), nullptr) << "not even with a maker";
    sampler.SetCount(2);
    sampler.Regenerate(0, 0, true);
    EXPECT_EQ(static_cast<CStepCounter&>(*controller).notices.log,
              (std::vector<std::string>{"sbeg", "sfch", "sfch", "scom"}));
    for (const qel_FourCC kind : {vl_CSamplerModel::kClassID, vl_CScramblerModel::kClassID})
        vl_CSimulationModel::SetAnimControllerMaker(kind, nullptr);
    EXPECT_EQ(sampler.MakeAnimController(), nullptr);
    EXPECT_EQ(scrambler.MakeAnimController(), nullptr);
    vl_RegisterSimulationAnimations();
}
