// The function namespace with an operand list: attributes, then operands, then the free
// variable; operands read at every evaluation and followed when they change or end.
#include "vl_CFunctionNamespace.h"

#include "vl_ChainTestSupport.h"
#include "qel_UClassRegistry.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CNotifyingNamespace.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_EngineConstants.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <string>

namespace {

uint64_t Bits(double x)
{
    return std::bit_cast<uint64_t>(x);
}

// A node with the attribute x (cases 1, 2, 3) and a borrowed list with the operands a = 2
// and b = 1.
class VlFunctionNamespace : public vl_CChainTest {
protected:
    void SetUp() override
    {
        vl_CChainTest::SetUp();
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        operands.Add(a);
        operands.Add(b);
    }

    // A typed formula in a new namespace over the node (or none) and the list.
    std::unique_ptr<vl_CFormula> Typed(const std::string& text, vl_CCaseDataNode* over = nullptr)
    {
        auto formula = std::make_unique<vl_CFormula>(std::make_unique<vl_CFunctionNamespace>(nullptr, over, &operands));
        formula->TypeTextClassic(text);
        return formula;
    }

    static vl_CFunctionNamespace& NamespaceOf(const vl_CFormula& formula)
    {
        return dynamic_cast<vl_CFunctionNamespace&>(formula.GetNamespace());
    }

    vl_CTestSource source{{1, 2, 3}};
    vl_COperand a{"a", "a", 2.0};
    vl_COperand b{"b", "b", 1.0};
    vl_COperandList operands{false};
};

// Counts the 'NSdc' of a namespace.
class CChangeCounter : public qel_MReceiver {
public:
    explicit CChangeCounter(vl_CNamespace& ns)
    {
        ListenTo(dynamic_cast<qel_MNotifier*>(&ns), kNotifyNamespaceChanged);
    }
    void ReceiveNotification(qel_CNotification& /*notification*/) override { ++count; }
    int32_t count = 0;
};

} // namespace

TEST_F(VlFunctionNamespace, TheFirstUnknownNameIsTheFreeVariable)
{
    // Table: the formula, whether the namespace is enabled, the value at x = 3 (NaN
    // payloads for errors): the free variable, a second unknown name, and no variable
    // while disabled.
    struct SRow {
        const char* typed;
        bool enabled;
        double expected;
    };
    const SRow rows[] = {
        {"x*2", true, 6},
        {"x*x+x", true, 12},
        {"x+y", true, kNaN1},
        {"x*2", false, kNaN1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        auto ns = std::make_unique<vl_CFunctionNamespace>(nullptr, nullptr);
        ns->SetEnabled(row.enabled);
        vl_CFunctionNamespace& binding = *ns;
        vl_CFormula formula(std::move(ns));
        formula.TypeTextClassic(row.typed);
        binding.SetValue(3, 0);
        vl_CDataElement value;
        formula.EvaluateTo(value, -1);
        ASSERT_TRUE(value.IsReal());
        if (std::isnan(row.expected))
            EXPECT_EQ(Bits(value.GetReal()), Bits(row.expected));
        else
            EXPECT_EQ(value.GetReal(), row.expected);
        EXPECT_EQ(binding.IsClaimed(), row.enabled);
    }
}

TEST_F(VlFunctionNamespace, ACopiedFormulaClaimsItsOwnVariable)
{
    auto ns = std::make_unique<vl_CFunctionNamespace>(nullptr, nullptr);
    ns->SetValue(5, 0);
    vl_CFormula formula(std::move(ns));
    formula.TypeTextClassic("t+1");
    EXPECT_EQ(formula.EvaluateReal(-1), 6);

    // The copy starts from the value and claims the name again for itself.
    vl_CFormula copy(formula);
    auto& copied = dynamic_cast<vl_CFunctionNamespace&>(copy.GetNamespace());
    EXPECT_EQ(copy.EvaluateReal(-1), 6);
    copied.SetValue(1, 0);
    EXPECT_EQ(copy.EvaluateReal(-1), 2);
    EXPECT_EQ(formula.EvaluateReal(-1), 6);
    EXPECT_EQ(copied.GetClaimedName(), "t");
}

TEST_F(VlFunctionNamespace, ResolvesAttributesThenOperandsThenTheFreeVariable)
{
    // Table: the formula typed, over the node or not, enabled or not, the free variable
    // set to 3; the value (NaN payloads for errors) and the name claimed ("" for none).
    struct SRow {
        const char* typed;
        bool overNode;
        bool enabled;
        double value;
        const char* claimed;
    };
    const SRow table[] = {
        {"a*x+b", false, true, 7, "x"},
        {"A*t+B", false, true, 7, "t"},
        {"a*x+y", false, true, kNaN1, "x"},
        {"a*x+b", false, false, kNaN1, ""},
        // The attribute x comes first: it is no free variable, the first case is read.
        {"sum(x)*a+t", true, true, 12 + 3, "t"},
        {"a+b", true, false, 3, ""},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(std::string(row.typed) + (row.overNode ? " over the node" : "") +
                     (row.enabled ? "" : " disabled"));
        auto formula = std::make_unique<vl_CFormula>(
            std::make_unique<vl_CFunctionNamespace>(nullptr, row.overNode ? &source : nullptr, &operands));
        vl_CFunctionNamespace& ns = NamespaceOf(*formula);
        ns.SetEnabled(row.enabled);
        ns.SetValue(3, 0);
        formula->TypeTextClassic(row.typed);
        const double value = formula->EvaluateReal(-1);
        if (std::isnan(row.value))
            EXPECT_EQ(Bits(value), Bits(row.value));
        else
            EXPECT_DOUBLE_EQ(value, row.value);
        EXPECT_EQ(ns.GetClaimedName(), row.claimed);
        EXPECT_EQ(formula->HasUnboundNames(), std::isnan(row.value));
    }
}

TEST_F(VlFunctionNamespace, FormulaNamesAreOperandNamesOtherTextsAlternateNames)
{
    vl_COperand slope("slope", "Steigung", 4.0);
    operands.Add(slope);
    // Table: the text, read as stored text or typed, and the value (NaN: unknown name).
    // The names of a formula's text, stored or typed, are its stored names: they name the
    // operand by its name, not by the alternate name shown for it.
    struct SRow {
        const char* text;
        bool stored;
        double value;
    };
    const SRow table[] = {
        {R"text(times[(**)string[(**)"slope"],num[2,"2"]])text", true, 8},
        {"SLOPE*2", false, 8},
        {"Steigung*2", false, kNaN1},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(row.text);
        vl_CFormula formula(std::make_unique<vl_CFunctionNamespace>(nullptr, nullptr, &operands));
        NamespaceOf(formula).SetEnabled(false);
        if (row.stored)
            formula.SetText(row.text);
        else
            formula.TypeTextClassic(row.text);
        const double value = formula.EvaluateReal(-1);
        if (std::isnan(row.value))
            EXPECT_EQ(Bits(value), Bits(row.value));
        else
            EXPECT_EQ(value, row.value);
    }

    // A text that is no name of the formula (what the editor asks about while the user
    // types) names the operand by its alternate name.
    vl_CFunctionNamespace ns(nullptr, nullptr, &operands);
    auto identifier = ns.MakeOperandIdentifier("steigung");
    ASSERT_NE(identifier, nullptr);
    EXPECT_EQ(identifier->GetDisplayName(), "Steigung");
    EXPECT_EQ(identifier->GetInternalName(), "slope");
    EXPECT_EQ(ns.MakeOperandIdentifier("slope"), nullptr);
    EXPECT_EQ(ns.GetIdentifierText("Steigung", false), "slope");
}

TEST_F(VlFunctionNamespace, AFormulaReadsTheOperandAnewWhenItChanges)
{
    auto formula = Typed("a*10+b");
    CChangeCounter changes(formula->GetNamespace());
    EXPECT_EQ(formula->EvaluateReal(-1), 21);
    a.SetNumericValue(5);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(formula->EvaluateReal(-1), 51);
    // A silent change is read too, but announced to nobody.
    b.SetNumericValueSilently(0);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(formula->EvaluateReal(-1), 50);

    // A value defined by a formula over the list follows the operand by itself.
    vl_CFormulaValue derived("twiceA", "twiceA", *Typed("2*a"));
    EXPECT_EQ(derived.GetNumericValue(), 10);
    a.SetNumericValue(7);
    EXPECT_EQ(derived.GetNumericValue(), 14);

    // A plotted curve over an operand: the evaluator reads it at every point.
    auto curve = Typed("a*x+b");
    vl_CFunctionEvaluator evaluator(curve.get(), 0, 0);
    evaluator.Prepare();
    EXPECT_EQ(evaluator.Evaluate(2, evaluator.CheckAt(2)), 14);
    a.SetNumericValue(-1);
    evaluator.Prepare();
    EXPECT_EQ(evaluator.Evaluate(2, 0), -2);
}

TEST_F(VlFunctionNamespace, LetsGoOfAnOperandOrListThatEnds)
{
    // The operand ends while a formula reads it: the name is unknown from then on, and the
    // namespace tells its formula's owners.
    auto temporary = std::make_unique<vl_COperand>("c", "c", 3.0);
    operands.Add(*temporary);
    auto formula = Typed("c*x");
    vl_CFunctionNamespace& ns = NamespaceOf(*formula);
    ns.SetValue(2, 0);
    EXPECT_EQ(formula->EvaluateReal(-1), 6);
    EXPECT_EQ(ns.GetListenCount(temporary.get()), 2);
    CChangeCounter changes(ns);
    temporary.reset();
    EXPECT_EQ(operands.FindOperand("c"), nullptr);
    EXPECT_GE(changes.count, 1);
    EXPECT_EQ(Bits(formula->EvaluateReal(-1)), Bits(kNaN1));
    EXPECT_TRUE(formula->HasUnboundNames());

    // A formula that stops using an operand stops listening to it.
    auto recompiled = Typed("a+1");
    EXPECT_EQ(recompiled->EvaluateReal(-1), 3);
    EXPECT_GT(NamespaceOf(*recompiled).GetListenCount(&a), 0);
    recompiled->TypeTextClassic("b+1");
    EXPECT_EQ(recompiled->EvaluateReal(-1), 2);
    EXPECT_EQ(NamespaceOf(*recompiled).GetListenCount(&a), 0);

    // The list ends before the namespace: forgotten, and the operands it held stay unread.
    auto list = std::make_unique<vl_COperandList>(true);
    list->Add(*new vl_COperand("d", "d", 4.0));
    vl_CFormula late(std::make_unique<vl_CFunctionNamespace>(nullptr, nullptr, list.get()));
    NamespaceOf(late).SetEnabled(false);
    late.TypeTextClassic("d+1");
    EXPECT_EQ(late.EvaluateReal(-1), 5);
    list.reset();
    EXPECT_EQ(NamespaceOf(late).GetOperandList(), nullptr);
    EXPECT_EQ(Bits(late.EvaluateReal(-1)), Bits(kNaN1));
    late.TypeTextClassic("d+2");
    EXPECT_TRUE(late.HasUnboundNames());
}

TEST_F(VlFunctionNamespace, ACopyKeepsTheListAndTheEnabledFlag)
{
    auto formula = Typed("a*u");
    NamespaceOf(*formula).SetValue(4, 0);
    EXPECT_EQ(formula->EvaluateReal(-1), 8);
    vl_CFormula copy(*formula);
    vl_CFunctionNamespace& copied = NamespaceOf(copy);
    EXPECT_EQ(copied.GetOperandList(), &operands);
    EXPECT_EQ(copy.EvaluateReal(-1), 8);
    EXPECT_EQ(copied.GetClaimedName(), "u");

    auto disabled = Typed("a");
    NamespaceOf(*disabled).SetEnabled(false);
    vl_CFormula disabledCopy(*disabled);
    disabledCopy.TypeTextClassic("a*v");
    EXPECT_FALSE(NamespaceOf(disabledCopy).IsEnabled());
    EXPECT_TRUE(disabledCopy.HasUnboundNames());

    // Another list, and the visit of its operands.
    vl_COperandList other(false);
    vl_COperand z("z", "z", 9.0);
    other.Add(z);
    copied.SetOperandList(&other);
    class CCount : public vl_COperandList::COperandFunc {
    public:
        void operator()(vl_COperand& /*operand*/) override { ++count; }
        int32_t count = 0;
    } count;
    copied.DoToEachOperand(count);
    EXPECT_EQ(count.count, 1);
    copy.TypeTextClassic("z+u");
    EXPECT_EQ(copy.EvaluateReal(-1), 13);
    copied.SetOperandList(nullptr);
    copied.DoToEachOperand(count);
    EXPECT_EQ(count.count, 1);
}

TEST_F(VlFunctionNamespace, OperandNamesTakeTheGlobalValueColour)
{
    vl_CFunctionNamespace ns(nullptr, nullptr, &operands);
    EXPECT_EQ(ns.GetIdentifierColor("a"), qel_CColor::From8Bit(153, 102, 102));
    vl_CGlobalNamespace::SetUseColor(false);
    EXPECT_EQ(ns.GetIdentifierColor("a"), qel_CColor());
    vl_CGlobalNamespace::SetUseColor(true);
    auto identifier = ns.MakeOperandIdentifier("B");
    ASSERT_NE(identifier, nullptr);
    EXPECT_EQ(identifier->GetDisplayName(), "b");
    EXPECT_EQ(ns.MakeOperandIdentifier("nothing"), nullptr);
}
