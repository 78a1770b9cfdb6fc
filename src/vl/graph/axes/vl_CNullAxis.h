// vl_CNullAxis: the axis of a dimension that shows nothing.
#pragma once

#include "vl_CAxis.h"

// Stands in an empty graph, for a plot without a second attribute, and for any axis whose
// class id a reader does not know (it is the axis archiver's fallback). No state of its
// own; its layer 'axnl' is empty. Main thread.
class vl_CNullAxis : public vl_CAxis {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("axnl");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CNullAxis, vl_CAxis>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    static std::unique_ptr<vl_CAxis> Create(const void* context);

    explicit vl_CNullAxis(int32_t axisIndex) : vl_CAxis(axisIndex) {}

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetAxisKind() const override { return kAxisKindNull; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};
