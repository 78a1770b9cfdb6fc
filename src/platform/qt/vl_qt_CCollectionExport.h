// vl_qt_CCollectionExport: the collection boxes' Export Collection, with the save dialog.
#pragma once

#include "vl_MCollectionExport.h"

#include <QString>

class vl_CCollection;

// The program's vl_MCollectionExport: a save dialog "Choose Export File" over the main
// window, for text files ("Text File (*.txt)"), suggests the collection's name made a file
// name (vl_CCaseTextWriter::SuggestExportFileName); the chosen file gets a header line of
// the collection's attribute names and a line per case, tab-separated, CR line ends. The
// file is written in full beside the old one before it replaces it, so a failed export
// leaves an existing file as it was; a locked file throws qel_XErrorReport "Cannot save to
// a locked document.", other file errors qel_XPlatformError. Main thread only.
class vl_qt_CCollectionExport : public vl_MCollectionExport {
public:
    // The object name of the save dialog.
    static constexpr const char* kDialogName = "exportCollection";

    bool CanExport() const override { return true; }
    bool ExportCollection(vl_CCollection& collection, const qel_CString& name) override;

    // The write of the collection's cases into the file at the path, as after the dialog.
    static void ExportToPath(const vl_CCollection& collection, const QString& path);
};
