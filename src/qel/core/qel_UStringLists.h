// String lists: user-visible texts addressed by (list id, item index from 0).
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <vector>

class qel_CResourceFile;

// Reads items of one string list of a resource file. An item whose text ends in exactly
// two backslashes (and is at least 3 bytes long) continues with the next item; the
// backslashes are dropped. The reader keeps its text buffer between reads: 1024 bytes at
// first, grown in steps of 1024 to fit the longest text read. Refers to the resource file,
// which must outlive it.
class qel_CStringListReader {
public:
    qel_CStringListReader(const qel_CResourceFile& file, int16_t listId);

    const qel_CResourceFile& GetResourceFile() const { return *mFile; }
    int16_t GetListId() const { return mListId; }
    // Bytes the buffer holds now (0 after CloseStringListReader).
    size_t GetCapacity() const { return mBuffer.size(); }

private:
    friend bool TryReadStringListItem(qel_CStringListReader& reader, int32_t index, qel_CString& text);
    friend void CloseStringListReader(qel_CStringListReader& reader);

    // Copies item index, and a zero byte, to offset in the buffer, growing it as needed;
    // returns the item's length, or 0 when it is missing or empty.
    size_t ReadRaw(int32_t index, size_t offset);

    const qel_CResourceFile* mFile;
    int16_t mListId;
    std::vector<char> mBuffer;
};

// A reader over a list of the given resource file, or of the application's.
qel_CStringListReader OpenStringListReader(const qel_CResourceFile& file, int16_t listId);
qel_CStringListReader OpenStringListReader(int16_t listId);
// Frees the reader's buffer; a later read allocates a new one.
void CloseStringListReader(qel_CStringListReader& reader);

// The joined text of item index. False when the item is missing (the text is then empty),
// or when an item it continues into is missing (the text is then what was gathered before
// it, without the two backslashes). An empty item counts as missing.
bool TryReadStringListItem(qel_CStringListReader& reader, int32_t index, qel_CString& text);
// The same; a missing first or continuation item throws qel_XPlatformError with the code
// -192 (resource not found) and an empty message.
void ReadStringListItem(qel_CStringListReader& reader, int32_t index, qel_CString& text);
// ReadStringListItem of the application's list listId, through a reader of its own.
void LoadIndexedString(qel_CString& text, int16_t listId, int32_t index);

// Names one text: item index of the application's string list listId. A value type.
class qel_CStringListItem {
public:
    qel_CStringListItem(int16_t listId, int32_t index) : mListId(listId), mIndex(index) {}

    int16_t GetListId() const { return mListId; }
    int32_t GetIndex() const { return mIndex; }
    // The joined text from the application's resources as they are installed when called;
    // empty when the item is missing, or the part gathered before a missing continuation
    // item. Never throws for a missing item.
    qel_CString GetString() const;

private:
    int16_t mListId;
    int32_t mIndex;
};

// The code of a missing resource in qel_XPlatformError.
inline constexpr int32_t kResourceNotFoundError = -192;
