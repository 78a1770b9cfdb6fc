#include "vl_CTextFileBytes.h"

#include "vl_UTextThreads.h"

#include "qel_CFile.h"
#include "qel_CFileSink.h"
#include "qel_CFileSpec.h"
#include "qel_CPageBuffer.h"
#include "vl_MCollectionImports.h"
#include "vl_UCaseTextImport.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <vector>

vl_CTextFileBytes::vl_CTextFileBytes(const qel_CString& path, int32_t maxBytes)
{
    constexpr int32_t kThreadedBytes = 1 << 22;
    const size_t threads = vl_UTextThreads::Count();
    // Refused from its size before any of it is read: one past what can be held is never
    // read in part.
    vl_UCollectionImports::CheckImportableSize(path, maxBytes);
    int32_t length = 0;
    {
        qel_CFile file(qel_CFileSpec{std::filesystem::path(std::string(path))}, qel_CFile::kReadPermission,
                       qel_CFile::kDenyNone);
        length = qel_CFileSink(file).GetLength();
    }
    // The text goes into pages of its own, a large one in stretches on the threads, a small
    // one in one piece: the parse gives them back as it passes them, where a string is
    // zeroed first and held whole to the end. An empty file, and one whose length changed
    // under the read, is read as a string.
    if (length <= 0 || length > maxBytes || !ReadInStretches(path, length, length < kThreadedBytes ? 1 : threads)) {
        mPages.reset();
        mRead = vl_UCollectionImports::ReadFileBytes(path, maxBytes);
        mBytes = mRead;
    }
}

vl_CTextFileBytes::~vl_CTextFileBytes() = default;

bool vl_CTextFileBytes::ReadInStretches(const std::string& path, int32_t length, size_t threads)
{
    const auto size = static_cast<size_t>(length);
    const qel_CFileSpec location{std::filesystem::path(path)};
    mPages = std::make_unique<qel_CPageBuffer>(size);
    char* const data = mPages->Data();
    std::vector<std::exception_ptr> errors(threads);
    std::vector<char> whole(threads, 0);
    vl_UTextThreads::ForEach(threads, [&](size_t k) {
        const size_t from = size / threads * k;
        const size_t to = k + 1 == threads ? size : size / threads * (k + 1);
        try {
            qel_CFile file(location, qel_CFile::kReadPermission, qel_CFile::kDenyNone);
            file.SetPosition(static_cast<int32_t>(from));
            auto n = static_cast<int32_t>(to - from);
            whole[k] = file.Read(data + from, n) ? 1 : 0;
        } catch (...) {
            errors[k] = std::current_exception();
        }
    });
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    if (std::count(whole.begin(), whole.end(), 1) != static_cast<std::ptrdiff_t>(threads))
        return false;
    mBytes = std::string_view(data, size);
    return true;
}

void vl_CTextFileBytes::Parse(vl_CImportResults& results)
{
    qel_CPageBuffer* pages = mPages.get();
    const char* const start = mBytes.data();
    vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), mBytes, results, [pages, start](const char* upTo) {
        if (pages != nullptr)
            pages->ReleaseBefore(static_cast<size_t>(upTo - start));
    });
    mBytes = {};
}
