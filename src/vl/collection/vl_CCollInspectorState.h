// vl_CCollInspectorState: the inspector state of a collection, with the settings of the
// collection inspector's Cases panel.
#pragma once

#include "vl_CInspectorState.h"

#include <cstdint>

// Adds to vl_CInspectorState the Cases panel's flag byte (0), its split fraction (2/3)
// and the case it shows (-1: none). Layer 'CoIn' is empty: a document keeps the flag and
// the fraction in the collection content's inspector summary, and the current case is
// never stored. Owned by the collection's content. Main thread only.
class vl_CCollInspectorState : public vl_CInspectorState {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CoIn");
    static constexpr double kDefaultFraction = 2.0 / 3.0;
    // Panel ids in tab order.
    static constexpr qel_FourCC kCasesPanel = qel_FourChar("CsPn");
    static constexpr qel_FourCC kAttributesPanel = qel_FourChar("AtPn");

    vl_CCollInspectorState();
    ~vl_CCollInspectorState() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    void GetPanelIDs(std::vector<qel_FourCC>& ids) const override;

    uint8_t GetCasesFlag() const { return mCasesFlag; }
    void SetCasesFlag(uint8_t flag) { mCasesFlag = flag; }
    double GetCasesFraction() const { return mCasesFraction; }
    void SetCasesFraction(double fraction) { mCasesFraction = fraction; }
    int32_t GetCurrentCase() const { return mCurrentCase; }
    void SetCurrentCase(int32_t index) { mCurrentCase = index; }

private:
    uint8_t mCasesFlag = 0;
    double mCasesFraction = kDefaultFraction;
    int32_t mCurrentCase = -1;
};
