// The fixture of the test model's and the test commands' tests: a real collection, a test
// node over it and models made on that node.
#pragma once

#include "qel_UClassRegistry.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CStatModel.h"
#include "vl_CStatTestNode.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UEngineRegistration.h"
#include "vl_UStatTestClasses.h"

#include <gtest/gtest.h>

#include <memory>

// A collection "Heights" of three cases with the numeric attributes height and weight, a
// test node over it, and models made on that node.
class vl_CStatModelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterStatTestClasses();
        collection.SetName("Heights");
        collection.AddAttribute(height, "height", 0);
        collection.AddAttribute(weight, "weight", 0);
        collection.InsertCases(0, 3, 0);
        for (int32_t i = 0; i < 3; ++i) {
            vl_CDataElement value;
            value.SetReal(160 + 10 * i);
            collection.SetValue(i, height, value);
            value.SetReal(60 + 5 * i);
            collection.SetValue(i, weight, value);
        }
        node.SetUpstream(&collection);
    }

    std::unique_ptr<vl_CStatModel> MakeModel(int32_t kind)
    {
        auto model = std::make_unique<vl_CStatModel>(nullptr, kind);
        model->SetTestNode(&node);
        return model;
    }

    vl_CStringListsScope strings{{842, 843, 845, 846, 855, 857}};
    vl_CCollection collection;
    vl_CAttributeReference height, weight;
    vl_CStatTestNode node{nullptr};
};
