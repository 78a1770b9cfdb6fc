/*
 * Builds the number format dialog and carries its choices to and from a property list. The
 * constructor creates and fills the controls before it connects them, SetFromFormat loads a list,
 * and from then on the signals keep the digits label, the example and the order list in step with
 * the choices. Two values in SImpl outlive what the controls show: the last digits read and the
 * chosen order. accept lets the dialog close only with usable digits, and Run joins the steps:
 * load, show, and write the choices back after OK.
 */
#include "CFormatDialog.h"

#include "qel_CDateTimeFormat.h"
#include "qel_CFormatRegistry.h"
#include "qel_CPropertyList.h"
#include "qel_UAlerts.h"
#include "qel_UDateTime.h"
#include "qel_UFormatProperties.h"
#include "qel_UStringLists.h"
#include "qel_qt_CWindow.h"
#include "vl_UResourceIDs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <iterator>
#include <string>

namespace {

constexpr int16_t kDialogTexts = vl_UResourceIDs::kDialogButtonsList;
// Items of kDialogTexts, one of which UpdateDigitsLabel shows beside the digits field.
constexpr int32_t kSignificantDigitsItem = 7;
constexpr int32_t kDecimalPlacesItem = 8;
// Items of the date and time string list, used as the first entry of the date list and of the time
// list, where there is no sample to format.
constexpr int32_t kNoDateItem = 0;
constexpr int32_t kNoTimeItem = 1;
// The field reads this many characters at the most while the user types.
constexpr int kMaxDigitsCharacters = 31;

QString ListText(int16_t list, int32_t item)
{
    return QString::fromStdString(qel_CStringListItem(list, item).GetString());
}

// 7 March 2006, 13:31:07: the moment every entry of the date and time lists shows.
double SampleMoment()
{
    double day = 0;
    qel_UDateTime::ParseDateValue("3/7/2006", day);
    // 13 * 3600 + 31 * 60 + 7 = 48667 seconds, added to the date as a fraction of a day.
    return day + 48667.0 / qel_UDateTime::kSecondsPerDay;
}

QString SampleText(qel_FourCC date, qel_FourCC time, qel_FourCC order)
{
    qel_CString text;
    qel_UDateTime::FormatDateValue(SampleMoment(), date, time, order, text);
    return QString::fromStdString(text);
}

// The entry of code in codes; fallback when the list does not offer it.
template <size_t N>
int IndexOf(const qel_FourCC (&codes)[N], qel_FourCC code, int fallback)
{
    // The position found serves directly as a combo box index, because the boxes are filled in the
    // order of these arrays.
    for (size_t i = 0; i < N; ++i)
        if (codes[i] == code)
            return static_cast<int>(i);
    return fallback;
}

// The reverse of IndexOf. A combo box without a selection reports -1, which gives the first code
// here instead of reading outside the array.
template <size_t N>
qel_FourCC CodeAt(const qel_FourCC (&codes)[N], int index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? codes[index] : codes[0];
}

// Passed as the order for samples that show a date or a time alone; it is not one of kOrderCodes,
// so it cannot be chosen.
constexpr qel_FourCC kNoOrder = qel_FourChar("NoCn");

} // namespace

// The widgets belong to their Qt parents, and these pointers merely reach them; nothing here may
// delete them.
struct CFormatDialog::SImpl {
    QButtonGroup* kinds = nullptr;
    QLineEdit* digits = nullptr;
    QLabel* digitsLabel = nullptr;
    QLabel* example = nullptr;
    QComboBox* dates = nullptr;
    QComboBox* times = nullptr;
    QComboBox* orders = nullptr;
    // The last digits read that were a whole number, written when the field holds no number.
    uint32_t lastDigits = qel_UFormatProperties::kDefaultDigits;
    // The order chosen, kept across refills of its list.
    int orderIndex = 0;
};

CFormatDialog::CFormatDialog(QWidget* parent) : QDialog(parent), mImpl(std::make_unique<SImpl>())
{
    setWindowTitle(QStringLiteral("Format Attribute"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* kindColumn = new QVBoxLayout;
    mImpl->kinds = new QButtonGroup(this);
    // Indexed by EKind, and each button's id in the group is its kind, so GetKind can turn the
    // checked id straight back into the enum. A new kind needs its text at the same position.
    const QString kindTexts[] = {QStringLiteral("D&ynamic"), QStringLiteral("&Fixed Decimal Places"),
                                 QStringLiteral("&Scientific Notation"), QStringLiteral("&Engineering Notation")};
    for (int kind = kDynamic; kind <= kEngineering; ++kind) {
        auto* button = new QRadioButton(kindTexts[kind], this);
        mImpl->kinds->addButton(button, kind);
        kindColumn->addWidget(button);
    }
    mImpl->kinds->button(kDynamic)->setChecked(true);
    top->addLayout(kindColumn);

    auto* rightColumn = new QVBoxLayout;
    auto* digitsRow = new QHBoxLayout;
    mImpl->digits = new QLineEdit(this);
    mImpl->digits->setMaxLength(kMaxDigitsCharacters);
    // The pattern keeps signs, points and letters from being typed but lets the field be empty and
    // the number be too large; ReadDigits and accept deal with those cases.
    mImpl->digits->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), mImpl->digits));
    mImpl->digits->setMaximumWidth(mImpl->digits->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    mImpl->digits->setAccessibleName(QStringLiteral("Digits"));
    mImpl->digitsLabel = new QLabel(this);
    mImpl->digitsLabel->setBuddy(mImpl->digits);
    digitsRow->addWidget(mImpl->digits);
    digitsRow->addWidget(mImpl->digitsLabel);
    digitsRow->addStretch();
    rightColumn->addLayout(digitsRow);
    auto* exampleBox = new QGroupBox(QStringLiteral("Example"), this);
    auto* exampleLayout = new QVBoxLayout(exampleBox);
    // This text is a placeholder that UpdateExample replaces before the constructor ends.
    mImpl->example = new QLabel(QStringLiteral("1234.56789"), exampleBox);
    mImpl->example->setAlignment(Qt::AlignCenter);
    mImpl->example->setTextFormat(Qt::PlainText);
    exampleLayout->addWidget(mImpl->example);
    rightColumn->addWidget(exampleBox);
    rightColumn->addStretch();
    top->addLayout(rightColumn);
    layout->addLayout(top);

    auto* heading = new QLabel(QStringLiteral("Date and Time Formatting"), this);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* lists = new QGridLayout;
    const QString listTexts[] = {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Order")};
    // Pointers to the SImpl fields, so that the loop can store each new box in its own field.
    QComboBox** boxes[] = {&mImpl->dates, &mImpl->times, &mImpl->orders};
    for (int row = 0; row < 3; ++row) {
        auto* label = new QLabel(listTexts[row], this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *boxes[row] = new QComboBox(this);
        (*boxes[row])->setAccessibleName(listTexts[row]);
        (*boxes[row])->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        label->setBuddy(*boxes[row]);
        lists->addWidget(label, row, 0);
        lists->addWidget(*boxes[row], row, 1);
    }
    lists->setColumnStretch(1, 1);
    layout->addLayout(lists);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // OK leads to the override, which may refuse and leave the dialog open, while Cancel closes it
    // without looking at the digits.
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &CFormatDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The first values go in before the connections below are made, so no handler runs on
    // half-filled controls. FillChoices comes before UpdateExample because the example reads the
    // lists through GetFormat.
    mImpl->digits->setText(QString::number(mImpl->lastDigits));
    FillChoices();
    UpdateDigitsLabel();
    UpdateExample();

    // idClicked comes from the user's clicks and not from setChecked, which is why SetFromFormat
    // refreshes the label and the example itself.
    QObject::connect(mImpl->kinds, &QButtonGroup::idClicked, this, [this](int) {
        UpdateDigitsLabel();
        UpdateExample();
    });
    QObject::connect(mImpl->digits, &QLineEdit::textChanged, this, [this] { UpdateExample(); });
    QObject::connect(mImpl->dates, &QComboBox::currentIndexChanged, this, [this] { RefillOrderChoices(); });
    QObject::connect(mImpl->times, &QComboBox::currentIndexChanged, this, [this] { RefillOrderChoices(); });
    // activated is sent when the user picks an entry, not when the code changes the index, so
    // rebuilding the list cannot overwrite the remembered order.
    QObject::connect(mImpl->orders, &QComboBox::activated, this, [this](int index) { mImpl->orderIndex = index; });
    mImpl->digits->setFocus();
}

CFormatDialog::~CFormatDialog() = default;

CFormatDialog::EKind CFormatDialog::GetKind() const
{
    // The id is -1 when no button is checked, which reads as dynamic.
    const int kind = mImpl->kinds->checkedId();
    return kind >= kDynamic && kind <= kEngineering ? static_cast<EKind>(kind) : kDynamic;
}

QLineEdit& CFormatDialog::GetDigitsField() const { return *mImpl->digits; }
QLabel& CFormatDialog::GetDigitsLabel() const { return *mImpl->digitsLabel; }
QLabel& CFormatDialog::GetExample() const { return *mImpl->example; }
QComboBox& CFormatDialog::GetDateList() const { return *mImpl->dates; }
QComboBox& CFormatDialog::GetTimeList() const { return *mImpl->times; }
QComboBox& CFormatDialog::GetOrderList() const { return *mImpl->orders; }
QButtonGroup& CFormatDialog::GetKindButtons() const { return *mImpl->kinds; }

void CFormatDialog::SetFromFormat(const qel_CPropertyList& list)
{
    const qel_FourCC notation = qel_UFormatProperties::GetFormatBsFr(list);
    EKind kind = kDynamic;
    if (notation == qel_UFormatProperties::kNotationFixed)
        kind = kFixed;
    else if (notation == qel_UFormatProperties::kNotationScientific)
        kind = kScientific;
    else if (notation == qel_UFormatProperties::kNotationEngineering)
        kind = kEngineering;
    mImpl->kinds->button(kind)->setChecked(true);
    const int32_t digits = qel_UFormatProperties::GetFormatDigits(list);
    // A stored count out of the dialog's range still shows, and OK then asks for another.
    mImpl->lastDigits = static_cast<uint32_t>(digits);
    // The cast makes a negative count a large one: -1 shows as 4294967295, which ReadDigits still
    // reads and accept refuses as more than 15.
    mImpl->digits->setText(QString::number(static_cast<uint32_t>(digits)));

    // Codes the lists do not offer (a very short date from another build, a damaged file)
    // show the first entry, which OK then writes back.
    const QSignalBlocker dateBlock(mImpl->dates);
    // With both lists silenced, setting their indexes does not rebuild the order list halfway; it
    // is rebuilt once below, when the date, the time and the order are all in place.
    const QSignalBlocker timeBlock(mImpl->times);
    mImpl->dates->setCurrentIndex(IndexOf(kDateCodes, GetDateFormatCode(list), 0));
    mImpl->times->setCurrentIndex(IndexOf(kTimeCodes, GetTimeFormatCode(list), 0));
    // Must be set before RefillOrderChoices, which selects this index in the new list.
    mImpl->orderIndex = IndexOf(kOrderCodes, GetOrderFormatCode(list), 0);
    RefillOrderChoices();
    UpdateDigitsLabel();
    // Called even though setText may have done so already: textChanged stays silent when the text
    // is the same, and an earlier run did not yet see the new lists.
    UpdateExample();
}

void CFormatDialog::GetFormat(qel_CPropertyList& list) const
{
    // In the order of EKind, since GetKind, which stays within 0 to 3, is the index.
    static constexpr qel_FourCC kNotations[] = {qel_UFormatProperties::kNotationDynamic,
                                                qel_UFormatProperties::kNotationFixed,
                                                qel_UFormatProperties::kNotationScientific,
                                                qel_UFormatProperties::kNotationEngineering};
    qel_UFormatProperties::SetFormatBsFr(list, kNotations[GetKind()]);
    // ReadDigits leaves its argument alone when it fails, so an empty field writes the last
    // digits. The range is not checked here: 20 in the field is written as 20, and it is accept
    // that keeps such a value from reaching Run's caller.
    uint32_t digits = mImpl->lastDigits;
    ReadDigits(digits);
    qel_UFormatProperties::SetFormatDigits(list, static_cast<int32_t>(digits));
    SetDateFormatCode(list, CodeAt(kDateCodes, mImpl->dates->currentIndex()));
    SetTimeFormatCode(list, CodeAt(kTimeCodes, mImpl->times->currentIndex()));
    // Taken from the remembered index, so the order is written even while its list is disabled.
    SetOrderFormatCode(list, CodeAt(kOrderCodes, mImpl->orderIndex));
}

bool CFormatDialog::ReadDigits(uint32_t& digits) const
{
    const QString text = mImpl->digits->text();
    bool ok = false;
    // Fails for an empty field and for anything above 4294967295, which the 31 characters allowed
    // leave room for.
    const uint32_t value = text.toUInt(&ok);
    if (!ok)
        return false;
    digits = value;
    return true;
}

void CFormatDialog::UpdateDigitsLabel()
{
    mImpl->digitsLabel->setText(
        ListText(kDialogTexts, GetKind() == kFixed ? kDecimalPlacesItem : kSignificantDigitsItem));
}

void CFormatDialog::UpdateExample()
{
    uint32_t digits = 0;
    // Only digits from 0 to 15 are remembered. Typing 1, 12, 123 leaves lastDigits at 12 and
    // blanks the example at the third digit; if the field is then cleared, GetFormat writes 12.
    const bool usable = ReadDigits(digits) && digits <= kMaxDigits;
    if (usable)
        mImpl->lastDigits = digits;
    QString text;
    if (usable) {
        // The general number format shows the example, whatever formatter the list names.
        qel_CSimplePropertyList list;
        GetFormat(list);
        std::string out;
        GetFormatRegistry().FormatNumberWithProperties(list, kExampleValue, out);
        text = QString::fromStdString(out);
    }
    mImpl->example->setText(text);
}

void CFormatDialog::FillChoices()
{
    // Adding the first item to an empty combo box selects it and sends a signal. The blockers keep
    // such steps from rebuilding the order list, which is done once at the end.
    const QSignalBlocker dateBlock(mImpl->dates);
    const QSignalBlocker timeBlock(mImpl->times);
    mImpl->dates->clear();
    mImpl->dates->addItem(ListText(qel_UDateTime::kDisplayStringList, kNoDateItem));
    // Starts at 1 because entry 0 is the text for no date; entry i then stands for kDateCodes[i],
    // as IndexOf and CodeAt expect. The time list works the same way.
    for (size_t i = 1; i < std::size(kDateCodes); ++i)
        mImpl->dates->addItem(SampleText(kDateCodes[i], qel_UDateTime::kTimeNone, kNoOrder));
    mImpl->times->clear();
    mImpl->times->addItem(ListText(qel_UDateTime::kDisplayStringList, kNoTimeItem));
    for (size_t i = 1; i < std::size(kTimeCodes); ++i)
        mImpl->times->addItem(SampleText(qel_UDateTime::kDateNone, kTimeCodes[i], kNoOrder));
    mImpl->dates->setCurrentIndex(IndexOf(kDateCodes, qel_UDateTime::kDateShort, 0));
    mImpl->times->setCurrentIndex(IndexOf(kTimeCodes, qel_UDateTime::kTime12Hour, 0));
    mImpl->orderIndex = IndexOf(kOrderCodes, qel_UDateTime::kOrderTimeOnDate, 0);
    RefillOrderChoices();
}

// Rebuilds the order list so that its entries show the chosen date and time styles together, one
// for each order. Runs after every change of either style.
void CFormatDialog::RefillOrderChoices()
{
    const qel_FourCC date = CodeAt(kDateCodes, mImpl->dates->currentIndex());
    const qel_FourCC time = CodeAt(kTimeCodes, mImpl->times->currentIndex());
    const QSignalBlocker orderBlock(mImpl->orders);
    mImpl->orders->clear();
    for (qel_FourCC order : kOrderCodes)
        mImpl->orders->addItem(SampleText(date, time, order));
    // Clearing the list lost its selection, so the remembered order is selected again.
    mImpl->orders->setCurrentIndex(mImpl->orderIndex);
    mImpl->orders->setEnabled(date != qel_UDateTime::kDateNone && time != qel_UDateTime::kTimeNone);
}

void CFormatDialog::accept()
{
    uint32_t digits = 0;
    const char* refusal = nullptr;
    // An empty field or an overflowing number gets the first note, 16 the second; 0 and 15 both
    // pass.
    if (!ReadDigits(digits))
        refusal = "Please enter a positive integer.";
    else if (digits > kMaxDigits)
        refusal = "Please enter an integer between 0 and 15.";
    if (refusal != nullptr) {
        qel_UAlerts::ShowNoteAlert(qel_CString(refusal));
        // The field gets the keyboard with its text selected, so typing replaces the refused
        // entry. Returning without QDialog::accept is what keeps the dialog open.
        mImpl->digits->setFocus();
        mImpl->digits->selectAll();
        return;
    }
    mImpl->lastDigits = digits;
    QDialog::accept();
}

bool vl_qt_CNumberFormatDialog::Run(qel_CHostWindow* owner, const qel_CString& title, const qel_CPropertyList& shown,
                                    qel_CPropertyList& chosen)
{
    // The cast gives null for a null owner as well as for one that is no Qt window, and both fall
    // back to the active window.
    QWidget* parent = dynamic_cast<qel_qt_CWindow*>(owner);
    if (parent == nullptr)
        parent = QApplication::activeWindow();
    CFormatDialog dialog(parent);
    if (!title.empty())
        dialog.setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    dialog.SetFromFormat(shown);
    // On Cancel the caller's list is left untouched. shown is read before the dialog runs and
    // chosen is written after it, so both may be the same list.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetFormat(chosen);
    return true;
}
