// vl_METestSupport: the test client.
#include "vl_METestSupport.h"

#include "vl_MEFormulaText.h"
#include "vl_MENode.h"

#include "qel_CBasicLocaleService.h"

#include <gtest/gtest.h>

// Nothing is looked up here: a name registered twice is appended twice and gets a new index each
// time. The first call answers 0, the second 1.
int64_t METestClient::FindOrAddName(std::string_view name)
{
    names.emplace_back(name);
    return static_cast<int64_t>(names.size() - 1);
}

std::string METestClient::GetStoredName(std::string_view name, int32_t)
{
    // The maps compare std::string keys, so the view is copied for the lookup. A name without an
    // entry is answered unchanged.
    const auto it = storedNames.find(std::string(name));
    return it == storedNames.end() ? std::string(name) : it->second;
}

std::string METestClient::GetFunctionName(int32_t functionIndex, int32_t)
{
    // The sign is tested before the cast, since -1 from FindFunction would become a huge index; it
    // answers an empty string instead.
    return functionIndex >= 0 && static_cast<size_t>(functionIndex) < functions.size()
        ? functions[static_cast<size_t>(functionIndex)]
        : std::string();
}

int32_t METestClient::FindFunction(std::string_view name, int32_t)
{
    for (size_t i = 0; i < functions.size(); ++i)
        if (functions[i] == name)
            return static_cast<int32_t>(i);
    return -1;
}

std::string METestClient::GetDisplayName(std::string_view operatorName)
{
    const auto it = displayNames.find(std::string(operatorName));
    return it == displayNames.end() ? std::string(operatorName) : it->second;
}

std::string METestClient::GetKeywordText(std::string_view, std::string_view defaultWord)
{
    const auto it = keywords.find(std::string(defaultWord));
    return it == keywords.end() ? std::string(defaultWord) : it->second;
}

METestEnvironment::METestEnvironment(char32_t decimalPoint)
    : mLocale(decimalPoint, decimalPoint == U',' ? U'.' : U',')
{
}

MENode* MustRead(const std::string& text)
{
    // ReadFormulaText may answer null. EXPECT records that and carries on, because ASSERT cannot
    // be used in a function that returns a value.
    MENode* root = ReadFormulaText(text);
    EXPECT_NE(root, nullptr) << "did not read: " << text;
    return root;
}

void METreeDeleter::operator()(MENode* root) const { MEFreeTree(root); }
