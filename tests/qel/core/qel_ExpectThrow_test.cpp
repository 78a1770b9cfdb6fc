/*
 * Tests the check for a thrown exception's type and message. The table calls ThrowsWithMessage
 * directly, because it returns an AssertionResult: a check that is meant to fail can then be
 * examined without failing the test. The second test covers the macros built for use inside test
 * bodies.
 */
#include "qel_ExpectThrow.h"

#include "qel_Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using qel_TestSupport::EMessageMatch;
using qel_TestSupport::ThrowsWithMessage;

namespace {

void ThrowFormat() { throw qel_XFormatError("count 7 past the end (at offset 12)"); }
void ThrowRange() { throw std::out_of_range("index 3"); }
// An int carries no message, so the check can report only that no std::exception was thrown.
void ThrowInt() { throw 3; }
void Return() {}

} // namespace

// The check passes only for the type (or a class derived from it) with the message, and
// otherwise says what was thrown and with which message.
TEST(QelExpectThrow, ChecksTheTypeAndTheMessage)
{
    struct Row {
        const char* name;
        std::function<void()> statement;
        const char* expected;
        EMessageMatch match;
        bool passes;
        const char* failure; // the failure's actual line
    };
    // Covers: exact and partial messages, a derived class, a wrong type, a non-standard
    // exception and no exception.
    const Row rows[] = {
        {"exact message", ThrowFormat, "count 7 past the end (at offset 12)", EMessageMatch::kExact, true, ""},
        {"other message", ThrowFormat, "count 7 past the end", EMessageMatch::kExact, false,
         "  Actual: it throws qel_XFormatError with the message \"count 7 past the end (at offset 12)\""},
        {"part of the message", ThrowFormat, "past the end", EMessageMatch::kContains, true, ""},
        {"part not in the message", ThrowFormat, "offset 13", EMessageMatch::kContains, false,
         "  Actual: it throws qel_XFormatError with the message \"count 7 past the end (at offset 12)\""},
        {"other type", ThrowRange, "index 3", EMessageMatch::kExact, false,
         "  Actual: it throws std::out_of_range with the message \"index 3\""},
        {"no std::exception", ThrowInt, "", EMessageMatch::kExact, false,
         "  Actual: it throws something that is no std::exception"},
        {"nothing thrown", Return, "", EMessageMatch::kExact, false, "  Actual: it throws nothing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row asks for qel_XIOError. ThrowFormat can pass because qel_XFormatError derives
        // from it, while ThrowRange fails on its type although its message matches exactly. The
        // text "f()" stands for the statement in the failure message.
        const ::testing::AssertionResult result = ThrowsWithMessage<qel_XIOError>(row.statement, "f()", row.expected,
                                                                                  row.match);
        EXPECT_EQ(static_cast<bool>(result), row.passes);
        if (!row.passes) {
            // For the row "other message" the first line ends in: with a message of "count 7 past
            // the end". The row's own "Actual" line follows after the line break.
            const std::string wanted = std::string("Expected: f() throws qel_XIOError with a message ") +
                                       (row.match == EMessageMatch::kExact ? "of" : "containing") + " \"" +
                                       row.expected + "\"\n" + row.failure;
            EXPECT_EQ(result.message(), wanted);
        }
    }
}

TEST(QelExpectThrow, MacrosRunTheStatementInPlace)
{
    int calls = 0;
    // The macro's first argument holds two statements; the preprocessor splits arguments at
    // commas, not at semicolons. Both run in this scope, so the local counter is reached.
    QEL_EXPECT_THROW_MSG(++calls; ThrowFormat(), qel_XFormatError, "count 7 past the end (at offset 12)");
    QEL_EXPECT_THROW_MSG_CONTAINS(++calls; ThrowFormat(), qel_XIOError, "offset 12");
    // std::out_of_range derives from std::logic_error, so naming the base is enough here too.
    QEL_ASSERT_THROW_MSG(++calls; ThrowRange(), std::logic_error, "index 3");
    // One count for each macro: a statement run twice or not at all would show here.
    EXPECT_EQ(calls, 3);
}
