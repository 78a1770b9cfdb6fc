/*
 * Generates one accessor per cursor from a macro, each keeping its cursor in a function-local
 * static filled through a shared loader, and measures the default text height off-screen.
 */
#include "vl_UGraphCursors.h"

#include "qel_CCursor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"

#include <memory>

namespace vl_UGraphCursors {

namespace {

// Application cursors are loaded by their resource number.
std::unique_ptr<qel_CCursor> Cursor(int32_t resource)
{
    return qel_CCursor::FromHandle(qel_MCursorServices::Get().LoadCursor(false, resource), resource);
}

} // namespace

// The static sits inside the expanded function, so each accessor has its own cursor. The
// dereference relies on Cursor returning an object even when the resource fails to load.
#define VL_GRAPH_CURSOR(name, resource)                                                                               \
    const qel_CCursor& name()                                                                                         \
    {                                                                                                                 \
        static const std::unique_ptr<qel_CCursor> cursor = Cursor(resource);                                          \
        return *cursor;                                                                                               \
    }

// The numbers must match the application's cursor resources; 4104, 4106 and 4107 have no accessor
// here.
VL_GRAPH_CURSOR(GetHandLeftCursor, 4096)
VL_GRAPH_CURSOR(GetHandUpCursor, 4097)
VL_GRAPH_CURSOR(GetHandRightCursor, 4098)
VL_GRAPH_CURSOR(GetHandDownCursor, 4099)
VL_GRAPH_CURSOR(GetHandRightCursor2, 4100)
VL_GRAPH_CURSOR(GetHandUpCursor2, 4101)
VL_GRAPH_CURSOR(GetCaseDragCursor, 4102)
VL_GRAPH_CURSOR(GetHorizontalResizeCursor, 4103)
VL_GRAPH_CURSOR(GetVerticalResizeCursor, 4105)
VL_GRAPH_CURSOR(GetRotateCursor1, 4108)
VL_GRAPH_CURSOR(GetRotateCursor2, 4109)
VL_GRAPH_CURSOR(GetRotateCursor3, 4110)
VL_GRAPH_CURSOR(GetRotateCursor4, 4111)
VL_GRAPH_CURSOR(GetShortVerticalResizeCursor, 4112)
VL_GRAPH_CURSOR(GetCrosshairCursor, 4113)

#undef VL_GRAPH_CURSOR

double GetDefaultTextHeight()
{
    // Measured anew on each call, unlike the cursors; the sample text has a capital, an ascender
    // and a descender.
    return qel_CGraphicsContext::MeasureStringOffscreen("Mly", GetDefaultTextStyle().textStyle).y;
}

} // namespace vl_UGraphCursors
