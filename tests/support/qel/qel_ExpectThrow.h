// Checks that a statement throws an exception of a given type with a given message.
#pragma once

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace qel_TestSupport {

// How the message of the exception must match the expected text.
enum class EMessageMatch {
    kExact,   // the whole message
    kContains // the text stands somewhere in the message (for messages that name a path or an offset)
};

// The readable name of a type ("qel_XFormatError" rather than its mangled name).
inline std::string TypeName(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Success when `statement` throws an E (or a class derived from it) whose message matches
// `expected`; otherwise a failure that says what was thrown, with its message, or that
// nothing was. Exceptions of other types are caught and reported, not let through.
template <class E, class F>
::testing::AssertionResult ThrowsWithMessage(F&& statement, const char* statementText, std::string_view expected,
                                             EMessageMatch match)
{
    const std::string wanted = TypeName(typeid(E)) + " with a message " +
                               (match == EMessageMatch::kExact ? "of" : "containing") + " \"" +
                               std::string(expected) + "\"";
    try {
        statement();
    } catch (const E& error) {
        const std::string_view message = error.what();
        const bool matches = match == EMessageMatch::kExact ? message == expected
                                                            : message.find(expected) != std::string_view::npos;
        if (matches) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "Expected: " << statementText << " throws " << wanted
                                             << "\n  Actual: it throws " << TypeName(typeid(error))
                                             << " with the message \"" << message << "\"";
    } catch (const std::exception& error) {
        return ::testing::AssertionFailure() << "Expected: " << statementText << " throws " << wanted
                                             << "\n  Actual: it throws " << TypeName(typeid(error))
                                             << " with the message \"" << error.what() << "\"";
    } catch (...) {
        return ::testing::AssertionFailure() << "Expected: " << statementText << " throws " << wanted
                                             << "\n  Actual: it throws something that is no std::exception";
    }
    return ::testing::AssertionFailure() << "Expected: " << statementText << " throws " << wanted
                                         << "\n  Actual: it throws nothing";
}

} // namespace qel_TestSupport

// EXPECT_THROW that checks the message too: the statement must throw `type` (or a class
// derived from it) whose what() is exactly `message`. The failure is reported at the line
// of the check, with what was thrown.
#define QEL_EXPECT_THROW_MSG(statement, type, message)                                                              \
    QEL_THROW_CHECK_(statement, type, message, kExact, ADD_FAILURE)
// The same, ending the test on failure.
#define QEL_ASSERT_THROW_MSG(statement, type, message) QEL_THROW_CHECK_(statement, type, message, kExact, FAIL)
// The same where only part of the message is stable: it must contain `part`.
#define QEL_EXPECT_THROW_MSG_CONTAINS(statement, type, part)                                                        \
    QEL_THROW_CHECK_(statement, type, part, kContains, ADD_FAILURE)

// The switch keeps an else after the check from binding to its if.
#define QEL_THROW_CHECK_(statement, type, text, match, fail)                                                     \
    switch (0)                                                                                                      \
    case 0:                                                                                                         \
    default:                                                                                                        \
        if (const ::testing::AssertionResult qel_throw_result_ = ::qel_TestSupport::ThrowsWithMessage<type>(        \
                [&] { statement; }, #statement, text, ::qel_TestSupport::EMessageMatch::match))                  \
            ;                                                                                                       \
        else                                                                                                        \
            fail() << qel_throw_result_.message()
