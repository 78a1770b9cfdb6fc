#include "qel_CControlTextView.h"

#include "qel_CControlText.h"
#include "qel_CEditViewHelper.h"
#include "qel_CFlagScope.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_MClipboardService.h"
#include "qel_UInterchangeFormats.h"
#include "qel_CMenu.h"
#include "qel_CSystemEvent.h"
#include "qel_UUtf8.h"

qel_CRichEditView::qel_CRichEditView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                     int32_t maxLength, uint16_t flags)
    : qel_CEditView(superView, frame, viewId, maxLength, flags)
{
}

std::unique_ptr<qel_CEditViewHelper> qel_CRichEditView::CreateHelper(const qel_CRect& textRect,
                                                                     const qel_CString& text,
                                                                     const qel_CTextStyle& font, int32_t alignment,
                                                                     uint16_t flags)
{
    std::unique_ptr<qel_CEditViewHelper> helper = qel_MEditHelperFactory::Get().MakeSimpleHelper(*this);
    helper->Initialize(textRect, text, font, alignment, flags);
    return helper;
}

qel_CControlTextView::qel_CControlTextView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                           const qel_CTextStyle& style, uint16_t flags)
    : qel_CRichEditView(superView, frame, viewId, kEditMaxLength, static_cast<uint16_t>(flags | kEditReadOnly)),
      mStyle(style)
{
    Initialize(qel_CString(), style, 0, static_cast<uint16_t>(flags | kEditReadOnly));
    SetUndoableTyping(false);
}

qel_CControlTextView::~qel_CControlTextView()
{
    if (mControlText != nullptr)
        StopListening(mControlText);
}

void qel_CControlTextView::AttachControlText(qel_CControlText* text, bool rebuildNow)
{
    if (text == mControlText)
        return;
    if (mControlText != nullptr)
        StopListening(mControlText);
    mControlText = text;
    if (mControlText != nullptr) {
        mControlText->SetOwner(GetCommandOwner());
        for (const uint32_t code : {kNotifyNotifierDying, kControlTextSelectionChanged, kControlTextContentsChanged,
                                    kControlTextValueChanged, kNotifyChangeBatchEnds})
            ListenTo(mControlText, code);
    }
    ScrollTo(qel_CPoint(0, 0));
    if (rebuildNow)
        Rebuild();
}

bool qel_CControlTextView::ObeyCommand(const qel_CMenuEvent& event)
{
    if (mControlText == nullptr)
        return qel_CRichEditView::ObeyCommand(event);
    qel_CTextNugget* current = mControlText->GetCurrentNugget();
    const bool typing = current != nullptr && current->IsEditable();
    switch (event.GetCommand()) {
    case kCommandUndo:
    case kCommandRedo:
        // Undo during an edit of a value takes back what was typed there, and that is all
        // it does; with nothing typed it ends the edit and goes on to the document.
        if (typing && current->IsModified()) {
            mControlText->RevertNuggetEdit();
            Rebuild();
            return true;
        }
        mControlText->RevertNuggetEdit();
        break;
    case kCommandSelectAll:
        // All of the value being edited, as a field of its own would select.
        if (typing) {
            mControlText->SelectNuggetAt(mControlText->GetNuggetOffset(current));
            return true;
        }
        break;
    case kCommandPaste:
    case kCommandCut:
    case kCommandClear:
        // The view's text is the nuggets' and read-only as a whole: what is pasted or cut
        // goes through the value being edited.
        if (typing)
            return ReplaceInCurrentNugget(event.GetCommand());
        break;
    default:
        break;
    }
    return qel_CRichEditView::ObeyCommand(event);
}

bool qel_CControlTextView::ReplaceInCurrentNugget(int32_t command)
{
    qel_CString text;
    if (command == kCommandPaste) {
        const std::unique_ptr<qel_CInterchangeClient> client = qel_MClipboardService::Get().MakeClipboardClient();
        const qel_CInterchangeFormatData* holder = client->GetFormatData(qel_UInterchangeFormats::kTextFormat, 0);
        if (holder == nullptr)
            return false;
        const char* bytes = static_cast<const char*>(holder->GetData());
        text = qel_CString(std::string(bytes != nullptr ? bytes : "", static_cast<size_t>(holder->GetSize())));
        // A value is one line: a pasted text stops at its first line break.
        text = qel_CString(text.substr(0, text.find_first_of("\r\n")));
    } else {
        int32_t start = 0, end = 0;
        GetSelection(start, end);
        if (start == end)
            return false;
        if (command == kCommandCut)
            DoEditCommand(kCommandCopy);
    }
    const qel_CTextNugget* current = mControlText->GetCurrentNugget();
    return mControlText->ReplaceSelection(text, current != nullptr && current->IsEditable());
}

bool qel_CControlTextView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (mControlText == nullptr)
        return false;
    const int32_t offset = GetHelper().OffsetAtPoint(event.GetLocalWhere());
    const qel_CTextNugget* nugget = mControlText->FindNuggetAt(offset, offset, mControlText->GetCurrentNugget());
    if (nugget != nullptr && nugget->HasChoices()) {
        PopUpChoices(offset, event.GetGlobalWhere());
        return true;
    }
    qel_CRichEditView::HandleMouseDown(event);
    // A double click on an editable value selects all of it, sign and digits, so that
    // what is typed next replaces the value.
    if (event.GetClickCount() >= 2 && !event.IsShiftKeyDown()) {
        const qel_CTextNugget* clicked = mControlText->FindNuggetAt(offset, offset, mControlText->GetCurrentNugget());
        if (clicked != nullptr && clicked->IsEditableValue())
            mControlText->SelectNuggetAt(offset);
    }
    return true;
}

void qel_CControlTextView::DeleteAtSelection(bool forward)
{
    int32_t start = 0, end = 0;
    GetHelper().GetSelection(start, end);
    const qel_CString text = GetText();
    const auto charAt = [&](int32_t i) -> char32_t {
        size_t pos = qel_UUtf8::ByteOffsetOfChar(text, static_cast<size_t>(i));
        return pos < text.size() ? qel_UUtf8::DecodeNext(text, pos) : 0;
    };
    if (start == end) {
        if (!forward) {
            if (start > 0)
                --start;
            if (start > 0 && charAt(start) == '\n' && charAt(start - 1) == '\r')
                --start;
        } else {
            const auto length = static_cast<int32_t>(qel_UUtf8::CountChars(text));
            if (end < length)
                ++end;
            if (end < length && charAt(end - 1) == '\r' && charAt(end) == '\n')
                ++end;
        }
    }
    mControlText->SelectRange(start, end);
    mControlText->ReplaceSelection(qel_CString(), false);
}

bool qel_CControlTextView::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    if (mControlText == nullptr)
        return false;
    switch (event.GetKeyCode()) {
    case kKeyReturn:
    case kKeyEnter:
        mControlText->PressReturn();
        return true;
    case kKeyTab:
        mControlText->MoveToNextNugget(event.IsShiftKeyDown());
        return true;
    case kKeyEscape:
        mControlText->RevertNuggetEdit();
        ResignTarget();
        return true;
    case kKeyBackspace:
    case kKeyForwardDelete:
        if (event.IsCommandKeyDown())
            return false;
        DeleteAtSelection(event.GetKeyCode() == kKeyForwardDelete);
        return true;
    default:
        // A key that types a character types it into the current nugget; the edit view
        // itself only moves the caret. With the command key held the key types nothing:
        // it is an editing key or a menu's.
        if (event.IsCommandKeyDown())
            return qel_CRichEditView::HandleVirtualKeyDown(event);
        if (event.GetCharacter() != 0) {
            TypeCharacter(event.GetCharacter());
            return true;
        }
        return qel_CRichEditView::HandleVirtualKeyDown(event);
    }
}

bool qel_CControlTextView::HandleCharKey(const qel_CCharKeyEvent& event)
{
    if (mControlText == nullptr)
        return false;
    TypeCharacter(event.GetCharacter());
    return true;
}

void qel_CControlTextView::TypeCharacter(char32_t c)
{
    if (c < 32 || c == 127)
        return;
    std::string text;
    char bytes[4];
    const size_t n = qel_UUtf8::EncodedLength(c);
    if (c < 0x80) {
        bytes[0] = static_cast<char>(c);
    } else if (c < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes[0] = static_cast<char>(0xF0 | (c >> 18));
        bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
    }
    text.assign(bytes, n);
    // An editable value takes typing from the keyboard like free text; labels do not.
    const qel_CTextNugget* current = mControlText->GetCurrentNugget();
    mControlText->ReplaceSelection(qel_CString(text), current != nullptr && current->IsEditable());
}

void qel_CControlTextView::OnResignedTarget()
{
    if (mControlText != nullptr)
        mControlText->CommitNuggetEdit(mControlText->GetCurrentNugget());
    qel_CRichEditView::OnResignedTarget();
}

bool qel_CControlTextView::OnSelectionChanged(int32_t start, int32_t end)
{
    if (mControlText != nullptr && !mRebuilding)
        mControlText->SelectRange(start, end);
    return true;
}

void qel_CControlTextView::PopUpChoices(int32_t offset, const qel_CPoint& point)
{
    mControlText->SelectNuggetAt(offset);
    std::vector<qel_CString> choices;
    int32_t index = -1;
    mControlText->GetChoicesAt(offset, choices, index);
    const int32_t chosen = ShowChoicesMenu(point, choices, index);
    qel_CTextNugget* current = mControlText->GetCurrentNugget();
    if (chosen > 0 && chosen <= static_cast<int32_t>(choices.size()) && current != nullptr) {
        mControlText->ReplaceSelection(choices[static_cast<size_t>(chosen) - 1], true);
        mControlText->FinishNugget(current);
    }
}

int32_t qel_CControlTextView::ShowChoicesMenu(const qel_CPoint& point, const std::vector<qel_CString>& choices,
                                              int32_t currentIndex)
{
    qel_CPopupMenu menu(qel_CPopupMenu::GetTemporaryMenuID(), qel_CString());
    for (size_t i = 0; i < choices.size(); ++i)
        menu.AppendItem(choices[i], static_cast<int32_t>(i) + 1);
    if (currentIndex >= 0 && currentIndex < menu.CountItems())
        menu.SetItemMark(currentIndex, true);
    return TrackPopupMenu(menu, GetPlatformWindow(), point);
}

qel_CTextStyle qel_CControlTextView::GetNuggetStyle(const qel_CTextNugget* nugget)
{
    qel_CTextStyle style = mStyle;
    style.SetFace(nugget != nullptr && nugget->IsBold() ? 1 : 0);
    return style;
}

bool qel_CControlTextView::GetNuggetRun(const qel_CTextNugget* nugget, int32_t index, qel_STextRun& run)
{
    return nugget->GetRun(index, run);
}

void qel_CControlTextView::AppendNuggetRuns(qel_CTextNugget* nugget)
{
    qel_STextRun run;
    for (int32_t index = 0; GetNuggetRun(nugget, index, run); ++index) {
        run.style = GetNuggetStyle(nugget);
        int32_t start = 0, end = 0;
        GetHelper().GetSelection(start, end);
        GetHelper().InsertText(run.text);
        int32_t after = 0, afterEnd = 0;
        GetHelper().GetSelection(after, afterEnd);
        GetHelper().SetSelection(start, after);
        GetHelper().SetRunFont(run.style.GetFontName(), run.style.GetSize());
        GetHelper().SetRunFace(run.style.GetFace(), run.color);
        GetHelper().SetSelection(after, after);
    }
}

void qel_CControlTextView::Rebuild()
{
    if (mControlText == nullptr || !IsVisibleInHierarchy())
        return;
    qel_CFlagScope rebuilding(mRebuilding);
    const qel_CPoint origin = GetScrollOrigin();
    int32_t start = 0, end = 0;
    GetHelper().GetSelection(start, end);
    GetHelper().SetSelection(0, 0);
    SetText(qel_CString());
    for (qel_CTextNugget* nugget = mControlText->GetFirstNugget(); nugget != nullptr;
         nugget = mControlText->GetNextNugget(nugget))
        AppendNuggetRuns(nugget);
    GetHelper().SetSelection(end, end);
    const qel_CPoint now = GetScrollOrigin();
    if (now.x != origin.x || now.y != origin.y)
        ScrollTo(origin);
    Invalidate();
}

void qel_CControlTextView::ReceiveNotification(qel_CNotification& notification)
{
    if (mControlText != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(mControlText)) {
        switch (notification.GetCode()) {
        case kControlTextContentsChanged:
            if (mControlText->IsInChangeBatch())
                mRebuildPending = true;
            else
                Rebuild();
            return;
        case kControlTextValueChanged:
            ClearUpToDate();
            return;
        case kControlTextSelectionChanged: {
            int32_t start = 0, end = 0;
            mControlText->GetSelectionRange(start, end);
            qel_CFlagScope rebuilding(mRebuilding);
            GetHelper().SetSelection(start, end);
            SetUpToDate();
            return;
        }
        case kNotifyChangeBatchEnds:
            if (mRebuildPending)
                Rebuild();
            mRebuildPending = false;
            return;
        case kNotifyNotifierDying:
            mControlText = nullptr;
            return;
        default:
            break;
        }
    }
    qel_CRichEditView::ReceiveNotification(notification);
}
