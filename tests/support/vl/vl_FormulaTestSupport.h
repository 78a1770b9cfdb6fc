// Shared fixtures of the formula tests: the texts the cells show, a set of units, an
// external-object handler, and byte helpers for stream tests.
#pragma once

#include "vl_CDataElement.h"
#include "vl_TestCells.h"
#include "vl_CExtPtrHandlerRegistry.h"
#include "vl_CUnitRegistry.h"
#include "vl_FormulaResults.h"

#include "qel_CDequeSink.h"
#include "qel_CReadStream.h"
#include "qel_CResourceFile.h"
#include "qel_CWriteStream.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace vl_FormulaTest {

// Installs the true and false words and the error texts as the application's resources for
// the whole test program, before any cell reads them.
void InstallTexts();

// The units the tests use, registered once in the program's registry, whose helper reads
// the text "kmx" as 1000 m (a scaled unit) and everything else as a simple name: lengths m (root), km (1000 m), cm (0.01 m);
// times s (root), h (3600 s), day ("calendar:time:day", 86400 s); angles rad
// ("si:angle:rad", root), deg (π/180 rad), turn (2π rad); the date-time unit
// ("calendar:datetime:DateTime", root, symbol "date").
struct SUnits {
    uint16_t m, km, cm, s, h, day, rad, deg, turn, date;
};
const SUnits& Units();
int32_t UseCount(uint16_t unit);

// An external object for tests: a heap int32 under the code 'Test', written as its int32.
inline constexpr qel_FourCC kTestObjectCode = qel_FourChar("Test");
int32_t TestHandlerIndex();
// The number of test objects alive.
int32_t LiveTestObjects();
void* MakeTestObject(int32_t value);
int32_t TestObjectValue(const void* object);

// Cells with the value and unit given.
using vl_TestSupport::Boolean;
using vl_TestSupport::Integer;
using vl_TestSupport::Real;
using vl_TestSupport::Text;
vl_SStackElement Element(const vl_CDataElement& cell);

// The bytes Write produces, in big-endian order (swap) or the machine's.
std::vector<uint8_t> WriteBytes(const vl_CDataElement& cell, bool bigEndian = true);
// A cell read from the bytes; throws what Read throws.
vl_CDataElement ReadBytes(const std::vector<uint8_t>& bytes, bool bigEndian = true, size_t* consumed = nullptr);
std::string Hex(const std::vector<uint8_t>& bytes);
uint64_t Bits(double x);

} // namespace vl_FormulaTest
