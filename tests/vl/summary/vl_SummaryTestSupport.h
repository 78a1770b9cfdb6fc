// Test helpers for the summary table: a source of cases with named numeric and text
// attributes, the class and text registrations the program makes at start-up, and reads
// of stored bytes cut short.
#pragma once

#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "vl_ChainTestSupport.h"
#include "qel_CResourceFile.h"
#include "qel_CGraphicsPort.h"
#include "qel_UServices.h"
#include "ViewTestSupport.h"
#include "vl_ProgramTexts.h"
#include "vl_UEngineRegistration.h"
#include "vl_USummaryClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// vl_CTestSource (numeric attribute "x") with more attributes on request.
class vl_CSummarySource : public vl_CTestSource {
public:
    using vl_CTestSource::vl_CTestSource;

    // A new attribute holding the numbers (NaN: missing), announcing nothing.
    vl_CAttributeReference AddNumbers(const std::string& name, const std::vector<double>& values)
    {
        return AddColumn(name, values, [](double x, vl_CDataElement& value) {
            if (!std::isnan(x))
                value.SetReal(x);
        });
    }
    // A new attribute holding the texts ("" an empty value), announcing nothing.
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
    // Removes the attribute and announces it as a collection does.
    void RemoveAnnounced(vl_CAttributeReference ref)
    {
        RemoveAttribute(ref);
        BroadcastAttributeChange(kNotifyAttributeRemoved, ref);
    }

private:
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
};

// Installs the program's own string lists and text resources (as its resources hold them)
// for its lifetime.
class vl_CProgramListsScope {
public:
    explicit vl_CProgramListsScope(std::initializer_list<int16_t> ids, std::initializer_list<int32_t> textIds = {})
    {
        for (const int16_t id : ids)
            mTables.push_back({id, vl_TestSupport::ProgramStringList(id)});
        for (const int32_t id : textIds)
            mTexts.push_back({id, vl_TestSupport::ProgramText(id).value_or(std::string_view())});
        mFile = std::make_unique<qel_CResourceFile>(mTables, mTexts);
        mPrevious = qel_CResourceFile::Install(mFile.get());
    }
    ~vl_CProgramListsScope() { qel_CResourceFile::Install(mPrevious); }
    vl_CProgramListsScope(const vl_CProgramListsScope&) = delete;
    vl_CProgramListsScope& operator=(const vl_CProgramListsScope&) = delete;

private:
    std::vector<qel_SStringListTable> mTables;
    std::vector<qel_STextResourceTable> mTexts;
    std::unique_ptr<qel_CResourceFile> mFile;
    const qel_CResourceFile* mPrevious = nullptr;
};

// Offscreen surfaces in memory (text measured as 6 pixels a byte), installed as the port
// factory while it lives: the model measures its cells to size its columns.
class vl_CSummaryPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    qel_StInstalled<qel_MPortFactory> mInstalled{this};
};

// Registers the classes, installs the summary table's texts and measures on memory
// surfaces, as start-up does.
class vl_CSummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterSummaryClasses();
    }

    vl_CSummaryPortFactory ports;
    vl_CProgramListsScope texts{{768, 769, 772, 773, 774, 775, 1155, 1171, 1408}};
};

// Reads every proper prefix of the bytes into a fresh object made by make: each cut
// throws qel_XFormatError or, for a cut before any byte of the object, qel_XUnderflowError.
template <class T>
void vl_ExpectEveryCutRefused(const qel_Bytes& bytes, const std::function<std::unique_ptr<T>()>& make)
{
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        std::unique_ptr<T> object = make();
        try {
            qel_ReadObject(*object, cut);
            ADD_FAILURE() << "a read of " << length << " of " << bytes.size() << " bytes did not fail";
        } catch (const qel_XFormatError&) {
        } catch (const qel_XUnderflowError&) {
            EXPECT_LT(length, 4u) << "only a cut inside the object's header may fall short";
        }
    }
}
