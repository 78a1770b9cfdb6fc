// The case-data and global namespaces: what names resolve to, in which order, and how they
// follow attributes and global values that come, go and change their names.
#include "vl_CCaseDataNamespace.h"

#include "vl_CCaseIterator.h"
#include "vl_CFormula.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_COperand.h"
#include "vl_EngineConstants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using vl_CollectionTest::CNode;
using vl_CollectionTest::CScope;

// Counts one code from one notifier and keeps the texts of 'IdNC'.
class CCounter : public qel_MReceiver {
public:
    // Listens for the one code given, so the receiver below counts every notice it gets without
    // looking at its code.
    CCounter(qel_MNotifier* notifier, uint32_t code) { ListenTo(notifier, code); }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        ++count;
        // Notices of another type are still counted but leave no text; a rename is kept as
        // "old>new", such as "speed>velocity".
        if (const auto* rename = dynamic_cast<const vl_CNamespaceNotification*>(&notification))
            renames.push_back(std::string(rename->GetOldText()) + ">" + std::string(rename->GetNewText()));
    }
    int32_t count = 0;
    std::vector<std::string> renames;
};

std::unique_ptr<vl_CFormula> MakeFormula(CNode& node, const std::string& typed)
{
    // Runs for each formula made, so no test depends on another one having registered the
    // functions first.
    vl_CollectionTest::RegisterFunctions();
    // The formula owns its namespace, while the node stays the caller's and may end before the
    // formula does.
    auto formula = std::make_unique<vl_CFormula>(std::make_unique<vl_CCaseDataNamespace>(&node, &node));
    formula->TypeTextClassic(typed);
    return formula;
}

// The cast is to a reference, so a formula over another kind of namespace throws std::bad_cast
// here. The result lives no longer than the formula.
vl_CCaseDataNamespace& NamespaceOf(const vl_CFormula& formula)
{
    return dynamic_cast<vl_CCaseDataNamespace&>(formula.GetNamespace());
}

TEST(VlCaseDataNamespace, ResolvesInItsOrder)
{
    CScope scope;
    vl_COperand global("", "x", 100.0);
    vl_COperand slider("", "slider", 7.0);
    scope.Add(global);
    scope.Add(slider);
    CNode node(2);
    // The attribute x is 2 at case 1 while the global x is 100, so the first row tells by its
    // value which of the two won.
    node.Add("x", {1, 2});

    // Table: the name typed, the case, the value expected (NaN payload for errors).
    struct SRow {
        const char* typed;
        int32_t caseIndex;
        double expected;
    };
    const SRow rows[] = {
        {"x", 1, 2},            // a case attribute hides a global value of its name
        {"slider*2", 0, 14},    // a global value
        {"caseIndex", 0, 1},    // the first case is 1, a real
        {"CASEINDEX+x", 1, 4},  // the internal word in any letter case
        {"nothing", 0, kNaN1},  // unbound
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        auto formula = MakeFormula(node, row.typed);
        vl_CDataElement value;
        formula->EvaluateTo(value, row.caseIndex);
        // Holds for the unbound name too: its error comes back as a real that is a NaN, not as a
        // separate type.
        ASSERT_TRUE(value.IsReal());
        // A NaN never equals itself, so the error row compares bit patterns, which also checks
        // that the payload is that of kNaN1.
        if (std::isnan(row.expected))
            EXPECT_EQ(std::bit_cast<uint64_t>(value.GetReal()), std::bit_cast<uint64_t>(row.expected));
        else
            EXPECT_DOUBLE_EQ(value.GetReal(), row.expected);
    }

    // TRUE is the boolean constant, never an attribute of that name.
    node.Add("TRUE", {5, 5});
    // The attribute TRUE is already in the node when this is typed; had it won, the value would be
    // the real 5 and not a boolean.
    auto formula = MakeFormula(node, "TRUE");
    vl_CDataElement value;
    formula->EvaluateTo(value, 0);
    EXPECT_TRUE(value.IsBoolean());
    EXPECT_TRUE(value.GetBoolean());
}

TEST(VlCaseDataNamespace, FollowsAttributesThatGoAndComeBack)
{
    CNode node(2);
    const vl_CAttributeReference x = node.Add("x", {1, 2});
    node.Add("y", {5, 6});
    auto formula = MakeFormula(node, "x+y");
    EXPECT_DOUBLE_EQ(formula->EvaluateReal(1), 8);
    vl_CCaseDataNamespace& ns = NamespaceOf(*formula);
    CCounter changed(&ns, kNotifyNamespaceChanged);
    // Taken while x is bound, to show below that an x that comes back does not add a second
    // identifier.
    const int32_t count = ns.GetIdentifierCount();

    node.RemoveAttribute(x);
    EXPECT_EQ(changed.count, 1);
    vl_CDataElement value;
    formula->EvaluateTo(value, 1);
    // y is still 6 at this case, but the error of the unbound x carries through the sum.
    EXPECT_EQ(std::bit_cast<uint64_t>(value.GetReal()), std::bit_cast<uint64_t>(kNaN1));

    // This is a new attribute, not the reference removed above: the formula finds it by name, and
    // case 1 gives 20 + 6 = 26.
    node.Add("x", {10, 20});
    EXPECT_EQ(changed.count, 2);
    EXPECT_EQ(ns.GetIdentifierCount(), count);
    EXPECT_DOUBLE_EQ(formula->EvaluateReal(1), 26);
}

TEST(VlCaseDataNamespace, InsertedCasesAnnounceAChangeOnlyToCaseIndexFormulas)
{
    CNode node(2);
    node.Add("x", {1, 2});
    auto plain = MakeFormula(node, "x");
    auto numbered = MakeFormula(node, "caseIndex");
    // Neither formula is evaluated before the insertion, so they are made ready explicitly before
    // the counters start to listen.
    plain->PrepareForEvaluation();
    numbered->PrepareForEvaluation();
    CCounter plainChanged(&NamespaceOf(*plain), kNotifyNamespaceChanged);
    CCounter numberedChanged(&NamespaceOf(*numbered), kNotifyNamespaceChanged);
    node.InsertCases(0, 1, 0);
    EXPECT_EQ(plainChanged.count, 0);
    EXPECT_EQ(numberedChanged.count, 1);
    // The case inserted at the front moves the old index 1 to 2, and numbering from 1 makes its
    // caseIndex 3.
    EXPECT_DOUBLE_EQ(numbered->EvaluateReal(2), 3);
}

TEST(VlCaseDataNamespace, GlobalValuesAreRenamedAndFollowed)
{
    CScope scope;
    vl_COperand slider("", "speed", 3.0);
    scope.Add(slider);
    CNode node(1);
    auto formula = MakeFormula(node, "speed*2");
    EXPECT_DOUBLE_EQ(formula->EvaluateReal(0), 6);
    vl_CCaseDataNamespace& ns = NamespaceOf(*formula);
    CCounter renames(&ns, kNotifyIdentifierNameChanged);
    CCounter changed(&ns, kNotifyNamespaceChanged);

    // A new value counts as a namespace change, and the next evaluation reads it: 4 * 2 = 8.
    slider.SetNumericValue(4);
    EXPECT_EQ(changed.count, 1);
    EXPECT_DOUBLE_EQ(formula->EvaluateReal(0), 8);

    scope.Rename(slider, "velocity");
    EXPECT_EQ(renames.renames, std::vector<std::string>{"speed>velocity"});
    // The text is compared with that of a freshly typed formula, so the check does not rely on how
    // GetText spells a formula.
    auto expected = MakeFormula(node, "velocity*2");
    EXPECT_EQ(formula->GetText(), expected->GetText());
    // The renamed formula still reaches the same operand, whose value is 4 since the change above.
    EXPECT_DOUBLE_EQ(formula->EvaluateReal(0), 8);

    // A value that ends leaves the name unbound.
    {
        vl_COperand brief("", "brief", 1.0);
        scope.Add(brief);
        auto uses = MakeFormula(node, "brief");
        EXPECT_DOUBLE_EQ(uses->EvaluateReal(0), 1);
        // The operand itself is still alive here; leaving the scope is enough to unbind the name
        // for a formula that has already used it.
        scope.Remove(brief);
        vl_CDataElement value;
        uses->EvaluateTo(value, 0);
        EXPECT_EQ(std::bit_cast<uint64_t>(value.GetReal()), std::bit_cast<uint64_t>(kNaN1));
    }
}

TEST(VlCaseDataNamespace, ColoursFollowThePreference)
{
    CScope scope;
    vl_COperand slider("", "speed", 3.0);
    scope.Add(slider);
    CNode node(1);
    node.Add("x", {1});
    vl_CCaseDataNamespace ns(&node, &node);
    EXPECT_EQ(ns.GetIdentifierColor("x"), qel_CColor::From8Bit(153, 0, 102));
    EXPECT_EQ(ns.GetIdentifierColor("caseIndex"), qel_CColor::From8Bit(255, 0, 0));
    // The preference is static and takes effect on a namespace that already exists. Attributes and
    // caseIndex fall back to the default colour, while the global value keeps its own.
    vl_CGlobalNamespace::SetUseColor(false);
    EXPECT_EQ(ns.GetIdentifierColor("x"), qel_CColor());
    EXPECT_EQ(ns.GetIdentifierColor("caseIndex"), qel_CColor());
    EXPECT_EQ(ns.GetIdentifierColor("speed"), qel_CColor::From8Bit(153, 102, 102));
    // The setting outlives this test, so it is put back to the state the first colour checks rely
    // on. The EXPECT checks above do not end the test when they fail, so this line is still
    // reached.
    vl_CGlobalNamespace::SetUseColor(true);
}

TEST(VlCaseDataNamespace, WorksOnAsAGlobalNamespaceAfterItsNodeEnds)
{
    auto node = std::make_unique<CNode>(2);
    node->Add("x", {1, 2});
    auto formula = MakeFormula(*node, "x+1");
    EXPECT_DOUBLE_EQ(formula->EvaluateReal(0), 2);
    // The formula and its namespace outlive the node they were made over; from here on the
    // namespace reports no case data and zero cases.
    node.reset();
    vl_CCaseDataNamespace& ns = NamespaceOf(*formula);
    EXPECT_FALSE(ns.HasCaseData());
    EXPECT_EQ(ns.GetCaseCount(), 0);
    vl_CDataElement value;
    formula->EvaluateTo(value, 0);
    // With the node gone x is unbound, so x+1 gives the error value and not the earlier 2.
    EXPECT_EQ(std::bit_cast<uint64_t>(value.GetReal()), std::bit_cast<uint64_t>(kNaN1));
}

} // namespace
