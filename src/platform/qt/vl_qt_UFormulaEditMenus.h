// vl_qt_UFormulaEditMenus: the menu bar of the formula edit window: Edit, Insert, and the
// algebra menus built from the formula engine's command table.
#pragma once

#include <QString>

#include <cstdint>

class QMenuBar;
class vl_qt_CFormulaEditViewWidget;

struct vl_qt_UFormulaEditMenus {
    // Fills bar with the Edit menu (Undo, Redo, Cut, Copy, Paste, Delete, Select All, on the
    // field's formula), the Insert menu (a derivative, a partial derivative, a matrix, and a
    // row or column added to the matrix at the caret, each one engine command on the field)
    // and one menu for each menu of the algebra command table, its items in
    // the table's order, each showing the key that runs it, followed in the Rules menu by the
    // "Algebra Keys" switch (the command keys of the engine's second key table, also switched
    // by Ctrl+Shift+Alt+M). Every menu updates its items as it opens: an algebra item is
    // enabled when the selection is one its command acts on. The actions run on field, which
    // must outlive the bar. Main thread only.
    static void Build(QMenuBar& bar, vl_qt_CFormulaEditViewWidget& field);

    // How the menus write an engine key: modifier bits of vl_MEEntryPoints.h and the key
    // character (an upper-case letter is typed with Shift; 28 to 31 are the arrows), as
    // Qt's native text, "Meta+Alt+Y", "Ctrl+Left". Empty for character 0.
    static QString KeyText(int32_t modifiers, char32_t key);
};
