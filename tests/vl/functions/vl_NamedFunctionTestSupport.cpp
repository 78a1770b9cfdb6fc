#include "vl_NamedFunctionTestSupport.h"

#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_ProgramTexts.h"
#include "vl_TestUnitRecords.h"

#include "qel_CResourceFile.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace vl_NamedFunctionTest {

namespace {

// The formula texts: the letter of bin names is item 5.
constexpr std::array<std::string_view, 6> kFormulaTexts = {"", "", "", "", "", "b"};

using vl_TestSupport::AddStandardUnit;

// The texts and units exist before the first test, so that functions which look a unit up
// once (the date-time unit) find it.
class CNamedFunctionEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The true and false words and the error texts are the program's own.
        using vl_TestSupport::ProgramStringList;
        static const std::array<qel_SStringListTable, 3> lists = {{
            {kTrueFalseWordList, ProgramStringList(kTrueFalseWordList)},
            {1169, kFormulaTexts},
            {kErrorTextList, ProgramStringList(kErrorTextList)},
        }};
        static const qel_CResourceFile file(lists, {});
        qel_CResourceFile::Install(&file);
        Units();
    }
};

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new CNamedFunctionEnvironment);

} // namespace

const SUnits& Units()
{
    static const SUnits units = [] {
        SUnits u{};
        u.m = AddStandardUnit("si:length:m", "m", 0, 1);
        u.km = AddStandardUnit("si:length:km", "km", u.m, 1000);
        u.cm = AddStandardUnit("si:length:cm", "cm", u.m, 0.01);
        u.s = AddStandardUnit("si:time:s", "s", 0, 1);
        u.rad = AddStandardUnit("si:angle:rad", "rad", 0, 1);
        u.deg = AddStandardUnit("si:angle:deg", "deg", u.rad, std::numbers::pi / 180);
        u.date = AddStandardUnit("calendar:datetime:DateTime", "date", 0, 1);
        return u;
    }();
    return units;
}

vl_CDataElement Empty()
{
    return vl_CDataElement();
}

vl_CDataElement Error(double errorValue)
{
    return Real(errorValue);
}

uint64_t Bits(double x)
{
    return std::bit_cast<uint64_t>(x);
}

vl_SStackElement Call(FKernel kernel, const std::vector<vl_CDataElement>& args)
{
    std::vector<vl_SStackElement> elements(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        elements[i].mValue = args[i];
    return kernel(elements.data(), static_cast<int32_t>(elements.size()));
}

void RunRows(const std::vector<SKernelRow>& rows)
{
    for (const SKernelRow& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectCell(Call(row.kernel, row.args).mValue, row.expected, row.tolerance);
    }
}

} // namespace vl_NamedFunctionTest
