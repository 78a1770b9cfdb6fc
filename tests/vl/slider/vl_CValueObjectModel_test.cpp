// The stored form of a slider's model: the 'SlMd' layer round trip, what reading does to
// the name in a document that has it already, and layers that older files cut short.
#include "vl_CSliderModel.h"

#include "qel_CDequeSink.h"
#include "qel_CPropertyList.h"
#include "qel_CWriteStream.h"
#include "qel_ObjectTestSupport.h"
#include "qel_UFormatProperties.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_FormulaTestSupport.h"
#include "vl_TestCells.h"
#include "vl_ValueObjectTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A layered object of two layers, 'SlMd' with the body given and an empty 'SlM2', as a
// file holds it.
qel_Bytes SliderObject(const qel_Bytes& body)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    stream.WriteUInt16(0);
    stream.WriteUInt16(2);
    stream.WriteUInt32(qel_FourChar("SlMd"));
    stream.WriteUInt16(static_cast<uint16_t>(body.size()));
    stream.WriteUInt32(qel_FourChar("SlM2"));
    stream.WriteUInt16(0);
    stream.WriteBytes(body.data(), static_cast<int32_t>(body.size()));
    return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

qel_Bytes DoubleBytes(double x)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    stream.WriteDouble(x);
    return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

class VlValueObjectModelStream : public vl_ValueObjectTest::CValueObjectTest {
protected:
    // A slider with every stored part away from its default.
    std::unique_ptr<vl_CSliderModel> MadeUpSlider(bdl_MComponentOwner* owner)
    {
        auto slider = std::make_unique<vl_CSliderModel>(owner);
        slider->Initialize();
        slider->GetFormulaValue().SetName("speed");
        slider->GetLinearAxis().SetBoundsSilently(-4, 16);
        slider->GetMultiplesOperand().SetNumericValue(0.25);
        slider->GetMaxUpdatesOperand().SetNumericValue(8);
        slider->SetValueChecked(2.75);
        qel_CSimplePropertyList format;
        qel_UFormatProperties::SetFormatBsFr(format, qel_UFormatProperties::kNotationFixed);
        qel_UFormatProperties::SetFormatDigits(format, 3);
        slider->ApplyFormat(format);
        return slider;
    }
    static std::string NameOf(const vl_CValueObjectModel& model)
    {
        return std::string(model.GetFormulaValue().GetName());
    }
};

TEST_F(VlValueObjectModelStream, RoundTripKeepsEveryStoredPart)
{
    auto written = MadeUpSlider(nullptr);
    vl_CFormula formula(written->MakeNamespace());
    formula.TypeTextClassic("1+2");
    written->SetFormula(0, formula, false);
    const qel_Bytes bytes = qel_WrittenBytes(*written);
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CSliderModel read(nullptr);
        EXPECT_EQ(qel_ReadObject(read, bytes, variant), static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(NameOf(read), "speed");
        EXPECT_DOUBLE_EQ(read.GetValue(), 3);
        EXPECT_TRUE(read.HasFormula());
        EXPECT_EQ(read.GetLinearAxis().GetLowerBound(), -4);
        EXPECT_EQ(read.GetLinearAxis().GetUpperBound(), 16);
        EXPECT_DOUBLE_EQ(read.GetMultiplesOperand().GetNumericValue(), 0.25);
        EXPECT_DOUBLE_EQ(read.GetMaxUpdatesOperand().GetNumericValue(), 8);
        EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(read.GetFormat()), 3);
        EXPECT_EQ(qel_UFormatProperties::GetFormatBsFr(read.GetFormat()), qel_UFormatProperties::kNotationFixed);
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
}

// The axis of a value that holds a date shows dates once read; any other value numbers.
TEST_F(VlValueObjectModelStream, ReadAxisShowsDatesForADateValue)
{
    const struct {
        const char* name;
        uint16_t unit;
        int32_t format;
    } rows[] = {
        {"date", vl_FormulaTest::Units().date, 1},
        {"metres", vl_FormulaTest::Units().m, 0},
        {"plain", 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CSliderModel written(nullptr);
        written.GetFormulaValue().SetValue(vl_TestSupport::Real(5, row.unit));
        vl_CSliderModel read(nullptr);
        read.GetLinearAxis().SetFormat(1 - row.format);
        qel_ReadObject(read, qel_WrittenBytes(written));
        EXPECT_EQ(read.GetLinearAxis().GetFormat(), row.format);
        EXPECT_EQ(read.GetFormulaValue().GetUnit(), row.unit);
    }
}

TEST_F(VlValueObjectModelStream, EmptyRestrictionIsStoredAsZero)
{
    vl_CSliderModel written(nullptr);
    written.Initialize();
    const qel_Bytes bytes = qel_WrittenBytes(written);
    // The restriction follows the value and the axis objects in the layer.
    const qel_Bytes value = qel_WrittenBytes(written.GetFormulaValue());
    const qel_Bytes axis = qel_WrittenBytes(written.GetLinearAxis());
    const size_t header = 4 + 2 * 6;
    const qel_Bytes stored(bytes.begin() + header + value.size() + axis.size(),
                           bytes.begin() + header + value.size() + axis.size() + 8);
    EXPECT_EQ(stored, DoubleBytes(0.0));

    auto read = MadeUpSlider(nullptr);
    qel_ReadObject(*read, bytes);
    EXPECT_TRUE(read->GetMultiplesOperand().IsEmpty());
    EXPECT_TRUE(read->GetMaxUpdatesOperand().IsEmpty());
    EXPECT_EQ(read->GetFormat().GetCount(), 0);
}

// Stored names against the names the reading document has: another value of the same name
// in other letter case, a taken suffix, and a free name.
TEST_F(VlValueObjectModelStream, ReadNameIsMadeUniqueWithAnUnderscore)
{
    const struct {
        const char* name;
        std::vector<std::string> taken;
        const char* expected;
    } rows[] = {
        {"other case", {"Speed"}, "speed_2"},
        {"suffix taken too", {"SPEED", "speed_2"}, "speed_3"},
        {"free", {"velocity"}, "speed"},
    };
    const qel_Bytes bytes = qel_WrittenBytes(*MadeUpSlider(nullptr));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        vl_ValueObjectTest::CDocument other(4300);
        vl_CGlobalValueScopeLookup::Instance().BindKey(&other, other.GetOwnerID());
        std::vector<std::unique_ptr<vl_COperand>> values;
        for (const std::string& name : row.taken) {
            values.push_back(std::make_unique<vl_COperand>("", name, 1.0));
            other.scope->AddValue(*values.back());
        }
        vl_CSliderModel read(&other);
        qel_ReadObject(read, bytes);
        EXPECT_EQ(NameOf(read), row.expected);
        read.RegisterGlobal();
        EXPECT_EQ(other.scope->FindValueByName(row.expected), &read.GetFormulaValue());
        read.UnregisterGlobal();
    }
}

TEST_F(VlValueObjectModelStream, ShortLayerLeavesTheLaterPartsEmpty)
{
    auto written = MadeUpSlider(nullptr);
    // An older layer: the value, the axis and the restriction, nothing after them.
    qel_Bytes body = qel_WrittenBytes(written->GetFormulaValue());
    const qel_Bytes axis = qel_WrittenBytes(written->GetLinearAxis());
    const qel_Bytes restriction = DoubleBytes(0.5);
    body.insert(body.end(), axis.begin(), axis.end());
    body.insert(body.end(), restriction.begin(), restriction.end());

    auto read = MadeUpSlider(nullptr);
    qel_ReadObject(*read, SliderObject(body));
    EXPECT_EQ(NameOf(*read), "speed");
    EXPECT_DOUBLE_EQ(read->GetMultiplesOperand().GetNumericValue(), 0.5);
    EXPECT_DOUBLE_EQ(read->GetValue(), 3);
    EXPECT_TRUE(read->GetMaxUpdatesOperand().IsEmpty());
    EXPECT_EQ(read->GetFormat().GetCount(), 0);
}

// A value outside the axis it is stored with (a meter's reading, a layer cut before the
// axis) reads back as it was saved, and what was read saves the same bytes again.
TEST_F(VlValueObjectModelStream, ValueOutsideItsAxisReadsBackAsSaved)
{
    vl_CSliderModel written(nullptr);
    written.GetFormulaValue().SetNumericValue(38.3);
    written.GetLinearAxis().SetBoundsSilently(0, 10);
    const struct {
        const char* name;
        qel_Bytes bytes;
    } rows[] = {
        {"whole layer", qel_WrittenBytes(written)},
        {"layer cut after the value", SliderObject(qel_WrittenBytes(written.GetFormulaValue()))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CSliderModel read(nullptr);
        qel_ReadObject(read, row.bytes);
        EXPECT_DOUBLE_EQ(read.GetValue(), 38.3);
        const qel_Bytes saved = qel_WrittenBytes(read);
        vl_CSliderModel again(nullptr);
        qel_ReadObject(again, saved);
        EXPECT_DOUBLE_EQ(again.GetValue(), 38.3);
        EXPECT_EQ(qel_WrittenBytes(again), saved);
    }
}

TEST_F(VlValueObjectModelStream, MissingLayerKeepsTheDefaults)
{
    vl_CSliderModel read(nullptr);
    read.GetMaxUpdatesOperand().SetNumericValue(4);
    qel_ReadObject(read, qel_HexBytes("0000 0000"));
    EXPECT_EQ(NameOf(read), "V1");
    EXPECT_EQ(read.GetValue(), 5);
    EXPECT_DOUBLE_EQ(read.GetMaxUpdatesOperand().GetNumericValue(), 4);
}

} // namespace
