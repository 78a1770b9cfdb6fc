#include "qel_qt_CTextStylePalette.h"

#include "qel_UMFSPalette.h"
#include "qel_qt_DrawingTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>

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

    bool editing = true;
    qel_SMFSStyle style;
    std::vector<qel_SMFSStyle> applied;
    std::vector<int32_t> keys;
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

} // namespace
