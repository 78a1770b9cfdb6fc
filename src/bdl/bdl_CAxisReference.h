// bdl_CAxisReference: names one axis of one graph component without holding it.
#pragma once

#include "bdl_CComponent.h"

#include "qel_MStreamable.h"

#include <cstdint>

// The graph's component reference and two axis values that select the axis within the
// graph (set by the graph code; only compared, copied and streamed here). The empty
// reference is ((0, 0), 0, -1). Layer 'AxEx': the component reference as a whole nested
// object, then the first and second axis values (int32). A plain value.
class bdl_CAxisReference : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("AxEx");

    bdl_CAxisReference() = default;
    bdl_CAxisReference(const bdl_CComponentReference& component, int32_t first, int32_t second)
        : mComponent(component), mFirst(first), mSecond(second)
    {
    }

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const { PrivWriteTo(stream); }
    void ReadLayer(qel_CReadStream& stream) { PrivReadFrom(stream); }
    int32_t GetLayerSize() const { return mComponent.GetStreamedSize() + 8; }

    // All four ids and values equal.
    bool operator==(const bdl_CAxisReference& other) const;
    // The owner id changes; the component id and the axis values stay.
    void SetOwnerID(uint32_t ownerId) { mComponent.SetOwnerID(ownerId); }
    // The layer body, for drags that carry the reference by itself. Reading past the end
    // throws qel_XUnderflowError.
    void PrivWriteTo(qel_CWriteStream& stream) const;
    void PrivReadFrom(qel_CReadStream& stream);

    const bdl_CComponentReference& GetComponentReference() const { return mComponent; }
    int32_t GetFirstAxisValue() const { return mFirst; }
    int32_t GetSecondAxisValue() const { return mSecond; }

private:
    bdl_CComponentReference mComponent;
    int32_t mFirst = 0;
    int32_t mSecond = -1;
};
