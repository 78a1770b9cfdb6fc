#include "qel_qt_KeyboardTestSupport.h"

#include "qel_UKeys.h"

struct CTestKeyboard::SImpl : public qel_MKeyboardState {
    uint32_t GetCurrentKeyModifiers() const override { return option ? static_cast<uint32_t>(kOptionKeyBit) : 0U; }

    bool option = false;
    qel_MKeyboardState* previous = nullptr;
};

CTestKeyboard::CTestKeyboard() : mImpl(std::make_unique<SImpl>())
{
    mImpl->previous = qel_UKeys::InstallKeyboardState(mImpl.get());
}

CTestKeyboard::~CTestKeyboard()
{
    qel_UKeys::InstallKeyboardState(mImpl->previous);
}

void CTestKeyboard::HoldOption(bool held)
{
    mImpl->option = held;
}
