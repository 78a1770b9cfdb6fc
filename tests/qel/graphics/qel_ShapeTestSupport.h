// A graphics context for the shape tests that only need geometry: a canvas without a port.
#pragma once

#include "qel_CCanvas.h"
#include "qel_CGraphicsContext.h"

#include <gtest/gtest.h>

class CNoPortCanvas : public qel_CCanvas {
public:
    CNoPortCanvas() : qel_CCanvas(nullptr) {}
    bool IsWindow() const override { return false; }
    bool IsOffscreen() const override { return false; }
    bool IsPicture() const override { return false; }
};

class CShapeGeometryTest : public ::testing::Test {
protected:
    CNoPortCanvas mCanvas;
    qel_CGraphicsContext mContext{mCanvas};
};

inline void ExpectRect(const qel_CRect& actual, const qel_CRect& expected)
{
    EXPECT_DOUBLE_EQ(actual.left, expected.left);
    EXPECT_DOUBLE_EQ(actual.top, expected.top);
    EXPECT_DOUBLE_EQ(actual.right, expected.right);
    EXPECT_DOUBLE_EQ(actual.bottom, expected.bottom);
}
