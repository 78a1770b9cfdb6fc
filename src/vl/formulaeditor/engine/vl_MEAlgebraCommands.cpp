/*
 * Holds the process-wide pointer to the borrowed algebra commands and puts a do-nothing object in
 * its place while it is null, so users of Get need no null test.
 */
#include "vl_MEAlgebraCommands.h"

#include <utility>

namespace {

class CNoAlgebra : public MEAlgebraCommands {
public:
    bool IsCommand(int32_t) const override { return false; }
    bool IsMove(int32_t) const override { return false; }
    void Run(int32_t) override {}
};

CNoAlgebra gNoAlgebra;
MEAlgebraCommands* gAlgebra = nullptr;

} // namespace

MEAlgebraCommands& MEAlgebraCommands::Get() { return gAlgebra ? *gAlgebra : gNoAlgebra; }

MEAlgebraCommands* MEAlgebraCommands::Install(MEAlgebraCommands* commands) { return std::exchange(gAlgebra, commands); }
