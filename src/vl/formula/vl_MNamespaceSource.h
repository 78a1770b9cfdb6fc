// vl_MNamespaceSource: what makes the namespace a new formula is compiled in.
#pragma once

#include <memory>

class vl_CNamespace;

// Implemented by the objects whose formulas see names of their own (the breakdown engine,
// plots): every formula they create or read gets its namespace from here. Main thread.
class vl_MNamespaceSource {
public:
    virtual ~vl_MNamespaceSource() = default;
    // A new namespace; the caller (normally the formula) owns it.
    virtual std::unique_ptr<vl_CNamespace> MakeNamespace() = 0;
};
