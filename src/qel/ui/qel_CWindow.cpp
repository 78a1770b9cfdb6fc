/*
 * Forwards to the platform window and treats a missing one as not in front.
 */
#include "qel_CWindow.h"

#include "qel_CHostWindow.h"

bool qel_CWindow::IsFront() const
{
    return mWindow != nullptr && mWindow->IsFront();
}

void qel_CWindow::Select()
{
    if (mWindow != nullptr && !mWindow->IsFront()) {
        mWindow->Select();
    }
}
