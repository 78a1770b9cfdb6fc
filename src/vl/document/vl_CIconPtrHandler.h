// vl_CIconPtrHandler: the handler of icon values ('IcnP'), the external objects by which
// formula and case values hold icons.
#pragma once

#include "vl_CExtPtrHandlerRegistry.h"

class qel_CIcon;
class vl_CDataElement;

// A value's object is a heap qel_CIcon owned by the value. Written as the icon's 32-bit id:
// a document's own id as it is, a resource id as its low 16 bits sign-extended, and the
// default icon's resource 381 as 128; read back through the icon registry (the current
// owner context applies), any failure giving the default icon.
class vl_CIconPtrHandler : public vl_CExtPtrHandler {
public:
    vl_CIconPtrHandler();

    // A new heap copy sharing the icon's art and archival buffers: the form in which an
    // icon enters a value.
    static qel_CIcon* CopyIcon(const qel_CIcon& icon);
    // Gives the empty value a copy of the icon, as CopyIcon makes it. While no handler for
    // icon values is registered the value cannot take it: the copy is freed and the value
    // stays empty.
    static void SetIconValue(vl_CDataElement& value, const qel_CIcon& icon);
    // Adds the handler to vl_CExtPtrHandlerRegistry unless one for 'IcnP' is there; at
    // start-up.
    static void Register();
    // The id Write stores for an icon id.
    static int32_t GetStoredID(int32_t id);

    void Release(void* object) const override;
    void* Clone(const void* object) const override;
    void Write(qel_CWriteStream& stream, const void* object) const override;
    void* Read(qel_CReadStream& stream) const override;
};
