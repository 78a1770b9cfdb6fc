// vl_CDataSourceFormat: the drag and clipboard form of a reference to a collection (a data
// source): the component reference and the case-data node it stands for.
#pragma once

#include "qel_CComponentRefFormat.h"
#include "qel_FourCharCode.h"

#include <cstdint>

class bdl_CComponentReference;
class vl_CCaseDataNode;

// Bytes: the component reference as a layered object ('CmRf'), then a uint32 naming the
// case-data node within the running program (0: none). Node names are handed out on first
// use and forgotten when the node is destroyed, so a name read back either finds its live
// node or none: FindNode answers null for a name of another run, of a destroyed node or of
// another program. A format made for writing refuses to read and the other way round
// (qel_XFormatError); neither the reference nor the node is owned. Main thread.
class vl_CDataSourceFormat : public qel_CDataFormat {
public:
    static constexpr qel_FourCC kFormat = qel_FourChar("DCrf");

    static vl_CDataSourceFormat ForWriting(const bdl_CComponentReference& reference, const vl_CCaseDataNode* node);
    // Read fills the reference and the node's name.
    static vl_CDataSourceFormat ForReading(bdl_CComponentReference& reference, uint32_t& nodeName);

    void Read(qel_CReadStream& stream) override;
    void Write(qel_CWriteStream& stream) const override;
    // The bytes Write writes.
    int32_t GetSize() const;

    // The node's name in this run (a new one on first use); 0 for null.
    static uint32_t NameOfNode(const vl_CCaseDataNode* node);
    // The live node of the name; null when none has it.
    static vl_CCaseDataNode* FindNode(uint32_t name);

private:
    vl_CDataSourceFormat(bdl_CComponentReference* readInto, uint32_t* nameInto, const bdl_CComponentReference* writeFrom,
                         uint32_t name);

    bdl_CComponentReference* mReadInto;
    uint32_t* mNameInto;
    const bdl_CComponentReference* mWriteFrom;
    uint32_t mName;
};
