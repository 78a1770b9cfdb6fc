#include "CVelmoraApp.h"

#include "CApplicationCommands.h"
#include "CChildFrame.h"
#include "CFormatDialog.h"
#include "CMainFrame.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "bdl_CAlertParentSource.h"
#include "CApplicationCommands.h"
#include "CSplashWindow.h"
#include "QuarloCommandLineInfo.h"
#include "qel_CCursor.h"
#include "qel_CDragReference.h"
#include "qel_CEditViewHelper.h"
#include "qel_CGraphicsPort.h"
#include "qel_CIcon.h"
#include "qel_CIdleTaskList.h"
#include "qel_CMFSEditHandlers.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CResourceFile.h"
#include "qel_CTreeViewApproxState.h"
#include "qel_MClipboardService.h"
#include "qel_UAlerts.h"
#include "qel_Exceptions.h"
#include "CDesktopRegistration.h"
#include "CPagePrinter.h"
#include "qel_UClassRegistry.h"
#include "qel_UFontMenus.h"
#include "qel_UKeys.h"
#include "qel_UStringLists.h"
#include "qel_USound.h"
#include "qel_qt_CAlertPresenter.h"
#include "qel_qt_CPreferencesDialogPresenter.h"
#include "qel_qt_CClipboardService.h"
#include "qel_qt_CCursorServices.h"
#include "qel_qt_CDeferredCallWaker.h"
#include "qel_qt_CDragTracker.h"
#include "qel_qt_CEditHelper.h"
#include "qel_qt_CEventServices.h"
#include "qel_qt_CIconSource.h"
#include "qel_qt_CImagePort.h"
#include "vl_MEEntryPoints.h"
#include "vl_qt_CFormulaPort.h"
#include "qel_qt_CLocaleService.h"
#include "bdl_CComponentWindow.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_UTextClasses.h"
#include "bdl_CAppStyleHelper.h"
#include "qel_CMFSStyleIO.h"
#include "qel_CMFSTextMeasurer.h"
#include "qel_UApplicationFolders.h"
#include "qel_UDeferredCommands.h"
#include "qel_UMFSPalette.h"
#include "qel_qt_CTextStylePalette.h"
#include "vl_CContainerContent.h"
#include "bdl_qt_CComponentWindowFactory.h"
#include "qel_qt_CHiliteColorSource.h"
#include "qel_qt_CHttpTransport.h"
#include "qel_qt_CCancelKeyWatcher.h"
#include "qel_qt_CPointerService.h"
#include "qel_qt_CURLOpener.h"
#include "qel_UUserCancel.h"
#include "vl_qt_CSimulationRunUI.h"
#include "vl_UProgramClasses.h"
#include "vl_UTextImporterRegistration.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UTableClasses.h"
#include "vl_UGraphClasses.h"
#include "vl_UAppClasses.h"
#include "vl_USummaryClasses.h"
#include "vl_UStatTestClasses.h"
#include "vl_UInspectorTableClasses.h"
#include "vl_COriginPanelModel.h"
#include "vl_CCommentsPanelModel.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "pw_CGoIOInterface.h"
#include "pw_CGoIOLibrary.h"
#include "pw_CLabProInterface.h"
#include "pw_CLabProPortSource.h"
#include "qel_CPreferencesFile.h"
#include "vl_UMeterClasses.h"
#include "vl_USliderClasses.h"
#include "qel_qt_CMenuBar.h"
#include "qel_qt_CMouseSource.h"
#include "qel_qt_CPopupMenuService.h"
#include "qel_qt_CSoundService.h"
#include "qel_qt_CToolTipService.h"
#include "qel_qt_UFonts.h"
#include "quarlo_Resources.h"
#include "vl_CAppInfo.h"
#include "vl_CCollectionOrigin.h"
#include "qel_SDocumentType.h"
#include "vl_UDocumentFile.h"
#include "vl_CRandomGenerator.h"
#include "vl_CStdUnitRegistryHelper.h"
#include "vl_CToolbarWindow.h"
#include "vl_qt_CCatSetDefDialog.h"
#include "vl_qt_CWebImports.h"
#include "vl_qt_CSurveyServices.h"
#include "sy_CUploadSurveyHandler.h"
#include "vl_qt_CCollectionExport.h"
#include "vl_qt_CImportFileChooser.h"
#include "vl_qt_CAttributeRenamePrompt.h"
#include "vl_qt_CFormulaEditorService.h"
#include "vl_CFormulaCellEditor.h"
#include "vl_qt_CInspectorWindow.h"
#include "vl_UAttributePanels.h"
#include "vl_UInspectorWindows.h"
#include "vl_CUnitRegistry.h"
#include "vl_UEngineRegistration.h"
#include "vl_UExternalFunctions.h"

#include <QAction>
#include <QApplication>
#include <QWindow>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>

#include <chrono>
#include <unistd.h>

namespace {
CVelmoraApp* gApp = nullptr;

// The resolution of a print into a PDF file from the command line.
constexpr int kPrintToPdfDpi = 600;
// How often documents handed over while a modal dialog is up look whether it has gone.
constexpr int kHandedOverRetryMs = 250;

// The printer of the nth document of a print run: a PDF file gets the number before its
// extension from the second document on ("out.pdf", "out-2.pdf", ...), so that no
// document's pages replace another's.
QString NumberedPrinterName(const QString& name, int number)
{
    if (number <= 1 || !name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return name;
    return name.left(name.size() - 4) + QLatin1Char('-') + QString::number(number) + name.right(4);
}

// The menus of the menu bar, by resource id: File, Edit, Object, Window, Help.
constexpr int16_t kFileMenu = 129;
constexpr int16_t kEditMenu = 130;
constexpr int16_t kWindowMenu = 137;
constexpr int16_t kObjectMenu = 133;
constexpr int16_t kHelpMenu = 138;
// Prompts of the commands, item n for command n.
constexpr int16_t kCommandPromptList = 1001;

void SeedRandomGenerator()
{
    const auto now = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    const std::pair<uint32_t, uint32_t> seeds = CVelmoraApp::MakeRandomSeeds(now, static_cast<uint64_t>(getpid()));
    vl_CRandomGenerator::Get().Seed(seeds.first, seeds.second);
}

// Commands posted to the application itself (a sensor's arrival) go, from the event loop,
// to the window the menu bar serves, as its menu commands do, though from no menu.
class CPostedCommandTarget : public qel_MPostedCommandTarget {
public:
    bool ObeyPostedCommand(int32_t command) override
    {
        qel_CHostWindow* window = menuBar != nullptr ? menuBar->GetServingWindow() : nullptr;
        if (window == nullptr)
            return false;
        const qel_CMenuEvent event(command, 0, 0, window);
        return window->DispatchEvent(kEventMenuCommand, event.GetRecord());
    }
    const qel_qt_CMenuBar* menuBar = nullptr;
};

// The data folder as the application folder of the framework's folder lookups.
class CDataFolderSource : public qel_MApplicationFolderSource {
public:
    std::filesystem::path GetApplicationFolderPath() const override { return folder; }
    std::filesystem::path folder;
};
} // namespace

// The platform services the framework asks for; installed by the start-up, put back at
// the end.
struct CVelmoraApp::SImpl {
    // Where the LabPro interface finds its device; outlives the registry's interfaces.
    std::unique_ptr<pw_CLabProPortSource> labProPorts;
    qel_qt_CPortFactory portFactory;
    qel_MPortFactory* previousPortFactory = nullptr;
    vl_qt_CFormulaPortFactory formulaPorts;
    MEPortFactory* previousFormulaPorts = nullptr;
    std::unique_ptr<qel_qt_CAlertPresenter> alerts;
    std::unique_ptr<qel_qt_CPreferencesDialogPresenter> preferencesDialog;
    std::unique_ptr<qel_qt_CDeferredCallWaker> waker;
    std::unique_ptr<qel_qt_CEventServices> events;
    std::unique_ptr<qel_qt_CMouseSource> mouse;
    std::unique_ptr<qel_qt_CToolTipService> toolTips;
    qel_qt_CCursorServices cursors;
    qel_MCursorServices* previousCursors = nullptr;
    vl_qt_CCategorySetDialogService categorySetDialog;
    vl_MCategorySetDialog* previousCategorySetDialog = nullptr;
    vl_qt_CNumberFormatDialog numberFormatDialog;
    vl_MNumberFormatDialog* previousNumberFormatDialog = nullptr;
    vl_qt_CWebImports webImports;
    vl_MWebImports* previousWebImports = nullptr;
    vl_qt_CSurveyAccountPrompt surveyAccounts;
    sy_MSurveyAccountPrompt* previousSurveyAccounts = nullptr;
    vl_qt_CSurveyTransfers surveyTransfers;
    sy_MSurveyTransfers* previousSurveyTransfers = nullptr;
    vl_qt_CCollectionExport collectionExport;
    vl_MCollectionExport* previousCollectionExport = nullptr;
    vl_qt_CImportFileChooser importFiles;
    vl_MImportFileChooser* previousImportFiles = nullptr;
    vl_qt_CAttributeRenamePrompt renamePrompt;
    vl_MAttributeRenamePrompt* previousRenamePrompt = nullptr;
    vl_qt_CFormulaEditorService formulaEditor;
    vl_MFormulaEditorService* previousFormulaEditor = nullptr;
    vl_CFormulaCellEditor formulaCells;
    vl_MFormulaCellEditor* previousFormulaCells = nullptr;
    qel_qt_CIconSource icons;
    qel_MIconSource* previousIcons = nullptr;
    bdl_CAlertParentSource alertParents;
    qel_MAlertParentSource* previousAlertParents = nullptr;
    qel_qt_CKeyboardState keyboard;
    qel_MKeyboardState* previousKeyboard = nullptr;
    qel_qt_CEditHelperFactory editHelpers;
    qel_MEditHelperFactory* previousEditHelpers = nullptr;
    qel_qt_CDragTracker drags;
    qel_MDragTracker* previousDrags = nullptr;
    qel_qt_CPopupMenuService popups;
    qel_MPopupMenuService* previousPopups = nullptr;
    std::unique_ptr<qel_qt_CCancelKeyWatcher> cancelKeys;
    std::unique_ptr<qel_qt_CURLOpener> urls;
    std::unique_ptr<qel_qt_CPointerService> pointer;
    std::unique_ptr<qel_qt_CSoundService> sound;
    qel_MSoundService* previousSound = nullptr;
    bool servicesInstalled = false;
    bool contentFactoryInstalled = false;
    bool filterInstalled = false;
    // Long engine runs ask it whether Escape was pressed since they last looked; simulation
    // runs show through it what they do.
    std::unique_ptr<vl_qt_CSimulationRunUI> runUI;
    vl_MCancelRequestCheck* previousCancelCheck = nullptr;
    vl_MSimulationRunUI* previousRunUI = nullptr;
    vl_MAnimationPacer* previousPacer = nullptr;
    qel_qt_CLocaleService locale;
    const qel_MLocaleService* previousLocale = nullptr;
    qel_qt_CHiliteColorSource hilite;
    const qel_MHiliteColorSource* previousHilite = nullptr;
    bool localeInstalled = false;
    qel_MClipboardService* previousClipboard = nullptr;
    std::unique_ptr<qel_qt_CClipboardService> clipboard;
    std::unique_ptr<qel_qt_CHttpTransport> web;
    bdl_qt_CComponentWindowFactory componentWindows;
    bdl_MComponentWindowFactory* previousComponentWindows = nullptr;
    vl_qt_CInspectorWindowFactory inspectorWindows;
    vl_MInspectorWindowFactory* previousInspectorWindows = nullptr;
    qel_qt_CTextPaletteOwner paletteOwner;
    qel_MTextPaletteOwner* previousPaletteOwner = nullptr;
    qel_CMFSTextMeasurer styledTextMeasurer;
    const qel_MStyledTextMeasurer* previousStyledTextMeasurer = nullptr;
    CDataFolderSource dataFolderSource;
    const qel_MApplicationFolderSource* previousFolderSource = nullptr;
    CPostedCommandTarget postedCommands;
    qel_MPostedCommandTarget* previousPostedCommands = nullptr;
    bool postedCommandsInstalled = false;
    bdl_CAppStyleHelper styleHelper;
    qel_MTextStylePaletteClient* previousPaletteClient = nullptr;
    // Set when the idle pass found nothing left to do since the last event.
    bool idleSinceEvent = false;
    std::unique_ptr<QPrinter> printer;
};

CVelmoraApp::CVelmoraApp(QString dataFolder)
    : mDataFolder(std::move(dataFolder)), mImpl(std::make_unique<SImpl>()),
      mShowsSplash(QGuiApplication::platformName() != QLatin1String("offscreen") &&
                   qEnvironmentVariableIsEmpty("QUARLO_NO_SPLASH"))
{
    gApp = this;
    vl_CInternetImportOrigin::RememberedLocation() = "http://";
}

CVelmoraApp::~CVelmoraApp()
{
    mIdleTimer.stop();
    // The splash goes first: no event loop runs again to delete its windows later.
    qel_qt_CSplashTerminator::DeleteAll();
    if (mImpl->filterInstalled) {
        qApp->removeEventFilter(this);
        vl_MCancelRequestCheck::Install(mImpl->previousCancelCheck);
        vl_MSimulationRunUI::Install(mImpl->previousRunUI);
        vl_MAnimationPacer::Install(mImpl->previousPacer);
        mImpl->runUI.reset();
    }
    // The inspectors show the documents' components: they go before the documents.
    vl_UInspectorWindows::CloseAllInspectorWindows();
    // Documents first (their windows use the services), then the menus they point to.
    if (mMainFrame != nullptr) {
        mMainFrame->GetDocumentArea().disconnect(this);
        for (QMenu* menu : mMainFrame->menuBar()->findChildren<QMenu*>())
            menu->disconnect(this);
        for (QAction* action : mMainFrame->menuBar()->actions()) {
            if (action->menu() != nullptr)
                action->menu()->disconnect(this);
        }
    }
    if (mImpl->postedCommandsInstalled) {
        qel_MPostedCommandTarget::Install(mImpl->previousPostedCommands);
        mImpl->postedCommandsInstalled = false;
    }
    mMainFrame.reset();
    mMenuBar.reset();
    // The documents' meters are gone with their windows: the devices can go.
    vl_CMeterInterfaceRegistry::Instance().DeleteAll();
    pw_UGoIOLibrary::Release();
    if (mImpl->contentFactoryInstalled)
        vl_CDocument::SetContentFactory(nullptr);
    if (mImpl->servicesInstalled) {
        mImpl->pointer.reset();
        mImpl->urls.reset();
        mImpl->web.reset();
        bdl_MComponentWindowFactory::Install(mImpl->previousComponentWindows);
        vl_MInspectorWindowFactory::Install(mImpl->previousInspectorWindows);
        vl_MCategorySetDialog::Install(mImpl->previousCategorySetDialog);
        vl_MNumberFormatDialog::Install(mImpl->previousNumberFormatDialog);
        vl_MWebImports::Install(mImpl->previousWebImports);
        sy_MSurveyAccountPrompt::Install(mImpl->previousSurveyAccounts);
        sy_MSurveyTransfers::Install(mImpl->previousSurveyTransfers);
        vl_MCollectionExport::Install(mImpl->previousCollectionExport);
        vl_MImportFileChooser::Install(mImpl->previousImportFiles);
        vl_MFormulaEditorService::Install(mImpl->previousFormulaEditor);
        vl_MFormulaCellEditor::Install(mImpl->previousFormulaCells);
        vl_MAttributeRenamePrompt::Install(mImpl->previousRenamePrompt);
        qel_MTextPaletteOwner::Install(mImpl->previousPaletteOwner);
        qel_MStyledTextMeasurer::Install(mImpl->previousStyledTextMeasurer);
        qel_MApplicationFolderSource::Install(mImpl->previousFolderSource);
        SetPaletteClient(mImpl->previousPaletteClient);
        qel_MSoundService::Install(mImpl->previousSound);
        qel_MPopupMenuService::Install(mImpl->previousPopups);
        qel_MDragTracker::Install(mImpl->previousDrags);
        qel_MEditHelperFactory::Install(mImpl->previousEditHelpers);
        qel_MKeyboardState::Install(mImpl->previousKeyboard);
        qel_MIconSource::Install(mImpl->previousIcons);
        qel_MAlertParentSource::Install(mImpl->previousAlertParents);
        qel_MCursorServices::Install(mImpl->previousCursors);
        qel_MClipboardService::Install(mImpl->previousClipboard);
        qel_MPortFactory::Install(mImpl->previousPortFactory);
        MEPortFactory::Install(mImpl->previousFormulaPorts);
        vl_qt_UFormulaFonts::ReleaseTable();
        // The formula engine's copy and undo state of the last formula edited.
        MEClearEngineBuffers();
    }
    if (mImpl->localeInstalled) {
        qel_MHiliteColorSource::Install(mImpl->previousHilite);
        qel_MLocaleService::Install(mImpl->previousLocale);
    }
    mImpl.reset();
    gApp = nullptr;
}

CVelmoraApp* CVelmoraApp::Get()
{
    return gApp;
}

MDocumentShell* MDocumentShell::Get()
{
    return gApp;
}

MMainFrameShell* MMainFrameShell::Get()
{
    return gApp;
}

QStringList MDocumentShell::GetSaveFilters()
{
    return CVelmoraApp::GetSaveFilters();
}

void CVelmoraApp::Step(const char* name)
{
    mSteps.emplace_back(name);
}

bool CVelmoraApp::InitInstance(const QStringList& arguments)
{
    quarlo_RegisterResources();
    Step("resources");

    vl_RegisterProgramClasses();
    Step("registration");

    // Numbers and text comparisons follow the user's locale from here on.
    mImpl->previousLocale = qel_MLocaleService::Install(&mImpl->locale);
    // The colour scheme takes the highlight of the platform's palette when it is first built.
    mImpl->previousHilite = qel_MHiliteColorSource::Install(&mImpl->hilite);
    mImpl->localeInstalled = true;
    Step("locale");

    // The first use of the application information reads the preferences file; a file
    // that cannot be read leaves the defaults.
    GetAppInfo();
    Step("preferences");

    SeedRandomGenerator();
    Step("random");

    // The standard units load when the unit registry is first used.
    static vl_CStdUnitRegistryHelper unitsHelper(
        vl_CStdUnitRegistryHelper::StandardUnitsFile(mDataFolder.toStdString()));
    vl_CUnitRegistryHelper::Install(&unitsHelper);
    Step("units");

    vl_UExternalFunctions::LoadLibrariesInFolder(
        vl_UExternalFunctions::GetFunctionFolder(std::filesystem::path(mDataFolder.toStdString())));
    Step("functions");

    InstallPlatformServices();
    Step("services");

    mMainFrame = std::make_unique<CMainFrame>();
    Step("main window");

    BuildMenuBar();
    Step("menus");

    StartIdleWork();
    Step("idle");

    InstallRunControls();
    Step("escape");

    QuarloCommandLineInfo commandLine;
    commandLine.Parse(arguments);
    using EShellCommand = QuarloCommandLineInfo::EShellCommand;
    const EShellCommand shellCommand = commandLine.GetShellCommand();
    if (shellCommand == EShellCommand::kRegister || shellCommand == EShellCommand::kUnregister) {
        mExitCode = RegisterWithDesktop(shellCommand == EShellCommand::kRegister) ? 0 : 1;
        Step("desktop entries");
        return false;
    }
    // A run that only prints shows no splash and no main window.
    const bool printOnly = shellCommand == EShellCommand::kPrint || shellCommand == EShellCommand::kPrintTo;

    if (mShowsSplash && !printOnly) {
        // On a small screen (or at a large screen scale) the centred splash would cover the
        // tool shelf, the first thing a user reaches for.
        qel_qt_CSplashWindow::KeepClearOf(&mMainFrame->GetToolShelf());
        qel_qt_CSplashWindow::Show(new CSplashWindow([this](int32_t item) {
                                       CApplicationCommands::Obey(*this, kCommandHelpFirst + item);
                                   }),
                                   CSplashWindow::kStartupDurationMs);
    }

    commandLine.SetDialogFolders();
    if (printOnly) {
        mExitCode = PrintCommandLineDocuments(commandLine) ? 0 : 1;
        Step("documents");
        return false;
    }
    if (commandLine.GetFiles().isEmpty()) {
        NewDocument();
    } else {
        for (const QString& file : commandLine.GetFiles())
            OpenDocument(file);
    }
    Step("documents");

    mMainFrame->ShowAtSavedPlace();
    return true;
}

void CVelmoraApp::InstallPlatformServices()
{
    SImpl& impl = *mImpl;
    qel_qt_UFonts::InstallBundledFonts();
    impl.previousPortFactory = qel_MPortFactory::Install(&impl.portFactory);
    // Formulas are laid out and drawn on the graphics ports with the bundled fonts.
    impl.previousFormulaPorts = MEPortFactory::Install(&impl.formulaPorts);
    impl.alerts = std::make_unique<qel_qt_CAlertPresenter>();
    impl.preferencesDialog = std::make_unique<qel_qt_CPreferencesDialogPresenter>();
    impl.waker = std::make_unique<qel_qt_CDeferredCallWaker>();
    impl.events = std::make_unique<qel_qt_CEventServices>();
    impl.mouse = std::make_unique<qel_qt_CMouseSource>();
    impl.toolTips = std::make_unique<qel_qt_CToolTipService>();
    impl.previousCursors = qel_MCursorServices::Install(&impl.cursors);
    impl.previousIcons = qel_MIconSource::Install(&impl.icons);
    impl.previousAlertParents = qel_MAlertParentSource::Install(&impl.alertParents);
    impl.previousKeyboard = qel_MKeyboardState::Install(&impl.keyboard);
    impl.previousEditHelpers = qel_MEditHelperFactory::Install(&impl.editHelpers);
    impl.previousDrags = qel_MDragTracker::Install(&impl.drags);
    impl.previousPopups = qel_MPopupMenuService::Install(&impl.popups);
    impl.clipboard = std::make_unique<qel_qt_CClipboardService>();
    impl.previousClipboard = qel_MClipboardService::Install(impl.clipboard.get());
    impl.sound = std::make_unique<qel_qt_CSoundService>();
    impl.previousSound = qel_MSoundService::Install(impl.sound.get());
    // Web import and the data services send their requests through Qt Network.
    impl.web = std::make_unique<qel_qt_CHttpTransport>();
    impl.urls = std::make_unique<qel_qt_CURLOpener>();
    impl.pointer = std::make_unique<qel_qt_CPointerService>();
    impl.previousComponentWindows = bdl_MComponentWindowFactory::Install(&impl.componentWindows);
    impl.previousInspectorWindows = vl_MInspectorWindowFactory::Install(&impl.inspectorWindows);
    impl.previousCategorySetDialog = vl_MCategorySetDialog::Install(&impl.categorySetDialog);
    impl.previousNumberFormatDialog = vl_MNumberFormatDialog::Install(&impl.numberFormatDialog);
    impl.previousWebImports = vl_MWebImports::Install(&impl.webImports);
    impl.previousSurveyAccounts = sy_MSurveyAccountPrompt::Install(&impl.surveyAccounts);
    impl.previousSurveyTransfers = sy_MSurveyTransfers::Install(&impl.surveyTransfers);
    impl.previousCollectionExport = vl_MCollectionExport::Install(&impl.collectionExport);
    impl.previousImportFiles = vl_MImportFileChooser::Install(&impl.importFiles);
    impl.previousRenamePrompt = vl_MAttributeRenamePrompt::Install(&impl.renamePrompt);
    impl.previousFormulaEditor = vl_MFormulaEditorService::Install(&impl.formulaEditor);
    // The formula row of case tables edits its formulas laid out, in place.
    impl.previousFormulaCells = vl_MFormulaCellEditor::Install(&impl.formulaCells);
    // Styled text: the engine's memory reserve and constants, and the text style palette.
    InitStylePalette();
    impl.previousPaletteOwner = qel_MTextPaletteOwner::Install(&impl.paletteOwner);
    impl.previousStyledTextMeasurer = qel_MStyledTextMeasurer::Install(&impl.styledTextMeasurer);
    impl.dataFolderSource.folder = mDataFolder.toStdString();
    impl.previousFolderSource = qel_MApplicationFolderSource::Install(&impl.dataFolderSource);
    // The palette works on the text box being edited.
    impl.previousPaletteClient = SetPaletteClient(&impl.styleHelper);
    impl.servicesInstalled = true;
    // Documents hold the component container's page, unless the caller chose a content.
    if (!vl_CDocument::HasContentFactory()) {
        vl_CDocument::SetContentFactory([] { return std::make_unique<vl_CContainerContent>(); });
        impl.contentFactoryInstalled = true;
    }
}

void CVelmoraApp::BuildMenuBar()
{
    mMenuBar = std::make_unique<qel_qt_CMenuBar>(mMainFrame->menuBar());
    const qel_CResourceFile& resources = qel_CResourceFile::Get();
    for (const int16_t id : {kFileMenu, kEditMenu, kObjectMenu, kWindowMenu, kHelpMenu}) {
        mMenuBar->AppendMenu(std::make_unique<qel_CMenu>(resources, id));
        qel_CMenu* menu = mMenuBar->FindMenu(id);
        QMenu* shown = mMenuBar->GetQMenu(menu);
        if (shown == nullptr)
            continue;
        // Opening a menu puts an armed tool down; the item under the mouse shows its
        // prompt in the status bar.
        QObject::connect(shown, &QMenu::aboutToShow, this, [this] {
            if (CChildFrame* child = mMainFrame->GetActiveChild())
                child->GetView().SelectTool(vl_CToolbarWindow::kPointerTool);
        });
        QObject::connect(shown, &QMenu::hovered, this, [this, shown, menu](QAction* action) {
            const int32_t index = static_cast<int32_t>(shown->actions().indexOf(action));
            if (!menu->IsValidIndex(index))
                return;
            const int32_t command = menu->GetItemCommand(index);
            qel_CString prompt = command > 0 && command < 100 ? qel_CStringListItem(kCommandPromptList, command).GetString()
                                                             : qel_CString();
            mMainFrame->statusBar()->showMessage(QString::fromStdString(prompt.substr(0, prompt.find('\n'))));
        });
    }
    // The text font submenu lists the installed families and the size submenu is numbered,
    // so that their items carry the commands the text boxes' menu handler takes.
    if (qel_CMenu* objects = mMenuBar->FindMenu(kObjectMenu)) {
        int32_t index = -1;
        if (objects->FindCommand(kMFSCommandFontMenu, index))
            if (qel_CMenu* fonts = objects->GetSubmenuOfItem(index))
                qel_UFontMenus::BuildFontMenu(*fonts);
        if (objects->FindCommand(kMFSCommandSizeMenu, index))
            if (qel_CMenu* sizes = objects->GetSubmenuOfItem(index))
                qel_UFontMenus::NumberSizeMenu(*sizes);
    }
    // Create Survey stays out of the menus unless the settings file names a service.
    RemoveSurveyCommandIfUnavailable(*mMenuBar);
    mMainFrame->GetApplicationWindow().GetDispatcher().SetMenuBar(mMenuBar.get());
    mMenuBar->SetServingWindow(&mMainFrame->GetApplicationWindow());
    QObject::connect(&mMainFrame->GetDocumentArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        auto* child = dynamic_cast<CChildFrame*>(window);
        mMenuBar->SetServingWindow(child != nullptr ? static_cast<qel_CHostWindow*>(&child->GetView().GetPage())
                                                    : &mMainFrame->GetApplicationWindow());
    });
    mImpl->postedCommands.menuBar = mMenuBar.get();
    mImpl->previousPostedCommands = qel_MPostedCommandTarget::Install(&mImpl->postedCommands);
    mImpl->postedCommandsInstalled = true;
}

void CVelmoraApp::StartIdleWork()
{
    // The idle-task list runs from a Qt timer on the main thread, at its own pace.
    mIdleTimer.setInterval(qel_CIdleTaskList::kWakeUpPeriodMs);
    QObject::connect(&mIdleTimer, &QTimer::timeout, this, [this] { OnIdle(); });
    mIdleTimer.start();
    // The meter interfaces begin watching for their devices on their own threads. The
    // LabPro is looked for on the serial line saved in the preferences folder, else on USB.
    const std::filesystem::path preferences = qel_CPreferencesFile::FindPreferencesFolder();
    mImpl->labProPorts = std::make_unique<pw_CLabProPortSource>(
        preferences.empty() ? std::filesystem::path() : preferences / pw_CLabProPortSource::kSavedPortFile);
    pw_RegisterLabProInterface(*mImpl->labProPorts);
    // GoIO sensors through their vendor's library, when the meter folder holds it.
    pw_RegisterGoIOInterface();
    vl_CMeterInterfaceRegistry::Instance().StartAll();
}

void CVelmoraApp::InstallRunControls()
{
    qApp->installEventFilter(this);
    mImpl->filterInstalled = true;
    mImpl->cancelKeys = std::make_unique<qel_qt_CCancelKeyWatcher>();
    mImpl->runUI = std::make_unique<vl_qt_CSimulationRunUI>(mImpl->cursors);
    mImpl->previousCancelCheck = vl_MCancelRequestCheck::Install(mImpl->runUI.get());
    mImpl->previousRunUI = vl_MSimulationRunUI::Install(mImpl->runUI.get());
    mImpl->previousPacer = vl_MAnimationPacer::Install(mImpl->runUI.get());
}

bool CVelmoraApp::RegisterWithDesktop(bool add)
{
    const CDesktopRegistration registration(CDesktopRegistration::DefaultDataHome());
    QString error;
    const bool done = add ? registration.Register(QApplication::applicationFilePath(), mDataFolder, &error)
                          : registration.Unregister(&error);
    if (!done)
        qel_UAlerts::ShowStopAlert(error.toStdString());
    return done;
}

bool CVelmoraApp::PrintCommandLineDocuments(const QuarloCommandLineInfo& commandLine)
{
    // The pages lay out their frames as on the screen (views size themselves when their
    // window is shown), but nothing appears.
    mMainFrame->setAttribute(Qt::WA_DontShowOnScreen);
    mMainFrame->show();
    bool printed = !commandLine.GetFiles().isEmpty();
    int number = 0;
    for (const QString& file : commandLine.GetFiles())
        printed = PrintDocument(file, NumberedPrinterName(commandLine.GetPrinterName(), ++number)) && printed;
    mMainFrame->hide();
    return printed;
}

bool CVelmoraApp::PrintDocument(const QString& path, const QString& printerName)
{
    CVelmoraDoc* document = OpenDocument(path);
    if (document == nullptr)
        return false;
    CChildFrame* frame = document->GetFrame();
    QApplication::processEvents();
    bool printed = false;
    // The boundary of a print run: what went wrong is told here, and the next document
    // still prints.
    try {
        CPagePrinter pages(frame->GetView().GetPage());
        if (printerName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            pages.PrintToPdf(printerName, GetPrinter().pageLayout(), kPrintToPdfDpi);
        } else {
            const QPrinterInfo info =
                printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
            if (info.isNull()) {
                throw qel_XIOError(printerName.isEmpty()
                                       ? std::string("There is no default printer to print to.")
                                       : "The printer \"" + printerName.toStdString() + "\" is not available.");
            }
            QPrinter printer(info, QPrinter::HighResolution);
            printer.setDocName(QString::fromStdString(document->GetDocument().GetTitle()));
            pages.Print(printer, info.printerName());
        }
        printed = true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        qel_UAlerts::ShowStopAlert(error.what());
    }
    document->GetDocument().SetChanged(false);
    delete frame;
    return printed;
}

CChildFrame* CVelmoraApp::AddFrame(std::unique_ptr<CVelmoraDoc> document)
{
    auto* frame = new CChildFrame(std::move(document), mMainFrame->GetToolShelf(), mMenuBar.get());
    mMainFrame->GetDocumentArea().addSubWindow(frame);
    CMainFrame* main = mMainFrame.get();
    QObject::connect(frame, &QMdiSubWindow::windowStateChanged, frame,
                     [main, frame] { main->NoteDocumentWindowState(*frame); });
    return frame;
}

CVelmoraDoc* CVelmoraApp::NewDocument()
{
    auto document = std::make_unique<CVelmoraDoc>();
    CVelmoraDoc* result = document.get();
    result->OnNewDocument();
    CChildFrame* frame = AddFrame(std::move(document));
    mMainFrame->ShowDocumentWindow(*frame);
    mMainFrame->GetDocumentArea().setActiveSubWindow(frame);
    frame->GetView().GetPage().setFocus();
    return result;
}

CVelmoraDoc* CVelmoraApp::OpenDocument(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (CVelmoraDoc* open : GetDocuments()) {
        const qel_CFileSpec& file = open->GetDocument().GetFile();
        if (file.IsSpecified() && QString::fromStdString(file.GetPath().string()) == absolute) {
            mMainFrame->GetDocumentArea().setActiveSubWindow(open->GetFrame());
            return open;
        }
    }
    // The frame exists before the file is read, so that stored bounds can move it.
    const QPointer<QMdiSubWindow> before = mMainFrame->GetDocumentArea().activeSubWindow();
    auto document = std::make_unique<CVelmoraDoc>();
    CVelmoraDoc* result = document.get();
    CChildFrame* frame = AddFrame(std::move(document));
    mMainFrame->ShowDocumentWindow(*frame);
    if (!result->OnOpenDocument(absolute)) {
        // Nothing was read: no document; the frame goes without asking, and the window
        // that was in front is again (the area would pick the next one in its list).
        result->GetDocument().SetChanged(false);
        delete frame;
        if (auto* previous = dynamic_cast<CChildFrame*>(before.data())) {
            mMainFrame->GetDocumentArea().setActiveSubWindow(previous);
            previous->GetView().GetPage().setFocus();
        }
        return nullptr;
    }
    frame->GetView().UpdateScrollSizes();
    mMainFrame->GetDocumentArea().setActiveSubWindow(frame);
    frame->GetView().GetPage().setFocus();
    return result;
}

void CVelmoraApp::ChooseDocuments()
{
    QFileDialog dialog(mMainFrame.get(), QStringLiteral("Open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(GetOpenFilters());
    dialog.setDirectory(GetChoosingFolder());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!dialog.selectedFiles().isEmpty())
        NoteChosenFile(dialog.selectedFiles().front());
    for (const QString& file : dialog.selectedFiles())
        OpenDocument(file);
}

void CVelmoraApp::OpenHandedOverDocuments(const QStringList& paths)
{
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(kHandedOverRetryMs, this, [this, paths] { OpenHandedOverDocuments(paths); });
        return;
    }
    if (mMainFrame->isMinimized())
        mMainFrame->showNormal();
    if (!mMainFrame->isActiveWindow()) {
        mMainFrame->raise();
        mMainFrame->activateWindow();
    }
    for (const QString& file : paths)
        OpenDocument(file);
}

bool CVelmoraApp::CloseAllDocuments()
{
    for (QMdiSubWindow* window : mMainFrame->GetDocumentArea().subWindowList()) {
        // A document that asks whether to save its changes asks in front, where the user
        // sees what the question is about.
        if (auto* child = dynamic_cast<CChildFrame*>(window);
            child != nullptr && child->GetDocument().GetDocument().IsChanged()) {
            mMainFrame->GetDocumentArea().setActiveSubWindow(child);
            child->GetView().GetPage().setFocus();
        }
        if (!window->close())
            return false;
    }
    return true;
}

void CVelmoraApp::Quit()
{
    if (!CloseAllDocuments())
        return;
    mMainFrame->close();
    QApplication::quit();
}

pw_CLabProPortSource* CVelmoraApp::GetLabProPorts() const { return mImpl->labProPorts.get(); }

QPrinter& CVelmoraApp::GetPrinter()
{
    if (mImpl->printer == nullptr)
        mImpl->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *mImpl->printer;
}

void CVelmoraApp::UpdateWindowMenu(qel_CMenuBar* menuBar)
{
    if (menuBar == nullptr)
        return;
    qel_CMenu* menu = menuBar->FindMenu(kWindowMenu);
    if (menu == nullptr)
        return;
    menu->RemoveAllItems();
    const CChildFrame* active = mMainFrame->GetActiveChild();
    int32_t command = kCommandWindowFirst;
    for (CVelmoraDoc* document : GetDocuments()) {
        if (command > kCommandWindowLast)
            break;
        const int32_t index = menu->AppendItem(qel_CString(document->GetDocument().GetTitle()), command++);
        menu->SetItemMark(index, document->GetFrame() == active);
    }
}

bool CVelmoraApp::ObeyWindowCommand(int32_t command)
{
    if (command < kCommandWindowFirst || command > kCommandWindowLast)
        return false;
    const std::vector<CVelmoraDoc*> documents = GetDocuments();
    const auto index = static_cast<size_t>(command - kCommandWindowFirst);
    if (index >= documents.size() || documents[index]->GetFrame() == nullptr)
        return false;
    mMainFrame->GetDocumentArea().setActiveSubWindow(documents[index]->GetFrame());
    documents[index]->GetFrame()->GetView().GetPage().setFocus();
    return true;
}

void CVelmoraApp::UpdateApplicationMenus(qel_CMenuBar& menuBar)
{
    menuBar.EnableCommand(kCommandNew, true);
    menuBar.EnableCommand(kCommandOpen, true);
    menuBar.EnableCommand(kCommandQuit, true);
    CApplicationCommands::UpdateMenus(menuBar);
    UpdateWindowMenu(&menuBar);
}

bool CVelmoraApp::ObeyApplicationCommand(int32_t command)
{
    switch (command) {
    case kCommandNew:
        NewDocument();
        return true;
    case kCommandOpen:
        ChooseDocuments();
        return true;
    case kCommandQuit:
        Quit();
        return true;
    default:
        return ObeyWindowCommand(command) || CApplicationCommands::Obey(*this, command);
    }
}

QWidget* CVelmoraApp::GetDialogParent() const
{
    return mMainFrame.get();
}

bool CVelmoraApp::HasDocumentTitled(const std::string& title, const CVelmoraDoc* except) const
{
    for (const CVelmoraDoc* other : GetDocuments()) {
        if (other != except && other->GetDocument().GetTitle() == title)
            return true;
    }
    return false;
}

std::vector<CVelmoraDoc*> CVelmoraApp::GetDocuments() const
{
    std::vector<CVelmoraDoc*> documents;
    if (mMainFrame == nullptr)
        return documents;
    for (QMdiSubWindow* window : mMainFrame->GetDocumentArea().subWindowList()) {
        if (auto* child = dynamic_cast<CChildFrame*>(window))
            documents.push_back(&child->GetDocument());
    }
    return documents;
}

QString CVelmoraApp::GetDialogFolder(bool open) const
{
    const qel_CDirectorySpec* folder =
        GetAppInfo().GetFolder(open ? vl_CAppInfo::EFolder::kOpen : vl_CAppInfo::EFolder::kSave);
    if (folder == nullptr || !folder->DirectoryExists())
        return QString();
    return QString::fromStdString(folder->GetPath().string());
}

QString CVelmoraApp::GetChoosingFolder() const
{
    const QString folder = GetDialogFolder(true);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

void CVelmoraApp::NoteChosenFile(const QString& file)
{
    // Within Open Sample Document the folder is the samples' own, set for that dialog
    // alone: what is noted there goes with it.
    const QString folder = QFileInfo(file).absolutePath();
    GetAppInfo().SetFolder(vl_CAppInfo::EFolder::kOpen, std::make_unique<qel_CDirectorySpec>(folder.toStdString()));
}

QStringList CVelmoraApp::GetOpenFilters()
{
    qel_CString list;
    AppendDocumentTypeFilter(GetRegisteredDocumentTypes(), list);
    const QStringList patterns = QString::fromStdString(list).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return {QStringLiteral("Quarlo Files (%1)").arg(patterns.join(QLatin1Char(' '))), QStringLiteral("All Files (*)")};
}

QStringList CVelmoraApp::GetSaveFilters()
{
    return {QStringLiteral("Quarlo Files (*.qro)"), QStringLiteral("All Files (*)")};
}

bool CVelmoraApp::UserCancelled()
{
    return qel_UUserCancel::IsUserCancelNoted();
}

void CVelmoraApp::ResetUserCancel()
{
    qel_UUserCancel::ResetUserCancel();
}

void CVelmoraApp::OnIdle()
{
    // A simulation run turns the event loop in its pauses; the idle tasks wait for its end.
    if (mImpl->runUI != nullptr && mImpl->runUI->IsRunning())
        return;
    qel_CIdleTaskList::OnIdleTick(nullptr);
    // Once the queue has emptied after the last input, runs started from now on begin
    // uncancelled.
    if (mImpl->idleSinceEvent)
        ResetUserCancel();
    mImpl->idleSinceEvent = true;
}

std::pair<uint32_t, uint32_t> CVelmoraApp::MakeRandomSeeds(uint64_t clockNanoseconds, uint64_t processId)
{
    // splitmix64 over the clock and the process id: every input bit moves every output
    // bit, so neighbouring clock values and processes give unrelated seeds.
    uint64_t x = clockNanoseconds ^ (processId * 0xD1B54A32D192ED03ULL);
    auto next = [&x] {
        x += 0x9E3779B97F4A7C15ULL;
        uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    const auto a = static_cast<uint32_t>(next());
    const auto b = static_cast<uint32_t>(next());
    // The generator takes 0 as "seed from the clock": never hand it one.
    return {a == 0 ? 0x6A09E667u : a, b == 0 ? 0xBB67AE85u : b};
}

bool CVelmoraApp::GuardEvent(const std::function<bool()>& deliver) noexcept
{
    try {
        return deliver();
    } catch (...) {
        qel_UAlerts::ReportException(std::current_exception());
        return false;
    }
}

bool CQuarloApplication::notify(QObject* receiver, QEvent* event)
{
    return CVelmoraApp::GuardEvent([&] { return QApplication::notify(receiver, event); });
}

bool CVelmoraApp::eventFilter(QObject* watched, QEvent* event)
{
    // The cancel key watcher notes Escape for long work; here a key only means that the
    // user acted since the last idle pass.
    if (event->type() == QEvent::KeyPress) {
        mImpl->idleSinceEvent = false;
        // F1 opens help wherever the keyboard is (the formula editor's page in its window,
        // Quarlo Help elsewhere): menu shortcuts all take Ctrl, so the key is caught here,
        // before any window can take it for itself.
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            // The window system hands the key to a window first, not to a widget: then the
            // top-level widget of that window says where the key was pressed.
            QWidget* where = qobject_cast<QWidget*>(watched);
            for (QWidget* top : QApplication::topLevelWidgets())
                if (where == nullptr && top->windowHandle() != nullptr && top->windowHandle() == watched)
                    where = top;
            if (!key->isAutoRepeat())
                CApplicationCommands::ShowHelpFor(*this, where);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
