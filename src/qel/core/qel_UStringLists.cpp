#include "qel_UStringLists.h"

#include "qel_CResourceFile.h"
#include "qel_Exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr size_t kBufferStep = 1024;

// An item of exactly two trailing backslashes continues; three or more do not.
bool IsContinued(const char* item, size_t length)
{
    return length >= 3 && item[length - 1] == '\\' && item[length - 2] == '\\' && item[length - 3] != '\\';
}

} // namespace

qel_CStringListReader::qel_CStringListReader(const qel_CResourceFile& file, int16_t listId)
    : mFile(&file), mListId(listId), mBuffer(kBufferStep)
{
}

size_t qel_CStringListReader::ReadRaw(int32_t index, size_t offset)
{
    const std::optional<std::string_view> found = mFile->FindStringListItem(mListId, index);
    if (!found)
        return 0;
    // Items are C strings: a zero byte ends one.
    const std::string_view item = found->substr(0, found->find('\0'));
    const size_t needed = offset + item.size() + 1;
    if (needed > mBuffer.size()) {
        // Grow in whole steps, at once to the size needed: items here are not limited to
        // 255 bytes, and growing one step per retry would copy a long text over and over.
        mBuffer.resize((needed + kBufferStep - 1) / kBufferStep * kBufferStep);
    }
    // An empty item may have no storage at all (a null data pointer).
    if (!item.empty())
        std::memcpy(mBuffer.data() + offset, item.data(), item.size());
    mBuffer[offset + item.size()] = '\0';
    return item.size();
}

qel_CStringListReader OpenStringListReader(const qel_CResourceFile& file, int16_t listId)
{
    return qel_CStringListReader(file, listId);
}

qel_CStringListReader OpenStringListReader(int16_t listId)
{
    return qel_CStringListReader(qel_CResourceFile::Get(), listId);
}

void CloseStringListReader(qel_CStringListReader& reader)
{
    std::vector<char>().swap(reader.mBuffer);
}

bool TryReadStringListItem(qel_CStringListReader& reader, int32_t index, qel_CString& text)
{
    size_t gathered = 0;
    bool complete = false;
    for (int32_t i = index;; ++i) {
        const size_t length = reader.ReadRaw(i, gathered);
        if (length == 0)
            break;
        const bool continued = IsContinued(reader.mBuffer.data() + gathered, length);
        gathered += continued ? length - 2 : length;
        if (!continued || i == std::numeric_limits<int32_t>::max()) {
            complete = !continued;
            break;
        }
    }
    if (gathered == 0)
        text.clear();
    else
        text.assign(reader.mBuffer.data(), gathered);
    return complete;
}

void ReadStringListItem(qel_CStringListReader& reader, int32_t index, qel_CString& text)
{
    if (!TryReadStringListItem(reader, index, text))
        throw qel_XPlatformError(kResourceNotFoundError);
}

void LoadIndexedString(qel_CString& text, int16_t listId, int32_t index)
{
    qel_CStringListReader reader = OpenStringListReader(listId);
    ReadStringListItem(reader, index, text);
}

qel_CString qel_CStringListItem::GetString() const
{
    qel_CStringListReader reader = OpenStringListReader(mListId);
    qel_CString text;
    TryReadStringListItem(reader, mIndex, text);
    return text;
}
