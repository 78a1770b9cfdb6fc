// vl_CAttributeFormat: attributes as they travel in a drag onto a graph.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CDataFormat.h"
#include "vl_CAttributeReference.h"

#include <cstdint>
#include <vector>

// A list of (component reference, attribute reference) pairs: the attributes dragged and
// the components they come from. Bytes: the entry count (int32), then per entry the two
// references as whole objects. Text: the attributes' names joined by ",". Main thread.
class vl_CAttributeFormat : public qel_CDataFormat {
public:
    vl_CAttributeFormat() = default;
    ~vl_CAttributeFormat() override;

    int32_t GetCount() const;
    // Copies both references of the entry out; std::out_of_range for a bad index.
    void GetEntry(int32_t index, bdl_CComponentReference& component, vl_CAttributeReference& attribute) const;
    // Overwrites both references of an existing entry; std::out_of_range for a bad index.
    void SetEntry(int32_t index, const bdl_CComponentReference& component, const vl_CAttributeReference& attribute);
    void AddEntry(const bdl_CComponentReference& component, const vl_CAttributeReference& attribute);

    // Appends the entries read to those there; the attribute references arrive unbound.
    // Throws qel_XFormatError for a count that is negative or beyond the bytes left.
    void Read(qel_CReadStream& stream) override;
    void Write(qel_CWriteStream& stream) const override;
    // The names (each bound attribute's current name) joined by ",", as UTF-8 bytes.
    virtual void WriteText(qel_CWriteStream& stream) const;

private:
    struct SEntry {
        bdl_CComponentReference component;
        vl_CAttributeReference attribute;
    };
    const SEntry& At(int32_t index) const;

    std::vector<SEntry> mEntries;
};
