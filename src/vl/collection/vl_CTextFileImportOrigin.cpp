/*
 * Remembers the text file behind a collection's cases and imports it again on request. SetPath
 * keeps the path both as text and, if it is absolute here, as a file location; GetSourcePath
 * prefers the location and falls back to the text, and both importing again and streaming go
 * through it. Reimport turns failures into note alerts, whereas ImportIntoCollection catches
 * nothing itself.
 */
#include "vl_CTextFileImportOrigin.h"

#include "qel_CReadStream.h"
#include "qel_CTextResource.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CCollection.h"
#include "vl_MCollectionImports.h"
#include "vl_UImportOrigins.h"
#include "vl_UResourceIDs.h"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace {
constexpr int16_t kImportTexts = vl_UResourceIDs::kImportTextsList;
constexpr int32_t kImportFileItem = 0;

void ShowNoteWithPath(int32_t textId, const qel_CString& path)
{
    qel_CString text = qel_CTextResource(textId).GetText();
    // Puts the path in place of parameter 1, the <1> in the alert's text.
    ReplaceParamToken(text, 1, path);
    qel_UAlerts::ShowNoteAlert(text);
}
} // namespace

std::unique_ptr<vl_CCollectionOrigin> vl_CTextFileImportOrigin::Create(const void* /*context*/)
{
    return std::make_unique<vl_CTextFileImportOrigin>(nullptr, qel_CString());
}

vl_CTextFileImportOrigin::vl_CTextFileImportOrigin(vl_CCaseDataNode* collection, const qel_CString& path)
    : vl_CCollectionOrigin(collection)
{
    SetPath(path);
}

void vl_CTextFileImportOrigin::SetPath(const qel_CString& path)
{
    mPath = path;
    // Cleared first, so that a path without a leading slash does not leave the previous file's
    // location behind, which GetSourcePath would prefer to the new text.
    mFile.Clear();
    // A path another system wrote ("C:\data.txt") names no location here.
    if (!path.empty() && path[0] == '/')
        mFile.SetFromPath(std::filesystem::path(std::string(path)));
}

void vl_CTextFileImportOrigin::GetPanelTitle(int32_t /*panel*/, qel_CString& title) const
{
    title = qel_CStringListItem(kImportTexts, kImportFileItem).GetString();
}

qel_CString vl_CTextFileImportOrigin::GetSourcePath() const
{
    qel_CString path;
    // All three must hold: a location was set, it still yields a path, and that path is not empty.
    // Otherwise the text given to SetPath is the answer.
    if (mFile.IsSpecified() && mFile.GetFullPath(path) && !path.empty())
        return path;
    return mPath;
}

bool vl_CTextFileImportOrigin::Reimport(qel_MCommandOwner* owner)
{
    // The shared helper decides whether this origin's collection can be imported into; null ends
    // the attempt without an alert from here.
    vl_CCollection* collection = vl_UImportOrigins::CollectionToImportAgain(*this, owner);
    if (collection == nullptr)
        return false;
    const qel_CString path = GetSourcePath();
    std::error_code error;
    // With the error_code overload a failed file query answers false instead of throwing, so an
    // unreachable path gets the same alert as a missing one. A folder is refused here too.
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(std::string(path)), error)) {
        ShowNoteWithPath(kCannotFindFileText, path);
        return false;
    }
    // The import boundary: whatever the file's reading or parsing throws, the user hears
    // which file could not be imported, and nothing has changed.
    try {
        // Checked before the bytes are read, and in a try block of its own: a format error from
        // here carries its own message for the user, while one from parsing below gets the general
        // alert with the path.
        vl_UCollectionImports::CheckImportableSize(path);
    } catch (const qel_XFormatError& error) {
        // Too long to be held: the user hears how long it is and what can be imported.
        qel_UAlerts::ShowNoteAlert(qel_CString(error.what()));
        return false;
    } catch (const std::exception&) {
        ShowNoteWithPath(kCannotImportFileText, path);
        return false;
    }
    try {
        const std::string bytes = vl_UCollectionImports::ReadFileBytes(path);
        vl_MCollectionImports& imports = vl_MCollectionImports::Get();
        // Both branches get the same bytes and owner; the origin's option alone chooses between
        // replacing and adding.
        return GetReplaceExistingCases() ? imports.ReplaceCasesWithText(*collection, owner, bytes)
                                         : imports.ImportText(*collection, owner, bytes);
    } catch (const std::exception&) {
        ShowNoteWithPath(kCannotImportFileText, path);
        return false;
    }
}

bool vl_CTextFileImportOrigin::ImportIntoCollection(vl_CCollectionComponent& component, const qel_CString& path)
{
    return vl_UImportOrigins::ImportAndRemember(
        component,
        [&](vl_CCollection& collection, qel_MCommandOwner& owner) {
            // Goes by the path passed in, since the new origin, made without a collection, is
            // handed over separately.
            return vl_MCollectionImports::Get().ImportTextFile(collection, &owner, path);
        },
        std::make_unique<vl_CTextFileImportOrigin>(nullptr, path));
}

int32_t vl_CTextFileImportOrigin::GetLayerSize() const
{
    // Must measure the same string that WriteLayer writes, so both ask GetSourcePath rather than
    // mPath.
    return GetSourcePath().GetStreamedSize();
}

void vl_CTextFileImportOrigin::WriteLayer(qel_CWriteStream& stream) const
{
    GetSourcePath().WriteToStream(stream);
}

void vl_CTextFileImportOrigin::ReadLayer(qel_CReadStream& stream)
{
    qel_CString path;
    path.ReadFromStream(stream);
    // Going through SetPath rebuilds the file location along with the text; setting mPath alone
    // would leave mFile without the file.
    SetPath(path);
}
