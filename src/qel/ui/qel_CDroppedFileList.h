// qel_CDroppedFileList: the file named by a dropped or pasted 'Qfil' format.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <memory>

class qel_CFileSpec;
class qel_CInterchangeFormatData;

// The file record of this platform, big-endian:
//   0  uint32  file type     4  uint32  creator     8  uint16  finder flags (0 here)
//   10 ...     the file's absolute path, UTF-8, to the end of the record (no terminator)
// The platform's drag client makes one record per dropped local file; this file system
// keeps no type or creator, so they are 0 unless the sender set them.
class qel_CDroppedFileList {
public:
    static constexpr int32_t kPathOffset = 10;

    // Reads the holder (not owned; it must outlive the list).
    explicit qel_CDroppedFileList(const qel_CInterchangeFormatData& holder) : mHolder(holder) {}

    // One file per drag item.
    int32_t GetFileCount() const { return 1; }
    // The file of the record and its creator and type. The file path is empty
    // when the file's folder does not exist (qel_CFileSpec). Throws qel_XFormatError for
    // an index other than 0, qel_XUnderflowError when the record is shorter than its fixed
    // fields, and qel_XFormatError when the path is empty, not absolute, holds a zero byte
    // or is not UTF-8, or is 4096 bytes or longer.
    void GetFile(int32_t index, qel_CFileSpec& file, qel_FourCC& creator, qel_FourCC& type) const;

private:
    const qel_CInterchangeFormatData& mHolder;
};

// A 'Qfil' holder for the file at the absolute path (UTF-8) with the creator and type;
// throws qel_XFormatError when the path is empty or not absolute.
std::unique_ptr<qel_CInterchangeFormatData> MakeFileFormatData(const qel_CString& path, qel_FourCC creator,
                                                               qel_FourCC type);
