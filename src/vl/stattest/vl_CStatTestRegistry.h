// vl_CStatTestRegistry: the tests a test object can hold, by kind and menu position.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CStatTest;
class vl_MGlobalValueScope;

// Maps (kind, menu index) to the creator of a new test of that class for a global value
// scope; menu index -1 is the empty test of the kind. Menu names are the items of string
// list 846 at the menu index; a gap between two indexes of a kind is a separator in the
// menu. The program's registry (Instance) is filled at start-up by the registration
// routine and only read afterwards. Main thread.
class vl_CStatTestRegistry {
public:
    using Creator = std::unique_ptr<vl_CStatTest> (*)(vl_MGlobalValueScope* scope);

    vl_CStatTestRegistry();
    ~vl_CStatTestRegistry();
    vl_CStatTestRegistry(const vl_CStatTestRegistry&) = delete;
    vl_CStatTestRegistry& operator=(const vl_CStatTestRegistry&) = delete;

    // Made on first use.
    static vl_CStatTestRegistry& Instance();

    // The first creator of a key wins; later ones (and null) are ignored.
    void Register(int32_t kind, int32_t menuIndex, Creator creator);
    // A new test of the key's class; null for a key without entry.
    std::unique_ptr<vl_CStatTest> MakeTest(int32_t kind, int32_t menuIndex, vl_MGlobalValueScope* scope) const;
    // The first entry of the kind (by index, skipping -1) whose menu name is the name;
    // null when none is.
    std::unique_ptr<vl_CStatTest> MakeTestByName(const qel_CString& name, int32_t kind,
                                                 vl_MGlobalValueScope* scope) const;
    // The menu names of the kind's entries by index (skipping -1 and entries without a
    // name), an empty name standing for a separator before each entry whose index does not
    // follow the previous one.
    void GetMenuNames(int32_t kind, std::vector<qel_CString>& names) const;
    // The menu name at the index; empty when list 846 has none.
    static qel_CString GetMenuName(int32_t menuIndex);

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
