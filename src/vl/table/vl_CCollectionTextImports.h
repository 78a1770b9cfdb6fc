// vl_CCollectionTextImports: the collection box's imports of dropped text and text files,
// through the registered text parsers and the import-cases command.
#pragma once

#include "vl_MCollectionImports.h"

// The table layer's vl_MCollectionImports: text is parsed with the registered parsers and
// importers (vl_UCaseTextImport); results with data are imported by an undoable
// vl_CImportCasesCommand on the owner ("&Undo Import"). Install() puts the one program-wide
// instance in place at start-up. Main thread.
class vl_CCollectionTextImports : public vl_MCollectionImports {
public:
    bool ImportText(vl_CCollection& collection, qel_MCommandOwner* owner, std::string_view text) override;
    // The import with the results' replace-existing flag set.
    bool ReplaceCasesWithText(vl_CCollection& collection, qel_MCommandOwner* owner, std::string_view text) override;
    bool ImportTextFile(vl_CCollection& collection, qel_MCommandOwner* owner, const qel_CString& path) override;

    static void Install();
};
