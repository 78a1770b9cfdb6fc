// What a drag of attributes carries, as a case table's header offers it, for the tests
// that drop attributes on components, with the program and without it.
#pragma once

#include "DropTestSupport.h"
#include "bdl_CComponent.h"
#include "qel_CDequeSink.h"
#include "qel_CWriteStream.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UInterchangeFormats.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAttributeReference.h"

#include <string>

namespace vl_TestSupport {

// The 'DCar' bytes of the attribute of the source component.
inline std::string AttributeDragBytes(const bdl_CComponent& source, const vl_CAttributeReference& attribute)
{
    vl_CAttributeFormat format;
    bdl_CComponentReference reference;
    source.GetReference(reference);
    format.AddEntry(reference, attribute);
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    format.Write(stream);
    return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
}

// A drag of the attribute alone ('DCar').
inline CItemsDrag AttributeDrag(const bdl_CComponent& source, const vl_CAttributeReference& attribute)
{
    return CItemsDrag({{{qel_FourChar("DCar"), AttributeDragBytes(source, attribute)}}});
}

// The plain drag's attributes as a drag from the view the record names.
inline CItemsDrag WithSourceRecord(CItemsDrag& plain, const qel_SDragSourceRecord& record)
{
    std::string attributes;
    if (const auto data = plain.ReadFormatData(qel_FourChar("DCar"), 0)) {
        const void* start = nullptr;
        int32_t size = 0;
        data->GetCreationBytes(start, size);
        attributes.assign(static_cast<const char*>(start), static_cast<size_t>(size));
    }
    const auto recordBytes = record.ToBytes();
    return CItemsDrag({{{qel_FourChar("DCar"), attributes},
                        {qel_UInterchangeFormats::kDragSourceFormat,
                         std::string(reinterpret_cast<const char*>(recordBytes.data()), recordBytes.size())}}});
}

// A drag of the attribute that comes from the view the record names (its window, its
// document).
inline CItemsDrag AttributeDrag(const bdl_CComponent& source, const vl_CAttributeReference& attribute,
                                const qel_SDragSourceRecord& record)
{
    CItemsDrag plain = AttributeDrag(source, attribute);
    return WithSourceRecord(plain, record);
}

} // namespace vl_TestSupport
