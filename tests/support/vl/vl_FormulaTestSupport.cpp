/*
 * Sets up the program-wide state that formula tests read, and converts cells to bytes and back.
 * The test environment installs the classes and texts before the first test runs; units and the
 * external-object handler are registered on demand, by Units and TestHandlerIndex. Test objects
 * are created through MakeTestObject, also when the handler clones or reads one, and destroyed in
 * CTestHandler's Release, which keeps the live count in step.
 */
#include "vl_FormulaTestSupport.h"

#include "vl_EngineConstants.h"
#include "vl_ProgramTexts.h"
#include "vl_TestUnitRecords.h"
#include "vl_UEngineRegistration.h"

#include "qel_UClassRegistry.h"
#include "qel_UDateTime.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <numbers>
#include <string_view>

namespace vl_FormulaTest {

namespace {

// The operators' display names (list 1167) and the function categories (list 1152): the
// first of the program's, which the formula tests name.
constexpr std::array<std::string_view, 21> kOperatorNames = {
    "sin", "cos", "tan", "cot", "csc", "sec", "asin", "acos", "atan", "acot", "acsc",
    "asec", "sgn", "log", "ln", "exp", "if", "switch", "else", "and", "or"};
constexpr std::array<std::string_view, 11> kCategories = {
    "Logical", "List", "Arithmetic", "Random Numbers", "Text", "Statistical", "Trigonometric",
    "Distributions", "Conditional", "Date and Time", "Other"};
int32_t gLiveObjects = 0;

class CTestHandler : public vl_CExtPtrHandler {
public:
    CTestHandler() : vl_CExtPtrHandler(kTestObjectCode) {}
    void Release(void* object) const override
    {
        delete static_cast<int32_t*>(object);
        --gLiveObjects;
    }
    void* Clone(const void* object) const override { return MakeTestObject(TestObjectValue(object)); }
    void Write(qel_CWriteStream& stream, const void* object) const override
    {
        stream.WriteInt32(TestObjectValue(object));
    }
    void* Read(qel_CReadStream& stream) const override { return MakeTestObject(stream.ReadInt32()); }
};

// Start-up registration (the number formats, the property types) and the texts.
class CTextsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        InstallTexts();
    }
};

// The initializer registers the environment without a call from a test. GoogleTest takes ownership
// of the object, so it isn't deleted here.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new CTextsEnvironment);

using vl_TestSupport::AddStandardUnit;

// Reads "kmx" as 1000 metres, so that tests can meet a unit text that is a scaled unit.
class CTestUnitHelper : public vl_CUnitRegistryHelper {
public:
    void RegistryCreated(vl_CUnitRegistry /*registry*/) override {}
    bool ParseUnitText(vl_CUnitRegistry registry, std::string_view text, double& value, uint16_t& unit) override
    {
        // The value gets the factor and the unit gets the metre's ID, so the metre must be
        // registered by then, which Units does.
        if (text == "kmx") {
            value = 1000;
            unit = registry.LookUpUnitID("si:length:m");
            return true;
        }
        return registry.LookUpSimpleUnitName(text, value, unit);
    }
};

} // namespace

void InstallTexts()
{
    // The true and false words, the error texts and the date display's texts (for dates
    // with a time of day) are the program's own.
    using vl_TestSupport::ProgramStringList;
    static const std::array<qel_SStringListTable, 5> lists = {{
        {qel_UDateTime::kDisplayStringList, ProgramStringList(qel_UDateTime::kDisplayStringList)},
        {kTrueFalseWordList, ProgramStringList(kTrueFalseWordList)},
        {kErrorTextList, ProgramStringList(kErrorTextList)},
        {1152, kCategories},
        {1167, kOperatorNames},
    }};
    // Static, since Install receives its address and the file stays in use after this function
    // returns. Later calls install the same file again.
    static const qel_CResourceFile file(lists, {});
    qel_CResourceFile::Install(&file);
}

const SUnits& Units()
{
    static CTestUnitHelper helper;
    static const SUnits units = [] {
        vl_CUnitRegistryHelper::Install(&helper);
        SUnits u{};
        // A root unit passes 0 as its base; a derived one passes its root's ID and the factor to
        // it, so the root has to be added first. 5 km is 5 * 1000 = 5000 m, and 180 deg is pi rad.
        u.m = AddStandardUnit("si:length:m", "m", 0, 1);
        u.km = AddStandardUnit("si:length:km", "km", u.m, 1000);
        u.cm = AddStandardUnit("si:length:cm", "cm", u.m, 0.01);
        u.s = AddStandardUnit("si:time:s", "s", 0, 1);
        u.h = AddStandardUnit("si:time:h", "h", u.s, 3600);
        u.day = AddStandardUnit("calendar:time:day", "day", u.s, 86400);
        u.rad = AddStandardUnit("si:angle:rad", "rad", 0, 1);
        u.deg = AddStandardUnit("si:angle:deg", "deg", u.rad, std::numbers::pi / 180);
        u.turn = AddStandardUnit("si:angle:turn", "turn", u.rad, 2 * std::numbers::pi);
        u.date = AddStandardUnit("calendar:datetime:DateTime", "date", 0, 1);
        return u;
    }();
    return units;
}

int32_t UseCount(uint16_t unit)
{
    return static_cast<int32_t>(vl_CUnitRegistry::Instance().GetUseCount(unit));
}

int32_t TestHandlerIndex()
{
    // Asked of the registry each time: the test support takes out, when a test ends, the
    // handlers it registered, so a number kept from an earlier test may name no handler.
    vl_CExtPtrHandlerRegistry& registry = vl_CExtPtrHandlerRegistry::Get();
    // Index 0 means that no handler has this code.
    if (const int32_t index = registry.GetIndex(kTestObjectCode); index != 0)
        return index;
    return registry.Add(std::make_unique<CTestHandler>());
}

int32_t LiveTestObjects()
{
    return gLiveObjects;
}

void* MakeTestObject(int32_t value)
{
    // Registers the handler if needed, so that the new object has one to release it.
    TestHandlerIndex();
    ++gLiveObjects;
    return new int32_t(value);
}

int32_t TestObjectValue(const void* object)
{
    return *static_cast<const int32_t*>(object);
}

vl_SStackElement Element(const vl_CDataElement& cell)
{
    vl_SStackElement element;
    element.mValue = cell;
    return element;
}

std::vector<uint8_t> WriteBytes(const vl_CDataElement& cell, bool bigEndian)
{
    qel_CDequeSink sink;
    // The second argument asks for byte swapping. With bigEndian true, a little-endian machine
    // gives true == true, a swap, and a big-endian one true == false, no swap. The output order
    // thus follows bigEndian on both.
    qel_CWriteStream stream(sink, bigEndian == (std::endian::native == std::endian::little));
    cell.Write(stream);
    std::vector<uint8_t> bytes(static_cast<size_t>(sink.GetLength()));
    sink.SetPosition(0);
    sink.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

vl_CDataElement ReadBytes(const std::vector<uint8_t>& bytes, bool bigEndian, size_t* consumed)
{
    qel_CDequeSink sink;
    sink.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    sink.SetPosition(0);
    qel_CReadStream stream(sink, bigEndian == (std::endian::native == std::endian::little));
    vl_CDataElement cell;
    cell.Read(stream);
    // Set after Read returns, so it keeps its old value if Read throws. A count below bytes.size()
    // means that bytes were left over.
    if (consumed != nullptr)
        *consumed = static_cast<size_t>(sink.GetPosition());
    return cell;
}

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    // Room for a space, two hex digits and the terminating null. The first byte gets no space: 10
    // and 255 give "0A FF".
    char buffer[4];
    for (const uint8_t b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%s%02X", text.empty() ? "" : " ", b);
        text += buffer;
    }
    return text;
}

uint64_t Bits(double x)
{
    // Comparing bits tells 0.0 from -0.0 and one NaN pattern from another, which == cannot do.
    return std::bit_cast<uint64_t>(x);
}

} // namespace vl_FormulaTest
