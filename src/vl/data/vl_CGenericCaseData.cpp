/*
 * Implements block reading, checking and streaming for a column of value cells and a column of
 * strings. In both, GetLayerSize must add up the same bytes that WriteLayer puts out, and
 * ReadLayer replaces the old contents with as many cases as the layer head gives. The string
 * column answers questions about numbers and units with constants, but still checks the index
 * first.
 */
#include "vl_CGenericCaseData.h"

#include "qel_CReadAhead.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ULargeBlocks.h"
#include "vl_CCaseIterator.h"
#include "vl_EngineConstants.h"
#include "vl_UNumberBlocks.h"

#include <string>

namespace {
// Sizes are summed in 64 bits because many small values can together pass the 32-bit limit. A
// total of 2147483647 is still returned, and one byte more throws instead of wrapping to a
// negative size.
int32_t CheckedLayerSize(int64_t size, const char* what)
{
    if (size > INT32_MAX)
        throw qel_XOverflowError(std::string(what) + ": " + std::to_string(size) + " bytes of values");
    return static_cast<int32_t>(size);
}
} // namespace

// --- vl_CGenericCaseData

std::unique_ptr<vl_CCaseIterator> vl_CGenericCaseData::NewCaseIterator() const
{
    return std::make_unique<vl_CGenericCaseIterator>(mValues);
}

bool vl_CGenericCaseData::ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const
{
    // The check comes before the pointer is formed, since first is added to the data pointer
    // without any test of its own.
    CheckRange(first, count);
    return vl_UNumberBlocks::ReadPlainCells(mValues.data() + first, count, numbers);
}

void vl_CGenericCaseData::CheckValues()
{
    qel_CString text;
    for (const vl_CDataElement& cell : mValues) {
        static_cast<void>(cell.GetReal());
        cell.GetString(text);
    }
}

int32_t vl_CGenericCaseData::GetLayerSize() const
{
    // The 8 bytes are the layer head, the format and the count, so a column without cases has a
    // layer of 8 bytes.
    int64_t size = 8;
    for (const vl_CDataElement& cell : mValues)
        size += cell.GetStreamSize();
    return CheckedLayerSize(size, "vl_CGenericCaseData");
}

void vl_CGenericCaseData::WriteLayer(qel_CWriteStream& stream) const
{
    WriteLayerHead(stream, GetCaseCount());
    for (const vl_CDataElement& cell : mValues)
        cell.Write(stream);
}

void vl_CGenericCaseData::ReadLayer(qel_CReadStream& stream)
{
    // Clearing first makes the later resize create every cell anew; otherwise old values would
    // survive in a layer that holds none.
    mValues.clear();
    bool readValues = false;
    // A cell is at least its 16-bit type word.
    const int32_t count = ReadLayerHead(stream, 2, readValues);
    // The column has its full case count before any cell is read, so if a read throws, the cells
    // not yet reached are empty and the count still stands.
    mValues.resize(static_cast<size_t>(count));
    if (!readValues)
        return;
    for (vl_CDataElement& cell : mValues)
        cell.Read(stream);
}

// --- vl_CStringCaseData

std::unique_ptr<vl_CCaseIterator> vl_CStringCaseData::NewCaseIterator() const
{
    return std::make_unique<vl_CStringCaseIterator>(mValues);
}

bool vl_CStringCaseData::IsMissing(int32_t i) const
{
    // The answer is the same for every case, but an index outside the column must still be caught
    // here.
    CheckIndex(i);
    return false;
}

bool vl_CStringCaseData::IsNumeric(int32_t i) const
{
    CheckIndex(i);
    return false;
}

bool vl_CStringCaseData::IsString(int32_t i) const
{
    CheckIndex(i);
    return true;
}

bool vl_CStringCaseData::IsTypeSix(int32_t i) const
{
    CheckIndex(i);
    return false;
}

bool vl_CStringCaseData::IsExternalPointer(int32_t i) const
{
    CheckIndex(i);
    return false;
}

bool vl_CStringCaseData::IsExternalPointerOfType(int32_t i, qel_FourCC /*handler*/) const
{
    CheckIndex(i);
    return false;
}

bool vl_CStringCaseData::HasUnit(int32_t i) const
{
    CheckIndex(i);
    return false;
}

double vl_CStringCaseData::GetReal(int32_t i) const
{
    CheckIndex(i);
    return kMissingReal;
}

uint16_t vl_CStringCaseData::GetUnit(int32_t i, uint16_t& unit) const
{
    CheckIndex(i);
    return unit = 0;
}

double vl_CStringCaseData::GetRealInUnit(int32_t i, uint16_t /*unit*/) const
{
    // GetReal does the index check, and the unit makes no difference because the result is the
    // missing number anyway.
    return GetReal(i);
}

void vl_CStringCaseData::SetReal(int32_t i, double /*x*/)
{
    CheckIndex(i);
}

void vl_CStringCaseData::SetUnit(int32_t i, uint16_t /*unit*/)
{
    CheckIndex(i);
}

void vl_CStringCaseData::SetValue(int32_t i, const vl_CDataElement& value)
{
    // The reference is the stored string itself, so the text is written straight into the column.
    // A number cell is not turned into text: storing 5 leaves an empty string.
    qel_CString& text = At(i);
    if (value.IsString())
        value.GetString(text);
    else
        text.clear();
}

int32_t vl_CStringCaseData::GetLayerSize() const
{
    int64_t size = 8;
    for (const qel_CString& text : mValues)
        size += text.GetStreamedSize();
    return CheckedLayerSize(size, "vl_CStringCaseData");
}

void vl_CStringCaseData::WriteLayer(qel_CWriteStream& stream) const
{
    WriteLayerHead(stream, GetCaseCount());
    for (const qel_CString& text : mValues)
        text.WriteToStream(stream);
}

void vl_CStringCaseData::ReadLayer(qel_CReadStream& stream)
{
    mValues.clear();
    bool readValues = false;
    // A string is at least its length byte.
    const int32_t count = ReadLayerHead(stream, 1, readValues);
    if (!readValues) {
        // A layer without values still sets the case count, with an empty string for each case.
        mValues.resize(static_cast<size_t>(count));
        return;
    }
    // Each string is made once, in place, as it is read. A string that fails leaves the
    // cases after it empty, as a column of that many cases whose strings were read in turn.
    qel_ULargeBlocks::Reserve(mValues, static_cast<size_t>(count));
    try {
        qel_CReadAhead(stream).ReadStrings(count, mValues);
    } catch (...) {
        // Restores the promised case count before the error goes on: with a count of 5 and two
        // strings held when the read fails, three empty ones are added.
        mValues.resize(static_cast<size_t>(count));
        throw;
    }
}
