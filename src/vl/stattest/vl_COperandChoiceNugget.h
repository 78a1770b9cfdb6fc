// vl_COperandChoiceNugget: a run of a result text that shows one of a fixed set of words and
// lets the user pick another, the pick kept in an operand; vl_CResourceChoiceNugget, whose
// words are items of a string list; and the saved value of either, for undo.
#pragma once

#include "qel_CTextNugget.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>

class vl_COperand;

// The base of the choice nuggets. The operand (not owned; null once it died) holds what is
// chosen. While the nugget offers choices (HasChoices: editable, in the base) a click shows
// them as a pop-up and the text cannot be typed into; a nugget without choices is typed
// into like an operand nugget. Listens to the operand for 'NVvc' and -102: a change rewrites
// the text and posts 'NUcO' then 'NUds'; once the operand is gone the nugget shows
// "<deleted>" (string list 512 item 8) and ignores edits.
//
// Layer 'OpCh', 4 bytes: the operand's value as an int32 (0 without an operand); reading
// hands the integer to the operand through its notifying SetValue (nothing without one).
// Main thread.
class vl_COperandChoiceNugget : public qel_CTextNugget, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("OpCh");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const { return 4; }

    vl_COperandChoiceNugget() = default;
    // Editable (state 0) or read-only (state 1).
    vl_COperandChoiceNugget(vl_COperand* operand, bool editable);
    ~vl_COperandChoiceNugget() override;

    vl_COperand* GetOperand() const { return mOperand; }

    // A copy of the operand's value; null without an operand.
    std::unique_ptr<qel_CNuggetState> CreateState() const override;
    // True while the nugget is an editable value.
    bool HasChoices() const override;
    // Typing reaches the text only when it is editable and offers no choices.
    bool IsEditable() const override;
    // The pop-up cursor while choices are offered.
    const qel_CCursor& GetCursor() const override;
    void ReceiveNotification(qel_CNotification& notification) override;

protected:
    // Takes an operand the derived class made after the base was built; editable as in the
    // constructor.
    void AttachOperand(vl_COperand* operand, bool editable);
    // Lets go of the operand (it died) and shows "<deleted>".
    void ForgetOperand();
    // What a read 'OpCh' layer does with its integer; the base sets the operand to it.
    virtual void TakeStoredIndex(int32_t index);

private:
    vl_COperand* mOperand = nullptr;
};

// Words are items first ... first + count - 1 of string list listID (items counted from
// 0): the operand's value v (truncated) shows item first + v, whatever the count says, and
// an empty text when the list has no such item. Picking (or committing a text) stores the
// offset of the first item equal to the text, 0 when none is; the word already shown
// changes nothing. Layer 'RsCh', 10 bytes: the
// list id (int16), first item and count (int32). The archiver's creator makes it empty.
class vl_CResourceChoiceNugget : public vl_COperandChoiceNugget {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("RsCh");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const { return 10; }

    vl_CResourceChoiceNugget() = default;
    vl_CResourceChoiceNugget(vl_COperand* operand, int16_t listID, int32_t firstItem, int32_t itemCount,
                             bool editable);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    void UpdateText() override;
    void ApplyText() override;
    // The existing items of the range, in order.
    void GetChoices(std::vector<qel_CString>& choices) const override;
    // A different first item rewrites the text.
    void SetFirstItem(int32_t first);
    int16_t GetListID() const { return mListID; }
    int32_t GetFirstItem() const { return mFirstItem; }
    int32_t GetItemCount() const { return mItemCount; }

private:
    // The item the operand's value names; empty without operand or item.
    qel_CString GetChosenWord() const;

    int16_t mListID = 0;
    int32_t mFirstItem = 0;
    int32_t mItemCount = 0;
};

// The value of an operand when the state was made; Restore hands it back through the
// operand's notifying SetValue. The operand must outlive the state (the nugget it was made
// from is found again through SetNugget after a text was rebuilt).
class vl_COperandChoiceNuggetState : public qel_CNuggetState {
public:
    explicit vl_COperandChoiceNuggetState(vl_COperand* operand);
    ~vl_COperandChoiceNuggetState() override;
    void Restore() override;
    void SetNugget(qel_CTextNugget* nugget) override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
