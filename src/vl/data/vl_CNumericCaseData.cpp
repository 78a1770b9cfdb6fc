#include "vl_CNumericCaseData.h"

#include "qel_CReadStream.h"
#include "qel_Exceptions.h"
#include "qel_CWriteStream.h"
#include "qel_ULargeBlocks.h"
#include "vl_CDataElement.h"
#include "vl_CUnitRegistry.h"
#include "vl_UNumberBlocks.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

// --- vl_CNumericCaseData

vl_CNumericCaseData::vl_CNumericCaseData(const vl_CNumericCaseData& other) : vl_CHomoCaseData(other)
{
    SetColumnUnit(other.mUnit);
}

vl_CNumericCaseData::~vl_CNumericCaseData()
{
    SetColumnUnit(0);
}

void vl_CNumericCaseData::SetColumnUnit(uint16_t unit)
{
    if (unit == mUnit)
        return;
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    registry.AddUnitRef(unit);
    registry.ReleaseUnitRef(mUnit);
    mUnit = unit;
}

bool vl_CNumericCaseData::IsString(int32_t i) const
{
    CheckIndex(i);
    return false;
}

bool vl_CNumericCaseData::IsTypeSix(int32_t i) const
{
    CheckIndex(i);
    return false;
}

bool vl_CNumericCaseData::IsExternalPointer(int32_t i) const
{
    CheckIndex(i);
    return false;
}

bool vl_CNumericCaseData::IsExternalPointerOfType(int32_t i, qel_FourCC /*handler*/) const
{
    CheckIndex(i);
    return false;
}

bool vl_CNumericCaseData::HasUnit(int32_t i) const
{
    CheckIndex(i);
    return mUnit != 0;
}

uint16_t vl_CNumericCaseData::GetUnit(int32_t i, uint16_t& unit) const
{
    CheckIndex(i);
    unit = mUnit;
    return mUnit;
}

double vl_CNumericCaseData::GetRealInUnit(int32_t i, uint16_t unit) const
{
    const double x = GetReal(i);
    if (mUnit == 0 || unit == mUnit)
        return x;
    return vl_CUnitRegistry::Instance().ConvertValue(mUnit, unit, x);
}

void vl_CNumericCaseData::GetString(int32_t i, qel_CString& /*text*/) const
{
    CheckIndex(i);
}

void vl_CNumericCaseData::GetValue(int32_t i, vl_CDataElement& value) const
{
    // A missing number is the empty value, as in a column of cells: a cleared cell reads
    // back empty, and formulas and aggregates pass over it instead of meeting a NaN.
    if (IsMissing(i)) {
        value.Clear();
        return;
    }
    value.SetReal(GetReal(i));
    value.SetUnit(mUnit);
}

void vl_CNumericCaseData::SetUnit(int32_t i, uint16_t /*unit*/)
{
    CheckIndex(i);
}

void vl_CNumericCaseData::SetString(int32_t i, const qel_CString& /*text*/)
{
    CheckIndex(i);
}

bool vl_CNumericCaseData::NumberForColumn(const vl_CDataElement& value, double& x, uint16_t& unit) const
{
    x = value.GetReal();
    unit = mUnit;
    const uint16_t cellUnit = value.GetUnit();
    if (cellUnit == 0 || cellUnit == mUnit)
        return true;
    if (mUnit == 0) {
        unit = cellUnit;
        return true;
    }
    // A number in another unit is stored in the column's unit; storing it unconverted would
    // change its quantity.
    return vl_CUnitRegistry::Instance().ConvertValueInPlace(cellUnit, mUnit, x);
}

void vl_CNumericCaseData::SetValue(int32_t i, const vl_CDataElement& value)
{
    CheckIndex(i);
    if (!value.IsNumeric()) {
        SetMissing(i);
        return;
    }
    double x = 0;
    uint16_t unit = 0;
    NumberForColumn(value, x, unit);
    SetColumnUnit(unit);
    SetReal(i, x);
}

bool vl_CNumericCaseData::CanStoreString(const qel_CString& /*text*/) const
{
    return false;
}

bool vl_CNumericCaseData::CanStoreValue(const vl_CDataElement& value) const
{
    if (value.IsEmpty())
        return true;
    if (!value.IsNumeric())
        return false;
    double x = 0;
    uint16_t unit = 0;
    return NumberForColumn(value, x, unit) && CanStoreReal(x);
}

void vl_CNumericCaseData::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt16(vl_CUnitRegistry::Instance().MapUnitForWrite(mUnit));
}

void vl_CNumericCaseData::ReadLayer(qel_CReadStream& stream)
{
    SetColumnUnit(vl_CUnitRegistry::Instance().MapUnitForRead(stream.ReadUInt16()));
}

// --- vl_LNumericCaseData

namespace {

// The integer that SetReal stores for x: rounded half away from zero, the marker for NaN
// and for numbers outside the 32-bit range.
int32_t RoundToInt32(double x)
{
    if (std::isnan(x))
        return kMissingInteger;
    const double r = std::round(x);
    if (r < INT32_MIN || r > INT32_MAX)
        return kMissingInteger;
    return static_cast<int32_t>(r);
}

// Whether x is an integer of the 32-bit range.
bool IsInt32(double x)
{
    return x >= INT32_MIN && x <= INT32_MAX && std::trunc(x) == x;
}

template <class T>
T ReadElement(qel_CReadStream& stream)
{
    if constexpr (std::is_same_v<T, int32_t>)
        return stream.ReadInt32();
    else if constexpr (std::is_same_v<T, int16_t>)
        return stream.ReadInt16();
    else if constexpr (std::is_same_v<T, double>)
        return stream.ReadDouble();
    else
        return stream.ReadFloat();
}

// Values go through the stream in blocks: one sink call per block instead of one per
// value (a document of 10^7 values spent most of its save in the per-value calls). The
// bytes are those of the single writes, in the stream's byte order.
constexpr size_t kBlockValues = 1024;

// Reads take larger pieces straight into the values when the stream holds them: a
// document of 10^7 values spent much of its open copying and turning 8 KB blocks.
constexpr size_t kReadChunkValues = 64 * 1024;

// Reverses the bytes of each of the count values of size sizeof(T) at bytes.
template <class T>
void SwapBlock(unsigned char* bytes, size_t count)
{
    if constexpr (sizeof(T) == 8) {
        for (size_t i = 0; i < count; ++i) {
            uint64_t v;
            std::memcpy(&v, bytes + i * 8, 8);
            v = __builtin_bswap64(v);
            std::memcpy(bytes + i * 8, &v, 8);
        }
    } else if constexpr (sizeof(T) == 4) {
        for (size_t i = 0; i < count; ++i) {
            uint32_t v;
            std::memcpy(&v, bytes + i * 4, 4);
            v = __builtin_bswap32(v);
            std::memcpy(bytes + i * 4, &v, 4);
        }
    } else {
        for (size_t i = 0; i < count; ++i)
            std::reverse(bytes + i * sizeof(T), bytes + (i + 1) * sizeof(T));
    }
}

// The count values at from into bytes, each with its bytes reversed: one pass, where a copy
// and then a swap in place went over the block twice.
template <class T>
void CopySwapped(const T* from, unsigned char* bytes, size_t count)
{
    if constexpr (sizeof(T) == 8) {
        for (size_t i = 0; i < count; ++i) {
            uint64_t v;
            std::memcpy(&v, from + i, 8);
            v = __builtin_bswap64(v);
            std::memcpy(bytes + i * 8, &v, 8);
        }
    } else {
        std::memcpy(bytes, from, count * sizeof(T));
        SwapBlock<T>(bytes, count);
    }
}

template <class T>
void WriteElements(qel_CWriteStream& stream, const std::vector<T>& values)
{
    std::array<unsigned char, kBlockValues * sizeof(T)> block;
    for (size_t first = 0; first < values.size(); first += kBlockValues) {
        const size_t count = std::min(kBlockValues, values.size() - first);
        if (stream.SwapsBytes())
            CopySwapped<T>(values.data() + first, block.data(), count);
        else
            std::memcpy(block.data(), values.data() + first, count * sizeof(T));
        stream.WriteBytes(block.data(), static_cast<int32_t>(count * sizeof(T)));
    }
}

// Reads whole pieces while the stream says they are there (a large one, else a block);
// the rest value by value, so a stream cut inside the values keeps every value before the
// cut, as single reads do.
template <class T>
void ReadElements(qel_CReadStream& stream, std::vector<T>& values)
{
    static_assert(std::is_trivially_copyable_v<T>);
    size_t first = 0;
    while (first < values.size()) {
        const int32_t left = stream.GetBytesLeft();
        if (left == qel_CSink::kUnknownCount)
            break;
        size_t count = std::min(kReadChunkValues, values.size() - first);
        if (static_cast<size_t>(left) < count * sizeof(T))
            count = std::min(kBlockValues, values.size() - first);
        if (static_cast<size_t>(left) < count * sizeof(T))
            break;
        auto* bytes = reinterpret_cast<unsigned char*>(values.data() + first);
        stream.ReadBytes(bytes, static_cast<int32_t>(count * sizeof(T)));
        if (stream.SwapsBytes())
            SwapBlock<T>(bytes, count);
        first += count;
    }
    for (; first < values.size(); ++first)
        values[first] = ReadElement<T>(stream);
}

} // namespace

template <class T>
std::unique_ptr<vl_CCaseIterator> vl_LNumericCaseData<T>::NewCaseIterator() const
{
    return NewNumericIterator();
}

template <class T>
std::unique_ptr<vl_LNumericCaseIterator<T>> vl_LNumericCaseData<T>::NewNumericIterator() const
{
    return std::make_unique<vl_LNumericCaseIterator<T>>(*this, mValues);
}

template <class T>
bool vl_LNumericCaseData<T>::CanStoreReal(double x) const
{
    if constexpr (std::is_same_v<T, int32_t>) {
        return IsInt32(x) && x != kMissingInteger;
    } else if constexpr (std::is_same_v<T, int16_t>) {
        // The 16-bit column keeps the low 16 bits of the 32-bit integer.
        if (!IsInt32(x))
            return false;
        const auto low = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(x) & 0xFFFF));
        return low == x && low != INT16_MIN;
    } else if constexpr (std::is_same_v<T, double>) {
        return !std::isnan(x);
    } else {
        if (std::isnan(x) || (std::isfinite(x) && std::fabs(x) > FLT_MAX))
            return false;
        return static_cast<double>(static_cast<float>(x)) == x;
    }
}

template <class T>
bool vl_LNumericCaseData<T>::IsMissing(int32_t i) const
{
    return vl_LNumericTraits<T>::IsMissing(At(i));
}

template <class T>
bool vl_LNumericCaseData<T>::IsNumeric(int32_t i) const
{
    return !IsMissing(i);
}

template <class T>
double vl_LNumericCaseData<T>::GetReal(int32_t i) const
{
    return vl_LNumericTraits<T>::ToReal(At(i));
}

template <class T>
void vl_LNumericCaseData<T>::ReadValues(int32_t first, int32_t count, vl_CDataElement* values) const
{
    this->CheckRange(first, count);
    const uint16_t unit = this->GetColumnUnit();
    const T* stored = mValues.data() + first;
    for (int32_t k = 0; k < count; ++k) {
        if (vl_LNumericTraits<T>::IsMissing(stored[k])) {
            values[k].Clear();
            continue;
        }
        values[k].SetReal(vl_LNumericTraits<T>::ToReal(stored[k]));
        values[k].SetUnit(unit);
    }
}

template <class T>
bool vl_LNumericCaseData<T>::ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const
{
    this->CheckRange(first, count);
    if (this->GetColumnUnit() != 0)
        return false;
    const T* stored = mValues.data() + first;
    // Doubles are copied and tested in one vector pass.
    if constexpr (std::is_same_v<T, double>)
        return !vl_UNumberBlocks::CopyAndFindNaN(stored, numbers, count);
    // The copy first, then one test over the copy: both loops run in vector steps.
    for (int32_t k = 0; k < count; ++k)
        numbers[k] = vl_LNumericTraits<T>::ToReal(stored[k]);
    return !vl_UNumberBlocks::AnyNaN(numbers, count);
}

template <class T>
const double* vl_LNumericCaseData<T>::ViewPlainNumbers(int32_t first, int32_t count) const
{
    this->CheckRange(first, count);
    if constexpr (std::is_same_v<T, double>) {
        if (this->GetColumnUnit() == 0)
            return mValues.data() + first;
    }
    return nullptr;
}

template <class T>
const double* vl_LNumericCaseData<T>::ViewNumbersWithoutNaN(int32_t first, int32_t count) const
{
    const double* numbers = ViewPlainNumbers(first, count);
    if constexpr (std::is_same_v<T, double>) {
        if (numbers == nullptr || count == 0)
            return numbers;
        const auto chunks = static_cast<size_t>((this->GetCaseCount() + kChunkCases - 1) / kChunkCases);
        if (mChunksArrangement != this->mArrangement || mChunksWithoutNaN.size() != chunks) {
            mChunksWithoutNaN.assign(chunks, 0);
            mChunksArrangement = this->mArrangement;
        }
        const int32_t last = first + count - 1;
        for (int32_t chunk = first / kChunkCases; chunk <= last / kChunkCases; ++chunk) {
            uint8_t& known = mChunksWithoutNaN[static_cast<size_t>(chunk)];
            if (known != 0)
                continue;
            // The whole chunk is tested once; where it holds a missing value, the range's
            // part of it is tested each time.
            const int32_t from = chunk * kChunkCases;
            const int32_t to = std::min(from + kChunkCases, this->GetCaseCount());
            if (!vl_UNumberBlocks::AnyNaN(mValues.data() + from, to - from)) {
                known = 1;
                continue;
            }
            const int32_t low = std::max(from, first);
            const int32_t high = std::min(to - 1, last);
            if (vl_UNumberBlocks::AnyNaN(mValues.data() + low, high - low + 1))
                return nullptr;
        }
        return numbers;
    } else {
        return numbers != nullptr && !vl_UNumberBlocks::AnyNaN(numbers, count) ? numbers : nullptr;
    }
}

template <class T>
void vl_LNumericCaseData<T>::SetMissing(int32_t i)
{
    At(i) = vl_LNumericTraits<T>::kMissing;
    ForgetChunkOf(i);
}

template <class T>
void vl_LNumericCaseData<T>::SetReal(int32_t i, double x)
{
    T& element = At(i);
    if (std::isnan(x)) {
        element = vl_LNumericTraits<T>::kMissing;
        ForgetChunkOf(i);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        element = RoundToInt32(x);
    } else if constexpr (std::is_same_v<T, int16_t>) {
        const int32_t rounded = RoundToInt32(x);
        element = rounded == kMissingInteger
                      ? vl_LNumericTraits<T>::kMissing
                      : static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(rounded) & 0xFFFF));
    } else if constexpr (std::is_same_v<T, double>) {
        element = x;
    } else {
        element = std::fabs(x) > FLT_MAX && std::isfinite(x) ? std::copysign(HUGE_VALF, static_cast<float>(x))
                                                             : static_cast<float>(x);
    }
}

template <class T>
int32_t vl_LNumericCaseData<T>::GetLayerSize() const
{
    const int64_t size = 8 + int64_t{this->GetCaseCount()} * static_cast<int64_t>(sizeof(T));
    if (size > INT32_MAX)
        throw qel_XOverflowError("vl_LNumericCaseData: " + std::to_string(size) + " bytes of values");
    return static_cast<int32_t>(size);
}

template <class T>
void vl_LNumericCaseData<T>::WriteLayer(qel_CWriteStream& stream) const
{
    this->WriteLayerHead(stream, this->GetCaseCount());
    WriteElements(stream, mValues);
}

template <class T>
void vl_LNumericCaseData<T>::ReadLayer(qel_CReadStream& stream)
{
    mValues.clear();
    mChunksWithoutNaN.clear();
    bool readValues = false;
    const int32_t count = this->ReadLayerHead(stream, static_cast<int32_t>(sizeof(T)), readValues);
    qel_ULargeBlocks::Reserve(mValues, static_cast<size_t>(count));
    mValues.assign(static_cast<size_t>(count), T{});
    if (!readValues)
        return;
    ReadElements(stream, mValues);
}

template class vl_LNumericCaseData<int32_t>;
template class vl_LNumericCaseData<int16_t>;
template class vl_LNumericCaseData<double>;
template class vl_LNumericCaseData<float>;
