/*
 * Builds the text palette's controls and keeps them in step with the text being edited. Clicks go
 * out to the installed client as a style or a key code. The state comes back through Refresh,
 * which hands the client and this palette to UpdatePaletteFromClient, and Redisplay sets the
 * controls. A timer repeats that while the palette is shown. The client is fetched anew for each
 * use and may be null, in which case a click changes no text.
 */
#include "qel_qt_CTextStylePalette.h"

#include "qel_CFontFamilyRegistry.h"
#include "qel_UStringLists.h"
#include "qel_UMFSSymbols.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The structures the palette inserts, with their session key codes.
struct SStructure {
    // Sent to the client as it stands, unlike the symbol codes below, which get the bit 0x0800 set
    // first.
    int32_t code;
    const char* label;
};
constexpr SStructure kStructures[] = {{18, "a/b"}, {19, "[ ]"}, {20, "( )"}, {21, "{ }"},
                                      {22, "x\u00B2"}, {23, "\u221A"}, {24, "| |"}, {25, "x\u2082"}};
// Symbol-set codes of the symbol row.
constexpr int32_t kSymbols[] = {0x61, 0x62, 0x67, 0x64, 0x6D, 0x70, 0x73, 0x53, 0x71, 0x6C,
                                0xB1, 0xA3, 0xB3, 0xB9, 0xBB, 0xA5, 0xD6, 0xAE, 256, 257};
constexpr int16_t kSizes[] = {8, 9, 10, 11, 12, 14, 18, 24, 36, 48, 64, 72};

} // namespace

// The controls belong to the widget tree, which deletes them; the raw pointers here own nothing.
struct qel_qt_CTextStylePalette::SImpl {
    std::map<int, QToolButton*> faces;
    std::map<int32_t, QToolButton*> keys;
    QComboBox* sizes = nullptr;
    QComboBox* fonts = nullptr;
    QToolButton* colour = nullptr;
    QMenu* colours = nullptr;
    QTimer timer;
    std::optional<qel_SMFSStyle> shown;
    // Tells "displayed as nothing being edited" from "nothing displayed yet": before the first
    // Redisplay both this and shown are unset, so ShowsStyle answers false even for null.
    bool shownNone = false;
    // Set while Redisplay changes the controls, so that a style handler reached from there doesn't
    // send the change back to the client.
    bool updating = false;
};

qel_qt_CTextStylePalette::qel_qt_CTextStylePalette() : QWidget(nullptr, Qt::Tool), mImpl(std::make_unique<SImpl>())
{
    setWindowTitle(QStringLiteral("Text"));
    // The palette works on the text being typed elsewhere: clicking it must leave the
    // keyboard with the document window, so that typing goes on in the text box.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    auto* faceRow = new QHBoxLayout();
    const std::pair<int, const char*> faces[] = {
        {qel_SMFSStyle::kBold, "B"}, {qel_SMFSStyle::kItalic, "I"}, {qel_SMFSStyle::kUnderline, "U"}};
    for (const auto& [field, label] : faces) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(label));
        button->setCheckable(true);
        // A plain copy, since before C++20 a lambda can't capture a structured binding.
        const int f = field;
        connect(button, &QToolButton::clicked, this, [this, f](bool checked) {
            if (mImpl->updating)
                return;
            qel_SMFSStyle style;
            // 2 is on and 1 is off, matching Redisplay, which checks the button on 2. The other
            // fields keep their defaults, so the style carries this one change.
            style[f] = checked ? 2 : 1;
            if (qel_MTextStylePaletteClient* client = GetPaletteClient())
                client->ApplyStyle(style);
            // Shows the client's answer at once instead of at the next timer tick.
            Refresh();
        });
        mImpl->faces[field] = button;
        faceRow->addWidget(button);
    }
    mImpl->fonts = new QComboBox(this);
    const std::vector<qel_CString>& families = GetFontFamilyRegistry().GetInstalledFamilies();
    // The item data is the index in the installed families, which is also the number written to
    // kFont and looked up by Redisplay.
    for (size_t i = 0; i < families.size(); ++i)
        mImpl->fonts->addItem(QString::fromStdString(families[i]), static_cast<int>(i));
    connect(mImpl->fonts, &QComboBox::activated, this, [this](int index) {
        if (mImpl->updating || index < 0)
            return;
        qel_SMFSStyle style;
        style[qel_SMFSStyle::kFont] = static_cast<int16_t>(mImpl->fonts->itemData(index).toInt());
        if (qel_MTextStylePaletteClient* client = GetPaletteClient())
            client->ApplyStyle(style);
        Refresh();
    });
    faceRow->addWidget(mImpl->fonts);
    mImpl->sizes = new QComboBox(this);
    FillSizes();
    connect(mImpl->sizes, &QComboBox::activated, this, [this](int index) {
        if (mImpl->updating || index < 0)
            return;
        qel_SMFSStyle style;
        style[qel_SMFSStyle::kSize] = static_cast<int16_t>(mImpl->sizes->itemData(index).toInt());
        if (qel_MTextStylePaletteClient* client = GetPaletteClient())
            client->ApplyStyle(style);
        Refresh();
    });
    faceRow->addWidget(mImpl->sizes);
    // The colour picker: the client's colours, and any other through the colour dialog.
    mImpl->colour = new QToolButton(this);
    mImpl->colour->setText(QStringLiteral("Colour"));
    mImpl->colour->setPopupMode(QToolButton::InstantPopup);
    mImpl->colours = new QMenu(mImpl->colour);
    // Filled again at each opening, as the dialog may have changed the colour table since.
    connect(mImpl->colours, &QMenu::aboutToShow, this, [this] { FillColours(); });
    mImpl->colour->setMenu(mImpl->colours);
    FillColours();
    faceRow->addWidget(mImpl->colour);
    layout->addLayout(faceRow);

    auto* grid = new QGridLayout();
    int column = 0;
    // The click handler copies code because it outlives this constructor, whereas addKey itself
    // may hold the locals by reference. Ten buttons fit in a row, and column counts on across
    // rows.
    auto addKey = [&](int32_t code, const QString& label, int row) {
        auto* button = new QToolButton(this);
        button->setText(label);
        connect(button, &QToolButton::clicked, this, [code] {
            if (qel_MTextStylePaletteClient* client = GetPaletteClient())
                client->SendKey(code, false);
        });
        mImpl->keys[code] = button;
        grid->addWidget(button, row, column++ % 10);
    };
    for (const SStructure& s : kStructures)
        addKey(s.code, QString::fromUtf8(s.label), 0);
    column = 0;
    // The row is worked out before addKey counts column up: the eleventh symbol sees column = 10
    // and lands in row 1 + 1 = 2, column 10 % 10 = 0.
    for (int32_t symbol : kSymbols)
        addKey(symbol | 0x0800, QString::fromStdString(MFSSymbolToUtf8(symbol)), 1 + (column / 10));
    layout->addLayout(grid);

    // Has to follow the last control, since findChildren sees just what exists now. A control left
    // with its own focus policy could take the keyboard from the document window.
    for (QWidget* control : findChildren<QWidget*>())
        control->setFocusPolicy(Qt::NoFocus);
    // Set up here but started by showEvent, so a palette that isn't shown doesn't poll the client.
    mImpl->timer.setInterval(250);
    connect(&mImpl->timer, &QTimer::timeout, this, [this] { Refresh(); });
}

qel_qt_CTextStylePalette::~qel_qt_CTextStylePalette() = default;

void qel_qt_CTextStylePalette::FillSizes()
{
    mImpl->sizes->clear();
    qel_MTextStylePaletteClient* client = GetPaletteClient();
    const int32_t count = client != nullptr ? client->CountSizes() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t size = client->GetSize(i);
        if (size > 0)
            mImpl->sizes->addItem(QString::number(size), size);
    }
    // Without numbered sizes from the client, the usual ones.
    if (mImpl->sizes->count() == 0) {
        for (int16_t size : kSizes)
            mImpl->sizes->addItem(QString::number(size), size);
    }
    // Clearing the list lost the selection. A shown size that isn't listed, say 13 with the
    // standard sizes, makes findData return -1, which leaves the box blank.
    if (mImpl->shown.has_value())
        mImpl->sizes->setCurrentIndex(mImpl->sizes->findData(static_cast<int>((*mImpl->shown)[qel_SMFSStyle::kSize])));
}

void qel_qt_CTextStylePalette::FillColours()
{
    mImpl->colours->clear();
    qel_MTextStylePaletteClient* client = GetPaletteClient();
    const int32_t count = client != nullptr ? client->CountColors() : 0;
    for (int32_t i = 0; i < count; ++i) {
        uint16_t red = 0, green = 0, blue = 0;
        if (!client->GetColor(i, red, green, blue))
            continue;
        const QColor colour = QColor::fromRgba64(red, green, blue);
        QPixmap swatch(12, 12);
        swatch.fill(colour);
        QAction* action = mImpl->colours->addAction(QIcon(swatch), colour.name());
        // The action carries the client's 16-bit values; the name on the entry shows 8 bits for
        // each component.
        connect(action, &QAction::triggered, this, [this, red, green, blue] { ApplyColour(red, green, blue); });
    }
    mImpl->colours->addSeparator();
    QAction* other = mImpl->colours->addAction(QStringLiteral("Other..."));
    connect(other, &QAction::triggered, this, [this] { ChooseOtherColour(); });
}

void qel_qt_CTextStylePalette::ChooseOtherColour()
{
    // The dialog starts on the colour of the text being edited (black when it has none of
    // its own), and its custom colours are the program's colour table: what the user makes
    // there joins the colour menu.
    QColor initial(Qt::black);
    qel_SMFSStyle style;
    if (qel_MTextStylePaletteClient* client = GetPaletteClient(); client != nullptr && client->GetSelectionStyle(style)) {
        // A style stores a component as its value plus 1, with 0 for none: 256 gives 255, 1 gives
        // 0, and a lone 0 is clamped from -1 to 0. With all three at 0 the text has no colour of
        // its own and black stays.
        const auto component = [&style](int field) { return std::clamp(style[field] - 1, 0, 255); };
        if (style[qel_SMFSStyle::kRed] != 0 || style[qel_SMFSStyle::kGreen] != 0 || style[qel_SMFSStyle::kBlue] != 0)
            initial = QColor(component(qel_SMFSStyle::kRed), component(qel_SMFSStyle::kGreen),
                             component(qel_SMFSStyle::kBlue));
    }
    const std::vector<qel_SMFSColorEntry>& table = GetMFSColorTable();
    // Table entries past Qt's number of custom slots are neither offered in the dialog nor written
    // back.
    const int custom = std::min(QColorDialog::customCount(), static_cast<int>(table.size()));
    for (int i = 0; i < custom; ++i) {
        const qel_SMFSColorEntry& entry = table[static_cast<size_t>(i)];
        QColorDialog::setCustomColor(i, QColor::fromRgba64(entry.red, entry.green, entry.blue));
    }
    QColorDialog dialog(initial, this);
    dialog.setObjectName(QStringLiteral("colourDialog"));
    const qel_CString title = qel_CStringListItem(kColourTitleList, kColourTitleItem).GetString();
    dialog.setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    // The custom colours set above belong to Qt's own dialog; a platform dialog may not take them.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Runs after Cancel too: the custom colours are kept in the table whatever becomes of the
    // chosen colour.
    for (int i = 0; i < custom; ++i) {
        const QRgba64 c = QColorDialog::customColor(i).rgba64();
        SetMFSColorTableEntry(i, c.red(), c.green(), c.blue());
    }
    if (chosen) {
        const QRgba64 c = dialog.selectedColor().rgba64();
        ApplyColour(c.red(), c.green(), c.blue());
    }
}

void qel_qt_CTextStylePalette::ApplyColour(uint16_t red, uint16_t green, uint16_t blue)
{
    if (qel_MTextStylePaletteClient* client = GetPaletteClient())
        client->ApplyStyle(MakeMFSColorStyle(red, green, blue));
    Refresh();
}

bool qel_qt_CTextStylePalette::ShowsStyle(const qel_SMFSStyle* style) const
{
    if (style == nullptr)
        return mImpl->shownNone;
    return !mImpl->shownNone && mImpl->shown.has_value() && *mImpl->shown == *style;
}

void qel_qt_CTextStylePalette::Redisplay(const qel_SMFSStyle* style)
{
    mImpl->updating = true;
    const bool editing = style != nullptr;
    for (auto& [field, button] : mImpl->faces) {
        button->setEnabled(editing);
        button->setChecked(editing && (*style)[field] == 2);
    }
    for (auto& [code, button] : mImpl->keys)
        button->setEnabled(editing);
    mImpl->sizes->setEnabled(editing);
    mImpl->fonts->setEnabled(editing);
    mImpl->colour->setEnabled(editing);
    if (editing) {
        // A family that isn't in the list gives -1 and an empty box; the same goes for an unlisted
        // size below.
        mImpl->fonts->setCurrentIndex(mImpl->fonts->findData(static_cast<int>((*style)[qel_SMFSStyle::kFont])));
        const int index = mImpl->sizes->findData(static_cast<int>((*style)[qel_SMFSStyle::kSize]));
        mImpl->sizes->setCurrentIndex(index);
        // A copy, so the caller's style need not live on; ShowsStyle and FillSizes read it later.
        mImpl->shown = *style;
    } else {
        mImpl->shown.reset();
    }
    mImpl->shownNone = !editing;
    mImpl->updating = false;
}

void qel_qt_CTextStylePalette::Refresh() { UpdatePaletteFromClient(GetPaletteClient(), *this); }

QAbstractButton* qel_qt_CTextStylePalette::FaceButton(int field) const
{
    const auto found = mImpl->faces.find(field);
    return found == mImpl->faces.end() ? nullptr : found->second;
}

// Symbols are stored under their code with 0x0800 set, so KeyButton(0x61) is null while
// KeyButton(0x861) finds the button.
QAbstractButton* qel_qt_CTextStylePalette::KeyButton(int32_t code) const
{
    const auto found = mImpl->keys.find(code);
    return found == mImpl->keys.end() ? nullptr : found->second;
}

QComboBox* qel_qt_CTextStylePalette::SizeBox() const { return mImpl->sizes; }
QComboBox* qel_qt_CTextStylePalette::FontBox() const { return mImpl->fonts; }
QMenu* qel_qt_CTextStylePalette::ColourMenu() const { return mImpl->colours; }

void qel_qt_CTextStylePalette::closeEvent(QCloseEvent* event)
{
    // Closing hides the palette; it lives on for the next show.
    event->ignore();
    mImpl->timer.stop();
    hide();
}

void qel_qt_CTextStylePalette::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The client, and with it the sizes, may have changed since the palette was last shown.
    FillSizes();
    mImpl->timer.start();
}

void qel_qt_CTextStylePalette::hideEvent(QHideEvent* event)
{
    // Also reached through ShowPalette(false), which hides the palette without a close event.
    mImpl->timer.stop();
    QWidget::hideEvent(event);
}

qel_qt_CTextPaletteOwner::~qel_qt_CTextPaletteOwner() = default;

bool qel_qt_CTextPaletteOwner::IsPaletteShown() const { return mPalette != nullptr && mPalette->isVisible(); }

void qel_qt_CTextPaletteOwner::ShowPalette(bool show)
{
    if (mPalette == nullptr) {
        if (!show)
            return;
        mPalette = std::make_unique<qel_qt_CTextStylePalette>();
    }
    if (show) {
        // Done before show(), so the controls come up with the current style and not the one from
        // last time.
        mPalette->Refresh();
        mPalette->show();
    } else {
        mPalette->hide();
    }
}
