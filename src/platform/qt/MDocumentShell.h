// MDocumentShell: what a document of the shell asks of the application around it.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

class CVelmoraDoc;
class QWidget;

// The application's side of a document (CVelmoraDoc): the window its dialogs belong to, the
// program's data folder, where its file dialogs start and the titles of the other open
// documents. The running application is one (CVelmoraApp); while none runs, Get answers
// nullptr and a document decides alone (its dialogs without a parent, any title free).
// Main thread.
class MDocumentShell {
public:
    // The running application's; nullptr before it is made and after it ends.
    static MDocumentShell* Get();
    // The file types Save As offers, the program's own first.
    static QStringList GetSaveFilters();

    // The window a document's dialogs belong to; nullptr before the main window exists.
    virtual QWidget* GetDialogParent() const = 0;
    // The folder the program's own files (samples, help) are installed in.
    virtual const QString& GetDataFolder() const = 0;
    // The folder the command line named for file dialogs (open or save); empty when none.
    virtual QString GetDialogFolder(bool open) const = 0;
    // Whether an open document other than `except` already has the title.
    virtual bool HasDocumentTitled(const std::string& title, const CVelmoraDoc* except) const = 0;

protected:
    ~MDocumentShell() = default;
};
