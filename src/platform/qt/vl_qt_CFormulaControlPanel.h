// vl_qt_CFormulaControlPanel: the middle of the formula editor window: the keypad, the
// browser of insertable names and the buttons Cancel, Apply and OK.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class vl_CFormula;
class vl_qt_CFormulaEditViewWidget;

// Everything it inserts goes into the edit widget (borrowed); the browser's selection puts
// its description (texts of the resources or a function's help text, never the entry
// itself) into the description label (borrowed).
//
// The keypad is 30 keys in six rows ("key<code>" object names, accessible names saying
// what each does) painted with their faces (vl_qt_UKeypadFaces: the face numbered by the
// key's code, its pressed face while held down); Alt held down shows the second faces of
// the =, <, > and decimal-point keys (not equal, less or equal, greater or equal, comma;
// faces 295, 371, 370, 372), and a key clicked with Alt inserts that. Keys take the focus from the keyboard only, so clicking one leaves the
// caret where it was. The browser ("browser") lists Functions by category and group with
// every registered function, the Attributes of a collection formula, the document's
// Global Values, the Special names (with a plotted function's named operands) and the Icon
// Names; a double click or Return inserts an entry (a function with a placeholder for each
// argument it needs; and, or, not as operators), then the focus returns to the formula. Which entries are expanded is kept
// for the run of the program. Main thread only.
class vl_qt_CFormulaControlPanel : public QWidget {
public:
    vl_qt_CFormulaControlPanel(const vl_CFormula& formula, vl_qt_CFormulaEditViewWidget& editor, QLabel& description,
                               QWidget* parent);
    ~vl_qt_CFormulaControlPanel() override;

    QPushButton& GetOK() const { return *mOK; }
    QPushButton& GetApply() const { return *mApply; }
    QPushButton& GetCancel() const { return *mCancel; }
    QTreeWidget& GetBrowser() const { return *mBrowser; }
    // Shows the first or the second faces of the keys that have two.
    void ShowOptionFaces(bool option);
    bool ShowsOptionFaces() const { return mOption; }
    // What a click on the key does, with or without Alt.
    void PressKey(int32_t code, bool option);
    // Inserts the browser entry as a double click does; nothing for a top-level entry.
    void InsertEntry(QTreeWidgetItem* item);

    // Forgets which browser entries were expanded (for tests).
    static void ResetBrowserState();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildKeypad(QWidget& keypad);
    void BuildBrowser(const vl_CFormula& formula);
    void ShowDescription();
    void SaveExpansion();

    vl_qt_CFormulaEditViewWidget& mEditor;
    QLabel& mDescription;
    QTreeWidget* mBrowser = nullptr;
    QPushButton* mOK = nullptr;
    QPushButton* mApply = nullptr;
    QPushButton* mCancel = nullptr;
    struct SKey {
        int32_t code;
        QToolButton* button;
    };
    std::vector<SKey> mKeys;
    bool mOption = false;
};
