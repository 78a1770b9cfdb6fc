#include "qel_UAlerts.h"

#include "ViewTestSupport.h"
#include "qel_CResourceFile.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Records every standard alert and answers `answer`.
class CStandardAlertRecorder : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind, const qel_CString& text) override { plain.push_back(text); }
    bool ShowStandardAlert(const qel_SAlertRequest& request) override
    {
        requests.push_back(request);
        return answer;
    }

    bool answer = true;
    std::vector<qel_CString> plain;
    std::vector<qel_SAlertRequest> requests;

private:
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

// Records plain alerts only: the base's standard alert stands in.
class CPlainAlertRecorder : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind kind, const qel_CString& text) override
    {
        kinds.push_back(kind);
        texts.push_back(text);
    }

    std::vector<qel_EAlertKind> kinds;
    std::vector<qel_CString> texts;

private:
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

constexpr std::array<std::string_view, 3> kAlertList = {"&Save changes? The document will be closed.", "",
                                                        "Do you want to go on?"};
constexpr std::array<qel_SStringListTable, 1> kLists = {{{500, kAlertList}}};
constexpr std::array<qel_STextResourceTable, 1> kTexts = {{{9001, "Import failed! The file is empty."}}};

} // namespace

// Splitting at the first sentence: two sentences; "!" as the end; the decimal point and
// other punctuation; a sentence end followed only by white space; an end among the last
// two bytes; white space around the explanation; line breaks as white space; a text that
// is empty or one byte; UTF-8 around the split.
TEST(QelAlerts, SplitsAtTheFirstSentenceEnd)
{
    struct SRow {
        const char* name;
        const char* text;
        const char* message;
        const char* explanation;
    };
    const SRow rows[] = {
        {"two sentences", "The file is locked. Open a copy.", "The file is locked.", "Open a copy."},
        {"three sentences", "One. Two. Three.", "One.", "Two. Three."},
        {"exclamation", "Stop! Really.", "Stop!", "Really."},
        {"decimal point", "The value 2.5 is too large", "The value 2.5 is too large", ""},
        {"decimal point then sentence", "Use 2.5 cm. Or less.", "Use 2.5 cm.", "Or less."},
        {"question mark does not split", "Why? Because.", "Why? Because.", ""},
        {"colon does not split", "Error: bad. x", "Error: bad.", "x"},
        {"only white space after", "Done.   ", "Done.   ", ""},
        {"white space then a later sentence", "Done.  \t Next one. Last", "Done.", "Next one. Last"},
        {"end among the last two bytes", "Hello. ", "Hello. ", ""},
        {"end at the very end", "Hello.", "Hello.", ""},
        {"short rest", "Hello. x", "Hello.", "x"},
        {"trimmed both ends", "Stop.   why not  \n", "Stop.", "why not"},
        {"line break", "An unknown error occurred!\nError Code: 0", "An unknown error occurred!", "Error Code: 0"},
        {"no space after stop", "a.b. c", "a.b.", "c"},
        {"empty", "", "", ""},
        {"one byte", ".", ".", ""},
        {"utf-8", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC. \xC3\xBC" "ber", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC.",
         "\xC3\xBC" "ber"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_UAlerts::SSplitText split = qel_UAlerts::SplitAlertText(row.text);
        EXPECT_EQ(split.message, row.message);
        EXPECT_EQ(split.explanation, row.explanation);
    }
}

// Cutting keeps whole characters: ASCII at the limit, a two-, three- and four-byte
// character across it, an ill-formed byte (a character of its own), a limit of 0.
TEST(QelAlerts, CutsOnlyBetweenCharacters)
{
    struct SRow {
        const char* name;
        std::string text;
        size_t maxBytes;
        std::string expected;
    };
    const SRow rows[] = {
        {"fits", "abc", 3, "abc"},
        {"ascii", "abcd", 3, "abc"},
        {"two-byte across", "ab\xC3\xA9", 3, "ab"},
        {"two-byte fits", "ab\xC3\xA9z", 4, "ab\xC3\xA9"},
        {"three-byte across", "a\xE2\x82\xAC", 3, "a"},
        {"four-byte across", "\xF0\x9F\x98\x80x", 3, ""},
        {"ill-formed byte", "ab\x80\x80", 3, "ab\x80"},
        {"zero", "abc", 0, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(qel_UAlerts::CutAtCharBoundary(row.text, row.maxBytes), row.expected);
    }
}

// A message or explanation longer than 255 bytes is cut at 255 bytes, or just before when
// byte 255 is inside a character; the text itself stays whole.
TEST(QelAlerts, CutsLongMessagesAndExplanations)
{
    const std::string longMessage = std::string(254, 'm') + "\xC3\xA9" + "mm.";
    const std::string longExplanation = std::string(300, 'e');
    const std::string text = longMessage + " " + longExplanation;
    const qel_SAlertRequest request = qel_UAlerts::MakeAlertRequest(qel_EAlertKind::kStop, text, false);
    EXPECT_EQ(request.message, std::string(254, 'm'));
    EXPECT_EQ(request.explanation, std::string(255, 'e'));
    EXPECT_EQ(request.text, text);
    EXPECT_EQ(request.kind, qel_EAlertKind::kStop);
}

// The alert functions pass kind, split text and buttons to the presenter and answer what
// it answers.
TEST(QelAlerts, ShowsStandardAlertsThroughThePresenter)
{
    CStandardAlertRecorder recorder;
    qel_UAlerts::ShowStopAlert("Bad file. It is empty.");
    qel_UAlerts::ShowNoteAlert("Done.");
    recorder.answer = false;
    EXPECT_FALSE(qel_UAlerts::AskOkCancel("Delete? All cases go."));
    recorder.answer = true;
    EXPECT_TRUE(qel_UAlerts::CautionAlert("Save? Yes or no.", true));
    ASSERT_EQ(recorder.requests.size(), 4u);
    EXPECT_TRUE(recorder.plain.empty());

    const qel_SAlertRequest& stop = recorder.requests[0];
    EXPECT_EQ(stop.kind, qel_EAlertKind::kStop);
    EXPECT_EQ(stop.message, "Bad file.");
    EXPECT_EQ(stop.explanation, "It is empty.");
    EXPECT_FALSE(stop.yesNo);
    EXPECT_EQ(recorder.requests[1].kind, qel_EAlertKind::kNote);
    EXPECT_EQ(recorder.requests[1].explanation, "");
    EXPECT_EQ(recorder.requests[2].kind, qel_EAlertKind::kCaution);
    EXPECT_FALSE(recorder.requests[2].yesNo);
    EXPECT_EQ(recorder.requests[3].kind, qel_EAlertKind::kCaution);
    EXPECT_TRUE(recorder.requests[3].yesNo);
}

// A presenter without its own standard alerts shows the unsplit text; it answers true
// where OK is the only button and false to a question it cannot ask.
TEST(QelAlerts, PlainPresenterShowsTheWholeTextAndDoesNotAgreeToQuestions)
{
    CPlainAlertRecorder recorder;
    qel_UAlerts::ShowStopAlert("Bad file. It is empty.");
    EXPECT_TRUE(qel_UAlerts::ShowStandardAlert(qel_EAlertKind::kNote, "Done. Really."));
    EXPECT_FALSE(qel_UAlerts::AskOkCancel("Delete? All cases go."));
    EXPECT_EQ(recorder.texts,
              (std::vector<qel_CString>{"Bad file. It is empty.", "Done. Really.", "Delete? All cases go."}));
    EXPECT_EQ(recorder.kinds,
              (std::vector<qel_EAlertKind>{qel_EAlertKind::kStop, qel_EAlertKind::kNote, qel_EAlertKind::kCaution}));
}

// Texts from string lists and text resources; a missing item is an error; the mnemonic
// marks come out of a list item.
TEST(QelAlerts, TakesTextsFromListsAndResources)
{
    const qel_CResourceFile file(kLists, kTexts);
    const qel_CResourceFile* previous = qel_CResourceFile::Install(&file);
    CStandardAlertRecorder recorder;
    recorder.answer = false;
    qel_UAlerts::ShowNoteAlertFromList(500, 0);
    EXPECT_FALSE(qel_UAlerts::AskOkCancelFromList(500, 2));
    qel_UAlerts::ShowStopAlertFromResource(9001);
    qel_UAlerts::ShowNoteAlertFromResource(9001);
    EXPECT_EQ(qel_UAlerts::GetStringWithoutAmpersands(500, 0), "Save changes? The document will be closed.");
    QEL_EXPECT_THROW_MSG(qel_UAlerts::ShowNoteAlertFromList(500, 1), qel_XPlatformError, "");
    qel_CResourceFile::Install(previous);

    ASSERT_EQ(recorder.requests.size(), 4u);
    EXPECT_EQ(recorder.requests[0].message, "&Save changes? The document will be closed.");
    EXPECT_EQ(recorder.requests[1].kind, qel_EAlertKind::kCaution);
    EXPECT_EQ(recorder.requests[1].text, "Do you want to go on?");
    EXPECT_EQ(recorder.requests[2].kind, qel_EAlertKind::kStop);
    EXPECT_EQ(recorder.requests[2].message, "Import failed!");
    EXPECT_EQ(recorder.requests[2].explanation, "The file is empty.");
    EXPECT_EQ(recorder.requests[3].kind, qel_EAlertKind::kNote);
}

namespace {

// A user who answers the text entry with `typed` (OK) or cancels, and closes message boxes
// with OK or Cancel; records what it was shown.
class CTextEntryUser : public CPlainAlertRecorder {
public:
    bool AskForText(const qel_CString& prompt, qel_CString& text, int32_t maxBytes) override
    {
        prompts.push_back(prompt);
        shownTexts.push_back(text);
        limits.push_back(maxBytes);
        text = typed;
        return pressOK;
    }
    bool RunMessageDialog(const qel_CString& text) override
    {
        messages.push_back(text);
        return pressOK;
    }

    qel_CString typed;
    bool pressOK = true;
    std::vector<qel_CString> prompts;
    std::vector<qel_CString> shownTexts;
    std::vector<int32_t> limits;
    std::vector<qel_CString> messages;
};

} // namespace

// OK gives what was typed, cut to the limit between characters even when the presenter let
// more through; Cancel leaves the text alone; a negative limit is 0.
TEST(QelAlerts, AsksForTextWithinTheLimit)
{
    struct SRow {
        const char* name;
        const char* typed;
        int32_t maxBytes;
        bool pressOK;
        bool answer;
        const char* result;
        int32_t limitShown;
    };
    const SRow rows[] = {
        {"fits", "Heights", 31, true, true, "Heights", 31},
        {"exactly the limit", "abcd", 4, true, true, "abcd", 4},
        {"one past the limit", "abcde", 4, true, true, "abcd", 4},
        {"cut before a two-byte character", "ab\xC3\xA9", 3, true, true, "ab", 3},
        {"negative limit", "abc", -5, true, true, "", 0},
        {"cancel", "typed anyway", 31, false, false, "old name", 31},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CTextEntryUser user;
        user.typed = row.typed;
        user.pressOK = row.pressOK;
        qel_CString text("old name");
        EXPECT_EQ(qel_UAlerts::AskForText("Name of the new attribute", text, row.maxBytes), row.answer);
        EXPECT_EQ(text, row.result);
        EXPECT_EQ(user.prompts, (std::vector<qel_CString>{"Name of the new attribute"}));
        EXPECT_EQ(user.shownTexts, (std::vector<qel_CString>{"old name"}));
        EXPECT_EQ(user.limits, (std::vector<int32_t>{row.limitShown}));
    }
}

TEST(QelAlerts, AsksForTextWithAPromptFromAList)
{
    const qel_CResourceFile file(kLists, kTexts);
    const qel_CResourceFile* previous = qel_CResourceFile::Install(&file);
    CTextEntryUser user;
    user.typed = "yes";
    qel_CString text;
    EXPECT_TRUE(qel_UAlerts::AskForTextFromList(500, 2, text, 10));
    EXPECT_EQ(text, "yes");
    QEL_EXPECT_THROW_MSG(qel_UAlerts::AskForTextFromList(500, 1, text, 10), qel_XPlatformError, "");
    qel_CResourceFile::Install(previous);
    EXPECT_EQ(user.prompts, (std::vector<qel_CString>{"Do you want to go on?"}));
}

// A presenter that cannot ask gets no answer; its message box is a note that was delivered.
TEST(QelAlerts, PlainPresenterCancelsTextEntryAndShowsMessagesAsNotes)
{
    CPlainAlertRecorder recorder;
    qel_CString text("kept");
    EXPECT_FALSE(qel_UAlerts::AskForText("Name?", text, 31));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(qel_UAlerts::RunMessageDialog("This system lacks a service the program needs."));
    EXPECT_EQ(recorder.texts, (std::vector<qel_CString>{"This system lacks a service the program needs."}));
    EXPECT_EQ(recorder.kinds, (std::vector<qel_EAlertKind>{qel_EAlertKind::kNote}));

    CTextEntryUser user;
    user.pressOK = false;
    EXPECT_FALSE(qel_UAlerts::RunMessageDialog("Quit?"));
    EXPECT_EQ(user.messages, (std::vector<qel_CString>{"Quit?"}));
}

namespace {

// Names `named` as the alert parent of `from` (null: of no window), and none otherwise.
class CTestParentSource : public qel_MAlertParentSource {
public:
    qel_CHostWindow* GetAlertParent(qel_CHostWindow* window) override
    {
        asked.push_back(window);
        return window == from ? named : nullptr;
    }

    qel_CHostWindow* from = nullptr;
    qel_CHostWindow* named = nullptr;
    std::vector<qel_CHostWindow*> asked;

private:
    qel_StInstalled<qel_MAlertParentSource> mInstalled{this};
};

// Records the window each entry and message box belongs to.
class CWindowedUser : public CTextEntryUser {
public:
    bool AskForTextInWindow(qel_CHostWindow* parent, const qel_CString& prompt, qel_CString& text,
                            int32_t maxBytes) override
    {
        parents.push_back(parent);
        return AskForText(prompt, text, maxBytes);
    }
    bool RunMessageDialogInWindow(qel_CHostWindow* parent, const qel_CString& text) override
    {
        parents.push_back(parent);
        return RunMessageDialog(text);
    }

    std::vector<qel_CHostWindow*> parents;
};

} // namespace

// The parent of an alert for a window: the window the source names for it, else the
// window itself; alerts for no window take the one the source names for none (the front
// document window), else none.
TEST(QelAlerts, AlertsBelongToTheWindowTheSourceNames)
{
    CTestWindow component(10, 10);
    CTestWindow document(10, 10);
    CTestWindow other(10, 10);
    struct SRow {
        const char* name;
        qel_CHostWindow* from;
        qel_CHostWindow* named;
        qel_CHostWindow* window;
        qel_CHostWindow* parent;
    };
    const SRow rows[] = {
        {"component window inside a document", &component, &document, &component, &document},
        {"window the source names none for", &component, &document, &other, &other},
        {"no window, a document in front", nullptr, &document, nullptr, &document},
        {"no window, no document in front", &component, &document, nullptr, nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CTestParentSource source;
        source.from = row.from;
        source.named = row.named;
        EXPECT_EQ(qel_UAlerts::GetAlertParentWindow(row.window), row.parent);

        CStandardAlertRecorder recorder;
        qel_UAlerts::StopAlertInWindow(row.window, "Stop.");
        qel_UAlerts::NoteAlertInWindow(row.window, "Note.");
        EXPECT_TRUE(qel_UAlerts::CautionAlertInWindow(row.window, "Delete it! It cannot be undone.", true));
        if (row.window == nullptr) {
            qel_UAlerts::ShowStopAlert("Stop.");
            qel_UAlerts::ShowNoteAlert("Note.");
            EXPECT_TRUE(qel_UAlerts::AskOkCancel("Sure?"));
        }
        ASSERT_EQ(recorder.requests.size(), row.window == nullptr ? 6u : 3u);
        const qel_EAlertKind kinds[] = {qel_EAlertKind::kStop, qel_EAlertKind::kNote, qel_EAlertKind::kCaution};
        for (size_t i = 0; i < recorder.requests.size(); ++i) {
            EXPECT_EQ(recorder.requests[i].parent, row.parent);
            EXPECT_EQ(recorder.requests[i].kind, kinds[i % 3]);
        }
        EXPECT_EQ(recorder.requests[2].message, "Delete it!");
        EXPECT_EQ(recorder.requests[2].explanation, "It cannot be undone.");
        EXPECT_TRUE(recorder.requests[2].yesNo);
    }
    // Without a source no window is named: an alert belongs to the window it is for.
    EXPECT_EQ(qel_UAlerts::GetAlertParentWindow(&component), &component);
    EXPECT_EQ(qel_UAlerts::GetAlertParentWindow(nullptr), nullptr);
}

// The text entry from a list and the entry and message box for no window take the alert
// parent; an entry or message box for a given window belongs to that window as given.
TEST(QelAlerts, EntriesAndMessageBoxesBelongToTheirWindows)
{
    const qel_CResourceFile file(kLists, kTexts);
    const qel_CResourceFile* previous = qel_CResourceFile::Install(&file);
    CTestWindow component(10, 10);
    CTestWindow document(10, 10);
    CTestParentSource source;
    source.from = &component;
    source.named = &document;
    CWindowedUser user;
    user.typed = "yes";
    qel_CString text;
    EXPECT_TRUE(qel_UAlerts::AskForTextFromList(&component, 500, 2, text, 10));
    EXPECT_TRUE(qel_UAlerts::AskForText(&component, "Name?", text, 10));
    EXPECT_TRUE(qel_UAlerts::RunMessageDialog(&component, "Quit?"));
    source.from = nullptr;
    EXPECT_TRUE(qel_UAlerts::AskForText("Name?", text, 10));
    EXPECT_TRUE(qel_UAlerts::RunMessageDialog("Quit?"));
    EXPECT_TRUE(qel_UAlerts::AskForTextFromList(500, 2, text, 10));
    qel_CResourceFile::Install(previous);
    EXPECT_EQ(user.parents,
              (std::vector<qel_CHostWindow*>{&document, &component, &component, &document, &document, &document}));
    EXPECT_EQ(user.prompts, (std::vector<qel_CString>{"Do you want to go on?", "Name?", "Name?", "Do you want to go on?"}));
    EXPECT_EQ(user.messages, (std::vector<qel_CString>{"Quit?", "Quit?"}));
}
