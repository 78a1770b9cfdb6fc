// Keystroke scripts: typed text and commands produce the expected formula text.
#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEFormulaText.h"
#include "vl_METestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// An open expression, current for the test's duration.
class MEEditorTest : public ::testing::Test {
protected:
    // The tests use a point as decimal separator unless a derived fixture passes another one, as
    // the comma fixture below does.
    explicit MEEditorTest(char32_t decimalPoint = U'.') : env(decimalPoint) {}
    // Tests that need a fresh tree close expr and assign a newly opened expression to it, so Type,
    // Text and TearDown work on the one that is open.
    void SetUp() override { expr = MEOpenExpression(0, 0, 0, 0, 100, 400); }
    void TearDown() override
    {
        MECloseExpression(expr);
        MEClearEngineBuffers();
    }

    // Types a script: plain characters as keys; {name} as a command or key.
    void Type(const std::string& script)
    {
        // Template kinds such as kMEMatrix, kMEIf and kMESqrt go through the same dispatch as the
        // commands. The vertical arrows walk the tree: "up" moves out to the parent, "down" into a
        // child.
        static const std::map<std::string, int32_t> commands = {
            {"left", kMECmdMoveLeft}, {"right", kMECmdMoveRight}, {"up", kMECmdMoveOut},
            {"down", kMECmdMoveInto}, {"bs", kMECmdBackspace}, {"tab", kMECmdNextLeaf},
            {"stab", kMECmdPrevLeaf}, {"home", kMECmdHome}, {"end", kMECmdEnd}, {"cut", kMECmdCut},
            {"copy", kMECmdCopy}, {"paste", kMECmdPaste}, {"clear", kMECmdClear},
            {"prompt", kMECmdNextPrompt}, {"square", kMECmdSquare}, {"recip", kMECmdReciprocal},
            {"neg", kMECmdNegate}, {"sup", kMECmdSuperscript}, {"sub", kMECmdSubscript},
            {"matrix", kMEMatrix}, {"row", kMECmdAddRow}, {"col", kMECmdAddColumn},
            {"if", kMEIf}, {"sqrt", kMESqrt}, {"and", kMECmdAnd}, {"nroot", kMECmdNthRoot}};
        for (size_t i = 0; i < script.size(); ++i) {
            if (script[i] == '{') {
                // Braces are reserved for names, so a script cannot type one as a character, and
                // each "{" needs its "}".
                const size_t close = script.find('}', i);
                const std::string name = script.substr(i + 1, close - i - 1);
                // A failed ASSERT leaves Type, not the calling test, which goes on with the script
                // half typed; the name in the message shows which entry was not found.
                ASSERT_TRUE(commands.count(name)) << name;
                MEDispatchCommand(commands.at(name));
                // Leaves i on the closing brace; the loop's increment then steps to the character
                // after it.
                i = close;
            } else if (script[i] == '\x0b') {
                // A vertical tab in a script is a short form of {right}.
                MEDispatchCommand(kMECmdMoveRight);
            } else {
                // The cast keeps a byte above 127 from turning into a huge key code by sign
                // extension. A key that changes nothing must still report itself handled, for
                // instance the second separator in "3..".
                EXPECT_NE(MEHandleKey(static_cast<unsigned char>(script[i]), 0), 0) << script[i];
            }
        }
    }
    // Reads the root afresh at each call because typing replaces it: after "a" it is the name,
    // after "a+b" the sum.
    std::string Text() const { return WriteFormulaText(expr->root); }
    // Asks the engine for its current expression instead of using expr, so the selection checks
    // see what the commands act on.
    const MEExpression& E() const { return *MEGetCurrentExpression(); }

    METestEnvironment env;
    MEExpression* expr = nullptr;
};

// The "(**)" is the empty attribute block of the text font: S("x1") gives string[(**)"x1"].
std::string S(const char* name) { return std::string("string[(**)\"") + name + "\"]"; }
// A wrapper made around a name takes over the name's text font, which its text shows as an
// empty attribute block.
std::string F(const char* kind) { return std::string(kind) + "[(**)"; }
// Writes the digits twice, as value and as typed text, so it fits numbers whose value prints just
// like the digits. Cases such as num[0,"0."] are spelled out instead.
std::string N(const char* digits) { return std::string("num[") + digits + ",\"" + digits + "\"]"; }

// Each script starts from a new expression holding one prompt.
TEST_F(MEEditorTest, ScriptsBuildTheExpectedTree)
{
    // The expected text is compared whole, so attribute blocks and child order count too.
    struct Row {
        const char* name;
        const char* script;
        std::string expected;
    };
    // Whether a wrapper carries "(**)" depends on what it was made around. "x{up}{neg}" wraps the
    // name x and gets the block; in "-x" the minus exists before the name is typed, and in "2x"
    // the product is made around a number, so both stay bare. In the indexes rows the two counts
    // are superscripts, then subscripts, while the subscript child comes first: "1,1" is followed
    // by x, i, 2.
    const Row rows[] = {
        {"name characters extend a name", "abc", S("abc")},
        {"digits after a name extend it", "x1", S("x1")},
        {"sum", "a+b", F("plus") + S("a") + "," + S("b") + "]"},
        {"sum of three", "a+b+c", F("plus") + S("a") + "," + S("b") + "," + S("c") + "]"},
        {"number then name is a product", "2x", "times[" + N("2") + "," + S("x") + "]"},
        {"typed number", "123", N("123")},
        {"decimal number", "1.5", N("1.5")},
        {"separator on a prompt", ".", "num[0,\"0.\"]"},
        {"second separator ignored", "3..", "num[3,\"3.\"]"},
        {"difference", "a-b", F("plus") + S("a") + ",minus[" + S("b") + "]]"},
        {"negation", "-x", "minus[" + S("x") + "]"},
        {"power", "x^2", F("power") + S("x") + "," + N("2") + "]"},
        {"fraction", "a/b", F("over") + S("a") + "," + S("b") + "]"},
        {"product", "a*b", F("times") + S("a") + "," + S("b") + "]"},
        {"relation takes the whole sum", "a+b=", F("equal") + F("plus") + S("a") + "," + S("b") + "],prompt[]]"},
        {"relation", "x<1", F("lessthan") + S("x") + "," + N("1") + "]"},
        {"function from its name", "sin(", "sin[id[prompt[]]]"},
        {"function with argument", "sin(x)", "sin[id[" + S("x") + "]]"},
        {"registered function", "mean(x)", "customfxn\"mean\"[id[" + S("x") + "]]"},
        {"conditional from its name", "if(", "if[id[prompt[]],prompt[],prompt[]]"},
        {"parentheses then product", "(a+b)*c",
            "times[id[" + F("plus") + S("a") + "," + S("b") + "]]," + S("c") + "]"},
        {"unknown name before parenthesis", "f(x)", F("times") + S("f") + ",id[" + S("x") + "]]"},
        {"backspace empties then removes a slot", "a+x{bs}{bs}", S("a")},
        {"backspace shortens a name", "abc{bs}", S("ab")},
        {"backspace shortens a number", "123{bs}", N("12")},
        {"backspace in an empty argument deletes the function", "sin({bs}", "prompt[]"},
        {"quoted text", "\"a+b\"", "string[(**)q\"a+b\"]"},
        {"square command", "x{square}", F("power") + S("x") + "," + N("2") + "]"},
        {"negation command", "x{up}{neg}", F("minus") + S("x") + "]"},
        {"reciprocal command", "x{up}{recip}", F("over") + N("1") + "," + S("x") + "]"},
        {"superscript", "x{up}{sup}2", F("indexes") + "1,0," + S("x") + "," + N("2") + "]"},
        {"subscript then superscript", "x{up}{sub}i{up}{up}{sup}2",
            F("indexes") + "1,1," + S("x") + "," + S("i") + "," + N("2") + "]"},
        {"square root", "{sqrt}x", "sqrt[" + S("x") + "]"},
        {"comma inside a function argument", "mean(x,y",
            "customfxn\"mean\"[id[" + F("comma") + S("x") + "," + S("y") + "]]]"},
        {"comma outside any function does nothing", "x,", S("x")},
        {"pi becomes the symbol", "pi+1", "plus[char[pi]," + N("1") + "]"},
        {"and keyword", "a&b", F("wedge") + S("a") + "," + S("b") + "]"},
        {"logical keyword between factors", "2wedge b", "wedge[" + N("2") + "," + S("b") + "]"},
        {"space after a plain name does nothing", "a ", S("a")},
        {"caret right out of a power", "x^2\x0b+1",
            F("plus") + F("power") + S("x") + "," + N("2") + "]," + N("1") + "]"},
        {"scientific typed", "2E5", "sn[" + N("2") + "," + N("5") + "]"},
        {"matrix with a column", "{matrix}1{col}2", "matrix[1,2," + N("1") + "," + N("2") + "]"},
        {"hyperbolic from h", "sin(2{left}h", "sinh[id[" + N("2") + "]]"},
        {"h before a name types into it", "sin(x{left}h", "sin[id[" + S("hx") + "]]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own expression, so a row that fails cannot spoil the tree of the next
        // one.
        MECloseExpression(expr);
        expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
        Type(row.script);
        EXPECT_EQ(Text(), row.expected) << row.script;
    }
}

TEST_F(MEEditorTest, CaretAfterFirstFactorSplitsTheProduct)
{
    // Letters typed in a row form one name: make the product of a number and a name.
    Type("2x");
    // This caret belongs to the gap between the factors, so "+" cuts times[2,x] there and both
    // halves become operands of a sum.
    MESetCaret(expr->root->children[0], kSelAfterFactor);
    Type("+");
    EXPECT_EQ(Text(), "plus[" + N("2") + "," + S("x") + "]");
    // The caret lands in front of x, the first thing after the new sign, and typing would go on
    // there.
    EXPECT_EQ(E().current, expr->root->children[1]);
    EXPECT_EQ(E().kind, kSelBefore);
}

TEST_F(MEEditorTest, DigitCaretWalksThroughANumber)
{
    Type("123");
    EXPECT_EQ(E().kind, kSelAfter);
    Type("{left}");
    EXPECT_EQ(E().kind, kSelDigits);
    // For a digit caret, start counts the digits to its left: 2 means between "12" and "3". The
    // two ends have no digit position but kinds of their own, so the third step left gives
    // kSelBefore, not start 0.
    EXPECT_EQ(E().start, 2);
    Type("{left}");
    EXPECT_EQ(E().start, 1);
    Type("{left}");
    EXPECT_EQ(E().kind, kSelBefore);
    // A digit typed before the number goes in front.
    Type("9");
    EXPECT_EQ(Text(), N("9123"));
    EXPECT_EQ(E().kind, kSelDigits);
    // The caret follows the typed digit and is now inside the number, between "9" and "123".
    EXPECT_EQ(E().start, 1);
}

TEST_F(MEEditorTest, NineteenthDigitIsRefused)
{
    // Eighteen digits are the most a number takes. The digit string keeps all of them, while the
    // value is a double and is written as the nearest one, 1.2345678901234568e+17.
    Type("123456789012345678");
    Type("9");
    EXPECT_EQ(Text(), "num[1.2345678901234568e+17,\"123456789012345678\"]");
}

TEST_F(MEEditorTest, MovementThroughAFunctionSkipsItsParentheses)
{
    Type("sin(x");
    Type("{home}");
    EXPECT_EQ(E().kind, kSelBefore);
    // One step right from before sin enters the argument at once: the id node that stands for the
    // parentheses is no stop of its own.
    Type("{right}");
    EXPECT_EQ(E().current->kind, kMEString);
    EXPECT_EQ(E().kind, kSelBefore);
    // Left from the only argument prompt goes before the function.
    MECloseExpression(expr);
    expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
    Type("sin({left}");
    EXPECT_EQ(E().current->kind, kMESin);
    EXPECT_EQ(E().kind, kSelBefore);
}

TEST_F(MEEditorTest, UpSelectsLargerAndDownSmaller)
{
    Type("a+b");
    // From a caret, the first step out selects the leaf it stands in; the next one selects the
    // parent.
    Type("{up}");
    EXPECT_EQ(E().kind, kSelNode);
    EXPECT_EQ(E().current->text, "b");
    Type("{up}");
    EXPECT_EQ(E().current, expr->root);
    // At the root a further step out changes nothing.
    Type("{up}");
    EXPECT_EQ(E().current, expr->root);
    // Going down enters the first child, not the one the selection came from: b was selected on
    // the way up, a on the way down.
    Type("{down}");
    EXPECT_EQ(E().current->text, "a");
    EXPECT_EQ(E().kind, kSelNode);
    // A leaf has no child to enter, so the selection becomes a caret after it.
    Type("{down}");
    EXPECT_EQ(E().kind, kSelAfter);
}

TEST_F(MEEditorTest, TabWrapsAroundTheLeaves)
{
    Type("a+b");
    // The caret is in b, the last leaf, so Tab wraps to the first, and the Shift-Tab that follows
    // wraps back to the last.
    Type("{tab}");
    EXPECT_EQ(E().current->text, "a");
    Type("{stab}");
    EXPECT_EQ(E().current->text, "b");
    Type("{tab}");
    EXPECT_EQ(E().current->text, "a");
}

TEST_F(MEEditorTest, NextPromptFindsTheEmptySlots)
{
    Type("if(");
    // The caret starts in the condition, whose prompt sits inside the id node of the first child.
    // Moving between prompts replaces no nodes, so the pointer can be compared after the round
    // through the other two slots.
    MENode* condition = E().current;
    Type("{prompt}");
    EXPECT_EQ(E().current, expr->root->children[1]);
    Type("{prompt}");
    EXPECT_EQ(E().current, expr->root->children[2]);
    Type("{prompt}");
    EXPECT_EQ(E().current, condition);
}

TEST_F(MEEditorTest, BackspaceJoinsNamesAndSigns)
{
    // Before the second of two adjacent names: one name, caret at the junction.
    Type("2x");
    MENode* row = expr->root;
    MENode* x = row->children[1];
    // The new node comes first, the replaced one second. Typing cannot produce two names side by
    // side, so the 2 is swapped for a name by hand.
    MEReplaceNode(MENewString("a"), row->children[0]);
    MESetCaret(x, kSelBefore);
    Type("{bs}");
    EXPECT_EQ(Text(), S("ax"));
    EXPECT_EQ(E().kind, kSelText);
    // A text caret counts characters, so 1 stands between the former "a" and "x".
    EXPECT_EQ(E().start, 1);
    // The sign of a difference selected: the operands join as a product.
    MECloseExpression(expr);
    expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
    Type("a-b");
    // The second child is minus[b]; selecting its operator means the sign alone, so Backspace
    // removes the minus and keeps b.
    MESetSelection(expr->root->children[1], kSelOperator, 0, 0);
    Type("{bs}");
    EXPECT_EQ(Text(), F("times") + S("a") + "," + S("b") + "]");
}

TEST_F(MEEditorTest, UndoRestoresAndRedoes)
{
    Type("a+b");
    const std::string typed = Text();
    Type("{up}{bs}");
    EXPECT_EQ(Text(), F("plus") + S("a") + ",prompt[]]");
    MERestoreSnapshot();
    EXPECT_EQ(Text(), typed);
    // The snapshot brings back the selection along with the tree: b is selected again, as it was
    // before the Backspace.
    EXPECT_EQ(E().current->text, "b");
    // A second undo returns to the state before the first.
    MERestoreSnapshot();
    EXPECT_EQ(Text(), F("plus") + S("a") + ",prompt[]]");
}

TEST_F(MEEditorTest, RunsOfBackspacesAndTypingAreOneUndoStep)
{
    Type("abcdef");
    Type("{left}{right}"); // a movement ends the typing step
    // The snapshot is taken before the first of the three, so one undo brings back all the deleted
    // letters and not just the last.
    Type("{bs}{bs}{bs}");
    EXPECT_EQ(Text(), S("abc"));
    MERestoreSnapshot();
    EXPECT_EQ(Text(), S("abcdef"));
    // Typing after a movement saves a new snapshot before its first key.
    Type("{right}g");
    // The h joins the step that g began; a snapshot of its own would make the undo stop at
    // "abcdefg".
    Type("h");
    MERestoreSnapshot();
    EXPECT_EQ(Text(), S("abcdef"));
}

TEST_F(MEEditorTest, CutAndPasteMoveASubtree)
{
    Type("a+b");
    Type("{up}{cut}");
    EXPECT_EQ(Text(), F("plus") + S("a") + ",prompt[]]");
    EXPECT_EQ(MEGetClipboardText(), S("b"));
    // The cut left the selection on the empty prompt, so one leaf back is a.
    Type("{stab}"); // select a
    MESetCaret(E().current, kSelAfter);
    // Pasting at a caret next to a multiplies: a becomes times[a,b] within its slot, and the
    // prompt left by the cut stays.
    Type("{paste}");
    EXPECT_EQ(Text(), F("plus") + F("times") + S("a") + "," + S("b") + "],prompt[]]");
}

TEST_F(MEEditorTest, PastingASumIntoASumFlattensIt)
{
    MESetClipboardText("plus[string[\"x\"],string[\"y\"]]");
    // With b selected as a whole, the paste replaces it. The pasted sum's operands join the outer
    // row instead of nesting as a sum in a sum.
    Type("a+b{up}");
    Type("{paste}");
    EXPECT_EQ(Text(), F("plus") + S("a") + "," + S("x") + "," + S("y") + "]");
    // Both ends of a range are child indices and both are included: 1 to 2 covers the pasted x and
    // y.
    EXPECT_EQ(E().kind, kSelRange);
    EXPECT_EQ(E().start, 1);
    EXPECT_EQ(E().end, 2);
    // Text that does not read leaves the clipboard empty.
    MESetClipboardText("plus[");
    EXPECT_EQ(MEGetClipboardTree(), nullptr);
}

TEST_F(MEEditorTest, MatrixRowsAndColumns)
{
    // A new matrix has one cell. {col} and {row} leave the caret in a new cell, so the next digit
    // fills it; after {row} that is the row's first cell, and {tab} goes on to the second.
    Type("{matrix}1{col}2{row}3{tab}4");
    EXPECT_EQ(Text(), "matrix[2,2," + N("1") + "," + N("2") + "," + N("3") + "," + N("4") + "]");
    Type("{col}");
    EXPECT_EQ(expr->root->columns, 3);
    EXPECT_EQ(expr->root->childCount, 6);
    EXPECT_EQ(expr->root->children[0]->number->value, 1);
    // Cells are stored row by row, so a third column moves the 3 from index 2 to index 3; the new
    // cells are at 2 and 5.
    EXPECT_EQ(expr->root->children[3]->number->value, 3);
    EXPECT_EQ(expr->root->children[5]->kind, kMEPrompt);
}

TEST_F(MEEditorTest, DeletingFullRowsOfAMatrix)
{
    MEFreeTree(expr->root);
    expr->root = MustRead("matrix[3,3," + std::string("num[1,\"1\"],num[2,\"2\"],num[3,\"3\"],num[4,\"4\"],num[5,\"5\"],"
                                                     "num[6,\"6\"],num[7,\"7\"],num[8,\"8\"],num[9,\"9\"]]"));
    // The two cells are corners of a block: in three columns, 4 is the second row's middle cell,
    // so 0 to 4 covers two rows but not their full width.
    MESetSelection(expr->root, kSelCells, 0, 4); // a 2x2 block: nothing
    MEDeleteCells();
    EXPECT_EQ(expr->root->childCount, 9);
    // Cell 5 ends the second row, so the block spans every column and its rows can go; the third
    // row remains.
    MESetSelection(expr->root, kSelCells, 0, 5); // two full rows
    MEDeleteCells();
    EXPECT_EQ(Text(), "matrix[1,3," + N("7") + "," + N("8") + "," + N("9") + "]");
}

TEST_F(MEEditorTest, TypeTextCountsRejectedCharacters)
{
    EXPECT_EQ(METypeText("a+b"), 0);
    // The client has been told of both names in typing order, b included, although no key followed
    // it.
    EXPECT_EQ(env.client.names, (std::vector<std::string>{"a", "b"}));
    MECloseExpression(expr);
    expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
    // The literal is split because a hex escape takes every hex digit that follows: "\x011" would
    // be one character. The control character is counted as rejected and typing goes on after it.
    EXPECT_EQ(METypeText("x\x01" "1"), 1);
    EXPECT_EQ(Text(), S("x1"));
}

class MEEditorCommaTest : public MEEditorTest {
protected:
    MEEditorCommaTest() : MEEditorTest(U',') {}
};

// With a decimal comma the comma types the separator and ";" the list separator; classic
// typing takes "." and "," whatever the locale.
TEST_F(MEEditorCommaTest, TypingFollowsTheLocaleUnlessClassic)
{
    Type("2,5");
    EXPECT_EQ(Text(), "num[2.5,\"2.5\"]");
    // The node keeps the digits with the locale's comma, while the formula text always writes a
    // point.
    EXPECT_STREQ(expr->root->number->digits, "2,5");
    const std::string list = "customfxn\"mean\"[id[" + F("comma") + S("x") + "," + S("y") + "]]]";
    struct Row {
        const char* name;
        const char* text;
        bool classic;
        std::string expected;
    };
    const Row rows[] = {
        {"locale number", "2,5", false, "num[2.5,\"2.5\"]"},
        {"classic number", "2.5", true, "num[2.5,\"2.5\"]"},
        {"locale list", "mean(x;y", false, list},
        {"classic list", "mean(x,y", true, list},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MECloseExpression(expr);
        expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
        // Both calls return the number of rejected characters, so 0 means the whole text was
        // taken.
        EXPECT_EQ(row.classic ? METypeTextClassic(row.text) : METypeText(row.text), 0);
        EXPECT_EQ(Text(), row.expected);
    }
    EXPECT_FALSE(env.client.SetClassicPunctuation(false));
}

TEST_F(MEEditorTest, KeyMapping)
{
    struct Row {
        const char* name;
        char32_t key;
        int32_t modifiers;
        int32_t code;
    };
    // A code of 0 means that the key maps to nothing. Plain characters map to their own code,
    // while operator keys map to a node kind.
    const Row rows[] = {
        {"letter", U'x', 0, 'x'},
        {"shift-left", kMEKeyLeft, kMEModShift, kMECmdExtendLeft},
        {"command-option-left", kMEKeyLeft, kMEModCommand | kMEModOption, 8452},
        {"escape", kMEKeyEscape, kMEModShift, kMECmdClear},
        {"backspace", kMEKeyBackspace, 0, kMECmdBackspace},
        {"plus outside a string", U'+', 0, kMEPlus},
        {"pi key", U'\u03c0', kMEModOption, 4882},
        {"square root key", U'\u221a', 0, kMESqrt},
        {"control-y without expert keys", U'y', kMEModControl, 0},
        {"option-tab", kMEKeyTab, kMEModOption, kMECmdNextPrompt},
        {"unmapped", U'\u00a4', 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MEMapKey(row.key, row.modifiers), row.code);
    }
    // Inside a quoted string "+" is text; a character above 4096 travels as a character.
    Type("\"");
    EXPECT_EQ(MEMapKey(U'+', 0), '+');
    // U+2013 is 8211, in the same range as command codes such as 8192 and 8452, so the bare number
    // could not be told from a command.
    EXPECT_EQ(MEMapKey(U'\u2013', 0), MECharCommand(U'\u2013'));
    MEHandleKey(U'\u2013', 0);
    EXPECT_EQ(expr->root->text, "\u2013");
    // The expert combination switches the second table on and off.
    EXPECT_EQ(MEMapKey(kMEExpertToggleKey, kMEModCommand | kMEModShift | kMEModOption), 0);
    EXPECT_TRUE(MEIsExpertKeys());
    // Selecting the string as a whole leaves its text, where keys would count as characters.
    MESetCaret(expr->root, kSelNode);
    EXPECT_EQ(MEMapKey(U'y', kMEModControl), 8192);
    MEMapKey(kMEExpertToggleKey, kMEModCommand | kMEModShift | kMEModOption);
    EXPECT_FALSE(MEIsExpertKeys());
}

// A name typed in front of parentheses turns into the function it names when the next key
// arrives; with two factors in the row that frees the name's node. The key then acts on
// the function: a space (classic typing "x(", Tab, "s", space, which read the freed name),
// a double quote on the name selected whole (which wrote into it), and a comma inside an
// argument. Typing goes on at the caret the conversion left.
TEST_F(MEEditorTest, KeysThatTurnANameIntoAFunctionActOnTheFunction)
{
    // Makes "s" a function name; without it the name would stay a factor in front of the
    // parentheses.
    env.client.functions.push_back("s");
    const std::string s = "customfxn\"s\"[id[prompt[]]]";
    const std::string plusOne = "plus[" + s + "," + N("1") + "]";
    struct Row {
        const char* name;
        const char* before;
        bool selectWhole;
        const char* keys;
        std::string expected;
    };
    // After "x(", Tab wraps from the prompt to x and selects it, so "s" replaces it and the tree
    // is times[s,id[prompt[]]]. The conversion takes both factors into one function node, and the
    // product around them goes.
    const Row rows[] = {
        {"space", "x(\ts", false, " +1", plusOne},
        {"quote on the selected name", "x(\ts", true, "\"+1", plusOne},
        {"comma in an argument", "mean(x(\ts", false, ",y", "customfxn\"mean\"[id[comma[" + s + "," + S("y") + "]]]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MECloseExpression(expr);
        expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
        METypeTextClassic(row.before);
        // Checks that the name is still unconverted, so that the keys typed next are what triggers
        // the conversion.
        ASSERT_EQ(E().current->text, "s");
        if (row.selectWhole)
            MESetCaret(E().current, kSelNode);
        METypeTextClassic(row.keys);
        EXPECT_EQ(Text(), row.expected);
    }
}

} // namespace
