// Removing the categories no case falls into, over a real collection.
#include "vl_UCollectionCategories.h"

#include "qel_PinnedLocale.h"
#include "vl_NotificationRecorder.h"
#include "qel_COrderedStringSet.h"
#include "vl_AnalysisTestSupport.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_UAttributeProperties.h"

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Each test gets its own collection of three cases. Add builds attributes with their category
// sets, and Categories reads a set back by name for comparison.
class VlUCollectionCategories : public vl_CAnalysisTest {
protected:
    void SetUp() override
    {
        vl_CAnalysisTest::SetUp();
        vl_UAttributeProperties::RegisterPropertyTypes();
        // Three cases fix the length of the value lists given to Add: it writes text i to case i,
        // so a fourth text would have no case.
        collection.InsertCases(0, 3, 0);
    }

    // An attribute with the texts as its values, using a new set of the categories.
    vl_CAttributeReference Add(const char* name, const Strings& values, const char* setName, const char* categories)
    {
        vl_CAttributeReference ref;
        collection.AddAttribute(ref, name, 0);
        for (size_t i = 0; i < values.size(); ++i) {
            vl_CDataElement value;
            // An empty text leaves the value as constructed, so the case has no text that could
            // use a category.
            if (!values[i].empty())
                value.SetString(values[i]);
            collection.SetValue(static_cast<int32_t>(i), ref, value);
        }
        vl_CCategorizationList& list = collection.GetCategorizations();
        vl_CCategorization* set = collection.FindCategorization(setName);
        // The categories count only when the set is new. A second attribute naming an existing set
        // shares it unchanged, which is why B can pass an empty text for Shared.
        if (set == nullptr) {
            set = list.NewCategorization(setName);
            set->SetCategoriesFromText(categories, ',');
        }
        collection.AssignCategorization(ref, vl_CCategoryReference(&list, list.FindIDByName(setName)));
        return ref;
    }

    // A missing set and a set without categories both give an empty list, so the test asks
    // FindCategorization where the difference matters.
    Strings Categories(const char* setName)
    {
        Strings names;
        if (const vl_CCategorization* set = collection.FindCategorization(setName))
            for (const qel_CString& name : set->GetCategories().GetStrings())
                names.push_back(name);
        return names;
    }

    // Declared before the collection, so the locale is in place while the collection is built and
    // until it is destroyed.
    qel_CPinnedLocale locale;
    vl_CCollection collection;
};

} // namespace

// Each row's categories after the removal: the used ones in their order; a set left with
// none is gone; a shared set keeps what either attribute uses; an empty set stays.
TEST_F(VlUCollectionCategories, DropsOnlyWhatNoCaseUses)
{
    // The values meet M first, but the expected result is S, M: the order of the set counts, not
    // that of the cases.
    Add("Size", {"M", "S", "M"}, "Sizes", "XS, S, M, L");
    // The value blue is not in the set, so neither red nor green is used and the set loses all its
    // categories.
    const vl_CAttributeReference colour = Add("Colour", {"blue", "", "blue"}, "Colours", "red, green");
    Add("A", {"p", "p", ""}, "Shared", "p, q, r");
    Add("B", {"q", "", ""}, "Shared", "");
    // Blank has no categories to begin with, so the removal takes nothing from it, unlike Colours,
    // which it empties.
    Add("C", {"z", "", ""}, "Blank", "");
    // Created after the attributes, so the log holds nothing from building them.
    vl_CNotificationRecorder recorder(&collection, {"CStC"});

    vl_UCollectionCategories::RemoveEmptyCategories(collection);
    EXPECT_EQ(Categories("Sizes"), (Strings{"S", "M"}));
    EXPECT_EQ(collection.FindCategorization("Colours"), nullptr);
    EXPECT_FALSE(vl_UCollectionCategories::AttributeHasCategorization(collection, colour));
    EXPECT_EQ(Categories("Shared"), (Strings{"p", "q"}));
    EXPECT_NE(collection.FindCategorization("Blank"), nullptr);
    ASSERT_FALSE(recorder.log.empty());
    EXPECT_EQ(recorder.log.back(), "CStC");

    // Nothing left to drop: nothing changes and nothing is sent.
    recorder.Clear();
    vl_UCollectionCategories::RemoveEmptyCategories(collection);
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(Categories("Sizes"), (Strings{"S", "M"}));
}

TEST_F(VlUCollectionCategories, AttributeHasCategorizationOnlyWhenTheSetExists)
{
    const vl_CAttributeReference size = Add("Size", {"M", "S", "M"}, "Sizes", "S, M");
    vl_CAttributeReference plain;
    collection.AddAttribute(plain, "plain", 0);
    EXPECT_TRUE(vl_UCollectionCategories::AttributeHasCategorization(collection, size));
    EXPECT_FALSE(vl_UCollectionCategories::AttributeHasCategorization(collection, plain));
    // Only the list is changed here, not the attribute, so the answer has to depend on the set
    // still being found.
    collection.GetCategorizations().RemoveByName("Sizes");
    EXPECT_FALSE(vl_UCollectionCategories::AttributeHasCategorization(collection, size));
}
