#include "vl_qt_CFormulaEditorService.h"

#include "qel_UAlerts.h"
#include "qel_qt_CAlertPresenter.h"
#include "vl_CFormula.h"
#include "vl_qt_CFormulaEditWindow.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <string>

namespace {

QString ToQString(const qel_CString& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Takes what the line holds as the edited formula, then presses the button; answers
// whether the window closed. Refusals and errors are shown, and the window stays open.
bool Press(vl_CFormulaEditWindow& editor, const QLineEdit& line, bool ok)
{
    qel_CString message;
    try {
        const std::string typed = line.text().toStdString();
        if (!editor.SetFormulaText(typed, message)) {
            qel_UAlerts::ShowStopAlert(message);
            return false;
        }
        const bool taken = ok ? editor.DoOK(message) : editor.DoApply(message);
        if (!taken)
            qel_UAlerts::ShowStopAlert(message);
    } catch (...) {
        // The button's slot is the event boundary: what a receiver could not take is shown
        // and the user may try again or cancel.
        qel_UAlerts::ReportException(std::current_exception());
    }
    return editor.GetOutcome() != vl_CFormulaEditWindow::EOutcome::kOpen;
}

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

    vl_qt_CFormulaEditWindow dialog(qel_qt_CAlertPresenter::GetParentWidget(owner), ToQString(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    if (!prompt.empty())
        row->addWidget(new QLabel(ToQString(prompt), &dialog));
    auto* line = new QLineEdit(ToQString(editor.GetFormulaText()), &dialog);
    line->setObjectName(QStringLiteral("formulaText"));
    row->addWidget(line, 1);
    layout->addLayout(row);
    layout->addStretch(1);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Cancel | QDialogButtonBox::Ok, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, &dialog, [&] {
        if (Press(editor, *line, true))
            dialog.accept();
    });
    QObject::connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, &dialog, [&] {
        if (Press(editor, *line, false))
            dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    line->setFocus();
    dialog.exec();
    // Cancel, Escape and the window's close box all end here with the editor still open.
    if (editor.GetOutcome() == vl_CFormulaEditWindow::EOutcome::kOpen)
        editor.DoCancel();
    return editor.Finish(formula);
}
