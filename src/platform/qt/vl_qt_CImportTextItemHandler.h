// vl_qt_CImportTextItemHandler: File > Import From File: a text file's cases in a new
// collection.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <QString>

#include <functional>

class QWidget;

class bdl_COverlapFrameContainer;
class qel_MCommandOwner;
class vl_CNewComponentCreator;

// Enabled while nothing on the page is active (an import always makes a new collection).
// Obeying it asks for a text file ("Select Import File", text files), then makes a new
// collection named after the file in the visible part of the page, imports the file's
// cases into it and shows them in a case table beside it, the file becoming the
// collection's origin (to import it again from its panel), all in one undo step. A file
// that cannot be read or parsed, or holds no cases, gives the stop alert "Cannot import
// from <file>" and leaves no empty collection; cancelling the dialog changes nothing. The
// objects given are borrowed and outlive the handler. Main thread only.
class vl_qt_CImportTextItemHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kImportFile;
    // Files larger than this are refused rather than read into memory.
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

    vl_qt_CImportTextItemHandler(qel_MCommandOwner& document, bdl_COverlapFrameContainer& page,
                                 vl_CNewComponentCreator& creator, QWidget* dialogParent);

    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;
    // The import of one file, as DoCommand does after the dialog; answers whether the
    // cases were imported.
    bool ImportFile(const QString& path);

private:
    qel_MCommandOwner& mDocument;
    bdl_COverlapFrameContainer& mPage;
    vl_CNewComponentCreator& mCreator;
    QWidget* mDialogParent;
};
