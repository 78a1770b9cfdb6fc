/*
 * Asks for a category set's name and categories in a small form and hands the answers to the
 * category popups. The service copies the caller's strings, runs the dialog on the copies and
 * writes them back only after OK. The byte limit is applied when the texts are read out, not while
 * the user types, so a field may show more than is kept.
 */
#include "vl_qt_CCatSetDefDialog.h"

#include "qel_qt_CWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

std::string vl_qt_CutUtf8(const QString& text, size_t maxBytes)
{
    std::string bytes = text.toStdString();
    if (bytes.size() <= maxBytes)
        return bytes;
    // bytes[end] is the first byte to be dropped. For "aé", bytes 61 C3 A9, and a limit of 2, it
    // is the continuation byte A9, so end moves to 1 and only "a" remains.
    size_t end = maxBytes;
    // Back off continuation bytes so the cut falls before a whole character.
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    bytes.resize(end);
    return bytes;
}

vl_qt_CCatSetDefDialog::vl_qt_CCatSetDefDialog(QWidget* parent)
    : QDialog(parent), mName(new QLineEdit(this)), mCategories(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Define a New Category Set"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Set name:"), mName);
    form->addRow(QStringLiteral("Categories:"), mCategories);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Use commas to separate categories"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setModal(true);
}

void vl_qt_CCatSetDefDialog::SetTexts(const std::string& name, const std::string& categories)
{
    mName->setText(QString::fromStdString(name));
    mName->setCursorPosition(0);
    mCategories->setText(QString::fromStdString(categories));
    mCategories->setFocus();
}

void vl_qt_CCatSetDefDialog::GetTexts(std::string& name, std::string& categories) const
{
    name = vl_qt_CutUtf8(mName->text(), kMaxBytes);
    categories = vl_qt_CutUtf8(mCategories->text(), kMaxBytes);
}

bool vl_qt_CCatSetDefDialog::Run(std::string& name, std::string& categories)
{
    SetTexts(name, categories);
    if (exec() != QDialog::Accepted)
        return false;
    GetTexts(name, categories);
    return true;
}

bool vl_qt_CCategorySetDialogService::Run(qel_CHostWindow* owner, qel_CString& name, qel_CString& definition)
{
    // The cast gives null for a null owner as well as for one that is not a Qt window. The active
    // window may be null too, and the dialog then has no parent.
    QWidget* parent = dynamic_cast<qel_qt_CWindow*>(owner);
    if (parent == nullptr)
        parent = QApplication::activeWindow();
    vl_qt_CCatSetDefDialog dialog(parent);
    std::string nameText(name);
    std::string definitionText(definition);
    if (!dialog.Run(nameText, definitionText))
        return false;
    name = qel_CString(nameText);
    definition = qel_CString(definitionText);
    return true;
}
