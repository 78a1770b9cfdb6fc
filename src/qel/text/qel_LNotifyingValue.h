// qel_LNotifyingValue: one value that announces its own change code when it changes.
#pragma once

#include "qel_MNotifier.h"

#include <cmath>
#include <type_traits>

// Owns one value of type T. Set stores a different value and then broadcasts the change
// code given at construction; setting an equal value does nothing (two NaNs count as
// equal, so a missing value set again sends nothing). Destruction broadcasts -102. Main
// thread only.
template <class T>
class qel_LNotifyingValue : public qel_MNotifier {
public:
    qel_LNotifyingValue(uint32_t changeCode, T value) : mChangeCode(changeCode), mValue(std::move(value)) {}

    const T& Get() const { return mValue; }
    uint32_t GetChangeCode() const { return mChangeCode; }
    void Set(const T& value)
    {
        if (Same(mValue, value))
            return;
        mValue = value;
        Notify(mChangeCode);
    }

private:
    static bool Same(const T& a, const T& b)
    {
        if constexpr (std::is_floating_point_v<T>)
            return a == b || (std::isnan(a) && std::isnan(b));
        else
            return a == b;
    }

    uint32_t mChangeCode;
    T mValue;
};
