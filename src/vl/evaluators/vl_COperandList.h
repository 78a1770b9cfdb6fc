// vl_COperandList: a sorted list of named operands that formulas, plots and views look up
// by name, and that passes on the changes of its operands.
#pragma once

#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class vl_COperand;

// 'OpAd': an operand was added to the list. 'OpRm': one or more operands were removed.
// Sender: the list.
inline constexpr qel_FourCC kNotifyOperandAdded = qel_FourChar("OpAd");
inline constexpr qel_FourCC kNotifyOperandRemoved = qel_FourChar("OpRm");

// The named operands of a graph, a test or a cell node: the axes' bounds, the parameters of
// lines, cell quantities. Kept sorted by decreasing sort priority and, for equal
// priorities, by decreasing name (byte order); an operand added with the same priority and
// name as one present goes after it.
//
// Owning is fixed at construction: an owning list deletes the operands it drops (Clear,
// destruction) and hands removed ones back to the caller; a borrowing list never deletes
// an operand. Either way the list listens to each operand for -102, 'NVvc', 'NVnc' and
// 'OpFC': an operand that is destroyed leaves the list (never deleted by it; 'OpRm' is
// broadcast), and every other notification of an operand is broadcast again by the list
// (sender: the list), so that the list's receivers learn of value, name and formula
// changes. Not streamed. Main thread only.
class vl_COperandList : public qel_MNotifier, public qel_MReceiver {
public:
    // Called with each operand, in list order.
    class COperandFunc {
    public:
        virtual ~COperandFunc() = default;
        virtual void operator()(vl_COperand& operand) = 0;
    };

    explicit vl_COperandList(bool owns);
    // Stops listening to every operand and, when owning, deletes them; broadcasts nothing
    // but the notifier's -102.
    ~vl_COperandList() override;
    vl_COperandList(const vl_COperandList&) = delete;
    vl_COperandList& operator=(const vl_COperandList&) = delete;

    bool OwnsOperands() const { return mOwns; }
    int32_t GetCount() const { return static_cast<int32_t>(mOperands.size()); }
    // Null for an index outside the list.
    vl_COperand* GetOperand(int32_t index) const;
    // The first operand whose name (its internal name, or its name when that is empty) or,
    // byAlternateName, whose alternate name (its name, or its internal name when that is
    // empty) equals the text, ignoring case in the user's collation; null for none.
    vl_COperand* FindOperand(std::string_view name, bool byAlternateName = false) const;
    // Whether the operand itself (not one of its name) is in the list.
    bool Contains(const vl_COperand& operand) const;

    // Inserts the operand at its sorted place, listens to it and broadcasts 'OpAd'. An
    // owning list takes it over. An operand already in the list is left where it is and
    // nothing is broadcast, so that an owning list never holds it twice.
    void Add(vl_COperand& operand);
    // Add unless FindOperand finds the operand's name; answers whether it was added. When
    // it was not, the caller still owns the operand.
    bool AddOperandIfMissing(vl_COperand& operand);
    // For an owning list: the holder hands the operand over and is cleared; when its name
    // is present the operand is deleted instead of added. A borrowing list cannot take it
    // over, so the holder keeps it (added or not). Answers whether it was added; a null
    // holder adds nothing.
    bool AddOperandIfMissing(std::unique_ptr<vl_COperand>& holder);
    // Takes the operand out of the list and broadcasts 'OpRm'; the list still listens to it
    // (its notifications are still passed on). Answers the operand when the list owned it
    // (the caller owns it now), else null; an operand that is not in the list is left alone
    // (null, nothing broadcast).
    std::unique_ptr<vl_COperand> Remove(vl_COperand& operand);
    // Remove after the list stopped listening to the operand.
    std::unique_ptr<vl_COperand> StopListeningAndRemove(vl_COperand& operand);
    // From the last operand to the first: stops listening, takes it out, deletes it when
    // owning; then one 'OpRm' when the list was not empty.
    void Clear();
    // Calls the functor with each operand in list order. The functor must not change the
    // list.
    void DoToEachOperand(COperandFunc& func) const;

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    // Takes the operand out of the vector; false when it was not there.
    bool Erase(const vl_COperand& operand);
    // Stops listening and, when owning, deletes, from the last operand to the first;
    // answers whether there was any.
    bool DropAll();

    std::vector<vl_COperand*> mOperands;
    const bool mOwns;
};
