/*
 * Makes the page the target before asking it to focus a view; other pages fail the cast.
 */
#include "qel_MTabKeyHandler.h"

#include "qel_CView.h"

bool qel_MTabKeyHandler::TakeTabFocus()
{
    return false;
}

bool qel_MTabKeyHandler::PassTabToPage(qel_CView* page)
{
    auto* handler = dynamic_cast<qel_MTabKeyHandler*>(page);
    if (handler == nullptr)
        return false;
    page->BecomeTarget(false);
    return handler->TakeTabFocus();
}
