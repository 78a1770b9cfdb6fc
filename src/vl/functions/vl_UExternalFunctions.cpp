/*
 * Loads shared libraries that offer formula functions and makes those functions callable from
 * formulas. LoadLibrary asks a library for its function records, checks them all, then registers a
 * creator for each name that is still free. The creator later builds a vl_CExternalFunction, whose
 * Evaluate converts the arguments to plain records, calls the library by function index and turns
 * the stored result back into a cell. The libraries stay in one shared list, because the creators
 * and functions refer to them.
 */
#include "vl_UExternalFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_SEvaluationContext.h"

#include "qel_CFileSpec.h"
#include "qel_UStringLists.h"
#include "qel_UTextEncoding.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <system_error>

namespace {

// String list 448: the names of the program's folders.
constexpr int16_t kFolderNameList = vl_UResourceIDs::kFolderNamesList;
constexpr int32_t kHelpersItem = 16;
constexpr int32_t kFunctionsItem = 21;

// The text of a NUL-terminated field; false when the field holds no NUL.
template <size_t N>
bool ReadField(const char (&field)[N], qel_CString& text)
{
    // The search stops at the field's end, so a field without a NUL is refused instead of being
    // read beyond its size.
    const void* end = std::memchr(field, 0, N);
    if (end == nullptr)
        return false;
    text.assign(field, static_cast<size_t>(static_cast<const char*>(end) - field));
    if (!qel_UTextEncoding::IsValidUTF8(text))
        qel_UTextEncoding::EncodingToUTF8(text, qel_UTextEncoding::ETextEncoding::kWindowsLatin1);
    return true;
}

// Whether the record describes a function the registry can hold.
bool IsSoundInfo(const vl_SExternalFunctionInfo& info)
{
    qel_CString text;
    // The name is the one text that must not be empty; the others need a NUL but may be blank.
    if (!ReadField(info.name, text) || text.empty())
        return false;
    if (!ReadField(info.category, text) || !ReadField(info.group, text) || !ReadField(info.help, text))
        return false;
    return info.minArgs >= 0 && info.minArgs <= info.maxArgs &&
           info.maxArgs <= vl_UExternalFunctions::kMaxArgumentBound;
}

std::vector<std::unique_ptr<vl_CExternalFunctionLib>>& LoadedLibraries()
{
    // Created on first use. The vector holds pointers, so a library keeps its address when the
    // list grows and references to it stay valid.
    static std::vector<std::unique_ptr<vl_CExternalFunctionLib>> libraries;
    return libraries;
}

vl_SStackElement ErrorResult(double error)
{
    vl_SStackElement result;
    InitResultNumber(result, error);
    return result;
}

// The value of a cell as a library receives it; false for a value it cannot be given.
bool ToExternalValue(const vl_CDataElement& cell, vl_SExternalValue& value)
{
    value = vl_SExternalValue{};
    if (cell.IsExternalObject())
        return false;
    switch (cell.GetTypeCode()) {
    case vl_CDataElement::kEmpty: value.type = vl_CDataElement::kEmpty; return true;
    case vl_CDataElement::kBoolean:
        value.type = vl_CDataElement::kBoolean;
        value.payload.boolean = cell.GetBoolean() ? 1 : 0;
        return true;
    case vl_CDataElement::kInteger:
        value.type = vl_CDataElement::kInteger;
        value.payload.integer = cell.GetInteger();
        return true;
    case vl_CDataElement::kReal:
        value.type = vl_CDataElement::kReal;
        value.payload.real = cell.GetReal();
        return true;
    default: break;
    }
    if (!cell.IsString())
        return false;
    const qel_CString text = cell.GetString();
    // A longer text is refused, not cut, and Evaluate then answers with code 4.
    if (text.size() > static_cast<size_t>(vl_CDataElement::kInlineCapacity))
        return false;
    // The length is part of the type: a text of 5 bytes gets kInlineString + 5. No NUL is added,
    // so the library has to take the length from the type.
    value.type = static_cast<uint16_t>(vl_CDataElement::kInlineString + text.size());
    std::memcpy(value.payload.chars, text.data(), text.size());
    return true;
}

// The result a library stored; "#Evaluation error#" for anything but the kinds it may store.
vl_SStackElement FromExternalValue(const vl_SExternalValue& value)
{
    vl_SStackElement result;
    switch (value.type) {
    case vl_CDataElement::kEmpty: return result;
    case vl_CDataElement::kBoolean: InitResultBoolean(result, value.payload.boolean != 0); return result;
    case vl_CDataElement::kInteger:
        result.mValue.SetInteger(value.payload.integer);
        return result;
    case vl_CDataElement::kReal: InitResultNumber(result, value.payload.real); return result;
    default: break;
    }
    // The reverse of the encoding in ToExternalValue. This check keeps the length computed below
    // between 0 and kInlineCapacity, whatever type the library stored.
    if (value.type < vl_CDataElement::kInlineString ||
        value.type > vl_CDataElement::kInlineString + vl_CDataElement::kInlineCapacity)
        return ErrorResult(kGeneralEvaluationError);
    qel_CString text(value.payload.chars, value.type - vl_CDataElement::kInlineString);
    if (!qel_UTextEncoding::IsValidUTF8(text))
        qel_UTextEncoding::EncodingToUTF8(text, qel_UTextEncoding::ETextEncoding::kWindowsLatin1);
    InitResultString(result, text);
    return result;
}

} // namespace

// --- vl_CExternalFunctionLib

vl_CExternalFunctionLib::vl_CExternalFunctionLib(const qel_CFileSpec& file) : qel_linux_CSharedLibrary(file)
{
    // LoadLibrary turns down a library when either of the first two entries is null. A null
    // EvaluateFunction is noticed at the call, in vl_CExternalFunction::Evaluate.
    mGetCount = reinterpret_cast<vl_FGetFunctionCount>(GetSymbol("GetFunctionCount"));
    mGetInfo = reinterpret_cast<vl_FGetFunctionInfo>(GetSymbol("GetFunctionInfo"));
    mEvaluate = reinterpret_cast<vl_FEvaluateFunction>(GetSymbol("EvaluateFunction"));
}

// --- vl_CDynamicFunctionRegInfo

vl_CDynamicFunctionRegInfo::vl_CDynamicFunctionRegInfo(const vl_SExternalFunctionInfo& info)
{
    // The return values can be ignored, because LoadLibrary has already passed the same record
    // through IsSoundInfo.
    ReadField(info.name, mName);
    ReadField(info.category, mCategory);
    ReadField(info.group, mGroup);
    ReadField(info.help, mHelp);
}

// --- vl_CExternalFunction

vl_SStackElement vl_CExternalFunction::Evaluate(vl_SSimpleEvalContext& context)
{
    const vl_FEvaluateFunction evaluate = mLibrary.GetEvaluateEntry();
    if (evaluate == nullptr)
        return vl_SStackElement();
    const int32_t count = std::max(context.mArgCount, 0);
    // These records belong to this call: the library gets a pointer into the vector, which is gone
    // once Evaluate returns.
    std::vector<vl_SExternalValue> arguments(static_cast<size_t>(count));
    const vl_SStackElement* args = context.GetArguments();
    for (int32_t i = 0; i < count; ++i) {
        if (!ToExternalValue(args[i].mValue, arguments[static_cast<size_t>(i)]))
            return ErrorResult(kNaN4);
    }
    // Cleared first, so the result holds no leftover memory if the library stores nothing.
    vl_SExternalCallRecord record{};
    record.argCount = count;
    record.arguments = count > 0 ? arguments.data() : nullptr;
    evaluate(mIndex, &record);
    return FromExternalValue(record.result);
}

std::unique_ptr<vl_CFormulaFunction> vl_CExternalFunctionCreator::Create() const
{
    return std::make_unique<vl_CExternalFunction>(mPrototype.GetLibrary(), mPrototype.GetIndex(),
                                                  mPrototype.GetMinArgCount(), mPrototype.GetMaxArgCount());
}

// --- Loading

namespace vl_UExternalFunctions {

std::filesystem::path GetFunctionFolder(const std::filesystem::path& dataFolder)
{
    const std::string helpers = qel_CStringListItem(kFolderNameList, kHelpersItem).GetString();
    const std::string functions = qel_CStringListItem(kFolderNameList, kFunctionsItem).GetString();
    return dataFolder / helpers / functions;
}

int32_t LoadLibrariesInFolder(const std::filesystem::path& folder, vl_CFunctionRegistry& registry)
{
    // With an error_code the iterator does not throw: a missing folder gives an end iterator and
    // so 0 functions.
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // The extension starts at the last dot, so a name such as libx.so.1 is passed over.
        if (it->path().extension() == ".so" && it->is_regular_file(error))
            files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting settles which library loads first, and so which one
    // gets a name that two of them offer.
    std::sort(files.begin(), files.end());
    int32_t registered = 0;
    for (const std::filesystem::path& file : files)
        registered += LoadLibrary(qel_CFileSpec(file), registry);
    return registered;
}

int32_t LoadLibrary(const qel_CFileSpec& file, vl_CFunctionRegistry& registry)
{
    vl_CExternalFunctionLib* library = nullptr;
    std::vector<vl_SExternalFunctionInfo> infos;
    try {
        auto loaded = std::make_unique<vl_CExternalFunctionLib>(file);
        library = loaded.get();
        // Stored before the checks, so a library turned down below stays in the list that
        // GetLoadedLibraries returns.
        LoadedLibraries().push_back(std::move(loaded));
        const vl_FGetFunctionCount getCount = library->GetCountEntry();
        const vl_FGetFunctionInfo getInfo = library->GetInfoEntry();
        if (!library->IsLoaded() || getCount == nullptr || getInfo == nullptr)
            return 0;
        const int32_t count = getCount();
        if (count <= 0 || count > kMaxLibraryFunctions)
            return 0;
        // Every record is read and checked before anything is registered, so a library
        // either offers all its functions or none.
        infos.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            vl_SExternalFunctionInfo& info = infos[static_cast<size_t>(i)];
            // Cleared, so a text the library leaves alone reads as empty; a record without a name
            // is then refused.
            info = vl_SExternalFunctionInfo{};
            getInfo(i, &info);
            if (!IsSoundInfo(info))
                return 0;
        }
    } catch (...) {
        // A file that is no library, or a library that fails while it describes itself
        // (whatever it throws across its entry points), offers nothing; the next one
        // still loads.
        return 0;
    }
    int32_t registered = 0;
    for (size_t i = 0; i < infos.size(); ++i) {
        auto info = std::make_unique<vl_CDynamicFunctionRegInfo>(infos[i]);
        qel_CString name;
        info->GetName(name);
        // A name already in the registry keeps its function, and the newcomer is skipped without
        // an error.
        if (registry.FindFunction(name, 0) >= 0)
            continue;
        // The index passed on is the position in the library, not the running count. If the second
        // of three names is taken, the entries get indices 0 and 2 and the return value is 2.
        registry.Add(std::move(info), std::make_unique<vl_CExternalFunctionCreator>(
                                          *library, static_cast<int32_t>(i), infos[i].minArgs, infos[i].maxArgs));
        ++registered;
    }
    return registered;
}

const std::vector<std::unique_ptr<vl_CExternalFunctionLib>>& GetLoadedLibraries() { return LoadedLibraries(); }

} // namespace vl_UExternalFunctions
