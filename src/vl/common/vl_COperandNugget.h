// vl_COperandNugget: a run of a result text that shows, and may edit, the live value of an
// operand; vl_COperandNuggetState, its saved value for undo.
#pragma once

#include "qel_CColor.h"
#include "qel_CTextNugget.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>

class qel_CPropertyList;
class qel_CSimplePropertyList;
class vl_COperand;

// Shows the operand's value cell (not owned; may be null) formatted by its own format list
// ('#dig' digits, 'BsFr' notation; empty at first, so the cell's defaults apply), with a
// blank and the unit name when the value has a unit. Editable nuggets hand typed text,
// parsed as a cell, to the operand, which validates it: a refused value only makes the
// nugget show the old one again. It listens to the operand for 'NVvc' and -102: a change
// rewrites the text and posts 'NUcO' then 'NUds'; once the operand is gone the nugget
// shows "<deleted>" (string list 512 item 8) and ignores edits. Streamed with an empty
// 'Oper' layer; the archiver's creator makes one without operand. Main thread.
class vl_COperandNugget : public qel_CTextNugget, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Oper");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    // No operand, static until given an edit state.
    vl_COperandNugget();
    // Editable (state 0) or read-only (state 1); the text is set at once.
    vl_COperandNugget(vl_COperand* operand, bool editable);
    ~vl_COperandNugget() override;

    qel_FourCC GetArchiveID() const override { return kClassID; }
    vl_COperand* GetOperand() const { return mOperand; }
    const qel_CSimplePropertyList& GetFormat() const { return *mFormat; }

    // Run 0 is the value; for a number with a known unit, run 0 stops before the first
    // blank and run 1 is the blank and the unit name in the units green.
    bool GetRun(int32_t index, qel_STextRun& run) const override;
    void UpdateText() override;
    // Parses the text (a number with an optional unit, a date, a true or false word, else
    // a text) and hands the cell to the operand. Nothing without an operand, nor while the
    // text is the value as shown (so adopting the nugget never rounds the value).
    void ApplyText() override;
    // A copy of the operand's value; null without an operand.
    std::unique_ptr<qel_CNuggetState> CreateState() const override;
    // The colour set by SetTextColor, else the base's.
    qel_CColor GetTextColor() const override;
    void ReceiveNotification(qel_CNotification& notification) override;

    void SetTextColor(const qel_CColor& color);
    // Sets 'BsFr' and rewrites the text.
    void SetNumberFormat(qel_FourCC notation);
    // Nothing when the digits are locked or already n; otherwise sets '#dig', rewrites the
    // text and posts 'NUcO'.
    void SetDigits(int32_t n);
    int32_t GetDigits() const;
    // Adds the properties of the list that the format lacks, rewrites the text, locks the
    // digits when the list holds any property, and posts 'NUcO'.
    void ApplyFormat(const qel_CPropertyList& properties);
    // From now on the plain missing number (a result that cannot be had yet, such as a
    // statistic before there is a table to test) shows as no text instead of its error
    // text; every other value shows as before. Rewrites the text.
    void ShowMissingAsBlank();

private:
    // The operand's value as the nugget shows it (line ends as CR); needs an operand.
    qel_CString GetValueText() const;

    vl_COperand* mOperand = nullptr;
    std::unique_ptr<qel_CSimplePropertyList> mFormat;
    qel_CColor mCustomColor;
    bool mUsesDefaultColor = true;
    bool mDigitsLocked = false;
    bool mMissingAsBlank = false;
};

// The operand's value when the state was made; Restore hands it back to the operand's
// SetValue (validated and notified). The nugget is not owned.
class vl_COperandNuggetState : public qel_CNuggetState {
public:
    vl_COperandNuggetState(const vl_COperandNugget* nugget);
    ~vl_COperandNuggetState() override;
    void Restore() override;
    void SetNugget(qel_CTextNugget* nugget) override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
