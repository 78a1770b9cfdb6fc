// Test helpers for the analysis engines: an in-memory source with numeric and text
// attributes that announces its changes as a collection does, and a recorder of what an
// engine passes on.
#pragma once

#include "vl_ChainTestSupport.h"
#include "qel_ObjectTestSupport.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UClassRegistry.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

inline constexpr double kNA = std::numeric_limits<double>::quiet_NaN();

// vl_CTestSource (one numeric attribute "x") with more attributes on request, attribute
// changes announced as a collection announces them, and categorizations by attribute name.
class vl_CAnalysisSource : public vl_CTestSource {
public:
    explicit vl_CAnalysisSource(const std::vector<double>& values = {}) : vl_CTestSource(values), mForwarder(*this)
    {
    }

    // A new attribute holding the numbers (NaN: missing) without announcing anything.
    vl_CAttributeReference AddNumbers(const std::string& name, const std::vector<double>& values)
    {
        return AddColumn(name, values, [](double x, vl_CDataElement& value) {
            if (!std::isnan(x))
                value.SetReal(x);
        });
    }
    // A new attribute holding the texts ("" is an empty value) without announcing anything.
    vl_CAttributeReference AddTexts(const std::string& name, const std::vector<std::string>& values)
    {
        return AddColumn(name, values, [](const std::string& text, vl_CDataElement& value) { value.SetString(text); });
    }
    // Sets a text and announces 'Ccvl'.
    void SetText(int32_t i, const vl_CAttributeReference& ref, const std::string& text)
    {
        vl_CDataElement value;
        value.SetString(text);
        SetValue(i, ref, value);
    }
    // Announced in a batch with the attribute, as a collection does.
    void RenameAnnounced(const vl_CAttributeReference& ref, const std::string& name)
    {
        RenameAttribute(ref, name);
        BroadcastAttributeChange(kNotifyAttributeRenamed, ref);
    }
    void RemoveAnnounced(vl_CAttributeReference ref)
    {
        RemoveAttribute(ref);
        BroadcastAttributeChange(kNotifyAttributeRemoved, ref);
    }
    vl_CAttributeReference AddNumbersAnnounced(const std::string& name, const std::vector<double>& values)
    {
        vl_CAttributeReference ref = AddNumbers(name, values);
        BroadcastAttributeChange(kNotifyAttributeAdded, ref);
        return ref;
    }

    // The categorization assigned to the attribute by name, from this source's list.
    void GetAttributeCategorization(const vl_CAttributeReference& ref, vl_CCategoryReference& out) const override
    {
        const auto it = mAssigned.find(ref.GetName());
        out = it == mAssigned.end() ? vl_CCategoryReference() : vl_CCategoryReference(&categorizations, it->second);
    }
    // A new categorization of the names, assigned to the attribute.
    vl_CCategorization* Categorize(const vl_CAttributeReference& ref, const std::vector<std::string>& names)
    {
        vl_CCategorization* categorization = categorizations.NewCategorization(ref.GetName() + " set");
        for (const std::string& name : names)
            categorization->AddCategory(name, false);
        mAssigned[ref.GetName()] = categorizations.FindIDByName(ref.GetName() + " set");
        return categorization;
    }

    mutable vl_CCategorizationList categorizations;

private:
    // Passes on what the categorizations announce, as a collection does.
    class CForwarder : public qel_MReceiver {
    public:
        explicit CForwarder(vl_CAnalysisSource& source) : mSource(source)
        {
            ListenTo(&source.categorizations, kNotifyCategoriesChanged);
            ListenTo(&source.categorizations, kNotifyCategoriesSwapped);
        }
        void ReceiveNotification(qel_CNotification& notification) override { mSource.Broadcast(notification); }

    private:
        vl_CAnalysisSource& mSource;
    };

    // Adds cases when the values need more.
    template <class T, class F>
    vl_CAttributeReference AddColumn(const std::string& name, const std::vector<T>& values, F set)
    {
        vl_CAttributeReference ref;
        vl_CHomoCaseArray::AddAttribute(ref, name, 0);
        const int32_t n = static_cast<int32_t>(values.size());
        if (GetCaseCount() < n)
            vl_CHomoCaseArray::InsertCases(GetCaseCount(), n - GetCaseCount(), 0);
        for (int32_t i = 0; i < n; ++i) {
            vl_CDataElement value;
            set(values[static_cast<size_t>(i)], value);
            vl_CHomoCaseArray::SetValue(i, ref, value);
        }
        return ref;
    }

    std::map<std::string, int32_t> mAssigned;
    CForwarder mForwarder;
};

// A source that counts the values read one by one (GetValue), so that a test can tell how
// many times an engine that reads that way went over the cases.
class vl_CReadCountingSource : public vl_CAnalysisSource {
public:
    using vl_CAnalysisSource::vl_CAnalysisSource;
    void GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                  int32_t unitMode) const override
    {
        ++reads;
        vl_CAnalysisSource::GetValue(i, attribute, value, unitMode);
    }
    // A block read of plain numbers reads each of its values once too.
    bool ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                          double* numbers) const override
    {
        const bool plain = vl_CAnalysisSource::ReadPlainNumbers(first, count, attribute, numbers);
        if (plain)
            reads += count;
        return plain;
    }
    mutable int32_t reads = 0;
};

// Records every code an engine passes on.
class vl_CEngineRecorder : public vl_CNotificationRecorder {
public:
    explicit vl_CEngineRecorder(qel_MNotifier* engine)
        : vl_CNotificationRecorder(engine, {"NSbg", "NSen", "Csin", "Csrm", "Csch", "Ccvl", "Ccin", "Ccrm", "Cacr",
                                            "Tslc", "Tain", "Tarm", "Tanc", "Cfch", "CStC", "CtSw", "Aech", "NMcc"})
    {
    }
};

// An engine's categories as "name:count/selected [cases]" in display order, then the cell of
// every case; and the address of each category's case list (whether it was built anew).
struct vl_SNominalTables {
    std::vector<std::string> tables;
    std::vector<const int32_t*> lists;
};

inline vl_SNominalTables vl_NominalTables(vl_CNominalAnalysisEngine& engine, const vl_CCaseDataNode& node)
{
    struct CCollect : vl_UNominal::CDoToEachCategoryFunc {
        void operator()(int32_t, const vl_SNominalCategory& category, int32_t count, int32_t selected) override
        {
            std::string text = std::string(category.name) + ":" + std::to_string(count) + "/" +
                               std::to_string(selected) + " [";
            for (const int32_t i : category.cases)
                text += " " + std::to_string(i);
            out.tables.push_back(text + " ]");
            out.lists.push_back(category.cases.data());
        }
        vl_SNominalTables out;
    } collect;
    engine.DoToEachCategory(collect);
    std::string cells = "cells";
    for (int32_t i = 0; i < node.GetCaseCount(); ++i)
        cells += " " + std::to_string(engine.GetCellOfCase(i));
    collect.out.tables.push_back(cells);
    return collect.out;
}

class vl_CAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
    }
};

// An engine of class TEngine over the values of x, split by the texts of g; without g one
// cell holds every value.
template <class TEngine>
class vl_LSplitEngineTest : public vl_CAnalysisTest {
protected:
    void Use(const std::vector<double>& x, const std::vector<std::string>& g = {})
    {
        engine.reset();
        groups.reset();
        source = std::make_unique<vl_CAnalysisSource>(x);
        groups = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
        groups->SetCaseDataNode(source.get());
        engine = std::make_unique<TEngine>(nullptr);
        if (g.empty()) {
            engine->SetAttributes({{0, source->x, false}});
        } else {
            const auto groupRef = source->AddTexts("g", g);
            groups->SetAttribute(groupRef);
            engine->SetAttributes({{0, source->x, false}, {1, groupRef, true}});
        }
        engine->SetCategoryEngine(1, groups.get());
        engine->SetCaseDataNode(source.get());
    }

    // Whether each case of the source is selected.
    std::vector<bool> Selected() const
    {
        std::vector<bool> selected;
        for (int32_t i = 0; i < source->GetCaseCount(); ++i)
            selected.push_back(source->IsSelected(i));
        return selected;
    }

    std::unique_ptr<vl_CAnalysisSource> source;
    std::unique_ptr<vl_CNominalAnalysisEngine> groups;
    std::unique_ptr<TEngine> engine;
};

// What the engine archiver writes for the engine (class id, then the engine's layers); checks
// on the way that the archiver's size answer agrees.
inline qel_Bytes vl_ArchivedEngineBytes(const vl_CAnalysisEngine& engine)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    vl_CAnalysisEngineArchiver::Write(stream, engine);
    qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    EXPECT_EQ(vl_CAnalysisEngineArchiver::GetSize(engine), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The engine the archiver reads from the bytes for the owner; checks that every byte is read.
inline std::unique_ptr<vl_CAnalysisEngine> vl_ReadArchivedEngine(const qel_Bytes& bytes,
                                                                 vl_CAnalysisEngine::Owner owner)
{
    qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream in(sink, true);
    std::unique_ptr<vl_CAnalysisEngine> engine = vl_CAnalysisEngineArchiver::Read(in, owner);
    EXPECT_EQ(in.GetBytesLeft(), 0);
    return engine;
}
