/*
 * Joins a drawn label and an edit subview into one field, and converts between the field's text
 * and numbers. Construction only measures; CreateSubviews makes the edit view and starts listening
 * to it, and InstallHandlers gives it its first real frame. From then on Layout runs again when
 * the size, label, label style or label position changes. Draw places the label from the edit
 * view's current frame, so it follows what Layout decided. The text and number accessors work on
 * the edit view directly and need it to exist.
 */
#include "qel_CEditFieldView.h"

#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CNotifierView.h"
#include "qel_CPen.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_Exceptions.h"
#include "qel_StandardColors.h"
#include "qel_UNumberText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kLabelGap = 5.0;
constexpr qel_FourCC kEditViewID = qel_FourChar("edit");

// Empty text counts as 0 by 0 without being measured, so a field without a label reserves no label
// height.
qel_CPoint Measure(const qel_CString& text, const qel_CTextStyle& style)
{
    return text.empty() ? qel_CPoint(0, 0) : qel_CGraphicsContext::MeasureStringOffscreen(text, style);
}

// Trailing zeros of a fraction, and a point left bare, go.
void TrimFraction(std::string& text)
{
    // Without a point the zeros are significant: "100" must not become "1". Text with an exponent
    // is left alone too, since trimming "1.5e10" would give "1.5e1".
    if (text.find('.') == std::string::npos || text.find_first_of("eE") != std::string::npos)
        return;
    // "2.500" becomes "2.5". "3.000" first becomes "3.", and the next step then drops the point.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
}

} // namespace

qel_CEditFieldView::qel_CEditFieldView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                       const qel_CString& label, int16_t widthInChars, bool lengthLimited,
                                       uint16_t keyFilter)
    : qel_CSuperView(superView, frame, viewId),
      mLabel(label),
      mLabelStyle(GetStandardFonts().GetProportionalStyle()),
      mWidthInChars(widthInChars),
      mLengthLimited(lengthLimited),
      mKeyFilter(keyFilter)
{
    // Needs the label, its style and the width in characters, which the initializers above have
    // set. The edit view does not exist yet and is not needed for this.
    UpdatePreferredSize();
}

qel_CEditFieldView::~qel_CEditFieldView()
{
    // Runs while this object's receiver part is still whole. The pointer is null when
    // CreateSubviews was never called.
    if (mEditView != nullptr)
        StopListening(mEditView);
}

void qel_CEditFieldView::SetLabel(const qel_CString& label)
{
    mLabel = label;
    UpdatePreferredSize();
    // Before CreateSubviews there is nothing to place; InstallHandlers does the first layout with
    // the label then current.
    if (mEditView != nullptr)
        Layout();
    Invalidate();
}

void qel_CEditFieldView::SetLabelStyle(const qel_CTextStyle& style)
{
    mLabelStyle = style;
    UpdatePreferredSize();
    if (mEditView != nullptr)
        Layout();
    Invalidate();
}

void qel_CEditFieldView::SetLabelPosition(int32_t position)
{
    if (position == mLabelPosition)
        return;
    // The preferred size is not recomputed, because label, gap and field add up to the same width
    // on either side.
    mLabelPosition = position;
    if (mEditView != nullptr)
        Layout();
    Invalidate();
}

void qel_CEditFieldView::SetTextStyle(const qel_CTextStyle& style)
{
    mEditView->SetFont(style);
}

void qel_CEditFieldView::SetText(const qel_CString& text)
{
    mEditView->SetText(text);
}

qel_CString qel_CEditFieldView::GetText() const
{
    return mEditView->GetText();
}

void qel_CEditFieldView::SetIntegerValue(int32_t value)
{
    std::string text;
    qel_UNumberText::IntegerToString(value, text);
    SetText(text);
}

void qel_CEditFieldView::SetRealValue(double value)
{
    std::string text;
    qel_UNumberText::FormatNumber(value, 4, text);
    // FormatNumber may pad the fraction with zeros, so the trim follows it and precedes SetText.
    TrimFraction(text);
    SetText(text);
}

bool qel_CEditFieldView::TryGetIntegerValue(int32_t& out) const
{
    // Parsed into a local so that a failed conversion leaves the caller's variable unchanged.
    int32_t value = 0;
    if (!qel_UNumberText::StringToInteger(GetText(), value))
        return false;
    out = value;
    return true;
}

bool qel_CEditFieldView::TryGetRealValue(double& out) const
{
    double value = 0.0;
    // A conversion that succeeds but yields NaN is refused as well, so callers do not have to test
    // for it.
    if (!qel_UNumberText::StringToReal(GetText(), value) || std::isnan(value))
        return false;
    out = value;
    return true;
}

namespace {

[[noreturn]] void ThrowNotANumber(const qel_CString& text, const qel_CString& label, const char* kind)
{
    // For the text abc in a field labelled Width, GetIntegerValue reports: "abc" is not a whole
    // number (Width). Without a label the parentheses are left out.
    std::string message = "\"" + text + "\" is not " + kind;
    if (!label.empty())
        message += " (" + label + ")";
    message += ".";
    throw qel_XErrorReport(message);
}

} // namespace

int32_t qel_CEditFieldView::GetIntegerValue() const
{
    int32_t value = 0;
    if (!TryGetIntegerValue(value))
        ThrowNotANumber(GetText(), mLabel, "a whole number");
    return value;
}

double qel_CEditFieldView::GetRealValue() const
{
    double value = 0.0;
    if (!TryGetRealValue(value))
        ThrowNotANumber(GetText(), mLabel, "a number");
    return value;
}

void qel_CEditFieldView::EndEditing()
{
    if (mEditView != nullptr && mEditView->IsTarget())
        mEditView->ResignTarget();
}

qel_CPoint qel_CEditFieldView::GetCharsSize(int32_t count)
{
    // A negative count is raised to 0 before the cast, which would otherwise turn it into an
    // enormous string length.
    const qel_CString letters(static_cast<size_t>(std::max(count, 0)), 'M');
    // For a count of 0 a single M is measured to get the line height, and its width is then set
    // back to 0.
    qel_CPoint size = Measure(letters.empty() ? qel_CString("M") : letters, GetStandardFonts().GetProportionalStyle());
    if (letters.empty())
        size.x = 0;
    // Layout subtracts the same 6 to get back to the text height, so the two numbers must change
    // together.
    size.y += 6;
    return size;
}

qel_CPoint qel_CEditFieldView::GetLabelSize() const
{
    return Measure(mLabel, mLabelStyle);
}

void qel_CEditFieldView::UpdatePreferredSize()
{
    const qel_CPoint label = GetLabelSize();
    const qel_CPoint chars = GetCharsSize(mWidthInChars);
    // A label of 40 x 12 beside characters of 60 x 22 gives 5 + 40 + 60 = 105 wide and 22 high.
    SetPreferredSize(qel_CPoint(kLabelGap + label.x + chars.x, std::max(label.y, chars.y)));
}

void qel_CEditFieldView::CreateSubviews()
{
    qel_CSuperView::CreateSubviews();
    // A repeated call must not make a second edit view, which would replace the pointer to the one
    // being listened to.
    if (mEditView != nullptr)
        return;
    const int32_t maxLength = mLengthLimited ? mWidthInChars : kUnlimitedLength;
    // Made with an empty frame; Layout supplies the real one. The default font is the one
    // GetCharsSize measures with.
    mEditView = new qel_CSimpleEditView(this, qel_CRect(), qel_CString(), GetStandardFonts().GetProportionalStyle(), 0,
                                        kEditViewID, maxLength, mKeyFilter);
    ListenTo(mEditView, kNotifyEditAccepted);
    ListenTo(mEditView, kNotifyEditTextChanged);
    ListenTo(mEditView, kNotifyEditCancelled);
}

void qel_CEditFieldView::InstallHandlers()
{
    qel_CSuperView::InstallHandlers();
    if (mEditView != nullptr)
        Layout();
}

void qel_CEditFieldView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    if (mEditView != nullptr)
        Layout();
}

void qel_CEditFieldView::Layout()
{
    const qel_CPoint size = GetSize();
    const qel_CPoint label = GetLabelSize();
    const qel_CPoint chars = GetCharsSize(mWidthInChars);
    double left = 0.0;
    double right = 0.0;
    if (mLabelPosition == 1) {
        right = std::min(chars.x, size.x - label.x);
    } else {
        left = label.x + kLabelGap;
        // With a label 40 wide, characters 60 wide and a view 90 wide, the field runs from 45 to
        // min(105, 90) = 90, so a narrow view shortens the field and not the label.
        right = std::min(label.x + kLabelGap + chars.x, size.x);
    }
    // Keeps the width from going negative: in a view 30 wide the same label gives left 45 and
    // right 30, and the field collapses to zero width at 45.
    right = std::max(left, right);
    // For a view 30 high and characters 22 high including the extra 6, the text is 16 high: (30 -
    // 16) / 2 = 7, less 1, makes an inset of 6. In a view lower than the text the inset is held at
    // 0.
    double top = (size.y - (chars.y - 6)) / 2;
    if (top > 0)
        top -= 1;
    mEditView->SetTextInsets(qel_CRect(0, std::max(top, 0.0), 0, 0));
    mEditView->SetFrame(qel_CRect(left, 0, right, chars.y));
}

void qel_CEditFieldView::Draw(qel_CCanvas& canvas)
{
    if (mLabel.empty() || mEditView == nullptr)
        return;
    qel_CViewContext context(canvas, *this);
    const qel_CRect field = mEditView->GetFrameInSuper();
    // The label is aligned on this line of the edit view's frame, not on the middle of the whole
    // view.
    const double middle = (field.top + field.bottom) / 2;
    qel_CPenColors pen;
    InitPenColors(pen, GetColorScheme().GetEntry(2), GetColorScheme().GetEntry(9), kTransferOr);
    if (mLabelPosition == 1)
        context.DrawString(mLabel, qel_CPoint(field.right + kLabelGap, middle), mLabelStyle,
                           qel_CTextAlignment(kAlignLeft, kAlignMiddle), 1, pen);
    else
        context.DrawString(mLabel, qel_CPoint(field.left - kLabelGap, middle), mLabelStyle,
                           qel_CTextAlignment(kAlignRight, kAlignMiddle), 1, pen);
}

void qel_CEditFieldView::ReceiveNotification(qel_CNotification& notification)
{
    // Only the edit view's notifications are passed on; those of another sender stop here.
    if (notification.GetSender() != mEditView)
        return;
    if (notification.GetCode() == kNotifyEditAccepted)
        Notify(kNotifyViewChanged);
    Notify(notification.GetCode());
}
