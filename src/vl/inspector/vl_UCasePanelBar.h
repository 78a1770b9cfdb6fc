// vl_UCasePanelBar: the bar under the case tables of the Cases and Display panels: the
// previous and next buttons and the case counter.
#pragma once

#include "qel_CRect.h"
#include "qel_CString.h"
#include "qel_FourCharCode.h"

class qel_CCanvas;
class qel_CIconButtonView;
class qel_CSuperView;
class qel_CView;
class vl_CCaseDataSource;
class vl_CDataSrcAttrTableModel;
class vl_CInspectorState;

// Main thread only.
namespace vl_UCasePanelBar {

inline constexpr qel_FourCC kListID = qel_FourChar("ATlv");
inline constexpr qel_FourCC kPreviousID = qel_FourChar("ATpv");
inline constexpr qel_FourCC kNextID = qel_FourChar("ATnx");
// The buttons' side: the small icon size.
inline constexpr double kButtonSide = 16;

// The case data the panels show: the state's case-data source when it is a source (a
// collection), else the source at the root of its chain (the collection a filter reads);
// null without one.
vl_CCaseDataSource* SourceOf(const vl_CInspectorState& state);

// The buttons, made inside the view: the previous case (icons 302, 303, 304) and the next
// (299, 300, 301), small icons that spring back.
qel_CIconButtonView* MakePreviousButton(qel_CSuperView& view);
qel_CIconButtonView* MakeNextButton(qel_CSuperView& view);
// The previous button 2 right of the bar's left edge, centred in the bar; the next button
// beside it, 2 apart.
void PlaceButtons(const qel_CRect& bar, qel_CIconButtonView& previous, qel_CIconButtonView& next);
// "<index + 1>/<count>" of the table's inspected case; "0/0" without cases.
qel_CString CounterText(const vl_CDataSrcAttrTableModel& model);
// The bar in the light blue of the inspector's headers (where it meets the clip) and the
// counter, 2 right of the next button, centred on its middle.
void DrawBar(qel_CCanvas& canvas, qel_CView& view, const qel_CRect& bar, const qel_CIconButtonView* next,
             const qel_CString& counter);
// A click of the button with the id: one case back or on, through the selected cases only
// with selectedOnly; any other id changes nothing. False for another id.
bool Step(vl_CDataSrcAttrTableModel& model, qel_FourCC buttonId, bool selectedOnly);

} // namespace vl_UCasePanelBar
