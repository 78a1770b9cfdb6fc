/*
 * Checks a mapping that scales and then shifts each axis on its own: mapped = value * scale +
 * origin. The tests cover mapping and its inverse, chaining two mappings, changing the origin, and
 * the 32-byte stored form. Expected values are written out by hand, except for chaining, where the
 * result is compared with applying both mappings in turn.
 */
#include "qel_CCoordMapping.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(QelCoordMapping, NewMappingIsTheIdentity)
{
    qel_CCoordMapping mapping;
    // The braces give x scale, y scale, x origin, y origin, in that order, here and in the rest of
    // the tests.
    EXPECT_TRUE(mapping.Equals(qel_CCoordMapping{1, 1, 0, 0}));
    const qel_CPoint p = mapping.MapPoint(qel_CPoint(3.5, -2));
    EXPECT_EQ(p.x, 3.5);
    EXPECT_EQ(p.y, -2);
    mapping = qel_CCoordMapping{2, 3, 4, 5};
    mapping.SetIdentity();
    EXPECT_TRUE(mapping.Equals(qel_CCoordMapping()));
}

// Map, unmap and scale through mappings with: only origins, only scales, both, and a
// negative scale (not corrected: the rectangle comes out reversed).
TEST(QelCoordMapping, MapAndUnmap)
{
    struct SRow {
        const char* name;
        qel_CCoordMapping mapping;
        qel_CRect mapped;
    };
    const qel_CRect rect(1, 2, 3, 4);
    // In the row "both", x goes 1 * 2 - 1 = 1 and 3 * 2 - 1 = 5, and y goes 2 * 3 + 1 = 7 and 4 *
    // 3 + 1 = 13. The values are exact in binary, so unmapping must return the very same
    // rectangle.
    const SRow rows[] = {
        {"origins", {1, 1, 10, 20}, {11, 22, 13, 24}},
        {"scales", {2, 0.5, 0, 0}, {2, 1, 6, 2}},
        {"both", {2, 3, -1, 1}, {1, 7, 5, 13}},
        {"negative scale", {-1, 1, 0, 0}, {-1, 2, -3, 4}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CRect mapped = row.mapping.MapRect(rect);
        EXPECT_TRUE(mapped.Equals(row.mapped));
        EXPECT_TRUE(row.mapping.UnmapRect(mapped).Equals(rect));
        // ScalePoint is for sizes: it applies the scales and leaves the origins out.
        const qel_CPoint size = row.mapping.ScalePoint(qel_CPoint(2, 2));
        EXPECT_EQ(size.x, 2 * row.mapping.xScale);
        EXPECT_EQ(size.y, 2 * row.mapping.yScale);
    }
}

// Concatenation is "this, then other": mapping through the result equals mapping through
// both in turn.
TEST(QelCoordMapping, ConcatenateComposes)
{
    const qel_CCoordMapping mappings[] = {{1, 1, 0, 0}, {2, 3, 4, 5}, {0.5, -1, -7, 2}, {-2, 4, 1, -3}};
    const qel_CPoint points[] = {{0, 0}, {1, -1}, {2.5, 8}};
    for (const qel_CCoordMapping& first : mappings) {
        for (const qel_CCoordMapping& second : mappings) {
            qel_CCoordMapping combined = first;
            // Concatenate changes its object, hence the copy. For {2, 3, 4, 5} then {0.5, -1, -7,
            // 2} the result is {1, -3, -5, -3}: the first origin is scaled by the second mapping
            // before the second origin is added.
            combined.Concatenate(second);
            for (const qel_CPoint& p : points) {
                const qel_CPoint expected = second.MapPoint(first.MapPoint(p));
                const qel_CPoint actual = combined.MapPoint(p);
                EXPECT_DOUBLE_EQ(actual.x, expected.x);
                EXPECT_DOUBLE_EQ(actual.y, expected.y);
            }
        }
    }
}

TEST(QelCoordMapping, OriginAndTranslate)
{
    qel_CCoordMapping mapping{2, 2, 0, 0};
    mapping.SetOrigin(5, 6);
    // The offset is added to the origin unscaled: (5 - 1, 6 + 1) is (4, 7), where a scaled offset
    // would give (3, 8).
    mapping.Translate(-1, 1);
    EXPECT_EQ(mapping.GetOrigin().x, 4);
    EXPECT_EQ(mapping.GetOrigin().y, 7);
    EXPECT_EQ(mapping.xScale, 2);
    EXPECT_FALSE(mapping.Equals(qel_CCoordMapping{2, 2, 4, 8}));
}

// The stored form: four doubles in order, in either byte order, and a short stream that
// fails without touching the mapping.
TEST(QelCoordMapping, Streaming)
{
    const qel_CCoordMapping mapping{2.0, -0.5, 10.0, 1.0};
    const std::vector<unsigned char> bigEndian = {
        0x40, 0x00, 0, 0, 0, 0, 0, 0, // x scale 2
        0xBF, 0xE0, 0, 0, 0, 0, 0, 0, // y scale -0.5
        0x40, 0x24, 0, 0, 0, 0, 0, 0, // x origin 10
        0x3F, 0xF0, 0, 0, 0, 0, 0, 0, // y origin 1
    };
    // Swapping gives the big-endian bytes above; without it each double is expected in
    // little-endian order, so the test assumes a little-endian host.
    for (const bool swapBytes : {true, false}) {
        SCOPED_TRACE(swapBytes);
        unsigned char buffer[64] = {};
        qel_CMemorySink out(buffer, sizeof buffer, 0);
        qel_CWriteStream writer(out, swapBytes);
        mapping.Write(writer);
        ASSERT_EQ(out.GetPosition(), qel_CCoordMapping::GetStreamedSize());
        std::vector<unsigned char> expected = bigEndian;
        if (!swapBytes) {
            // Reverses the bytes inside each 8-byte field; the order of the fields stays the same.
            for (size_t field = 0; field < 4; ++field) {
                std::reverse(expected.begin() + static_cast<long>(field * 8),
                             expected.begin() + static_cast<long>(field * 8 + 8));
            }
        }
        EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + 32), expected);

        qel_CMemorySink in(buffer, sizeof buffer, 32);
        qel_CReadStream reader(in, swapBytes);
        qel_CCoordMapping read;
        read.Read(reader);
        EXPECT_TRUE(read.Equals(mapping));

        // One byte short of the stored size: three doubles can be read and the fourth fails.
        qel_CMemorySink shortSink(buffer, sizeof buffer, 31);
        qel_CReadStream shortReader(shortSink, swapBytes);
        qel_CCoordMapping untouched;
        // Read must therefore hold its values back until all four have arrived; the mapping is
        // still the identity afterwards.
        QEL_EXPECT_THROW_MSG(untouched.Read(shortReader), qel_XUnderflowError, "");
        EXPECT_TRUE(untouched.Equals(qel_CCoordMapping()));
    }
}
