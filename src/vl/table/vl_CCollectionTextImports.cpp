/*
 * Turns text or a file's bytes into import results and, when these hold data, runs one import
 * command on the collection. The public imports differ in where the results come from and in the
 * replace flag. They all end in Import, whose answer tells the caller whether a command was run.
 */
#include "vl_CCollectionTextImports.h"

#include "qel_CCommand.h"
#include "vl_CImportCasesCommand.h"
#include "vl_CImportResults.h"
#include "vl_CTextFileBytes.h"
#include "vl_CTextImporter.h"
#include "vl_UCaseTextImport.h"

#include <memory>

namespace {

std::unique_ptr<vl_CImportResults> Parse(std::string_view text)
{
    auto results = std::make_unique<vl_CImportResults>();
    vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), text, *results);
    return results;
}

bool Import(vl_CCollection& collection, qel_MCommandOwner* owner, std::unique_ptr<vl_CImportResults> results,
            bool replaceExisting)
{
    // Results without data stop here, before a command is made, so no undo step arises.
    if (!results->HasData())
        return false;
    // Set while the results are still held here; the command takes them over below.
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
    // The file's bytes go as they are parsed, before the import.
    auto results = std::make_unique<vl_CImportResults>();
    vl_CTextFileBytes(path, vl_UCollectionImports::MaxImportableBytes()).Parse(*results);
    vl_UCaseTextImport::NameAfterFile(*results, path);
    return Import(collection, owner, std::move(results), false);
}

void vl_CCollectionTextImports::Install()
{
    // Made at the first call and kept until the program ends, so the installed pointer stays good;
    // a further call installs the same object.
    static vl_CCollectionTextImports imports;
    vl_MCollectionImports::Install(&imports);
}
