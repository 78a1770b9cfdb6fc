// vl_CImportPanelView: the inspector panel of the origins that import, with its text-file
// and web forms.
#pragma once

#include "vl_COriginPanelView.h"

class qel_CCheckBoxView;
class qel_CPushButtonView;
class qel_CSimpleEditView;
class qel_MCommandOwner;
class vl_CInternetImportOrigin;
class vl_CTextFileImportOrigin;

// From top to bottom: the source the cases came from (a path or a web address, in the
// default text font, selectable but not editable) across the panel inset by 4, the
// "Replace existing cases" box (string list 518 item 2) that sets the origin's option, and
// "Import Again" (item 3) at the right, which imports from the source again into the
// collection as one undoable command on the panel's command owner (the inspected
// component). While the collection is locked, or the origin is gone, the button is
// disabled and clicks change nothing; it follows the lock at once ('Tlkc'). Owned by its
// super view; the origin is not owned. Main thread.
class vl_CImportPanelView : public vl_COriginPanelView {
public:
    static constexpr qel_FourCC kSourceID = qel_FourChar("ImSr");
    static constexpr qel_FourCC kReplaceBoxID = qel_FourChar("RepB");
    static constexpr qel_FourCC kImportButtonID = qel_FourChar("ImpB");

    vl_CImportPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CCollectionOrigin& origin);
    ~vl_CImportPanelView() override;

    void CreateSubviews() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void OnPreferencesChanged() override;
    void Layout() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // The text the source field shows; false when it is not a usable source.
    virtual bool GetSourceText(qel_CString& text) const = 0;

    qel_CSimpleEditView* GetSourceView() const { return mSource; }
    qel_CCheckBoxView* GetReplaceBox() const { return mReplaceBox; }
    qel_CPushButtonView* GetImportButton() const { return mImportButton; }

protected:
    // The origin's own import again; the origin is there and not locked.
    virtual void ImportAgain(qel_MCommandOwner* owner) = 0;

private:
    void UpdateImportAgain();
    void LockChanged() override { UpdateImportAgain(); }

    qel_CSimpleEditView* mSource = nullptr;
    qel_CCheckBoxView* mReplaceBox = nullptr;
    qel_CPushButtonView* mImportButton = nullptr;
};

// The panel of a text file's origin ('TIPn'): the file's full path.
class vl_CTextImportPanelView : public vl_CImportPanelView {
public:
    static constexpr qel_FourCC kPanelID = qel_FourChar("TIPn");

    vl_CTextImportPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CTextFileImportOrigin& origin);

    bool GetSourceText(qel_CString& text) const override;

protected:
    void ImportAgain(qel_MCommandOwner* owner) override;
};

// The panel of a web origin ('IIOr'): the address, its escapes decoded when it is well
// formed (its text as it stands otherwise).
class vl_CInternetImportPanelView : public vl_CImportPanelView {
public:
    static constexpr qel_FourCC kPanelID = qel_FourChar("IIOr");

    vl_CInternetImportPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CInternetImportOrigin& origin);

    bool GetSourceText(qel_CString& text) const override;

protected:
    void ImportAgain(qel_MCommandOwner* owner) override;
};

// Registers the two panels under their origins' class ids ('TFOr', 'InOr').
void vl_RegisterImportPanels();
