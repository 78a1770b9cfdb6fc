// vl_CFunctionRegistry: the table of every function a formula can call, with the names,
// texts and creators of its entries.
#pragma once

#include "vl_CFormulaFunction.h"

#include "qel_CString.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <string_view>

// The description of one entry: its stored name (written into formula text, matched byte
// for byte), its display name (shown and typed, matched ignoring case), category, group and
// help text.
class vl_CFunctionRegistrationInfo {
public:
    virtual ~vl_CFunctionRegistrationInfo() = default;
    // The text equals GetName: same length, same bytes.
    virtual bool MatchesName(std::string_view text) const;
    // The text equals GetDisplayName under the user's collation, ignoring case.
    virtual bool MatchesDisplayName(std::string_view text) const;
    virtual void GetName(qel_CString& name) const = 0;
    virtual void GetDisplayName(qel_CString& name) const = 0;
    virtual void GetCategoryName(qel_CString& name) const = 0;
    virtual void GetGroupName(qel_CString& name) const = 0;
    virtual void GetHelpText(qel_CString& text) const = 0;
};

// An entry whose texts come from the application's resources: the display name is item
// nameNumber of string list nameList, category and group are items of their lists
// (negative: none), the help text is text resource helpId (0: none). Missing items and
// resources give empty texts.
class vl_CResourceFunctionRegInfo : public vl_CFunctionRegistrationInfo {
public:
    vl_CResourceFunctionRegInfo(std::string_view name, int16_t nameList, int16_t nameNumber, int16_t helpId,
                                int16_t categoryList, int16_t category, int16_t groupList, int16_t group);
    void GetName(qel_CString& name) const override;
    void GetDisplayName(qel_CString& name) const override;
    void GetCategoryName(qel_CString& name) const override;
    void GetGroupName(qel_CString& name) const override;
    void GetHelpText(qel_CString& text) const override;

private:
    qel_CString mName;
    int16_t mNameList;
    int16_t mHelpId;
    int16_t mCategoryList;
    int16_t mGroupList;
    int16_t mNameNumber;
    int16_t mCategory;
    int16_t mGroup;
};

// String lists of the registry's texts.
inline constexpr int16_t kFunctionCategoryList = vl_UResourceIDs::kFunctionCategoriesList; // categories and groups
inline constexpr int16_t kFunctionNameList = 1156;     // display names of ordinary functions
inline constexpr int16_t kBuiltinNameList = 1167;      // display names of the operators

// An ordinary function: display names from list 1156, categories and groups from 1152.
class vl_CStdResourceFunctionRegInfo : public vl_CResourceFunctionRegInfo {
public:
    vl_CStdResourceFunctionRegInfo(std::string_view name, int16_t nameNumber, int16_t helpId, int16_t category,
                                   int16_t group);
};

// An operator the evaluation machine computes itself (registered without creator):
// display names from list 1167, categories and groups from 1152.
class vl_CBuiltinFunctionRegInfo : public vl_CResourceFunctionRegInfo {
public:
    vl_CBuiltinFunctionRegInfo(std::string_view name, int16_t nameNumber, int16_t helpId, int16_t category,
                               int16_t group);
};

// The one registry of the process. Entries are only ever appended; an entry's index (its
// position from 0) is the function number that compiled code and the call protocol hold.
// Indices are stable for the life of the process and never stored in documents. Entry
// objects never move, so an info or creator obtained from the registry stays valid until
// exit. Exact-name lookups go through a hash index built at the first FindFunction and kept
// current by later Adds; display-name lookups scan in index order. Main thread only.
class vl_CFunctionRegistry {
public:
    // The registry, made on first use, destroyed at exit.
    static vl_CFunctionRegistry& Instance();

    vl_CFunctionRegistry();
    ~vl_CFunctionRegistry();
    vl_CFunctionRegistry(const vl_CFunctionRegistry&) = delete;
    vl_CFunctionRegistry& operator=(const vl_CFunctionRegistry&) = delete;

    // Appends an entry, taking both (creator null for an operator), and answers its index.
    // An exact lookup of a name registered before answers the new entry from then on.
    int32_t Add(std::unique_ptr<vl_CFunctionRegistrationInfo> info, std::unique_ptr<vl_CFunctionCreator> creator);
    // kind 0: the entry whose stored name is exactly the name (the latest such entry);
    // kind 1: the first entry whose display name equals it ignoring case; -1 when none and
    // for any other kind.
    int32_t FindFunction(std::string_view name, int32_t kind);
    // kind 0 the stored name, 1 the display name, else the empty text.
    void GetFunctionName(int32_t index, int32_t kind, qel_CString& name) const;
    // Null for an operator's entry (and for an index the registry does not hold).
    vl_CFunctionCreator* GetCreator(int32_t index) const;
    vl_CFormulaFunction* GetPrototype(int32_t index) const;
    std::unique_ptr<vl_CFormulaFunction> CreateFunction(int32_t index) const;
    int32_t GetEntryCount() const;
    // Null for an index the registry does not hold.
    const vl_CFunctionRegistrationInfo* GetRegistrationInfo(int32_t index) const;

private:
    void BuildNameIndex();

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// Registers function class T (default-constructible) with texts from the resources.
template <class T>
int32_t vl_RegisterFunction(vl_CFunctionRegistry& registry, std::string_view name, int16_t nameNumber,
                            int16_t helpId, int16_t category, int16_t group)
{
    auto info = std::make_unique<vl_CStdResourceFunctionRegInfo>(name, nameNumber, helpId, category, group);
    return registry.Add(std::move(info), std::make_unique<vl_CStdFunctionCreator<T>>());
}

// Registers an operator of the machine (no creator).
int32_t vl_RegisterBuiltinFunction(vl_CFunctionRegistry& registry, std::string_view name, int16_t nameNumber,
                                   int16_t helpId, int16_t category, int16_t group);
