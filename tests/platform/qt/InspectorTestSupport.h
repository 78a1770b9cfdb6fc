// What the tests of origin panels share: the inspector window shown, and the panel of a
// collection's inspector found by one of its controls.
#pragma once

#include "vl_CCollectionFrame.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorWindow.h"
#include "vl_UInspectorWindows.h"
#include "vl_qt_CInspectorWindow.h"

#include <QApplication>

// The first visible inspector window; null for none.
inline vl_qt_CInspectorWindow* ShownInspectorWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* inspector = dynamic_cast<vl_qt_CInspectorWindow*>(widget); inspector != nullptr && inspector->isVisible())
            return inspector;
    return nullptr;
}

// The Panel whose control of that id the box's inspector shows; null when the inspector
// is not open or shows no such panel.
template <class Panel>
Panel* FindOriginPanel(const vl_CCollectionFrame& box, qel_FourCC controlID)
{
    vl_CInspectorWindow* window = vl_UInspectorWindows::FindInspectorWindow(box.GetComponent());
    if (window == nullptr)
        return nullptr;
    qel_CView* control = window->GetInspectorFrame()->FindSubviewByID(controlID);
    return control != nullptr ? dynamic_cast<Panel*>(control->GetSuperView()) : nullptr;
}
