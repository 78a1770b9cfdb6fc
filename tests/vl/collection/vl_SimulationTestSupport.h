// The fixture of the simulation model tests: a document of collection components, derived
// collections made from them, a recorder of the notifications of runs, and fakes of the
// cancel keystroke and the progress window.
#pragma once

#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_UServices.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CRandomGenerator.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_MSimulationRunUI.h"
#include "vl_NotificationRecorder.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UAppClasses.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class vl_CSimulationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterAppClasses();
        vl_RegisterCollectionLayer();
        vl_CollectionTest::RegisterFunctions();
        // After the registrations, which install the program's own resources.
        lists.emplace(std::initializer_list<int16_t>{1024, 1026});
        vl_CRandomGenerator::Get().Seed(20261219, 4711);
        // Every run starts from a clear cancel flag, as the update command's runs do.
        vl_CDefaultCollectionOrigin reset(nullptr);
        reset.Regenerate(0, 0, true);
    }

    // A collection component named as given, with attribute x holding the values.
    vl_CCollectionComponent& AddCollection(const std::string& name, const std::vector<double>& xs = {})
    {
        // Made whole before it joins the document, as the new-component commands do, so that
        // its content (and the content's inspector state) learns the component's reference.
        auto made = std::make_unique<vl_CCollectionComponent>(&document);
        made->Initialize();
        auto* component = static_cast<vl_CCollectionComponent*>(document.AddNewComponent(std::move(made)));
        vl_CCollection& collection = Cases(*component);
        collection.SetName(name);
        if (!xs.empty()) {
            vl_CAttributeReference x;
            collection.AddAttribute(x, "x", 0);
            collection.InsertCases(0, static_cast<int32_t>(xs.size()), 0);
            for (size_t i = 0; i < xs.size(); ++i)
                collection.SetNumber(static_cast<int32_t>(i), x, xs[i]);
        }
        return *component;
    }

    // A new collection whose origin is a new M over the source, as the new-collection
    // commands make it (the source first, then the origin); not yet run.
    template <class M>
    M& Derive(vl_CCollectionComponent& source, vl_CCollectionComponent** made = nullptr)
    {
        vl_CCollectionComponent& derived = AddCollection("");
        vl_CCollectionContent& content = *derived.GetCollectionContent();
        content.SetSourceComponent(bdl_CComponentReference(&source));
        content.SetOrigin(std::make_unique<M>());
        if (made != nullptr)
            *made = &derived;
        return static_cast<M&>(content.GetOrigin());
    }

    static vl_CCollection& Cases(vl_CCollectionComponent& component)
    {
        return component.GetCollectionContent()->GetCollection();
    }
    static vl_CCollection& Destination(vl_CCollectionOrigin& origin)
    {
        return *dynamic_cast<vl_CCollection*>(origin.GetCollection());
    }

    static std::vector<double> Column(const vl_CCollection& collection, const char* name = "x")
    {
        vl_CAttributeReference ref;
        std::vector<double> values;
        if (!collection.FindAttribute(name, ref, false))
            return values;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            values.push_back(collection.GetNumber(i, ref));
        return values;
    }

    static std::vector<double> Range(int32_t n)
    {
        std::vector<double> values;
        for (int32_t i = 1; i <= n; ++i)
            values.push_back(i);
        return values;
    }

    static std::string Text(const qel_CString& text) { return std::string(text.c_str()); }

    std::optional<vl_CStringListsScope> lists;
    bdl_MDocument document{bdl_CComponentContainer::AllocateOwnerID()};
};

// Writes down the notifications of a run in the order they come, from the model and from
// the destination: the code, and for case-data notices the range ("Ccin(3,1)").
class vl_CRunRecorder : public vl_CNotificationRecorder {
public:
    vl_CRunRecorder(qel_MNotifier* model, qel_MNotifier* destination)
        : vl_CNotificationRecorder(model, {"NCch", "ANch", "sbeg", "sfch", "scom", "Cnnc", "SMat", "MSbz"}, &Describe)
    {
        for (const char* code : {"NSbg", "NSen", "Ccin", "Ccrm", "Ccvl", "Csch"})
            ListenFor(destination, CodeOf(code));
    }

    // The log without the entries that start with one of the texts.
    std::vector<std::string> Without(std::initializer_list<const char*> codes) const
    {
        std::vector<std::string> kept;
        for (const std::string& entry : log) {
            bool drop = false;
            for (const char* code : codes)
                drop = drop || entry.rfind(code, 0) == 0;
            if (!drop)
                kept.push_back(entry);
        }
        return kept;
    }

private:
    static std::string Describe(const qel_CNotification& notification)
    {
        const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
        const uint32_t code = notification.GetCode();
        if (change == nullptr || code == kNotifySourcesChanged || code == kNotifySourceRenamed)
            return "";
        return "(" + std::to_string(change->GetFirst()) + "," + std::to_string(change->GetCount()) + ")";
    }
};

// The cancel keystroke, pressed at the given look (1 is the first) and kept pressed.
class CCancelAfter final : public vl_MCancelRequestCheck {
public:
    explicit CCancelAfter(int looks) : mLooks(looks) {}
    bool IsCancelRequested() override { return ++looked >= mLooks; }
    int looked = 0;

private:
    int mLooks;
};

// A progress window whose Stop is pressed at the given step; remembers what it was opened
// with.
class CStoppingProgressUI final : public vl_MSimulationRunUI {
public:
    explicit CStoppingProgressUI(int stopAt) : mStopAt(stopAt) {}
    void SetBusy(bool busy) override { busyCalls.push_back(busy); }
    std::unique_ptr<vl_MSimulationProgress> OpenProgress(const qel_CString& title, int32_t steps) override
    {
        titles.push_back(std::string(title.c_str()));
        stepCounts.push_back(steps);
        return std::make_unique<CProgress>(*this);
    }
    std::vector<bool> busyCalls;
    std::vector<std::string> titles;
    std::vector<int32_t> stepCounts;
    int steps = 0;

private:
    class CProgress final : public vl_MSimulationProgress {
    public:
        explicit CProgress(CStoppingProgressUI& ui) : mUI(ui) {}
        bool Step() override { return ++mUI.steps != mUI.mStopAt; }

    private:
        CStoppingProgressUI& mUI;
    };
    int mStopAt;
};
