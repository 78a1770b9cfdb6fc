// vl_UFormulaMachine: the block form of programs and its loop.
#include "vl_UFormulaMachine.h"

#include "vl_CFormulaFunction.h"
#include "vl_CFunctionRegistry.h"
#include "vl_CEvaluationStack.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_SCompiledCode.h"
#include "vl_UFormulaOperators.h"
#include "vl_UFunctionQueries.h"

#include <algorithm>
#include <utility>

namespace {

namespace ops = vl_UFormulaOperators;
using SStep = vl_SBlockProgram::SStep;

using BinaryKernel = void (*)(vl_SStackElement&, const vl_SStackElement&);
using UnaryKernel = void (*)(vl_SStackElement&);

BinaryKernel BinaryKernelOf(int32_t opcode)
{
    switch (opcode) {
    case opAdd: return ops::Add;
    case opMultiply: return ops::Multiply;
    case opDivide: return ops::Divide;
    case opPower: return ops::Power;
    case opAtan2: return ops::Atan2;
    case opHypot: return ops::Hypot;
    case opEqual: return ops::Equal;
    case opLess: return ops::Less;
    case opGreater: return ops::Greater;
    case opNotEqual: return ops::NotEqual;
    case opLessOrEqual: return ops::LessOrEqual;
    case opGreaterOrEqual: return ops::GreaterOrEqual;
    case opAnd: return ops::And;
    case opOr: return ops::Or;
    default: return nullptr;
    }
}

UnaryKernel UnaryKernelOf(int32_t opcode)
{
    switch (opcode) {
    case opNegate: return ops::Negate;
    case opAbs: return ops::Abs;
    case opSign: return ops::Sign;
    case opSqrt: return ops::Sqrt;
    case opExp: return ops::Exp;
    case opLog10: return ops::Log10;
    case opLn: return ops::Ln;
    case opFactorial: return ops::Factorial;
    case opSin: return ops::Sin;
    case opCos: return ops::Cos;
    case opTan: return ops::Tan;
    case opCot: return ops::Cot;
    case opSec: return ops::Sec;
    case opCsc: return ops::Csc;
    case opAsin: return ops::Asin;
    case opAcos: return ops::Acos;
    case opAtan: return ops::Atan;
    case opAcot: return ops::Acot;
    case opAsec: return ops::Asec;
    case opAcsc: return ops::Acsc;
    case opSinh: return ops::Sinh;
    case opCosh: return ops::Cosh;
    case opTanh: return ops::Tanh;
    case opCoth: return ops::Coth;
    case opSech: return ops::Sech;
    case opCsch: return ops::Csch;
    case opAsinh: return ops::Asinh;
    case opAcosh: return ops::Acosh;
    case opAtanh: return ops::Atanh;
    case opAcoth: return ops::Acoth;
    case opAsech: return ops::Asech;
    case opAcsch: return ops::Acsch;
    case opNot: return ops::Not;
    default: return nullptr;
    }
}

// A two-operand step whose plain-number path is taken here, without a call per case; the
// kernel takes every other pair.
template <double (*Plain)(double, double)>
void RunPlainFirst(BinaryKernel kernel, vl_SStackElement* right, const vl_SStackElement* left, int32_t count)
{
    for (int32_t k = 0; k < count; ++k) {
        double l = 0;
        double r = 0;
        if (ops::IsPlainNumber(left[k].mValue, l) && ops::IsPlainNumber(right[k].mValue, r)) [[likely]] {
            right[k].mValue.SetReal(Plain(l, r));
            right[k].mCategories = nullptr;
        } else {
            kernel(right[k], left[k]);
        }
    }
}

// The number as vl_GetIntegralOperand takes it; false where that throws.
bool ToIntegral(double x, int32_t& n)
{
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return false;
    n = static_cast<int32_t>(x);
    return true;
}

// The blocks of values of the runs in progress. Blocks never move once made, so that runs
// nested inside a step (a name whose values another formula computes in blocks) take
// theirs above the ones in use.
std::vector<std::unique_ptr<vl_SStackElement[]>> gBlocks;
size_t gBlocksInUse = 0;

class StBlockFrames {
public:
    explicit StBlockFrames(int32_t depth) : mBase(gBlocksInUse)
    {
        const size_t needed = mBase + static_cast<size_t>(depth);
        while (gBlocks.size() < needed)
            gBlocks.push_back(std::make_unique<vl_SStackElement[]>(vl_UFormulaMachine::kMaxBlockCases));
        gBlocksInUse = needed;
        mSlots.reserve(static_cast<size_t>(depth));
        for (size_t j = mBase; j < needed; ++j)
            mSlots.push_back(gBlocks[j].get());
    }
    ~StBlockFrames() { gBlocksInUse = mBase; }
    StBlockFrames(const StBlockFrames&) = delete;
    StBlockFrames& operator=(const StBlockFrames&) = delete;

    // The value blocks by stack position, 0 the bottom; steps permute the pointers.
    vl_SStackElement** Slots() { return mSlots.data(); }

private:
    size_t mBase;
    std::vector<vl_SStackElement*> mSlots;
};

// The function of a plain call, when it computes from its arguments alone.
vl_CFormulaFunction* PlainFunction(int32_t number)
{
    vl_CFormulaFunction* function = vl_CFunctionRegistry::Instance().GetPrototype(number);
    return function != nullptr && !function->NeedsCallContext() ? function : nullptr;
}

void RunCall(const SStep& step, vl_SStackElement** slots, int32_t base, int32_t count)
{
    vl_CFormulaFunction* function = PlainFunction(step.index);
    if (function == nullptr)
        throw vl_CDataElement::XIncompatibleTypes();
    const int32_t arity = step.count;
    if (arity == 1) {
        vl_SStackElement* values = slots[base];
        for (int32_t k = 0; k < count; ++k) {
            vl_SStackElement result = function->EvaluateArguments(&values[k], 1);
            vl_TransferElement(values[k], result);
        }
        return;
    }
    std::vector<vl_SStackElement> arguments(static_cast<size_t>(arity));
    for (int32_t k = 0; k < count; ++k) {
        for (int32_t j = 0; j < arity; ++j)
            vl_TransferElement(arguments[static_cast<size_t>(j)], slots[base + j][k]);
        vl_SStackElement result = function->EvaluateArguments(arguments.data(), arity);
        vl_TransferElement(slots[base][k], result);
    }
}

void RunAggregate(const SStep& step, const vl_SCompiledCode& program, vl_CNamespace& ns, int32_t firstCase,
                  int32_t count, vl_SStackElement* values)
{
    std::vector<const vl_SCompiledCode*> programs;
    programs.reserve(step.arguments.size());
    for (const int32_t index : step.arguments) {
        if (index < 0 || static_cast<size_t>(index) >= program.subPrograms.size())
            throw vl_CDataElement::XIncompatibleTypes();
        programs.push_back(program.subPrograms[static_cast<size_t>(index)].get());
    }
    // After the first case, a per-collection slot holds the value every later case would
    // read from it (the nesting depth, which could refuse the call, is the same for all of
    // them): it is copied down the run instead of being asked for case by case.
    for (int32_t k = 0; k < count; ++k) {
        vl_SStackElement result =
            vl_UFunctionQueries::EvaluateAggregateCall(&ns, firstCase + k, step.index, step.count, programs);
        vl_TransferElement(values[k], result);
        if (k == 0 && ns.HasCollectionAggregate(step.count)) {
            for (int32_t j = 1; j < count; ++j)
                values[j] = values[0];
            return;
        }
    }
}

} // namespace

namespace vl_UFormulaMachine {

std::unique_ptr<vl_SBlockProgram> MakeBlockProgram(const vl_SCompiledCode& program)
{
    auto block = std::make_unique<vl_SBlockProgram>();
    std::vector<SStep>& steps = block->steps;
    const std::vector<vl_SInstruction>& code = program.instructions;
    // The position of the running value: the values below it are the machine's stack above
    // the run's floor, which no step may reach under.
    int32_t top = 0;
    int32_t most = 0;
    const auto push = [&] {
        ++top;
        most = std::max(most, top);
    };
    for (size_t pc = 0; pc < code.size(); ++pc) {
        const vl_SInstruction& instruction = code[pc];
        const int32_t opcode = instruction.opcode;
        if (opcode == opEnd)
            break;
        SStep step;
        if (opcode == opPushNumber) {
            const double x = instruction.GetNumber();
            const int32_t next = pc + 1 < code.size() ? code[pc + 1].opcode : opEnd;
            if (next == opLoadName) {
                if (!ToIntegral(x, step.index))
                    return nullptr;
                step.kind = vl_SBlockProgram::kName;
                step.number = x;
                push();
                ++pc;
            } else if (next == opPushNumber && pc + 2 < code.size() && code[pc + 2].opcode == opCall) {
                const double number = code[pc + 1].GetNumber();
                if (!(number >= 0 && number < 2147483647.0 && x >= 1 && x < 2147483647.0))
                    return nullptr;
                step.kind = vl_SBlockProgram::kCall;
                step.index = static_cast<int32_t>(number);
                step.count = static_cast<int32_t>(x);
                // The running value is the last argument; the others lie below it.
                if (step.count > top + 1 || PlainFunction(step.index) == nullptr)
                    return nullptr;
                top -= step.count - 1;
                pc += 2;
            } else {
                step.kind = vl_SBlockProgram::kNumber;
                step.number = x;
                push();
            }
        } else if (BinaryKernel binary = BinaryKernelOf(opcode)) {
            if (top < 1)
                return nullptr;
            step.kind = vl_SBlockProgram::kBinary;
            step.binary = binary;
            --top;
        } else if (UnaryKernel unary = UnaryKernelOf(opcode)) {
            step.kind = vl_SBlockProgram::kUnary;
            step.unary = unary;
        } else if (opcode == opSwap || opcode == opDrop) {
            if (top < 1)
                return nullptr;
            step.kind = opcode == opSwap ? vl_SBlockProgram::kSwap : vl_SBlockProgram::kDrop;
            if (opcode == opDrop)
                --top;
        } else if (opcode == opSelect) {
            if (top < 2)
                return nullptr;
            step.kind = vl_SBlockProgram::kSelect;
            top -= 2;
        } else if (opcode == opAggregateCall) {
            // The compiler pushes the argument programs' indices, their count, the cache
            // slot and the function number as numbers just before the call; those pushes
            // become the one step.
            const size_t n = steps.size();
            const auto isNumber = [&](size_t fromEnd) {
                return n >= fromEnd && steps[n - fromEnd].kind == vl_SBlockProgram::kNumber;
            };
            int32_t function = 0;
            int32_t slot = 0;
            int32_t arguments = 0;
            if (!isNumber(1) || !isNumber(2) || !isNumber(3) || !ToIntegral(steps[n - 1].number, function)
                || !ToIntegral(steps[n - 2].number, slot) || !ToIntegral(steps[n - 3].number, arguments))
                return nullptr;
            arguments = std::max(arguments, 0);
            const size_t taken = 3 + static_cast<size_t>(arguments);
            for (size_t j = 4; j <= taken; ++j)
                if (!isNumber(j))
                    return nullptr;
            step.kind = vl_SBlockProgram::kAggregate;
            step.index = function;
            step.count = slot;
            for (size_t j = taken; j > 3; --j) {
                int32_t index = 0;
                if (!ToIntegral(steps[n - j].number, index) || index < 0
                    || static_cast<size_t>(index) >= program.subPrograms.size())
                    return nullptr;
                step.arguments.push_back(index);
            }
            steps.resize(n - taken);
            top -= static_cast<int32_t>(taken);
            push();
        } else if (opcode == opLoadSlot || opcode == opStoreSlot || opcode == opCall || opcode == opSwitch
                   || opcode == opSwitchSave || opcode == opSwitchLoad || opcode == opLoadName) {
            return nullptr;
        } else {
            continue; // the opcodes that do nothing
        }
        steps.push_back(std::move(step));
    }
    block->depth = most + 1;
    return block;
}

bool ExecuteBlock(const vl_SBlockProgram& block, const vl_SCompiledCode& program, vl_CNamespace& ns,
                  int32_t firstCase, int32_t count, vl_MBlockResults& results)
{
    if (count <= 0 || count > kMaxBlockCases)
        return false;
    StBlockFrames frames(block.depth);
    vl_SStackElement** slots = frames.Slots();
    try {
        // The running value starts as the empty value, as for a run case by case.
        for (int32_t k = 0; k < count; ++k) {
            slots[0][k].mValue.Clear();
            slots[0][k].mCategories = nullptr;
        }
        int32_t top = 0;
        for (const SStep& step : block.steps) {
            switch (step.kind) {
            case vl_SBlockProgram::kNumber: {
                vl_SStackElement* values = slots[++top];
                for (int32_t k = 0; k < count; ++k)
                    InitResultNumber(values[k], step.number);
                break;
            }
            case vl_SBlockProgram::kName: {
                vl_SStackElement* values = slots[++top];
                for (int32_t k = 0; k < count; ++k)
                    InitResultNumber(values[k], step.number);
                ns.EvaluateBlockAt(values, step.index, firstCase, count);
                break;
            }
            case vl_SBlockProgram::kBinary: {
                vl_SStackElement* right = slots[top];
                const vl_SStackElement* left = slots[top - 1];
                if (step.binary == &ops::Add)
                    RunPlainFirst<ops::AddPlainNumbers>(step.binary, right, left, count);
                else if (step.binary == &ops::Multiply)
                    RunPlainFirst<ops::MultiplyPlainNumbers>(step.binary, right, left, count);
                else
                    for (int32_t k = 0; k < count; ++k)
                        step.binary(right[k], left[k]);
                std::swap(slots[top - 1], slots[top]);
                --top;
                break;
            }
            case vl_SBlockProgram::kUnary: {
                vl_SStackElement* values = slots[top];
                for (int32_t k = 0; k < count; ++k)
                    step.unary(values[k]);
                break;
            }
            case vl_SBlockProgram::kSwap: std::swap(slots[top - 1], slots[top]); break;
            case vl_SBlockProgram::kDrop:
                std::swap(slots[top - 1], slots[top]);
                --top;
                break;
            case vl_SBlockProgram::kSelect: {
                vl_SStackElement* condition = slots[top - 2];
                const vl_SStackElement* thenValue = slots[top - 1];
                const vl_SStackElement* elseValue = slots[top];
                for (int32_t k = 0; k < count; ++k)
                    ops::Select(condition[k], thenValue[k], elseValue[k]);
                top -= 2;
                break;
            }
            case vl_SBlockProgram::kCall: {
                const int32_t base = top - step.count + 1;
                RunCall(step, slots, base, count);
                top = base;
                break;
            }
            case vl_SBlockProgram::kAggregate:
                RunAggregate(step, program, ns, firstCase, count, slots[++top]);
                break;
            }
        }
        results.TakeResults(slots[top], count);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace vl_UFormulaMachine
