/*
 * Turns text, copied cases or a text file into a new collection on a page, as one undo step. Each
 * road first fills a vl_CImportResults and then hands it to ImportResults, which alone touches the
 * page, so a parse error comes before anything is made. The paste handler sits on top: CanPaste
 * decides both whether the menu item is enabled and whether the command is obeyed, and copied
 * cases are preferred to plain text.
 */
#include "vl_CPasteTextOnPageHandler.h"

#include "vl_MCollectionImports.h"

#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CFrameContainer.h"
#include "qel_CCommand.h"
#include "qel_CFile.h"
#include "qel_CInterchangeClient.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_MClipboardService.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CImportCasesCommand.h"
#include "vl_CImportResults.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CRestoreObjectCommand.h"
#include "vl_CTextFileBytes.h"
#include "vl_UCaseClipboard.h"
#include "vl_UCaseTextImport.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// String list 581, items 18 and 19: "&Undo Paste Cases", "&Redo Paste Cases".
constexpr int16_t kCaseUndoTexts = vl_UResourceIDs::kCaseUndoList;
constexpr int32_t kUndoPasteCases = 18;
constexpr int32_t kRedoPasteCases = 19;
// "&Paste <1>" (list 136) with "Cases" (list 512).
constexpr int16_t kEditItemTexts = qel_UResourceIDs::kEditItemsList;
constexpr int32_t kPasteItem = 9;
constexpr int16_t kCaseNouns = 512;
constexpr int32_t kCasesNoun = 4;

// Walks the page's frames and matches by component ID; null when the component has no frame on
// this page.
bdl_CComponentFrame* FrameOf(const bdl_CFrameContainer& page, const bdl_CComponent& component)
{
    for (bdl_CComponentFrame* frame = page.GetFirstFrame(); frame != nullptr; frame = page.GetFrameAfter(frame))
        if (frame->GetComponentReference().GetComponentID() == component.GetID())
            return frame;
    return nullptr;
}

} // namespace

// A new collection on the page holding the results, with a table showing it when asked;
// one undo step.
bool vl_UPageTextImport::ImportResults(qel_MCommandOwner* commandOwner, bdl_CComponentContainer* container,
                                       bdl_CFrameContainer* page, std::unique_ptr<vl_CImportResults> results,
                                       const qel_CPoint& location, bool withTable, int16_t textList, int32_t undoItem,
                                       int32_t redoItem)
{
    // Results without data end here, before the target is cleared or a command is run, so a false
    // answer at this point leaves the page unchanged.
    if (commandOwner == nullptr || container == nullptr || page == nullptr || results == nullptr || !results->HasData())
        return false;
    // No frame is current while the collection is made; the new collection's own frame becomes the
    // target further down when a table is wanted.
    page->SetTarget(nullptr);
    // The scope gathers the commands that follow into one undo step. Each path that leaves before
    // Commit or CommitUnnamed, by return or by exception, has the finished part undone.
    qel_CCompoundCommandScope scope(commandOwner->GetUndoHistory(), commandOwner);
    vl_CNewComponentCreator creator(commandOwner, container, page, nullptr);
    auto* component =
        dynamic_cast<vl_CCollectionComponent*>(creator.CreateComponent(vl_CNewComponentCreator::kCollection, location));
    // The creator has told the user why a component could not be made; the scope takes
    // back whatever was made of it.
    if (component == nullptr || component->GetCollectionContent() == nullptr)
        return false;
    // The results move into the import command here, so they must not be used after this line. The
    // collection has to exist first, since the command is bound to it.
    auto* import = new vl_CImportCasesCommand(commandOwner, component->GetCollectionContent()->GetCollection(),
                                              std::move(results), true);
    import->SetAppearances(&component->GetCollectionContent()->GetAppearances());
    import->Do(true);
    if (withTable) {
        // A new table shows the source of the page's current frame.
        page->SetTarget(FrameOf(*page, *component));
        // The target must be set before this call, because the table's command reads its source
        // from the target frame as it is constructed. The answer is not looked at: the collection
        // and its cases are committed either way.
        creator.CreateComponent(vl_CNewComponentCreator::kCaseTable, qel_CPoint(0, 0));
    }
    // A negative undo item asks for an unnamed step, as ImportTextFile does with -1; the text list
    // and the redo item are then ignored.
    if (undoItem < 0)
        scope.CommitUnnamed();
    else
        scope.Commit(textList, undoItem, redoItem);
    return true;
}

bool vl_UPageTextImport::ImportText(qel_MCommandOwner* commandOwner, bdl_CComponentContainer* container,
                                    bdl_CFrameContainer* page, std::string_view text, const qel_CPoint& location,
                                    bool withTable, int16_t textList, int32_t undoItem, int32_t redoItem)
{
    if (commandOwner == nullptr || container == nullptr || page == nullptr)
        return false;
    // Parsing fills a separate results object, so an exception from it passes through before the
    // page has been touched.
    auto results = std::make_unique<vl_CImportResults>();
    vl_UCaseClipboard::ParseCaseText(text, *results);
    return ImportResults(commandOwner, container, page, std::move(results), location, withTable, textList, undoItem,
                          redoItem);
}

bool vl_UPageTextImport::ImportCases(qel_MCommandOwner* commandOwner, bdl_CComponentContainer* container,
                                     bdl_CFrameContainer* page, std::string_view casesData, const qel_CPoint& location,
                                     bool withTable, int16_t textList, int32_t undoItem, int32_t redoItem)
{
    if (commandOwner == nullptr || container == nullptr || page == nullptr)
        return false;
    auto results = std::make_unique<vl_CImportResults>();
    // The bytes are decoded in full before ImportResults runs; an error in them therefore needs no
    // undo.
    results->SetCases(vl_UCaseClipboard::ReadCasesData(casesData));
    return ImportResults(commandOwner, container, page, std::move(results), location, withTable, textList, undoItem,
                          redoItem);
}

bool vl_UPageTextImport::IsImportableTextFile(const std::string& path)
{
    // A dot counts only when it stands in the last path component: in "/data.v2/readme" the dot is
    // at 5 and the last slash at 8, so the file has no extension and is refused.
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string extension = path.substr(dot + 1);
    // The characters go through unsigned char because std::tolower is undefined for negative
    // values, which bytes above 127 would give where char is signed. "CSV" becomes "csv" and
    // matches; a name ending in a dot yields an empty extension, which matches nothing.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const char* const kExtensions[] = {"txt", "csv", "dat", "htm", "html", "rtf"};
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](const char* known) { return extension == known; });
}

bool vl_UPageTextImport::ImportTextFile(qel_MCommandOwner* commandOwner, bdl_CComponentContainer* container,
                                        bdl_CFrameContainer* page, const std::string& path,
                                        const qel_CPoint& location)
{
    if (commandOwner == nullptr || container == nullptr || page == nullptr)
        return false;
    // The stream is opened only to test the path and is closed again at once. This comes before
    // the size check so that a file that cannot be opened gets its own message.
    if (!std::ifstream(path, std::ios::binary))
        throw qel_XErrorReport("Cannot find file " + path);
    const std::string failed = "An error occured in attempting to import from " + path + ".";
    // The size rule of every road; a file past it is refused with what it holds and what
    // can be imported.
    const int32_t maxBytes = vl_UCollectionImports::MaxImportableBytes();
    try {
        vl_UCollectionImports::CheckImportableSize(path, maxBytes);
    } catch (const qel_XFormatError& error) {
        // The size check's own text is passed on, unlike the format error of the parse below,
        // which is replaced by the general message.
        throw qel_XErrorReport(error.what());
    } catch (const qel_XPlatformError&) {
        throw qel_XErrorReport(failed);
    }
    auto results = std::make_unique<vl_CImportResults>();
    try {
        // The file's bytes go as they are parsed, before the cases join a collection.
        vl_CTextFileBytes(path, maxBytes).Parse(*results);
    } catch (const qel_XPlatformError&) {
        throw qel_XErrorReport(failed);
    } catch (const qel_XFormatError&) {
        // Bytes that are not text are this file's fault: the user hears which file.
        throw qel_XErrorReport(failed);
    }
    // The name must be set between the parse and ImportResults, which takes the results over.
    vl_UCaseTextImport::NameAfterFile(*results, path);
    return ImportResults(commandOwner, container, page, std::move(results), location, true, 0, -1, -1);
}

vl_CPasteTextOnPageHandler::vl_CPasteTextOnPageHandler(qel_MCommandOwner* commandOwner,
                                                       bdl_CComponentContainer* container, bdl_CFrameContainer* page)
    : mCommandOwner(commandOwner), mContainer(container), mPage(page)
{
}

bool vl_CPasteTextOnPageHandler::CanPaste() const
{
    // With a current frame the paste belongs to that frame, so the clipboard is not even asked.
    if (mPage == nullptr || mPage->GetTarget() != nullptr)
        return false;
    const std::unique_ptr<qel_CInterchangeClient> client = qel_MClipboardService::Get().MakeClipboardClient();
    // One of the two wanted formats must be there and both excluded ones absent: a copied
    // component that also offers text is therefore left alone.
    return client != nullptr &&
           (client->HasFormat(vl_UCaseClipboard::kCasesFormat, 0) || client->HasFormat(vl_UCaseClipboard::kTextFormat, 0)) &&
           !client->HasFormat(kComponentClipboardFormat, 0) && !client->HasFormat(vl_UCaseClipboard::kAttributesFormat, 0);
}

// Answers false on both paths, even after it has enabled the item and set its text.
bool vl_CPasteTextOnPageHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (menuBar == nullptr || !update || !CanPaste())
        return false;
    menuBar->EnableCommand(kCommandPaste, true);
    qel_CString text = qel_CStringListItem(kEditItemTexts, kPasteItem).GetString();
    // Token 1 of "&Paste <1>" is replaced by the noun, which gives "&Paste Cases".
    ReplaceParamToken(text, 1, qel_CStringListItem(kCaseNouns, kCasesNoun).GetString());
    menuBar->SetCommandText(kCommandPaste, text);
    return false;
}

bool vl_CPasteTextOnPageHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    // CanPaste is asked again because the clipboard or the page's target can have changed since
    // the menu was updated.
    if (event.GetCommand() != kCommandPaste || !CanPaste())
        return false;
    // Copied cases come first, since they carry units and formats that the text form would lose.
    // Empty data under this format falls through to the text.
    if (const std::string cases = vl_UCaseClipboard::ReadClipboard(vl_UCaseClipboard::kCasesFormat); !cases.empty()) {
        vl_UPageTextImport::ImportCases(mCommandOwner, mContainer, mPage, cases, qel_CPoint(0, 0), true, kCaseUndoTexts,
                                        kUndoPasteCases, kRedoPasteCases);
        // The command counts as handled whatever the import answered, so cases that yield nothing
        // do not go on to the text.
        return true;
    }
    const std::string text = vl_UCaseClipboard::ReadClipboard(vl_UCaseClipboard::kTextFormat);
    if (!text.empty())
        vl_UPageTextImport::ImportText(mCommandOwner, mContainer, mPage, text, qel_CPoint(0, 0), true, kCaseUndoTexts,
                                       kUndoPasteCases, kRedoPasteCases);
    // An empty text also counts as handled: nothing is made, but the command is taken.
    return true;
}
