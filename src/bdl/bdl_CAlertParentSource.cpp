#include "bdl_CAlertParentSource.h"

#include "bdl_CContainerInterface.h"

#include "qel_CHostWindow.h"

qel_CHostWindow* bdl_CAlertParentSource::GetAlertParent(qel_CHostWindow* window)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    if (interface == nullptr)
        return nullptr;
    if (window != nullptr)
        return interface->GetWindowOfEnclosingDocument(window);
    // More than one window can count as in front (a hidden window that serves the
    // program's commands shares the main window's activation): the first with a document.
    for (qel_CHostWindow* host : qel_CHostWindow::GetAllWindows())
        if (host->IsFront())
            if (qel_CHostWindow* document = interface->GetWindowOfEnclosingDocument(host))
                return document;
    return nullptr;
}
