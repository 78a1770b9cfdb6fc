// vl_MWebImports: how a collection box imports the text at a web address dropped on it.
#pragma once

#include <string>

class qel_MCommandOwner;
class vl_CCollection;

// Downloads the text at an http or https address and imports its cases into the collection
// as one undoable command on the owner; a service (qel_UServices.h). The platform layer,
// which has the web transport and the progress dialog, installs it at start-up; tests
// install fakes. The service tells the user itself why an import failed. Main thread only.
class vl_MWebImports {
public:
    virtual ~vl_MWebImports() = default;
    // True when cases were imported; false, with the collection unchanged, when the
    // download failed or was cancelled or the text holds no cases. The cases are added to
    // the collection's, or with replaceExisting replace them (attributes brought in line).
    virtual bool ImportFromAddress(vl_CCollection& collection, qel_MCommandOwner* owner, const std::string& address,
                                   bool replaceExisting) = 0;

    // The installed service; without one, a service that imports nothing and says
    // "Cannot import from <address>".
    static vl_MWebImports& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces (null
    // when none was installed).
    static vl_MWebImports* Install(vl_MWebImports* service);
};

namespace vl_UWebImports {

// The web address dropped text names, or empty when the text is not one (and so is cases
// to parse): one line (surrounding blanks and line ends taken off) without blanks or tabs,
// beginning with "http://" or "https://" in any case, that parses as a valid location.
std::string WebAddressOf(const std::string& text);

} // namespace vl_UWebImports
