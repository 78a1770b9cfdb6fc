#include "vl_MOneLineTextDialog.h"

#include "qel_UAlerts.h"

namespace {

// UTF-8 takes at most four bytes a character.
constexpr int32_t kMaxBytesPerCharacter = 4;

// The text cut to at most maxChars characters (UTF-8; a stray continuation byte counts as
// part of the character before it).
qel_CString CutToCharacters(const qel_CString& text, int32_t maxChars)
{
    int32_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > maxChars)
            return qel_CString(text.substr(0, i));
    }
    return text;
}

// Without a dialog of its own the program asks through the alert presenter's text entry,
// which the platform fills (and which, with no platform, answers nobody: cancelled).
class CTextEntryDialog final : public vl_MOneLineTextDialog {
public:
    bool Ask(qel_CWindow* /*window*/, const qel_CString& prompt, qel_CString& text, int32_t maxChars) override
    {
        const int32_t limit = maxChars < 0 ? 0 : maxChars;
        qel_CString answer = text;
        if (!qel_UAlerts::AskForText(prompt, answer, limit * kMaxBytesPerCharacter))
            return false;
        text = CutToCharacters(answer, limit);
        return true;
    }
};

vl_MOneLineTextDialog* gInstalled = nullptr;

} // namespace

vl_MOneLineTextDialog& vl_MOneLineTextDialog::Get()
{
    static CTextEntryDialog entry;
    return gInstalled != nullptr ? *gInstalled : entry;
}

vl_MOneLineTextDialog* vl_MOneLineTextDialog::Install(vl_MOneLineTextDialog* dialog)
{
    vl_MOneLineTextDialog* previous = gInstalled;
    gInstalled = dialog;
    return previous;
}
