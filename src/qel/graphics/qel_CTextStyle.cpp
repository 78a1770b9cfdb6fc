#include "qel_CTextStyle.h"

#include "qel_CPoint.h"

qel_CTextStyle::qel_CTextStyle(const qel_CString& fontName, int32_t face, double size, double secondValue)
    : mFontName(fontName), mFace(face), mSize(size), mSecondValue(secondValue)
{
}

int16_t qel_CTextStyle::GetPixelSize() const
{
    return ToPixelCoordinate(mSize);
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
