// bdl_CTextComponent: the text box, a component of free text on a page, with its content,
// its frame and the command that changes its text.
//
// Until the styled math text engine is part of the program the text box holds plain text
// runs: the content keeps the text as a string; the frame draws it wrapped in the text
// style and edits it in a multi-line edit view made when editing starts.
#pragma once

#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"
#include "bdl_SFontEntry.h"

#include "qel_CCommand.h"
#include "qel_CString.h"
#include "qel_CTextStyle.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <vector>


class qel_CEditView;

// 'TxCn': int32 0, the plain text (string), and, for a text read with its encoded form
// (int32 form, int32 n and n bytes, a bool, the style object), that form unchanged as long
// as the text is not changed. A changed or new text is written as the plain text alone,
// the form every reader takes (its frame turns it into text after the frames are read).
// Reading a layer that ends after the string leaves the text pending until the frame's
// DidReadFrames; an encoded form of 2 or more keeps the text pending and skips its bytes.
// Announces 'ExCh' when the text changes.
class bdl_CTextContent : public bdl_CContent, public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TxCn");
    static constexpr uint32_t kNotifyTextChanged = qel_FourChar("ExCh");

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    const qel_CString& GetText() const { return mText; }
    // Drops a stored encoded form (it would no longer match) and announces 'ExCh'.
    void SetText(const qel_CString& text);
    const qel_CString& GetPendingText() const { return mPendingText; }
    // The pending text becomes the text; nothing when there is none.
    void CommitPendingText();
    const qel_CTextStyle& GetStyle() const { return mStyle; }

private:
    qel_CString mText;
    qel_CString mPendingText;
    std::vector<uint8_t> mEncoded;  // form, length, bytes, bool and style object, as read
    qel_CTextStyle mStyle{"Arial", 0, 11.0};
};

// 'text': an empty layer; content bdl_CTextContent; frame 'TxtF'; names list 133.
// QueryInterface ('FnSt') answers its font (a bdl_SFontEntry) for the document's font
// table.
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
    bdl_SFontEntry mFont{"Arial", 0, 1};
};

// The size a new text box gets.
struct bdl_CTextPublic {
    static qel_CPoint DefaultSize() { return qel_CPoint(175.0, 50.0); }
};

// Shows the text wrapped inside its bounds on the text background; an empty text box that
// is not active is outlined in grey (160, 160, 164) so that it stays visible. Command 2539
// starts editing: a multi-line edit view over the frame (made then, through the platform's
// text engine) takes the keyboard target; when the edit is accepted the new text enters
// the document as an undoable text command and the edit view goes. Never collapses;
// smallest size 50 x 25. Layer 'TxtF' is empty.
class bdl_CTextFrame : public bdl_CComponentFrame, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TxtF");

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
    void GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const override;
    void CollapseSubviews() override {}
    void ExpandSubviews(const qel_CPoint&) override {}
    void DidReadFrames() override;
    void Draw(qel_CCanvas& canvas) override;
    void Activate() override;
    void Deactivate() override;
    // Command 2539 starts editing; other commands go to the frame's other handlers.
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    bdl_CTextContent* GetContent() const;
    bool IsEditing() const { return mEditView != nullptr; }
    // Starts editing (command 2539); throws when the platform has no text engine.
    void BeginEditing();
    // Ends editing: an accepted change becomes a text command.
    void EndEditing(bool accept);

    using bdl_CComponentFrame::Activate;
    using bdl_CComponentFrame::Deactivate;

private:
    bdl_CTextContent* mContent = nullptr;
    qel_CEditView* mEditView = nullptr;
};

// Sets a text box's text; undo and redo swap the old and new texts. The content is not
// owned.
class bdl_CTextChangeCommand : public qel_CCommand {
public:
    bdl_CTextChangeCommand(qel_MCommandOwner* owner, bdl_CTextContent& content, const qel_CString& text);
    void DoIt() override { Swap(); }
    void UndoIt() override { Swap(); }
    void RedoIt() override { Swap(); }

private:
    void Swap();

    bdl_CTextContent& mContent;
    qel_CString mText;
};
