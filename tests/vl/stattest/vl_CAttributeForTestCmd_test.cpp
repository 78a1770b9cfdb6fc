// Attributes dropped on a test object as one undo step: the source follows the dropped
// attribute's collection, and undo gives back the attributes, the source and the results
// of before; refused drops make no command.
#include "vl_CAttributeForTestCmd.h"

#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CUndoHistory.h"
#include "vl_CAttributeFormat.h"
#include "vl_CPreserveStatStateCmd.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatModel.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestRegistry.h"
#include "vl_COperand.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UAppClasses.h"
#include "vl_UEngineRegistration.h"
#include "vl_UStatTestClasses.h"

#include "../graph/vl_GraphComponentTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A document with two sources of cases and a test object, and the texts these tests read.
class VlAttributeForTestCmd : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterEngineClasses();
        vl_RegisterAppClasses();
        vl_RegisterStatTestClasses();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        for (vl_CCasesComponent** cases : {&mFirst, &mSecond}) {
            auto made = std::make_unique<vl_CCasesComponent>(&mDocument);
            made->Initialize();
            *cases = static_cast<vl_CCasesComponent*>(mDocument.AddNewComponent(std::move(made)));
        }
        mTest = static_cast<vl_CStatTestComponent*>(
            mDocument.AddNewComponent(std::make_unique<vl_CStatTestComponent>(&mDocument)));
        Model().SwitchTestByName("Test Mean");
    }

    static bdl_CComponentReference Ref(const bdl_CComponent& component)
    {
        bdl_CComponentReference reference;
        component.GetReference(reference);
        return reference;
    }
    vl_CStatModel& Model() const { return mTest->GetStatContent()->GetModel(); }
    std::string FirstInRole(int32_t role) const
    {
        vl_CAttributeReference first;
        Model().GetFirstInRole(role, first);
        return first.GetName();
    }
    // Drops the source's x on role 0 through the document's history.
    bool Drop(const vl_CCasesComponent& cases)
    {
        vl_CAttributeFormat format;
        format.AddEntry(Ref(cases), cases.Cases().source.x);
        std::unique_ptr<vl_CAttributeForTestCmd> command =
            vl_CAttributeForTestCmd::MakeForDrop(mTest, *mTest, format, 0, -1, -1);
        if (!command)
            return false;
        command.release()->Do(true);
        return true;
    }
    double Mean() const { return Model().GetTest().FindOperand("sampleMean")->GetNumericValue(); }

    vl_CStringListsScope mStrings{{842, 843, 846}};
    bdl_MDocument mDocument{bdl_CComponentContainer::AllocateOwnerID()};
    vl_CCasesComponent* mFirst = nullptr;
    vl_CCasesComponent* mSecond = nullptr;
    vl_CStatTestComponent* mTest = nullptr;
};

} // namespace

TEST_F(VlAttributeForTestCmd, DropsAnAttributeAndItsSourceAsOneStep)
{
    mSecond->Cases().source.SetNumber(0, mSecond->Cases().source.x, 10);
    ASSERT_TRUE(Drop(*mFirst));
    EXPECT_EQ(FirstInRole(0), "x");
    EXPECT_EQ(Model().GetSourceNode(), mFirst->GetOutputNode());
    EXPECT_TRUE(Model().GetTest().HasAttribute(0, 0));
    EXPECT_DOUBLE_EQ(Mean(), 2);
    qel_CUndoHistory& history = mTest->GetUndoHistory();
    qel_CString undoText;
    qel_CString redoText;
    history.GetUndoRedoTexts(undoText, redoText);
    EXPECT_EQ(undoText, "&Undo Add Attribute");

    // Another collection's attribute replaces the source.
    ASSERT_TRUE(Drop(*mSecond));
    EXPECT_EQ(Model().GetSourceNode(), mSecond->GetOutputNode());
    EXPECT_DOUBLE_EQ(Mean(), (10.0 + 2 + 3) / 3);

    history.Undo();
    EXPECT_EQ(Model().GetSourceNode(), mFirst->GetOutputNode());
    EXPECT_EQ(FirstInRole(0), "x");
    EXPECT_TRUE(Model().GetTest().HasAttribute(0, 0));
    EXPECT_DOUBLE_EQ(Mean(), 2);
    history.Undo();
    EXPECT_EQ(Model().GetSourceNode(), nullptr);
    EXPECT_EQ(FirstInRole(0), "");
    history.Redo();
    EXPECT_EQ(Model().GetSourceNode(), mFirst->GetOutputNode());
    EXPECT_DOUBLE_EQ(Mean(), 2);
}

// The state read back by the undo must not be computed from the cases of the source it is
// leaving: the typed summary of before the first drop comes back as it was.
TEST_F(VlAttributeForTestCmd, UndoingTheFirstDropGivesTheTypedSummaryBack)
{
    vl_CStatTest& typed = Model().GetTest();
    typed.FindOperand("sampleMean")->SetNumericValue(7.5);
    typed.FindOperand("sampleCount")->SetNumericValue(12);
    ASSERT_TRUE(Drop(*mFirst));
    EXPECT_DOUBLE_EQ(Mean(), 2);
    mTest->GetUndoHistory().Undo();
    EXPECT_EQ(Model().GetSourceNode(), nullptr);
    EXPECT_DOUBLE_EQ(Mean(), 7.5);
    EXPECT_DOUBLE_EQ(Model().GetTest().FindOperand("sampleCount")->GetNumericValue(), 12);
}

TEST_F(VlAttributeForTestCmd, RefusesDropsItCannotTake)
{
    vl_CAttributeFormat empty;
    EXPECT_EQ(vl_CAttributeForTestCmd::MakeForDrop(mTest, *mTest, empty, 0, -1, -1), nullptr);
    // The test object's own attributes: it cannot read from itself.
    vl_CAttributeFormat own;
    own.AddEntry(Ref(*mTest), mFirst->Cases().source.x);
    EXPECT_EQ(vl_CAttributeForTestCmd::MakeForDrop(mTest, *mTest, own, 0, -1, -1), nullptr);
    EXPECT_EQ(FirstInRole(0), "");
}
