// qel_CKeyForwarder: a sub-handler that passes chosen keys on to another handler.
#pragma once

#include "qel_MEventHandler.h"

#include <cstdint>
#include <vector>

// Installed as a sub-handler of some handler, so that the listed keys typed while another
// handler holds the target reach the forward-to handler (not owned; it must outlive the
// forwarder). Key-down and key-up of a listed key code are forwarded, and character
// events whose character code is listed; everything else goes on along the chain. The
// codes added with AddOtherKeyCode are kept for their owner to read (the formula editor
// frame lists escape there) and are not forwarded. Main thread only.
class qel_CKeyForwarder : public qel_MEventHandler {
public:
    explicit qel_CKeyForwarder(qel_MEventHandler* forwardTo);

    void AddKeyCode(uint8_t keyCode) { mKeyCodes.push_back(keyCode); }
    void AddCharCode(int8_t charCode) { mCharCodes.push_back(charCode); }
    void AddOtherKeyCode(uint8_t keyCode) { mOtherKeyCodes.push_back(keyCode); }
    const std::vector<uint8_t>& GetOtherKeyCodes() const { return mOtherKeyCodes; }

    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    bool HandleVirtualKeyUp(const qel_CVirtualKeyEvent& event) override;
    bool HandleCharKey(const qel_CCharKeyEvent& event) override;

private:
    bool ListsKey(uint8_t keyCode) const;

    qel_MEventHandler* mForwardTo;
    std::vector<uint8_t> mKeyCodes;
    std::vector<int8_t> mCharCodes;
    std::vector<uint8_t> mOtherKeyCodes;
};
