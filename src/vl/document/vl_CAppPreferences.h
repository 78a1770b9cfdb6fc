// vl_CAppPreferences: the user's settings that outlive a run of the program.
#pragma once

#include "qel_CAppPreferences.h"

#include <cstdint>

// The program's preferences: text size of objects, sound, statistical objects on the tool
// shelf and their verbosity, colour, the form of linear equations and the text size of
// formulas. Every setting is a property of the base's list, created the first time it is
// set; an absent one reads as its default. Setters answer whether the value changed; an
// unchanged value changes and sends nothing. Those that change what is drawn send 'apch'
// and then 'apcf' to the receivers, with the preferences object as sender.
//
// Streamed as 'QAPr' (the list) and an empty 'DAPr' layer whose reading applies every
// setting (the sound switch follows 'Sond'). One object for the process
// (GetAppPreferences); tests make their own. The process's object also sizes the standard
// fonts: a text size set or read becomes the size of the framework's default text (the
// text of tables, axes and boxes) before 'apch' goes out, and tables listen to it for
// their rows and columns to follow. Main thread.
class vl_CAppPreferences : public qel_CAppPreferences {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("DAPr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CAppPreferences, qel_CAppPreferences>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    static constexpr qel_FourCC kTextSizeKey = qel_FourChar("FnSz");
    static constexpr qel_FourCC kLinearEquationFormKey = qel_FourChar("LEqF");
    static constexpr qel_FourCC kSoundKey = qel_FourChar("Sond");
    static constexpr qel_FourCC kStatObjectsOnShelfKey = qel_FourChar("STTb");
    static constexpr qel_FourCC kNewStatObjectsVerboseKey = qel_FourChar("STVb");
    static constexpr qel_FourCC kUseColorKey = qel_FourChar("Colr");
    static constexpr qel_FourCC kFormulaTextSizeKey = qel_FourChar("FEFS");
    static constexpr qel_FourCC kChangedMessage = qel_FourChar("apch");
    static constexpr qel_FourCC kChangedFinalMessage = qel_FourChar("apcf");
    // The text size that 0 or less stands for.
    static constexpr int32_t kDefaultTextSize = 11;

    vl_CAppPreferences() = default;

    // 'FnSz', or 11 when it is 0 or less.
    int32_t GetTextSize() const;
    // 'FnSz' / 11 when positive, else 1.
    double GetTextScale() const;
    int32_t GetLinearEquationForm() const;
    bool GetSound() const;
    bool GetShowStatObjectsOnShelf() const;
    // True exactly when 'STVb' is 1.
    bool GetNewStatObjectsVerbose() const;
    bool UseColor() const;
    // The formula size choice, 0 to 4 (stored as the choice less 2).
    int32_t GetFormulaTextSize() const;

    // A size below 1 is stored as 11.
    bool SetTextSize(int32_t size);
    // Also turns the program's sounds on or off. Sends nothing.
    bool SetSound(bool on);
    bool SetShowStatObjectsOnShelf(bool on);
    // Stores 1 or 0. Sends nothing.
    bool SetNewStatObjectsVerbose(bool on);
    bool SetUseColor(bool on);
    bool SetLinearEquationForm(int32_t form);
    bool SetFormulaTextSize(int32_t choice);

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    // Applies every setting, also when the file had no 'DAPr' layer.
    void ReadLayer(qel_CReadStream& stream);

    // Whether the text size drives the standard fonts; only the process's object does.
    void SetDrivesStandardFonts(bool drives);

private:
    void NotifyChanged();
    void ApplyTextSize() const;

    bool mDrivesStandardFonts = false;
};

// The program's preferences, built on first use. Readers ask GetAppInfo first, which
// loads the file.
vl_CAppPreferences& GetAppPreferences();
