// qel_qt_CTextStylePalette: the text style palette, a small Qt tool window: face, font,
// size and colour of the text being edited, the structures and a row of symbols.
#pragma once

#include "qel_UMFSPalette.h"
#include "vl_UResourceIDs.h"

#include <QWidget>

#include <memory>

class QAbstractButton;
class QComboBox;
class QMenu;

// One palette at most; made on first show and hidden, not destroyed, when closed. While
// shown it follows the client's selection style from a timer (the idle pass), and its
// controls are disabled while nothing is being edited. The fonts are the installed
// families (by family number); the sizes are the client's (CountSizes) or, without any,
// a standard list, refilled each show; the colour pop-up lists the client's colours and
// "Other...", which opens the colour dialog (titled by string list 128 item 1) on the
// colour of the text being edited, with the program's colour table as its custom colours:
// the custom colours the user makes there replace entries of the table, and so of the
// pop-up, until the program ends. Cancelling it changes no text. Main thread only.
class qel_qt_CTextStylePalette : public QWidget, public qel_MTextStylePaletteWindow {
public:
    qel_qt_CTextStylePalette();
    ~qel_qt_CTextStylePalette() override;

    bool ShowsStyle(const qel_SMFSStyle* style) const override;
    void Redisplay(const qel_SMFSStyle* style) override;
    // The idle step: UpdatePaletteFromClient with the installed client.
    void Refresh();

    QAbstractButton* FaceButton(int field) const;
    QAbstractButton* KeyButton(int32_t code) const;
    QComboBox* SizeBox() const;
    QComboBox* FontBox() const;
    QMenu* ColourMenu() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillSizes();
    void FillColours();
    void ApplyColour(uint16_t red, uint16_t green, uint16_t blue);
    void ChooseOtherColour();

    static constexpr int16_t kColourTitleList = vl_UResourceIDs::kGeneralTextsList;
    static constexpr int32_t kColourTitleItem = 1;

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// The owner that the application installs: shows and hides the one palette.
class qel_qt_CTextPaletteOwner : public qel_MTextPaletteOwner {
public:
    ~qel_qt_CTextPaletteOwner() override;
    bool IsPaletteShown() const override;
    void ShowPalette(bool show) override;
    qel_qt_CTextStylePalette* GetPalette() const { return mPalette.get(); }

private:
    std::unique_ptr<qel_qt_CTextStylePalette> mPalette;
};
