// The walk over a value object's own values: bound attributes of operands of priority 0.
#include "exp_CAttributeIterator.h"

#include "vl_CAttributeReference.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_COperandThing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Visited(const vl_COperandThing& thing)
{
    std::vector<std::string> names;
    exp_CAttributeIterator it(thing);
    vl_CAttributeReference ref;
    for (it.First(ref); !it.IsDone(); it.Next(ref)) {
        EXPECT_TRUE(ref.IsBound());
        names.emplace_back(ref.GetName());
    }
    EXPECT_TRUE(ref.IsNull()) << "the reference is empty once the walk is done";
    return names;
}

// Each row: the operands of a thing (name, priority), all shown as attributes, and the
// names the walk visits. Covers no attributes, none of priority 0, 0 at either end, and
// several of priority 0.
TEST(ExpAttributeIterator, VisitsTheValuesOfPriorityZero)
{
    struct SOperand {
        const char* name;
        int32_t priority;
    };
    struct {
        const char* name;
        std::vector<SOperand> operands;
        std::vector<std::string> visited;
    } const cases[] = {
        {"no attributes", {}, {}},
        {"none of priority 0", {{"Rate", 1}, {"Max", 3}}, {}},
        {"a slider's value among its parameters", {{"Max", 3}, {"Rate", 1}, {"Temp", 0}}, {"Temp"}},
        {"the value first", {{"Light", 0}, {"Rate", 1}}, {"Light"}},
        {"two values", {{"A", 0}, {"Rate", 1}, {"B", 0}}, {"A", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<vl_COperand>> operands;
        vl_COperandList list(false);
        for (const SOperand& o : c.operands) {
            operands.push_back(std::make_unique<vl_COperand>(o.name, o.name, 1.0, o.priority, true));
            list.Add(*operands.back());
        }
        vl_COperandThing thing(&list, nullptr, nullptr);
        std::vector<std::string> visited = Visited(thing);
        std::vector<std::string> expected = c.visited;
        std::sort(visited.begin(), visited.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(visited, expected);
    }
}

// An attribute added by name, without an operand, is no value of the thing.
TEST(ExpAttributeIterator, SkipsAttributesWithoutAnOperand)
{
    vl_COperand value("Temp", "Temp", 20.0, 0, true);
    vl_COperandList list(false);
    list.Add(value);
    vl_COperandThing thing(&list, nullptr, nullptr);
    vl_CAttributeReference added;
    thing.AddAttribute(added, qel_CString("Loose"), 0);
    EXPECT_EQ(Visited(thing), (std::vector<std::string>{"Temp"}));
}

} // namespace
