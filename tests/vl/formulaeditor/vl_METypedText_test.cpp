// The typed form of expression trees under the locale's punctuation and the client's words.
#include "vl_METypedText.h"

#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEFormulaText.h"
#include "vl_METestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Types a text into a fresh expression and answers its typed form and its formula text.
struct STyped {
    std::string keys;
    std::string shown;
    std::string stored;
};

STyped TypeAndWrite(const std::string& text)
{
    MEExpression* expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
    EXPECT_EQ(METypeText(text), 0) << text;
    STyped typed{WriteTypedText(expr->root), WriteTypedText(expr->root, METypedTextUse::kReading),
                 WriteFormulaText(expr->root)};
    MECloseExpression(expr);
    MEClearEngineBuffers();
    return typed;
}

// A decimal comma makes ";" the list separator: numbers keep their comma, lists and the
// boxes of an if (for reading) are separated by ";", and everything types back the same.
TEST(METypedText, WritesTheLocalePunctuation)
{
    METestEnvironment env(U',');
    struct Row {
        const char* typed;
        const char* keys;
        const char* shown;
    };
    const Row rows[] = {
        {"2,5*x", "2,5x", "2,5x"},
        {"mean(x;1,5)", "mean(x;1,5)", "mean(x;1,5)"},
        {"if(x>0,5\t1\t2)", "if(x>0,5\t1\t2)", "if(x>0,5; 1; 2)"},
        {"1,5E3\x0b+x", "1,5E3\x0b+x", "1,5E3+x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        const STyped first = TypeAndWrite(row.typed);
        EXPECT_EQ(first.keys, row.keys);
        EXPECT_EQ(first.shown, row.shown);
        EXPECT_EQ(TypeAndWrite(first.keys).stored, first.stored);
    }
}

// Operators are written with the client's words, which typing takes back.
TEST(METypedText, WritesTheClientsWords)
{
    METestEnvironment env;
    env.client.displayNames["vee"] = "or";
    env.client.displayNames["sin"] = "sine";
    const STyped logic = TypeAndWrite("x>1 or x<0");
    EXPECT_EQ(logic.keys, "x>1 or x<0");
    EXPECT_EQ(TypeAndWrite(logic.keys).stored, logic.stored);
    const STyped sine = TypeAndWrite("sine(x)+1");
    EXPECT_EQ(sine.keys, "sine(x)+1");
    EXPECT_EQ(TypeAndWrite(sine.keys).stored, sine.stored);
    EXPECT_NE(sine.stored.find("sin["), std::string::npos) << "typed as the built-in function";
}

} // namespace
