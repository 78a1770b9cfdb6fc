// vl_CFormulaEditWindow: what a formula editor window does whatever shows it: it edits a copy
// of a formula, validates each version the user offers and tells its receivers.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class vl_CFormula;

// One open editor. The platform's window (or a test's script) shows the edited formula,
// hands what the user typed to SetFormulaText and the buttons to DoApply, DoOK and DoCancel;
// everything else is decided here, so every way of showing the editor behaves alike.
//
// Owns its edited formula, a copy of the caller's; the caller's formula is not touched
// until Finish. The validator is borrowed and must outlive the window. Broadcasts 'EDac'
// (kAppliedCode) for each version that Apply or OK let through, and 'EDcn' (kCancelledCode)
// on Cancel; receivers read the version from GetFormula. Main thread only.
class vl_CFormulaEditWindow : public qel_MNotifier {
public:
    // Decides whether a version of the formula may be taken. Owned by whoever runs the
    // editor; lives at least as long as the window that asks it.
    class CFormulaValidator {
    public:
        CFormulaValidator() = default;
        virtual ~CFormulaValidator() = default;
        CFormulaValidator(const CFormulaValidator&) = delete;
        CFormulaValidator& operator=(const CFormulaValidator&) = delete;

        // True when the formula may be taken; otherwise false, with message saying why (the
        // window shows it in a stop alert and stays open).
        virtual bool Validate(vl_CFormula& formula, qel_CString& message) = 0;
    };

    static constexpr qel_FourCC kAppliedCode = qel_FourChar("EDac");
    static constexpr qel_FourCC kCancelledCode = qel_FourChar("EDcn");
    // The text shown when what was typed cannot be read as a formula.
    static constexpr int32_t kUnreadableText = 21580;

    enum class EOutcome { kOpen, kAccepted, kCancelled };

    // Copies the formula (its namespace is cloned with it). validator may be null: then
    // every version is taken. With applyCloses, Apply acts as OK.
    vl_CFormulaEditWindow(const vl_CFormula& formula, const qel_CString& title, const qel_CString& prompt,
                          CFormulaValidator* validator, bool applyCloses);
    ~vl_CFormulaEditWindow() override;

    const qel_CString& GetTitle() const { return mTitle; }
    const qel_CString& GetPrompt() const { return mPrompt; }
    bool GetApplyCloses() const { return mApplyCloses; }
    EOutcome GetOutcome() const { return mOutcome; }
    // The edited version, as the user last left it.
    vl_CFormula& GetFormula() const { return *mFormula; }

    // The edited formula as the user reads it (vl_CFormula::GetShownText; empty for an
    // empty formula): what a one-line field shows.
    qel_CString GetFormulaText() const;
    // Replaces the edited formula by the text. The text GetFormulaText gives leaves the
    // formula exactly as it is; otherwise the text is the formula text form, or a formula as
    // written on one line ("2*x", "x^2+1", "if(x>2, 1, 0)"), in which an exponent, a
    // denominator and a root take the one operand after them as usual; an empty or blank text
    // empties it. When the text reads neither way, or leaves an operand empty ("x*(2+"),
    // the formula is left as it was, message is the text of kUnreadableText and the answer
    // is false.
    bool SetFormulaText(std::string_view text, qel_CString& message);
    // The reading of SetFormulaText for any formula (a cell's editor reads typed text the
    // same way): the text form, else the text typed as written on one line. False, with
    // the message, when neither reads or an operand is left empty; the formula then holds
    // whatever was read.
    static bool ReadOneLine(vl_CFormula& formula, std::string_view text, qel_CString& message);
    // A formula written on one line as the keys that type it into the formula engine, which
    // stays in an exponent, a denominator or a root until the caret is moved out of it
    // (character 11) and moves between the boxes of an if with a tab.
    static std::string KeystrokesOf(std::string_view written);

    // Apply: asks the validator; on refusal answers false with its message and stays open.
    // Otherwise broadcasts 'EDac' (with applyCloses: does DoOK instead) and answers true.
    // Exceptions of receivers pass to the caller. Nothing (true) once the window is closed.
    bool DoApply(qel_CString& message);
    // OK: validates as DoApply; on success broadcasts 'EDac' and the window is accepted.
    bool DoOK(qel_CString& message);
    // Cancel: broadcasts 'EDcn' and the window is cancelled; nothing once it is closed.
    void DoCancel();

    // The end of a run: when the window was accepted, copies its formula into formula and
    // answers true; otherwise leaves formula alone and answers false.
    bool Finish(vl_CFormula& formula) const;

private:
    bool Validate(qel_CString& message);

    std::unique_ptr<vl_CFormula> mFormula;
    qel_CString mTitle;
    qel_CString mPrompt;
    CFormulaValidator* mValidator;
    bool mApplyCloses;
    EOutcome mOutcome = EOutcome::kOpen;
};
