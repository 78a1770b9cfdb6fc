// vl_CMeterSource: a kind of sensor a meter can show, and the program's list of them.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// One kind of sensor (a temperature probe, a force sensor): its name, the name a meter
// showing it takes, and the id of the interface family that serves it (the id written into
// files). Main thread.
class vl_CMeterSource {
public:
    vl_CMeterSource(std::string_view name, std::string_view meterName, uint32_t interfaceId)
        : mName(name), mMeterName(meterName), mInterfaceID(interfaceId)
    {
    }
    virtual ~vl_CMeterSource() = default;

    const qel_CString& GetName() const { return mName; }
    const qel_CString& GetMeterName() const { return mMeterName; }
    uint32_t GetInterfaceID() const { return mInterfaceID; }
    // Whether a connected device offers it now; true here.
    virtual bool IsAvailable() const { return true; }

private:
    qel_CString mName;
    qel_CString mMeterName;
    uint32_t mInterfaceID;
};

// The meter sources the program knows, in the order they were registered; it owns them.
// The probeware fills it at start-up; meters read from a file find their source here by
// name and interface id. Main thread only.
class vl_CMeterSourceRegistry {
public:
    static vl_CMeterSourceRegistry& Instance();

    // Appends the source and answers it (still owned by the registry).
    vl_CMeterSource& Register(std::unique_ptr<vl_CMeterSource> source);
    // The first source of exactly that name whose interface id is the id; with id 0, the
    // first of that name. Null for none.
    vl_CMeterSource* FindSource(std::string_view name, uint32_t interfaceId) const;
    int32_t CountSources() const { return static_cast<int32_t>(mSources.size()); }
    // The source at the index, in registration order; null out of range.
    vl_CMeterSource* GetSource(int32_t index) const;
    // The source new meters show (chosen on the tool shelf); null for none, and for a source
    // the registry does not hold.
    void SetCurrentSource(vl_CMeterSource* source);
    vl_CMeterSource* GetCurrentSource() const { return mCurrent; }
    // Deletes every source; meters that showed one must have dropped it. No source is current.
    void Clear()
    {
        mCurrent = nullptr;
        mSources.clear();
    }

private:
    std::vector<std::unique_ptr<vl_CMeterSource>> mSources;
    vl_CMeterSource* mCurrent = nullptr;
};
