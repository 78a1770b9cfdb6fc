#include "sy_USurveyRegistration.h"

#include "qel_UClassRegistry.h"
#include "sy_CSurveyOrigin.h"
#include "sy_CSurveyPanelView.h"
#include "sy_CSurveySettings.h"
#include "sy_CSurveyTableModel.h"
#include "sy_CUploadSurveyHandler.h"
#include "sy_USurveyQuestions.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CDynamicInternetImportOriginCreator.h"
#include "vl_CInspectorPanelModel.h"
#include "vl_CInspectorState.h"
#include "vl_COriginPanelModel.h"
#include "vl_LStdInspectorPanelCreator.h"
#include "vl_MCollectionEditHandlers.h"

namespace {

// The collection boxes' Edit handlers of the case table layer, and Create Survey.
class CSurveyFrameHandlers : public vl_MCollectionEditHandlers {
public:
    void InstallEditHandlers(vl_CCollectionFrame& frame, vl_CCollection& collection,
                             qel_MCommandOwner* commandOwner) override
    {
        if (mTable != nullptr)
            mTable->InstallEditHandlers(frame, collection, commandOwner);
        frame.AdoptHandler(new sy_CUploadSurveyHandler(frame, commandOwner));
    }

    void InstallAround()
    {
        vl_MCollectionEditHandlers* previous = vl_MCollectionEditHandlers::Install(this);
        if (previous != this)
            mTable = previous;
    }

private:
    vl_MCollectionEditHandlers* mTable = nullptr;
};

// After an import from a web address: a collection whose attributes came with questions
// was read from a survey's page, and becomes that survey (its answers are downloaded from
// the address); it beats the plain web import.
class CSurveyOriginCreator : public vl_CDynamicInternetImportOriginCreator {
public:
    int32_t Score(const vl_CCaseDataNode* collection, const vl_CURL& address) const override
    {
        const auto* cases = dynamic_cast<const vl_CCollection*>(collection);
        return cases != nullptr && address.IsValid() && sy_USurveyQuestions::HasAnyAttributeQuestion(*cases) ? 2 : 0;
    }
    std::unique_ptr<vl_CCollectionOrigin> Create(qel_MCommandOwner* owner, vl_CCaseDataNode* collection,
                                                 const vl_CURL& address) const override
    {
        return std::make_unique<sy_CSurveyOrigin>(owner, collection, vl_CURL(), vl_CURL(), address, std::string());
    }
};

} // namespace

// The origin panel of a survey, under the survey's own panel id: its saved data is the
// origin's question table, so that the table's column widths and row heights come back
// with the inspector (saved and read under the same id).
class vl_CSurveyPanelCreator : public vl_LStdInspectorPanelCreator<vl_COriginPanelModel, vl_COriginPanelWrapper> {
public:
    std::unique_ptr<vl_CInspectorPanelModel> MakeModel(vl_CInspectorState& state) override
    {
        auto model = std::make_unique<vl_COriginPanelModel>(state, sy_CSurveyOrigin::kPanelID);
        if (auto* origin = dynamic_cast<sy_CSurveyOrigin*>(model->GetOrigin()))
            model->SetStreamedModel(origin->GetQuestionTable());
        return model;
    }
};

void sy_RegisterSurveyClasses()
{
    qel_UClassRegistry::RegisterClassNode(sy_CSurveyOrigin::ClassNode());
    vl_CCollectionOriginArchiver::Instance().Register(sy_CSurveyOrigin::kClassID, &sy_CSurveyOrigin::Create);
    vl_CDynamicInternetImportOriginCreator::Register(sy_CSurveyOrigin::kClassID,
                                                     std::make_unique<CSurveyOriginCreator>());
    sy_RegisterSurveyPanel();
    vl_UInspectorPanels::RegisterInspectorPanelCreator(sy_CSurveyOrigin::kPanelID,
                                                       std::make_unique<vl_CSurveyPanelCreator>());
    static CSurveyFrameHandlers frameHandlers;
    frameHandlers.InstallAround();
    ForgetSurveySettings();
}
