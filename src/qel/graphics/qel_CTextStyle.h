// qel_CTextStyle: a font by family name, face flags and size, as views and documents keep it.
#pragma once

#include "qel_CString.h"

#include <cstdint>

class qel_CReadStream;
class qel_CWriteStream;

// Face flags of a text style. Other bits are kept and streamed but not drawn.
enum qel_EFaceFlag : int32_t {
    kFaceBold = 1 << 0,
    kFaceItalic = 1 << 1,
    kFaceUnderline = 1 << 3,
};

// A value type that owns its font name: copies are independent. The size is in points
// (1 point = 1 pixel on screen). The second real is kept, copied, compared and streamed
// with the style but not used by drawing. A default style has an empty name, face 0 and
// both reals 0. Any thread may use its own styles.
class qel_CTextStyle {
public:
    qel_CTextStyle() = default;
    qel_CTextStyle(const qel_CString& fontName, int32_t face, double size, double secondValue = 0.0);

    bool operator==(const qel_CTextStyle&) const = default;

    // Copies the name into name.
    void GetFontName(qel_CString& name) const { name = mFontName; }
    const qel_CString& GetFontName() const { return mFontName; }
    void SetFontName(const qel_CString& name) { mFontName = name; }
    int32_t GetFace() const { return mFace; }
    void SetFace(int32_t face) { mFace = face; }
    double GetSize() const { return mSize; }
    void SetSize(double size) { mSize = size; }
    double GetSecondValue() const { return mSecondValue; }
    void SetSecondValue(double value) { mSecondValue = value; }

    bool IsBold() const { return (mFace & kFaceBold) != 0; }
    bool IsItalic() const { return (mFace & kFaceItalic) != 0; }
    bool IsUnderline() const { return (mFace & kFaceUnderline) != 0; }
    // The size drawing uses: truncated toward zero into 16 bits (NaN gives 0).
    int16_t GetPixelSize() const;

    // Streamed form: the font name as a framework string, the face as an int32, the size
    // and the second real as doubles. Its size is the name's streamed size + 20.
    int32_t GetStreamedSize() const;
    void Write(qel_CWriteStream& stream) const;
    // Replaces all four fields. Throws what the string reader and the stream throw
    // (qel_XUnderflowError when the bytes run out, qel_XFormatError for a name longer
    // than the bytes left); the style is then left as it was.
    void Read(qel_CReadStream& stream);

private:
    friend void DestroyFontSpec(qel_CTextStyle& style);

    qel_CString mFontName;
    int32_t mFace = 0;
    double mSize = 0.0;
    double mSecondValue = 0.0;
};

// Sets name, face and size; keeps the second real.
void InitFontSpec(qel_CTextStyle& style, const qel_CString& name, int32_t face, double size);
// Makes destination an independent copy of source (the name is copied).
void CopyFontSpec(qel_CTextStyle& destination, const qel_CTextStyle& source);
// Releases the name: the style keeps its face and sizes with an empty name.
void DestroyFontSpec(qel_CTextStyle& style);
