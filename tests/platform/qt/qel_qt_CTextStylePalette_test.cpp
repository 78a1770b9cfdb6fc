#include "qel_qt_CTextStylePalette.h"

#include "qel_CFontFamilyRegistry.h"
#include "qel_CResourceFile.h"
#include "qel_UMFSPalette.h"
#include "quarlo_Resources.h"
#include "qel_qt_DrawingTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A client that records what the palette asks of it.
class CClient : public qel_MTextStylePaletteClient {
public:
    bool GetSelectionStyle(qel_SMFSStyle& s) override
    {
        s = style;
        return editing;
    }
    void ApplyStyle(const qel_SMFSStyle& s) override { applied.push_back(s); }
    void SendKey(int32_t code, bool) override { keys.push_back(code); }
    int32_t CountSizes() override { return static_cast<int32_t>(sizes.size()); }
    int32_t GetSize(int32_t index) override { return sizes.at(static_cast<size_t>(index)); }

    bool editing = true;
    qel_SMFSStyle style;
    std::vector<qel_SMFSStyle> applied;
    std::vector<int32_t> keys;
    std::vector<int32_t> sizes;
};

class QelQtTextStylePalette : public CDrawingTest {
protected:
    QelQtTextStylePalette()
    {
        client.style[qel_SMFSStyle::kSize] = 14;
        client.style[qel_SMFSStyle::kBold] = 2;
        previousClient = SetPaletteClient(&client);
        previousOwner = qel_MTextPaletteOwner::Install(&owner);
    }
    ~QelQtTextStylePalette() override
    {
        SetPaletteClient(previousClient);
        qel_MTextPaletteOwner::Install(previousOwner);
    }
    CClient client;
    qel_qt_CTextPaletteOwner owner;
    qel_MTextStylePaletteClient* previousClient = nullptr;
    qel_MTextPaletteOwner* previousOwner = nullptr;
};

TEST_F(QelQtTextStylePalette, ShowsAndHidesThroughTheMenuItem)
{
    qel_CShowTextPaletteHdlr item;
    EXPECT_FALSE(item.GetState());
    item.SetState(true);
    EXPECT_TRUE(owner.IsPaletteShown());
    EXPECT_TRUE(item.GetState());
    // Closing the window hides it; the palette stays for the next show.
    qel_qt_CTextStylePalette* palette = owner.GetPalette();
    palette->close();
    EXPECT_FALSE(item.GetState());
    item.SetState(true);
    EXPECT_EQ(owner.GetPalette(), palette);
    item.SetState(false);
    EXPECT_FALSE(owner.IsPaletteShown());
}

TEST_F(QelQtTextStylePalette, FollowsAndChangesTheSelectionStyle)
{
    owner.ShowPalette(true);
    qel_qt_CTextStylePalette& palette = *owner.GetPalette();
    EXPECT_TRUE(palette.FaceButton(qel_SMFSStyle::kBold)->isChecked());
    EXPECT_FALSE(palette.FaceButton(qel_SMFSStyle::kItalic)->isChecked());
    EXPECT_EQ(palette.SizeBox()->currentText().toStdString(), "14");

    palette.FaceButton(qel_SMFSStyle::kItalic)->click();
    ASSERT_EQ(client.applied.size(), 1u);
    EXPECT_EQ(client.applied[0][qel_SMFSStyle::kItalic], 2);
    EXPECT_EQ(client.applied[0][qel_SMFSStyle::kBold], 0);

    palette.KeyButton(18)->click();
    palette.KeyButton(0x0800 | 0x61)->click();
    EXPECT_EQ(client.keys, (std::vector<int32_t>{18, 0x0861}));

    // With nothing being edited the palette shows no style.
    client.editing = false;
    palette.Refresh();
    EXPECT_TRUE(palette.ShowsStyle(nullptr));
    EXPECT_FALSE(palette.FaceButton(qel_SMFSStyle::kBold)->isEnabled());
    owner.ShowPalette(false);
}

TEST_F(QelQtTextStylePalette, OffersTheClientsSizesFontsAndColours)
{
    // The client's sizes replace the standard list at the next show; without any the
    // standard list comes back.
    client.sizes = {10, 13, 20};
    owner.ShowPalette(true);
    qel_qt_CTextStylePalette& palette = *owner.GetPalette();
    ASSERT_EQ(palette.SizeBox()->count(), 3);
    EXPECT_EQ(palette.SizeBox()->itemText(1).toStdString(), "13");
    palette.SizeBox()->activated(2);
    ASSERT_EQ(client.applied.size(), 1u);
    EXPECT_EQ(client.applied[0][qel_SMFSStyle::kSize], 20);
    owner.ShowPalette(false);
    client.sizes.clear();
    owner.ShowPalette(true);
    EXPECT_EQ(palette.SizeBox()->count(), 12);

    // Fonts: the installed families, the one chosen applied by its number.
    const std::vector<qel_CString>& families = GetFontFamilyRegistry().GetInstalledFamilies();
    ASSERT_GE(families.size(), 2u);
    ASSERT_EQ(palette.FontBox()->count(), static_cast<int>(families.size()));
    EXPECT_EQ(palette.FontBox()->itemText(1).toStdString(), families[1]);
    palette.FontBox()->activated(1);
    ASSERT_EQ(client.applied.size(), 2u);
    EXPECT_EQ(client.applied[1][qel_SMFSStyle::kFont], 1);
    EXPECT_EQ(client.applied[1][qel_SMFSStyle::kSize], 0);

    // Colours: the program's table, then "Other..."; red applies as component + 1.
    const QList<QAction*> colours = palette.ColourMenu()->actions();
    ASSERT_EQ(colours.size(), 18);  // sixteen colours, a separator, "Other..."
    EXPECT_EQ(colours.back()->text().toStdString(), "Other...");
    EXPECT_EQ(colours[1]->text().toStdString(), "#ff0000");
    EXPECT_EQ(colours[8]->text().toStdString(), "#8a66d9");
    colours[1]->trigger();
    ASSERT_EQ(client.applied.size(), 3u);
    EXPECT_EQ(client.applied[2][qel_SMFSStyle::kRed], 256);
    EXPECT_EQ(client.applied[2][qel_SMFSStyle::kGreen], 1);
    EXPECT_EQ(client.applied[2][qel_SMFSStyle::kBlue], 1);
    owner.ShowPalette(false);
}

// Runs act in the colour dialog once "Other..." has opened it; notes the dialog's title
// and the colour it opened on.
struct SColourDialogVisit {
    explicit SColourDialogVisit(std::function<void(QColorDialog&)> action) : act(std::move(action)) {}
    std::function<void(QColorDialog&)> act;
    QString title;
    QColor opened;
    bool visited = false;
};

void ChooseOther(qel_qt_CTextStylePalette& palette, SColourDialogVisit& visit)
{
    auto* watcher = new QTimer;
    watcher->setInterval(5);
    QObject::connect(watcher, &QTimer::timeout, [watcher, &visit] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        watcher->stop();
        watcher->deleteLater();
        visit.visited = true;
        visit.title = dialog->windowTitle();
        visit.opened = dialog->currentColor();
        visit.act(*dialog);
    });
    watcher->start();
    palette.ColourMenu()->actions().back()->trigger();
}

// "Other..." opens the colour dialog on the text's own colour, titled as the program names
// it; its custom colours are the colour menu's, and a custom colour made there takes the
// place of the menu's entry for the rest of the run. Cancelling changes no text.
TEST_F(QelQtTextStylePalette, ColourDialogStartsOnTheTextsColourAndSharesTheMenusColours)
{
    // The program's texts, for this test only: the dialog takes its title from them.
    const qel_CResourceFile* previousResources = qel_CResourceFile::Install(nullptr);
    quarlo_RegisterResources();
    SetMFSStyleColor(client.style, 0x2000, 0x8000, 0xC000);
    owner.ShowPalette(true);
    qel_qt_CTextStylePalette& palette = *owner.GetPalette();
    const std::vector<qel_SMFSColorEntry> before = GetMFSColorTable();

    std::vector<QColor> custom;
    SColourDialogVisit cancel([&custom](QColorDialog& dialog) {
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            custom.push_back(QColorDialog::customColor(i));
        dialog.reject();
    });
    ChooseOther(palette, cancel);
    ASSERT_TRUE(cancel.visited);
    EXPECT_EQ(cancel.title.toStdString(), "Color Picker");
    EXPECT_EQ(cancel.opened, QColor(0x20, 0x80, 0xC0));
    EXPECT_TRUE(client.applied.empty());
    ASSERT_EQ(custom.size(), 16u);
    const QList<QAction*> menu = palette.ColourMenu()->actions();
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(custom[static_cast<size_t>(i)].name(), menu[i]->text());
    }

    // A custom colour made in the dialog, then OK on another colour.
    SColourDialogVisit make([](QColorDialog& dialog) {
        QColorDialog::setCustomColor(3, QColor(10, 20, 30));
        dialog.setCurrentColor(QColor(0, 0, 255));
        dialog.accept();
    });
    ChooseOther(palette, make);
    ASSERT_TRUE(make.visited);
    ASSERT_EQ(client.applied.size(), 1u);
    EXPECT_EQ(client.applied[0][qel_SMFSStyle::kBlue], 256);
    EXPECT_EQ(client.applied[0][qel_SMFSStyle::kRed], 1);
    palette.ColourMenu()->aboutToShow();
    const QList<QAction*> changed = palette.ColourMenu()->actions();
    EXPECT_EQ(changed[3]->text().toStdString(), "#0a141e");
    EXPECT_EQ(changed[2]->text().toStdString(), "#ff8000");
    changed[3]->trigger();
    ASSERT_EQ(client.applied.size(), 2u);
    EXPECT_EQ(client.applied[1][qel_SMFSStyle::kRed], 11);

    // The table is the program's; the next test starts from the colours it had.
    for (size_t i = 0; i < before.size(); ++i)
        SetMFSColorTableEntry(static_cast<int32_t>(i), before[i].red, before[i].green, before[i].blue);
    owner.ShowPalette(false);
    qel_CResourceFile::Install(previousResources);
}

TEST_F(QelQtTextStylePalette, LeavesTheKeyboardWithTheDocument)
{
    owner.ShowPalette(true);
    qel_qt_CTextStylePalette& palette = *owner.GetPalette();
    EXPECT_TRUE(palette.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(palette.testAttribute(Qt::WA_ShowWithoutActivating));
    for (QWidget* control : palette.findChildren<QWidget*>())
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << control->metaObject()->className();
    owner.ShowPalette(false);
}

} // namespace
