/*
 * Turns Qt events into calls on the owned vl_CFormulaEditView and paints what that view draws.
 * Keys the view takes, clicks, drags and drops follow one path: translate the event, call the
 * view, then Refresh, which repaints and calls the changed handler. Focus events switch the view
 * between active and inactive and run the blink timer, whose ticks only ask for a repaint and so
 * never reach the changed handler. Refusals and notes about kept rules go out through two separate
 * handlers, once the picture is up to date.
 */
#include "qel_UCommands.h"
#include "vl_qt_CFormulaEditViewWidget.h"

#include "qel_UAlerts.h"
#include "qel_qt_CImagePort.h"
#include "vl_CFormula.h"
#include "vl_CFormulaEditView.h"
#include "vl_MEAlgebra.h"
#include "vl_MEEditing.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

using qel_UCommands::kClear;
using qel_UCommands::kCopy;
using qel_UCommands::kCut;
using qel_UCommands::kPaste;
using qel_UCommands::kRedo;
using qel_UCommands::kSelectAll;
using qel_UCommands::kUndo;

// The bits combine: Ctrl+Shift gives kCommand | kShift. Other Qt flags, such as the keypad's, are
// dropped.
int32_t ModifiersOf(Qt::KeyboardModifiers modifiers)
{
    int32_t bits = 0;
    if (modifiers & Qt::ControlModifier)
        bits |= vl_CFormulaEditView::kCommand;
    if (modifiers & Qt::ShiftModifier)
        bits |= vl_CFormulaEditView::kShift;
    if (modifiers & Qt::AltModifier)
        bits |= vl_CFormulaEditView::kOption;
    if (modifiers & Qt::MetaModifier)
        bits |= vl_CFormulaEditView::kControl;
    return bits;
}

// The character a key with Ctrl or Meta stands for in the engine's key tables: a letter in
// lower case, or upper case with Shift; digits and signs as the key names them (Shift+9 is
// "("); 0 for a key that names no character.
char32_t CommandCharacter(const QKeyEvent& event)
{
    // Qt's codes for letter keys are the upper-case ASCII codes whatever Shift does. Ctrl+B thus
    // gives 66 - 65 + 97 = 98, 'b', and Ctrl+Shift+B stays 66, 'B'.
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char32_t>((event.modifiers() & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a');
    if (key > ' ' && key < 127)
        return static_cast<char32_t>(key);
    return 0;
}

} // namespace

vl_qt_CFormulaEditViewWidget::vl_qt_CFormulaEditViewWidget(const vl_CFormula& formula, QWidget* parent)
    : QWidget(parent), mView(std::make_unique<vl_CFormulaEditView>(formula))
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background before painting, so paintEvent has to cover the whole
    // widget; its image has the widget's full size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setCursor(Qt::IBeamCursor);
    setAccessibleName(QStringLiteral("Formula"));
    setAcceptDrops(true);
    mView->SetFramedWhenActive(true);
    // Refresh has not run yet, so the first description is set here.
    setAccessibleDescription(GetShownText());
}

// Defined here because the header only declares the view and port classes, and unique_ptr needs
// the complete types to delete them.
vl_qt_CFormulaEditViewWidget::~vl_qt_CFormulaEditViewWidget() = default;

QSize vl_qt_CFormulaEditViewWidget::sizeHint() const { return QSize(300, 50); }
QSize vl_qt_CFormulaEditViewWidget::minimumSizeHint() const { return QSize(60, 24); }

QString vl_qt_CFormulaEditViewWidget::GetShownText() const
{
    const qel_CString text = mView->GetEditFormula().GetShownText();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void vl_qt_CFormulaEditViewWidget::SelectAll()
{
    mView->SelectAll();
    Refresh();
}

void vl_qt_CFormulaEditViewWidget::Refresh()
{
    // Each change shows the caret at once, even when it falls in the dark half of a blink.
    mCaretOn = true;
    setAccessibleDescription(GetShownText());
    // repaint draws before it returns, where update would only queue it, so the changed handler
    // runs with the new formula already visible.
    repaint();
    if (mChanged)
        mChanged();
}

void vl_qt_CFormulaEditViewWidget::paintEvent(QPaintEvent*)
{
    // A widget can have zero width or height; the port is never made smaller than 1 by 1. It is
    // kept between paints and resized only when the size differs.
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    if (!mPort)
        mPort = std::make_unique<qel_qt_CImagePort>(w, h);
    else if (mPort->GetImage().width() != w || mPort->GetImage().height() != h)
        mPort->Resize(w, h);
    mView->Draw(*mPort, mCaretOn);
    QPainter painter(this);
    painter.drawImage(0, 0, mPort->GetImage());
    if (mDropHilite) {
        // Where a drop would land: the view framed, 2 pixels wide, in the grey pattern.
        const QBrush grey(Qt::black, Qt::Dense4Pattern);
        // The frame keeps one pixel clear of each edge: at 300 by 50 the top bar fills rows 1 and
        // 2, the bottom bar rows 47 and 48, the right bar columns 297 and 298.
        painter.fillRect(QRect(1, 1, w - 2, 2), grey);
        painter.fillRect(QRect(1, h - 3, w - 2, 2), grey);
        painter.fillRect(QRect(1, 1, 2, h - 2), grey);
        painter.fillRect(QRect(w - 3, 1, 2, h - 2), grey);
    }
}

void vl_qt_CFormulaEditViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    mDropHilite = true;
    update();
}

void vl_qt_CFormulaEditViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void vl_qt_CFormulaEditViewWidget::dragLeaveEvent(QDragLeaveEvent*)
{
    mDropHilite = false;
    update();
}

void vl_qt_CFormulaEditViewWidget::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the frame has to be taken away here too.
    mDropHilite = false;
    if (!event->mimeData()->hasText()) {
        event->ignore();
        update();
        return;
    }
    event->acceptProposedAction();
    // Gaining the focus runs focusInEvent, which makes the view active before the text goes in.
    setFocus(Qt::OtherFocusReason);
    const QPoint at = event->position().toPoint();
    const QByteArray text = event->mimeData()->text().toUtf8();
    qel_CString message;
    const bool taken = mView->DropText(at.x(), at.y(), std::string_view(text.constData(), static_cast<size_t>(text.size())), message);
    Refresh();
    if (!taken && mRefused)
        mRefused(message);
}

// The view's frame matches the widget, so event positions go to Click, DragTo and DropText without
// conversion.
void vl_qt_CFormulaEditViewWidget::resizeEvent(QResizeEvent*) { mView->SetFrame(width(), height()); }

// Tries the key in four stages: named keys, the editing commands, characters with Ctrl or Meta,
// then typed text. An ignored event goes on to the parent widget, which is how the window gets
// Return and Escape.
void vl_qt_CFormulaEditViewWidget::keyPressEvent(QKeyEvent* event)
{
    using EKey = vl_CFormulaEditView::EKey;
    const int32_t modifiers = ModifiersOf(event->modifiers());
    const bool option = (event->modifiers() & Qt::AltModifier) != 0;
    const bool command = (event->modifiers() & Qt::ControlModifier) != 0;
    EKey key = EKey::kTab;
    bool isKey = true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!option) {
            // OK belongs to the window.
            event->ignore();
            return;
        }
        key = EKey::kReturn;
        break;
    case Qt::Key_Escape: event->ignore(); return;
    case Qt::Key_Help: key = EKey::kHelp; break;
    case Qt::Key_Left: key = EKey::kLeft; break;
    case Qt::Key_Right: key = EKey::kRight; break;
    case Qt::Key_Up: key = EKey::kUp; break;
    case Qt::Key_Down: key = EKey::kDown; break;
    case Qt::Key_Home: key = EKey::kHome; break;
    case Qt::Key_End: key = EKey::kEnd; break;
    case Qt::Key_Backspace: key = EKey::kBackspace; break;
    case Qt::Key_Delete: key = EKey::kForwardDelete; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (command) {
            // Calls the base class by name, since this class's own focusNextPrevChild refuses
            // every move. Only Tab without Shift goes forward; Backtab goes back.
            QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
            return;
        }
        key = EKey::kTab;
        break;
    default: isKey = false; break;
    }
    if (isKey) {
        // Shift+Tab can arrive as Key_Backtab, so the Shift bit is added to make sure the view
        // sees a backward Tab.
        mView->HandleKey(key, event->key() == Qt::Key_Backtab ? modifiers | vl_CFormulaEditView::kShift : modifiers);
        Refresh();
        return;
    }
    // Shift is not tested, so Ctrl+Shift+Z undoes too. With Ctrl but no Alt, these five letters
    // and A never reach the engine's command keys below.
    if (command && !option) {
        // The editing commands, also when the window's shortcuts do not see the key.
        const std::pair<int, int32_t> commands[] = {{Qt::Key_Z, kUndo}, {Qt::Key_R, kRedo}, {Qt::Key_X, kCut},
                                                    {Qt::Key_C, kCopy}, {Qt::Key_V, kPaste}};
        for (const auto& [key, code] : commands)
            if (event->key() == key) {
                RunCommand(code);
                return;
            }
        if (event->key() == Qt::Key_A) {
            SelectAll();
            return;
        }
    }
    if (command || (event->modifiers() & Qt::MetaModifier)) {
        // The command keys: Ctrl and Meta combinations type no text, so the engine gets the
        // key's own character with every modifier.
        const char32_t c = CommandCharacter(*event);
        // Must be read before the engine acts: NoteKeptRule finds a new rule by comparing this
        // count with the one afterwards.
        const int32_t kept = MECountRememberedRules();
        if (c == 0 || !mView->TypeCharacter(c, modifiers)) {
            event->ignore();
            return;
        }
        Refresh();
        NoteKeptRule(kept);
        return;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        event->ignore();
        return;
    }
    bool taken = false;
    // UTF-32 hands over a character outside the basic plane as one code point, not as two
    // surrogates. Control characters are skipped.
    for (const char32_t c : text.toUcs4()) {
        if (c < 32 || c == 127)
            continue;
        if (option && (c == U'=' || c == U'<' || c == U'>')) {
            mView->DoEngineCommand(c == U'=' ? kMECmdNotEqual : c == U'<' ? kMECmdLeq : kMECmdGeq);
            taken = true;
            continue;
        }
        // TypeCharacter stands left of the || so that it runs for every character; with taken
        // first, the rest would be skipped after one success. The Alt bit is removed because the
        // text already shows its effect.
        taken = mView->TypeCharacter(c, modifiers & ~vl_CFormulaEditView::kOption) || taken;
    }
    if (!taken) {
        event->ignore();
        return;
    }
    Refresh();
}

// For a double click Qt sends a press first, so the view gets Click with 1 and then with 2. Other
// buttons go to the base class.
void vl_qt_CFormulaEditViewWidget::Press(QMouseEvent* event, int32_t clicks)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    mView->Click(at.x(), at.y(), clicks, ModifiersOf(event->modifiers()));
    Refresh();
}

void vl_qt_CFormulaEditViewWidget::mousePressEvent(QMouseEvent* event) { Press(event, 1); }
void vl_qt_CFormulaEditViewWidget::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, 2); }

void vl_qt_CFormulaEditViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    mView->DragTo(at.x(), at.y());
    // The hand appears only once the view reports that it is moving a selection; the release
    // handler brings the I-beam back.
    if (mView->IsDraggingSelection())
        setCursor(Qt::ClosedHandCursor);
    Refresh();
}

void vl_qt_CFormulaEditViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    mView->Release();
    setCursor(Qt::IBeamCursor);
    Refresh();
}

void vl_qt_CFormulaEditViewWidget::focusInEvent(QFocusEvent* event)
{
    mView->SetActive(true);
    // The flash time is a whole on-and-off cycle, so each phase lasts half: 1000 ms gives a tick
    // every 500. At zero no timer starts and the caret stays lit.
    const int interval = QApplication::cursorFlashTime() / 2;
    if (interval > 0)
        mBlink.start(interval, this);
    mCaretOn = true;
    update();
    QWidget::focusInEvent(event);
}

void vl_qt_CFormulaEditViewWidget::focusOutEvent(QFocusEvent* event)
{
    mBlink.stop();
    mView->SetActive(false);
    update();
    QWidget::focusOutEvent(event);
}

void vl_qt_CFormulaEditViewWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != mBlink.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    mCaretOn = !mCaretOn;
    update();
}

// Plain Tab is an editing key; Ctrl+Tab moves the focus on (keyPressEvent).
bool vl_qt_CFormulaEditViewWidget::focusNextPrevChild(bool) { return false; }

// The result says whether the command belongs here, not whether it succeeded: a refused paste or a
// caught exception still returns true, so the caller does not try it elsewhere.
bool vl_qt_CFormulaEditViewWidget::RunCommand(int32_t command)
{
    try {
        switch (command) {
        case kUndo: mView->Undo(); break;
        case kRedo: mView->Redo(); break;
        case kCut: mView->Cut(); break;
        // Copying leaves the formula as it was, so it skips Refresh and the changed handler.
        case kCopy: mView->Copy(); return true;
        case kClear: mView->Clear(); break;
        case kSelectAll: mView->SelectAll(); break;
        case kPaste: {
            qel_CString message;
            if (!mView->Paste(message)) {
                // Nothing changed: the refusal is what the user sees.
                repaint();
                if (mRefused)
                    mRefused(message);
                return true;
            }
            break;
        }
        default: return false;
        }
    } catch (...) {
        // A clipboard that cannot be reached: the user hears of it, the formula stays.
        qel_UAlerts::ReportException(std::current_exception());
    }
    Refresh();
    return true;
}

void vl_qt_CFormulaEditViewWidget::RunAlgebraCommand(int32_t code)
{
    qel_CString message;
    const int32_t kept = MECountRememberedRules();
    const bool taken = mView->DoAlgebraCommand(code, message);
    // Refresh comes before both handlers, so a message never appears over an outdated formula.
    Refresh();
    if (!taken && mRefused)
        mRefused(message);
    NoteKeptRule(kept);
}

void vl_qt_CFormulaEditViewWidget::NoteKeptRule(int32_t countBefore)
{
    // Any difference in the count is reported, and nothing happens when no handler is set.
    if (MECountRememberedRules() != countBefore && mNoted)
        mNoted(kRuleKeptText);
}
