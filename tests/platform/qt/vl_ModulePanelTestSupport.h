// What the tests of import modules in the running program share: the page of a document,
// its first collection box, choosing a module from the File menu as the user does, and the
// module panel of a box's inspector.
#pragma once

#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "bdl_COverlapFrameContainer.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CImportSummaryView.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorWindow.h"
#include "vl_CModuleImportPanelView.h"
#include "vl_UInspectorWindows.h"
#include "vl_qt_CInspectorWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace vl_UModulePanelTests {

inline vl_CContainerContent& ContentOf(CVelmoraDoc& document)
{
    return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
}

inline vl_CCollectionFrame* FirstBox(CVelmoraDoc& document)
{
    return dynamic_cast<vl_CCollectionFrame*>(ContentOf(document).GetPage().GetFirstFrame());
}

// Triggers the File menu's item of that text when it is enabled, lets the deferred calls
// run (runDeferred) and answers the inspector window that is shown, or null.
inline vl_qt_CInspectorWindow* ChooseModule(CVelmoraApp& app, const QString& itemText,
                                            const std::function<void()>& runDeferred)
{
    QMenu* menu = app.GetMainFrame().menuBar()->actions()[0]->menu();
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (action->text() == itemText && action->isEnabled())
            action->trigger();
    runDeferred();
    QApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* inspector = dynamic_cast<vl_qt_CInspectorWindow*>(widget); inspector != nullptr && inspector->isVisible())
            return inspector;
    return nullptr;
}

// The module panel in the inspector of the box, or null.
inline vl_CModuleImportPanelView* PanelOf(const vl_CCollectionFrame& box)
{
    vl_CInspectorWindow* window = vl_UInspectorWindows::FindInspectorWindow(box.GetComponent());
    if (window == nullptr)
        return nullptr;
    for (qel_CView* view = window->GetInspectorFrame()->FindSubviewByID(vl_CMakeRequestView::kSubmitButtonID);
         view != nullptr; view = view->GetSuperView())
        if (auto* panel = dynamic_cast<vl_CModuleImportPanelView*>(view))
            return panel;
    return nullptr;
}

// The second of two documents, made new, with the collection and panel that choosing the
// module from the File menu gives it; members stay null where that failed.
template <class Origin>
struct SOpenedModule {
    CVelmoraDoc* document = nullptr;
    vl_CCollectionFrame* box = nullptr;
    Origin* origin = nullptr;
    vl_qt_CInspectorWindow* window = nullptr;
    vl_CModuleImportPanelView* panel = nullptr;
};

template <class Origin>
SOpenedModule<Origin> OpenModule(CVelmoraApp& app, const QString& itemText, const std::function<void()>& runDeferred)
{
    SOpenedModule<Origin> opened;
    app.NewDocument();
    opened.document = app.GetDocuments()[1];
    opened.window = ChooseModule(app, itemText, runDeferred);
    opened.box = FirstBox(*opened.document);
    if (opened.box == nullptr || opened.window == nullptr)
        return opened;
    opened.origin = dynamic_cast<Origin*>(&opened.box->GetCollectionContent()->GetOrigin());
    opened.panel = PanelOf(*opened.box);
    return opened;
}

} // namespace vl_UModulePanelTests
