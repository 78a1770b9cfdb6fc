#include "vl_CFormulaEditWindow.h"

#include "qel_CTextResource.h"
#include "vl_CFormula.h"

#include <cctype>
#include <string>

namespace {

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

constexpr char kCaretOut = '\x0b';
constexpr std::string_view kRootSign = "\u221A";

// Turns a formula written on one line into the engine's keystrokes. The engine keeps typing
// into an exponent, a denominator or a root until told to leave it, so each of them is left
// after the one operand that follows it; the arguments of an if are its boxes.
class CKeystrokeWriter {
public:
    explicit CKeystrokeWriter(std::string_view text) : mText(text) {}

    std::string Run()
    {
        Sequence(false, '\0');
        // Whatever is left (an unmatched closing parenthesis) goes as typed: the engine
        // decides what it makes of it.
        mOut.append(mText.substr(mAt));
        return mOut;
    }

private:
    bool AtEnd() const { return mAt >= mText.size(); }
    char Peek() const { return AtEnd() ? '\0' : mText[mAt]; }
    bool AtRoot() const { return mText.substr(mAt, kRootSign.size()) == kRootSign; }
    static bool IsNameByte(char c)
    {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) != 0 || c == '_' || c == '.' || u >= 0x80;
    }

    void CopyString()
    {
        mOut += mText[mAt++];
        while (!AtEnd() && mText[mAt] != '"')
            mOut += mText[mAt++];
        if (!AtEnd())
            mOut += mText[mAt++];
    }
    void CopyName()
    {
        while (!AtEnd() && IsNameByte(mText[mAt]) && !AtRoot())
            mOut += mText[mAt++];
    }
    // A parenthesised group, with its closing parenthesis when there is one.
    void Group()
    {
        mOut += mText[mAt++];
        Sequence(true, '\0');
        if (Peek() == ')')
            mOut += mText[mAt++];
    }
    // The arguments of an if, each its own box.
    void IfArguments()
    {
        mOut += mText[mAt++];
        const char separator = TopLevelHas(';') ? ';' : ',';
        for (;;) {
            Sequence(true, separator);
            if (Peek() != separator)
                break;
            ++mAt;
            mOut += '\t';
            while (Peek() == ' ')
                ++mAt;
        }
        if (Peek() == ')')
            mOut += mText[mAt++];
    }
    bool TopLevelHas(char wanted) const
    {
        int depth = 0;
        bool quoted = false;
        for (size_t i = mAt + 1; i < mText.size(); ++i) {
            const char c = mText[i];
            if (c == '"')
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (c == '(')
                ++depth;
            else if (c == ')' && depth-- == 0)
                return false;
            else if (c == wanted && depth == 0)
                return true;
        }
        return false;
    }
    // The one operand an exponent, a denominator or a root takes: a sign, then a group, a
    // text, a root or a name or number with its call, its factorials and its own powers.
    void Operand()
    {
        while (Peek() == ' ')
            mOut += mText[mAt++];
        while (Peek() == '-' || Peek() == '+')
            mOut += mText[mAt++];
        if (Peek() == '(') {
            Group();
        } else if (Peek() == '"') {
            CopyString();
        } else if (AtRoot()) {
            Enclosing(kRootSign.size());
            return;
        } else {
            CopyName();
            if (Peek() == '(')
                Group();
        }
        while (Peek() == '!')
            mOut += mText[mAt++];
        if (Peek() == '^')
            Enclosing(1);
    }
    // An exponent, denominator or root sign, its operand, and the caret moved out.
    void Enclosing(size_t signLength)
    {
        mOut.append(mText.substr(mAt, signLength));
        mAt += signLength;
        Operand();
        mOut += kCaretOut;
    }
    // Until the end, an unmatched closing parenthesis (inside a group) or a separator at
    // this level.
    void Sequence(bool inGroup, char separator)
    {
        while (!AtEnd()) {
            const char c = mText[mAt];
            if ((inGroup && c == ')') || (separator != '\0' && c == separator))
                return;
            if (!inGroup && c == ')')
                return;
            if (c == '"') {
                CopyString();
            } else if (c == '(') {
                Group();
            } else if (c == '^' || c == '/') {
                Enclosing(1);
            } else if (AtRoot()) {
                Enclosing(kRootSign.size());
            } else if (IsNameByte(c)) {
                const size_t start = mAt;
                CopyName();
                if (mText.substr(start, mAt - start) == "if" && Peek() == '(')
                    IfArguments();
            } else {
                mOut += mText[mAt++];
            }
        }
    }

    std::string_view mText;
    size_t mAt = 0;
    std::string mOut;
};

} // namespace

vl_CFormulaEditWindow::vl_CFormulaEditWindow(const vl_CFormula& formula, const qel_CString& title,
                                             const qel_CString& prompt, CFormulaValidator* validator, bool applyCloses)
    : mFormula(std::make_unique<vl_CFormula>(formula)), mTitle(title), mPrompt(prompt), mValidator(validator),
      mApplyCloses(applyCloses)
{
    // The edited version is nobody's formula yet: it must not tell the names it uses that
    // they have a new dependant at every key press.
    mFormula->SetTrackDependencies(false);
}

vl_CFormulaEditWindow::~vl_CFormulaEditWindow() = default;

qel_CString vl_CFormulaEditWindow::GetFormulaText() const
{
    return mFormula->GetShownText();
}

std::string vl_CFormulaEditWindow::KeystrokesOf(std::string_view written)
{
    return CKeystrokeWriter(written).Run();
}

bool vl_CFormulaEditWindow::SetFormulaText(std::string_view text, qel_CString& message)
{
    if (IsBlank(text)) {
        mFormula->MakeEmpty();
        return true;
    }
    // What the field showed, untouched: the formula stays exactly as it is (the shown form
    // does not always type back into the same tree).
    if (!mFormula->IsEmpty() && text == std::string(mFormula->GetShownText()))
        return true;
    // Read into a scratch copy first, so that a text that does not read leaves the edited
    // version as it was.
    vl_CFormula scratch(*mFormula);
    scratch.SetTrackDependencies(false);
    if (!ReadOneLine(scratch, text, message))
        return false;
    *mFormula = scratch;
    mFormula->SetTrackDependencies(false);
    return true;
}

bool vl_CFormulaEditWindow::ReadOneLine(vl_CFormula& formula, std::string_view text, qel_CString& message)
{
    formula.SetText(text);
    // Typing keeps what it can: "x*(2+" types into a product whose sum waits for an
    // operand, which would evaluate to an error in every case.
    if ((formula.HasUnreadText() && formula.TypeText(KeystrokesOf(text)) != 0) || formula.HasEmptyOperand()) {
        message = qel_CTextResource(kUnreadableText).GetText();
        return false;
    }
    return true;
}

bool vl_CFormulaEditWindow::Validate(qel_CString& message)
{
    message.clear();
    return mValidator == nullptr || mValidator->Validate(*mFormula, message);
}

bool vl_CFormulaEditWindow::DoApply(qel_CString& message)
{
    if (mOutcome != EOutcome::kOpen)
        return true;
    if (mApplyCloses)
        return DoOK(message);
    if (!Validate(message))
        return false;
    Notify(kAppliedCode);
    return true;
}

bool vl_CFormulaEditWindow::DoOK(qel_CString& message)
{
    if (mOutcome != EOutcome::kOpen)
        return true;
    if (!Validate(message))
        return false;
    Notify(kAppliedCode);
    mOutcome = EOutcome::kAccepted;
    return true;
}

void vl_CFormulaEditWindow::DoCancel()
{
    if (mOutcome != EOutcome::kOpen)
        return;
    mOutcome = EOutcome::kCancelled;
    Notify(kCancelledCode);
}

bool vl_CFormulaEditWindow::Finish(vl_CFormula& formula) const
{
    if (mOutcome != EOutcome::kAccepted)
        return false;
    formula = *mFormula;
    return true;
}
