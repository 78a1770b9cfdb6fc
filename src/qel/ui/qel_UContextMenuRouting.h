// qel_UContextMenuRouting: lets the keyboard target of a view's frame set the items of the
// view's context menu.
#pragma once

class qel_CMenuBar;
class qel_CSystemEvent;
class qel_CView;

namespace qel_UContextMenuRouting {

// The menu-update pass of the event dispatcher of the frame view that encloses the view,
// over the frame's keyboard-target chain and the given menu bar (none: the dispatcher's
// own), so that whatever has the focus in the frame enables and marks the items of its
// commands. A view that calls it has disabled every item first. Answers the dispatcher's
// result; false without updating anything when the view has no frame view or the frame
// view has no dispatcher. The event supplies only its kind, record and window. Main
// thread; exceptions of the handlers pass through.
bool RouteContextMenuUpdate(const qel_CSystemEvent& event, const qel_CView& view, qel_CMenuBar* menuBar);

} // namespace qel_UContextMenuRouting
