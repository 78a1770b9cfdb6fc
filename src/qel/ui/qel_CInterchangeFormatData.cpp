/*
 * A holder keeps the bytes it was made from apart from its current data. Releasing a plain holder
 * clears just the current pointer and size, while a handle holder also gives up its block. The
 * Make functions check sizes before allocating, and the text and copy variants build on the plain
 * one.
 */
#include "qel_CInterchangeFormatData.h"

#include "qel_Exceptions.h"
#include "qel_UInterchangeFormats.h"

#include <cstring>
#include <string>
#include <utility>

// Members are initialised in the order the class declares them: mCreationBytes reads the buffer
// before it is moved into mBuffer, and mData reads mBuffer afterwards. Reordering the declarations
// could leave either pointer null.
qel_CInterchangeFormatData::qel_CInterchangeFormatData(qel_FourCC code, std::unique_ptr<uint8_t[]> buffer,
                                                       int32_t size)
    : mCreationBytes(buffer.get()), mCreationSize(size), mCode(code), mBuffer(std::move(buffer)),
      mData(mBuffer.get()), mSize(size)
{
}

qel_CInterchangeFormatData::qel_CInterchangeFormatData(qel_FourCC code) : mCode(code) {}

qel_CInterchangeFormatData::~qel_CInterchangeFormatData() = default;

void qel_CInterchangeFormatData::GetCreationBytes(const void*& bytes, int32_t& size) const
{
    bytes = mCreationBytes;
    size = mCreationSize;
}

void qel_CInterchangeFormatData::TakeCreationBytes(const void*& bytes, int32_t& size)
{
    // The pointer must be fetched before Release, since an override may let go of the data.
    GetCreationBytes(bytes, size);
    Release();
}

void qel_CInterchangeFormatData::Release()
{
    mData = nullptr;
    mSize = 0;
}

void qel_CInterchangeFormatData::SetCurrentData(void* data, int32_t size)
{
    // The pointer is only stored; whoever calls this keeps the bytes alive.
    mData = data;
    mSize = size;
}

namespace {

void CheckBlockSize(int64_t size, qel_FourCC code)
{
    // The sign is tested first, because the unsigned cast below would turn -1 into a huge size and
    // report the wrong error.
    if (size < 0)
        throw qel_XFormatError("The '" + qel_FourCharText(code) + "' data was given a negative size ("
                               + std::to_string(size) + ").");
    if (static_cast<uint64_t>(size) > qel_CHandleHolder::kMaxBlockSize)
        throw qel_XMemoryError("The '" + qel_FourCharText(code) + "' data of " + std::to_string(size)
                               + " bytes is larger than the " + std::to_string(qel_CHandleHolder::kMaxBlockSize)
                               + " bytes that can be held.");
}

} // namespace

// Memory here never moves behind its owner's back, so the block needs no locking while the
// holder uses it: the current data is simply the block's bytes.
qel_CHandleFormatData::qel_CHandleFormatData(qel_FourCC code, qel_CHandleHolder::Block block)
    : qel_CInterchangeFormatData(code)
{
    CheckBlockSize(static_cast<int64_t>(block.size()), code);
    mHandle.SetHandle(std::move(block));
    // The address is taken from mHandle once it owns the block, since the parameter has been moved
    // from.
    SetCurrentData(mHandle.GetBytes(), static_cast<int32_t>(mHandle.GetHandleSizeOrZero()));
}

qel_CHandleFormatData::~qel_CHandleFormatData() = default;

void qel_CHandleFormatData::Release()
{
    // The block taken out is dropped here. The base call then clears the pointer, which would
    // otherwise refer to freed bytes.
    mHandle.TakeHandle();
    qel_CInterchangeFormatData::Release();
}

std::unique_ptr<qel_CInterchangeFormatData> MakeFormatData(qel_FourCC code, int32_t size)
{
    CheckBlockSize(size, code);
    // A size of 0 still gives a non-null pointer, so an empty plain holder differs from a released
    // one.
    auto buffer = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
    return std::make_unique<qel_CInterchangeFormatData>(code, std::move(buffer), size);
}

std::unique_ptr<qel_CInterchangeFormatData> MakeFormatDataCopy(qel_FourCC code, const void* bytes, int32_t size)
{
    auto holder = MakeFormatData(code, size);
    // memcpy must not be given a null pointer, even for 0 bytes.
    if (size > 0)
        std::memcpy(holder->GetData(), bytes, static_cast<size_t>(size));
    return holder;
}

std::unique_ptr<qel_CInterchangeFormatData> MakeTextFormatData(std::string_view text)
{
    // Checked before narrowing: a text of 4294967297 bytes would otherwise become size 1 and be
    // cut to one byte without an error.
    if (text.size() > qel_CHandleHolder::kMaxBlockSize)
        CheckBlockSize(static_cast<int64_t>(text.size()), qel_UInterchangeFormats::kTextFormat);
    return MakeFormatDataCopy(qel_UInterchangeFormats::kTextFormat, text.data(), static_cast<int32_t>(text.size()));
}

std::unique_ptr<qel_CInterchangeFormatData> MakeHandleFormatData(qel_FourCC code, qel_CHandleHolder::Block block)
{
    return std::make_unique<qel_CHandleFormatData>(code, std::move(block));
}
