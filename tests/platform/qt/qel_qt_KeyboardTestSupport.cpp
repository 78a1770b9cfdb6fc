/*
 * Reports the option bit or zero as the current modifiers, from a flag HoldOption sets.
 */
#include "qel_qt_KeyboardTestSupport.h"

#include "qel_UKeys.h"
#include "qel_UServices.h"

struct CTestKeyboard::SImpl : public qel_MKeyboardState {
    uint32_t GetCurrentKeyModifiers() const override { return option ? static_cast<uint32_t>(kOptionKeyBit) : 0U; }

    bool option = false;
    // Declared after the flag, so it is constructed later and destroyed first.
    qel_StInstalled<qel_MKeyboardState> installed{this};
};

CTestKeyboard::CTestKeyboard() : mImpl(std::make_unique<SImpl>()) {}

CTestKeyboard::~CTestKeyboard() = default;

void CTestKeyboard::HoldOption(bool held)
{
    mImpl->option = held;
}
