// The evaluation machine on hand-built programs: stack discipline, errors, slots and names.
#include "vl_UFormulaMachine.h"

#include "vl_CEvaluationStack.h"
#include "vl_EngineConstants.h"
#include "vl_EngineTestSupport.h"
#include "vl_FormulaTestSupport.h"
#include "vl_SCompiledCode.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <variant>

namespace {

using namespace vl_EngineTest;

// An instruction as written in a table: an opcode, or a number to push.
using Step = std::variant<int32_t, double>;

// The type of the literal decides what a step is: 2.0 pushes a number, while a plain 2 is appended
// as an opcode. Counts, name indices and function numbers are operands, so they must be written as
// doubles.
vl_SCompiledCode Program(std::initializer_list<Step> steps)
{
    vl_SCompiledCode program;
    for (const Step& step : steps) {
        if (std::holds_alternative<double>(step))
            program.AppendNumber(std::get<double>(step));
        else
            program.Append(std::get<int32_t>(step));
    }
    return program;
}

class VlFormulaMachineTest : public ::testing::Test {
protected:
    std::string Run(const vl_SCompiledCode& program)
    {
        // The result is compared as text, so an error appears as its message and a missing value
        // as "".
        const vl_SStackElement result = vl_UFormulaMachine::Execute(program, ns.GetLocalSlots(), ns, 0);
        return Shown(result.mValue);
    }

    std::shared_ptr<CTestNamespace::STable> table = MakeTable({{"x", {1, 2}}});
    // Must be declared after table, since members are initialised in order of declaration and this
    // one takes the table.
    CTestNamespace ns{table};
    const SFunctions& f = Functions();
};

TEST_F(VlFormulaMachineTest, RunsPrograms)
{
    // The argument chooses how this function fails: 4 throws a type clash, 5 a count error, 7
    // something else. It takes one argument, so two give a count error as well.
    const double fail = f.failWith;
    struct Row {
        const char* name;
        vl_SCompiledCode program;
        const char* expected;
    };
    // Binary operators take the left operand from below: 8, 2, divide gives 4, and with a swap 2 /
    // 8 = 0.25. Dropping after 1, 2 yields 2, so the top value survives. Storing a slot leaves its
    // value on the stack: 6 stays, loading pushes 6 again, and 6 * 6 = 36. An index of 4294967296
    // is 2^32, which would turn into 0 if cut to 32 bits, so it has to be refused first. Errors
    // inside a longer program pass through the arithmetic that follows and become the result.
    const Row rows[] = {
        {"only the end", Program({opEnd}), ""},
        {"unused opcodes do nothing", Program({2.0, 4, 5, 7, 99, opEnd}), "2"},
        {"left operand is below", Program({8.0, 2.0, opDivide, opEnd}), "4"},
        {"swap", Program({8.0, 2.0, opSwap, opDivide, opEnd}), "0.25"},
        {"drop", Program({1.0, 2.0, opDrop, opEnd}), "2"},
        {"store and load a slot", Program({6.0, opStoreSlot, opLoadSlot, opMultiply, opEnd}), "36"},
        {"if with a missing condition", Program({kMissingReal, 1.0, 2.0, opSelect, opEnd}), ""},
        {"name beyond the table", Program({40.0, opLoadName, opEnd}), "#Name not recognized#"},
        {"name index that is no number", Program({kNaN3, opLoadName, opEnd}), "#Type(s) incompatible#"},
        {"name index beyond 32 bits", Program({4294967296.0, opLoadName, opEnd}), "#Type(s) incompatible#"},
        {"name inside a longer program", Program({2.0, 40.0, opLoadName, opMultiply, opEnd}),
         "#Name not recognized#"},
        {"name index beyond 32 bits inside a program", Program({2.0, -4294967296.0, opLoadName, opAdd, opEnd}),
         "#Type(s) incompatible#"},
        {"call that computes from its arguments", Program({3.0, 5.0, 4.0, 3.0, double(f.maxOf), opCall, opEnd}), "5"},
        {"call with fewer arguments than its count", Program({2.0, 2.0, double(f.maxOf), opCall, opEnd}),
         "#Type(s) incompatible#"},
        {"call of a function number beyond the registry", Program({2.0, 1.0, 1.0e6, opCall, opEnd}),
         "#Name not recognized#"},
        // A function that needs the call context goes through it: an aggregate called plainly
        // answers the empty value, and the sum with it is empty.
        {"call of an aggregate as a plain call", Program({2.0, 1.0, double(f.mean), opCall, opAdd, opEnd}), ""},
        {"pop below the run's floor", Program({opAdd, opAdd, opEnd}), "#Type(s) incompatible#"},
        {"function throws a type clash", Program({1.0, 4.0, 1.0, fail, opCall, opAdd, opEnd}),
         "#Type(s) incompatible#"},
        {"function throws a count error", Program({5.0, 1.0, fail, opCall, opEnd}), "#Argument count error#"},
        {"function throws something else", Program({7.0, 1.0, fail, opCall, opEnd}), "#Evaluation error#"},
        {"call with too many arguments", Program({1.0, 2.0, 2.0, fail, opCall, opEnd}), "#Argument count error#"},
        {"aggregate argument that does not exist", Program({3.0, 1.0, 0.0, double(f.mean), opAggregateCall, opEnd}),
         "#Type(s) incompatible#"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Run(row.program), row.expected);
    }
}

// Every run leaves both stacks at the depth it found them, the caller's elements included,
// however it ended.
TEST_F(VlFormulaMachineTest, RestoresBothStacksAfterErrors)
{
    // Both stacks outlive a single run, so anything one program left behind would be found by the
    // next.
    vl_CEvaluationStack& operands = vl_UFormulaMachine::GetOperandStack();
    vl_CEvaluationStack& switches = vl_UFormulaMachine::GetSwitchStack();
    vl_SStackElement outer;
    outer.mValue.SetReal(42);
    operands.PushCopy(outer);
    // Measured after the push, so the caller's 42 is part of the depth to be restored.
    const size_t operandDepth = operands.Size();
    const size_t switchDepth = switches.Size();
    const double fail = f.failWith;
    // These end in different ways: a throw with 1 and 2 still waiting as operands and a switch
    // value saved, a throw with two saves open, drops on an empty run that must not reach the
    // caller's 42, a load with no switch value saved, and a normal end with 1 and 2 left under the
    // result.
    const vl_SCompiledCode programs[] = {
        // A switch value saved, then a function throws before the switch ends.
        Program({5.0, opSwitchSave, 1.0, 2.0, 4.0, 1.0, fail, opCall, opEnd}),
        Program({1.0, 2.0, 3.0, opSwitchSave, opSwitchSave, 7.0, 1.0, fail, opCall, opEnd}),
        Program({opDrop, opDrop, opEnd}),
        Program({1.0, opSwitchLoad, opEnd}),
        Program({1.0, 2.0, 3.0, opEnd}),
    };
    for (const vl_SCompiledCode& program : programs) {
        Run(program);
        EXPECT_EQ(operands.Size(), operandDepth);
        EXPECT_EQ(switches.Size(), switchDepth);
        // Depth alone would not notice that the caller's element had been popped and another value
        // pushed in its place.
        EXPECT_EQ(operands.Top().mValue.GetReal(), 42);
    }
    // Takes the 42 off again, so later tests in the same process do not start with it on the
    // stack.
    operands.Drop();
}

TEST_F(VlFormulaMachineTest, SwitchPicksTheFirstMatchingPair)
{
    // switch value, (condition, result) pairs, result for no match; conditions read the
    // switch value with opSwitchLoad or match it by equality.
    auto program = [](double value) {
        // The 6.0 counts the children: value, two pairs and the result for no match. With 9, 9 > 7
        // is true and gives 100. With 5 that is false, but the second condition, the number 5,
        // equals the value and gives 200. With 1 neither matches, so 300 is left.
        return Program({value, opSwitchSave, opSwitchLoad, 7.0, opGreater, 100.0, 5.0, 200.0, 300.0, 6.0, opSwitch,
                        opEnd});
    };
    EXPECT_EQ(Run(program(9)), "100");
    EXPECT_EQ(Run(program(5)), "200");
    EXPECT_EQ(Run(program(1)), "300");
    // A count of 2 leaves no room for a pair, so the last child is the answer without a test.
    EXPECT_EQ(Run(Program({1.0, 2.0, opSwitchSave, 2.0, opSwitch, opEnd})), "2") << "two children: the result";
}

} // namespace
