/*
 * Converts between a file record and a path with its type and creator. GetFile reads the fields in
 * the same order in which MakeFileFormatData writes them, so a change to one needs the same change
 * in the other. Both directions pass the path through CheckPath, so the same rules hold for
 * records made here and records received.
 */
#include "qel_CDroppedFileList.h"

#include "qel_CFileSpec.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CInterchangeStream.h"
#include "qel_Exceptions.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UTextEncoding.h"

#include <string>

namespace {

// The longest path the system accepts (PATH_MAX), terminator included.
constexpr size_t kMaxPathBytes = 4096;

// Throws at the first rule broken. The emptiness test has to come first because front() on an
// empty view is undefined.
void CheckPath(std::string_view path)
{
    if (path.empty())
        throw qel_XFormatError("The dropped file reference names no file.");
    // A path of 4095 bytes passes and one of 4096 fails, which leaves room for the terminator.
    if (path.size() >= kMaxPathBytes)
        throw qel_XFormatError("The dropped file reference holds a path of " + std::to_string(path.size())
                               + " bytes; a path has fewer than " + std::to_string(kMaxPathBytes) + ".");
    if (path.front() != '/')
        throw qel_XFormatError("The dropped file reference names \"" + qel_UInterchangeFormats::TextToPlatform(path)
                               + "\", which is not an absolute path.");
    if (path.find('\0') != std::string_view::npos)
        throw qel_XFormatError("The dropped file reference holds a zero byte in its path.");
    if (!qel_UTextEncoding::IsValidUTF8(path))
        throw qel_XFormatError("The dropped file reference holds a path that is not UTF-8.");
}

} // namespace

void qel_CDroppedFileList::GetFile(int32_t index, qel_CFileSpec& file, qel_FourCC& creator, qel_FourCC& type) const
{
    if (index != 0)
        throw qel_XFormatError("A dropped file reference holds one file; file " + std::to_string(index)
                               + " was asked for.");
    qel_CInterchangeReadStream in(mHolder);
    const qel_FourCC fileType = in.ReadUInt32();
    const qel_FourCC fileCreator = in.ReadUInt32();
    // The flags are read only to move past their two bytes to the path.
    in.ReadUInt16();
    // The path has no stored length: it is whatever remains. A record of 14 bytes leaves 4, enough
    // for "/a/b".
    const int32_t length = in.GetBytesLeft();
    std::string path(static_cast<size_t>(length), '\0');
    in.ReadBytes(path.data(), length);
    // Checked before the outputs are assigned, so a malformed path leaves the caller's file,
    // creator and type untouched.
    CheckPath(path);
    file.SetFromPath(path);
    creator = fileCreator;
    type = fileType;
}

std::unique_ptr<qel_CInterchangeFormatData> MakeFileFormatData(const qel_CString& path, qel_FourCC creator,
                                                               qel_FourCC type)
{
    // Runs before the holder is made; its length limit also ensures that the size fits the int32_t
    // cast below.
    CheckPath(path);
    return MakeWrittenFormatData(qel_UInterchangeFormats::kFileFormat, [&](qel_CWriteStream& out) {
        out.WriteUInt32(type);
        out.WriteUInt32(creator);
        out.WriteUInt16(0);
        out.WriteBytes(path.data(), static_cast<int32_t>(path.size()));
    });
}
