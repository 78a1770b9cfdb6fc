// qel_CTextNugget: one run of a control text (a label, an editable value, a free-text
// field, a tab gap or a line break), the snapshot base for undoing nugget edits, the four
// framework nuggets and the nugget archiver.
#pragma once

#include "qel_CColor.h"
#include "qel_CTextStyle.h"
#include "qel_LArchiver.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <vector>

class qel_CCursor;
class qel_CTextNugget;

// Nugget notification codes: text was typed into the nugget; the value behind it changed;
// the nugget's display changed.
inline constexpr qel_FourCC kNuggetTextTyped = qel_FourChar("NUcT");
inline constexpr qel_FourCC kNuggetValueChanged = qel_FourChar("NUcO");
inline constexpr qel_FourCC kNuggetDisplayChanged = qel_FourChar("NUds");

// A run to show: a text, its style and its colour.
struct qel_STextRun {
    qel_CString text;
    qel_CTextStyle style;
    qel_CColor color;
};

// A snapshot of what a nugget shows, taken before and after an edit is committed, so that
// the change command can put either back.
class qel_CNuggetState {
public:
    virtual ~qel_CNuggetState() = default;
    // Puts the snapshot back into its nugget; the base does nothing.
    virtual void Restore() {}
    // Tells the snapshot which nugget to restore (found again by position after undo).
    virtual void SetNugget(qel_CTextNugget* /*nugget*/) {}
};

// The base nugget. Edit states: 0 editable value (suffix " " so a caret can stand after
// it), 1 read-only value, 2 static (labels, tabs, line breaks), 3 free text (the only
// state that accepts typing in the base). The display text is prefix + text + suffix;
// its display length is 0 when the nugget is not shown. Offsets inside a nugget count in
// display text. Its 'TxNg' layer is empty; text, affixes, state and flags are not
// streamed. Destruction broadcasts -102. Main thread only.
class qel_CTextNugget : public qel_LArchivable<qel_CTextNugget>, public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TxNg");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    enum EEditState : int32_t { kEditableValue = 0, kReadOnlyValue = 1, kStatic = 2, kFreeText = 3 };

    // State 2, shown and bold, not modified, empty texts.
    qel_CTextNugget();
    ~qel_CTextNugget() override;

    qel_FourCC GetArchiveID() const override { return 0; }
    // Run 0 only, when shown: the display text in the default 11-point style and
    // GetTextColor.
    virtual bool GetRun(int32_t index, qel_STextRun& run) const;
    virtual qel_CString GetText() const { return mText; }
    // Refresh the text from the nugget's source; take the typed text into it.
    virtual void UpdateText() {}
    virtual void ApplyText() {}
    // A snapshot of the source for undo, or null (the base).
    virtual std::unique_ptr<qel_CNuggetState> CreateState() const { return nullptr; }
    virtual bool HasChoices() const { return false; }
    virtual void GetChoices(std::vector<qel_CString>& /*choices*/) const {}
    virtual bool AcceptsTyping() const { return mEditState == kFreeText; }
    virtual bool IsTabStop() const { return AcceptsTyping(); }
    virtual bool IsEditable() const { return mEditState == kEditableValue || AcceptsTyping(); }
    // Blue (0, 0, 255) when editable, else black.
    virtual qel_CColor GetTextColor() const;
    virtual void CancelEdit() {}
    virtual const qel_CCursor& GetCursor() const;
    // True in the base; a nugget may correct its text, set a message and answer false.
    virtual bool Validate(qel_CString& message);
    // Stores the state, sets shown and bold, empties the affixes (suffix " " in state 0)
    // and clears modified.
    virtual void SetEditState(int32_t state);

    void SetText(const qel_CString& text) { mText = text; }
    void MakeEditable();
    void MakeReadOnly();
    int32_t GetEditState() const { return mEditState; }
    bool IsEditableValue() const { return mEditState == kEditableValue; }
    bool IsReadOnly() const { return mEditState == kReadOnlyValue; }
    bool IsShown() const { return mShown; }
    void SetShown(bool shown) { mShown = shown; }
    bool IsModified() const { return mModified; }
    void SetModified(bool modified) { mModified = modified; }
    // Bold set and state 0 or 1.
    bool IsBold() const { return mBold && (mEditState == kEditableValue || mEditState == kReadOnlyValue); }
    void SetBold(bool bold) { mBold = bold; }
    const qel_CString& GetPrefix() const { return mPrefix; }
    const qel_CString& GetSuffix() const { return mSuffix; }
    void SetPrefix(const qel_CString& prefix) { mPrefix = prefix; }
    void SetSuffix(const qel_CString& suffix) { mSuffix = suffix; }
    qel_CString GetDisplayText() const { return mPrefix + mText + mSuffix; }
    // In characters (UTF-8 aware); 0 when not shown.
    int32_t GetDisplayLength() const;
    // Replaces [start, end) of the display text (clamped to the nugget's own text) with
    // text, leaves start and end at the caret after it, and sets modified.
    void InsertText(int32_t& start, int32_t& end, const qel_CString& text);

private:
    int32_t mEditState = kStatic;
    qel_CString mText;
    bool mShown = true;
    bool mModified = false;
    qel_CString mPrefix;
    qel_CString mSuffix;
    bool mBold = true;
};

using qel_CNuggetArchiver = qel_LArchiver<qel_CTextNugget>;

// A label; also the fallback of the archiver. 'StNg', empty layer.
class qel_CStaticTextNugget : public qel_CTextNugget {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("StNg");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_CStaticTextNugget() = default;
    explicit qel_CStaticTextNugget(const qel_CString& text) { SetText(text); }
    qel_FourCC GetArchiveID() const override { return kClassID; }
};

// A free-text field (state 3). 'EdNg', empty layer.
class qel_CEditableTextNugget : public qel_CTextNugget {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("EdNg");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_CEditableTextNugget();
    qel_FourCC GetArchiveID() const override { return kClassID; }
};

// A gap of blanks, 4 when made. 'TbNg': the width as an int32; reading sets the width
// only and the text follows at the next UpdateText.
class qel_CTabNugget : public qel_CTextNugget {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TbNg");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const { stream.WriteInt32(mWidth); }
    void ReadLayer(qel_CReadStream& stream) { mWidth = stream.ReadInt32(); }
    int32_t GetLayerSize() const { return 4; }

    qel_CTabNugget();
    qel_FourCC GetArchiveID() const override { return kClassID; }
    int32_t GetWidth() const { return mWidth; }
    // A negative width counts as 0; a changed width rewrites the text.
    void SetWidth(int32_t width);
    // The text becomes width blanks (at most 4096, so a stored width cannot exhaust memory).
    void UpdateText() override;

private:
    int32_t mWidth = 4;
};

// A line break: the text "\r". 'NLNg', empty layer.
class qel_CNewLineNugget : public qel_CTextNugget {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("NLNg");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_CNewLineNugget() { SetText("\r"); }
    qel_FourCC GetArchiveID() const override { return kClassID; }
};

// Registers the framework's nugget classes (the four above, the fallback, and the
// notifying value nuggets) with the nugget archiver and their class nodes.
void qel_RegisterNuggetClasses();
