// Fixtures of the test-object tests: a stand-in for the test node, and helpers that
// compare statistics, missing values and error values.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CStatTest.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cmath>
#include <cstdint>

// A test node: active or not as the test needs, with the cases of a source when one is
// given; its notifier is what the test listens to.
class vl_CFakeStatTestNode : public vl_MStatTestNode {
public:
    qel_MNotifier& GetNodeNotifier() override { return notifier; }
    vl_CCaseDataNode* GetCaseDataNode() override { return cases; }
    bool IsActive() const override { return active; }
    void MarkComputing() override { computing = true; }
    void ClearComputing() override { computing = false; }

    qel_MNotifier notifier;
    vl_CCaseDataNode* cases = nullptr;
    bool active = false;
    bool computing = false;
};

// Numbers within the tolerance; NaNs by their bits, so that the missing value and each
// error value stay apart.
inline void vl_ExpectSameValue(double expected, double actual, double tolerance = 0.0)
{
    if (std::isnan(expected))
        EXPECT_EQ(std::bit_cast<uint64_t>(expected), std::bit_cast<uint64_t>(actual)) << actual;
    else if (std::isinf(expected))
        EXPECT_EQ(expected, actual);
    else
        EXPECT_NEAR(expected, actual, tolerance);
}

#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"

#include <functional>
#include <memory>

// Reads every proper prefix of the bytes into a fresh object made by the factory, in each
// read variant: each must fail with the format or the underflow error, never crash or
// succeed.
template <class T>
void vl_ExpectEveryCutFails(const qel_Bytes& bytes, const std::function<std::unique_ptr<T>()>& make)
{
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        for (size_t length = 0; length < bytes.size(); ++length) {
            SCOPED_TRACE("cut at " + std::to_string(length));
            const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
            std::unique_ptr<T> object = make();
            bool failed = false;
            try {
                qel_ReadObject(*object, cut, variant);
            } catch (const qel_XFormatError&) {
                failed = true;
            } catch (const qel_XUnderflowError&) {
                failed = true;
            }
            EXPECT_TRUE(failed);
        }
    }
}

// The bytes with the last `count` bytes of the object's last layer removed and that
// layer's length in the table shortened to match: a layer written before its trailing
// fields existed. The last layer's table entry holds a 16-bit length.
inline qel_Bytes vl_WithShorterLastLayer(qel_Bytes bytes, size_t count)
{
    const size_t layers = (static_cast<size_t>(bytes[2]) << 8) | bytes[3];
    const size_t lengthAt = 4 + (layers - 1) * 6 + 4;
    const size_t length = ((static_cast<size_t>(bytes[lengthAt]) << 8) | bytes[lengthAt + 1]) - count;
    bytes[lengthAt] = static_cast<unsigned char>(length >> 8);
    bytes[lengthAt + 1] = static_cast<unsigned char>(length & 0xFF);
    bytes.resize(bytes.size() - count);
    return bytes;
}

#include "vl_CAttributeReference.h"
#include "vl_CDataElement.h"
#include "vl_ChainTestSupport.h"

// x = c(12.1, 14.3, 11.8, 13.6, 15.2) and y = c(10.4, 11.9, 12.6, 9.8, 11.1, 10.7, 12.2)
// as one attribute "x" of twelve cases grouped by a text attribute "g" ("a" for x, "b"
// for y), the cases mixed with a "b" first.
struct vl_SGroupedSource {
    vl_SGroupedSource()
    {
        const double values[] = {10.4, 12.1, 11.9, 14.3, 12.6, 11.8, 9.8, 13.6, 11.1, 15.2, 10.7, 12.2};
        const char* groups[] = {"b", "a", "b", "a", "b", "a", "b", "a", "b", "a", "b", "b"};
        source.AddAttribute(g, qel_CString("g"), 0);
        for (int32_t i = 0; i < 12; ++i) {
            source.SetNumber(i, source.x, values[i]);
            SetGroup(i, groups[i]);
        }
        node.cases = &source;
        node.active = true;
    }
    void SetGroup(int32_t i, const char* group)
    {
        vl_CDataElement text;
        text.SetString(group);
        source.SetValue(i, g, text);
    }

    vl_CTestSource source{std::vector<double>(12, 0.0)};
    vl_CAttributeReference g;
    vl_CFakeStatTestNode node;
};

#include <string>

// The hex text of a formula value without formula, as a typed input is stored: the
// object's two layers 'Oper' ('NVnc', name, value cell, boolean-required byte) and 'GlVl'
// (name, value cell, number-required byte, the formula: tag 0 and an empty text), each
// length worked out from the name and the cell's byte count.
inline std::string vl_TypedValueHex(const std::string& name, const std::string& cellHex, size_t cellBytes)
{
    char lengths[64];
    const size_t operBytes = 4 + 1 + name.size() + cellBytes + 1;
    const size_t valueBytes = 1 + name.size() + cellBytes + 1 + 5;
    std::snprintf(lengths, sizeof lengths, "%04zX 'GlVl' %04zX 'NVnc' %02zX", operBytes, valueBytes, name.size());
    char nameLength[8];
    std::snprintf(nameLength, sizeof nameLength, "%02zX", name.size());
    return "0000 0002 'Oper' " + std::string(lengths) + " '" + name + "' " + cellHex + " 00 " + nameLength + " '" +
           name + "' " + cellHex + " 00  00 00000000";
}

// Numeric attribute "y" beside the source's "x", filled with the values.
inline void vl_AddNumbers(vl_CTestSource& source, vl_CAttributeReference& y, const char* name,
                          const std::vector<double>& values)
{
    source.AddAttribute(y, qel_CString(name), 0);
    for (size_t i = 0; i < values.size(); ++i)
        source.SetNumber(static_cast<int32_t>(i), y, values[i]);
}
