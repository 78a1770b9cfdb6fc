// CVelmoraApp: the application object of the Linux shell: start-up, the menus, the
// documents and the idle work.
#pragma once

#include "MDocumentShell.h"
#include "MMainFrameShell.h"
#include "qel_UCommands.h"
#include "vl_CInternetImportOrigin.h"

#include <QApplication>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CChildFrame;
class CMainFrame;
class QPrinter;
class QuarloCommandLineInfo;
class CVelmoraDoc;
class pw_CLabProPortSource;
class qel_CMenuBar;
class qel_qt_CMenuBar;

// The program's QApplication: every event it delivers runs under the event guard, so an
// exception that leaves a handler becomes the error alert and the loop goes on.
class CQuarloApplication : public QApplication {
public:
    CQuarloApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Command numbers of the application's and the document's menu items.
enum EQuarloCommand : int32_t {
    kCommandNew = qel_UCommands::kNew,
    kCommandOpen = qel_UCommands::kOpen,
    kCommandClose = qel_UCommands::kClose,
    kCommandSave = qel_UCommands::kSave,
    kCommandSaveAs = qel_UCommands::kSaveAs,
    kCommandRevert = qel_UCommands::kRevert,
    kCommandPageSetup = qel_UCommands::kPageSetup,
    kCommandPrint = qel_UCommands::kPrint,
    kCommandQuit = qel_UCommands::kQuit,
    kCommandPrintPreview = qel_UCommands::kPrintPreview,
    // The Window menu's items: the open documents, in the order of their windows.
    kCommandWindowFirst = qel_UCommands::kFirstWindow,
    kCommandWindowLast = qel_UCommands::kLastWindow,
};

// The one application object; made after the QApplication, on the main thread, and
// destroyed before it. InitInstance starts the program in this order: resources, class
// registration and document types, locale, preferences (through the application
// information), the random generator's seed, units, external function libraries, the
// platform services, the main window, the menus, the idle-task list's Qt timer, the
// Escape latch (an application event filter), then the documents of the command line or
// a new untitled document, and shows the main window.
//
// While it lives it is the installed application (Get). The Escape latch: an Escape key
// pressed anywhere sets it, long engine runs ask it (their cancel check), and the first
// idle pass after the event queue emptied clears it. Main thread.
//
// The main window and the documents reach it only through the narrow sides it fills for
// them (MMainFrameShell, MDocumentShell), never by including this header.
class CVelmoraApp : public QObject, public MDocumentShell, public MMainFrameShell {
public:
    // dataFolder: where Helpers (Units.xml, Functions) lives.
    explicit CVelmoraApp(QString dataFolder);
    ~CVelmoraApp() override;
    CVelmoraApp(const CVelmoraApp&) = delete;
    CVelmoraApp& operator=(const CVelmoraApp&) = delete;

    static CVelmoraApp* Get();

    // The start-up; arguments without the program's name. False ends the program: the
    // start-up failed, or the command line asked for work that ends it (printing with "-p"
    // or "-pt", "-Register", "-Unregister"; see QuarloCommandLineInfo), which is then done
    // without showing the main window. GetExitCode tells how it went.
    bool InitInstance(const QStringList& arguments);
    // After InitInstance answered false: 0 when the command line's work was done, 1 when
    // the start-up failed or some document could not be printed.
    int GetExitCode() const { return mExitCode; }
    // Prints the document of the file and closes it: on the printer named (the default one
    // when the name is empty), or into the PDF file a name ending in ".pdf" gives. A
    // document that cannot be read, a missing printer and a failed print show a stop alert
    // and answer false.
    bool PrintDocument(const QString& path, const QString& printerName);
    // Whether InitInstance shows the splash (before the documents open, for 20 s or until a
    // click or a key). By default it does, except on the offscreen platform and when the
    // environment sets QUARLO_NO_SPLASH, so that tests and scripted runs stay unhindered.
    void SetShowsSplash(bool shows) { mShowsSplash = shows; }
    bool ShowsSplash() const { return mShowsSplash; }
    // The steps of the start-up as they ran, by name.
    const std::vector<std::string>& GetStartupSteps() const { return mSteps; }

    CMainFrame& GetMainFrame() const { return *mMainFrame; }
    // Null before the start-up made the main window and once it is being destroyed.
    CMainFrame* FindMainFrame() const { return mMainFrame.get(); }
    qel_qt_CMenuBar& GetMenuBar() const { return *mMenuBar; }

    // A new untitled document in a new child frame, shown and active.
    CVelmoraDoc* NewDocument();
    // The document of the file: brought forward when open already, else read into a new
    // child frame. Null when nothing could be read (the message was shown).
    CVelmoraDoc* OpenDocument(const QString& path) override;
    // The Open dialog (several files may be chosen); each chosen file opens.
    void ChooseDocuments();
    // The documents another start of the program handed over (absolute paths): each opens
    // as a file chosen in the Open dialog does, what cannot be read told the same way, and
    // the main window comes to the front. While a modal dialog or alert is up they wait
    // until it has gone, so that nothing opens behind it.
    void OpenHandedOverDocuments(const QStringList& paths);
    // Closes every document, asking to save each changed one; false when the user
    // cancelled one (the others stay closed).
    bool CloseAllDocuments() override;
    // CloseAllDocuments, then the main window closes and the event loop ends.
    void Quit();
    std::vector<CVelmoraDoc*> GetDocuments() const;

    // The folders the Open and Save As dialogs start in: the application information's
    // folders when set and present, else the dialog's default.
    QString GetDialogFolder(bool open) const override;
    // The folder a file is next chosen from (Open, Import From File): where the user last
    // took one from, else the home folder.
    QString GetChoosingFolder() const;
    // Notes the folder of a file the user chose to open or import, for the next choice.
    static void NoteChosenFile(const QString& file);
    // The Open dialog's filter: "Quarlo Files (*.qro *.zb *.zbl)", then all files.
    static QStringList GetOpenFilters();
    static QStringList GetSaveFilters();

    // The Window menu (menu 137) as the update pass before it shows: one item per open
    // document, titled as its window, the active one checked.
    void UpdateWindowMenu(qel_CMenuBar* menuBar);
    // Activates the document window of a Window-menu command; false for other commands.
    bool ObeyWindowCommand(int32_t command);
    // The main window's side: New, Open, Quit, Help, About and the Window menu, which need
    // no document.
    void UpdateApplicationMenus(qel_CMenuBar& menuBar) override;
    bool ObeyApplicationCommand(int32_t command) override;
    // The documents' side: their dialogs belong to the main window; untitled names are
    // unique among the open documents.
    QWidget* GetDialogParent() const override;
    bool HasDocumentTitled(const std::string& title, const CVelmoraDoc* except) const override;

    // The folder of the program's data (Helpers, Help, Sample Documents).
    const QString& GetDataFolder() const override { return mDataFolder; }

    // The application's printer: the page setup and printer that the print dialogs start
    // from and keep (made on first use).
    QPrinter& GetPrinter();

    // Where the LabPro interface finds its device, and the serial port the port chooser
    // saves; null before the interfaces are registered.
    pw_CLabProPortSource* GetLabProPorts() const;

    // The location Import From URL offers next: "http://" at start-up, then the text of
    // the last location imported from (empty when it was not well-formed). The collection
    // boxes' own Import From URL shares it.
    std::string& GetImportLocation() { return vl_CInternetImportOrigin::RememberedLocation(); }

    // The Escape latch.
    static bool UserCancelled();
    static void ResetUserCancel();
    // The idle step: the idle-task list's pass, then, once the queue has nothing more,
    // the latch is cleared.
    void OnIdle();

    // The random generator's two seeds from the clock (nanoseconds) and the process id:
    // mixed so that two starts differ even within one second, and neither is ever 0.
    static std::pair<uint32_t, uint32_t> MakeRandomSeeds(uint64_t clockNanoseconds, uint64_t processId);

    // Runs the delivery of one event: out of memory shows text 7176 with -108, an error
    // report its own message, a platform error text 7177 with its code, anything else 7177
    // with 0; the event then counts as not handled.
    static bool GuardEvent(const std::function<bool()>& deliver) noexcept;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SImpl;
    void Step(const char* name);
    // The stages of InitInstance, in its order.
    void InstallPlatformServices();
    void BuildMenuBar();
    // The idle-task list's timer and the meter interfaces' device watch.
    void StartIdleWork();
    // The Escape latch and the controls of long runs (cancel check, progress, animation pace).
    void InstallRunControls();
    // The command line's "-Register" (add) or "-Unregister"; a failure is said in a stop alert.
    bool RegisterWithDesktop(bool add);
    // The command line's "-p" or "-pt": prints each file it names, showing no window;
    // whether every one printed.
    bool PrintCommandLineDocuments(const QuarloCommandLineInfo& commandLine);
    CChildFrame* AddFrame(std::unique_ptr<CVelmoraDoc> document);

    QString mDataFolder;
    std::unique_ptr<SImpl> mImpl;
    std::vector<std::string> mSteps;
    std::unique_ptr<CMainFrame> mMainFrame;
    std::unique_ptr<qel_qt_CMenuBar> mMenuBar;
    QTimer mIdleTimer;
    bool mShowsSplash;
    int mExitCode = 1;
};
