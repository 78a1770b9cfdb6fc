// vl_MEAlgebraCommands: the algebra commands as the editing dispatcher sees them. The
// algebra stands in the library above the engine (vl/formulaeditor/algebra, MEAlgebra in
// vl_MEAlgebra.h) and is installed by the engine's registration (vl_RegisterEngineClasses);
// the engine's key table binds keys to the command codes it answers for.
#pragma once

#include <cstdint>

class MEAlgebraCommands {
public:
    virtual ~MEAlgebraCommands() = default;
    // Whether the code is an algebra command.
    virtual bool IsCommand(int32_t code) const = 0;
    // Whether the code is a move, which shares one undo step with a move just before it.
    virtual bool IsMove(int32_t code) const = 0;
    // Runs the command on the current expression's selection. Takes no undo snapshot (the
    // dispatcher does).
    virtual void Run(int32_t code) = 0;

    // The installed commands; without them, none: an algebra code is then a code the
    // dispatcher does not know, which changes nothing.
    static MEAlgebraCommands& Get();
    // Installs the commands (borrowed; null: none) and answers the ones they replace.
    static MEAlgebraCommands* Install(MEAlgebraCommands* commands);
};
