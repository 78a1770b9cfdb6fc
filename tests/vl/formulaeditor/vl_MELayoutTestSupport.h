// A fixture that lays formulas out on the measuring port, and the units of the default
// sizes (18, 12 and 9 points at levels 2, 3 and 4) in Fixed.
#pragma once

#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MELayout.h"
#include "vl_MEMeasuringPort.h"
#include "vl_METestSupport.h"

#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace me_layout_test {

constexpr MEFixed kPt = kMEFixedOne;
// Level 2: 18 points; a character of the measuring port is half the size wide.
constexpr MEFixed S = 18 * kPt;
constexpr MEFixed U = S / 1000; // HU and VU at the default scales
constexpr MEFixed W = S / 2;
constexpr MEFixed LW = kPt;
// Level 3: 12 points.
constexpr MEFixed S3 = 12 * kPt;
constexpr MEFixed U3 = S3 / 1000;
constexpr MEFixed W3 = S3 / 2;
// Level 4: 9 points.
constexpr MEFixed S4 = 9 * kPt;
constexpr MEFixed W4 = S4 / 2;
// The math axis at 18 points.
constexpr MEFixed kAxis = (S * 268) >> 10;

} // namespace me_layout_test

class MELayoutFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        MEResetLayoutParameters();
        expr = MEOpenExpression(0, 0, 0, 0, 400, 800);
        MESetDrawingOrigin(0, 0);
    }
    void TearDown() override
    {
        MECloseExpression(expr);
        MESetDrawingOrigin(4, 4);
        MEResetLayoutParameters();
    }
    // Replaces the tree by the formula text's and lays it out.
    MENode* Lay(const std::string& text)
    {
        Load(text);
        MELayoutExpression();
        return expr->root;
    }
    void Load(const std::string& text)
    {
        MENode* root = MustRead(text);
        if (root == nullptr)
            return;
        MEFreeTree(expr->root);
        root->indexInParent = -1;
        expr->root = expr->current = root;
        expr->kind = kSelNode;
        MEBeginLayout(root);
    }
    MENode* At(std::initializer_list<int> path) const
    {
        MENode* n = expr->root;
        for (const int i : path)
            n = n->children[i];
        return n;
    }
    void Draw()
    {
        port.items.clear();
        MEDrawExpression();
    }

    METestEnvironment env;
    MEMeasuringPort port;
    qel_StInstalled<MEPlatform> installed{&port};
    MEExpression* expr = nullptr;
};

// The kinds and leaves of a tree as "times(id(plus(a,b)),c)": char and string leaves by
// their text, numbers by their digits, prompts as "?".
std::string MEShape(const MENode* node);
