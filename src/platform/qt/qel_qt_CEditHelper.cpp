/*
 * An editable text field laid out by QTextLayout. The text is held as code points with one style
 * index per character, and the selection as two offsets, mStart at or before mEnd. Typing,
 * pasting, cutting and inserting go through Replace, which marks the layout dirty; the next query
 * or drawing rebuilds it in Layout(), together with the table that turns code point offsets into
 * UTF-16 positions. Drawing, hit testing and scrolling read that one layout, so they agree on
 * where a character stands. A notice object on the stack announces a changed selection as the
 * operation ends.
 */
#include "qel_qt_CEditHelper.h"

#include "qel_qt_CImagePort.h"

#include "qel_CCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CHostWindow.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CStdColors.h"
#include "qel_CClipSaver.h"
#include "qel_MClipboardService.h"
#include "qel_StandardColors.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UMouseSource.h"
#include "qel_UUtf8.h"

#include <QList>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

namespace {

std::u32string Decode(std::string_view text)
{
    std::u32string characters;
    // The loop has no step of its own: the decoder moves pos past the bytes it has read.
    for (size_t pos = 0; pos < text.size();) {
        characters.push_back(qel_UUtf8::DecodeNextRepairing(text, pos));
    }
    return characters;
}

qel_CString Encode(std::u32string_view characters)
{
    std::string text;
    for (const char32_t c : characters) {
        qel_UUtf8::Append(text, c);
    }
    return qel_CString(text);
}

// Characters that typing inserts: printable ASCII and everything beyond ASCII (but the
// line and paragraph separators, which would break lines behind the text's back).
bool IsTypeable(char32_t c)
{
    // Below 0x80 the value is in the range isprint accepts. Return (0x0D) fails the test, so a
    // line break comes in through InsertText, Paste or SetText and not through TypeChar.
    if (c < 0x80) {
        return std::isprint(static_cast<int>(c)) != 0;
    }
    return c != 0x2028 && c != 0x2029 && !(c >= 0x80 && c < 0xA0);
}

} // namespace

// Announces 'EDsc' at the end of an operation when the selection differs from what it was
// at the start, also when the operation throws (then an exception from the receivers is
// dropped, so that the first one goes on).
class qel_qt_CEditHelper::CSelectionNotice {
public:
    explicit CSelectionNotice(qel_qt_CEditHelper& helper)
        : mHelper(helper), mStart(helper.mStart), mEnd(helper.mEnd), mUncaught(std::uncaught_exceptions())
    {
    }
    // Destructors are noexcept by default, and an exception from a receiver would then end the
    // program; noexcept(false) lets it reach the caller of the operation.
    ~CSelectionNotice() noexcept(false)
    {
        // Only the offsets are compared: a SetText that puts the caret back at the same offset
        // announces nothing, although the text is new.
        if (mHelper.mStart == mStart && mHelper.mEnd == mEnd) {
            return;
        }
        // The count is compared with the one at the start, so that an operation run while an older
        // exception is already unwinding still counts as successful unless it throws itself.
        if (std::uncaught_exceptions() > mUncaught) {
            try {
                mHelper.Notify(kNotifyEditSelectionChanged);
            } catch (...) {
            }
            return;
        }
        mHelper.Notify(kNotifyEditSelectionChanged);
    }
    CSelectionNotice(const CSelectionNotice&) = delete;
    CSelectionNotice& operator=(const CSelectionNotice&) = delete;

private:
    qel_qt_CEditHelper& mHelper;
    int32_t mStart;
    int32_t mEnd;
    int mUncaught;
};

qel_qt_CEditHelper::qel_qt_CEditHelper(qel_CEditView& view) : mView(view)
{
    ResetStyles();
}

// Starts the field afresh without a selection notice or a redraw request; the layout is built when
// it is first asked for.
void qel_qt_CEditHelper::Initialize(const qel_CRect& viewRect, const qel_CString& text, const qel_CTextStyle& font,
                                    int32_t alignment, uint16_t flags)
{
    mFont = font;
    mFlags = flags;
    mViewRect = viewRect;
    mAlignment = alignment;
    mText = Decode(text).substr(0, static_cast<size_t>(std::max(mMaxLength, 0)));
    // This has to follow the new font and text: it takes the first style from mFont and the number
    // of style indices from mText.
    ResetStyles();
    mStart = 0;
    mEnd = 0;
    mScroll = qel_CPoint(0.0, 0.0);
    mLayoutDirty = true;
}

void qel_qt_CEditHelper::SetFont(const qel_CTextStyle& font)
{
    mFont = font;
    // Colours stay. Entries that differed only in font become equal but keep their places, so the
    // indices in mStyleOf remain valid; the code that gathers runs compares styles by value and
    // joins them.
    for (SRunStyle& run : mStyles) {
        run.style = font;
    }
    mLayoutDirty = true;
    Invalidate();
}

void qel_qt_CEditHelper::ResetStyles()
{
    // Entry 0 is the field's own font in black. The table is never empty after this, which Replace
    // relies on when it falls back to index 0 for an empty text.
    mStyles.assign(1, SRunStyle{mFont, BlackColor});
    mStyleOf.assign(mText.size(), 0);
}

uint32_t qel_qt_CEditHelper::StyleIndex(const SRunStyle& style)
{
    const auto it = std::find(mStyles.begin(), mStyles.end(), style);
    if (it != mStyles.end()) {
        return static_cast<uint32_t>(it - mStyles.begin());
    }
    // Appending leaves the indices already handed out valid. Entries that no character uses any
    // more stay in the table until ResetStyles.
    mStyles.push_back(style);
    return static_cast<uint32_t>(mStyles.size() - 1);
}

template <typename Change>
void qel_qt_CEditHelper::ChangeSelectedStyles(Change change)
{
    // With only a caret there is nothing to change, and the style is not remembered for the next
    // typed character.
    if (mStart == mEnd) {
        return;
    }
    for (int32_t i = mStart; i < mEnd; ++i) {
        uint32_t& index = mStyleOf[static_cast<size_t>(i)];
        // A copy, for two reasons: other characters may share the entry and must keep it as it is,
        // and StyleIndex may grow mStyles, which can move its entries.
        SRunStyle style = mStyles[index];
        change(style);
        index = StyleIndex(style);
    }
    mLayoutDirty = true;
    Invalidate();
}

void qel_qt_CEditHelper::SetRunFont(const qel_CString& family, double size)
{
    ChangeSelectedStyles([&](SRunStyle& run) {
        run.style.SetFontName(family);
        run.style.SetSize(size);
    });
}

void qel_qt_CEditHelper::SetRunFace(int32_t face, const qel_CColor& colour)
{
    ChangeSelectedStyles([&](SRunStyle& run) {
        run.style.SetFace(face);
        run.colour = colour;
    });
}

void qel_qt_CEditHelper::SetViewRect(const qel_CRect& rect)
{
    if (rect.Equals(mViewRect)) {
        return;
    }
    // Asked for twice, before and after the change, so that the area the field leaves is redrawn
    // as well as the one it moves to.
    Invalidate();
    mViewRect = rect;
    mLayoutDirty = true;
    Invalidate();
}

void qel_qt_CEditHelper::RecalcLines()
{
    mLayoutDirty = true;
}

void qel_qt_CEditHelper::SetMultiLine(bool multiLine)
{
    mFlags = static_cast<uint16_t>(multiLine ? (mFlags | 0x04) : (mFlags & ~0x04));
    mLayoutDirty = true;
    Invalidate();
}

void qel_qt_CEditHelper::Invalidate()
{
    InvalidateText(false);
}

// The argument is ignored: the whole view rectangle is redrawn, or nothing while the field is
// hidden.
void qel_qt_CEditHelper::InvalidateText(bool)
{
    if (!mVisible) {
        return;
    }
    if (qel_CHostWindow* window = mView.GetPlatformWindow()) {
        window->InvalidateCanvasRect(mViewRect);
    }
}

void qel_qt_CEditHelper::ActivateEngine()
{
    // While active, Draw shows the highlight or the caret, so switching it either way needs a
    // redraw.
    mActive = true;
    Invalidate();
}

void qel_qt_CEditHelper::DeactivateEngine()
{
    mActive = false;
    Invalidate();
}

const QTextLayout& qel_qt_CEditHelper::Layout() const
{
    if (!mLayoutDirty) {
        return mLayout;
    }
    QString text;
    // The table has one entry more than the text, so that the offset behind the last character has
    // a position too. For "a", an emoji outside the 16-bit range and "b" it holds 0, 1, 3, 4.
    mUtf16.assign(1, 0);
    for (const char32_t c : mText) {
        // QTextLayout breaks lines at the line separator. It is one UTF-16 unit like the carriage
        // return it stands for, so the positions are not shifted.
        if (c == U'\r') {
            text += QChar(QChar::LineSeparator);
        } else {
            const char32_t ucs4[1] = {c};
            text += QString::fromUcs4(ucs4, 1);
        }
        mUtf16.push_back(static_cast<int32_t>(text.size()));
    }
    mLayout.clearLayout();
    mLayout.setText(text);
    mLayout.setFont(qel_qt_CImagePort::GetFont(qel_CDrawingStateSaver::TextStateFor(mFont, 1)));
    // Runs in another font than the text's get a format of their own, so that the lines
    // measure (and the caret lands) by the fonts the runs draw in; colour does not change
    // the layout.
    QList<QTextLayout::FormatRange> formats;
    for (size_t start = 0; start < mText.size();) {
        size_t end = start + 1;
        // Fonts are compared by value and colour is left out. In "abcd" with b and c in a larger
        // font, this gives one range with start 1 and length 2.
        while (end < mText.size() && mStyles[mStyleOf[end]].style == mStyles[mStyleOf[start]].style) {
            ++end;
        }
        const qel_CTextStyle& style = mStyles[mStyleOf[start]].style;
        if (!(style == mFont)) {
            QTextLayout::FormatRange range;
            range.start = mUtf16[start];
            range.length = mUtf16[end] - mUtf16[start];
            range.format.setFont(qel_qt_CImagePort::GetFont(qel_CDrawingStateSaver::TextStateFor(style, 1)));
            formats.append(range);
        }
        start = end;
    }
    mLayout.setFormats(formats);
    QTextOption option(mAlignment == 1 ? Qt::AlignRight : mAlignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    option.setWrapMode(IsMultiLine() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    mLayout.setTextOption(option);
    // A view narrower than 6 is laid out as if it were 6 wide, so a line never gets a zero or
    // negative width.
    const double width = std::max(mViewRect.GetWidth(), 6.0);
    double y = 0.0;
    mLayout.beginLayout();
    for (QTextLine line = mLayout.createLine(); line.isValid(); line = mLayout.createLine()) {
        // The width comes before the height is read: it decides which characters the line takes,
        // and these decide how high it is.
        line.setLineWidth(width);
        line.setPosition(QPointF(0.0, y));
        y += line.height();
    }
    mLayout.endLayout();
    // Cleared last, so that a rebuild cut short by an exception is done again at the next call.
    mLayoutDirty = false;
    return mLayout;
}

int32_t qel_qt_CEditHelper::Utf16Of(int32_t offset) const
{
    // Called for its side effect: it brings mUtf16 up to date. Offsets outside the text are then
    // clamped to its ends.
    Layout();
    return mUtf16[static_cast<size_t>(std::clamp(offset, 0, GetLength()))];
}

int32_t qel_qt_CEditHelper::OffsetOfUtf16(int32_t position) const
{
    Layout();
    // A position inside a surrogate pair gives the offset behind that character: with the table 0,
    // 1, 3, 4, position 2 gives offset 2. A position past the last entry gives the text's length.
    const auto it = std::lower_bound(mUtf16.begin(), mUtf16.end(), position);
    return static_cast<int32_t>(std::min<ptrdiff_t>(it - mUtf16.begin(), GetLength()));
}

qel_CPoint qel_qt_CEditHelper::TextOrigin() const
{
    // The scroll is added, so scrolled text has negative values: a view whose left is 10 with a
    // scroll of -30 starts its text at -20.
    return qel_CPoint(mViewRect.left + mScroll.x, mViewRect.top + mScroll.y);
}

void qel_qt_CEditHelper::DrawLines(qel_CGraphicsContext& context, const qel_CPoint& origin, bool withSelection) const
{
    const QTextLayout& layout = Layout();
    const QString& text = layout.text();
    const int32_t selStart = Utf16Of(mStart);
    const int32_t selEnd = Utf16Of(mEnd);
    qel_CPenColors highlight;
    InitPenColors(highlight, GetColorScheme().GetHiliteColor(), WhiteColor, kTransferCopy);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const double top = origin.y + line.y();
        const int32_t lineStart = line.textStart();
        const int32_t lineEnd = lineStart + line.textLength();
        if (withSelection && selStart != selEnd && selStart <= lineEnd && selEnd > lineStart) {
            const double x1 = origin.x + line.cursorToX(std::max(selStart, lineStart));
            const double x2 = origin.x + line.cursorToX(std::min(selEnd, lineEnd));
            context.DrawRect(qel_CRect(x1, top, std::max(x2, x1 + 1.0), top + line.height()), 2, highlight);
        }
        // Each run of the line from where the layout puts its first character, on the
        // line's common baseline.
        for (int32_t first = OffsetOfUtf16(lineStart); first < GetLength() && Utf16Of(first) < lineEnd;) {
            const SRunStyle& run = mStyles[mStyleOf[static_cast<size_t>(first)]];
            int32_t last = first + 1;
            // Unlike in Layout, colour splits runs here too, because each DrawString call takes
            // one ink.
            while (last < GetLength() && Utf16Of(last) < lineEnd && mStyles[mStyleOf[static_cast<size_t>(last)]] == run) {
                ++last;
            }
            const int32_t runStart = Utf16Of(first);
            const int32_t runEnd = std::min(Utf16Of(last), lineEnd);
            QString shown = text.mid(runStart, runEnd - runStart);
            // The separator serves the layout alone and must not reach DrawString as a character.
            // A line that holds nothing else becomes empty and is skipped.
            shown.remove(QChar(QChar::LineSeparator));
            if (!shown.isEmpty()) {
                qel_CPenColors ink;
                InitPenColors(ink, run.colour, WhiteColor, kTransferOr);
                // The bytes are kept in a local because DrawString gets only a view of them.
                const QByteArray utf8 = shown.toUtf8();
                context.DrawString(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                                   qel_CPoint(origin.x + line.cursorToX(runStart), top + line.ascent()), run.style,
                                   qel_CTextAlignment(kAlignLeft, kAlignBaseline), 1, ink);
            }
            first = last;
        }
    }
    if (withSelection && selStart == selEnd && layout.lineCount() > 0) {
        // A position for which the layout finds no line falls back to the last line, so the caret
        // is still drawn.
        const QTextLine line = layout.lineForTextPosition(selStart).isValid() ? layout.lineForTextPosition(selStart)
                                                                              : layout.lineAt(layout.lineCount() - 1);
        const double x = std::floor(origin.x + line.cursorToX(selStart));
        const double top = origin.y + line.y();
        context.DrawLine(qel_CPoint(x, top), qel_CPoint(x, top + line.height()));
    }
}

void qel_qt_CEditHelper::Draw(qel_CCanvas& canvas)
{
    if (!mVisible) {
        return;
    }
    // The clip narrowed to the text goes back when the field is drawn: the views drawn
    // after it would be clipped to it too.
    const qel_CClipSaver saver(canvas);
    qel_CGraphicsContext context(canvas);
    context.IntersectClipRect(mViewRect);
    // The background is erased before the text goes on top; DrawLines itself erases nothing.
    context.DrawRect(mViewRect, 2, ErasePenColors);
    DrawLines(context, TextOrigin(), mActive);
}

void qel_qt_CEditHelper::DrawForOutput(qel_CGraphicsContext& context, const qel_CRect& rect)
{
    if (!mVisible) {
        return;
    }
    // The text sits in rect as it sits in the view's bounds on the canvas.
    const qel_CRect bounds = mView.LocalToCanvas(mView.GetLocalBounds());
    // With the view's left at 100, the text rectangle's at 103, an output rectangle starting at 20
    // and no scroll, the text starts at 23. No clip is set here, and neither highlight nor caret
    // is drawn.
    const qel_CPoint origin(rect.left + (mViewRect.left - bounds.left) + mScroll.x,
                            rect.top + (mViewRect.top - bounds.top) + mScroll.y);
    DrawLines(context, origin, false);
}

qel_CString qel_qt_CEditHelper::GetText() const
{
    return Encode(mText);
}

void qel_qt_CEditHelper::SetText(const qel_CString& text)
{
    CSelectionNotice notice(*this);
    mText = Decode(text).substr(0, static_cast<size_t>(std::max(mMaxLength, 0)));
    // Run fonts and colours do not survive a new text: all characters take the field's font in
    // black.
    ResetStyles();
    mStart = mEnd = GetLength();
    mLayoutDirty = true;
    Invalidate();
}

int32_t qel_qt_CEditHelper::GetLineCount() const
{
    // These are lines as laid out, wrapped ones included, so the count can change with the width
    // of the view.
    return Layout().lineCount();
}

double qel_qt_CEditHelper::GetLineHeight(int32_t line) const
{
    const QTextLayout& layout = Layout();
    if (line < 0 || line >= layout.lineCount()) {
        return 0.0;
    }
    return layout.lineAt(line).height();
}

void qel_qt_CEditHelper::SetAlignment(int32_t alignment)
{
    mAlignment = alignment;
    mLayoutDirty = true;
    Invalidate();
}

void qel_qt_CEditHelper::Replace(const std::u32string& characters)
{
    CSelectionNotice notice(*this);
    // What is typed over a selection takes the style of its first character, what is typed
    // at the caret the style of the character before it (so typing into a value keeps the
    // value's colour).
    uint32_t style = 0;
    if (mStart < mEnd) {
        style = mStyleOf[static_cast<size_t>(mStart)];
    } else if (mStart > 0) {
        style = mStyleOf[static_cast<size_t>(mStart - 1)];
    } else if (!mStyleOf.empty()) {
        style = mStyleOf.front();
    }
    // mText and mStyleOf change in step, here and at the insertion: Layout and DrawLines look up a
    // style for each character and would read past the end if the lengths differed.
    mText.erase(static_cast<size_t>(mStart), static_cast<size_t>(mEnd - mStart));
    mStyleOf.erase(mStyleOf.begin() + mStart, mStyleOf.begin() + mEnd);
    // Measured after the selection is gone, so the characters it held make room. With a limit of
    // 10, a full text and 3 characters selected, pasting 5 inserts the first 3.
    const size_t room = static_cast<size_t>(std::max(mMaxLength - GetLength(), 0));
    const std::u32string inserted = characters.substr(0, room);
    mText.insert(static_cast<size_t>(mStart), inserted);
    mStyleOf.insert(mStyleOf.begin() + mStart, inserted.size(), style);
    mStart += static_cast<int32_t>(inserted.size());
    mEnd = mStart;
    mLayoutDirty = true;
    Invalidate();
}

void qel_qt_CEditHelper::DeleteSelection()
{
    // At a caret this removes no character: whoever wants the one before it deleted has to select
    // it first.
    Replace(std::u32string());
}

void qel_qt_CEditHelper::Copy()
{
    // Returning here leaves the clipboard's present contents alone when nothing is selected.
    if (mStart == mEnd) {
        return;
    }
    const qel_CString selected = Encode(std::u32string_view(mText).substr(static_cast<size_t>(mStart),
                                                                          static_cast<size_t>(mEnd - mStart)));
    // The clipboard service gets a bare pointer, so the holder has to live until PutFormats
    // returns. The text goes without its styles.
    const std::unique_ptr<qel_CInterchangeFormatData> holder = MakeTextFormatData(selected);
    qel_MClipboardService::Get().PutFormats({holder.get()});
}

void qel_qt_CEditHelper::Cut()
{
    if (mStart == mEnd) {
        return;
    }
    // The copy may fail; the text changes only once it is on the clipboard.
    Copy();
    DeleteSelection();
}

void qel_qt_CEditHelper::Paste()
{
    const std::unique_ptr<qel_CInterchangeClient> client = qel_MClipboardService::Get().MakeClipboardClient();
    const qel_CInterchangeFormatData* holder = client->GetFormatData(qel_UInterchangeFormats::kTextFormat, 0);
    // Without text on the clipboard the selection is kept, not deleted.
    if (holder == nullptr) {
        return;
    }
    const char* bytes = static_cast<const char*>(holder->GetData());
    // Pasted text passes through Replace like typed text, so it takes the style found at the
    // selection and is cut to the room left.
    Replace(Decode(std::string_view(bytes != nullptr ? bytes : "", static_cast<size_t>(holder->GetSize()))));
}

void qel_qt_CEditHelper::GetWordAt(int32_t offset, int32_t& start, int32_t& end) const
{
    start = end = std::clamp(offset, 0, GetLength());
    const QString& text = Layout().text();
    if (text.isEmpty())
        return;
    // The stretches between words count as well. In "one two" the boundaries are 0, 3, 4 and 7:
    // offset 5 gives 4 to 7, offset 3 gives just the space, and offset 7 is drawn back to 6 and
    // gives 4 to 7.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    // The word the click falls in: the boundary at or before the character, then the next
    // one. A click just past the last character takes the word before it.
    int position = std::min(Utf16Of(start), static_cast<int>(text.size()) - 1);
    finder.setPosition(position);
    int first = finder.isAtBoundary() ? position : finder.toPreviousBoundary();
    finder.setPosition(position);
    int last = finder.toNextBoundary();
    // The finder answers -1 when there is no boundary on that side; the text's own end is used
    // then.
    if (first < 0)
        first = 0;
    if (last < 0)
        last = static_cast<int>(text.size());
    start = OffsetOfUtf16(first);
    end = OffsetOfUtf16(last);
}

void qel_qt_CEditHelper::Click(const qel_CPoint& point, bool extend, uint16_t clickCount)
{
    CSelectionNotice notice(*this);
    const int32_t offset = OffsetAtPoint(point);
    if (clickCount >= 2 && !extend) {
        // The second click of a double click: the character under the point decides the
        // word (the caret offset lies between two of them), then the word is selected.
        const qel_CPoint caret = PointAtOffset(offset);
        // If a character spans x 40 to 50, a click at 47 gives the offset behind it, with the
        // caret at 50. Since 47 lies left of 50, the character before that offset is the one under
        // the mouse.
        const int32_t under = point.x < caret.x && offset > 0 ? offset - 1 : offset;
        GetWordAt(under, mStart, mEnd);
        Invalidate();
        return;
    }
    // An extending click keeps the start of the old selection fixed. With 3 to 6 selected, a click
    // at 10 gives 3 to 10 and a click at 1 gives 1 to 3.
    const int32_t anchor = extend ? mStart : offset;
    mStart = std::min(anchor, offset);
    mEnd = std::max(anchor, offset);
    Invalidate();
    // Dragging extends the selection from the anchor until the button goes up.
    qel_CHostWindow* window = mView.GetPlatformWindow();
    if (window == nullptr) {
        return;
    }
    qel_MMouseSource& mouse = qel_MMouseSource::Get();
    // Click does not return until the button is up, so changes are drawn at once with UpdateNow.
    // The notice made at the top goes out once, after the drag, however many offsets the mouse
    // passed.
    while (mouse.StillDown()) {
        const int32_t at = OffsetAtPoint(mouse.GetMouseInWindow(*window));
        if (std::min(anchor, at) != mStart || std::max(anchor, at) != mEnd) {
            mStart = std::min(anchor, at);
            mEnd = std::max(anchor, at);
            Invalidate();
            window->UpdateNow();
        }
    }
}

void qel_qt_CEditHelper::TypeChar(char32_t c)
{
    if (!IsTypeable(c)) {
        return;
    }
    Replace(std::u32string(1, c));
}

void qel_qt_CEditHelper::GetSelection(int32_t& start, int32_t& end) const
{
    start = mStart;
    end = mEnd;
}

void qel_qt_CEditHelper::SetSelection(int32_t start, int32_t end)
{
    // Ends may come in either order and out of range: in a text of 5 characters, 100 and 2 select
    // 2 to 5.
    start = std::clamp(start, 0, GetLength());
    end = std::clamp(end, 0, GetLength());
    if (start > end) {
        std::swap(start, end);
    }
    if (start == mStart && end == mEnd) {
        return;
    }
    CSelectionNotice notice(*this);
    mStart = start;
    mEnd = end;
    Invalidate();
}

void qel_qt_CEditHelper::InsertText(const qel_CString& text)
{
    // IsTypeable is not asked here, so carriage returns are kept and break the line.
    Replace(Decode(text));
}

void qel_qt_CEditHelper::ScrollTo(const qel_CPoint& origin)
{
    if (origin.x == mScroll.x && origin.y == mScroll.y) {
        return;
    }
    // The origin is taken as given; the limits that keep the text in view are worked out in
    // ShowSelection.
    mScroll = origin;
    Invalidate();
}

void qel_qt_CEditHelper::ShowSelection()
{
    const QTextLayout& layout = Layout();
    if (layout.lineCount() == 0) {
        return;
    }
    // The end of the selection is what is brought into view, which is the caret when nothing is
    // selected.
    const int32_t at = Utf16Of(mEnd);
    QTextLine line = layout.lineForTextPosition(at);
    if (!line.isValid()) {
        line = layout.lineAt(layout.lineCount() - 1);
    }
    qel_CPoint scroll = mScroll;
    const double x = mViewRect.left + scroll.x + line.cursorToX(at);
    if (x > mViewRect.right - 1.0) {
        // The caret ends 1 inside the right edge: with the edge at 200 and the caret at 230, the
        // scroll goes down by 31.
        scroll.x -= x - (mViewRect.right - 1.0);
    } else if (x < mViewRect.left) {
        // Capped at zero, so the start of the text is not pulled in past the view's left edge.
        scroll.x = std::min(scroll.x + (mViewRect.left - x), 0.0);
    }
    const double top = mViewRect.top + scroll.y + line.y();
    const double bottom = top + line.height();
    if (bottom > mViewRect.bottom && IsMultiLine()) {
        // The smaller distance wins, so a line higher than the view shows its top. In a view from
        // 0 to 10, a line from 4 to 18 moves up by 4, not by 8.
        scroll.y -= std::min(bottom - mViewRect.bottom, top - mViewRect.top);
    } else if (top < mViewRect.top) {
        scroll.y = std::min(scroll.y + (mViewRect.top - top), 0.0);
    }
    ScrollTo(scroll);
}

int32_t qel_qt_CEditHelper::OffsetAtPoint(const qel_CPoint& point) const
{
    const QTextLayout& layout = Layout();
    if (layout.lineCount() == 0) {
        return 0;
    }
    const qel_CPoint origin = TextOrigin();
    const double y = point.y - origin.y;
    int i = 0;
    // A point above the text falls on the first line and one below it on the last.
    while (i + 1 < layout.lineCount() && y >= layout.lineAt(i).y() + layout.lineAt(i).height()) {
        ++i;
    }
    const QTextLine line = layout.lineAt(i);
    int position = line.xToCursor(point.x - origin.x);
    // A click past the end of a broken line stays on that line, before its separator.
    const int lineEnd = line.textStart() + line.textLength();
    // The line's length includes its separator. For "ab", a separator and "cd", a click far right
    // on the first line gives 3, which is already the start of the second line, and is stepped
    // back to 2.
    if (position == lineEnd && lineEnd > line.textStart() && layout.text().at(lineEnd - 1) == QChar(QChar::LineSeparator)) {
        --position;
    }
    return OffsetOfUtf16(position);
}

qel_CPoint qel_qt_CEditHelper::PointAtOffset(int32_t offset) const
{
    const QTextLayout& layout = Layout();
    const qel_CPoint origin = TextOrigin();
    if (layout.lineCount() == 0) {
        return origin;
    }
    const int32_t at = Utf16Of(offset);
    QTextLine line = layout.lineForTextPosition(at);
    if (!line.isValid()) {
        line = layout.lineAt(layout.lineCount() - 1);
    }
    // The point lies at the foot of the line, not on its baseline; Click uses just its x.
    return qel_CPoint(origin.x + line.cursorToX(at), origin.y + line.y() + line.height());
}

std::unique_ptr<qel_CEditViewHelper> qel_qt_CEditHelperFactory::MakeSimpleHelper(qel_CEditView& view)
{
    // The helper goes on asking the view for its window and bounds, so the view has to outlive it.
    return std::make_unique<qel_qt_CEditHelper>(view);
}
