/*
 * Finds the help page for the place where F1 was pressed. PageAt tries three sources in turn: a
 * page set on the widget or one above it, the panel an inspector window shows, and the innermost
 * StDialogPage for the active modal dialog. SetPage feeds the first through a dynamic property,
 * and StDialogPage objects feed the last through two file-wide variables that they save and
 * restore like a stack.
 */
#include "CHelpPages.h"

#include "exp_CExperimentModel.h"
#include "md_CIPUMSImportOrigin.h"
#include "sy_CSurveyOrigin.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorTabView.h"
#include "vl_CInspectorWindow.h"
#include "vl_CInternetImportOrigin.h"
#include "vl_COriginPanelModel.h"
#include "vl_CStdImportOrigin.h"
#include "vl_CTextFileImportOrigin.h"
#include "vl_qt_CInspectorWindow.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kPageProperty = "quarloHelpPage";

const CHelpPages::StDialogPage* gInnermost = nullptr;
const char* gInnermostPage = nullptr;
} // namespace

void CHelpPages::SetPage(QWidget& widget, const char* page)
{
    // Setting an invalid QVariant removes a dynamic property, so PageAt then goes on to the
    // widgets above.
    widget.setProperty(kPageProperty, page != nullptr ? QVariant(QString::fromLatin1(page)) : QVariant());
}

// mPage keeps the outer page, not the one given, so that the destructor can put it back. Objects
// must therefore end in reverse order of their making. The text is not copied and must outlive the
// object.
CHelpPages::StDialogPage::StDialogPage(const char* page) : mPage(gInnermostPage), mOuter(gInnermost)
{
    gInnermost = this;
    gInnermostPage = page;
}

CHelpPages::StDialogPage::~StDialogPage()
{
    gInnermost = mOuter;
    gInnermostPage = mPage;
}

const char* CHelpPages::PageOfPanel(const vl_CInspectorPanelModel* panel)
{
    const auto* originPanel = dynamic_cast<const vl_COriginPanelModel*>(panel);
    const vl_CCollectionOrigin* origin = originPanel != nullptr ? originPanel->GetOrigin() : nullptr;
    if (origin == nullptr)
        return nullptr;
    // The census module is a module of its own kind: its page comes before the modules'.
    if (dynamic_cast<const md_CIPUMSImportOrigin*>(origin) != nullptr)
        return kCensusMicrodata;
    if (dynamic_cast<const vl_CConfigurationOrigin*>(origin) != nullptr)
        return kImportModules;
    if (dynamic_cast<const vl_CTextFileImportOrigin*>(origin) != nullptr ||
        dynamic_cast<const vl_CInternetImportOrigin*>(origin) != nullptr)
        return kImport;
    if (dynamic_cast<const sy_CSurveyOrigin*>(origin) != nullptr)
        return kSurveys;
    if (dynamic_cast<const exp_CExperimentModel*>(origin) != nullptr)
        return kExperiments;
    return nullptr;
}

QString CHelpPages::PageAt(const QWidget* where)
{
    if (where == nullptr)
        return {};
    // The loop ends after the window itself, so a dialog does not take the page of the window that
    // owns it.
    for (const QWidget* widget = where; widget != nullptr; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        const QVariant page = widget->property(kPageProperty);
        if (page.isValid())
            return page.toString();
    }
    const QWidget* window = where->window();
    // Each link from the window to its panel may be null. An inspector's answer is final, even
    // when empty; the dialog page below is not tried.
    if (const auto* inspector = dynamic_cast<const vl_qt_CInspectorWindow*>(window)) {
        const vl_CInspectorWindow* owner = inspector->GetOwner();
        const vl_CInspectorFrame* frame = owner != nullptr ? owner->GetInspectorFrame() : nullptr;
        const vl_CInspectorTabView* tabs = frame != nullptr ? frame->GetTabView() : nullptr;
        const char* page = tabs != nullptr ? PageOfPanel(tabs->GetCurrentPanelModel()) : nullptr;
        return page != nullptr ? QString::fromLatin1(page) : QString();
    }
    // Other windows do not take the command's page, even while a StDialogPage stands.
    if (gInnermostPage != nullptr && window == QApplication::activeModalWidget())
        return QString::fromLatin1(gInnermostPage);
    return {};
}
