// The success category of the proportion tests: the placeholder word, finding the category
// an operand names (or naming the first one), and the counts that go with it.
#include "vl_UStatTestCategories.h"

#include "vl_CCollection.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string TextOf(const vl_COperand& operand)
{
    qel_CString text;
    operand.GetValueString(text);
    return text;
}

// A collection whose attribute "answer" holds the given texts, with a nominal engine over it.
class CAnswers {
public:
    explicit CAnswers(const std::vector<std::string>& answers)
    {
        collection.AddAttribute(answer, "answer", 0);
        collection.InsertCases(0, static_cast<int32_t>(answers.size()), 0);
        for (size_t i = 0; i < answers.size(); ++i) {
            vl_CDataElement value;
            value.SetString(answers[i]);
            collection.SetValue(static_cast<int32_t>(i), answer, value);
        }
        engine.SetAttribute(answer);
        engine.SetCaseDataNode(&collection);
    }

    vl_CCollection collection;
    vl_CAttributeReference answer;
    vl_CNominalAnalysisEngine engine{nullptr};
};

} // namespace

TEST(VlStatTestCategories, ClearsOnlyThePlaceholderWord)
{
    vl_CStringListsScope strings({848});
    // Rows: the word itself, another case of it, a real category, a longer text, empty.
    struct SRow {
        const char* text;
        const char* after;
    };
    const SRow rows[] = {
        {"Category", ""}, {"category", "category"}, {"yes", "yes"}, {"Category 2", "Category 2"}, {"", ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        vl_COperand operand("successCategory", "successCategory", std::string_view(row.text));
        vl_UStatTestCategories::ClearCategoryPlaceholder(operand);
        EXPECT_EQ(TextOf(operand), row.after);
    }
}

TEST(VlStatTestCategories, FindsTheNamedCategoryOrNamesTheFirst)
{
    // "no" comes first in the display order, "yes" second.
    CAnswers answers({"no", "yes", "yes", "yes", "no"});
    ASSERT_EQ(answers.engine.GetCategoryCount(), 2);
    // Rows: empty (takes the first name), each category, an unknown name, another case.
    struct SRow {
        const char* text;
        int32_t position;
        const char* after;
        int32_t index;
        int32_t count;
    };
    const SRow rows[] = {
        {"", 0, "no", 0, 2},
        {"no", 0, "no", 0, 2},
        {"yes", 1, "yes", 1, 3},
        {"maybe", -1, "maybe", 0, 0},
        {"YES", -1, "YES", 0, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        vl_COperand operand("successCategory", "successCategory", std::string_view(row.text));
        EXPECT_EQ(vl_UStatTestCategories::FindSuccessCategory(operand, answers.engine), row.position);
        EXPECT_EQ(TextOf(operand), row.after);

        vl_COperand again("successCategory", "successCategory", std::string_view(row.text));
        int32_t index = -5;
        int32_t count = -5;
        int32_t total = -5;
        EXPECT_EQ(vl_UStatTestCategories::GetSuccessCounts(again, answers.engine, index, count, total), 5);
        EXPECT_EQ(total, 5);
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(count, row.count);
    }
}

TEST(VlStatTestCategories, LeavesTheOperandEmptyWithoutCategories)
{
    CAnswers answers({});
    vl_COperand operand("successCategory", "successCategory", std::string_view(""));
    EXPECT_EQ(vl_UStatTestCategories::FindSuccessCategory(operand, answers.engine), 0);
    EXPECT_EQ(TextOf(operand), "");
    int32_t index = -5;
    int32_t count = -5;
    int32_t total = -5;
    EXPECT_EQ(vl_UStatTestCategories::GetSuccessCounts(operand, answers.engine, index, count, total), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(total, 0);
}
