// qel_qt_CEditHelper: the text engine of edit views on this platform, laid out with
// QTextLayout and drawn by the framework into the window's backing store.
#pragma once

#include "qel_CColor.h"
#include "qel_CEditViewHelper.h"
#include "qel_CTextStyle.h"

#include <QTextLayout>

#include <string>
#include <vector>

class qel_CEditView;

// Keeps the text as characters, the selection, the max length, the flags, the font and
// the alignment. Lines come from QTextLayout in the font the window's port draws with;
// carriage returns break lines; a multi-line text wraps at the view rectangle's width
// (never below 6), a single-line text does not wrap and scrolls sideways to show the
// caret. Each character carries a style run (font and colour); the text starts as one run
// in the font, black. Lines are laid out, hit-tested and drawn run by run, so the caret and
// the selection follow the runs' widths. Drawing goes through a graphics context on the
// view's window canvas: the view rectangle erased, the selection highlight and the caret
// while active, the text of each run of each line in its font and colour. Typing and
// pasting take no more than the room the max length leaves. The clipboard is the installed
// qel_MClipboardService. Main thread only.
class qel_qt_CEditHelper : public qel_CEditViewHelper {
public:
    explicit qel_qt_CEditHelper(qel_CEditView& view);

    void Initialize(const qel_CRect& viewRect, const qel_CString& text, const qel_CTextStyle& font, int32_t alignment,
                    uint16_t flags) override;
    // Gives every run the font's family, face and size; the runs keep their colours.
    void SetFont(const qel_CTextStyle& font) override;
    // The selected characters take the family and size, or the face and colour; nothing
    // for an empty selection. Characters typed or inserted later take the style of the
    // first character they replace, else of the one before them.
    void SetRunFont(const qel_CString& family, double size) override;
    void SetRunFace(int32_t face, const qel_CColor& colour) override;
    void SetViewRect(const qel_CRect& rect) override;
    void RecalcLines() override;
    void SetVisible(bool visible) override { mVisible = visible; }
    void SetMultiLine(bool multiLine) override;
    void InvalidateText(bool erase) override;
    void ActivateEngine() override;
    void DeactivateEngine() override;
    bool IsActive() const override { return mActive; }
    void Draw(qel_CCanvas& canvas) override;
    qel_CString GetText() const override;
    void SetText(const qel_CString& text) override;
    int32_t GetLength() const override { return static_cast<int32_t>(mText.size()); }
    int32_t GetLineCount() const override;
    double GetLineHeight(int32_t line) const override;
    int32_t GetAlignment() const override { return mAlignment; }
    void SetAlignment(int32_t alignment) override;
    void DeleteSelection() override;
    void Copy() override;
    void Cut() override;
    void Paste() override;
    // A double click selects the word at the point (Unicode word boundaries, so "-0.25"
    // gives "0.25" and "4.2" stays whole); a click on a space between words selects it.
    void Click(const qel_CPoint& point, bool extend, uint16_t clickCount) override;
    void TypeChar(char32_t c) override;
    void GetSelection(int32_t& start, int32_t& end) const override;
    void SetSelection(int32_t start, int32_t end) override;
    void InsertText(const qel_CString& text) override;
    int32_t GetMaxLength() const override { return mMaxLength; }
    void SetMaxLength(int32_t maxLength) override { mMaxLength = maxLength; }
    qel_CPoint GetScrollOrigin() const override { return mScroll; }
    void ScrollTo(const qel_CPoint& origin) override;
    void ShowSelection() override;
    int32_t OffsetAtPoint(const qel_CPoint& point) const override;
    qel_CPoint PointAtOffset(int32_t offset) const override;
    void DrawForOutput(qel_CGraphicsContext& context, const qel_CRect& rect) override;

private:
    class CSelectionNotice;

    struct SRunStyle {
        qel_CTextStyle style;
        qel_CColor colour;
        bool operator==(const SRunStyle&) const = default;
    };

    void Invalidate();
    // Lays the text out again when something changed since the last layout.
    const QTextLayout& Layout() const;
    int32_t Utf16Of(int32_t offset) const;
    // The word around the character offset, as character offsets.
    void GetWordAt(int32_t offset, int32_t& start, int32_t& end) const;
    int32_t OffsetOfUtf16(int32_t position) const;
    qel_CPoint TextOrigin() const;
    // The lines (and, with selection, the highlight and the caret) with the text's origin
    // at origin.
    void DrawLines(qel_CGraphicsContext& context, const qel_CPoint& origin, bool withSelection) const;
    // Replaces the selection by at most the room left of the characters.
    void Replace(const std::u32string& characters);
    bool IsMultiLine() const { return (mFlags & 0x04) != 0; }
    // The index of the style in mStyles, added when new.
    uint32_t StyleIndex(const SRunStyle& style);
    // Changes the style of each selected character by change.
    template <typename Change>
    void ChangeSelectedStyles(Change change);
    // Every character in the base style (the font, black).
    void ResetStyles();

    qel_CEditView& mView;
    std::u32string mText;
    int32_t mStart = 0;
    int32_t mEnd = 0;
    int32_t mMaxLength = 31744;
    uint16_t mFlags = 0;
    bool mVisible = true;
    bool mActive = false;
    qel_CTextStyle mFont;
    int32_t mAlignment = 0;
    qel_CRect mViewRect;
    qel_CPoint mScroll{0.0, 0.0};
    // The styles in use, the base style first, and the style of each character.
    std::vector<SRunStyle> mStyles;
    std::vector<uint32_t> mStyleOf;
    mutable QTextLayout mLayout;
    mutable bool mLayoutDirty = true;
    // The UTF-16 position of each character offset, one more than the length.
    mutable std::vector<int32_t> mUtf16;
};

// Makes qel_qt_CEditHelpers; start-up installs one (qel_MEditHelperFactory::Install).
class qel_qt_CEditHelperFactory : public qel_MEditHelperFactory {
public:
    std::unique_ptr<qel_CEditViewHelper> MakeSimpleHelper(qel_CEditView& view) override;
};
