#include "vl_qt_CFormulaEditorService.h"

#include "qel_UAlerts.h"
#include "qel_qt_CWindow.h"
#include "vl_CFormula.h"
#include "vl_qt_CFormulaEditWindow.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <exception>
#include <functional>
#include <string>

namespace {

constexpr int32_t kUndo = 11;
constexpr int32_t kRedo = 2536;
constexpr int32_t kCut = 12;
constexpr int32_t kCopy = 13;
constexpr int32_t kPaste = 14;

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
    auto* formulaRow = new QHBoxLayout;
    auto* promptLabel = new QLabel(ToQString(prompt));
    promptLabel->setObjectName(QStringLiteral("prompt"));
    promptLabel->setTextFormat(Qt::PlainText);
    promptLabel->setVisible(!prompt.empty());
    auto* field = new QLineEdit(ToQString(editor.GetFormulaText()));
    field->setObjectName(QStringLiteral("formula"));
    formulaRow->addWidget(promptLabel);
    formulaRow->addWidget(field, 1);
    layout->addLayout(formulaRow);
    layout->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* apply = new QPushButton(QStringLiteral("Apply"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    cancel->setObjectName(QStringLiteral("cancel"));
    apply->setObjectName(QStringLiteral("apply"));
    ok->setObjectName(QStringLiteral("ok"));
    cancel->setAutoDefault(false);
    apply->setAutoDefault(false);
    ok->setDefault(true);
    for (QPushButton* button : {cancel, apply, ok})
        buttonRow->addWidget(button);
    layout->addLayout(buttonRow);
    field->setFocus();
    field->selectAll();

    // The field's own editing commands; none of them reaches a formula elsewhere.
    dialog.SetCommandHandler([field](int32_t command) {
        switch (command) {
        case kUndo: field->undo(); return true;
        case kRedo: field->redo(); return true;
        case kCut: field->cut(); return true;
        case kCopy: field->copy(); return true;
        case kPaste: field->paste(); return true;
        default: return false;
        }
    });

    // Apply or OK: the field is read, then the window validates and tells its receivers.
    // Exceptions must not cross Qt's event loop: the first one ends the run and is thrown
    // again once the window is gone.
    const auto take = [&](bool close) {
        try {
            qel_CString message;
            const QByteArray text = field->text().toUtf8();
            const bool taken = editor.SetFormulaText(std::string_view(text.constData(), static_cast<size_t>(text.size())),
                                                     message) &&
                               (close ? editor.DoOK(message) : editor.DoApply(message));
            if (!taken) {
                qel_UAlerts::ShowStandardAlert(qel_EAlertKind::kStop, message, false, nullptr);
                field->setFocus();
                return;
            }
            if (editor.GetOutcome() == vl_CFormulaEditWindow::EOutcome::kAccepted)
                dialog.accept();
        } catch (...) {
            failure = std::current_exception();
            editor.DoCancel();
            dialog.reject();
        }
    };
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&take] { take(true); });
    QObject::connect(apply, &QPushButton::clicked, &dialog, [&take] { take(false); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.reject(); });
    // Escape and Cancel both reject the dialog.
    QObject::connect(&dialog, &QDialog::rejected, &dialog, [&editor] { editor.DoCancel(); });
    dialog.installEventFilter(new CCloseAsOk(&dialog, [&take] { take(true); }));

    dialog.exec();
    if (failure)
        std::rethrow_exception(failure);
    return editor.Finish(formula);
}
