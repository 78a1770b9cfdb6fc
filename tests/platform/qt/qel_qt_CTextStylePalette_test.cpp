#include "qel_qt_CTextStylePalette.h"

#include "qel_CFontFamilyRegistry.h"
#include "qel_UMFSPalette.h"
#include "qel_qt_DrawingTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>

#include <gtest/gtest.h>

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

    // Colours: the engine's table, then "Other..."; red applies as component + 1.
    const QList<QAction*> colours = palette.ColourMenu()->actions();
    ASSERT_EQ(colours.size(), 10);  // eight colours, a separator, "Other..."
    EXPECT_EQ(colours.back()->text().toStdString(), "Other...");
    EXPECT_EQ(colours[2]->text().toStdString(), "#ff0000");
    colours[2]->trigger();
    ASSERT_EQ(client.applied.size(), 3u);
    EXPECT_EQ(client.applied[2][qel_SMFSStyle::kRed], 256);
    EXPECT_EQ(client.applied[2][qel_SMFSStyle::kGreen], 1);
    EXPECT_EQ(client.applied[2][qel_SMFSStyle::kBlue], 1);
    owner.ShowPalette(false);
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
