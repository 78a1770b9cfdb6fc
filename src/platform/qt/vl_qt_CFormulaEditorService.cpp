#include "vl_qt_CFormulaEditorService.h"

#include "qel_UAlerts.h"
#include "qel_qt_CWindow.h"
#include "vl_CFormula.h"
#include "qel_CTextResource.h"
#include "vl_qt_CFormulaControlPanel.h"
#include "vl_qt_CFormulaEditViewWidget.h"
#include "vl_qt_CFormulaEditWindow.h"
#include "vl_qt_UFormulaEditMenus.h"
#include "vl_CFormulaEditView.h"
#include "vl_CFormulaPromptView.h"
#include "vl_CAppPreferences.h"
#include "vl_CFontSizePopupHandler.h"
#include "qel_CSystemEvent.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>

#include <exception>
#include <functional>
#include <string>

namespace {

QWidget* OwnerWidget(qel_CHostWindow* owner)
{
    if (auto* window = dynamic_cast<qel_qt_CWindow*>(owner))
        return window->window();
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) != nullptr && top->isVisible())
            return top;
    return nullptr;
}

QString ToQString(const qel_CString& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Runs the action on each 'VwCh' of the prompt view while it lives.
class CViewChangedReceiver : public qel_MReceiver {
public:
    CViewChangedReceiver(vl_CFormulaPromptView& view, std::function<void()> action) : mAction(std::move(action))
    {
        ListenTo(&view, vl_CFormulaPromptView::kViewChanged);
    }
    void ReceiveNotification(qel_CNotification&) override { mAction(); }

private:
    std::function<void()> mAction;
};

// The close box closes as OK, with the same check; a refused version keeps the window.
class CCloseAsOk : public QObject {
public:
    CCloseAsOk(QObject* parent, std::function<void()> ok) : QObject(parent), mOk(std::move(ok)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || watched != parent())
            return false;
        event->ignore();
        mOk();
        return true;
    }

private:
    std::function<void()> mOk;
};

// The prompt strip: the prompt on the left, the text size pop-up on the right, on the
// strip's grey.
struct SPromptStrip {
    QWidget* strip = nullptr;
    QLabel* prompt = nullptr;
    QComboBox* sizes = nullptr;
};

SPromptStrip MakePromptStrip(const qel_CString& prompt)
{
    SPromptStrip made;
    made.strip = new QWidget;
    made.strip->setObjectName(QStringLiteral("promptStrip"));
    made.strip->setAutoFillBackground(true);
    QPalette grey = made.strip->palette();
    grey.setColor(QPalette::Window, QColor(205, 205, 205));
    made.strip->setPalette(grey);
    auto* stripRow = new QHBoxLayout(made.strip);
    stripRow->setContentsMargins(2, 2, 2, 2);
    made.prompt = new QLabel(ToQString(prompt));
    made.prompt->setObjectName(QStringLiteral("prompt"));
    made.prompt->setTextFormat(Qt::PlainText);
    made.prompt->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    stripRow->addWidget(made.prompt, 1);
    made.sizes = new QComboBox;
    made.sizes->setObjectName(QStringLiteral("fnts"));
    for (int32_t choice = 0; choice < vl_CFormulaPromptView::kSizeCount; ++choice)
        made.sizes->addItem(ToQString(vl_CFormulaPromptView::GetSizeItemText(choice)));
    made.sizes->setToolTip(ToQString(vl_CFormulaPromptView::GetHelpText()));
    made.sizes->setFocusPolicy(Qt::NoFocus);
    stripRow->addWidget(made.sizes, 0);
    return made;
}

// The line under the formula where a refusal is explained, hidden until one comes.
QLabel* MakeRefusalLine()
{
    auto* error = new QLabel;
    error->setObjectName(QStringLiteral("error"));
    error->setTextFormat(Qt::PlainText);
    error->setWordWrap(true);
    error->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
    error->hide();
    return error;
}

// The white pane at the bottom where the browser describes its selection.
QLabel* MakeDescriptionPane()
{
    auto* description = new QLabel;
    description->setObjectName(QStringLiteral("description"));
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setAutoFillBackground(true);
    description->setMargin(2);
    QPalette white = description->palette();
    white.setColor(QPalette::Window, Qt::white);
    description->setPalette(white);
    return description;
}

// The line that says a command did what shows nowhere else (a rule kept), hidden until one
// comes.
QLabel* MakeNoteLine()
{
    auto* note = new QLabel;
    note->setObjectName(QStringLiteral("note"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->hide();
    return note;
}

// The window's top pane: the prompt strip, the formula, and under it the refusal and note
// lines.
struct SFormulaPane {
    QWidget* pane = nullptr;
    SPromptStrip strip;
    vl_qt_CFormulaEditViewWidget* field = nullptr;
    QLabel* error = nullptr;
    QLabel* note = nullptr;
};

SFormulaPane MakeFormulaPane(vl_CFormula& formula, const qel_CString& prompt)
{
    SFormulaPane made;
    made.pane = new QWidget;
    auto* column = new QVBoxLayout(made.pane);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(1);
    made.strip = MakePromptStrip(prompt);
    column->addWidget(made.strip.strip);
    made.field = new vl_qt_CFormulaEditViewWidget(formula, nullptr);
    made.field->setObjectName(QStringLiteral("formula"));
    made.strip.prompt->setBuddy(made.field);
    column->addWidget(made.field, 1);
    made.error = MakeRefusalLine();
    column->addWidget(made.error);
    made.note = MakeNoteLine();
    column->addWidget(made.note);
    return made;
}

// The divider between the formula, the control panel and the description pane.
QSplitter* MakeDivider()
{
    auto* divider = new QSplitter(Qt::Vertical);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setChildrenCollapsible(false);
    return divider;
}

// Adds the control panel and the description pane under the formula pane (already the
// divider's first); the panel takes the most of the room that grows.
vl_qt_CFormulaControlPanel* AddControlPanes(QSplitter& divider, vl_CFormula& formula, vl_qt_CFormulaEditViewWidget& field)
{
    QLabel* description = MakeDescriptionPane();
    auto* controls = new vl_qt_CFormulaControlPanel(formula, field, *description, nullptr);
    divider.addWidget(controls);
    divider.addWidget(description);
    divider.setStretchFactor(0, 1);
    divider.setStretchFactor(1, 2);
    divider.setStretchFactor(2, 0);
    return controls;
}

// An edit hides both lines; a note or a refusal from the formula shows in its line.
void ShowMessagesUnder(const SFormulaPane& pane)
{
    QLabel* error = pane.error;
    QLabel* note = pane.note;
    vl_qt_CFormulaEditViewWidget* field = pane.field;
    field->SetChangedHandler([error, note] {
        error->hide();
        note->hide();
    });
    field->SetNotedHandler([note](const qel_CString& text) {
        note->setText(ToQString(text));
        note->show();
    });
    field->SetRefusedHandler([error, field](const qel_CString& message) {
        error->setText(ToQString(message));
        error->show();
        field->setFocus();
    });
}

// A formula refused on Apply or OK: the reason under the formula and in a stop alert, and
// the focus back in the formula.
void ShowRefusal(const SFormulaPane& pane, const qel_CString& message)
{
    pane.error->setText(ToQString(message));
    pane.error->show();
    pane.field->update();
    qel_UAlerts::ShowStandardAlert(qel_EAlertKind::kStop, message, false, nullptr);
    pane.field->setFocus();
}

// The Edit and algebra menus, acting on the formula.
QMenuBar* MakeMenuBar(vl_qt_CFormulaEditViewWidget& field)
{
    auto* menuBar = new QMenuBar;
    menuBar->setObjectName(QStringLiteral("menuBar"));
    vl_qt_UFormulaEditMenus::Build(*menuBar, field);
    return menuBar;
}

// The formula is edited at the stored size; choosing another stores it (the handler) and
// the prompt view's 'VwCh' lays the formula out again at once. A failure is kept for the
// run to throw and closes the window.
class CTextSizeChoice {
public:
    CTextSizeChoice(vl_CFormulaPromptView& promptView, vl_CAppPreferences& preferences,
                    vl_qt_CFormulaEditViewWidget* field, QComboBox* sizes, std::exception_ptr& failure, QDialog& dialog)
        : mShowStoredSize([&preferences, field, sizes] {
              const int32_t size = vl_CFormulaPromptView::GetTextSize(preferences.GetFormulaTextSize());
              field->GetView().SetTextSize(size);
              sizes->setCurrentIndex(vl_CFormulaPromptView::FindTextSize(size));
              field->Refresh();
          }),
          mRelayout(promptView, mShowStoredSize),
          mHandler(promptView, preferences)
    {
        mShowStoredSize();
        QObject::connect(sizes, &QComboBox::activated, field, [this, &failure, &dialog](int index) {
            try {
                mHandler.ObeyCommand(qel_CMenuEvent(vl_CFormulaPromptView::GetSizeCommand(index), 0,
                                                    static_cast<int16_t>(index), nullptr));
            } catch (...) {
                failure = std::current_exception();
                dialog.reject();
            }
        });
    }

private:
    std::function<void()> mShowStoredSize;
    CViewChangedReceiver mRelayout;
    vl_CFontSizePopupHandler mHandler;
};

} // namespace

bool vl_qt_CFormulaEditorService::RunFormulaEditor(qel_CHostWindow* owner, vl_CFormula& formula,
                                                   const qel_CString& title, const qel_CString& prompt,
                                                   qel_MReceiver* receiver,
                                                   vl_CFormulaEditWindow::CFormulaValidator* validator,
                                                   bool applyCloses)
{
    vl_CFormulaEditWindow editor(formula, title, prompt, validator, applyCloses);
    if (receiver != nullptr)
        receiver->ListenTo(&editor, vl_CFormulaEditWindow::kAppliedCode);
    std::exception_ptr failure;

    vl_qt_CFormulaEditWindow dialog(OwnerWidget(owner), ToQString(title));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(1, 1, 1, 1);
    QSplitter* divider = MakeDivider();
    layout->addWidget(divider);

    vl_CFormulaPromptView promptView(prompt);
    const SFormulaPane top = MakeFormulaPane(editor.GetFormula(), prompt);
    vl_qt_CFormulaEditViewWidget* field = top.field;
    CTextSizeChoice textSize(promptView, GetAppPreferences(), field, top.strip.sizes, failure, dialog);
    divider->addWidget(top.pane);

    auto* controls = AddControlPanes(*divider, editor.GetFormula(), *field);
    layout->setMenuBar(MakeMenuBar(*field));
    dialog.RestoreDivider(*divider);
    field->GetView().SelectAll();
    field->setFocus();

    ShowMessagesUnder(top);
    // The window's editing commands go to the formula.
    dialog.SetCommandHandler([field](int32_t command) { return field->RunCommand(command); });

    // Apply or OK: the view's formula is taken, then the window validates and tells its
    // receivers. A refusal keeps the window and what was typed, says why in a stop alert
    // and under the formula, and gives the formula the focus again. Exceptions must not
    // cross Qt's event loop: the first one ends the run and is thrown again once the window
    // is gone.
    const auto take = [&](bool close) {
        try {
            qel_CString message;
            field->GetView().GetFormula(editor.GetFormula());
            bool taken = false;
            if (editor.GetFormula().HasEmptyOperand()) {
                message = qel_CTextResource(vl_CFormulaEditWindow::kUnreadableText).GetText();
                field->GetView().SelectFirstPrompt();
            } else {
                taken = close ? editor.DoOK(message) : editor.DoApply(message);
            }
            if (!taken)
                return ShowRefusal(top, message);
            if (editor.GetOutcome() == vl_CFormulaEditWindow::EOutcome::kAccepted) {
                dialog.RememberDivider(*divider);
                dialog.accept();
            }
        } catch (...) {
            failure = std::current_exception();
            editor.DoCancel();
            dialog.reject();
        }
    };
    QObject::connect(&controls->GetOK(), &QPushButton::clicked, &dialog, [&take] { take(true); });
    QObject::connect(&controls->GetApply(), &QPushButton::clicked, &dialog, [&take] { take(false); });
    QObject::connect(&controls->GetCancel(), &QPushButton::clicked, &dialog, [&dialog] { dialog.reject(); });
    // Escape and Cancel both reject the dialog.
    QObject::connect(&dialog, &QDialog::rejected, &dialog, [&editor, &dialog, divider] {
        dialog.RememberDivider(*divider);
        editor.DoCancel();
    });
    dialog.installEventFilter(new CCloseAsOk(&dialog, [&take] { take(true); }));

    dialog.exec();
    if (failure)
        std::rethrow_exception(failure);
    return editor.Finish(formula);
}
