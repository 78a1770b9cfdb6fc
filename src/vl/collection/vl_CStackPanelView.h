// vl_CStackPanelView: the inspector panel of a stacked collection, where the user names the
// group and value attributes and stacks again.
#pragma once

#include "vl_COriginPanelView.h"

class qel_CEditFieldView;
class qel_CPushButtonView;
class qel_CStaticTextView;
class vl_CStackAttributesOrigin;

// From top to bottom: "Group attribute name:" over its field, "Value attribute name:" over
// its field, the "Stack Again" button at the right, and the introduction below it, all in
// the default text font, inside the bounds inset by 5. The fields start with the origin's
// names. Accepted typing stores both names in the origin without stacking; the button
// stores them and stacks again. While the collection is locked (or the origin is gone) the
// button is disabled and clicks and typing change nothing; the button follows the lock at
// once. Listens to the origin's collection for 'Tlkc'. Main thread.
class vl_CStackPanelView : public vl_COriginPanelView {
public:
    static constexpr qel_FourCC kIntroductionID = qel_FourChar("Intr");
    static constexpr qel_FourCC kGroupLabelID = qel_FourChar("GrSt");
    static constexpr qel_FourCC kGroupFieldID = qel_FourChar("GrNm");
    static constexpr qel_FourCC kValueLabelID = qel_FourChar("VlSt");
    static constexpr qel_FourCC kValueFieldID = qel_FourChar("VlNm");
    static constexpr qel_FourCC kStackButtonID = qel_FourChar("Stck");

    vl_CStackPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CStackAttributesOrigin& origin);
    ~vl_CStackPanelView() override;

    void CreateSubviews() override;
    // Fills the fields from the origin.
    void InstallHandlers() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    // The default text font on the fields and texts, then Layout.
    void OnPreferencesChanged() override;
    void Layout() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    qel_CEditFieldView* GetGroupField() const { return mGroupField; }
    qel_CEditFieldView* GetValueField() const { return mValueField; }
    qel_CPushButtonView* GetStackButton() const { return mStackButton; }

private:
    vl_CStackAttributesOrigin* GetStackOrigin() const;
    void StoreNames() const;
    void UpdateButton();
    void LockChanged() override { UpdateButton(); }

    qel_CStaticTextView* mIntroduction = nullptr;
    qel_CStaticTextView* mGroupLabel = nullptr;
    qel_CEditFieldView* mGroupField = nullptr;
    qel_CStaticTextView* mValueLabel = nullptr;
    qel_CEditFieldView* mValueField = nullptr;
    qel_CPushButtonView* mStackButton = nullptr;
};
