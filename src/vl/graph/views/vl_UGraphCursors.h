// vl_UGraphCursors: the mouse cursors of a graph's axis views, plot views and adornments.
#pragma once

class qel_CCursor;

// Each accessor builds its cursor from the application's cursor resource on the first
// call and hands out the same object afterwards (it lives to the end of the program). A
// cursor whose resource cannot be loaded exists all the same and sets nothing. Main
// thread only.
namespace vl_UGraphCursors {

const qel_CCursor& GetHandLeftCursor();      // 4096: cell axes, stretching the low end
const qel_CCursor& GetHandUpCursor();        // 4097: numeric axes, moving the scale
const qel_CCursor& GetHandRightCursor();     // 4098: cell axes, stretching the high end
const qel_CCursor& GetHandDownCursor();      // 4099
const qel_CCursor& GetHandRightCursor2();    // 4100: numeric axes on a vertical axis
const qel_CCursor& GetHandUpCursor2();       // 4101
const qel_CCursor& GetCaseDragCursor();      // 4102: over a case that can be dragged
const qel_CCursor& GetHorizontalResizeCursor(); // 4103
const qel_CCursor& GetVerticalResizeCursor();   // 4105
const qel_CCursor& GetRotateCursor1();       // 4108 to 4111: turning a movable line
const qel_CCursor& GetRotateCursor2();
const qel_CCursor& GetRotateCursor3();
const qel_CCursor& GetRotateCursor4();
const qel_CCursor& GetShortVerticalResizeCursor(); // 4112
const qel_CCursor& GetCrosshairCursor();     // 4113: tracing

// The height of the default text style's font, measured off-screen.
double GetDefaultTextHeight();

} // namespace vl_UGraphCursors
