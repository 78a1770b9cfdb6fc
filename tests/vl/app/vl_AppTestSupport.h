// Helpers of the application tests: the program's texts, readable byte builders for
// document files, and a temporary folder.
#pragma once

#include "qel_CDequeSink.h"
#include "qel_CResourceFile.h"
#include "qel_CWriteStream.h"
#include "qel_FourCharCode.h"
#include "qel_UClassRegistry.h"
#include "quarlo_Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

// The program's string lists and texts as the application's resources, and the
// framework's classes. The classes register once for the whole test program; the
// resources are installed again at every call, because fixtures of other layers install
// their own texts in between (the formula tests' texts stay installed once a formula
// fixture has run) and a fixture that asks for the program's texts must find them.
inline void vl_InstallProgramResources()
{
    quarlo_RegisterResources();
    static const bool registered = (qel_RegisterCoreClasses(), true);
    (void)registered;
}

// The bytes a writer puts into a big-endian stream.
inline std::vector<uint8_t> vl_WrittenBytes(const std::function<void(qel_CWriteStream&)>& write)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    write(stream);
    std::vector<uint8_t> bytes(static_cast<size_t>(sink.GetLength()));
    sink.SetPosition(0);
    sink.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Big-endian bytes, written field by field so that fixtures read like their layout.
class vl_CBytes {
public:
    vl_CBytes& U8(uint8_t v)
    {
        mBytes.push_back(v);
        return *this;
    }
    vl_CBytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v)); }
    vl_CBytes& U32(uint32_t v) { return U16(static_cast<uint16_t>(v >> 16)).U16(static_cast<uint16_t>(v)); }
    vl_CBytes& Tag(const char* code)
    {
        return U8(static_cast<uint8_t>(code[0]))
            .U8(static_cast<uint8_t>(code[1]))
            .U8(static_cast<uint8_t>(code[2]))
            .U8(static_cast<uint8_t>(code[3]));
    }
    vl_CBytes& Add(const vl_CBytes& other)
    {
        mBytes.insert(mBytes.end(), other.mBytes.begin(), other.mBytes.end());
        return *this;
    }
    // A layered object with one layer.
    vl_CBytes& Object(const char* classID, const vl_CBytes& body)
    {
        U16(0).U16(1).Tag(classID).U16(static_cast<uint16_t>(body.Size()));
        return Add(body);
    }
    size_t Size() const { return mBytes.size(); }
    const std::vector<uint8_t>& Get() const { return mBytes; }
    std::vector<uint8_t>& Get() { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

// Creator, type and header of a document file (56 bytes).
inline vl_CBytes vl_DocumentHeader(const char* creator, const char* type, std::vector<uint16_t> version,
                                   const char* platform = "MWin")
{
    vl_CBytes body;
    for (const uint16_t part : version)
        body.U16(part);
    body.Tag("MVT ").Tag(platform).U32(0);
    body.Object("TxEn", vl_CBytes().U16(0x0500).U16(1));
    return vl_CBytes().Tag(creator).Tag(type).Object("qDFH", body);
}

// The content root of an empty page (63 bytes): coordinator with an empty axis
// coordination, a font table without fonts, no icons, no units.
inline vl_CBytes vl_EmptyContentRoot()
{
    vl_CBytes coordinator;
    const vl_CBytes axes = vl_CBytes().Object("axcr", vl_CBytes().U32(0));
    coordinator.U16(0).U16(2).Tag("bdCC").U16(0).Tag("vlCC").U16(static_cast<uint16_t>(axes.Size())).Add(axes);
    const vl_CBytes fonts = vl_CBytes().Object("FnTb", vl_CBytes().U8(0));
    vl_CBytes container = vl_CBytes().Add(coordinator).Add(fonts);
    const vl_CBytes units = vl_CBytes().U32(0).U16(0);
    return vl_CBytes()
        .U16(0)
        .U16(2)
        .Tag("bdDC")
        .U16(static_cast<uint16_t>(container.Size()))
        .Tag("DcCn")
        .U16(static_cast<uint16_t>(units.Size()))
        .Add(container)
        .Add(units);
}

// A component record of a class this build does not know: id, class id, the component
// object, the has-content flag 1 and a content object.
inline vl_CBytes vl_UnknownComponent(uint32_t id)
{
    return vl_CBytes()
        .U32(id)
        .Tag("Zzzc")
        .Object("Zzzc", vl_CBytes().U32(0xC0FFEE00 + id))
        .U8(1)
        .Object("Zzzn", vl_CBytes().U16(7));
}

// A frame record of a class this build does not know.
inline vl_CBytes vl_UnknownFrame(uint32_t componentID)
{
    return vl_CBytes().Tag("Zzzf").Object("Zzzf", vl_CBytes().U32(componentID));
}

// The frames object with the given frame records and mode 0.
inline vl_CBytes vl_Frames(const std::vector<vl_CBytes>& frames)
{
    vl_CBytes body;
    body.U32(static_cast<uint32_t>(frames.size()));
    for (const vl_CBytes& frame : frames)
        body.Add(frame);
    body.U16(0);
    return vl_CBytes().Object("SFms", body);
}

// A folder of its own under the system's temporary folder, removed at the end.
class vl_CTempFolder {
public:
    vl_CTempFolder()
    {
        // The process id keeps two runs of the suite on one machine apart.
        const std::string name = std::string("quarlo-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 "-" + std::to_string(::getpid());
        mPath = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~vl_CTempFolder()
    {
        std::error_code error;
        std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(mPath, error);
    }
    const std::filesystem::path& Path() const { return mPath; }
    std::filesystem::path operator/(const std::string& name) const { return mPath / name; }

    static void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path mPath;
};
