// vl_CStatView: the body of a test object's frame: the attribute panel, the view particular
// to the test, and the result text.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <memory>

class qel_CControlTextView;
class qel_CEditTextScrollerView;
class qel_CMenu;
class qel_CPopupMenu;
class qel_CPopupMenuView;
class vl_CAttributePanel;
class vl_CStatComponent;
class vl_CStatModel;
class qel_MEventHandler;
class vl_CControlTextView;
class vl_CMultRegressFormulaHdlr;
class vl_CMultRegressionMenuHdlr;
class vl_CStatTest;

// Stacks, from the top: the attribute panel ('STap', only while the test IsRealTest), the
// test-specific view made by the registry for the test's class id (only while the test
// HasResults), and the result text ('STmp', the model's verbose or terse text) in a
// scroller ('ScVw', a vertical bar once the text is longer than the room) filling the
// rest. While the test is a multiple regression, the handlers of its menu items (chart,
// ANOVA table, predictors in the table) and of its formula items (Copy Formula copies the
// fitted equation) sit in the chain of the enclosing frame, owned here. It fills the kind pop-up of the frame with the menu names of the model's kind
// (commands 11004 onwards, separators without a number) and keeps its title at the current
// test's name, and rebuilds the object menu from the model's items. Inside a change batch
// of the model it only notes what changed and catches up once at 'NSen'. The model,
// component, pop-up and object menu are borrowed; the subviews are owned by the view tree.
// Main thread only.
class vl_CStatView : public qel_CSuperView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kTextViewID = qel_FourChar("STmp");
    static constexpr qel_FourCC kScrollerID = qel_FourChar("ScVw");
    // "Edit Formula", "Cut Formula", "Copy Formula", "Paste Formula" and "Clear Formula".
    static constexpr int32_t kFormulaItemCommands[] = {vl_UCommands::kEditFormula, vl_UCommands::kCutFormula,
                                                         vl_UCommands::kCopyFormula, vl_UCommands::kPasteFormula,
                                                         vl_UCommands::kClearFormula};
    static constexpr int32_t kFirstPopupCommand = vl_UCommands::kFirstStatPopup;

    vl_CStatView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CStatModel& model,
                 vl_CStatComponent* component, qel_CMenu* objectMenu);
    ~vl_CStatView() override;

    vl_CStatModel& GetModel() const { return mModel; }
    vl_CStatComponent* GetComponent() const { return mComponent; }
    vl_CAttributePanel* GetAttributePanel() const { return mPanel; }
    qel_CView* GetSpecificView() const { return mSpecificView; }
    qel_CControlTextView* GetTextView() const;
    qel_CEditTextScrollerView* GetScroller() const { return mScroller; }

    void CreateSubviews() override;
    void InstallHandlers() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void OnSubviewPreferredSizeChanged(qel_CView* view) override;
    void Draw(qel_CCanvas& canvas) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // The result text's items (Cut, Copy, Paste and Delete Text), a separator, then the
    // formula items of its nuggets.
    void AddContextMenuItems(qel_CPopupMenu& menu) const;
    // After the application's text style changed: the panel measures its rows again, the
    // result text takes the style, and the views are placed again.
    void StyleChanged();
    // The application's preferences changed (the text size among them): StyleChanged.
    void OnPreferencesChanged() override;

    // Places the panel, the specific view and the text as the current test allows.
    void Relayout();
    // Deletes the specific view and asks the registry for one for the current test; the
    // test's own menu handler follows the test too.
    void RebuildSpecificView();
    // Refills the kind pop-up from the test registry, then its title.
    void RebuildPopup();
    void UpdatePopupTitle();
    // Stores the pop-up (borrowed) and fills it.
    void SetKindPopup(qel_CPopupMenuView* popup);
    qel_CPopupMenuView* GetKindPopup() const { return mKindPopup; }
    // The object menu to fill from now on (borrowed; the frame makes a new one when the
    // menu bar took the old one along).
    void SetObjectMenu(qel_CMenu* menu) { mObjectMenu = menu; }
    // Empties the object menu and lets the model add its items.
    void RebuildObjectMenu();
    // Hands the model's current text to the text view.
    void ShowCurrentText();

private:
    void ForgetSpecificView();
    // Takes the test's menu handler out of the frame's chain, and puts a new one in for a
    // multiple regression.
    void RebuildTestMenuHandler();
    void RemoveTestMenuHandler();

    vl_CStatModel& mModel;
    vl_CStatComponent* mComponent;
    qel_CMenu* mObjectMenu;
    qel_CPopupMenuView* mKindPopup = nullptr;
    vl_CAttributePanel* mPanel = nullptr;
    qel_CView* mSpecificView = nullptr;
    qel_CEditTextScrollerView* mScroller = nullptr;
    vl_CControlTextView* mTextView = nullptr;
    vl_CStatTest* mWatchedTest = nullptr;
    std::unique_ptr<vl_CMultRegressionMenuHdlr> mTestMenuHandler;
    std::unique_ptr<vl_CMultRegressFormulaHdlr> mTestFormulaHandler;
    qel_MEventHandler* mTestMenuHost = nullptr;
    bool mTextPending = false;
    bool mLayoutPending = false;
    bool mSpecificPending = false;
};
