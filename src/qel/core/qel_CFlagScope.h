// qel_CFlagScope: sets a flag for the length of a scope.
#pragma once

// Sets the flag to true on construction and puts back the value it found on destruction,
// also when the scope is left by an exception; so scopes on one flag nest. The flag must
// outlive the scope. Used on the thread that owns the flag.
class qel_CFlagScope {
public:
    explicit qel_CFlagScope(bool& flag) : mFlag(flag), mWas(flag) { mFlag = true; }
    ~qel_CFlagScope() { mFlag = mWas; }
    qel_CFlagScope(const qel_CFlagScope&) = delete;
    qel_CFlagScope& operator=(const qel_CFlagScope&) = delete;

private:
    bool& mFlag;
    bool mWas;
};
