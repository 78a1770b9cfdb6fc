// Making a test, an estimate or a model object as one undo step: each gets the component
// and content of its kind, its empty test and a numbered name.
#include "vl_CNewStatTestCommand.h"

#include "bdl_CComponentContainer.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CUndoHistory.h"
#include "qel_UClassRegistry.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatModel.h"
#include "vl_CStatTest.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UAppClasses.h"
#include "vl_UEngineRegistration.h"
#include "vl_UStatTestClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The three rows share one document, and each row ends with an Undo that empties it. That is why
// every row can expect a count of 1 and the same name, "Statistical Test 1".
TEST(VlNewStatTestCommand, MakesEachKindOfObjectAndUndoesIt)
{
    // Both tests in this program run these registrations, so when they share a process the calls
    // are repeated and must tolerate that.
    qel_RegisterCoreClasses();
    bdl_RegisterContainerClasses();
    vl_RegisterEngineClasses();
    vl_RegisterAppClasses();
    vl_RegisterStatTestClasses();
    // Declared before the document, so it is destroyed after it and the strings outlast every
    // component the document holds.
    vl_CStringListsScope strings({129, 515, 832, 833, 834, 843, 846});
    // Rows: each maker with the component class, the kind and the test it starts with.
    struct SRow {
        const char* name;
        vl_UNewComponentCommands::Maker make;
        // Not unique to a row: the estimate and the model both give "stes", so only the kind and
        // the test class tell those two apart.
        const char* classID;
        int32_t kind;
        const char* testClass;
    };
    const SRow rows[] = {
        {"test", &vl_CNewStatTestCommand::Make, "stts", kStatHypothesisTest, "TsNl"},
        {"estimate", &vl_CNewStatEstimateCommand::Make, "stes", kStatEstimate, "EsNl"},
        {"model", &vl_CNewStatModelCommand::Make, "stes", kStatLinearModel, "SMNl"},
    };
    bdl_MDocument document(bdl_CComponentContainer::AllocateOwnerID());
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_SNewComponentRequest request;
        request.commandOwner = &document;
        request.container = &document;
        request.bounds = qel_CRect(10, 10, 290, 320);
        std::unique_ptr<bdl_CNewComponentCommand> command = row.make(request);
        ASSERT_NE(command, nullptr);
        // The unique_ptr gives up the command before Do runs. From here the test only borrows it,
        // and undo and redo go through the document's history.
        bdl_CNewComponentCommand* made = command.release();
        made->Do(true);
        // A missing component and one of another class both come out of the cast as null, so the
        // next assertion catches either.
        auto* component = dynamic_cast<vl_CStatComponent*>(made->GetComponent());
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(qel_FourCharText(component->GetArchiveID()), row.classID);
        ASSERT_NE(component->GetStatContent(), nullptr);
        const vl_CStatModel& model = component->GetStatContent()->GetModel();
        EXPECT_EQ(model.GetKind(), row.kind);
        EXPECT_EQ(qel_FourCharText(model.GetTest().GetClassID()), row.testClass);
        EXPECT_EQ(component->GetName(), "Statistical Test 1");
        EXPECT_EQ(document.CountComponents(), 1);

        // A single Undo must take the count from 1 to 0 and a single Redo back to 1, which shows
        // that creation is one step. The component pointer is not used past this point.
        document.GetUndoHistory().Undo();
        EXPECT_EQ(document.CountComponents(), 0);
        document.GetUndoHistory().Redo();
        EXPECT_EQ(document.CountComponents(), 1);
        document.GetUndoHistory().Undo();
    }
}

// Unlike the test above, nothing is undone between rows, so the components pile up in the one
// document.
TEST(VlNewStatTestCommand, TheCreatorMakesEachKindThroughItsMaker)
{
    qel_RegisterCoreClasses();
    bdl_RegisterContainerClasses();
    vl_RegisterEngineClasses();
    vl_RegisterAppClasses();
    vl_RegisterStatTestClasses();
    vl_CStringListsScope strings({129, 515, 832, 833, 834, 843, 846});
    // Rows: the tool shelf's three kinds and what each makes.
    struct SRow {
        qel_FourCC kind;
        const char* classID;
        int32_t modelKind;
    };
    // The requested kind and the archive ID can differ: "stmd" yields a "stes" component whose
    // model kind is linear.
    const SRow rows[] = {{qel_FourChar("stts"), "stts", kStatHypothesisTest},
                         {qel_FourChar("stes"), "stes", kStatEstimate},
                         {qel_FourChar("stmd"), "stes", kStatLinearModel}};
    bdl_MDocument document(bdl_CComponentContainer::AllocateOwnerID());
    // Built after the document it points to, so it is destroyed first.
    vl_CNewComponentCreator creator(&document, &document, nullptr, nullptr);
    for (const SRow& row : rows) {
        SCOPED_TRACE(qel_FourCharText(row.kind));
        auto* component = dynamic_cast<vl_CStatComponent*>(creator.CreateComponent(row.kind, qel_CPoint(20, 30)));
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(qel_FourCharText(component->GetArchiveID()), row.classID);
        EXPECT_EQ(component->GetStatContent()->GetModel().GetKind(), row.modelKind);
    }
    // One component for each of the three rows, counted after the loop.
    EXPECT_EQ(document.CountComponents(), 3);
}
