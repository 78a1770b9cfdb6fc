/*
 * Checks nuggets, small pieces of text that add affixes for display, take typed text and can be
 * archived, and the kinds that show a notifying value. For the latter, a change of the value
 * rewrites the text, Validate judges what was typed, and ApplyText carries an acceptable text back
 * to the value. Tests with choices also need the string list installed by the resource helper.
 */
#include "qel_CTextNugget.h"

#include "qel_CNotifyingValueNugget.h"
#include "qel_NuggetTestSupport.h"
#include "qel_ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(QelTextNugget, StatesAffixesAndDisplay)
{
    qel_CStaticTextNugget label("Mean");
    EXPECT_EQ(label.GetEditState(), qel_CTextNugget::kStatic);
    EXPECT_FALSE(label.AcceptsTyping());
    EXPECT_FALSE(label.IsEditable());
    EXPECT_EQ(label.GetTextColor(), qel_CColor::From8Bit(0, 0, 0));
    label.MakeEditable();
    // Making the label editable adds a space to the displayed text and turns its colour from black
    // to blue.
    EXPECT_EQ(label.GetDisplayText(), "Mean ");
    EXPECT_EQ(label.GetTextColor(), qel_CColor::From8Bit(0, 0, 255));
    label.SetModified(true);
    // A second call must not run the change again, or it could clear the modified flag set just
    // above.
    label.MakeEditable(); // already editable: nothing changes
    EXPECT_TRUE(label.IsModified());
    EXPECT_TRUE(label.IsBold());
    label.SetShown(false);
    // A hidden nugget has no display length and no runs, yet it keeps its text, which returns once
    // it is shown.
    EXPECT_EQ(label.GetDisplayLength(), 0);
    qel_STextRun run;
    EXPECT_FALSE(label.GetRun(0, run));
    label.SetShown(true);
    ASSERT_TRUE(label.GetRun(0, run));
    EXPECT_EQ(run.text, "Mean ");
    // A single run holds the whole text, so index 1 already returns false.
    EXPECT_FALSE(label.GetRun(1, run));

    qel_CEditableTextNugget field;
    EXPECT_TRUE(field.AcceptsTyping());
    EXPECT_TRUE(field.IsTabStop());
    EXPECT_FALSE(field.IsBold()); // bold only in states 0 and 1
    qel_CNewLineNugget line;
    EXPECT_EQ(line.GetText(), "\r");
}

TEST(QelTextNugget, InsertTextClampsToTheNuggetsOwnText)
{
    // Rows: start, end, the text afterwards and the caret. Display text: "[" + "abcd" + "]".
    struct Row {
        // Offsets refer to the display text: the prefix takes 0 to 1 and "abcd" takes 1 to 5. For
        // 3 to 9 the end is cut to 5, "cd" is replaced, and the caret lands after the X at 1 + 2 +
        // 1 = 4.
        int32_t start, end;
        const char* after;
        int32_t caret;
    };
    const Row rows[] = {
        {0, 0, "Xabcd", 2},   // start inside the prefix
        {3, 9, "abX", 4},     // end inside the suffix
        {2, 4, "aXd", 3},
        {5, 5, "abcdX", 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.after);
        qel_CStaticTextNugget nugget("abcd");
        nugget.SetPrefix("[");
        nugget.SetSuffix("]");
        // InsertText writes the caret position back into both arguments, so it gets copies of the
        // constant row.
        int32_t start = row.start, end = row.end;
        nugget.InsertText(start, end, "X");
        EXPECT_EQ(nugget.GetText(), row.after);
        EXPECT_EQ(start, row.caret);
        EXPECT_EQ(end, row.caret);
        EXPECT_TRUE(nugget.IsModified());
    }
    // Offsets count characters, not bytes.
    qel_CStaticTextNugget accented("élan");
    // In UTF-8 "é" takes two bytes, so byte offsets 1 to 2 would cut it in half. Counted in
    // characters, the range covers the "l".
    int32_t start = 1, end = 2;
    accented.InsertText(start, end, "ü");
    EXPECT_EQ(accented.GetText(), "éüan");
    EXPECT_EQ(accented.GetDisplayLength(), 4);
}

TEST(QelTextNugget, TabWidths)
{
    qel_CTabNugget tab;
    EXPECT_EQ(tab.GetText(), "    ");
    // The text is rebuilt at once as that many spaces. A negative width is stored as 0, which
    // gives an empty text.
    tab.SetWidth(2);
    EXPECT_EQ(tab.GetText(), "  ");
    tab.SetWidth(-3);
    EXPECT_EQ(tab.GetWidth(), 0);
    EXPECT_EQ(tab.GetText(), "");
}

TEST(QelNuggetArchiver, RegistersOnceAndFallsBackToStaticText)
{
    qel_RegisterCoreClasses();
    qel_RegisterNuggetClasses();
    qel_CNuggetArchiver& archiver = qel_CNuggetArchiver::Instance();
    // The id is already taken by the registration above, so this factory is ignored and the next
    // check still gets a tab nugget.
    archiver.Register(qel_CTabNugget::kClassID, [](const void*) -> std::unique_ptr<qel_CTextNugget> {
        return std::make_unique<qel_CNewLineNugget>();
    });
    EXPECT_NE(dynamic_cast<qel_CTabNugget*>(archiver.CreateObject(qel_CTabNugget::kClassID).get()), nullptr);

    // A tab nugget of width 7: the archive id, then the layers 'TxNg' (empty) and 'TbNg'.
    qel_CTabNugget tab;
    tab.SetWidth(7);
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    archiver.WriteObject(out, tab);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    // After the archive id comes the number of layers, here 2; each layer then gives its id, a
    // two-byte length and its data. The width 7 fills the four bytes of the last layer.
    EXPECT_EQ(bytes, qel_HexBytes("'TbNg' 00 00 00 02 'TxNg' 00 00 'TbNg' 00 04 00 00 00 07"));
    qel_CInterchangeDataSink in(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(in, true);
    auto read = archiver.ReadObject(stream);
    auto* readTab = dynamic_cast<qel_CTabNugget*>(read.get());
    ASSERT_NE(readTab, nullptr);
    EXPECT_EQ(readTab->GetWidth(), 7);
    // The stream carries the width but no text, because the 'TxNg' layer is empty. UpdateText
    // builds the seven spaces from the width that was read.
    readTab->UpdateText();
    EXPECT_EQ(readTab->GetText(), "       ");

    // An unknown id becomes an empty static text nugget.
    const qel_Bytes unknown = qel_HexBytes("'Zzzz' 00 00 00 01 'Zzzz' 00 02 41 42");
    qel_CInterchangeDataSink unknownSink(unknown.data(), static_cast<int32_t>(unknown.size()));
    qel_CReadStream unknownStream(unknownSink, true);
    auto fallback = archiver.ReadObject(unknownStream);
    ASSERT_NE(dynamic_cast<qel_CStaticTextNugget*>(fallback.get()), nullptr);
    // The two data bytes of the unknown layer do not end up in the text.
    EXPECT_EQ(fallback->GetText(), "");
}

TEST(QelNotifyingNuggets, ShowValuesAndFollowTheirChanges)
{
    qel_LNotifyingValue<double> value(qel_FourChar("Vchg"), M_PI);
    // The second argument chooses between the editable and the read-only state, as the integer
    // nugget below shows with false.
    qel_CNotifyingRealNugget nugget(&value, true);
    CCodeRecorder recorder;
    recorder.Watch(&nugget, {kNuggetValueChanged, kNuggetDisplayChanged});
    // Reals show five significant digits here: 3.1416 and 2.5000, and 0.50000 in the range test
    // below.
    EXPECT_EQ(nugget.GetText(), "3.1416");
    EXPECT_EQ(nugget.GetEditState(), qel_CTextNugget::kEditableValue);
    // An untouched nugget never writes its rounded text back.
    nugget.ApplyText();
    EXPECT_EQ(value.Get(), M_PI);
    value.Set(2.5);
    EXPECT_EQ(nugget.GetText(), "2.5000");
    // One change of the value sends exactly these two codes, in this order; the ApplyText call
    // before it sent neither.
    EXPECT_EQ(recorder.codes, (std::vector<uint32_t>{kNuggetValueChanged, kNuggetDisplayChanged}));

    qel_LNotifyingValue<int32_t> count(qel_FourChar("Cchg"), 12);
    qel_CNotifyingLongNugget integer(&count, false);
    EXPECT_EQ(integer.GetText(), "12");
    EXPECT_EQ(integer.GetEditState(), qel_CTextNugget::kReadOnlyValue);

    qel_LNotifyingValue<qel_CString> name(qel_FourChar("Nchg"), "height");
    qel_CNotifyingStringNugget string(&name, true);
    EXPECT_EQ(string.GetText(), "height");
}

TEST(QelNotifyingNuggets, RefuseTextsThatAreNotValues)
{
    // Rows: the nugget (made by the row), the typed text, whether it validates, the message.
    CChoiceResources resources;
    qel_LNotifyingValue<double> real(qel_FourChar("Vchg"), 1.5);
    qel_LNotifyingValue<int32_t> integer(qel_FourChar("Ichg"), 4);
    qel_LNotifyingValue<int32_t> choice(qel_FourChar("Chch"), 1);
    qel_CNotifyingRealNugget realNugget(&real, true);
    qel_CNotifyingLongNugget longNugget(&integer, true);
    // The 1 and 3 are the first and last list items on offer, which leaves out "none" at item 0.
    // The value counts from the first of them, so value 1 shows item 1 + 1 = 2, "Median", and
    // typing "Mode", item 3, stores 2.
    qel_CNotifyingChoiceNugget choiceNugget(&choice, true, CChoiceResources::kList, 1, 3);
    EXPECT_EQ(choiceNugget.GetText(), "Median");
    struct Row {
        qel_CTextNugget* nugget;
        const char* typed;
        const char* message;
    };
    const Row rows[] = {
        {&realNugget, "abc", "\"abc\" is not a number."},
        {&realNugget, "", "\"\" is not a number."},
        {&longNugget, "4.5", "\"4.5\" is not a whole number."},
        {&choiceNugget, "Average", "\"Average\" is not one of the choices."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        row.nugget->SetText(row.typed);
        // Set by hand as after typing, since an untouched nugget does not write back and the
        // ApplyText call below would then prove nothing.
        row.nugget->SetModified(true);
        qel_CString message;
        EXPECT_FALSE(row.nugget->Validate(message));
        EXPECT_EQ(message, row.message);
        // Called in spite of the failed validation: ApplyText has to leave the value alone by
        // itself.
        row.nugget->ApplyText();
    }
    // Nothing was stored in place of the refused texts.
    EXPECT_EQ(real.Get(), 1.5);
    EXPECT_EQ(integer.Get(), 4);
    EXPECT_EQ(choice.Get(), 1);
    choiceNugget.SetText("Mode");
    choiceNugget.ApplyText();
    EXPECT_EQ(choice.Get(), 2);
    std::vector<qel_CString> choices;
    choiceNugget.GetChoices(choices);
    EXPECT_EQ(choices, (std::vector<qel_CString>{"Mean", "Median", "Mode"}));
}

TEST(QelNotifyingNuggets, RangeNuggetShowsTheOutOfRangeTextAtItsBounds)
{
    qel_LNotifyingValue<double> value(qel_FourChar("Vchg"), 0.5);
    // Each bound, 0 and 1, is followed by a flag of its own. With both flags true the bounds
    // themselves count as outside, so only values strictly between them appear as numbers.
    qel_CNotifyingRealInRangeNugget nugget(&value, false, 0, true, 1, true, "out of range");
    EXPECT_EQ(nugget.GetText(), "0.50000");
    value.Set(1);
    EXPECT_EQ(nugget.GetText(), "out of range");
    value.Set(0);
    EXPECT_EQ(nugget.GetText(), "out of range");
}

TEST(QelNotifyingNuggets, ADestroyedValueLeavesTheLastText)
{
    auto value = std::make_unique<qel_LNotifyingValue<double>>(qel_FourChar("Vchg"), 7);
    qel_CNotifyingRealNugget nugget(value.get(), true);
    EXPECT_NE(nugget.CreateState(), nullptr);
    // The value goes first while the nugget lives on. The nugget then reports a null value and
    // creates no state, but keeps its last text.
    value.reset();
    EXPECT_EQ(nugget.GetValue(), nullptr);
    EXPECT_EQ(nugget.GetText(), "7.0000");
    EXPECT_EQ(nugget.CreateState(), nullptr);
    nugget.SetText("8");
    nugget.SetModified(true);
    nugget.ApplyText(); // ignored
}

} // namespace
