// vl_CCollInspectorState: the inspector state of a collection, with the settings of the
// collection inspector's Cases panel.
#pragma once

#include "vl_CInspectorState.h"

#include <cstdint>

// Adds to vl_CInspectorState the Cases panel's details flag byte (0: the details pane is
// hidden), its split fraction (2/3 of the height to the attribute table) and the case it
// shows (-1: none). Layer 'CoIn' (13 bytes): the flag (byte), the fraction (double) and the
// case (int32); reading first sets the defaults, so a short layer keeps them. The
// collection content also keeps the flag and the fraction in its inspector summary.
//
// The tabs are Cases, Measures, Comments, Display and Categories, then the panel of the
// collection's origin when the origin has panels. The title is "Inspect <1>" with the name
// of the collection upstream of the state's case-data node. Owned by the collection's
// content. Main thread only.
class vl_CCollInspectorState : public vl_CInspectorState {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CoIn");
    static constexpr double kDefaultFraction = 2.0 / 3.0;
    // Panel ids in tab order.
    static constexpr qel_FourCC kCasesPanel = qel_FourChar("CsPn");
    static constexpr qel_FourCC kMeasuresPanel = qel_FourChar("MsPn");
    static constexpr qel_FourCC kCommentsPanel = qel_FourChar("CmPn");
    static constexpr qel_FourCC kDisplayPanel = qel_FourChar("DsPn");
    static constexpr qel_FourCC kCategoriesPanel = qel_FourChar("CtPn");

    vl_CCollInspectorState();
    ~vl_CCollInspectorState() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const { return 13; }

    void GetPanelIDs(std::vector<qel_FourCC>& ids) const override;
    // Leaves the title unchanged while the state follows no case-data node.
    void GetTitle(qel_CString& title) const override;
    // The collection's origin was replaced: the panels are made again ('ISCh'), since an
    // origin may bring a panel of its own.
    void OriginChanged() { Refresh(); }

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
