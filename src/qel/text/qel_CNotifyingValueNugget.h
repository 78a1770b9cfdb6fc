// qel_LNotifyingValueNugget and its five nuggets: texts that show, and may edit, a value
// held elsewhere in a qel_LNotifyingValue.
#pragma once

#include "qel_CTextNugget.h"
#include "qel_LNotifyingValue.h"

// The nugget listens to its value (not owned): a change rewrites the text, and the value's
// -102 leaves a nugget that shows its last text and ignores edits. After either it
// announces 'NUcO' and then 'NUds'. Editable nuggets are in state 0, others in state 1;
// the archiver's creators make nuggets in state 2 without a value. Main thread only.
template <class T>
class qel_LNotifyingValueNugget : public qel_CTextNugget, public qel_MReceiver {
public:
    using Value = qel_LNotifyingValue<T>;

    qel_LNotifyingValueNugget() = default;
    qel_LNotifyingValueNugget(Value* value, bool editable) : mValue(value)
    {
        if (editable)
            MakeEditable();
        else
            MakeReadOnly();
        if (mValue != nullptr) {
            ListenTo(mValue, kNotifyNotifierDying);
            ListenTo(mValue, mValue->GetChangeCode());
        }
    }

    Value* GetValue() const { return mValue; }

    // A snapshot of the value, or null without one.
    std::unique_ptr<qel_CNuggetState> CreateState() const override;

    void ReceiveNotification(qel_CNotification& notification) override
    {
        if (notification.GetCode() == kNotifyNotifierDying)
            mValue = nullptr;
        else
            UpdateText();
        Notify(kNuggetValueChanged);
        Notify(kNuggetDisplayChanged);
    }

protected:
    Value* mValue = nullptr;
};

// The saved value of a nugget, for undo: Restore sets it through the value's setter.
template <class T>
class qel_LNotifyingValueNuggetState : public qel_CNuggetState {
public:
    qel_LNotifyingValueNuggetState(const T& value, qel_LNotifyingValueNugget<T>* nugget)
        : mValue(value), mNugget(nugget) {}
    void Restore() override
    {
        if (mNugget != nullptr && mNugget->GetValue() != nullptr)
            mNugget->GetValue()->Set(mValue);
    }
    void SetNugget(qel_CTextNugget* nugget) override { mNugget = dynamic_cast<qel_LNotifyingValueNugget<T>*>(nugget); }
    const T& GetSavedValue() const { return mValue; }

private:
    T mValue;
    qel_LNotifyingValueNugget<T>* mNugget;
};

template <class T>
std::unique_ptr<qel_CNuggetState> qel_LNotifyingValueNugget<T>::CreateState() const
{
    if (mValue == nullptr)
        return nullptr;
    return std::make_unique<qel_LNotifyingValueNuggetState<T>>(
        mValue->Get(), const_cast<qel_LNotifyingValueNugget<T>*>(this));
}

// A real shown with 5 significant digits. Text that is not a number is refused by
// Validate (the message says so) and never stored.
class qel_CNotifyingRealNugget : public qel_LNotifyingValueNugget<double> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("RlNg");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_CNotifyingRealNugget() = default;
    qel_CNotifyingRealNugget(Value* value, bool editable);
    qel_FourCC GetArchiveID() const override { return kClassID; }
    void UpdateText() override;
    void ApplyText() override;
    bool Validate(qel_CString& message) override;
};

// A 32-bit integer; text that is not an integer is refused likewise.
class qel_CNotifyingLongNugget : public qel_LNotifyingValueNugget<int32_t> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("LgNg");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_CNotifyingLongNugget() = default;
    qel_CNotifyingLongNugget(Value* value, bool editable);
    qel_FourCC GetArchiveID() const override { return kClassID; }
    void UpdateText() override;
    void ApplyText() override;
    bool Validate(qel_CString& message) override;
};

// A string, shown and stored as it is.
class qel_CNotifyingStringNugget : public qel_LNotifyingValueNugget<qel_CString> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("NtSt");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_CNotifyingStringNugget() = default;
    qel_CNotifyingStringNugget(Value* value, bool editable);
    qel_FourCC GetArchiveID() const override { return kClassID; }
    void UpdateText() override;
    void ApplyText() override;
};

// A choice among items first .. first + count - 1 of a string list; the value is the
// position of the chosen item (0 .. count - 1). Offers the items as choices and takes no
// typing. A text that matches no item is refused by Validate and never stored. 'NtCh':
// the list id (int16), the first index and the count (int32 each).
class qel_CNotifyingChoiceNugget : public qel_LNotifyingValueNugget<int32_t> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("NtCh");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const { return 10; }

    qel_CNotifyingChoiceNugget() = default;
    qel_CNotifyingChoiceNugget(Value* value, bool editable, int16_t listId, int32_t firstIndex, int32_t count);
    qel_FourCC GetArchiveID() const override { return kClassID; }
    void UpdateText() override;
    void ApplyText() override;
    bool Validate(qel_CString& message) override;
    bool HasChoices() const override { return true; }
    bool AcceptsTyping() const override { return false; }
    // The items that exist, in order (at most 1024 are offered).
    void GetChoices(std::vector<qel_CString>& choices) const override;
    const qel_CCursor& GetCursor() const override;

private:
    // The position of the item equal to the text, or -1.
    int32_t FindChoice(const qel_CString& text) const;

    int16_t mListId = 0;
    int32_t mFirstIndex = 0;
    int32_t mCount = 0;
};

// A real that shows the out-of-range text unless lower < value < upper (both bounds
// excluded, whatever the flags hold; the flags are streamed and kept). 'RRNg' under
// 'RlNg': lower bound (double), lower flag (byte), upper bound (double), upper flag
// (byte), out-of-range text (string stream form).
class qel_CNotifyingRealInRangeNugget : public qel_CNotifyingRealNugget {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("RRNg");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    // Made by the archiver: bounds -inf and +inf, so every finite value shows.
    qel_CNotifyingRealInRangeNugget() = default;
    qel_CNotifyingRealInRangeNugget(Value* value, bool editable, double lower, bool lowerFlag, double upper,
                                    bool upperFlag, const qel_CString& outOfRangeText);
    qel_FourCC GetArchiveID() const override { return kClassID; }
    void UpdateText() override;

private:
    double mLower = -HUGE_VAL;
    bool mLowerFlag = false;
    double mUpper = HUGE_VAL;
    bool mUpperFlag = false;
    qel_CString mOutOfRangeText;
};
