// MMainFrameShell: what the main window asks of the application around it.
#pragma once

#include <QString>

#include <cstdint>

class CVelmoraDoc;
class qel_CMenuBar;

// The application's side of the main window (CMainFrame): the application's menu commands
// while no document is open, files dropped on the window, and the question before it
// closes. The running application is one (CVelmoraApp); while none runs, Get answers
// nullptr and the window obeys no command. Main thread.
class MMainFrameShell {
public:
    // The running application's; nullptr before it is made and after it ends.
    static MMainFrameShell* Get();

    // Enables the commands that need no document: New, Open, Quit, Help, About and the
    // Window menu's documents.
    virtual void UpdateApplicationMenus(qel_CMenuBar& menuBar) = 0;
    // Obeys one of those commands; false for any other command.
    virtual bool ObeyApplicationCommand(int32_t command) = 0;
    // Opens the file as the Open command does; nullptr when it could not be opened.
    virtual CVelmoraDoc* OpenDocument(const QString& path) = 0;
    // Asks to save each changed document and closes them all; false when the user cancelled.
    virtual bool CloseAllDocuments() = 0;

protected:
    ~MMainFrameShell() = default;
};
