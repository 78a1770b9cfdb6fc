// CApplicationCommands: the commands the application serves with or without a document:
// About, Open Sample Document, Serial Port and the Help items.
#pragma once

#include "qel_UCommands.h"
#include "vl_UCommands.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

class CVelmoraApp;
class qel_CMenuBar;
class vl_CAboutBoxMessage;

enum EApplicationCommand : int32_t {
    kCommandAbout = qel_UCommands::kAbout,
    kCommandOpenSampleDocument = vl_UCommands::kOpenSampleDocument,
    // Serial Port: the port the LabPro is looked for on.
    kCommandSerialPort = vl_UCommands::kSerialPort,
    // Help items 0 to 3: tutorials, help, movies, sample documents.
    kCommandHelpFirst = vl_UCommands::kFirstHelp,
    kCommandHelpLast = vl_UCommands::kLastHelp,
    // Help items 5, 6, 8 and 9 (string list 448 items 8, 9, 11 and 12), each at
    // kCommandHelpFirst + its item: the resource centre, the update page, troubleshooting
    // and support.
    kCommandHelpResources = vl_UCommands::kHelpResources,
    kCommandHelpUpdate = vl_UCommands::kHelpUpdate,
    kCommandHelpTroubleshooting = vl_UCommands::kHelpTroubleshooting,
    kCommandHelpSupport = vl_UCommands::kHelpSupport,
};

// Main thread only.
namespace CApplicationCommands {
// Enables the items (all of them, always).
void UpdateMenus(qel_CMenuBar& menuBar);
// Obeys one of the commands above; false for any other.
//  - About: the about box, modal over the main window.
//  - Open Sample Document: the Open dialog starting in the data folder's "Sample
//    Documents" folder (the previous Open folder comes back afterwards); without that
//    folder, the note alert "The Sample Documents folder was not found in the Quarlo
//    application folder." and no dialog.
//  - Serial Port: the port chooser (CSerialPortDialog).
//  - Help items: a page inside the data folder's Help folder is shown in the program's
//    help window (CHelpWindow; missing: note alert 7170, "The requested file was not found
//    in the QuarloHelp folder of the Quarlo application folder."); a web address goes to
//    the desktop's handler, with "<1>" in an http address replaced by the product
//    identifier; any other target is refused.
bool Obey(CVelmoraApp& app, int32_t command);
// The page of the Help folder (a path relative to it, "HelpFiles/formula_editor.html") in
// the owner's help window; missing: note alert 7170.
void ShowHelpPage(CVelmoraApp& app, QWidget& owner, const QString& page);
// F1 in a window: the page of the window or of the panel it shows (CHelpPages::PageAt),
// in a help window that goes with that window, so that it can be read while the window is
// open (a modal dialog's too); Quarlo Help where the window has no page.
void ShowHelpFor(CVelmoraApp& app, QWidget* focus);
} // namespace CApplicationCommands

// The about box: the version line and notice over a pale field, and the credits scrolling
// up a pixel every 60 ms until a click or a key anywhere in the box closes it.
class CAboutBox : public QDialog {
public:
    explicit CAboutBox(QWidget* parent);
    ~CAboutBox() override;

    const vl_CAboutBoxMessage& GetMessage() const { return *mMessage; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<vl_CAboutBoxMessage> mMessage;
    QTimer mTimer;
};
