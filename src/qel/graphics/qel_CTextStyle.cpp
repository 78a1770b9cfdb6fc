/*
 * Builds, streams and copies font descriptions; Write and Read pass the same four fields in the
 * same order and GetStreamedSize counts those bytes, so a field added to one has to be added to
 * all three.
 */
#include "qel_CTextStyle.h"

#include "qel_CPoint.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"

qel_CTextStyle::qel_CTextStyle(const qel_CString& fontName, int32_t face, double size, double secondValue)
    : mFontName(fontName), mFace(face), mSize(size), mSecondValue(secondValue)
{
}

int16_t qel_CTextStyle::GetPixelSize() const
{
    return ToPixelCoordinate(mSize);
}

int32_t qel_CTextStyle::GetStreamedSize() const
{
    // After the name come the face (4 bytes) and two doubles (8 each): 4 + 8 + 8 = 20.
    return mFontName.GetStreamedSize() + 20;
}

void qel_CTextStyle::Write(qel_CWriteStream& stream) const
{
    mFontName.WriteToStream(stream);
    stream.WriteInt32(mFace);
    stream.WriteDouble(mSize);
    stream.WriteDouble(mSecondValue);
}

void qel_CTextStyle::Read(qel_CReadStream& stream)
{
    // Everything is read before anything is stored, so a short stream changes nothing.
    qel_CString name;
    // The reads must keep Write's order, since nothing in the stream marks where one field ends
    // and the next begins.
    name.ReadFromStream(stream);
    const int32_t face = stream.ReadInt32();
    const double size = stream.ReadDouble();
    const double secondValue = stream.ReadDouble();
    mFontName.swap(name);
    mFace = face;
    mSize = size;
    mSecondValue = secondValue;
}

void InitFontSpec(qel_CTextStyle& style, const qel_CString& name, int32_t face, double size)
{
    style.SetFontName(name);
    style.SetFace(face);
    style.SetSize(size);
}

void CopyFontSpec(qel_CTextStyle& destination, const qel_CTextStyle& source)
{
    destination = source;
}

void DestroyFontSpec(qel_CTextStyle& style)
{
    // Swapping with an empty string gives the storage back, which clear() would keep.
    qel_CString().swap(style.mFontName);
}
