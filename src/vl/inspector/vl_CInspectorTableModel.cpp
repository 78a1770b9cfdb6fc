/*
 * Reaches the layout through the virtual GetLayout, so a model that supplies one inherits the
 * count.
 */
#include "vl_CInspectorTableModel.h"

#include "vl_CInspectorTableLayout.h"

int32_t vl_CInspectorTableModel::CountSelectedRows() const
{
    const vl_CInspectorTableLayout* layout = GetLayout();
    return layout != nullptr ? layout->CountSelectedRows() : 0;
}
