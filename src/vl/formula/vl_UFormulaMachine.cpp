// vl_UFormulaMachine: the instruction loop.
#include "vl_UFormulaMachine.h"

#include "vl_CAggregateFunction.h"
#include "vl_CEvaluationStack.h"
#include "vl_CFormulaFunction.h"
#include "vl_CFunctionRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_SCompiledCode.h"
#include "vl_SEvaluationContext.h"
#include "vl_UFormulaOperators.h"
#include "vl_UFunctionQueries.h"

#include <utility>
#include <vector>

namespace {

namespace ops = vl_UFormulaOperators;

// Both stacks are constant-initialised, so they exist before any code runs.
vl_CEvaluationStack gOperands;
vl_CEvaluationStack gSwitchValues;

// Restores the floors of both stacks when a run ends, however it ends.
class StRunFloors {
public:
    StRunFloors(size_t operandDepth, size_t switchDepth)
        : mOperandFloor(gOperands.GetFloor()), mSwitchFloor(gSwitchValues.GetFloor())
    {
        gOperands.SetFloor(operandDepth);
        gSwitchValues.SetFloor(switchDepth);
    }
    ~StRunFloors()
    {
        gOperands.SetFloor(mOperandFloor);
        gSwitchValues.SetFloor(mSwitchFloor);
    }
    StRunFloors(const StRunFloors&) = delete;
    StRunFloors& operator=(const StRunFloors&) = delete;

private:
    size_t mOperandFloor;
    size_t mSwitchFloor;
};

inline void PushNumber(vl_SStackElement& acc, double x)
{
    gOperands.Push(std::move(acc));
    InitResultNumber(acc, x);
}

template <void (*Kernel)(vl_SStackElement&, const vl_SStackElement&)>
inline void Binary(vl_SStackElement& acc)
{
    Kernel(acc, gOperands.Top());
    gOperands.Drop();
}

void Switch(vl_SStackElement& acc)
{
    const int32_t n = vl_GetIntegralOperand(acc);
    if (n <= 0)
        throw vl_CDataElement::XIncompatibleTypes();
    vl_SStackElement* a = gOperands.TopElements(static_cast<size_t>(n));
    int32_t chosen = n - 1;
    for (int32_t i = 1; i < n - 1; i += 2) {
        if ((a[i].mValue.IsBoolean() && a[i].mValue.GetBoolean()) || ops::EqualsAsBoolean(a[0], a[i])) {
            chosen = i + 1;
            break;
        }
    }
    vl_TransferElement(acc, a[chosen]);
    gOperands.Drop(static_cast<size_t>(n));
    gSwitchValues.Drop();
}

// A plain call of a function that computes from its arguments alone, made on the stack:
// the arguments stay where the machine pushed them. False, with nothing taken, for any
// other call (no arguments, a function that needs its context, an unknown number), which
// then goes through the call protocol; function is then the prototype found, or null when
// none was looked up or found.
bool CallWithoutContext(vl_SStackElement& acc, vl_CFormulaFunction*& function)
{
    function = nullptr;
    const vl_CDataElement& number = acc.mValue;
    const vl_CDataElement& countCell = gOperands.Top().mValue;
    if (!number.IsNumeric() || !countCell.IsNumeric())
        return false;
    const double n = number.GetReal();
    const double c = countCell.GetReal();
    if (!(n >= 0 && n < 2147483647.0) || !(c >= 1 && c < 2147483647.0))
        return false;
    const auto count = static_cast<int32_t>(c);
    if (static_cast<size_t>(count) + 1 > gOperands.Size() - gOperands.GetFloor())
        return false;
    function = vl_CFunctionRegistry::Instance().GetPrototype(static_cast<int32_t>(n));
    if (function == nullptr || function->NeedsCallContext())
        return false;
    gOperands.Drop();
    vl_SStackElement result = function->EvaluateArguments(gOperands.TopElements(static_cast<size_t>(count)), count);
    gOperands.Drop(static_cast<size_t>(count));
    vl_TransferElement(acc, result);
    return true;
}

// The number of a pushed literal as opLoadName takes it (vl_GetIntegralOperand's rule).
inline int32_t IntegralNumber(double x)
{
    if (!(x > -2147483649.0 && x < 2147483648.0))
        throw vl_CDataElement::XIncompatibleTypes();
    return static_cast<int32_t>(x);
}

// The call compiled as "count, function number, opCall", run with both numbers taken from
// the instructions instead of the stack: acc (the last argument) is pushed, and a function
// that computes from its arguments alone gets them where they are. False, with the stack
// and acc as the three instructions would leave them before the call, for every other
// case, which the call protocol then takes.
bool CallLiteralWithoutContext(vl_SStackElement& acc, double number, double countNumber)
{
    gOperands.Push(std::move(acc));
    if (number >= 0 && number < 2147483647.0 && countNumber >= 1 && countNumber < 2147483647.0) {
        const auto count = static_cast<int32_t>(countNumber);
        if (static_cast<size_t>(count) <= gOperands.Size() - gOperands.GetFloor()) {
            vl_CFormulaFunction* function =
                vl_CFunctionRegistry::Instance().GetPrototype(static_cast<int32_t>(number));
            if (function != nullptr && !function->NeedsCallContext()) {
                vl_SStackElement result =
                    function->EvaluateArguments(gOperands.TopElements(static_cast<size_t>(count)), count);
                gOperands.Drop(static_cast<size_t>(count));
                vl_TransferElement(acc, result);
                return true;
            }
        }
    }
    InitResultNumber(acc, countNumber);
    PushNumber(acc, number);
    return false;
}

// The error value a failed run gives, for the exception being handled: mismatched types and
// a wrong argument count have their own codes, anything else is the general error.

// "name, opLoadName, opEnd": what the compiler makes of a formula that is one name.
bool IsNameProgram(const vl_SCompiledCode& program)
{
    const std::vector<vl_SInstruction>& code = program.instructions;
    return code.size() == 3 && code[0].opcode == opPushNumber && code[1].opcode == opLoadName
           && code[2].opcode == opEnd;
}

// The number at pc, or the sequences the compiler emits for a name (the number, opLoadName)
// and for a call (the argument count, the function's number, opCall) in one step, to the
// effect of their instructions one by one; answers the last instruction taken.
// (Inlined: it is most steps of a formula case by case.)
[[gnu::always_inline]] inline size_t PushNumberOrSequence(const vl_SInstruction* code, size_t length, size_t pc,
                                                          vl_CNamespace& ns, int32_t caseIndex, vl_SStackElement& acc)
{
    const double x = code[pc].GetNumber();
    const int32_t next = pc + 1 < length ? code[pc + 1].opcode : opEnd;
    if (next == opLoadName) {
        PushNumber(acc, x);
        ns.EvaluateAt(acc, IntegralNumber(x), caseIndex);
        return pc + 1;
    }
    if (next == opPushNumber && pc + 2 < length && code[pc + 2].opcode == opCall) {
        if (!CallLiteralWithoutContext(acc, code[pc + 1].GetNumber(), x)) {
            vl_SSimpleEvalContext context(&ns, caseIndex, acc, gOperands);
            vl_SStackElement result = vl_UFunctionQueries::EvaluateCall(context);
            vl_TransferElement(acc, result);
        }
        return pc + 2;
    }
    PushNumber(acc, x);
    return pc;
}

// The local slot an opLoadSlot or opStoreSlot names; an error outside the slots.
size_t SlotIndex(const vl_SInstruction& instruction)
{
    const int32_t slot = instruction.GetSlot();
    if (slot < 0 || slot >= vl_CNamespace::kLocalSlotCount)
        throw vl_CDataElement::XIncompatibleTypes();
    return static_cast<size_t>(slot);
}

// opCall: the function's number in acc, the argument count below it, then the arguments.
void Call(vl_CNamespace& ns, int32_t caseIndex, vl_SStackElement& acc)
{
    vl_CFormulaFunction* function = nullptr;
    if (CallWithoutContext(acc, function))
        return;
    vl_SSimpleEvalContext context(&ns, caseIndex, acc, gOperands);
    // The prototype looked up above is the one the call protocol would look up.
    vl_SStackElement result =
        function != nullptr ? function->EvaluateChecked(context) : vl_UFunctionQueries::EvaluateCall(context);
    vl_TransferElement(acc, result);
}

void CallAggregate(const vl_SCompiledCode& program, vl_CNamespace& ns, int32_t caseIndex, vl_SStackElement& acc)
{
    vl_SAggregateEvalContext context(&ns, caseIndex, acc, gOperands, program);
    vl_SStackElement result = vl_UFunctionQueries::EvaluateAggregateCall(context);
    vl_TransferElement(acc, result);
}

// opSelect: the condition and the then value on the stack, the else value in acc.
void Select(vl_SStackElement& acc)
{
    vl_SStackElement thenValue;
    gOperands.Pop(thenValue);
    vl_SStackElement& condition = gOperands.Top();
    ops::Select(condition, thenValue, acc);
    vl_TransferElement(acc, condition);
    gOperands.Drop();
}

void Run(const vl_SCompiledCode& program, vl_CNamespace::LocalSlots& slots, vl_CNamespace& ns, int32_t caseIndex,
         vl_SStackElement& acc)
{
    const vl_SInstruction* const code = program.instructions.data();
    const size_t length = program.instructions.size();
    for (size_t pc = 0; pc < length; ++pc) {
        const vl_SInstruction& instruction = code[pc];
        switch (instruction.opcode) {
        case opPushNumber: pc = PushNumberOrSequence(code, length, pc, ns, caseIndex, acc); break;
        case opLoadSlot:
            gOperands.Push(std::move(acc));
            acc = slots[SlotIndex(instruction)];
            break;
        case opStoreSlot: slots[SlotIndex(instruction)] = acc; break;
        case opSwap: std::swap(acc, gOperands.Top()); break;
        case opAdd: Binary<ops::Add>(acc); break;
        case opMultiply: Binary<ops::Multiply>(acc); break;
        case opDivide: Binary<ops::Divide>(acc); break;
        case opPower: Binary<ops::Power>(acc); break;
        case opAtan2: Binary<ops::Atan2>(acc); break;
        case opHypot: Binary<ops::Hypot>(acc); break;
        case opDrop: gOperands.Drop(); break;
        case opNegate: ops::Negate(acc); break;
        case opAbs: ops::Abs(acc); break;
        case opSign: ops::Sign(acc); break;
        case opSqrt: ops::Sqrt(acc); break;
        case opExp: ops::Exp(acc); break;
        case opLog10: ops::Log10(acc); break;
        case opLn: ops::Ln(acc); break;
        case opFactorial: ops::Factorial(acc); break;
        case opSin: ops::Sin(acc); break;
        case opCos: ops::Cos(acc); break;
        case opTan: ops::Tan(acc); break;
        case opCot: ops::Cot(acc); break;
        case opSec: ops::Sec(acc); break;
        case opCsc: ops::Csc(acc); break;
        case opAsin: ops::Asin(acc); break;
        case opAcos: ops::Acos(acc); break;
        case opAtan: ops::Atan(acc); break;
        case opAcot: ops::Acot(acc); break;
        case opAsec: ops::Asec(acc); break;
        case opAcsc: ops::Acsc(acc); break;
        case opSinh: ops::Sinh(acc); break;
        case opCosh: ops::Cosh(acc); break;
        case opTanh: ops::Tanh(acc); break;
        case opCoth: ops::Coth(acc); break;
        case opSech: ops::Sech(acc); break;
        case opCsch: ops::Csch(acc); break;
        case opAsinh: ops::Asinh(acc); break;
        case opAcosh: ops::Acosh(acc); break;
        case opAtanh: ops::Atanh(acc); break;
        case opAcoth: ops::Acoth(acc); break;
        case opAsech: ops::Asech(acc); break;
        case opAcsch: ops::Acsch(acc); break;
        case opEqual: Binary<ops::Equal>(acc); break;
        case opLess: Binary<ops::Less>(acc); break;
        case opGreater: Binary<ops::Greater>(acc); break;
        case opNotEqual: Binary<ops::NotEqual>(acc); break;
        case opLessOrEqual: Binary<ops::LessOrEqual>(acc); break;
        case opGreaterOrEqual: Binary<ops::GreaterOrEqual>(acc); break;
        case opAnd: Binary<ops::And>(acc); break;
        case opOr: Binary<ops::Or>(acc); break;
        case opNot: ops::Not(acc); break;
        case opCall: Call(ns, caseIndex, acc); break;
        case opAggregateCall: CallAggregate(program, ns, caseIndex, acc); break;
        case opSelect: Select(acc); break;
        case opSwitch: Switch(acc); break;
        case opSwitchSave: gSwitchValues.PushCopy(acc); break;
        case opSwitchLoad: {
            const vl_SStackElement& value = gSwitchValues.Top();
            gOperands.Push(std::move(acc));
            acc = value;
            break;
        }
        case opLoadName: ns.EvaluateAt(acc, vl_GetIntegralOperand(acc), caseIndex); break;
        case opEnd: return;
        default: break; // 4, 5, 7 and unknown opcodes do nothing
        }
    }
}

} // namespace

namespace vl_UFormulaMachine {

double ErrorValueOfCurrentException()
{
    try {
        throw;
    } catch (const vl_CDataElement::XIncompatibleTypes&) {
        return kNaN4;
    } catch (const vl_CFormulaFunction::XBadArgumentCount&) {
        return kNaN5;
    } catch (...) {
        return kGeneralEvaluationError;
    }
}



vl_SStackElement Execute(const vl_SCompiledCode& program, vl_CNamespace::LocalSlots& localSlots, vl_CNamespace& ns,
                         int32_t caseIndex)
{
    if (gOperands.Empty())
        gOperands.Push(vl_SStackElement());
    const size_t operandDepth = gOperands.Size();
    const size_t switchDepth = gSwitchValues.Size();
    vl_SStackElement acc;
    double error = 0;
    if (IsNameProgram(program)) {
        // A program that only reads a name (an aggregate's argument, mostly), run for every
        // case: the name's value, without the instruction loop. It pops nothing, so the
        // floors stay as they are.
        const double x = program.instructions[0].GetNumber();
        try {
            InitResultNumber(acc, x);
            ns.EvaluateAt(acc, IntegralNumber(x), caseIndex);
            return acc;
        } catch (...) {
            error = ErrorValueOfCurrentException();
        }
        gOperands.TruncateTo(operandDepth);
        gSwitchValues.TruncateTo(switchDepth);
        InitResultNumber(acc, error);
        return acc;
    }
    StRunFloors floors(operandDepth, switchDepth);
    try {
        Run(program, localSlots, ns, caseIndex, acc);
        gOperands.TruncateTo(operandDepth);
        gSwitchValues.TruncateTo(switchDepth);
        return acc;
    } catch (...) {
        error = ErrorValueOfCurrentException();
    }
    // What the run pushed before it failed is dropped, so that the caller's run finds its
    // stacks as they were.
    gOperands.TruncateTo(operandDepth);
    gSwitchValues.TruncateTo(switchDepth);
    InitResultNumber(acc, error);
    return acc;
}

vl_CEvaluationStack& GetOperandStack() { return gOperands; }
vl_CEvaluationStack& GetSwitchStack() { return gSwitchValues; }

} // namespace vl_UFormulaMachine
