// vl_SCompiledCode: the compiled form of a formula: instructions of the evaluation machine
// and the sub-programs of aggregate arguments.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

// The opcodes of the evaluation machine (vl_UFormulaMachine.h gives their effects). The
// numbers are fixed; 4, 5 and 7 are unused and do nothing.
enum vl_EOpcode : int32_t {
    opPushNumber = 0, opLoadSlot = 1, opStoreSlot = 2, opSwap = 3,
    opAdd = 6, opMultiply = 8, opDivide = 9, opPower = 10, opAtan2 = 11, opHypot = 12,
    opDrop = 13, opNegate = 14, opAbs = 15, opSign = 16, opSqrt = 17, opExp = 18,
    opLog10 = 19, opLn = 20, opFactorial = 21,
    opSin = 22, opCos = 23, opTan = 24, opCot = 25, opSec = 26, opCsc = 27,
    opAsin = 28, opAcos = 29, opAtan = 30, opAcot = 31, opAsec = 32, opAcsc = 33,
    opSinh = 34, opCosh = 35, opTanh = 36, opCoth = 37, opSech = 38, opCsch = 39,
    opAsinh = 40, opAcosh = 41, opAtanh = 42, opAcoth = 43, opAsech = 44, opAcsch = 45,
    opEqual = 46, opLess = 47, opGreater = 48, opNotEqual = 49, opLessOrEqual = 50,
    opGreaterOrEqual = 51, opAnd = 52, opOr = 53, opNot = 54,
    opCall = 55, opAggregateCall = 56, opSelect = 57, opSwitch = 58, opSwitchSave = 59,
    opSwitchLoad = 60, opLoadName = 61, opEnd = 62,
    opLastOpcode = opEnd
};

// One instruction: an opcode and an 8-byte operand (a double for opPushNumber, a slot index
// in the low 32 bits for opLoadSlot and opStoreSlot, zero otherwise).
struct vl_SInstruction {
    int32_t opcode = opEnd;
    uint64_t operand = 0;

    double GetNumber() const { return std::bit_cast<double>(operand); }
    int32_t GetSlot() const { return static_cast<int32_t>(static_cast<uint32_t>(operand)); }
};

// A compiled program: instructions in execution order, ending with opEnd, and the owned
// sub-programs of its aggregate calls' arguments. An aggregate argument is referred to by
// its index in the sub-programs of the program that holds the call (pushed as an integral
// number), never by its address. The formula owns the top program; destroying a program
// destroys its sub-programs.
struct vl_SCompiledCode {
    std::vector<vl_SInstruction> instructions;
    std::vector<std::unique_ptr<vl_SCompiledCode>> subPrograms;

    void Append(int32_t opcode) { instructions.push_back({opcode, 0}); }
    void AppendNumber(double x) { instructions.push_back({opPushNumber, std::bit_cast<uint64_t>(x)}); }
    // Adds the sub-program and answers its index.
    int32_t AddSubProgram(std::unique_ptr<vl_SCompiledCode> program)
    {
        subPrograms.push_back(std::move(program));
        return static_cast<int32_t>(subPrograms.size()) - 1;
    }
};
