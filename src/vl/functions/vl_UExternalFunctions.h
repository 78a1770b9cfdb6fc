// vl_UExternalFunctions: formula functions from external libraries, loaded at start-up from
// the function-library folder, and the classes through which they enter the registry.
#pragma once

#include "vl_CFormulaFunction.h"
#include "vl_CFunctionRegistry.h"
#include "vl_ExternalFunctionInterface.h"

#include "qel_CDynamicLoadLibrary.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class qel_CFileSpec;

// A loaded function library with its three entry points (null when it does not export
// one). Owned by the list of loaded libraries until program exit; the registry's creators
// refer to it for that whole time.
class vl_CExternalFunctionLib : public qel_linux_CSharedLibrary {
public:
    // Loads the shared object and looks the entry points up; throws as the loader does.
    explicit vl_CExternalFunctionLib(const qel_CFileSpec& file);

    vl_FGetFunctionCount GetCountEntry() const { return mGetCount; }
    vl_FGetFunctionInfo GetInfoEntry() const { return mGetInfo; }
    vl_FEvaluateFunction GetEvaluateEntry() const { return mEvaluate; }

private:
    vl_FGetFunctionCount mGetCount = nullptr;
    vl_FGetFunctionInfo mGetInfo = nullptr;
    vl_FEvaluateFunction mEvaluate = nullptr;
};

// The registry's description of a library function, copied from its information record.
// Its stored name is the library's name for it, so formula text that calls it is written
// with that name and reads back to the same function while the library is present.
class vl_CDynamicFunctionRegInfo : public vl_CFunctionRegistrationInfo {
public:
    explicit vl_CDynamicFunctionRegInfo(const vl_SExternalFunctionInfo& info);
    void GetName(qel_CString& name) const override { name = mName; }
    void GetDisplayName(qel_CString& name) const override { name = mName; }
    void GetCategoryName(qel_CString& name) const override { name = mCategory; }
    void GetGroupName(qel_CString& name) const override { name = mGroup; }
    void GetHelpText(qel_CString& text) const override { text = mHelp; }

private:
    qel_CString mName, mCategory, mGroup, mHelp;
};

// A library function: a plain function with the record's argument bounds (a call outside
// them is the argument-count error and never reaches the library). Evaluate hands the
// arguments to "EvaluateFunction" as vl_SExternalValue and takes the result back:
// - an argument a library cannot be given (a text of more than 8 bytes, an icon) gives
//   "#Type(s) incompatible#" without calling it; units are not passed;
// - a result that is not an empty, boolean, integer, real or inline text value gives
//   "#Evaluation error#"; an inline text that is not UTF-8 is read as Windows-1252;
// - without "EvaluateFunction" the value is empty.
class vl_CExternalFunction : public vl_CFormulaFunction {
public:
    vl_CExternalFunction(const vl_CExternalFunctionLib& library, int32_t index, int32_t minArgs, int32_t maxArgs)
        : vl_CFormulaFunction(false, false, minArgs, maxArgs), mLibrary(library), mIndex(index)
    {
    }
    vl_SStackElement Evaluate(vl_SSimpleEvalContext& context) override;

    const vl_CExternalFunctionLib& GetLibrary() const { return mLibrary; }
    int32_t GetIndex() const { return mIndex; }

private:
    const vl_CExternalFunctionLib& mLibrary;
    int32_t mIndex;
};

class vl_CExternalFunctionCreator : public vl_CFunctionCreator {
public:
    vl_CExternalFunctionCreator(const vl_CExternalFunctionLib& library, int32_t index, int32_t minArgs,
                                int32_t maxArgs)
        : mPrototype(library, index, minArgs, maxArgs)
    {
    }
    std::unique_ptr<vl_CFormulaFunction> Create() const override;
    vl_CFormulaFunction& GetPrototype() const override { return mPrototype; }

private:
    mutable vl_CExternalFunction mPrototype;
};

// Main thread, at start-up, after the built-in functions are registered.
namespace vl_UExternalFunctions {

// The most functions one library may offer, and the largest argument bound it may give.
inline constexpr int32_t kMaxLibraryFunctions = 1000;
inline constexpr int32_t kMaxArgumentBound = 1000;

// The function-library folder inside the program's data folder: the folder named by item
// 21 of string list 448 ("Functions") inside the one named by item 16 ("Helpers").
std::filesystem::path GetFunctionFolder(const std::filesystem::path& dataFolder);

// Loads every shared object (name ending in ".so") directly inside the folder, in name
// order, with LoadLibrary; nothing for a folder that does not exist. Answers the number of
// functions registered.
int32_t LoadLibrariesInFolder(const std::filesystem::path& folder,
                              vl_CFunctionRegistry& registry = vl_CFunctionRegistry::Instance());

// Loads one library and registers its functions in index order; answers how many. A file
// that does not load is skipped. A library that loads joins the list of loaded libraries;
// when it answers nonsense (a count above kMaxLibraryFunctions, an information record
// whose texts are not terminated within their fields, an empty name, bounds below 0, above
// kMaxArgumentBound or crossed, an exception from an entry point) none of its functions is
// registered. A function whose name is already a stored name of the registry is left out,
// so that a library never takes over the formulas of a built-in function.
int32_t LoadLibrary(const qel_CFileSpec& file, vl_CFunctionRegistry& registry = vl_CFunctionRegistry::Instance());

// The libraries loaded so far, in load order.
const std::vector<std::unique_ptr<vl_CExternalFunctionLib>>& GetLoadedLibraries();

} // namespace vl_UExternalFunctions
