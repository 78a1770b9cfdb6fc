// The inspector table model's defaults and its stream layer.
#include "vl_CInspectorTableModel.h"

#include "bdl_CComponent.h"
#include "qel_ObjectTestSupport.h"
#include "qel_UClassRegistry.h"
#include "vl_UInspectorTableClasses.h"

#include <gtest/gtest.h>

namespace {

// A model that adds nothing of its own: no tables, no layout.
class CBareModel : public vl_CInspectorTableModel {
public:
    qel_CTable* GetHeaderTable() const override { return nullptr; }
    vl_CInspectorColumnLayout* GetHeaderLayout() const override { return nullptr; }
    const bdl_CComponentReference& GetComponentReference() const override { return reference; }
    qel_CTable* GetTable() const override { return nullptr; }
    bool IsAttributeTable() const override { return false; }

    bdl_CComponentReference reference;
};

} // namespace

TEST(VlInspectorTableModel, AnswersTheDefaultsWithoutALayout)
{
    const CBareModel model;
    EXPECT_EQ(model.GetLayout(), nullptr);
    EXPECT_EQ(model.CountSelectedRows(), 0);
    EXPECT_EQ(model.GetInspectedCase(), nullptr);
    EXPECT_EQ(model.GetCaseDataSource(), nullptr);
    EXPECT_TRUE(model.IsLockSensitive());
    EXPECT_FALSE(model.IsCasesTable());
    EXPECT_FALSE(model.IsMeasuresTable());
    EXPECT_EQ(model.GetDefaultColumnWidth(), 60);
}

// A model without a layer of its own writes one empty 'inTM' layer and reads nothing back.
TEST(VlInspectorTableModel, WritesAnEmptyLayer)
{
    vl_RegisterInspectorTableClasses();
    CBareModel model;
    const qel_Bytes bytes = qel_WrittenBytes(model);
    EXPECT_EQ(bytes, qel_HexBytes("0000 0001 'inTM' 0000"));
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        CBareModel back;
        EXPECT_EQ(qel_ReadObject(back, bytes, variant), static_cast<int32_t>(bytes.size()));
    }
}
