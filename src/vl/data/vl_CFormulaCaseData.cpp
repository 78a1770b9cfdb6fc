// vl_CFormulaCaseData: lazy computation, structure and the 'FrCA' layer.
#include "vl_CFormulaCaseData.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CUnitRegistry.h"

#include <algorithm>
#include <string>
#include <utility>

vl_CFormulaCaseData::vl_CFormulaCaseData() : mFormula(std::make_unique<vl_CFormula>()) {}

vl_CFormulaCaseData::vl_CFormulaCaseData(int32_t count) : vl_CFormulaCaseData()
{
    InsertCases(0, count);
}

vl_CFormulaCaseData::~vl_CFormulaCaseData() = default;

std::unique_ptr<vl_CHomoCaseData> vl_CFormulaCaseData::Clone() const
{
    auto copy = std::make_unique<vl_CFormulaCaseData>(GetCaseCount());
    copy->mFormula = std::make_unique<vl_CFormula>(*mFormula);
    return copy;
}

void vl_CFormulaCaseData::SetFormula(std::unique_ptr<vl_CFormula> formula)
{
    mFormula = formula ? std::move(formula) : std::make_unique<vl_CFormula>();
    mFormula->PrepareForEvaluation();
    InvalidateAllValues();
}

void vl_CFormulaCaseData::SetNamespace(std::unique_ptr<vl_CNamespace> ns)
{
    mFormula->SetNamespace(std::move(ns));
    mFormula->PrepareForEvaluation();
    InvalidateAllValues();
}

bool vl_CFormulaCaseData::HasEvaluableFormula() const { return !mFormula->IsEmpty(); }

void vl_CFormulaCaseData::CheckValues()
{
    for (const SCell& cell : mCells)
        static_cast<void>(cell.value.GetReal());
}

void vl_CFormulaCaseData::UpdateValue(int32_t evaluationCase, int32_t i)
{
    if (!At(i).stale)
        return;
    vl_CDataElement result;
    if (HasEvaluableFormula())
        mFormula->EvaluateTo(result, evaluationCase);
    // The evaluation may have reached this column again (a formula that reads its own
    // attribute) and changed its cells; the index is looked up afresh.
    SCell& cell = At(i);
    cell.value = std::move(result);
    cell.stale = false;
}

void vl_CFormulaCaseData::InvalidateValues(int32_t first, int32_t count)
{
    CheckRange(first, count);
    for (int32_t i = first; i < first + count; ++i)
        mCells[static_cast<size_t>(i)].stale = true;
}

void vl_CFormulaCaseData::InvalidateAllValues()
{
    for (SCell& cell : mCells)
        cell.stale = true;
}

double vl_CFormulaCaseData::GetRealInUnit(int32_t i, uint16_t unit) const
{
    const vl_CDataElement& value = At(i).value;
    const uint16_t from = value.GetUnit();
    if (from == 0)
        return value.GetReal();
    return vl_CUnitRegistry::Instance().ConvertValue(from, unit, value.GetReal());
}

void vl_CFormulaCaseData::SetMissing(int32_t i) { CheckIndex(i); }
void vl_CFormulaCaseData::SetReal(int32_t i, double /*x*/) { CheckIndex(i); }
void vl_CFormulaCaseData::SetUnit(int32_t i, uint16_t /*unit*/) { CheckIndex(i); }
void vl_CFormulaCaseData::SetString(int32_t i, const qel_CString& /*text*/) { CheckIndex(i); }

void vl_CFormulaCaseData::SetValue(int32_t i, const vl_CDataElement& value)
{
    SCell& cell = At(i);
    cell.value = value;
    cell.stale = false;
}

void vl_CFormulaCaseData::InsertCases(int32_t at, int32_t count)
{
    CheckCount(count);
    at = std::clamp(at, 0, GetCaseCount());
    mCells.insert(mCells.begin() + at, static_cast<size_t>(count), SCell());
}

void vl_CFormulaCaseData::RemoveCases(int32_t first, int32_t count)
{
    CheckRange(first, count);
    mCells.erase(mCells.begin() + first, mCells.begin() + first + count);
}

void vl_CFormulaCaseData::MoveCases(int32_t first, int32_t middle, int32_t last)
{
    CheckRotation(first, middle, last);
    std::rotate(mCells.begin() + first, mCells.begin() + middle, mCells.begin() + last);
}

void vl_CFormulaCaseData::SwapCases(int32_t i, int32_t j)
{
    std::swap(At(i), At(j));
}

namespace {
// Storage mode 1 (documents, duplicates, undo state) writes the formula without values.
bool WritesValues() { return vl_CHomoCaseData::GetStorageMode() != 1; }
} // namespace

int32_t vl_CFormulaCaseData::GetLayerSize() const
{
    int64_t size = 12 + int64_t{mFormula->GetStreamSize()};
    if (WritesValues())
        for (const SCell& cell : mCells)
            size += cell.value.GetStreamSize();
    if (size > INT32_MAX)
        throw qel_XOverflowError("vl_CFormulaCaseData: " + std::to_string(size) + " bytes of values");
    return static_cast<int32_t>(size);
}

void vl_CFormulaCaseData::WriteLayer(qel_CWriteStream& stream) const
{
    WriteLayerHead(stream, GetCaseCount());
    mFormula->WriteTo(stream);
    const bool values = WritesValues();
    stream.WriteInt32(values ? GetCaseCount() : 0);
    if (values)
        for (const SCell& cell : mCells)
            cell.value.Write(stream);
}

void vl_CFormulaCaseData::ReadLayer(qel_CReadStream& stream)
{
    mFormula->MakeEmpty();
    mCells.clear();
    static_cast<void>(stream.ReadInt32()); // the format, always 0
    const int32_t count = stream.ReadInt32();
    if (count < 0)
        throw qel_XFormatError("vl_CFormulaCaseData 'FrCA': negative case count " + std::to_string(count));
    mFormula->ReadFrom(stream);
    const int32_t valueCount = stream.ReadInt32();
    if (valueCount < 0)
        throw qel_XFormatError("vl_CFormulaCaseData 'FrCA': negative value count " + std::to_string(valueCount));
    const int32_t stored = std::min(valueCount, count);
    // A cell is at least its 16-bit type word.
    stream.CheckCount(stored, 2, "vl_CFormulaCaseData 'FrCA': value count");
    if (stored < count && count > kMaxUnstoredCases)
        throw qel_XFormatError("vl_CFormulaCaseData 'FrCA': case count " + std::to_string(count) + " with only " +
                               std::to_string(stored) + " stored values");
    mCells.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < stored; ++i) {
        SCell& cell = mCells[static_cast<size_t>(i)];
        cell.value.Read(stream);
        cell.stale = false;
    }
}
