// The one-line dialog the program uses when no dialog of its own is installed: the alert
// presenter's text entry, its answer cut to the characters allowed.
#include "vl_MOneLineTextDialog.h"

#include "qel_UAlerts.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Answers a text entry with the given text, or cancels without one; records the question.
class CTypingPresenter : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& /*text*/) override {}
    bool AskForText(const qel_CString& prompt, qel_CString& text, int32_t maxBytes) override
    {
        asked = std::string(prompt) + " [" + std::string(text) + "] " + std::to_string(maxBytes);
        if (!typed)
            return false;
        text = *typed;
        return true;
    }

    std::optional<std::string> typed;
    std::string asked;

private:
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

} // namespace

// Each row types an answer (or cancels) into an entry of at most maxChars characters.
TEST(VlOneLineTextDialog, AsksThroughTheTextEntryAndKeepsToTheCharacters)
{
    struct Row {
        const char* name;
        std::optional<std::string> typed;
        int32_t maxChars;
        bool confirmed;
        std::string result;
    };
    const Row rows[] = {
        {"a short name", "Heights", 255, true, "Heights"},
        {"cut to the characters allowed", "Heights", 3, true, "Hei"},
        {"characters, not bytes", "Gr\xC3\xB6\xC3\x9F" "e", 3, true, "Gr\xC3\xB6"},
        {"exactly the limit", "Gr\xC3\xB6\xC3\x9F" "e", 5, true, "Gr\xC3\xB6\xC3\x9F" "e"},
        {"cancelled keeps the text", std::nullopt, 255, false, "Old"},
        {"a negative limit allows nothing", "Heights", -1, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTypingPresenter presenter;
        presenter.typed = row.typed;
        qel_CString text = "Old";
        EXPECT_EQ(vl_MOneLineTextDialog::Get().Ask(nullptr, "Rename Collection", text, row.maxChars), row.confirmed);
        EXPECT_EQ(std::string(text), row.result);
        EXPECT_EQ(presenter.asked, "Rename Collection [Old] " + std::to_string(std::max(row.maxChars, 0) * 4));
    }
}

// Without a presenter that can ask, nobody answers: the dialog is cancelled.
TEST(VlOneLineTextDialog, IsCancelledWhenNobodyCanAnswer)
{
    qel_CString text = "Old";
    EXPECT_FALSE(vl_MOneLineTextDialog::Get().Ask(nullptr, "Rename Collection", text, 255));
    EXPECT_EQ(std::string(text), "Old");
}
