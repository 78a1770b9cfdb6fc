// Test helpers for case-data chains: a source that announces its changes as a collection
// does, and a recorder that writes case-data notifications down with their ranges.
#pragma once

#include "qel_CIndexSet.h"
#include "vl_AttributeTestSupport.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_NotificationRecorder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// A holder of one numeric attribute "x" (and more on request) that announces what a
// collection would: 'Ccin', 'Ccrm', 'Ccvl', 'Tslc' and 'Ccmv', and keeps a selection.
class vl_CTestSource : public vl_CHomoCaseArray {
public:
    // The base versions are named outright, so filling the column passes by the overrides below
    // and sends none of their notices.
    explicit vl_CTestSource(const std::vector<double>& values = {})
    {
        AddAttribute(x, "x", 0);
        vl_CHomoCaseArray::InsertCases(0, static_cast<int32_t>(values.size()), 0);
        for (size_t i = 0; i < values.size(); ++i)
            vl_CHomoCaseArray::SetNumber(static_cast<int32_t>(i), x, values[i]);
        mSelection.SetEndValue(-1);
    }

    // The array and the selection are both changed before the broadcast, so a receiver that asks
    // back while it is being notified finds them in step. The notice is built by hand because the
    // tag has to travel with it; the other overrides pass only a range.
    void InsertCases(int32_t at, int32_t count, int32_t tag) override
    {
        vl_CHomoCaseArray::InsertCases(at, count, tag);
        mSelection.InsertGap(at, count);
        vl_CCaseDataNotification n = vl_CCaseDataNotification::Inserted(this, at, count, tag);
        Broadcast(n);
    }
    uint32_t GetLockFlags() const override { return lockFlags; }
    void SetLockFlags(uint32_t flags) override { lockFlags = flags; }
    // The range gives positions from before the removal. By the time receivers hear it the cases
    // are gone, so their old values can no longer be read here.
    void RemoveCases(int32_t first, int32_t count) override
    {
        vl_CHomoCaseArray::RemoveCases(first, count);
        mSelection.RemoveAndClose(first, count);
        BroadcastCaseDataChange(kNotifyCasesRemoved, first, count);
    }
    // Announces one case, (i,1), without comparing old and new: storing an equal value is
    // announced too.
    void SetValue(int32_t i, const vl_CAttributeReference& a, const vl_CDataElement& value) override
    {
        vl_CHomoCaseArray::SetValue(i, a, value);
        BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
    }
    void SetNumber(int32_t i, const vl_CAttributeReference& a, double value) override
    {
        vl_CHomoCaseArray::SetNumber(i, a, value);
        BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
    }
    // Reverses the cases, announced as a reordering.
    void Reverse()
    {
        // Swaps x between the ends, working inwards. With n = 5 the loop runs for i = 0 and 1,
        // swapping 0 with 4 and 1 with 3, and the middle case 2 stays put. With n = 0 or 1 nothing
        // is swapped, yet both notices still go out.
        const int32_t n = GetCaseCount();
        for (int32_t i = 0; i < n / 2; ++i) {
            // Both values are read before either is written, or the first write would lose one of
            // them. The base calls keep the swaps silent, so receivers get no half-reversed state,
            // just the two notices at the end.
            vl_CDataElement a, b;
            vl_CHomoCaseArray::GetValue(i, x, a, 0);
            vl_CHomoCaseArray::GetValue(n - 1 - i, x, b, 0);
            vl_CHomoCaseArray::SetValue(i, x, b);
            vl_CHomoCaseArray::SetValue(n - 1 - i, x, a);
        }
        BroadcastCaseDataChange(kNotifyCasesMoved, 0, n);
        BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, n);
    }

    bool IsSelected(int32_t i) const override { return mSelection.Contains(i); }
    int32_t CountSelected() const override { return mSelection.GetCount(); }
    const qel_CIndexSet* GetSelection() const override { return &mSelection; }
    void SelectCases(int32_t first, bool select, int32_t count) override
    {
        // A count of zero or less changes nothing and announces nothing.
        if (count <= 0)
            return;
        // The set takes an inclusive last index: first 2 and count 3 give the range 2 to 4.
        if (select)
            mSelection.AddRange(first, first + count - 1);
        else
            mSelection.RemoveRange(first, first + count - 1);
        BroadcastCaseDataChange(kNotifySelectionChanged, first, count);
    }
    void SetSelection(const qel_CIndexSet& selection) override { vl_CCaseDataNode::SetSelection(selection); }
    void ClearSelection() override
    {
        // Announces the full range of cases, whether or not one was selected.
        mSelection.Clear();
        BroadcastCaseDataChange(kNotifySelectionChanged, 0, GetCaseCount());
    }

    std::vector<double> Numbers() const
    {
        std::vector<double> out;
        for (int32_t i = 0; i < GetCaseCount(); ++i)
            out.push_back(GetNumber(i, x));
        return out;
    }

    vl_CAttributeReference x;
    // What GetLockFlags answers (a collection's lock flags).
    uint32_t lockFlags = 0;

private:
    // Holds case positions, not identities, which is why InsertCases and RemoveCases must adjust
    // it along with the array.
    qel_CIndexSet mSelection;
};

// The names of the node's attributes, in the order its iterator visits them.
inline std::vector<std::string> vl_AttributeNamesOf(const vl_CCaseDataNode& node)
{
    std::vector<std::string> names;
    const std::unique_ptr<vl_CAttributeIterator> it = node.NewAttributeIterator();
    vl_CAttributeReference reference;
    // IsDone is asked before the reference is used, so a node without attributes gives an empty
    // list.
    for (it->First(reference); !it->IsDone(); it->Next(reference)) {
        qel_CString name;
        node.GetAttributeName(reference, name);
        names.push_back(name.c_str());
    }
    return names;
}

// "Ccin(1,1)", "Ccin(1,1;tag 7)", "Tain[name]", "NSbg".
inline std::string vl_DescribeCaseData(const qel_CNotification& notification)
{
    const auto* n = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
    if (n == nullptr)
        return "";
    // A notice with first -1, count 0 and extra1 -1 is taken to be about an attribute and is shown
    // by name. The rest is shown as a range: first 1, count 1 and extra2 7 give "(1,1;tag 7)",
    // while a tag of 0 is left out.
    if (n->GetFirst() == -1 && n->GetCount() == 0 && n->GetExtra1() == -1)
        return "[" + n->GetAttribute().GetName() + "]";
    std::string text = "(" + std::to_string(n->GetFirst()) + "," + std::to_string(n->GetCount());
    if (n->GetExtra2() != 0)
        text += ";tag " + std::to_string(n->GetExtra2());
    return text + ")";
}

// Records every code a client re-announces, with ranges.
class vl_CChainRecorder : public vl_CNotificationRecorder {
public:
    explicit vl_CChainRecorder(qel_MNotifier* notifier)
        : vl_CNotificationRecorder(notifier,
                                   {"NSbg", "NSen", "Csin", "Csrm", "Csch", "Cnnc", "Cfch", "Cfad", "Cfrm", "Ccin",
                                    "Ccrm", "Ccmv", "Ccvl", "Tain", "Tarm", "Talc", "Cacr", "Tanc", "Tarc", "Tafc",
                                    "Tvch", "Tslc", "Tlkc", "STOf", "NVvc"},
                                   vl_DescribeCaseData)
    {
        ListenFor(notifier, kNotifyNotifierDying);
    }
};

using vl_Log = std::vector<std::string>;

class vl_CChainTest : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so Register has to bear being called repeatedly in
    // one process.
    void SetUp() override { vl_CTestAttribute::Register(); }
};
