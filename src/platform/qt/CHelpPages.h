// CHelpPages: which page of the Help folder F1 opens in each window of the program.
#pragma once

#include <QString>

class QWidget;
class vl_CInspectorPanelModel;

// A window (or a part of one) is given its page by SetPage; an inspector window answers
// the page of the panel it shows; a dialog the framework shows for a command under way
// (a prompt, a progress window) takes the page of the StDialogPage that command stands up.
// Pages are paths relative to the Help folder. Main thread only.
namespace CHelpPages {
inline constexpr const char* kFormulaEditor = "HelpFiles/formula_editor.html";
inline constexpr const char* kImport = "HelpFiles/import.html";
inline constexpr const char* kImportModules = "HelpFiles/import_modules.html";
inline constexpr const char* kCensusMicrodata = "HelpFiles/census_microdata.html";
inline constexpr const char* kSurveys = "HelpFiles/surveys.html";
inline constexpr const char* kExperiments = "HelpFiles/experiments.html";

// F1 anywhere inside the widget (up to its window) opens the page; null takes it away.
void SetPage(QWidget& widget, const char* page);

// While one stands, a modal dialog without a page of its own opens this page at F1; the
// innermost one counts. Made on the stack around the command that shows the dialogs.
class StDialogPage {
public:
    explicit StDialogPage(const char* page);
    ~StDialogPage();
    StDialogPage(const StDialogPage&) = delete;
    StDialogPage& operator=(const StDialogPage&) = delete;

private:
    const char* mPage;
    const StDialogPage* mOuter;
};

// The page of an inspector panel: a collection's import, module, survey or experiment
// panel by the kind of its origin; null for a panel (or null) without a page of its own.
const char* PageOfPanel(const vl_CInspectorPanelModel* panel);

// The page F1 opens where the key was pressed: the page of the widget or of the nearest
// widget above it in its window that has one, that of the panel an inspector window shows,
// or, in the active modal dialog, that of the StDialogPage standing. Empty: the window has
// none (F1 opens Quarlo Help), also for a null widget.
QString PageAt(const QWidget* where);
} // namespace CHelpPages
