// Formulas of a real collection: attribute formulas compiled against the collection's
// case-data namespace and computed by its holders, the collection's own (thing) attributes
// and named icons as formula names, renames, circular references, plain values replacing
// formulas, and the name dependency registry that the collection reports to.
#include "vl_CAttrFormulaRegistry.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CComplexThing.h"
#include "vl_CFormula.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CNameDependencyRegistry.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_EngineTestSupport.h"
#include "vl_IconValueTestSupport.h"
#include "vl_UCardIconFunctions.h"
#include "vl_UNamedIcons.h"

#include "qel_ObjectTestSupport.h"

#include "qel_CIcon.h"
#include "qel_IconTestSupport.h"
#include "qel_MNotifier.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using vl_Log = std::vector<std::string>;

// Writes down each 'Ccvl' of the collection as "first,count".
class CValueChanges : public qel_MReceiver {
public:
    explicit CValueChanges(qel_MNotifier* collection) { ListenTo(collection, kNotifyCaseValuesChanged); }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        const auto& n = dynamic_cast<const vl_CCaseDataNotification&>(notification);
        log.push_back(std::to_string(n.GetFirst()) + "," + std::to_string(n.GetCount()));
    }
    vl_Log log;
};

// A name owner that logs what the name dependency registry tells it.
class CSpyOwner : public vl_MBindableOwner {
public:
    bool IsEmpty() const override { return false; }
    void InvalidateName(const vl_SDependencyKey& key) override { log.push_back(key.mName); }
    void FinishInvalidation() override { log.push_back("!"); }
    vl_Log log;
};

class VlCollectionFormulas : public ::testing::Test {
protected:
    // x: 1, 2, 3, 4 and y: 10, 20, 30, 40, in one holder.
    void SetUp() override
    {
        vl_CollectionTest::RegisterFunctions();
        std::vector<vl_CAttributeReference> refs;
        auto array = vl_CollectionTest::MakeArray({{"x"}, {"y"}}, 4, refs);
        for (int32_t i = 0; i < 4; ++i) {
            array->SetNumber(i, refs[0], i + 1);
            array->SetNumber(i, refs[1], 10.0 * (i + 1));
        }
        std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
        collection.AdoptCases(node, 0);
    }

    vl_CAttributeReference Ref(const std::string& name) const
    {
        return vl_CollectionTest::FindAttribute(collection, name);
    }
    vl_CAttributeReference SetFormula(const std::string& name, const std::string& typed)
    {
        return vl_CollectionTest::SetAttributeFormula(collection, name, typed);
    }
    static std::unique_ptr<vl_CFormula> Typed(const std::string& typed)
    {
        return vl_CollectionTest::TypedFormula(typed);
    }
    double Number(int32_t i, const std::string& name) const { return collection.GetNumber(i, Ref(name)); }
    std::vector<double> Column(const std::string& name) const
    {
        std::vector<double> values;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            values.push_back(Number(i, name));
        return values;
    }
    std::string ErrorText(int32_t i, const std::string& name) const
    {
        vl_CDataElement value;
        collection.GetValue(i, Ref(name), value, kUnitModeAsStored);
        return vl_EngineTest::ErrorText(value);
    }
    std::string FormulaText(const vl_CAttributeReference& ref) const
    {
        const vl_CFormula* formula = ref.GetAttribute()->GetFormula();
        return formula ? std::string(formula->GetText()) : std::string();
    }
    // The thing's attribute of that name, made when missing.
    vl_CAttributeReference ThingAttribute(const std::string& name)
    {
        vl_CComplexThing& thing = *collection.GetThing();
        vl_CAttributeReference ref;
        if (!thing.FindAttribute(name, ref, false))
            thing.AddAttribute(ref, name, 0);
        return ref;
    }
    const void* CasesOwner() { return static_cast<vl_MAttributeOwnerImp*>(&collection.GetCases()); }
    const void* ThingOwner() { return static_cast<vl_MAttributeOwnerImp*>(collection.GetThing()); }

    vl_CCollection collection;
};

TEST_F(VlCollectionFormulas, FormulaAttributesComputeFromTheCasesAndEnterTheRegistry)
{
    const vl_CAttributeReference f = SetFormula("f", "2*x+sqrt(y)");
    const vl_CAttributeReference d = SetFormula("d", "x-mean(x)");
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(Number(i, "f"), 2 * (i + 1) + std::sqrt(10.0 * (i + 1)));
        EXPECT_DOUBLE_EQ(Number(i, "d"), (i + 1) - 2.5);
    }
    // The holder's column computes the values: it is what the registry records.
    vl_CAttrFormulaRegistry& registry = *collection.GetFormulaRegistry();
    EXPECT_EQ(registry.GetRecordCount(), 2);
    EXPECT_TRUE(collection.AttributeHasFormula(f));

    // Removing the formula keeps the values computed last, as plain values.
    collection.SetAttributeFormula(d, nullptr);
    EXPECT_FALSE(collection.AttributeHasFormula(d));
    EXPECT_EQ(registry.GetRecordCount(), 1);
    collection.SetNumber(0, Ref("x"), 100);
    EXPECT_EQ(Column("d"), (std::vector<double>{-1.5, -0.5, 0.5, 1.5}));
    EXPECT_DOUBLE_EQ(Number(0, "f"), 200 + std::sqrt(10.0));
}

// A change of a source value makes every formula value stale; inside a change batch the
// collection announces all cases once, at its end, and each value is computed once when
// read, however many values changed.
TEST_F(VlCollectionFormulas, SourceChangesRecomputeDependentsOncePerBatch)
{
    SetFormula("f", "tally(x)*10");
    SetFormula("g", "f+mean(y)");
    EXPECT_EQ(Column("g"), (std::vector<double>{35, 45, 55, 65}));

    CValueChanges changes(&collection);
    int32_t& calls = vl_CollectionTest::TallyCalls();
    {
        qel_CChangeBatchScope batch(&collection);
        collection.SetNumber(0, Ref("x"), 5);
        collection.SetNumber(3, Ref("x"), 7);
        collection.SetNumber(2, Ref("y"), 70);
    }
    // Each SetNumber announces its case; the registry's one announcement of all cases
    // comes when the batch ends.
    EXPECT_EQ(changes.log, (vl_Log{"0,1", "3,1", "2,1", "0,4"}));
    calls = 0;
    EXPECT_EQ(Column("g"), (std::vector<double>{85, 55, 65, 105}));
    EXPECT_EQ(calls, 4) << "each case of f computed once";
    EXPECT_EQ(Column("g"), (std::vector<double>{85, 55, 65, 105}));
    EXPECT_EQ(calls, 4) << "reading again computes nothing";

    // Outside a batch the case's announcement covers all cases, and no second follows.
    changes.log.clear();
    collection.SetNumber(1, Ref("x"), 0);
    EXPECT_EQ(changes.log, (vl_Log{"0,4"}));
    calls = 0;
    EXPECT_EQ(Column("f"), (std::vector<double>{50, 0, 30, 70}));
    EXPECT_EQ(calls, 4);
}

TEST_F(VlCollectionFormulas, RenamingAnAttributeRenamesItInEveryFormula)
{
    const vl_CAttributeReference f = SetFormula("f", "x+1");
    const vl_CAttributeReference g = SetFormula("g", "mean(x)*f");
    const vl_CAttributeReference total = ThingAttribute("total");
    collection.GetThing()->SetAttributeFormula(total, Typed("sum(x)"));
    ASSERT_NE(FormulaText(f).find("\"x\""), std::string::npos);

    collection.RenameAttribute(Ref("x"), "height");
    for (const vl_CAttributeReference& ref : {f, g, total}) {
        SCOPED_TRACE(std::string(ref.GetAttribute()->GetName()));
        const std::string text = FormulaText(ref);
        EXPECT_NE(text.find("\"height\""), std::string::npos) << text;
        EXPECT_EQ(text.find("\"x\""), std::string::npos) << text;
    }
    collection.SetNumber(0, Ref("height"), 5);
    EXPECT_EQ(Column("f"), (std::vector<double>{6, 3, 4, 5}));
    EXPECT_DOUBLE_EQ(Number(0, "g"), 3.5 * 6);
    EXPECT_EQ(collection.GetThing()->GetNumber(total), 14);

    // The formula of f is recorded under the new name, and the name x is gone.
    vl_CNameDependencyRegistry& names = collection.GetNameDependencies();
    EXPECT_FALSE(names.HasNode(vl_SDependencyKey(CasesOwner(), "x")));
    const std::vector<vl_SDependencyKey> users = names.GetDependents(vl_SDependencyKey(CasesOwner(), "height"));
    EXPECT_EQ(std::set<vl_SDependencyKey>(users.begin(), users.end()),
              (std::set<vl_SDependencyKey>{vl_SDependencyKey(CasesOwner(), "f"), vl_SDependencyKey(CasesOwner(), "g"),
                                           vl_SDependencyKey(ThingOwner(), "total")}));

    // Renaming the formula attribute itself moves its own key.
    collection.RenameAttribute(f, "ff");
    EXPECT_NE(FormulaText(g).find("\"ff\""), std::string::npos);
    EXPECT_EQ(names.GetSources(vl_SDependencyKey(CasesOwner(), "g")),
              (std::vector<vl_SDependencyKey>{vl_SDependencyKey(CasesOwner(), "ff"),
                                              vl_SDependencyKey(CasesOwner(), "height")}));
    EXPECT_DOUBLE_EQ(Number(0, "g"), 3.5 * 6);
}

// Formulas that reach themselves: each case gives the circular-reference error value
// instead of recursing, and the formulas recover once the cycle is broken.
TEST_F(VlCollectionFormulas, CircularReferencesGiveTheirErrorValue)
{
    SetFormula("a", "b+1");
    SetFormula("b", "a*2");
    SetFormula("self", "self+x");
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ErrorText(i, "a"), "#Circular reference#");
        EXPECT_EQ(ErrorText(i, "b"), "#Circular reference#");
        EXPECT_EQ(ErrorText(i, "self"), "#Circular reference#");
    }
    collection.SetAttributeFormula(Ref("b"), Typed("x*2"));
    EXPECT_EQ(Column("a"), (std::vector<double>{3, 5, 7, 9}));
}

// The collection's own attributes: values and formulas that case formulas name, a formula
// over the cases, and a plain value that takes the place of a formula, registry record
// included.
TEST_F(VlCollectionFormulas, ThingAttributesResolveAndPlainValuesReplaceFormulas)
{
    vl_CComplexThing& thing = *collection.GetThing();
    const vl_CAttributeReference g = ThingAttribute("g");
    vl_CDataElement value;
    value.SetReal(9.5);
    thing.SetValue(g, value);
    SetFormula("f", "x*g");
    EXPECT_EQ(Column("f"), (std::vector<double>{9.5, 19, 28.5, 38}));

    // A changed thing value reaches the case formula.
    value.SetReal(2);
    thing.SetValue(g, value);
    EXPECT_EQ(Column("f"), (std::vector<double>{2, 4, 6, 8}));

    // A thing formula over the cases follows them; it is recorded in the registry.
    const vl_CAttributeReference m = ThingAttribute("m");
    thing.SetAttributeFormula(m, Typed("mean(y)"));
    vl_CAttrFormulaRegistry& registry = *collection.GetFormulaRegistry();
    EXPECT_TRUE(registry.IsRecorded(*m.GetAttribute()));
    EXPECT_EQ(thing.GetNumber(m), 25);
    collection.SetNumber(0, Ref("y"), 50);
    EXPECT_EQ(thing.GetNumber(m), 35);

    // A plain value removes the formula and its record: the value no longer follows.
    value.SetReal(1);
    thing.SetValue(m, value);
    EXPECT_FALSE(thing.AttributeHasFormula(m));
    EXPECT_FALSE(registry.IsRecorded(*m.GetAttribute()));
    collection.SetNumber(0, Ref("y"), 90);
    EXPECT_EQ(thing.GetNumber(m), 1);

    // A name the thing no longer has: the case formula gives the unrecognized-name value.
    thing.RemoveAttribute(g);
    EXPECT_EQ(ErrorText(0, "f"), "#Name not recognized#");
}

// Named icons are formula names (by display name as typed); the value is the icon as an
// 'IcnP' external object; an icon without art is the default icon.
TEST_F(VlCollectionFormulas, NamedIconsResolveToIconValues)
{
    class CArtSource : public qel_MIconSource {
    public:
        // Only the default icon's art.
        std::shared_ptr<const qel_MPlatformIcon> LoadIcon(int32_t id) override
        {
            return id == 381 ? std::make_shared<CSolidIcon>(0xFF000000u) : nullptr;
        }
    };
    vl_TestSupport::RegisterIconValueHandler();
    CArtSource art;
    const qel_StInstalled<qel_MIconSource> installed(&art);

    int32_t id = 0;
    ASSERT_TRUE(vl_UNamedIcons::FindIconByName("plugIcon", true, id));
    EXPECT_EQ(id, 769);
    EXPECT_EQ(vl_UNamedIcons::GetIconName(769, true), "plugIcon");
    EXPECT_FALSE(vl_UNamedIcons::FindIconByName("plugicon", true, id)) << "internal names match exactly";
    EXPECT_FALSE(vl_UNamedIcons::FindIconByName("commaIcon", false, id)) << "the list's gap names no icon";

    const vl_CAttributeReference image = SetFormula("image", "goldBallIcon");
    const vl_CAttributeReference die = SetFormula("die", "die1Icon");
    vl_CDataElement value;
    for (const vl_CAttributeReference& ref : {image, die}) {
        collection.GetValue(3, ref, value, kUnitModeAsStored);
        ASSERT_TRUE(value.IsExternalObjectOfKind(vl_UCardIconFunctions::kIconHandlerCode));
        const auto* icon = static_cast<const qel_CIcon*>(value.GetExternalObject().mObject);
        EXPECT_EQ(icon->GetResourceID(), 381);
        EXPECT_TRUE(icon->HasIcon());
    }
    // A case attribute of an icon's name hides the icon.
    SetFormula("goldBallIcon", "7");
    collection.GetValue(0, image, value, kUnitModeAsStored);
    EXPECT_EQ(value.GetReal(), 7);

    value.Clear();
}

// b = a + 1 and c = b * 2: a change of a reaches b and c, in that order, through the name
// dependency registry, and the collection's name owner finishes once.
TEST_F(VlCollectionFormulas, ValueChangesPropagateThroughTheNameRegistryOnce)
{
    vl_CAttributeReference a;
    collection.AddAttribute(a, "a", 0);
    SetFormula("b", "a+1");
    SetFormula("c", "b*2");
    vl_CNameDependencyRegistry& names = collection.GetNameDependencies();
    CSpyOwner spy;
    names.RegisterOwner(CasesOwner(), spy);
    collection.SetNumber(0, Ref("a"), 4);
    EXPECT_EQ(spy.log, (vl_Log{"a", "b", "c", "!"}));
    EXPECT_EQ(Number(0, "c"), 10);

    // Values of a thing attribute reach a case formula's name as well.
    spy.log.clear();
    const vl_CAttributeReference k = ThingAttribute("k");
    SetFormula("d", "k+c");
    spy.log.clear();
    vl_CDataElement value;
    value.SetReal(1);
    collection.GetThing()->SetValue(k, value);
    EXPECT_EQ(spy.log, (vl_Log{"d", "!"}));
    EXPECT_EQ(Number(0, "d"), 11);
    names.UnregisterOwner(CasesOwner());
}

// A collection written and read back computes its formulas again: the formulas get the
// collection's namespaces, the holders their copies, and the registry its records.
TEST_F(VlCollectionFormulas, FormulasComeBackFromTheStream)
{
    SetFormula("f", "x*y");
    const vl_CAttributeReference m = ThingAttribute("m");
    collection.GetThing()->SetAttributeFormula(m, Typed("max(x)"));

    vl_CCollection back;
    qel_ReadObject(back, qel_WrittenBytes(collection));

    vl_CAttributeReference f, x, bm;
    ASSERT_TRUE(back.FindAttribute("f", f, false));
    ASSERT_TRUE(back.FindAttribute("x", x, false));
    ASSERT_TRUE(back.GetThing()->FindAttribute("m", bm, false));
    EXPECT_EQ(back.GetNumber(2, f), 90);
    EXPECT_EQ(back.GetThing()->GetNumber(bm), 4);
    EXPECT_EQ(back.GetFormulaRegistry()->GetRecordCount(), 2);
    back.SetNumber(2, x, 10);
    EXPECT_EQ(back.GetNumber(2, f), 300);
    EXPECT_EQ(back.GetThing()->GetNumber(bm), 10);
}

} // namespace
