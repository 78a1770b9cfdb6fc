// bdl_CTextComponent: the text box, a component of free text on a page, with its content
// and its frame. The text is styled math text: the content holds it as an expression with
// its base style, and the frame edits it in place in an edit view inside a scroller.
#pragma once

#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CTextObjectFontAndStyle.h"

#include "qel_CMFSExpression.h"
#include "qel_CString.h"
#include "qel_MNotifier.h"
#include "qel_SMFSStyle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class qel_CMFSEditView;
class qel_CScrollerView;

// 'TxCn', written: int32 0; the plain text (string); int32 1 (the form); int32 n and the n
// bytes of the expression's stream form; a bool, whether the style is the standard 11-point
// one; the style as a nested 'MfsS' object. Read: a layer that ends after the string (text
// boxes that stored only their plain text) leaves the text pending until the frame's
// DidReadFrames; so does a form of 2 or more (its bytes are skipped) and an expression that
// does not decode, so the plain text is never lost. A read starts from an empty expression
// and the standard 9-point style. The expression announces 'ExCh' when its text is replaced.
class bdl_CTextContent : public bdl_CContent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TxCn");

    bdl_CTextContent();
    ~bdl_CTextContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    qel_CMFSExpression& GetExpression() { return mExpression; }
    // The base style; the edit view reads and changes it in place.
    qel_SMFSStyle& GetStyle() { return mStyle; }
    // The plain-text form of the expression (fractions as (a/b), ...).
    std::string GetText() const { return mExpression.GetPlainText(); }
    // Replaces the whole text by plain text (lines at CR, LF); announces 'ExCh'.
    void SetText(std::string_view text);
    const qel_CString& GetPendingText() const { return mPendingText; }
    // The pending text becomes the text; nothing when there is none.
    void CommitPendingText();

    // The style made from the standard font entry of the size (11 for new text boxes, 9
    // for stored ones that carry no style).
    static qel_SMFSStyle MakeStandardStyle(int32_t size);

private:
    qel_SMFSStyle mStyle;
    qel_CMFSExpression mExpression{kMFSSlot};
    qel_CString mPendingText;
};

// 'text': an empty layer; content bdl_CTextContent; frame 'TxtF'; names list 133.
// QueryInterface ('FnSt') answers its font-and-style object (a
// qel_CFontAndStyleInterface*) over the content's style and text.
class bdl_CTextComponent : public bdl_CComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("text");

    explicit bdl_CTextComponent(bdl_MComponentOwner* owner) : bdl_CComponent(owner, 133) {}
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec);

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetFrameClassID() const override { return qel_FourChar("TxtF"); }
    void* QueryInterface(qel_FourCC code) override;
    bdl_CTextContent* GetTextContent() const { return static_cast<bdl_CTextContent*>(GetContent()); }

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override { return std::make_unique<bdl_CTextContent>(); }

private:
    bdl_CTextObjectFontAndStyle mFontAndStyle{*this};
};

// The size a new text box gets.
struct bdl_CTextPublic {
    static qel_CPoint DefaultSize() { return qel_CPoint(175.0, 50.0); }
};

// A scroller (vertical bar) over the frame less its top row, holding the edit view on the
// content's expression and style (margins 2, 0, 3, 0). The edit view's key handler and
// the frame's menu handler make their commands with the component as command owner, so
// typing, styles and clipboard edits enter the document's undo history. The frame fills
// itself with the text background; an empty text box that is not active is outlined in
// grey (160, 160, 164) so that it stays visible. Command 2539 makes the edit view the
// keyboard target; deactivating the frame ends the editing, which puts the edited text
// into the expression. Never collapses; smallest size 50 x 25. Layer 'TxtF' is empty.
class bdl_CTextFrame : public bdl_CComponentFrame, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TxtF");
    static constexpr qel_FourCC kEditViewID = qel_FourChar("edit");
    static constexpr qel_FourCC kScrollerID = qel_FourChar("ScVw");
    static constexpr int16_t kContextMenuID = 769;

    explicit bdl_CTextFrame(qel_CHostWindow* window);
    bdl_CTextFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect);
    ~bdl_CTextFrame() override;
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);

    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    void SetComponent(bdl_CComponent* component) override;
    void CreateSubviews() override;
    void InstallHandlers() override;
    void GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const override;
    void CollapseSubviews() override {}
    void ExpandSubviews(const qel_CPoint&) override {}
    void DidReadFrames() override;
    void Draw(qel_CCanvas& canvas) override;
    void DrawOverSubviews(qel_CCanvas& canvas) override;
    void Activate() override;
    void Deactivate() override;
    // Command 2539 starts editing; other commands go to the frame's other handlers.
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // Menu 769: the Edit commands, the Font submenu filled with the installed families,
    // the Size submenu numbered, the Style submenu, the text palette and the object
    // commands. None when the program has no such menu.
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    // The frame's handlers, then the document's object commands from the window.
    void UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu& menu) override;

    bdl_CTextContent* GetContent() const;
    // Null until the subviews are made.
    qel_CMFSEditView* GetEditView() const { return mEditView; }
    qel_CScrollerView* GetScrollerView() const { return mScroller; }
    bool IsEditing() const;
    // Makes the edit view the keyboard target (everything selected).
    void BeginEditing();
    // The edit view resigns the keyboard target: the edited text goes into the expression.
    void EndEditing();

    using bdl_CComponentFrame::Activate;
    using bdl_CComponentFrame::Deactivate;

private:
    bdl_CTextContent* mContent = nullptr;
    qel_CScrollerView* mScroller = nullptr;
    qel_CMFSEditView* mEditView = nullptr;
};
