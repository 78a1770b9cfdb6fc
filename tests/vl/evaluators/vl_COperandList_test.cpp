// The operand list: its order, lookups by name, owning and borrowing, adding when missing,
// removing, and what it passes on of its operands.
#include "vl_COperandList.h"

#include "qel_MNotifier.h"
#include "vl_COperand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a list broadcasts: each code with its sender.
class CRecorder : public qel_MReceiver {
public:
    explicit CRecorder(vl_COperandList& list) : mList(list)
    {
        for (const qel_FourCC code : {kNotifyOperandAdded, kNotifyOperandRemoved, kNotifyValueChanged,
                                      kNotifyNameChanged, kNotifyOperandFormulaChanged})
            ListenTo(&list, code);
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        EXPECT_EQ(notification.GetSender(), static_cast<qel_MNotifier*>(&mList));
        codes.push_back(notification.GetCode());
    }
    std::vector<uint32_t> codes;

private:
    vl_COperandList& mList;
};

// Counts the destruction of operands, to catch a lost or a second deletion.
class CCountedOperand : public vl_COperand {
public:
    CCountedOperand(const std::string& name, int32_t priority, int32_t& destroyed)
        : vl_COperand(name, name, 0.0, priority), mDestroyed(destroyed)
    {
    }
    ~CCountedOperand() override { ++mDestroyed; }

private:
    int32_t& mDestroyed;
};

std::vector<std::string> Names(const vl_COperandList& list)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        names.emplace_back(list.GetOperand(i)->GetInternalName());
    return names;
}

} // namespace

TEST(VlOperandList, KeepsOperandsByDecreasingPriorityThenName)
{
    // Table: operands added in this order (name, priority) and the order the list keeps.
    struct SRow {
        const char* name;
        std::vector<std::pair<std::string, int32_t>> added;
        std::vector<std::string> order;
    };
    const std::vector<SRow> table{
        {"axis bounds", {{"xLower", 2}, {"xUpper", 2}, {"xAutoRescale", 3}}, {"xAutoRescale", "xUpper", "xLower"}},
        {"names compared byte by byte", {{"b", 0}, {"B", 0}, {"a", 0}}, {"b", "a", "B"}},
        {"negative priorities last", {{"z", -1}, {"a", 0}, {"m", 5}}, {"m", "a", "z"}},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(row.name);
        vl_COperandList list(true);
        for (const auto& [name, priority] : row.added)
            list.Add(*new vl_COperand(name, name, 0.0, priority));
        EXPECT_EQ(Names(list), row.order);
    }

    // Equal priority and name: the later one goes after the earlier.
    vl_COperandList list(false);
    vl_COperand first("p", "first", 0.0), second("p", "second", 0.0);
    list.Add(first);
    list.Add(second);
    EXPECT_EQ(list.GetOperand(0), &first);
    EXPECT_EQ(list.GetOperand(1), &second);
    EXPECT_EQ(list.GetOperand(2), nullptr);
    EXPECT_EQ(list.GetOperand(-1), nullptr);
}

TEST(VlOperandList, FindsOperandsByNameOrAlternateNameIgnoringCase)
{
    vl_COperandList list(false);
    vl_COperand lower("xLower", "Lower", 0.0, 2);
    vl_COperand unnamed("slope", "", 0.0);
    vl_COperand internalless("", "intercept", 0.0);
    for (vl_COperand* operand : {&lower, &unnamed, &internalless})
        list.Add(*operand);

    // Table: the text, whether by alternate name, and the operand found (null: none). The
    // alternate name falls back to the internal name, the name to the alternate name.
    struct SRow {
        const char* text;
        bool byAlternate;
        const vl_COperand* found;
    };
    const SRow table[] = {
        {"xLower", false, &lower},       {"XLOWER", false, &lower},      {"Lower", false, nullptr},
        {"lower", true, &lower},         {"xLower", true, nullptr},      {"SLOPE", true, &unnamed},
        {"intercept", false, &internalless}, {"Intercept", true, &internalless}, {"", false, nullptr},
        {"xLowe", false, nullptr},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(std::string(row.text) + (row.byAlternate ? " by alternate name" : ""));
        EXPECT_EQ(list.FindOperand(row.text, row.byAlternate), row.found);
    }
}

TEST(VlOperandList, AnOwningListDeletesWhatItDropsABorrowingOneNever)
{
    int32_t destroyed = 0;
    {
        vl_COperandList owning(true);
        for (const char* name : {"a", "b", "c"})
            owning.Add(*new CCountedOperand(name, 0, destroyed));
        // A removed operand is handed back: the list no longer deletes it.
        std::unique_ptr<vl_COperand> b = owning.Remove(*owning.FindOperand("b"));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(Names(owning), (std::vector<std::string>{"c", "a"}));
        EXPECT_EQ(destroyed, 0);
        b.reset();
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 3);

    destroyed = 0;
    CCountedOperand a("a", 0, destroyed), b("b", 0, destroyed);
    {
        vl_COperandList borrowing(false);
        borrowing.Add(a);
        borrowing.Add(b);
        EXPECT_EQ(borrowing.Remove(a), nullptr);
        EXPECT_EQ(borrowing.GetCount(), 1);
        borrowing.Clear();
        EXPECT_EQ(borrowing.GetCount(), 0);
        borrowing.Add(a);
    }
    EXPECT_EQ(destroyed, 0);
    // The list that ended no longer listens: changing the operand reaches nobody.
    a.SetNumericValue(4);
    EXPECT_EQ(a.GetNumericValue(), 4);
}

TEST(VlOperandList, AddsAnOperandOnlyWhenItsNameIsMissing)
{
    int32_t destroyed = 0;
    vl_COperandList owning(true);
    CRecorder recorder(owning);
    std::unique_ptr<vl_COperand> holder = std::make_unique<CCountedOperand>("rowTotal", 0, destroyed);
    vl_COperand* const kept = holder.get();
    EXPECT_TRUE(owning.AddOperandIfMissing(holder));
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(owning.GetOperand(0), kept);

    // The same name in other letters: the operand handed over is deleted, the holder
    // cleared, and nothing is broadcast.
    holder = std::make_unique<CCountedOperand>("ROWTOTAL", 0, destroyed);
    EXPECT_FALSE(owning.AddOperandIfMissing(holder));
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(owning.GetCount(), 1);
    EXPECT_EQ(recorder.codes, (std::vector<uint32_t>{kNotifyOperandAdded}));

    // The plain form leaves a refused operand with the caller; an operand already in the
    // list is not added a second time.
    CCountedOperand twin("rowtotal", 0, destroyed);
    EXPECT_FALSE(owning.AddOperandIfMissing(twin));
    owning.Add(*kept);
    EXPECT_EQ(owning.GetCount(), 1);
    EXPECT_EQ(recorder.codes.size(), 1u);

    // A borrowing list cannot take an operand over: the holder keeps it.
    vl_COperandList borrowing(false);
    holder = std::make_unique<CCountedOperand>("grandTotal", 0, destroyed);
    EXPECT_TRUE(borrowing.AddOperandIfMissing(holder));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(borrowing.FindOperand("grandtotal"), holder.get());
    EXPECT_EQ(destroyed, 1);
}

TEST(VlOperandList, ADestroyedOperandLeavesTheListWithoutASecondDeletion)
{
    int32_t destroyed = 0;
    {
        vl_COperandList owning(true);
        CRecorder recorder(owning);
        auto* a = new CCountedOperand("a", 0, destroyed);
        owning.Add(*a);
        owning.Add(*new CCountedOperand("b", 0, destroyed));
        delete a;
        EXPECT_EQ(Names(owning), (std::vector<std::string>{"b"}));
        EXPECT_EQ(recorder.codes.back(), kNotifyOperandRemoved);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(VlOperandList, PassesOnTheChangesOfItsOperands)
{
    vl_COperandList list(false);
    vl_COperand a("a", "a", 1.0), b("b", "b", 1.0);
    list.Add(a);
    list.Add(b);
    CRecorder recorder(list);
    a.SetNumericValue(2);
    a.SetName("alpha");
    b.Notify(kNotifyOperandFormulaChanged);
    // A silent change reaches nobody.
    b.SetNumericValueSilently(5);
    EXPECT_EQ(recorder.codes,
              (std::vector<uint32_t>{kNotifyValueChanged, kNotifyNameChanged, kNotifyOperandFormulaChanged}));

    // Removed, the operand is still heard; removed after no longer listening, it is not.
    recorder.codes.clear();
    EXPECT_EQ(list.Remove(a), nullptr);
    a.SetNumericValue(3);
    EXPECT_EQ(list.StopListeningAndRemove(b), nullptr);
    b.SetNumericValue(3);
    EXPECT_EQ(recorder.codes, (std::vector<uint32_t>{kNotifyOperandRemoved, kNotifyValueChanged, kNotifyOperandRemoved}));

    // Removing what is not in the list, or clearing an empty list, broadcasts nothing.
    recorder.codes.clear();
    EXPECT_EQ(list.Remove(a), nullptr);
    EXPECT_EQ(list.StopListeningAndRemove(a), nullptr);
    list.Clear();
    EXPECT_TRUE(recorder.codes.empty());
    // Clearing a list of two: one 'OpRm'.
    list.Add(a);
    list.Add(b);
    recorder.codes.clear();
    list.Clear();
    EXPECT_EQ(recorder.codes, (std::vector<uint32_t>{kNotifyOperandRemoved}));
}

TEST(VlOperandList, VisitsEachOperandInListOrder)
{
    vl_COperandList list(true);
    for (const char* name : {"m", "z", "a"})
        list.Add(*new vl_COperand(name, name, 0.0));
    class CCollect : public vl_COperandList::COperandFunc {
    public:
        void operator()(vl_COperand& operand) override { names.emplace_back(operand.GetInternalName()); }
        std::vector<std::string> names;
    } collect;
    list.DoToEachOperand(collect);
    EXPECT_EQ(collect.names, (std::vector<std::string>{"z", "m", "a"}));
}
