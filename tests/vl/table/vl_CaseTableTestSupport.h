// A collection of numeric attributes for the case table tests, with the engine's functions,
// the table texts and an offscreen surface factory installed, as the program's start-up
// provides them.
#pragma once

#include "ViewTestSupport.h"
#include "qel_CGraphicsPort.h"
#include "qel_HistoryOwner.h"
#include "qel_CString.h"
#include "qel_FourCharCode.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_EngineTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTableClasses.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCaseTableFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterTableClasses();
        // The engine's functions install texts of their own; the table's texts, and the
        // program's lists formulas and values read (and the collection items that frames of
        // case-holding components offer, and the filter bar's), go on top of them.
        vl_EngineTest::Functions();
        texts.emplace(std::initializer_list<int16_t>{138, 515, 519, 577, 578, 1152, 1155, 1167, 1171, 640, 641, 643, 644, 775, 1344, 1408,
                                                     514, 1169},
                      std::initializer_list<int32_t>{21504, 21505, 21508, 21509, 21525, 21536, 21537});
        mPreviousPorts = qel_MPortFactory::Install(&mPorts);
    }
    void TearDown() override
    {
        qel_MPortFactory::Install(mPreviousPorts);
        texts.reset();
    }

    // Attributes named by names; case i holds 10 * (k + 1) + i in attribute k.
    void Fill(const std::vector<std::string>& names, int32_t cases) { Fill(collection, names, cases); }
    static void Fill(vl_CCollection& target, const std::vector<std::string>& names, int32_t cases)
    {
        auto array = std::make_unique<vl_CHomoCaseArray>();
        std::vector<vl_CAttributeReference> refs(names.size());
        for (size_t k = 0; k < names.size(); ++k)
            array->AddAttribute(refs[k], names[k], 0);
        array->InsertCases(0, cases, 0);
        for (int32_t i = 0; i < cases; ++i)
            for (size_t k = 0; k < refs.size(); ++k)
                array->SetNumber(i, refs[k], 10.0 * static_cast<double>(k + 1) + i);
        std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
        target.AdoptCases(node, 0);
    }

    // Attributes of the given column kinds, their values stored as those kinds store them:
    // case i holds 1.5 i in a numeric column, "w" i in the others.
    using SColumn = std::pair<const char*, vl_CHomoCaseAttribute::EStorage>;
    static void FillTyped(vl_CCollection& target, const std::vector<SColumn>& columns, int32_t cases)
    {
        auto array = std::make_unique<vl_CHomoCaseArray>();
        std::vector<vl_CAttributeReference> refs(columns.size());
        for (size_t k = 0; k < columns.size(); ++k) {
            std::unique_ptr<vl_CAttribute> column =
                std::make_unique<vl_CHomoCaseAttribute>(array.get(), 0, columns[k].second);
            column->SetName(columns[k].first);
            array->GetAttributeList()->AdoptAppend(column, refs[k]);
        }
        array->InsertCases(0, cases, 0);
        for (int32_t i = 0; i < cases; ++i)
            for (size_t k = 0; k < columns.size(); ++k) {
                vl_CDataElement value;
                if (columns[k].second == vl_CHomoCaseAttribute::EStorage::kNumeric)
                    value.SetReal(1.5 * i);
                else
                    value.SetString("w" + std::to_string(i));
                array->SetValue(i, refs[k], value);
            }
        std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
        target.AdoptCases(node, 0);
    }
    // The class of the column that stores the attribute in the collection's first holder
    // ("?" when it is no ordinary column).
    static std::string ColumnKind(const vl_CCollection& target, const char* name)
    {
        vl_CAttributeReference ref;
        EXPECT_TRUE(target.GetCases().GetArray(0)->FindAttribute(name, ref, false)) << name;
        const auto* column = dynamic_cast<const vl_CHomoCaseAttribute*>(ref.GetAttribute());
        return column != nullptr ? qel_FourCharText(column->GetCaseData().GetClassID()) : std::string("?");
    }

    vl_CAttributeReference Attribute(const char* name) const
    {
        vl_CAttributeReference ref;
        EXPECT_TRUE(collection.FindAttribute(name, ref, false)) << name;
        return ref;
    }

    // The undo history's menu text for its next undo.
    std::string UndoText() const
    {
        qel_CString undo, redo;
        owner.history.GetUndoRedoTexts(undo, redo);
        return undo;
    }

    class CPorts : public qel_MPortFactory {
    public:
        std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
        {
            return std::make_unique<CMemoryPort>(width, height);
        }
    };

    std::optional<vl_CStringListsScope> texts;
    CHistoryOwner owner;
    vl_CCollection collection;
    CPorts mPorts;
    qel_MPortFactory* mPreviousPorts = nullptr;
};
