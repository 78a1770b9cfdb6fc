// vl_CUnitRegistryIOHelper: the numbering of units in one document's unit table.
#pragma once

#include "vl_CUnitRegistry.h"

#include <cstdint>
#include <map>
#include <set>

// While a document is written or read, this helper (installed with
// vl_CUnitRegistry::StIOHelper) numbers the document's units 1, 2, 3, ... and maps between
// those numbers and the registry's ids. It holds a use of every unit it maps, so none of
// them can disappear while it exists, and releases them when it dies. It must not outlive
// its registry. Main thread only.
class vl_CUnitRegistryIOHelper {
public:
    explicit vl_CUnitRegistryIOHelper(vl_CUnitRegistry registry);
    virtual ~vl_CUnitRegistryIOHelper();
    vl_CUnitRegistryIOHelper(const vl_CUnitRegistryIOHelper&) = delete;
    vl_CUnitRegistryIOHelper& operator=(const vl_CUnitRegistryIOHelper&) = delete;

    // Maps id to number and number to id, replacing an entry either already had.
    void AddMapping(uint16_t id, uint16_t number);
    // The number of id; id itself when it has none. While recording, the id is noted.
    uint16_t RegistryToStream(uint16_t id) const;
    // The number of id as RegistryToStream gives it, never noted (the unit table's own
    // references to the units a unit is built from).
    uint16_t NumberOf(uint16_t id) const;
    // From now on RegistryToStream notes the ids it is asked for: the units that what is
    // written refers to.
    void StartRecording() { mRecording = true; }
    const std::set<uint16_t>& GetRecorded() const { return mRecorded; }
    // The id of number; 0 when it has none.
    uint16_t StreamToRegistry(uint16_t number) const;
    // How many ids are mapped.
    int32_t GetCount() const { return static_cast<int32_t>(mToStream.size()); }

private:
    vl_CUnitRegistry mRegistry;
    std::map<uint16_t, uint16_t> mToStream;
    std::map<uint16_t, uint16_t> mToRegistry;
    bool mRecording = false;
    mutable std::set<uint16_t> mRecorded;
};
