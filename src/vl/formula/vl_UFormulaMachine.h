// vl_UFormulaMachine: the stack machine that runs compiled formulas.
#pragma once

#include "vl_CDataElement.h"
#include "vl_CNamespace.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CEvaluationStack;
struct vl_SCompiledCode;

// Runs a compiled program for one namespace and one case and answers the value, with its
// category pointer. The operators are the kernels of vl_UFormulaOperators; names are
// evaluated by the namespace; plain calls go to the function's prototype
// (vl_UFunctionQueries::EvaluateCall) and aggregate calls through the namespace's aggregate
// cache (vl_UFunctionQueries::EvaluateAggregateCall), whose argument sub-programs run on
// the machine again, nested on the same stacks.
//
// Never throws: vl_CDataElement::XIncompatibleTypes gives error 4,
// vl_CFormulaFunction::XBadArgumentCount error 5 and any other exception the general
// evaluation error (code 0, kGeneralEvaluationError), each a real without unit. Every run, also one ended by an exception, leaves the operand stack
// and the switch stack at the depths it found them (plus one empty element it pushes when
// it finds the operand stack empty). Main thread only: the stacks are program-wide.
// A program in the form that runs over a block of consecutive cases: each step is taken for
// every case of the block before the next step, so that names are read once per block and
// the instruction loop runs once per block instead of once per case. While every value of
// a step's operands is a plain number, the step runs as a loop over doubles (for the
// arithmetic operators, abs, sqrt, exp, ln and the functions with a plain-number form,
// vl_CFormulaFunction::EvaluatePlainNumbers), with the results the cell kernels give; any
// other value sends the step through the cell kernels. Made from programs
// whose steps are numbers, names, operators, the calls of functions that compute from their
// arguments alone and aggregate calls; a program with any other step (local slots, switch,
// a call that needs its context, a malformed sequence) has no block form.
struct vl_SBlockProgram {
    enum EKind : int32_t { kNumber, kName, kBinary, kUnary, kSwap, kDrop, kSelect, kCall, kAggregate };
    struct SStep {
        EKind kind = kNumber;
        double number = 0;      // kNumber
        int32_t index = 0;      // kName: the identifier; kCall, kAggregate: the function number
        int32_t count = 0;      // kCall: the argument count; kAggregate: the cache slot
        void (*binary)(vl_SStackElement&, const vl_SStackElement&) = nullptr;
        void (*unary)(vl_SStackElement&) = nullptr;
        std::vector<int32_t> arguments; // kAggregate: the sub-program of each argument
    };
    std::vector<SStep> steps;
    // The most values held at once, the running value included.
    int32_t depth = 1;
    // Some step, or the result, reads the running value the run starts with (the empty
    // value); when none does, the run does not set it up.
    bool readsStartValue = true;
};

// Where ExecuteBlock delivers the values of a block: once, after the last step.
class vl_MBlockResults {
public:
    // The values of cases firstCase .. firstCase + count - 1, in order; the receiver may take
    // them (move from them).
    virtual void TakeResults(vl_SStackElement* values, int32_t count) = 0;
    // The same delivery when every value is a plain number (a real without unit that is
    // not a NaN, without categories): true when the receiver took them as the cells
    // InitResultNumber makes of them; false (here) sends them through TakeResults.
    virtual bool TakeNumbers(const double* /*numbers*/, int32_t /*count*/) { return false; }
    // TakeNumbers of doubles a column keeps in place (a name read as it is), which stay
    // valid while the column's values and cases stay as they are: true when the receiver
    // keeps the pointer instead of a copy; false (here) sends them through TakeNumbers.
    virtual bool TakeNumbersInPlace(const double* /*numbers*/, int32_t /*count*/) { return false; }
    // Where TakeNumbers would keep count numbers, for the block's last step to compute
    // them there: the doubles may be written before TakeNumbers or TakeResults is called
    // (with those doubles, or cells); null (here) where the receiver has no such place.
    virtual double* NumbersDestination(int32_t /*count*/) { return nullptr; }

protected:
    ~vl_MBlockResults() = default;
};

namespace vl_UFormulaMachine {

// The largest block ExecuteBlock takes.
constexpr int32_t kMaxBlockCases = 4096;

// The block form of the program; null when it has none.
std::unique_ptr<vl_SBlockProgram> MakeBlockProgram(const vl_SCompiledCode& program);

// Runs the block form of program for the cases firstCase .. firstCase + count - 1 (1 <= count
// <= kMaxBlockCases) with the namespace and hands the values, those Execute gives case by
// case, to results. False when a step threw for some case (nothing is handed over then):
// the caller runs the cases one by one with Execute, which gives each case its value or its
// error value. Leaves the machine's stacks as it found them.
bool ExecuteBlock(const vl_SBlockProgram& block, const vl_SCompiledCode& program, vl_CNamespace& ns,
                  int32_t firstCase, int32_t count, vl_MBlockResults& results);

// For a block form that reads one name and nothing else: the doubles ExecuteBlock would
// hand over in place for the cases firstCase .. firstCase + count - 1 (any count from 1),
// where the namespace keeps the name's values so; null otherwise (also where the read
// throws), the caller then runs blocks.
const double* ViewLoneName(const vl_SBlockProgram& block, vl_CNamespace& ns, int32_t firstCase, int32_t count);

vl_SStackElement Execute(const vl_SCompiledCode& program, vl_CNamespace::LocalSlots& localSlots, vl_CNamespace& ns,
                         int32_t caseIndex);

// The error value a run gives for the exception being handled (called inside a catch):
// XIncompatibleTypes error 4, XBadArgumentCount error 5, anything else the general
// evaluation error.
double ErrorValueOfCurrentException();

// The program-wide stacks (for tests of their depth).
vl_CEvaluationStack& GetOperandStack();
vl_CEvaluationStack& GetSwitchStack();

} // namespace vl_UFormulaMachine
