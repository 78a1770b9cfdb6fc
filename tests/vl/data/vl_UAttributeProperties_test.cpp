#include "vl_UAttributeProperties.h"

#include "qel_CDequeSink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CUnitRegistryIOHelper.h"
#include "vl_UEngineRegistration.h"
#include "vl_UnitTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace vl_UAttributeProperties;

uint16_t Unit(vl_CUnitRegistry reg, const char* text)
{
    double value = 0;
    uint16_t unit = 0;
    EXPECT_TRUE(reg.LookUpUnitName(text, value, unit)) << text;
    return unit;
}

TEST(VlUAttributeProperties, StoresTheUnitAndTheNoUnitsFlag)
{
    vl_CUnitRegistry reg = vl_ProgramRegistryWithStandardUnits();
    const uint16_t km = Unit(reg, "km");
    qel_CSimplePropertyList list;
    EXPECT_FALSE(HasUnit(list));
    EXPECT_EQ(GetUnit(list), 0);
    EXPECT_FALSE(GetNoUnits(list));

    SetUnit(list, km);
    EXPECT_TRUE(HasUnit(list));
    EXPECT_EQ(GetUnit(list), km);
    // The property holds the number 0 with the unit.
    const auto* property = dynamic_cast<const vl_CUnitProperty*>(list.FindProperty(kUnitKey));
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->GetValue().GetReal(), 0);
    // A unit of 0 is still a 'Unit' property.
    SetUnit(list, 0);
    EXPECT_TRUE(HasUnit(list));
    EXPECT_EQ(GetUnit(list), 0);
    EXPECT_EQ(list.GetCount(), 1);

    SetNoUnits(list, true);
    EXPECT_TRUE(GetNoUnits(list));
    SetNoUnits(list, false);
    EXPECT_FALSE(GetNoUnits(list));
    EXPECT_EQ(list.GetCount(), 2);
    // A default property holds no unit.
    EXPECT_EQ(vl_CUnitProperty().GetValue().GetUnit(), 0);
}

TEST(VlUAttributeProperties, KeepsAnAutomaticUnitAliveWhileAPropertyHoldsIt)
{
    vl_CUnitRegistry reg = vl_ProgramRegistryWithStandardUnits();
    const uint16_t unit = Unit(reg, "yd/wk^3");
    ASSERT_TRUE(reg.GetUnitRecord(unit).IsAutomatic());
    {
        qel_CSimplePropertyList list;
        SetUnit(list, unit);
        qel_CSimplePropertyList copy(list);
        EXPECT_EQ(reg.GetUseCount(unit), 2U);
        SetUnit(list, 0);
        EXPECT_EQ(reg.GetUseCount(unit), 1U);
        EXPECT_EQ(GetUnit(copy), unit);
    }
    // The last property went: so did the automatic unit.
    EXPECT_FALSE(reg.IsValidUnitID(unit));
}

TEST(VlUAttributeProperties, StreamsTheUnitAsASymbolOrATableNumber)
{
    vl_CUnitRegistry reg = vl_ProgramRegistryWithStandardUnits();
    vl_RegisterEngineClasses();
    const uint16_t unit = Unit(reg, "mi/gal");
    qel_CSimplePropertyList list;
    SetUnit(list, unit);
    const auto& written = dynamic_cast<const vl_CUnitProperty&>(*list.FindProperty(kUnitKey));
    struct Row {
        const char* name;
        bool withTable;
        int32_t layerSize;
    } rows[] = {
        {"without a unit table: the symbol", false, 1 + 6},
        {"with a unit table: the number", true, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CUnitRegistryIOHelper helper(reg);
        helper.AddMapping(unit, 7);
        std::optional<vl_CUnitRegistry::StIOHelper> scope;
        if (row.withTable)
            scope.emplace(reg, &helper);
        EXPECT_EQ(written.GetLayerSize(), row.layerSize);

        qel_CDequeSink sink;
        qel_CWriteStream out(sink, true);
        qel_CPropertyArchiver::Instance().WriteObject(out, written);
        EXPECT_EQ(sink.GetLength(), qel_CPropertyArchiver::Instance().GetObjectSize(written));
        sink.SetPosition(0);
        qel_CReadStream in(sink, true);
        const std::unique_ptr<qel_CProperty> read = qel_CPropertyArchiver::Instance().ReadObject(in);
        const auto* unitProperty = dynamic_cast<const vl_CUnitProperty*>(read.get());
        ASSERT_NE(unitProperty, nullptr);
        EXPECT_EQ(unitProperty->GetValue().GetUnit(), unit);
        EXPECT_EQ(sink.ReadableCount(), 0);
    }
}

} // namespace
