// The framework's exception classes: every failure in Quarlo travels as one of these.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Base of all input and output errors. Sinks raise their errors with an empty message;
// readers of stored bytes raise them with a text that says what was expected and where.
class qel_XIOError : public std::runtime_error {
public:
    explicit qel_XIOError(const std::string& message = std::string()) : std::runtime_error(message) {}
};

// More bytes were written than a sink accepts.
class qel_XOverflowError : public qel_XIOError {
public:
    explicit qel_XOverflowError(const std::string& message = std::string()) : qel_XIOError(message) {}
};

// Fewer bytes could be read than were required.
class qel_XUnderflowError : public qel_XIOError {
public:
    explicit qel_XUnderflowError(const std::string& message = std::string()) : qel_XIOError(message) {}
};

// Stored bytes do not have the structure their reader expects.
class qel_XFormatError : public qel_XIOError {
public:
    explicit qel_XFormatError(const std::string& message = std::string()) : qel_XIOError(message) {}
};

// An operating-system or platform call failed; carries the system's code (errno on Linux,
// or the framework's own codes such as -192 for a missing resource).
class qel_XPlatformError : public std::runtime_error {
public:
    explicit qel_XPlatformError(int32_t code, const std::string& message = std::string())
        : std::runtime_error(message), mCode(code) {}
    int32_t GetCode() const noexcept { return mCode; }

private:
    int32_t mCode;
};

// An allocation failed or a requested size cannot be allocated.
class qel_XMemoryError : public std::runtime_error {
public:
    explicit qel_XMemoryError(const std::string& message = std::string()) : std::runtime_error(message) {}
};

// An error whose message is already the complete text to show the user.
class qel_XErrorReport : public std::runtime_error {
public:
    explicit qel_XErrorReport(const std::string& message) : std::runtime_error(message) {}
};

// An error report made from a short source text that catchers read back: the status and
// reason phrase of a web server's reply ("404 Not Found"), whose message is the sentence the
// user sees.
class qel_XTransformedErrorReport : public qel_XErrorReport {
public:
    qel_XTransformedErrorReport(const std::string& message, const std::string& sourceText)
        : qel_XErrorReport(message), mSourceText(sourceText) {}
    const char* GetSourceText() const noexcept { return mSourceText.what(); }

private:
    // Held as an exception so that copying the report cannot throw.
    std::runtime_error mSourceText;
};
