/*
 * Checks which window an alert attaches to while a bdl_CAlertParentSource is installed. Each row
 * sets the front flags of four windows and passes a window or null. A document's window is
 * expected, else the passed unbound window itself, or null when no window of a document is in
 * front.
 */
#include "bdl_CAlertParentSource.h"

#include "BdlTestSupport.h"

#include "bdl_CContainerInterface.h"

#include "qel_UServices.h"

#include <gtest/gtest.h>

namespace {

// Two documents and a component window of the first; which window is in front varies. A
// window bound to no document has no alert parent of its own.
TEST(BdlAlertParentSource, NamesTheDocumentWindowOfTheWindowOrOfTheFrontWindow)
{
    STestDocument first;
    STestDocument second;
    CTestWindow component(50, 50);
    CTestWindow loose(50, 50);
    bdl_CDefContainerInterface* interface = bdl_CDefContainerInterface::GetInstalled();
    ASSERT_NE(interface, nullptr);
    interface->BindWindow(&component, first.document->GetOwnerID());
    bdl_CAlertParentSource source;
    // Declared after source, so it is destroyed first, while the object it points to still exists.
    const qel_StInstalled<qel_MAlertParentSource> installed(&source);

    struct SRow {
        const char* name;
        CTestWindow* front;
        qel_CHostWindow* window;
        qel_CHostWindow* parent;
    };
    const SRow rows[] = {
        {"a document's own window", &second.window, &first.window, &first.window},
        {"a component window of a document", &second.window, &component, &first.window},
        {"a window of no document", &second.window, &loose, &loose},
        {"no window: the front document window", &second.window, nullptr, &second.window},
        {"no window: a component window in front", &component, nullptr, &first.window},
        {"no window: a window of no document in front", &loose, nullptr, nullptr},
        {"no window: a window of no document and a document in front", nullptr, nullptr, &second.window},
        {"no window: nothing in front", nullptr, nullptr, nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (CTestWindow* w : {&first.window, &second.window, &component, &loose})
            w->front = w == row.front;
        // A null front with an expected parent means two windows in front; the unbound one must be
        // passed over for the second document's.
        if (row.front == nullptr && row.parent != nullptr)
            loose.front = second.window.front = true;
        EXPECT_EQ(qel_UAlerts::GetAlertParentWindow(row.window), row.parent);
    }
    // The installed interface was not made here, so the binding to this stack window is taken back
    // before the window goes.
    interface->BindWindow(&component, 0);
}

} // namespace
