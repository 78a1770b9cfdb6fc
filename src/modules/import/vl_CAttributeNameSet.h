// vl_CAttributeNameSet: the attribute names an import has given, and the rule that makes a
// new name unique among them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// Names compare without regard to case, as a collection finds its attributes. The
// successor rule: a trailing run of digits counts up keeping its width ("Attr1" gives
// "Attr2", "x_09" "x_10"), a name without one gets "_2" ("Height" gives "Height_2").
// MakeUnique walks the successors until a free one; where it left off for a name is kept,
// so that a thousand equal names cost a thousand steps, not half a million (a name given
// up again sends later walks of its run back to their start). A plain value; any thread.
class vl_CAttributeNameSet {
public:
    static std::string NextName(const std::string& name);

    void Clear();
    void Add(const std::string& name);
    // One use of the name fewer.
    void Remove(const std::string& name);
    bool Contains(const std::string& name) const;
    // The name when it is free, else its first free successor; nothing is added.
    std::string MakeUnique(const std::string& name);

private:
    struct SNoCaseLess {
        bool operator()(std::string_view a, std::string_view b) const;
        using is_transparent = void;
    };
    std::map<std::string, int32_t, SNoCaseLess> mUses;
    // Per name as written (its successors keep its letters' case): the successor from
    // which its next walk may start, every one before it being in use.
    std::map<std::string, std::string> mResume;
};
