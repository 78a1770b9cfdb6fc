// vl_CAnalTableSharedLayout: the selection state of an analysis table, shared by its
// layouts, selections and views.
#pragma once

#include "qel_MNotifier.h"

#include <cstdint>
#include <vector>

// Codes the shared layout posts.
inline constexpr qel_FourCC kNotifyTableSelectionKind = qel_FourChar("ATsc");
inline constexpr qel_FourCC kNotifyColumnAttributeSelection = qel_FourChar("ATcs");
inline constexpr qel_FourCC kNotifyRowAttributeSelection = qel_FourChar("ATrs");

// One byte per attribute on the column axis (axis 0) and on the row axis (axis 1), 1 when
// that attribute's header is selected, and the selection kind: 0 nothing, 1 column
// attributes, 2 row attributes, 3 cells. All start empty and 0; a derived layout sizes the
// flags to its attribute counts. Posts 'ATsc' when the kind changes, 'ATcs' or 'ATrs' when
// one flag changes. Owns nothing. Main thread only.
class vl_CAnalTableSharedLayout : public qel_MNotifier {
public:
    enum ESelectionKind : int32_t { kSelectNothing = 0, kSelectColumnAttributes = 1, kSelectRowAttributes = 2,
                                    kSelectCells = 3 };

    vl_CAnalTableSharedLayout() = default;
    ~vl_CAnalTableSharedLayout() override = default;

    int32_t GetSelectionKind() const { return mSelectionKind; }
    // Nothing for a position outside that axis's flags or an unchanged flag; otherwise
    // stores it and posts 'ATcs' (axis 0) or 'ATrs' (axis 1).
    void SetAttributeFlag(int32_t position, int32_t axis, bool value);
    // False for a position outside the flags.
    bool GetAttributeFlag(int32_t position, int32_t axis) const;
    // Without a notification.
    void ClearColumnFlags();
    void ClearRowFlags();
    bool AreColumnFlagsClear() const;
    bool AreRowFlagsClear() const;
    bool IsAttributeSelectionEmpty() const { return AreColumnFlagsClear() && AreRowFlagsClear(); }
    // Nothing for the current kind. Otherwise clears the column flags unless the kind is
    // 1, the row flags unless it is 2, the cell selection unless it is 3, stores the kind
    // and posts 'ATsc'.
    void SetSelectionKind(int32_t kind);
    // Empty here.
    virtual void ClearCellSelection() {}

protected:
    // The flags of an axis resized to the count, every flag off, without a notification.
    void ResizeFlags(int32_t axis, int32_t count);
    int32_t CountFlags(int32_t axis) const;

private:
    std::vector<uint8_t>& Flags(int32_t axis) { return axis == 0 ? mColumnFlags : mRowFlags; }
    const std::vector<uint8_t>& Flags(int32_t axis) const { return axis == 0 ? mColumnFlags : mRowFlags; }

    std::vector<uint8_t> mColumnFlags;
    std::vector<uint8_t> mRowFlags;
    int32_t mSelectionKind = kSelectNothing;
};
