// vl_CProtoMeasureFormat: the drag form of measure prototypes ('Dpmf'): formulas that a
// collection of measures could collect, each with the component it comes from.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CDataFormat.h"
#include "qel_CString.h"
#include "qel_FourCharCode.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"

#include <cstdint>
#include <vector>

// A list of entries (component reference, name, formula), owned as copies. Bytes: the
// entry count (int32), then per entry the reference as a layered object ('CmRf'), the name
// as a string and the formula in its text form (vl_CFormula::WriteTo). A graph's plotted
// value offers one entry: the graph's reference, "PlottedValue" and its formula. Reading
// replaces the entries; it throws qel_XFormatError for a negative count or one the bytes
// left cannot hold (before allocating), and passes on what the stream throws for bytes cut
// short, leaving the entries read so far. Main thread.
class vl_CProtoMeasureFormat : public qel_CDataFormat {
public:
    static constexpr qel_FourCC kFormat = qel_FourChar("Dpmf");

    struct SEntry {
        bdl_CComponentReference reference;
        qel_CString name;
        vl_CFormula formula;
    };

    void AddEntry(const bdl_CComponentReference& reference, const qel_CString& name, const vl_CFormula& formula);
    int32_t GetCount() const { return static_cast<int32_t>(mEntries.size()); }
    // Copies out the parts asked for (null outputs are skipped); throws std::out_of_range
    // for an index past the entries.
    void GetEntry(int32_t index, bdl_CComponentReference* reference, qel_CString* name, vl_CFormula* formula) const;

    void Read(qel_CReadStream& stream) override;
    void Write(qel_CWriteStream& stream) const override;

private:
    std::vector<SEntry> mEntries;
};
