/*
 * Makes a text edit view edit a formula by replacing its text engine. CreateHelper supplies a
 * CFormulaHelper that turns the edit view's text calls into calls on a vl_CFormulaEditView, and
 * that object alone holds the formula, shared by helper and view. Editing keys and clicks go past
 * the helper straight to the formula view. For keys, AfterEdit compares the text before and after
 * and reports a difference to the base class as a user change.
 */
#include "vl_CFormulaCellEditView.h"

#include "qel_CCanvas.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextStyle.h"
#include "qel_CViewContext.h"
#include "qel_UAlerts.h"
#include "vl_CFormula.h"
#include "vl_CFormulaEditView.h"
#include "vl_CFormulaEditWindow.h"
#include "vl_UFormulaDrawing.h"

#include <cmath>
#include <string>

namespace {

// The formula cell's insets: its formula stands 2 pixels in from the left, 1 from the top.
constexpr int32_t kInsetX = 2;
constexpr int32_t kInsetY = 1;

// Translates the event's modifier bits into the formula view's own flags: 0x0300 gives kCommand
// and kShift together. Bits not listed here are dropped.
int32_t ModifiersOf(const qel_CSystemEvent& event)
{
    const uint16_t m = event.GetModifiers();
    return ((m & 0x0100) != 0 ? vl_CFormulaEditView::kCommand : 0) | ((m & 0x0200) != 0 ? vl_CFormulaEditView::kShift : 0) |
           ((m & 0x0800) != 0 ? vl_CFormulaEditView::kOption : 0) | ((m & 0x1000) != 0 ? vl_CFormulaEditView::kControl : 0);
}

// The edit view's text engine: the formula editor's surface, its text the formula as typed.
// Positions are not characters of a text here: the selection is the whole text or nothing.
class CFormulaHelper : public qel_CEditViewHelper {
public:
    // Holds references only, so the edit view and the formula view must both outlive the helper.
    CFormulaHelper(qel_CEditView& view, vl_CFormulaEditView& formula) : mView(view), mFormula(formula) {}

    void Initialize(const qel_CRect& viewRect, const qel_CString& text, const qel_CTextStyle&, int32_t,
                    uint16_t) override
    {
        mRect = viewRect;
        // An empty text is not passed on, because SetText would clear the formula. The constructor
        // initializes with an empty string and relies on this to keep the formula it was given.
        if (!text.empty())
            SetText(text);
    }
    // Fonts are ignored: the size comes from the formula view's SetTextSize.
    void SetFont(const qel_CTextStyle&) override {}
    void SetViewRect(const qel_CRect& rect) override { mRect = rect; }
    void RecalcLines() override {}
    void SetVisible(bool visible) override { mVisible = visible; }
    void SetMultiLine(bool) override {}
    void InvalidateText(bool) override
    {
        if (mVisible)
            mView.Invalidate();
    }
    void ActivateEngine() override { mFormula.SetActive(true); }
    // Deactivating also makes the formula view accept a change still pending.
    void DeactivateEngine() override { mFormula.SetActive(false); }
    bool IsActive() const override { return mFormula.IsActive(); }
    void Draw(qel_CCanvas& canvas) override
    {
        if (!mVisible)
            return;
        qel_CViewContext context(canvas, mView);
        qel_CGraphicsPort* port = context.GetPort();
        if (port == nullptr)
            return;
        // The formula view draws at whole port pixels, so the corner is rounded: 10.6 becomes 11.
        // Taking the smaller of each pair gives the top left corner even if the mapping flips an
        // axis.
        const qel_CRect box = context.MapRect(mView.GetLocalBounds());
        mFormula.Draw(*port, true, static_cast<int32_t>(std::lround(std::min(box.left, box.right))),
                      static_cast<int32_t>(std::lround(std::min(box.top, box.bottom))));
    }
    // GetLength and SetText both build on this text, so the two forms below decide what counts as
    // the whole selection and as unchanged content.
    qel_CString GetText() const override
    {
        const vl_CFormula& formula = mFormula.GetEditFormula();
        if (formula.IsEmpty())
            return qel_CString();
        // A formula that has no typed form (an operand still empty, a derivative) is given
        // in its text form, which reads back into the same tree.
        const qel_CString shown = formula.GetShownText();
        return shown.empty() ? formula.GetText() : shown;
    }
    void SetText(const qel_CString& text) override
    {
        // The text it shows already is the formula it holds: reading it again could give
        // another tree.
        if (text == GetText())
            return;
        // Copying and then emptying keeps the namespace of the edited formula while dropping its
        // tree, so names in the new text resolve as before.
        vl_CFormula read(mFormula.GetEditFormula());
        read.MakeEmpty();
        // The reader's message is not shown; an incomplete text is answered by selecting the first
        // empty operand instead.
        qel_CString message;
        // A text that does not read whole keeps what it typed into: an operand left empty
        // waits there, with the caret, to be filled in.
        const bool whole = text.empty() || vl_CFormulaEditWindow::ReadOneLine(read, text.c_str(), message);
        // The new tree must be in the view before SelectFirstPrompt, which searches the formula
        // the view holds.
        mFormula.SetFormula(read);
        if (!whole)
            mFormula.SelectFirstPrompt();
        InvalidateText(true);
    }
    int32_t GetLength() const override { return static_cast<int32_t>(GetText().size()); }
    int32_t GetLineCount() const override { return 1; }
    double GetLineHeight(int32_t line) const override
    {
        if (line != 0)
            return 0;
        int32_t width = 0, height = 0;
        mFormula.GetFormulaSize(width, height);
        return height;
    }
    int32_t GetAlignment() const override { return 0; }
    void SetAlignment(int32_t) override {}
    void DeleteSelection() override { mFormula.Clear(); }
    void Copy() override { mFormula.Copy(); }
    void Cut() override { mFormula.Cut(); }
    void Paste() override
    {
        qel_CString message;
        // A refused paste raises an alert only when it brings a message.
        if (!mFormula.Paste(message) && !message.empty())
            qel_UAlerts::ShowNoteAlert(message);
    }
    void Click(const qel_CPoint& point, bool extend, uint16_t clickCount) override
    {
        // Floor keeps a point just outside on the outside: -0.4 becomes -1, where a plain cast
        // would give 0, inside the view.
        const qel_CPoint local = mView.CanvasToLocal(point);
        mFormula.Click(static_cast<int32_t>(std::floor(local.x)), static_cast<int32_t>(std::floor(local.y)),
                       clickCount, extend ? vl_CFormulaEditView::kShift : 0);
        // Press and release come together, so there is no drag from here. Without the release, a
        // click on a movable selection would wait as a pressed term and never place the caret.
        mFormula.Release();
    }
    void TypeChar(char32_t c) override { mFormula.TypeCharacter(c, 0); }
    // With a text of 3 characters the answer is 0 to 3 when something can be copied, and 3 to 3
    // when there is only a caret.
    void GetSelection(int32_t& start, int32_t& end) const override
    {
        const int32_t length = GetLength();
        start = mFormula.CanCopy() ? 0 : length;
        end = length;
    }
    void SetSelection(int32_t start, int32_t end) override
    {
        // A range that covers the whole text selects the formula; for a text of length 3, a range
        // of 1 to 2 leaves the selection alone.
        if (start <= 0 && end >= GetLength())
            mFormula.SelectAll();
    }
    void InsertText(const qel_CString& text) override { mFormula.InsertText(text, true); }
    int32_t GetMaxLength() const override { return mMaxLength; }
    void SetMaxLength(int32_t maxLength) override { mMaxLength = maxLength; }
    qel_CPoint GetScrollOrigin() const override { return qel_CPoint(0, 0); }
    void ScrollTo(const qel_CPoint&) override {}
    void ShowSelection() override {}
    int32_t OffsetAtPoint(const qel_CPoint&) const override { return GetLength(); }
    qel_CPoint PointAtOffset(int32_t) const override { return qel_CPoint(mRect.left, mRect.bottom); }
    // Does not go through the formula view's Draw, which would add its border, caret and hint. The
    // text size is the same as on screen.
    void DrawForOutput(qel_CGraphicsContext& context, const qel_CRect& rect) override
    {
        vl_UFormulaDrawing::SPlacement placement;
        placement.textSize = mFormula.GetTextSize();
        placement.fillWhite = true;
        vl_UFormulaDrawing::DrawFormulaInRect(context, mFormula.GetEditFormula(), rect, placement);
    }

private:
    qel_CEditView& mView;
    vl_CFormulaEditView& mFormula;
    qel_CRect mRect;
    int32_t mMaxLength = kEditMaxLength;
    bool mVisible = false;
};

} // namespace

vl_CFormulaCellEditView::vl_CFormulaCellEditView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                                 const vl_CFormula& formula, int32_t textSize)
    : qel_CEditView(superView, frame, viewId, kEditMaxLength, 0),
      mFormulaView(std::make_unique<vl_CFormulaEditView>(formula))
{
    mFormulaView->SetTextSize(textSize);
    mFormulaView->SetInsets(kInsetX, kInsetY);
    // A cell has no room for the hints under the formula.
    mFormulaView->SetShowsHint(false);
    mFormulaView->SetFrame(static_cast<int32_t>(frame.GetWidth()), static_cast<int32_t>(frame.GetHeight()));
    // Called here, not by the base constructor: during that one CreateHelper would not yet be this
    // class's override, and mFormulaView would not exist. The formula view is fully set up first.
    Initialize(qel_CString(), qel_CTextStyle(), 0, 0);
}

vl_CFormulaCellEditView::~vl_CFormulaCellEditView() = default;

// Const for the caller only: the formula view converts names still being typed before it copies,
// so its own formula can change.
void vl_CFormulaCellEditView::GetFormula(vl_CFormula& formula) const { mFormulaView->GetFormula(formula); }

std::unique_ptr<qel_CEditViewHelper> vl_CFormulaCellEditView::CreateHelper(const qel_CRect& textRect,
                                                                           const qel_CString& text,
                                                                           const qel_CTextStyle& font,
                                                                           int32_t alignment, uint16_t flags)
{
    // The helper holds no formula of its own, so a new one picks up the content and selection
    // already in mFormulaView.
    auto helper = std::make_unique<CFormulaHelper>(*this, *mFormulaView);
    helper->Initialize(textRect, text, font, alignment, flags);
    return helper;
}

void vl_CFormulaCellEditView::AfterEdit(const qel_CString& before)
{
    // A key that only moves the caret leaves the text equal and is not reported, but the view
    // still redraws to show the new caret.
    if (GetText() != before)
        NoteTextChanged(true);
    Invalidate();
}

bool vl_CFormulaCellEditView::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    using EKey = vl_CFormulaEditView::EKey;
    EKey key{};
    switch (event.GetKeyCode()) {
    case kKeyBackspace: key = EKey::kBackspace; break;
    case kKeyForwardDelete: key = EKey::kForwardDelete; break;
    case kKeyLeftArrow: key = EKey::kLeft; break;
    case kKeyRightArrow: key = EKey::kRight; break;
    case kKeyUpArrow: key = EKey::kUp; break;
    case kKeyDownArrow: key = EKey::kDown; break;
    case kKeyHome: key = EKey::kHome; break;
    case kKeyEnd: key = EKey::kEnd; break;
    // This branch returns before the IsCommitted test, so the base class gets these keys in either
    // state.
    default:
        // Return, Enter, Tab and Escape end the edit as in every edit view.
        return qel_CEditView::HandleVirtualKeyDown(event);
    }
    if (IsCommitted())
        return false;
    // Must be read before the key is handled, as AfterEdit has nothing else to compare with.
    const qel_CString before = GetText();
    const bool taken = mFormulaView->HandleKey(key, ModifiersOf(event));
    AfterEdit(before);
    return taken;
}

bool vl_CFormulaCellEditView::HandleCharKey(const qel_CCharKeyEvent& event)
{
    const char32_t c = event.GetCharacter();
    if (c == 0 || IsCommitted())
        return false;
    const qel_CString before = GetText();
    mFormulaView->TypeCharacter(c, ModifiersOf(event));
    AfterEdit(before);
    // The key counts as handled even if the formula view did not take the character, so it goes no
    // further.
    return true;
}

bool vl_CFormulaCellEditView::HandleMouseDown(const qel_CMouseEvent& event)
{
    const qel_CPoint local = CanvasToLocal(event.GetLocalWhere());
    mFormulaView->Click(static_cast<int32_t>(std::floor(local.x)), static_cast<int32_t>(std::floor(local.y)),
                        event.GetClickCount(), ModifiersOf(event));
    mFormulaView->Release();
    Invalidate();
    return true;
}

void vl_CFormulaCellEditView::SizeChanged(const qel_CPoint& oldSize)
{
    // The base class goes first; the formula view then gets the new bounds, which also set the
    // width at which its lines break.
    qel_CEditView::SizeChanged(oldSize);
    const qel_CRect bounds = GetLocalBounds();
    mFormulaView->SetFrame(static_cast<int32_t>(bounds.GetWidth()), static_cast<int32_t>(bounds.GetHeight()));
}
