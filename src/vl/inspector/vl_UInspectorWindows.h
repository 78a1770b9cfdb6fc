// vl_UInspectorWindows: opening, reusing and closing the inspector windows of components,
// and the map from inspected component to its open window.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"

#include <cstdint>

class bdl_CComponent;
class bdl_CComponentReference;
class qel_CHostWindow;
class vl_CInspectorState;
class vl_CInspectorWindow;

// Every Inspect request goes through PostOpenInspector: it runs from the event loop, after
// the current event. A document has at most one inspector window: inspecting another
// component of the same document moves that window, at its place, to the new component.
// The map holds each open window under its component; windows are owned by the map's
// entries' lifetime rules (a window removes its own entry when it is deleted;
// CloseInspectorWindow deletes it). Main thread only.
namespace vl_UInspectorWindows {

// Puts the component's reference into the one request slot and posts the opening; two
// requests posted before the first runs both open the component of the second. Answers
// true.
bool PostOpenInspector(const bdl_CComponent& component);
bool PostOpenInspector(const bdl_CComponentReference& reference);
// The posted call: the slot's component, in the window of its document, when it still
// exists and its content has an inspector state; false otherwise (nothing opens).
bool OpenInspectorCallback();
// The window now showing the state's component: the open one brought to the front, the
// document's window moved over from another component, or a new window. Throws what
// making the model, the window or the frame throws; the map and the state's open flag
// are then as they were.
vl_CInspectorWindow* OpenInspector(qel_CHostWindow* documentWindow, vl_CInspectorState& state);

vl_CInspectorWindow* FindInspectorWindow(const bdl_CComponent* component);
bool HasInspectorWindow(const bdl_CComponent* component);
// Deletes the component's window; nothing when it has none.
void CloseInspectorWindow(const bdl_CComponent* component);
// Deletes the window with the serial when it is still open (a close the user asked for,
// run from the event loop).
void CloseInspectorWindowWithSerial(uint32_t serial);
// Removes the map entry (the window's destructor calls it).
void ForgetInspectorWindow(const bdl_CComponent* component);
// The window of the first entry, in map order, whose component belongs to the same
// document as the component (the component itself excluded), and that entry's component;
// null when there is none.
vl_CInspectorWindow* FindInspectorWindowOfReplaced(const bdl_CComponent* component, bdl_CComponent*& replaced);
// The inspector window in front (the active one), or null; the menus follow its handlers.
vl_CInspectorWindow* FindFrontInspectorWindow();
// Closes the window of every inspected component that is the component or derives from it
// along its chain of first sources (before the component leaves its document).
void CloseDependentInspectors(const bdl_CComponent& component);
// Every open inspector of the document saves its panels into its state (before the
// document is written).
void SaveDocumentInspectorStates(uint32_t ownerId);
// Shows or hides the windows of every component of the document.
void ShowDocumentInspectors(uint32_t ownerId);
void HideDocumentInspectors(uint32_t ownerId);
// Deletes the windows of every component of the document (the document closes).
void CloseDocumentInspectors(uint32_t ownerId);
// Deletes every inspector window (the program ends).
void CloseAllInspectorWindows();
// The number of open inspector windows.
int32_t CountInspectorWindows();

// Bounds, in global coordinates, for a new inspector window of the size beside the
// component's frame in the document window: to its left, else its right (2 pixels apart,
// tops aligned), else below it, else above it (20 pixels apart), whichever first fits on
// the screen of the frame's centre; never less than 20 below the document window's top.
// A component without a frame there is placed as if its frame were the zero rectangle.
qel_CRect ComputeInspectorPlacement(qel_CHostWindow* documentWindow, const bdl_CComponent* component,
                                    const qel_CPoint& size);
// The rule itself, in global coordinates: frame is the component's frame, screen the
// screen of its centre, minimumTop the least top edge (-infinity for none).
qel_CRect PlaceBesideFrame(const qel_CRect& frame, const qel_CRect& screen, const qel_CPoint& size,
                           double minimumTop);
// Moves bounds whose 20-pixel title strip above the top edge misses the screen of their
// centre to 20 pixels inside that screen's top-left corner.
qel_CRect KeepTitleBarOnScreen(const qel_CRect& bounds);
// The same against a given screen.
qel_CRect KeepTitleBarOnScreen(const qel_CRect& bounds, const qel_CRect& screen);

// Reopens, from the event loop, the inspector of every component of the document whose
// state says it was open (after the document was read).
void ReopenDocumentInspectors(uint32_t ownerId);

} // namespace vl_UInspectorWindows

// The inspector layer's start-up registration: installs the inspector windows service of
// the component layer (vl_MInspectorWindows).
void vl_RegisterInspectorLayer();
