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
#include "vl_UNumberBlocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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

// One position of a run's stack: the values of the block as cells, or, while every value
// is a plain number (a real without unit that is not NaN, without categories), as doubles
// only. Steps on plain positions run as loops over doubles that the compiler can
// vectorise; a position is turned into cells when a step needs them. The doubles are read
// through numbers, which is the position's own block or, for a name whose values a column
// keeps as plain doubles, those doubles in place; a step writes its results into the
// block (never through numbers), so that a column is never written.
// A plain position may also be uniform: every case has the one number value (a constant,
// an aggregate over the collection, or what steps made of those alone), and its doubles
// are not written out until a step reads them case by case (Fill). Steps on a uniform
// position compute once; a step of a uniform and another position reads the other's
// doubles and the number, without a block of copies.
// Without default values: the frames' inline slots are set before use, and zeroing them
// for every run cost more than a short run's arithmetic.
struct SSlot {
    vl_SStackElement* cells;
    const double* numbers;
    double* block;
    bool plain;
    bool uniform;
    double value;
};

// The storage of one position. Blocks never move once made, so that runs nested inside a
// step (a name whose values another formula computes in blocks) take theirs above the ones
// in use.
struct SBlockStore {
    std::unique_ptr<vl_SStackElement[]> cells;
    std::unique_ptr<double[]> numbers;
};
std::vector<SBlockStore> gBlocks;
size_t gBlocksInUse = 0;

class StBlockFrames {
public:
    // The positions and one spare block above them.
    explicit StBlockFrames(int32_t depth) : mBase(gBlocksInUse)
    {
        constexpr size_t kCases = vl_UFormulaMachine::kMaxBlockCases;
        const size_t needed = mBase + static_cast<size_t>(depth) + 1;
        while (gBlocks.size() < needed)
            gBlocks.push_back({std::make_unique<vl_SStackElement[]>(kCases), std::make_unique<double[]>(kCases)});
        gBlocksInUse = needed;
        // Most programs are shallow: their positions live here, without an allocation per
        // run.
        if (static_cast<size_t>(depth) + 1 > mInline.size()) {
            mMore.resize(static_cast<size_t>(depth) + 1);
            mSlots = mMore.data();
        }
        for (size_t j = mBase; j < needed; ++j)
            mSlots[j - mBase] = {gBlocks[j].cells.get(), gBlocks[j].numbers.get(), gBlocks[j].numbers.get(), false,
                                 false, 0.0};
    }
    ~StBlockFrames() { gBlocksInUse = mBase; }
    StBlockFrames(const StBlockFrames&) = delete;
    StBlockFrames& operator=(const StBlockFrames&) = delete;

    // The positions, 0 the bottom; steps permute them. The one past the last is the spare:
    // a step may compute into its doubles and exchange them with a position's.
    SSlot* Slots() { return mSlots; }

private:
    size_t mBase;
    std::array<SSlot, 8> mInline;
    std::vector<SSlot> mMore;
    SSlot* mSlots = mInline.data();
};

// A uniform position's number written out as its doubles, into target where given.
void Fill(SSlot& slot, int32_t count, double* target = nullptr)
{
    if (!slot.uniform)
        return;
    double* const numbers = target != nullptr ? target : slot.block;
    std::fill_n(numbers, count, slot.value);
    slot.numbers = numbers;
    slot.uniform = false;
}

// A position that holds one plain number for every case.
void SetUniform(SSlot& slot, double x)
{
    slot.plain = true;
    slot.uniform = true;
    slot.value = x;
}

// The values of a plain position as the cells the cell kernels would have made of them.
void MakeCells(SSlot& slot, int32_t count)
{
    if (!slot.plain)
        return;
    if (slot.uniform) {
        for (int32_t k = 0; k < count; ++k)
            InitResultNumber(slot.cells[k], slot.value);
    } else {
        for (int32_t k = 0; k < count; ++k)
            InitResultNumber(slot.cells[k], slot.numbers[k]);
    }
    slot.plain = false;
    slot.uniform = false;
}

// Takes a position of cells as doubles when every cell is a plain number without
// categories.
void TryMakePlain(SSlot& slot, int32_t count)
{
    slot.numbers = slot.block;
    slot.uniform = false;
    for (int32_t k = 0; k < count; ++k)
        if (slot.cells[k].mCategories != nullptr || !ops::IsPlainNumber(slot.cells[k].mValue, slot.block[k]))
            return;
    slot.plain = true;
}

// The slot's doubles become the spare's block, which holds its new values; the slot's
// block becomes the spare.
void TakeSpare(SSlot& slot, SSlot& spare)
{
    std::swap(slot.block, spare.block);
    slot.numbers = slot.block;
    spare.numbers = spare.block;
}

// out[k] = f(left[k], right[k]), answering whether any result is a NaN, tested in the loop
// that makes them: a second pass over the block cost as much as the products. Two pairs a
// step in GCC vector types (SSE2), with f taking and giving either doubles or such pairs;
// the compiler does not vectorise the test of a plain loop. out may be right.
template <class F>
bool RunAndTestNaN(double* out, const double* right, const double* left, int32_t count, F f)
{
    typedef double Reals __attribute__((vector_size(16)));
    typedef int64_t Bits __attribute__((vector_size(16)));
    Bits unordered0 = Bits{} & 0;
    Bits unordered1 = Bits{} & 0;
    int32_t k = 0;
    for (; k + 4 <= count; k += 4) {
        Reals l0;
        Reals l1;
        Reals r0;
        Reals r1;
        std::memcpy(&l0, left + k, sizeof l0);
        std::memcpy(&l1, left + k + 2, sizeof l1);
        std::memcpy(&r0, right + k, sizeof r0);
        std::memcpy(&r1, right + k + 2, sizeof r1);
        const Reals x0 = f(l0, r0);
        const Reals x1 = f(l1, r1);
        std::memcpy(out + k, &x0, sizeof x0);
        std::memcpy(out + k + 2, &x1, sizeof x1);
        unordered0 |= x0 != x0;
        unordered1 |= x1 != x1;
    }
    const Bits unordered = unordered0 | unordered1;
    bool nan = (unordered[0] | unordered[1]) != 0;
    for (; k < count; ++k) {
        const double x = f(left[k], right[k]);
        out[k] = x;
        nan |= x != x;
    }
    return nan;
}

// The two-operand steps over plain numbers, each giving exactly what its cell kernel gives
// for plain operands; false for the others. A NaN result (0/0, inf - inf, 0 * inf) is an
// error value that the following steps take through the cell kernels: nan says so. The
// results go to out, which may be right; right is left as it was where this answers false.
bool RunPlainBinary(BinaryKernel kernel, double* out, const double* right, const double* left, int32_t count,
                    bool& nan)
{
    if (kernel == &ops::Add) {
        // The decimal-exact sum decides per pair; its quick refusal keeps this loop cheap.
        nan = ops::AddPlainNumberBlock(left, right, out, count);
    } else if (kernel == &ops::Multiply) {
        // As MultiplyPlainNumbers: right times left.
        nan = RunAndTestNaN(out, right, left, count, [](auto l, auto r) { return r * l; });
    } else if (kernel == &ops::Divide) {
        nan = RunAndTestNaN(out, right, left, count, [](auto l, auto r) { return l / r; });
    } else {
        return false;
    }
    return true;
}

// out[k] = f(values[k]) in two SSE2 pairs a step, as RunAndTestNaN, answering whether a
// result is a NaN when test is set (else false, unchecked). out may be values.
template <class F>
bool RunOneAndTestNaN(double* out, const double* values, int32_t count, bool test, F f)
{
    typedef double Reals __attribute__((vector_size(16)));
    typedef int64_t Bits __attribute__((vector_size(16)));
    Bits unordered = Bits{} & 0;
    int32_t k = 0;
    for (; k + 4 <= count; k += 4) {
        Reals x0;
        Reals x1;
        std::memcpy(&x0, values + k, sizeof x0);
        std::memcpy(&x1, values + k + 2, sizeof x1);
        const Reals y0 = f(x0);
        const Reals y1 = f(x1);
        std::memcpy(out + k, &y0, sizeof y0);
        std::memcpy(out + k + 2, &y1, sizeof y1);
        if (test)
            unordered |= (y0 != y0) | (y1 != y1);
    }
    bool nan = (unordered[0] | unordered[1]) != 0;
    for (; k < count; ++k) {
        const double y = f(values[k]);
        out[k] = y;
        nan |= test && y != y;
    }
    return nan;
}

// A two-operand step of plain numbers one of which is the same number c for every case
// (on the right when constantOnRight), in one pass over the other's doubles, giving
// exactly what RunPlainBinary gives for the block of c's; false where it is not taken here
// (out untouched). out may be values.
bool RunPlainBinaryWithConstant(BinaryKernel kernel, double* out, const double* values, double c, bool constantOnRight,
                                int32_t count, bool& nan)
{
    if (kernel == &ops::Add) {
        nan = ops::AddPlainNumberToBlock(values, c, constantOnRight, out, count);
        return true;
    }
    const bool finiteNonZero = c != 0 && std::isfinite(c);
    if (kernel == &ops::Multiply) {
        // As MultiplyPlainNumbers: right times left; 0 * inf is the only NaN.
        if (constantOnRight)
            nan = RunOneAndTestNaN(out, values, count, !finiteNonZero, [c](auto x) { return c * x; });
        else
            nan = RunOneAndTestNaN(out, values, count, !finiteNonZero, [c](auto x) { return x * c; });
        return true;
    }
    if (kernel == &ops::Divide) {
        if (constantOnRight)
            nan = RunOneAndTestNaN(out, values, count, !finiteNonZero, [c](auto x) { return x / c; });
        else
            nan = RunOneAndTestNaN(out, values, count, true, [c](auto x) { return c / x; });
        return true;
    }
    return false;
}

// The one-operand steps over plain numbers; false for the others and where an operand lies
// outside the plain path (a negative square root, the logarithm of a number not above 0),
// with the operand unchanged. None of them makes a NaN of a number that is not one. The
// results go to out where it is given (the slot's doubles then point there), else in place
// or into the spare's doubles, exchanged with the slot's.
bool RunPlainUnary(UnaryKernel kernel, SSlot& slot, SSlot& spare, double* out, int32_t count)
{
    const double* values = slot.numbers;
    double* results = out != nullptr ? out : slot.block;
    if (kernel == &ops::Negate) {
        for (int32_t k = 0; k < count; ++k)
            results[k] = -values[k];
    } else if (kernel == &ops::Abs) {
        for (int32_t k = 0; k < count; ++k)
            results[k] = std::fabs(values[k]);
    } else if (kernel == &ops::Sqrt) {
        // The roots go apart from the operand, so that a refusal leaves it as it was.
        double* roots = out != nullptr ? out : spare.block;
        if (!vl_UNumberBlocks::SquareRootsOfNonNegatives(values, roots, count))
            return false;
        if (out == nullptr) {
            TakeSpare(slot, spare);
            return true;
        }
    } else if (kernel == &ops::Exp) {
        for (int32_t k = 0; k < count; ++k)
            results[k] = std::exp(values[k]);
    } else if (kernel == &ops::Ln) {
        bool inside = true;
        for (int32_t k = 0; k < count; ++k)
            inside &= values[k] > 0;
        if (!inside)
            return false;
        for (int32_t k = 0; k < count; ++k)
            results[k] = std::log(values[k]);
    } else {
        return false;
    }
    slot.numbers = results;
    return true;
}

// The function of a plain call, when it computes from its arguments alone.
vl_CFormulaFunction* PlainFunction(int32_t number)
{
    vl_CFormulaFunction* function = vl_CFunctionRegistry::Instance().GetPrototype(number);
    return function != nullptr && !function->NeedsCallContext() ? function : nullptr;
}

void RunCall(const SStep& step, SSlot* slots, SSlot& spare, int32_t base, int32_t count)
{
    vl_CFormulaFunction* function = PlainFunction(step.index);
    if (function == nullptr)
        throw vl_CDataElement::XIncompatibleTypes();
    const int32_t arity = step.count;
    bool plain = true;
    for (int32_t j = 0; j < arity; ++j)
        plain = plain && slots[base + j].plain;
    if (plain) {
        // Most functions take a few arguments: their pointers live here.
        std::array<const double*, 4> few{};
        std::vector<const double*> more;
        const double** numbers = few.data();
        if (static_cast<size_t>(arity) > few.size()) {
            more.resize(static_cast<size_t>(arity));
            numbers = more.data();
        }
        for (int32_t j = 0; j < arity; ++j)
            numbers[j] = slots[base + j].numbers;
        // The results go into the spare's doubles, which become the first argument's only
        // once they are complete, so that a refusal leaves the arguments as they were.
        // The plain form gives no NaN (an error value): the results stay plain numbers.
        if (function->EvaluatePlainNumbers(numbers, arity, spare.block, count)) {
            TakeSpare(slots[base], spare);
            return;
        }
    }
    for (int32_t j = 0; j < arity; ++j)
        MakeCells(slots[base + j], count);
    if (arity == 1) {
        vl_SStackElement* values = slots[base].cells;
        for (int32_t k = 0; k < count; ++k) {
            vl_SStackElement result = function->EvaluateArguments(&values[k], 1);
            vl_TransferElement(values[k], result);
        }
        return;
    }
    std::vector<vl_SStackElement> arguments(static_cast<size_t>(arity));
    for (int32_t k = 0; k < count; ++k) {
        for (int32_t j = 0; j < arity; ++j)
            vl_TransferElement(arguments[static_cast<size_t>(j)], slots[base + j].cells[k]);
        vl_SStackElement result = function->EvaluateArguments(arguments.data(), arity);
        vl_TransferElement(slots[base].cells[k], result);
    }
}

void RunAggregate(const SStep& step, const vl_SCompiledCode& program, vl_CNamespace& ns, int32_t firstCase,
                  int32_t count, SSlot& slot)
{
    vl_SStackElement* values = slot.cells;
    for (const int32_t index : step.arguments) {
        if (index < 0 || static_cast<size_t>(index) >= program.subPrograms.size())
            throw vl_CDataElement::XIncompatibleTypes();
    }
    // A per-collection value already in its slot answers without the argument programs:
    // the list is made only for a call that may compute (an allocation per block, else).
    std::vector<const vl_SCompiledCode*> programs;
    if (!ns.HasCollectionAggregate(step.count)) {
        programs.reserve(step.arguments.size());
        for (const int32_t index : step.arguments)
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
            // A plain number goes down the run as one uniform number, without a cell or a
            // double per case.
            if (double x = 0; values[0].mCategories == nullptr && ops::IsPlainNumber(values[0].mValue, x)) {
                SetUniform(slot, x);
                return;
            }
            for (int32_t j = 1; j < count; ++j)
                values[j] = values[0];
            return;
        }
    }
    TryMakePlain(slot, count);
}

// A number: one uniform number for every case, or a NaN (an error value) in a cell per case.
void RunNumberStep(const SStep& step, SSlot& slot, int32_t count)
{
    if (step.number == step.number) {
        SetUniform(slot, step.number);
        return;
    }
    slot.plain = false;
    slot.uniform = false;
    for (int32_t k = 0; k < count; ++k)
        InitResultNumber(slot.cells[k], step.number);
}

// A name's values: a plain numeric column comes as doubles, read where the column keeps
// them or else copied, without a cell per case; other values as cells, plain where they
// all are plain numbers.
void RunNameStep(const SStep& step, SSlot& slot, vl_CNamespace& ns, int32_t firstCase, int32_t count)
{
    slot.uniform = false;
    if (const double* view = ns.ViewPlainBlockAt(step.index, firstCase, count)) {
        slot.numbers = view;
        slot.plain = true;
        return;
    }
    slot.numbers = slot.block;
    if (ns.EvaluatePlainBlockAt(slot.block, step.index, firstCase, count)) {
        slot.plain = true;
        return;
    }
    slot.plain = false;
    for (int32_t k = 0; k < count; ++k)
        InitResultNumber(slot.cells[k], step.number);
    ns.EvaluateBlockAt(slot.cells, step.index, firstCase, count);
    TryMakePlain(slot, count);
}

// A two-operand step of a plain number with a uniform one: computed once where both are
// uniform (still uniform), else in one pass over the other's doubles into out. False where
// neither way takes it; the positions are then plain doubles, filled out.
bool RunBinaryWithUniform(const SStep& step, SSlot& left, SSlot& right, double* out, int32_t count)
{
    bool nan = false;
    if (right.uniform && left.uniform) {
        double result = 0;
        if (RunPlainBinary(step.binary, &result, &right.value, &left.value, 1, nan) && !nan) {
            right.value = result;
            return true;
        }
    } else if (RunPlainBinaryWithConstant(step.binary, out, right.uniform ? left.numbers : right.numbers,
                                          right.uniform ? right.value : left.value, right.uniform, count, nan)) {
        right.numbers = out;
        right.uniform = false;
        if (nan)
            MakeCells(right, count);
        return true;
    }
    Fill(right, count);
    Fill(left, count);
    return false;
}

// A two-operand step: its result takes the right position (the caller moves it down). Plain
// doubles go through the loops over doubles, into out; other values through the cell
// kernels, the sum and the product taking their plain pairs without a call.
void RunBinaryStep(const SStep& step, SSlot& left, SSlot& right, double* out, int32_t count)
{
    if (right.plain && left.plain && (right.uniform || left.uniform)
        && RunBinaryWithUniform(step, left, right, out, count))
        return;
    bool nan = false;
    if (right.plain && left.plain && RunPlainBinary(step.binary, out, right.numbers, left.numbers, count, nan)) {
        right.numbers = out;
        if (nan)
            MakeCells(right, count);
        return;
    }
    MakeCells(right, count);
    MakeCells(left, count);
    if (step.binary == &ops::Add)
        RunPlainFirst<ops::AddPlainNumbers>(step.binary, right.cells, left.cells, count);
    else if (step.binary == &ops::Multiply)
        RunPlainFirst<ops::MultiplyPlainNumbers>(step.binary, right.cells, left.cells, count);
    else
        for (int32_t k = 0; k < count; ++k)
            step.binary(right.cells[k], left.cells[k]);
}

// A one-operand step: once for a uniform position where the plain step takes it, over the
// doubles (into out where given) for a plain one, else cell by cell.
void RunUnaryStep(const SStep& step, SSlot& slot, SSlot& spare, double* out, int32_t count)
{
    if (slot.uniform) {
        double operand = slot.value;
        double result = 0;
        SSlot one{nullptr, &operand, &operand, true, false, 0.0};
        if (RunPlainUnary(step.unary, one, one, &result, 1)) {
            slot.value = result;
            return;
        }
        Fill(slot, count);
    }
    if (slot.plain && RunPlainUnary(step.unary, slot, spare, out, count))
        return;
    MakeCells(slot, count);
    for (int32_t k = 0; k < count; ++k)
        step.unary(slot.cells[k]);
}

// The condition, then and else values at positions[0..2], as cells; the choice takes the
// condition's position.
void RunSelectStep(SSlot* positions, int32_t count)
{
    for (int32_t j = 0; j < 3; ++j)
        MakeCells(positions[j], count);
    vl_SStackElement* condition = positions[0].cells;
    const vl_SStackElement* thenValue = positions[1].cells;
    const vl_SStackElement* elseValue = positions[2].cells;
    for (int32_t k = 0; k < count; ++k)
        ops::Select(condition[k], thenValue[k], elseValue[k]);
}

// The run's values handed to the receiver: doubles that are neither the position's block
// nor the receiver's are a column's, read in place; other plain doubles as numbers; else
// cells.
void HandOver(SSlot& result, double* destination, int32_t count, vl_MBlockResults& results)
{
    Fill(result, count, destination);
    if (result.plain && result.numbers != result.block && result.numbers != destination
        && results.TakeNumbersInPlace(result.numbers, count))
        return;
    if (result.plain && results.TakeNumbers(result.numbers, count))
        return;
    MakeCells(result, count);
    results.TakeResults(result.cells, count);
}

// The block form of a program, made step by step from its instructions: the steps, the
// position of the running value and the depth they reach. Each Take answers false where
// the instructions leave the block form (the program then runs case by case).
class CBlockProgramMaker {
public:
    explicit CBlockProgramMaker(const vl_SCompiledCode& program)
        : mProgram(program), mCode(program.instructions), mBlock(std::make_unique<vl_SBlockProgram>())
    {
    }

    // A step that takes its operands from the top operands + 1 positions and leaves
    // popped fewer: the machine's stack above the run's floor must hold them.
    bool Take(SStep& step, vl_SBlockProgram::EKind kind, int32_t operands, int32_t popped)
    {
        if (mTop < operands)
            return false;
        step.kind = kind;
        mReadsStart |= mTop == operands;
        mTop -= popped;
        return true;
    }

    // A number at pc, with the instructions the compiler emits after it for a name (the
    // number, opLoadName) or a call (the argument count, the function's number, opCall):
    // one step each; pc is left at the last instruction taken.
    bool TakeNumber(size_t& pc, SStep& step)
    {
        const double x = mCode[pc].GetNumber();
        const int32_t next = pc + 1 < mCode.size() ? mCode[pc + 1].opcode : opEnd;
        if (next == opLoadName) {
            if (!ToIntegral(x, step.index))
                return false;
            step.kind = vl_SBlockProgram::kName;
            step.number = x;
            Push();
            ++pc;
            return true;
        }
        if (next == opPushNumber && pc + 2 < mCode.size() && mCode[pc + 2].opcode == opCall) {
            const double number = mCode[pc + 1].GetNumber();
            if (!(number >= 0 && number < 2147483647.0 && x >= 1 && x < 2147483647.0))
                return false;
            step.kind = vl_SBlockProgram::kCall;
            step.index = static_cast<int32_t>(number);
            step.count = static_cast<int32_t>(x);
            // The running value is the last argument; the others lie below it.
            if (step.count > mTop + 1 || PlainFunction(step.index) == nullptr)
                return false;
            mReadsStart |= step.count == mTop + 1;
            mTop -= step.count - 1;
            pc += 2;
            return true;
        }
        step.kind = vl_SBlockProgram::kNumber;
        step.number = x;
        Push();
        return true;
    }

    // An aggregate call: the compiler pushes the argument programs' indices, their count,
    // the cache slot and the function number as numbers just before it; those pushes become
    // the one step.
    bool TakeAggregateCall(SStep& step)
    {
        std::vector<SStep>& steps = mBlock->steps;
        const size_t n = steps.size();
        const auto isNumber = [&](size_t fromEnd) {
            return n >= fromEnd && steps[n - fromEnd].kind == vl_SBlockProgram::kNumber;
        };
        int32_t function = 0;
        int32_t slot = 0;
        int32_t arguments = 0;
        if (!isNumber(1) || !isNumber(2) || !isNumber(3) || !ToIntegral(steps[n - 1].number, function)
            || !ToIntegral(steps[n - 2].number, slot) || !ToIntegral(steps[n - 3].number, arguments))
            return false;
        arguments = std::max(arguments, 0);
        const size_t taken = 3 + static_cast<size_t>(arguments);
        for (size_t j = 4; j <= taken; ++j)
            if (!isNumber(j))
                return false;
        step.kind = vl_SBlockProgram::kAggregate;
        step.index = function;
        step.count = slot;
        for (size_t j = taken; j > 3; --j) {
            int32_t index = 0;
            if (!ToIntegral(steps[n - j].number, index) || index < 0
                || static_cast<size_t>(index) >= mProgram.subPrograms.size())
                return false;
            step.arguments.push_back(index);
        }
        steps.resize(n - taken);
        mTop -= static_cast<int32_t>(taken);
        Push();
        return true;
    }

    void Add(SStep&& step) { mBlock->steps.push_back(std::move(step)); }

    std::unique_ptr<vl_SBlockProgram> Finish()
    {
        mBlock->depth = mMost + 1;
        mBlock->readsStartValue = mReadsStart || mTop == 0;
        return std::move(mBlock);
    }

private:
    void Push()
    {
        ++mTop;
        mMost = std::max(mMost, mTop);
    }

    const vl_SCompiledCode& mProgram;
    const std::vector<vl_SInstruction>& mCode;
    std::unique_ptr<vl_SBlockProgram> mBlock;
    // The position of the running value: the values below it are the machine's stack above
    // the run's floor, which no step may reach under.
    int32_t mTop = 0;
    int32_t mMost = 0;
    // Whether a step reads position 0 while it still holds the start value: every step
    // that takes operands from the bottom position does.
    bool mReadsStart = false;
};

} // namespace

namespace vl_UFormulaMachine {

std::unique_ptr<vl_SBlockProgram> MakeBlockProgram(const vl_SCompiledCode& program)
{
    CBlockProgramMaker maker(program);
    const std::vector<vl_SInstruction>& code = program.instructions;
    for (size_t pc = 0; pc < code.size(); ++pc) {
        const int32_t opcode = code[pc].opcode;
        if (opcode == opEnd)
            break;
        SStep step;
        bool taken = false;
        if (opcode == opPushNumber) {
            taken = maker.TakeNumber(pc, step);
        } else if (BinaryKernel binary = BinaryKernelOf(opcode)) {
            taken = maker.Take(step, vl_SBlockProgram::kBinary, 1, 1);
            step.binary = binary;
        } else if (UnaryKernel unary = UnaryKernelOf(opcode)) {
            taken = maker.Take(step, vl_SBlockProgram::kUnary, 0, 0);
            step.unary = unary;
        } else if (opcode == opSwap) {
            taken = maker.Take(step, vl_SBlockProgram::kSwap, 1, 0);
        } else if (opcode == opDrop) {
            taken = maker.Take(step, vl_SBlockProgram::kDrop, 1, 1);
        } else if (opcode == opSelect) {
            taken = maker.Take(step, vl_SBlockProgram::kSelect, 2, 2);
        } else if (opcode == opAggregateCall) {
            taken = maker.TakeAggregateCall(step);
        } else if (opcode == opLoadSlot || opcode == opStoreSlot || opcode == opCall || opcode == opSwitch
                   || opcode == opSwitchSave || opcode == opSwitchLoad || opcode == opLoadName) {
            taken = false;
        } else {
            continue; // the opcodes that do nothing
        }
        if (!taken)
            return nullptr;
        maker.Add(std::move(step));
    }
    return maker.Finish();
}

const double* ViewLoneName(const vl_SBlockProgram& block, vl_CNamespace& ns, int32_t firstCase, int32_t count)
{
    if (count <= 0 || block.steps.size() != 1 || block.steps.front().kind != vl_SBlockProgram::kName)
        return nullptr;
    try {
        return ns.ViewPlainBlockAt(block.steps.front().index, firstCase, count);
    } catch (...) {
        return nullptr;
    }
}

bool ExecuteBlock(const vl_SBlockProgram& block, const vl_SCompiledCode& program, vl_CNamespace& ns,
                  int32_t firstCase, int32_t count, vl_MBlockResults& results)
{
    if (count <= 0 || count > kMaxBlockCases)
        return false;
    StBlockFrames frames(block.depth);
    SSlot* slots = frames.Slots();
    SSlot& spare = slots[block.depth];
    // The last step of plain numbers writes where the receiver keeps them, sparing a copy.
    // No step reads them after it: the receiver is handed them or, should the step give
    // a value that is not a plain number, the cells made of them.
    double* const destination = results.NumbersDestination(count);
    const SStep* const last = block.steps.empty() ? nullptr : &block.steps.back();
    try {
        // The running value starts as the empty value, as for a run case by case.
        if (block.readsStartValue) {
            for (int32_t k = 0; k < count; ++k) {
                slots[0].cells[k].mValue.Clear();
                slots[0].cells[k].mCategories = nullptr;
            }
        }
        int32_t top = 0;
        for (const SStep& step : block.steps) {
            switch (step.kind) {
            case vl_SBlockProgram::kNumber: RunNumberStep(step, slots[++top], count); break;
            case vl_SBlockProgram::kName: RunNameStep(step, slots[++top], ns, firstCase, count); break;
            case vl_SBlockProgram::kBinary:
                RunBinaryStep(step, slots[top - 1], slots[top],
                              &step == last && destination != nullptr ? destination : slots[top].block, count);
                std::swap(slots[top - 1], slots[top]);
                --top;
                break;
            case vl_SBlockProgram::kUnary:
                RunUnaryStep(step, slots[top], spare, &step == last ? destination : nullptr, count);
                break;
            case vl_SBlockProgram::kSwap: std::swap(slots[top - 1], slots[top]); break;
            case vl_SBlockProgram::kDrop:
                std::swap(slots[top - 1], slots[top]);
                --top;
                break;
            case vl_SBlockProgram::kSelect:
                RunSelectStep(slots + top - 2, count);
                top -= 2;
                break;
            case vl_SBlockProgram::kCall: {
                const int32_t base = top - step.count + 1;
                for (int32_t j = base; j <= top; ++j)
                    Fill(slots[j], count);
                RunCall(step, slots, spare, base, count);
                top = base;
                break;
            }
            case vl_SBlockProgram::kAggregate: {
                SSlot& slot = slots[++top];
                slot.plain = false;
                slot.uniform = false;
                RunAggregate(step, program, ns, firstCase, count, slot);
                break;
            }
            }
        }
        HandOver(slots[top], destination, count, results);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace vl_UFormulaMachine
