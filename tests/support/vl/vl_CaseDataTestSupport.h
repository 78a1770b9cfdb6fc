// Test helpers for columns and case attributes: units in the program's registry, columns
// filled from numbers, and attributes read with a column of a given kind.
#pragma once

#include "vl_AttributeTestSupport.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CGenericCaseData.h"
#include "vl_CNumericCaseData.h"
#include "vl_CUnitRegistry.h"

#include <memory>
#include <string>
#include <vector>

// The values of the collection's attribute of that name as text, case by case; none when
// the collection has no such attribute.
inline std::vector<std::string> vl_ColumnTexts(const vl_CCollection& collection, const char* name)
{
    std::vector<std::string> values;
    vl_CAttributeReference ref;
    if (!collection.FindAttribute(name, ref, false))
        return values;
    for (int32_t i = 0; i < collection.GetCaseCount(); ++i) {
        vl_CDataElement value;
        collection.GetValue(i, ref, value, 0);
        qel_CString text;
        value.GetText(text);
        values.push_back(text);
    }
    return values;
}

// Metres, kilometres and seconds in the program's registry (which value cells use).
struct vl_SColumnUnits {
    uint16_t m = Add("si:length:m", "m", 0, 1);
    uint16_t km = Add("si:length:km", "km", m, 1000);
    uint16_t s = Add("si:time:s", "s", 0, 1);

    static uint16_t Add(const char* identifier, const char* symbol, uint16_t base, double factor)
    {
        vl_SUnitRecord record{identifier, symbol, "", "", base, factor, 0, 0};
        return vl_CUnitRegistry::Instance().AddUnit(record);
    }
};

// Registers the classes, as the program does at start-up.
class vl_CCaseDataTest : public ::testing::Test {
protected:
    void SetUp() override { vl_CTestAttribute::Register(); }
};

inline vl_CDataElement vl_RealCell(double x, uint16_t unit = 0)
{
    vl_CDataElement cell;
    cell.SetReal(x);
    cell.SetUnit(unit);
    return cell;
}

inline vl_CDataElement vl_StringCell(const std::string& text)
{
    vl_CDataElement cell;
    cell.SetString(text);
    return cell;
}

// A column of the kind C holding the numbers (NaN stores the missing value).
template <class C>
std::unique_ptr<C> vl_MakeColumn(const std::vector<double>& values)
{
    auto column = std::make_unique<C>();
    column->InsertCases(0, static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        column->SetReal(static_cast<int32_t>(i), values[i]);
    return column;
}

// An attribute named "n" read from bytes whose column is the given one: the way columns of
// the narrow kinds arrive.
inline std::unique_ptr<vl_CHomoCaseAttribute> vl_AttributeWithColumn(const vl_CHomoCaseData& column)
{
    qel_Bytes columnBytes = qel_WrittenBytes(column);
    const qel_FourCC id = column.GetClassID();
    qel_Bytes layer = {static_cast<unsigned char>(id >> 24), static_cast<unsigned char>(id >> 16),
                       static_cast<unsigned char>(id >> 8), static_cast<unsigned char>(id)};
    layer.insert(layer.end(), columnBytes.begin(), columnBytes.end());
    // One short layer length is enough for the columns of these tests.
    qel_Bytes bytes = qel_HexBytes("0000 0003 'Attr' 001A 'CsAt' 0000 'HCAt'");
    bytes.push_back(static_cast<unsigned char>(layer.size() >> 8));
    bytes.push_back(static_cast<unsigned char>(layer.size()));
    const qel_Bytes attr = qel_HexBytes("01 'n' 00000000 0000 0002 'PrLs' 0000 'SPrL' 0004 00000000");
    bytes.insert(bytes.end(), attr.begin(), attr.end());
    bytes.insert(bytes.end(), layer.begin(), layer.end());
    auto attribute = std::make_unique<vl_CHomoCaseAttribute>(nullptr, 0);
    qel_ReadObject(*attribute, bytes);
    return attribute;
}

// The column's values as text, one per case: numbers, "'text'" for strings, "." for
// missing values, with the unit symbol after a number that has one.
inline std::string vl_ColumnText(const vl_MCaseAttributeAPI& column)
{
    std::string text;
    for (int32_t i = 0; i < column.GetCaseCount(); ++i) {
        vl_CDataElement cell;
        column.GetValue(i, cell);
        if (!text.empty())
            text += " ";
        if (cell.IsEmpty() || column.IsMissing(i)) {
            text += ".";
        } else if (cell.IsString()) {
            text += "'" + cell.GetString() + "'";
        } else {
            char number[64];
            std::snprintf(number, sizeof number, "%g", cell.GetReal());
            text += number;
            if (cell.GetUnit() != 0)
                text += vl_CUnitRegistry::Instance().GetUnitRecord(cell.GetUnit()).symbol;
        }
    }
    return text;
}
