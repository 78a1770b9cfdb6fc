#include "vl_CCollectionTextImports.h"

#include "vl_UTextThreads.h"

#include "qel_CCommand.h"
#include "vl_CImportCasesCommand.h"
#include "vl_CImportResults.h"
#include "vl_CTextImporter.h"
#include "vl_UCaseTextImport.h"

#include "qel_CFile.h"
#include "qel_CFileSink.h"
#include "qel_CFileSpec.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// The bytes of a text file. A large one is read in stretches on several threads, each
// through a descriptor of its own, into memory not first filled with zeros: the page
// faults and the copying out of the system's cache, nearly all of a large file's read,
// go on the threads. Any other file, and one that does not read in full (its length
// changed under the read), is read as every dropped file is, which also refuses a file
// too long to import.
class CFileBytes {
public:
    explicit CFileBytes(const qel_CString& path)
    {
        constexpr int32_t kThreadedBytes = 1 << 22;
        const size_t threads = vl_UTextThreads::Count();
        const qel_CFileSpec location{std::filesystem::path(std::string(path))};
        int32_t length = 0;
        {
            qel_CFile file(location, qel_CFile::kReadPermission, qel_CFile::kDenyNone);
            length = qel_CFileSink(file).GetLength();
        }
        if (length < kThreadedBytes || length > vl_UCollectionImports::kMaxDroppedFileBytes || threads == 1 ||
            !ReadInStretches(location, length, threads)) {
            mBuffer.reset();
            mRead = vl_UCollectionImports::ReadFileBytes(path);
            mBytes = mRead;
        }
    }
    std::string_view Bytes() const { return mBytes; }

private:
    bool ReadInStretches(const qel_CFileSpec& location, int32_t length, size_t threads)
    {
        const auto size = static_cast<size_t>(length);
        mBuffer.reset(new char[size]);
        std::vector<std::exception_ptr> errors(threads);
        std::vector<char> whole(threads, 0);
        vl_UTextThreads::ForEach(threads, [&](size_t k) {
            const size_t from = size / threads * k;
            const size_t to = k + 1 == threads ? size : size / threads * (k + 1);
            try {
                qel_CFile file(location, qel_CFile::kReadPermission, qel_CFile::kDenyNone);
                file.SetPosition(static_cast<int32_t>(from));
                auto n = static_cast<int32_t>(to - from);
                whole[k] = file.Read(mBuffer.get() + from, n) ? 1 : 0;
            } catch (...) {
                errors[k] = std::current_exception();
            }
        });
        for (const std::exception_ptr& error : errors)
            if (error)
                std::rethrow_exception(error);
        if (std::count(whole.begin(), whole.end(), 1) != static_cast<std::ptrdiff_t>(threads))
            return false;
        mBytes = std::string_view(mBuffer.get(), size);
        return true;
    }

    std::unique_ptr<char[]> mBuffer;
    std::string mRead;
    std::string_view mBytes;
};
std::unique_ptr<vl_CImportResults> Parse(std::string_view text)
{
    auto results = std::make_unique<vl_CImportResults>();
    vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), text, *results);
    return results;
}

bool Import(vl_CCollection& collection, qel_MCommandOwner* owner, std::unique_ptr<vl_CImportResults> results,
            bool replaceExisting)
{
    if (!results->HasData())
        return false;
    if (replaceExisting)
        results->SetReplaceExisting(true);
    (new vl_CImportCasesCommand(owner, collection, std::move(results), true))->Do(true);
    return true;
}
} // namespace

bool vl_CCollectionTextImports::ImportText(vl_CCollection& collection, qel_MCommandOwner* owner,
                                           std::string_view text)
{
    return Import(collection, owner, Parse(text), false);
}

bool vl_CCollectionTextImports::ReplaceCasesWithText(vl_CCollection& collection, qel_MCommandOwner* owner,
                                                     std::string_view text)
{
    return Import(collection, owner, Parse(text), true);
}

bool vl_CCollectionTextImports::ImportTextFile(vl_CCollection& collection, qel_MCommandOwner* owner,
                                               const qel_CString& path)
{
    // The file's bytes go once parsed (the end of the statement), before the import.
    std::unique_ptr<vl_CImportResults> results = Parse(CFileBytes(path).Bytes());
    vl_UCaseTextImport::NameAfterFile(*results, path);
    return Import(collection, owner, std::move(results), false);
}

void vl_CCollectionTextImports::Install()
{
    static vl_CCollectionTextImports imports;
    vl_MCollectionImports::Install(&imports);
}
