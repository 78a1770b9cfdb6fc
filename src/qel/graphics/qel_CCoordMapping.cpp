/*
 * Applies a scale and an offset per axis to points, rectangles and sizes, undoes them, and streams
 * the four values. The rectangle methods send two opposite corners through the point methods,
 * which is enough because the mapping has no rotation. Write and Read must keep the same field
 * order.
 */
#include "qel_CCoordMapping.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"

void qel_CCoordMapping::SetIdentity()
{
    *this = qel_CCoordMapping();
}

void qel_CCoordMapping::SetOrigin(double x, double y)
{
    xOrigin = x;
    yOrigin = y;
}

void qel_CCoordMapping::Translate(double dx, double dy)
{
    xOrigin += dx;
    yOrigin += dy;
}

qel_CPoint qel_CCoordMapping::MapPoint(const qel_CPoint& point) const
{
    return qel_CPoint(point.x * xScale + xOrigin, point.y * yScale + yOrigin);
}

qel_CRect qel_CCoordMapping::MapRect(const qel_CRect& rect) const
{
    return qel_CRect::FromCorners(MapPoint(rect.TopLeft()), MapPoint(rect.BottomRight()));
}

qel_CPoint qel_CCoordMapping::UnmapPoint(const qel_CPoint& point) const
{
    return qel_CPoint((point.x - xOrigin) / xScale, (point.y - yOrigin) / yScale);
}

qel_CRect qel_CCoordMapping::UnmapRect(const qel_CRect& rect) const
{
    return qel_CRect::FromCorners(UnmapPoint(rect.TopLeft()), UnmapPoint(rect.BottomRight()));
}

qel_CPoint qel_CCoordMapping::ScalePoint(const qel_CPoint& size) const
{
    return qel_CPoint(size.x * xScale, size.y * yScale);
}

void qel_CCoordMapping::Concatenate(const qel_CCoordMapping& other)
{
    // The origins are computed while both scales still hold their old values, so passing the
    // mapping itself as other also works. Scale 2, origin 3 followed by scale 10, origin 1 gives
    // scale 20, origin 31: 1 maps to 51, as it does by way of 5.
    xOrigin = other.xScale * xOrigin + other.xOrigin;
    yOrigin = other.yScale * yOrigin + other.yOrigin;
    xScale *= other.xScale;
    yScale *= other.yScale;
}

bool qel_CCoordMapping::Equals(const qel_CCoordMapping& other) const
{
    return xScale == other.xScale && yScale == other.yScale && xOrigin == other.xOrigin && yOrigin == other.yOrigin;
}

void qel_CCoordMapping::Write(qel_CWriteStream& stream) const
{
    stream.WriteDouble(xScale);
    stream.WriteDouble(yScale);
    stream.WriteDouble(xOrigin);
    stream.WriteDouble(yOrigin);
}

void qel_CCoordMapping::Read(qel_CReadStream& stream)
{
    // Filling a local first means that a throw from any of the four reads leaves this mapping
    // untouched.
    qel_CCoordMapping read;
    read.xScale = stream.ReadDouble();
    read.yScale = stream.ReadDouble();
    read.xOrigin = stream.ReadDouble();
    read.yOrigin = stream.ReadDouble();
    *this = read;
}
