/*
 * Sets cursor 139 whatever the point, without consulting the base class.
 */
#include "qel_CCollapsedView.h"

#include "qel_UEventServices.h"

bool qel_CCollapsedView::AdjustCursor(const qel_CPoint&)
{
    qel_MEventServices::Get().SetCursor(139);
    return true;
}
