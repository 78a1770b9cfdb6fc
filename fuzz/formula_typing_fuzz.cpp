// Types arbitrary bytes into a formula as the keyboard would, key by key with classic
// punctuation (control characters are the editing keys: Tab, Backspace, the arrows, Home,
// Escape, Delete; character 11 moves right), with the program's resources, its whole
// function catalogue and the standard units. The formula reads a small collection; it is
// compiled and evaluated for no case and for each case, one by one and as a block. The
// typed tree must keep the parent and index invariants, and its text must read back and,
// from its second writing on, read back to the same text.
#include "qel_UClassRegistry.h"
#include "quarlo_Resources.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CStdUnitRegistryHelper.h"
#include "vl_CUnitRegistry.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEFormulaText.h"
#include "vl_MENode.h"
#include "vl_UEngineRegistration.h"
#include "vl_UFormulaMachine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "formula typing fuzz: %s\n", what);
    std::abort();
}

void CheckInvariants(const MENode* root)
{
    if (root == nullptr || root->parent != nullptr)
        Fail("the root is missing or has a parent");
    for (const MENode* n = root; n; n = MEPreorderNextWithin(n, root)) {
        if ((n->childCount == 0) != (n->children == nullptr))
            Fail("child array and count disagree");
        for (int32_t i = 0; i < n->childCount; ++i)
            if (n->children[i]->parent != n || n->children[i]->indexInParent != i)
                Fail("a child's parent or index is wrong");
    }
}

class CDiscard : public vl_MBlockResults {
public:
    void TakeResults(vl_SStackElement*, int32_t) override {}
};

// Three cases of a number, a text and a formula attribute, which typed names can reach.
void Fill(vl_CCollection& collection)
{
    vl_CAttributeReference x, g, y;
    collection.AddAttribute(x, "x", 0);
    collection.AddAttribute(g, "g", 0);
    collection.AddAttribute(y, "y", 0);
    collection.InsertCases(0, 3, 0);
    const char* const texts[] = {"red", "", "blue"};
    for (int32_t i = 0; i < 3; ++i) {
        collection.SetNumber(i, x, i == 1 ? -2.5 : i + 1);
        vl_CDataElement value;
        value.SetString(texts[i]);
        collection.SetValue(i, g, value);
    }
    auto formula = std::make_unique<vl_CFormula>(collection.MakeNamespace());
    formula->TypeTextClassic("2*x+1");
    collection.SetAttributeFormula(y, std::move(formula));
}

void SetUp()
{
    static const bool done = [] {
        quarlo_RegisterResources();
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        // Never destroyed: the unit registry may still call it while the program exits.
        static auto* const units =
            new vl_CStdUnitRegistryHelper(vl_CStdUnitRegistryHelper::StandardUnitsFile(QUARLO_RESOURCE_DIR));
        vl_CUnitRegistryHelper::Install(units);
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    SetUp();
    vl_CCollection collection;
    Fill(collection);
    const std::string_view typed(reinterpret_cast<const char*>(data), size);

    vl_CFormula formula(collection.MakeNamespace());
    formula.TypeTextClassic(typed);
    MEClearEngineBuffers();
    if (!formula.IsEmpty())
        CheckInvariants(formula.GetExpression()->root);

    formula.PrepareForEvaluation();
    formula.IsValid(true);
    formula.HasUnboundNames();
    formula.UsesAggregates();
    vl_CDataElement value;
    formula.EvaluateTo(value, -1);
    for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
        formula.EvaluateTo(value, i);
    if (formula.CanEvaluateBlocks()) {
        CDiscard results;
        formula.EvaluateBlock(0, collection.GetCaseCount(), results);
    }

    // Typing has no depth limit; a tree deeper than the text reader takes is kept as
    // unreadable text when read, which the text reader's own target covers. The first
    // reading may drop what the text cannot carry (the font a wrapper took over from a
    // name); from there on the text must settle.
    if (formula.IsEmpty() || MEMaxDepth(formula.GetExpression()->root) > kMEMaxTextDepth)
        return 0;
    vl_CFormula reread(collection.MakeNamespace());
    reread.SetText(formula.GetText());
    if (reread.HasUnreadText())
        Fail("the typed formula's text does not read");
    const std::string text = reread.GetText();
    vl_CFormula again(collection.MakeNamespace());
    again.SetText(text);
    if (again.GetText() != text)
        Fail("the formula's text does not settle");
    again.EvaluateTo(value, 0);
    return 0;
}
