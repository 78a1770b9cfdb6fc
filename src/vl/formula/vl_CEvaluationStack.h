// vl_CEvaluationStack: the operand stacks of the evaluation machine.
#pragma once

#include "vl_CDataElement.h"

#include <cstddef>
#include <utility>
#include <vector>

// Moves src into dst. Plain values (no owned payload, no unit) are copied by the cell's inline
// copy, which is much cheaper than its general move; src keeps its value then, which the
// callers overwrite or drop.
inline void vl_TransferElement(vl_SStackElement& dst, vl_SStackElement& src)
{
    constexpr uint16_t kSlowBits = vl_CDataElement::kOwnsPayloadFlag | vl_CDataElement::kHasUnitFlag;
    if ((src.mValue.GetTypeWord() & kSlowBits) == 0 && src.mValue.GetUnitField() == 0
        && (dst.mValue.GetTypeWord() & kSlowBits) == 0 && dst.mValue.GetUnitField() == 0)
        dst.mValue = src.mValue;
    else
        dst.mValue = std::move(src.mValue);
    dst.mCategories = src.mCategories;
}

// A stack of stack elements with a floor: the depth at which the current run of the machine
// began. Pops never go below the floor, so a malformed program cannot take the elements of
// the run that started it; such a pop throws vl_CDataElement::XIncompatibleTypes. Nested
// runs raise the floor and restore it when they end. Main thread only.
class vl_CEvaluationStack {
public:
    size_t Size() const { return mElements.size(); }
    bool Empty() const { return mElements.empty(); }
    size_t GetFloor() const { return mFloor; }
    void SetFloor(size_t floor) { mFloor = floor; }

    // Plain values pushed into room the stack already has (nearly every push of a run) take
    // the inline path; the rest, and growth, the out-of-line one.
    void Push(vl_SStackElement&& element)
    {
        if ((element.mValue.GetTypeWord() & (vl_CDataElement::kOwnsPayloadFlag | vl_CDataElement::kHasUnitFlag)) == 0
            && element.mValue.GetUnitField() == 0 && mElements.size() < mElements.capacity()) [[likely]]
            mElements.push_back(element);
        else
            PushSlow(std::move(element));
    }
    void PushCopy(const vl_SStackElement& element) { mElements.push_back(element); }
    // The top element; the stack must hold one above the floor.
    vl_SStackElement& Top()
    {
        CheckAboveFloor(1);
        return mElements.back();
    }
    // Moves the top element into out and removes it.
    void Pop(vl_SStackElement& out)
    {
        CheckAboveFloor(1);
        vl_TransferElement(out, mElements.back());
        mElements.pop_back();
    }
    void Drop()
    {
        CheckAboveFloor(1);
        mElements.pop_back();
    }
    // The top n elements in push order (the earliest first); removed with Drop(n).
    vl_SStackElement* TopElements(size_t n)
    {
        CheckAboveFloor(n);
        return mElements.data() + (mElements.size() - n);
    }
    void Drop(size_t n)
    {
        CheckAboveFloor(n);
        for (; n != 0; --n)
            mElements.pop_back();
    }
    // Removes elements down to the depth (nothing when the stack is not deeper).
    void TruncateTo(size_t depth)
    {
        if (mElements.size() > depth)
            mElements.resize(depth);
    }

private:
    [[gnu::noinline]] void PushSlow(vl_SStackElement&& element)
    {
        if ((element.mValue.GetTypeWord() & (vl_CDataElement::kOwnsPayloadFlag | vl_CDataElement::kHasUnitFlag)) == 0
            && element.mValue.GetUnitField() == 0)
            mElements.push_back(element);
        else
            mElements.push_back(std::move(element));
    }
    void CheckAboveFloor(size_t n) const
    {
        if (mElements.size() < mFloor + n)
            throw vl_CDataElement::XIncompatibleTypes();
    }

    std::vector<vl_SStackElement> mElements;
    size_t mFloor = 0;
};
