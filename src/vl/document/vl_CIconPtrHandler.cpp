/*
 * Turns icon values into stored ids and back. A value's heap copy begins in CopyIcon, is
 * duplicated by Clone and ends in Release; the stream carries only an id, so Read depends on
 * vl_CIconRegistry to supply the icon again.
 */
#include "vl_CIconPtrHandler.h"

#include "vl_CDataElement.h"
#include "vl_CIconRegistry.h"
#include "vl_UNamedIcons.h"

#include "qel_CIcon.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"

#include <memory>

vl_CIconPtrHandler::vl_CIconPtrHandler() : vl_CExtPtrHandler(vl_UNamedIcons::kIconHandlerCode) {}

qel_CIcon* vl_CIconPtrHandler::CopyIcon(const qel_CIcon& icon) { return new qel_CIcon(icon); }

void vl_CIconPtrHandler::SetIconValue(vl_CDataElement& value, const qel_CIcon& icon)
{
    // The copy stays owned here until the value reports an external object; only then is it
    // released, so a refusal neither leaks nor frees it twice.
    std::unique_ptr<qel_CIcon> copy(CopyIcon(icon));
    value.SetExternalObject(vl_SExternalObjectRef(vl_UNamedIcons::kIconHandlerCode, copy.get()));
    if (value.IsExternalObject())
        static_cast<void>(copy.release());
}

void vl_CIconPtrHandler::Register()
{
    vl_CExtPtrHandlerRegistry& handlers = vl_CExtPtrHandlerRegistry::Get();
    if (!handlers.IsRegistered(vl_UNamedIcons::kIconHandlerCode))
        handlers.Add(std::make_unique<vl_CIconPtrHandler>());
}

int32_t vl_CIconPtrHandler::GetStoredID(int32_t id)
{
    // Ids above 65535 must pass whole, since cutting them to 16 bits would lose the icon. Below
    // that, 381 becomes 128 and 40000 (0x9C40) becomes -25536.
    if (id > 0xFFFF)
        return id;
    if (id == vl_CIconRegistry::kDefaultIconResource)
        return vl_CIconRegistry::kDefaultIconID;
    return static_cast<int16_t>(id & 0xFFFF);
}

void vl_CIconPtrHandler::Release(void* object) const { delete static_cast<qel_CIcon*>(object); }

void* vl_CIconPtrHandler::Clone(const void* object) const
{
    return object == nullptr ? nullptr : CopyIcon(*static_cast<const qel_CIcon*>(object));
}

void vl_CIconPtrHandler::Write(qel_CWriteStream& stream, const void* object) const
{
    // A null object is stored as the default icon, so the id field is present in either case.
    const int32_t id = object == nullptr ? vl_CIconRegistry::kDefaultIconID
                                         : static_cast<const qel_CIcon*>(object)->GetResourceID();
    stream.WriteInt32(GetStoredID(id));
}

void* vl_CIconPtrHandler::Read(qel_CReadStream& stream) const
{
    const int32_t id = stream.ReadInt32();
    return CopyIcon(vl_CIconRegistry::Instance().GetIcon(id, 0));
}
