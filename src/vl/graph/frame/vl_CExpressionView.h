// vl_CExpressionView: one formula of a formula list drawn as a line of text, the view the
// formula editor's function views build on.
#pragma once

#include "qel_CColor.h"
#include "qel_CSpecialViews.h"
#include "qel_MNotifier.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class qel_CGraphicsContext;
class qel_CPopupMenu;
class vl_CFormula;
class vl_MFormulaList;
class vl_MFormulaListOwner;

// Formula formulaIndex of list listIndex of the owner (borrowed; asked at each use, so a
// list or formula that is gone reads as none), drawn over white from 3 pixels in: a swatch
// and a value, nothing here, around the formula's text, or "<new formula>" for a missing
// or empty formula, in the view's colour (black while the black flag is set; the flag is
// cleared before each drawing). The formula index is -2 for a view that names no formula.
// The preferred size is the pieces' widths + 6 by the largest height + 4, at least one
// line of text; it follows the owner's 'FLfc' when the owner is a notifier (the owner
// then outlives the view) and a change of the preferences. A click tells the view's
// receivers ('SVmd') and makes its formula the list's selected one; a double click makes
// it the formula to edit (-2 becomes -1, a new formula) and asks the application for the
// formula editor (command 7164, posted for the window). The context menu (menu 2304)
// selects as a double click does. Main thread only.
class vl_CExpressionView : public qel_CSelectableView, public qel_MReceiver {
public:
    static constexpr int32_t kEditFormulaCommand = vl_UCommands::kEditFormula;
    static constexpr int16_t kContextMenuID = vl_UResourceIDs::kFormulaMenu;
    static constexpr int16_t kNoFormula = -2;

    vl_CExpressionView(qel_CSuperView* superView, const qel_CRect& frame, vl_MFormulaListOwner& owner,
                       int32_t listIndex, int16_t formulaIndex, qel_FourCC viewId = 0);
    ~vl_CExpressionView() override;

    // Each draws its piece from x and answers where the next one starts; the swatch and
    // the value draw nothing here.
    virtual double DrawSwatch(qel_CGraphicsContext& /*context*/, double x) { return x; }
    // The formula's text centred on the view's height; answers x + its width.
    virtual double DrawLabel(qel_CGraphicsContext& context, double x);
    virtual double DrawValue(qel_CGraphicsContext& /*context*/, double x) { return x; }
    // (width, height) of each piece: the swatch 0 x 0, the label the text's size, the value
    // 0 wide and one line of text high.
    virtual qel_CPoint GetSwatchSize() { return qel_CPoint(0, 0); }
    virtual qel_CPoint GetLabelSize();
    virtual qel_CPoint GetValueSize();
    // Clears the black flag.
    virtual void PrepareToDraw() { mDrawInBlack = false; }

    // The constructor sizes the view with this class's pieces; a derived view with pieces
    // of its own calls it again once it is made.
    void RecalcContentSize();
    void Draw(qel_CCanvas& canvas) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    // The framework's arrow-and-formula cursor.
    bool AdjustCursor(const qel_CPoint& point) override;
    void PreferencesChanged() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // The formula's text; "<new formula>" for a missing or empty one.
    qel_CString GetFormulaText() const;
    // Null for a missing list or formula.
    vl_CFormula* GetFormula() const;
    vl_MFormulaList* GetFormulaList() const;
    int16_t GetFormulaIndex() const { return mFormulaIndex; }
    qel_CColor GetPenColor() const { return mDrawInBlack ? qel_CColor::From8Bit(0, 0, 0) : mPenColor; }
    void SetPenColor(const qel_CColor& colour) { mPenColor = colour; }
    void SetDrawInBlack(bool black) { mDrawInBlack = black; }

private:
    // The list's selected index becomes the view's formula index; for editing, -2 becomes
    // -1.
    void SelectInList(bool forEditing);

    bool mDrawInBlack = false;
    qel_CColor mPenColor = qel_CColor::From8Bit(0, 0, 0);
    vl_MFormulaListOwner& mOwner;
    int32_t mListIndex;
    int16_t mFormulaIndex;
};
