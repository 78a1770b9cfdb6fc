/*
 * Supplies the common parts of case columns: range checks that throw, the head of a column's
 * stream layer, and plain fallbacks built on single-case calls. The checks run before any access,
 * so a bad range ends in an exception that names the cases concerned. The bulk number functions
 * check their range too, but then decline with false or null, which sends the caller back to
 * reading case by case. Storage mode is one setting shared by all columns.
 */
#include "vl_CHomoCaseData.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CCaseIterator.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_UIndexSetWalk.h"
#include "vl_UNumberBlocks.h"

#include <stdexcept>
#include <string>

namespace {
int16_t gStorageMode = 0;
}

std::unique_ptr<vl_CCaseIterator> vl_CHomoCaseData::NewCaseIterator() const
{
    return std::make_unique<vl_CStdCaseIterator>(*this);
}

// The formula is owned by the parameter and so destroyed when the call ends; nothing is kept. The
// same goes for the namespace below.
void vl_CHomoCaseData::SetFormula(std::unique_ptr<vl_CFormula> /*formula*/) {}

void vl_CHomoCaseData::SetNamespace(std::unique_ptr<vl_CNamespace> /*ns*/) {}

void vl_CHomoCaseData::SetStorageMode(int16_t mode)
{
    gStorageMode = mode;
}

int16_t vl_CHomoCaseData::GetStorageMode()
{
    return gStorageMode;
}

void vl_CHomoCaseData::AddCasesWithoutData(int64_t count, const std::string& what)
{
    if (count <= 0)
        return;
    // The total runs on across calls, so many small paddings are limited together and not one by
    // one. The count is added before the test, so a refused request stays included.
    const int64_t total = qel_MStreamable::AddItemsWithoutBytes(count);
    if (total > kMaxCasesWithoutData) {
        throw qel_XFormatError(what + ": " + std::to_string(total) + " cases without stored values in the stream (" +
                               std::to_string(count) + " here), more than the " +
                               std::to_string(kMaxCasesWithoutData) + " allowed");
    }
}

void vl_CHomoCaseData::ThrowRange(const std::string& what) const
{
    throw std::out_of_range("vl_CHomoCaseData '" + qel_FourCharText(GetClassID()) + "': " + what + " outside the " +
                            std::to_string(GetCaseCount()) + " cases");
}

void vl_CHomoCaseData::ThrowIndex(int32_t i) const
{
    ThrowRange("case index " + std::to_string(i));
}

void vl_CHomoCaseData::CheckCount(int32_t count) const
{
    if (count < 0)
        throw std::out_of_range("vl_CHomoCaseData '" + qel_FourCharText(GetClassID()) + "': negative case count " +
                                std::to_string(count));
}

void vl_CHomoCaseData::CheckRange(int32_t first, int32_t count) const
{
    // Comes first so that a negative count gets its own message. The sum below is taken in 64
    // bits: first = 2147483647 with count = 1 would overflow an int32 and could slip past the
    // test.
    CheckCount(count);
    if (first < 0 || int64_t{first} + count > GetCaseCount())
        ThrowRange("cases " + std::to_string(first) + ".." + std::to_string(int64_t{first} + count - 1));
}

bool vl_CHomoCaseData::ReadPlainNumbers(int32_t first, int32_t count, double* /*numbers*/) const
{
    CheckRange(first, count);
    return false;
}

void vl_CHomoCaseData::CheckRotation(int32_t first, int32_t middle, int32_t last) const
{
    // Equal bounds are allowed, so either part of the rotation may be empty.
    if (first < 0 || first > middle || middle > last || last > GetCaseCount())
        ThrowRange("rotation of cases " + std::to_string(first) + ".." + std::to_string(last));
}

void vl_CHomoCaseData::WriteLayerHead(qel_CWriteStream& stream, int32_t count) const
{
    // The leading 0 is the format that ReadLayerHead takes to mean that values follow.
    stream.WriteInt32(0);
    stream.WriteInt32(count);
}

int32_t vl_CHomoCaseData::ReadLayerHead(qel_CReadStream& stream, int32_t bytesPerValue, bool& readValues) const
{
    const int32_t format = stream.ReadInt32();
    const int32_t count = stream.ReadInt32();
    // A positive format tells the caller not to read values. The count is then checked at one byte
    // per case instead of bytesPerValue.
    readValues = format <= 0;
    const std::string what = "vl_CHomoCaseData '" + qel_FourCharText(GetClassID()) + "': case count";
    stream.CheckCount(count, readValues ? bytesPerValue : 1, what);
    return count;
}

void vl_MCaseAttributeAPI::UpdateValues(int32_t evaluationFirst, int32_t first, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        UpdateValue(evaluationFirst + k, first + k);
}

void vl_MCaseAttributeAPI::ReadValues(int32_t first, int32_t count, vl_CDataElement* values) const
{
    // Subtracting count, already known not to be negative, avoids the overflow that first + count
    // could have. Of 10 cases, 4 can be read from first = 6 at the latest.
    if (count < 0 || first < 0 || first > GetCaseCount() - count)
        throw std::out_of_range("vl_MCaseAttributeAPI: cases " + std::to_string(first) + " + " +
                                std::to_string(count) + " of " + std::to_string(GetCaseCount()));
    for (int32_t k = 0; k < count; ++k)
        GetValue(first + k, values[k]);
}

const double* vl_MCaseAttributeAPI::ViewPlainNumbers(int32_t first, int32_t count) const
{
    if (count < 0 || first < 0 || first > GetCaseCount() - count)
        throw std::out_of_range("vl_MCaseAttributeAPI: cases " + std::to_string(first) + " + " +
                                std::to_string(count) + " of " + std::to_string(GetCaseCount()));
    // Null means that there is no array to look into, not that the cases are missing.
    return nullptr;
}

const double* vl_MCaseAttributeAPI::ViewNumbersWithoutNaN(int32_t first, int32_t count) const
{
    const double* numbers = ViewPlainNumbers(first, count);
    // Null covers both no view and a view with a NaN in it; a caller cannot tell them apart and
    // has to read the values another way.
    return numbers != nullptr && !vl_UNumberBlocks::AnyNaN(numbers, count) ? numbers : nullptr;
}

bool vl_MCaseAttributeAPI::ReadPlainNumbers(int32_t first, int32_t count, double* /*numbers*/) const
{
    if (count < 0 || first < 0 || first > GetCaseCount() - count)
        throw std::out_of_range("vl_MCaseAttributeAPI: cases " + std::to_string(first) + " + " +
                                std::to_string(count) + " of " + std::to_string(GetCaseCount()));
    return false;
}

void vl_MCaseAttributeAPI::RemoveCasesInSet(const qel_CIndexSet& set)
{
    // Runs have to be removed from the highest down, as each removal shifts the cases above it:
    // for {1, 2, 5}, taking out 1 and 2 first would move case 5 to index 3.
    vl_UIndexSetWalk::ForEachRun(set, true, [&](int32_t first, int32_t count) { RemoveCases(first, count); });
}
