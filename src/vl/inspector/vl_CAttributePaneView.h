// vl_CAttributePaneView: the details pane under the Cases panel's table: the category set
// and the units of the first selected attribute.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"
#include "vl_CAbsCatPopupHandler.h"

#include <memory>

class qel_CEditFieldView;
class qel_CPopupMenuView;
class vl_CAttributeTableModel;

// A 20-unit band with the attribute's name over a row with the label "Set", the popup of
// the attribute's category set ('ctmn') and the units field ('Unit'). The attribute is
// always the table's first selected one; with none the band, the popup and the field are
// empty and the popup's and field's changes do nothing, and an attribute that takes no category set (flag 0x10) shows an
// empty popup. Confirming typed units gives the attribute those units through an undoable
// command for the field's command owner (every confirmation, the same units again too);
// units the registry cannot read stay in the field without a command. Follows the table's
// selection ('insc'), its rebuilds ('TTtc') and the source's sets, sources and values. The
// table model is not owned and outlives the view. Main thread only.
class vl_CAttributePaneView : public qel_CSuperView, public qel_MReceiver, public vl_MAttributeTableModel {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("ATpv");
    static constexpr qel_FourCC kPopupID = qel_FourChar("ctmn");
    static constexpr qel_FourCC kUnitsID = qel_FourChar("Unit");
    // The pane's height: the popup's 18, 4 between, the 20-unit band.
    static constexpr double kHeight = 42;

    vl_CAttributePaneView(qel_CSuperView* superView, const qel_CRect& frame, vl_CAttributeTableModel& model);
    ~vl_CAttributePaneView() override;

    void CreateSubviews() override;
    void InstallHandlers() override;
    void Draw(qel_CCanvas& canvas) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // A new handler of the popup's commands for the panel to install.
    std::unique_ptr<vl_CCategoryPopupHandler> MakeCategoryPopupHandler();

    qel_CPopupMenuView* GetPopup() const { return mPopup; }
    qel_CEditFieldView* GetUnitsField() const { return mUnitsField; }
    // Gives the selected attribute the units typed in the field (nothing without one, or
    // for text that is not units).
    void CommitUnits();
    void LayoutSubviews();

    // --- vl_MAttributeTableModel, over the cases table
    vl_CCaseDataNode* GetCollectionNode() const override;
    bool GetCurrentAttribute(vl_CAttributeReference& attribute) const override;
    int32_t CountRows() const override;
    bool IsRowSelected(int32_t row) const override;
    bool GetRowAttribute(int32_t row, vl_CAttributeReference& attribute) const override;

private:
    void UpdateUnitsField();
    void UpdateCategoryPopup();
    void Refresh();

    vl_CAttributeTableModel& mModel;
    qel_CPopupMenuView* mPopup = nullptr;
    qel_CEditFieldView* mUnitsField = nullptr;
};

// The height the Cases panel keeps for the pane.
inline constexpr double vl_GetAttributePaneHeight()
{
    return vl_CAttributePaneView::kHeight;
}

// The popup's text: the attribute's category set's name, or "None" when it has none.
void vl_SetCategoryPopupText(const vl_CCaseDataNode& source, const vl_CAttributeReference& attribute,
                             qel_CPopupMenuView& popup);
