// vl_MCollectionExport: how a collection box exports its cases to a text file.
#pragma once

#include "qel_CString.h"

class vl_CCollection;

// Asks where to export a collection's cases and writes them there as text; a service
// (qel_UServices.h). The platform layer, which has the save dialog and reaches the case
// text writer, installs it at start-up; tests install fakes. Main thread only.
class vl_MCollectionExport {
public:
    virtual ~vl_MCollectionExport() = default;
    // Whether exports can be made at all; the box's Export item is offered only then.
    virtual bool CanExport() const = 0;
    // Asks for the file, suggesting one named after the collection, and writes the
    // collection's cases into it; false when the user cancelled. A file that cannot be
    // written throws the file system's error, with an existing file left as it was.
    virtual bool ExportCollection(vl_CCollection& collection, const qel_CString& name) = 0;

    // The installed service; without one, a service that cannot export.
    static vl_MCollectionExport& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces (null
    // when none was installed).
    static vl_MCollectionExport* Install(vl_MCollectionExport* service);
};
