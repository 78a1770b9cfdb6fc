// vl_CPasteTextOnPageHandler: text pasted or dropped on the page becomes a new collection
// with a case table showing it.
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_CPoint.h"
#include "qel_UCommands.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class bdl_CComponentContainer;
class bdl_CFrameContainer;
class qel_MCommandOwner;
class vl_CImportResults;

namespace vl_UPageTextImport {

// Parses the text with the registered parsers and, when it yields cases, makes a new
// collection on the page at the location (a zero coordinate lets the page choose), imports
// the cases into it and, with withTable, a case table beside it that shows it: one undo
// step on the command owner, with the texts of the list and items given (or unnamed for a
// negative undo item). Answers false and makes nothing when the text yields no cases.
// The parse runs before anything is made, so that its error (qel_XFormatError for text
// that is not plain text) leaves the page as it was; when a later step fails, what was
// made is undone before the error goes on. None of the pointers is owned.
bool ImportText(qel_MCommandOwner* commandOwner, bdl_CComponentContainer* container, bdl_CFrameContainer* page,
                std::string_view text, const qel_CPoint& location, bool withTable, int16_t textList = 0,
                int32_t undoItem = -1, int32_t redoItem = -1);
// The same for copied cases ('DCol' bytes), which keep their attributes' units and
// formats; malformed bytes throw the stream's error before anything is made.
bool ImportCases(qel_MCommandOwner* commandOwner, bdl_CComponentContainer* container, bdl_CFrameContainer* page,
                 std::string_view casesData, const qel_CPoint& location, bool withTable, int16_t textList = 0,
                 int32_t undoItem = -1, int32_t redoItem = -1);

// The parsed results as a new collection on the page, made as ImportText makes it (the
// results' collection name, when they have one, names it); false, and nothing made, when
// they hold no cases.
bool ImportResults(qel_MCommandOwner* commandOwner, bdl_CComponentContainer* container, bdl_CFrameContainer* page,
                   std::unique_ptr<vl_CImportResults> results, const qel_CPoint& location, bool withTable,
                   int16_t textList = 0, int32_t undoItem = -1, int32_t redoItem = -1);

// Whether a dropped file is taken as text: the extensions .txt, .csv, .dat, .htm, .html
// and .rtf, in any case of letters.
bool IsImportableTextFile(const std::string& path);

// The file's text imported as ImportText does it, with a case table showing what arrived,
// in a collection named after the file (vl_UCaseTextImport::NameAfterFile), as an unnamed
// undo step. A file that cannot be opened throws qel_XErrorReport "Cannot find file
// <path>"; one that cannot be read whole, or whose text is not plain text,
// "An error occured in attempting to import from <path>." Both leave the page as it was.
bool ImportTextFile(qel_MCommandOwner* commandOwner, bdl_CComponentContainer* container, bdl_CFrameContainer* page,
                    const std::string& path, const qel_CPoint& location);

} // namespace vl_UPageTextImport

// Paste (command 14) of cases onto the page: taken only while the page has no current
// frame (a current frame's own handlers paste into it) and the clipboard holds copied cases
// ('DCol') or text ('Qtxt'), but neither a copied component ('DCOb') nor copied attributes
// ('DCsa'), which have handlers of their own. Only then does it enable the item and set
// its text, "&Paste Cases"; otherwise the item stays as other handlers left it. Choosing
// it runs ImportCases for copied cases, else ImportText, with a case table and the undo
// text "&Undo Paste Cases". The command owner,
// container and page are not owned and outlive the handler. Main thread only.
class vl_CPasteTextOnPageHandler : public qel_CMenuHandler {
public:
    static constexpr int32_t kCommandPaste = qel_UCommands::kPaste;

    vl_CPasteTextOnPageHandler(qel_MCommandOwner* commandOwner, bdl_CComponentContainer* container,
                               bdl_CFrameContainer* page);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;

    bool CanPaste() const;

private:
    qel_MCommandOwner* mCommandOwner;
    bdl_CComponentContainer* mContainer;
    bdl_CFrameContainer* mPage;
};
