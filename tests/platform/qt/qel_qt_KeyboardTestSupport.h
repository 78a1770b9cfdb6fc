// A keyboard state for the tests whose option key they hold and release.
#pragma once

#include <memory>

// Installed while it lives; nothing held at first.
class CTestKeyboard {
public:
    CTestKeyboard();
    ~CTestKeyboard();
    CTestKeyboard(const CTestKeyboard&) = delete;
    CTestKeyboard& operator=(const CTestKeyboard&) = delete;

    void HoldOption(bool held);

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
