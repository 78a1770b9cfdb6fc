// vl_CAppearanceComposite: the composite attributes that hold how each case of a holder
// looks in its collection box: the hidden "Display" composite with its origin, icon and
// caption parts.
#pragma once

#include "qel_CIcon.h"
#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CTextAlignment.h"
#include "vl_CAttributeReference.h"
#include "vl_CCompositeAttribute.h"

#include <cstdint>
#include <memory>

class qel_CIndexSet;
class qel_CShape;
class qel_CShapeVector;

// Every class here is a composite whose sub-attributes carry one value per case of the
// holder (kind 2, vl_CHomoCaseAttribute) or one value for the whole holder (kind 1,
// vl_CThingAttribute). The program makes kind 2 only; kind 1 comes from files and is read
// through the holder's single value (see each accessor). The composite owns its sub-list;
// the part references and the origin pointer do not own. Main thread. Rows are the case's
// row in its holder, case indices its place in the collection.
//
// Streamed through the attribute archiver with one layer per class of the chain; all of
// this file's layers are empty except the caption's 'CpGe'. Reading replaces the sub-list
// ('CmAt') and then each class re-binds its references by internal name, renaming the
// parts so their display names follow the current string list.

// Constants shared by the parts.
namespace vl_UAppearance {
// The per-case kind every appearance the program makes has.
inline constexpr int16_t kPerCase = 2;
// The single-value kind, only ever read from files.
inline constexpr int16_t kPerHolder = 1;
// Flag words.
inline constexpr uint32_t kDisplayFlags = 0x0B;
inline constexpr uint32_t kOriginFlags = 7;
inline constexpr uint32_t kPartFlags = 2;
inline constexpr uint32_t kValueFlags = 3;
inline constexpr uint32_t kReadCaptionFlags = 0x0A;
} // namespace vl_UAppearance

// A composite whose sub-attributes are the fixed set its constructor makes; RefreshCase
// brings one case's values of all of them up to date (formula columns evaluate a pending
// value, other columns do nothing).
class vl_CFixedCompositeAttribute : public vl_CCompositeAttribute {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("FxCA");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CFixedCompositeAttribute, vl_CCompositeAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CFixedCompositeAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags, int16_t kind);
    vl_CFixedCompositeAttribute(const vl_CFixedCompositeAttribute& other) = default;

    // Each case sub-attribute refreshes (caseIndex, row); fixed sub-composites recurse;
    // anything else is skipped.
    virtual void RefreshCase(int32_t caseIndex, int32_t row);
    // RefreshCase for the count rows from row, which hold the cases from caseIndex on in
    // the same order: one pass over each column instead of one visit of every column per
    // case.
    virtual void RefreshRows(int32_t caseIndex, int32_t row, int32_t count);

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

    // Value sub-attributes of the composite's kind on its owner, flags 3, with the standard
    // names of the kind index, as many rows as the owner has cases: numeric, text and any
    // value (an icon).
    std::unique_ptr<vl_CAttribute> MakeNumericPart(int32_t standard) const;
    std::unique_ptr<vl_CAttribute> MakeTextPart(int32_t standard) const;
    std::unique_ptr<vl_CAttribute> MakeValuePart(int32_t standard) const;

protected:
    // Binds the reference to the sub-attribute whose internal name is the standard one;
    // when found and rename is set, gives it the standard names again. False (reference
    // unbound, its name kept) when the list has none.
    bool BindPart(int32_t standard, vl_CAttributeReference& reference, bool rename);
    // The row's number of a bound part (kind 1: the single value); NaN when unbound.
    double ReadNumber(const vl_CAttributeReference& part, int32_t row) const;
    // Writes the number unless the part is unbound or (without force) has a formula.
    void WriteNumber(const vl_CAttributeReference& part, int32_t row, double x, bool force);
    bool IsPerCase() const { return GetTag() == vl_UAppearance::kPerCase; }

private:
    std::unique_ptr<vl_CAttribute> MakePart(int32_t standard, int storage) const;
};

// A fixed composite that contributes bounds and shapes to a case's drawing.
class vl_CGeometryComposite : public vl_CFixedCompositeAttribute {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("GmCm");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CGeometryComposite, vl_CFixedCompositeAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CFixedCompositeAttribute::vl_CFixedCompositeAttribute;

    // The row's area in the box's drawing units, before the case's origin moves it.
    virtual void GetBounds(qel_CRect& out, int32_t row) const = 0;
    // GetBounds of rows [row, row + count) into out[0, count): row by row here.
    virtual void GetRowsBounds(qel_CRect* out, int32_t row, int32_t count) const;
    // Appends the row's shapes (owned by the vector).
    virtual void AddShapes(qel_CShapeVector& list, int32_t row) const = 0;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

// A geometry composite that joins the geometry of its geometry sub-attributes (in list
// order: the icon's shape before the caption's, so the icon is on top).
class vl_CAppearanceComposite : public vl_CGeometryComposite {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("AppC");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CAppearanceComposite, vl_CGeometryComposite>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Flags 11, no parts.
    vl_CAppearanceComposite(vl_MAttributeOwnerImp* owner, int16_t kind);
    vl_CAppearanceComposite(const vl_CAppearanceComposite& other) = default;

    // The union of the geometry parts' bounds; the cleared rectangle without any.
    void GetBounds(qel_CRect& out, int32_t row) const override;
    // GetBounds of rows [row, row + count) into out[0, count), the parts found once and
    // each asked for the rows together.
    void GetRowsBounds(qel_CRect* out, int32_t row, int32_t count) const override;
    void AddShapes(qel_CShapeVector& list, int32_t row) const override;
    // GetBounds (with a subclass's override) contains the point, edges included; false
    // without a geometry part.
    virtual bool ContainsPoint(const qel_CPoint& point, int32_t row) const;
    // GetBounds meets the rectangle; false without a geometry part.
    virtual bool IntersectsRect(const qel_CRect& rect, int32_t row) const;
    // A new shape list holding the row's shapes; copies of the pointer share it.
    virtual std::shared_ptr<qel_CShape> MakeShape(int32_t row) const;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

protected:
    bool HasGeometryPart() const;
};

// A holder's "Display" composite: an appearance moved as a whole by its "Origin" part.
class vl_CStdAppearanceComposite final : public vl_CAppearanceComposite {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SApC");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CStdAppearanceComposite, vl_CAppearanceComposite>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Flags 11, named "Display", with an "Origin" part of the same kind.
    vl_CStdAppearanceComposite(vl_MAttributeOwnerImp* owner, int16_t kind);
    // Copies the list and re-finds the origin among the copies.
    vl_CStdAppearanceComposite(const vl_CStdAppearanceComposite& other);

    // The archiver's creator: per case, owned by the list's owner.
    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list);
    // A "Display" composite with its three parts (origin, icon, caption) and one row per
    // case of the owner in each value part: what a new holder gets.
    static std::unique_ptr<vl_CStdAppearanceComposite> MakeDisplay(vl_MAttributeOwnerImp* owner);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    std::unique_ptr<vl_CAttribute> Clone() const override;
    std::unique_ptr<vl_CCompositeAttribute> CreateEmpty(vl_MAttributeOwnerImp* owner, int16_t kind) const override;
    // Re-finds the origin (null when the list has none).
    void BindParts() override;

    // The origin refreshes first (it is not a fixed composite), then every part.
    void RefreshCase(int32_t caseIndex, int32_t row) override;
    void RefreshRows(int32_t caseIndex, int32_t row, int32_t count) override;
    // The joined bounds moved by the row's origin.
    void GetBounds(qel_CRect& out, int32_t row) const override;
    void GetRowsBounds(qel_CRect* out, int32_t row, int32_t count) const override;
    std::shared_ptr<qel_CShape> MakeShape(int32_t row) const override;

    class vl_COriginGeometry* GetOrigin() const { return mOrigin; }

    // Whether the cases' appearances are written case by case: when any value column
    // (other than a formula's) is not one whose cases all show its default. Otherwise
    // every column is written in its compact form.
    bool WritesEachCase() const;
    // Both under vl_CDefaultAppearanceData::StWriteEachCase when WritesEachCase.
    int32_t GetStreamedSize() const override;
    void Write(qel_CWriteStream& stream) const override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& stream);

private:
    qel_CPoint OriginOf(int32_t row) const;

    class vl_COriginGeometry* mOrigin = nullptr;
};

// The caption under a case's icon: its text and an offset that moves its bounds (and so
// hit-testing and redrawing) but not where the text is drawn, 2 units under the shapes
// before it, centred on the origin.
//
// Its 'CpGe' layer: a font description (the default text font at size 11, read and
// ignored), the int32 version 32 (read and ignored), the int16 horizontal and vertical
// alignment codes.
class vl_CCaptionGeometry final : public vl_CGeometryComposite {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CpGe");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCaptionGeometry, vl_CGeometryComposite>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Alignment (2, 0); creates caption, x and y.
    vl_CCaptionGeometry(vl_MAttributeOwnerImp* owner, uint32_t flags, int16_t kind);
    vl_CCaptionGeometry(const vl_CCaptionGeometry& other);

    // Flags 10 (the stream gives the real word), per case.
    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    std::unique_ptr<vl_CAttribute> Clone() const override;
    // The number is the new part's flag word; the kind is per case.
    std::unique_ptr<vl_CCompositeAttribute> CreateEmpty(vl_MAttributeOwnerImp* owner, int16_t number) const override;
    void BindParts() override;

    // The row's caption as shown (number format, digits and unit of the caption
    // attribute); empty when the caption part is missing or the kind is not per case.
    qel_CString GetCaptionText(int32_t row) const;
    // Stores the text unless the caption has a formula and force is false.
    void SetCaptionText(int32_t row, const qel_CString& text, bool force);
    qel_CPoint GetOffset(int32_t row) const;
    // Per case, each coordinate with a formula is left alone unless force is set; kind 1
    // writes both.
    void SetOffset(int32_t row, const qel_CPoint& offset, bool force);

    // (0, 0, characters x width of "x", ascent + descent) of the default text font, moved
    // by the offset.
    void GetBounds(qel_CRect& out, int32_t row) const override;
    // With the offset read once when its columns show one value in every case of the
    // rows; each row's text still its own.
    void GetRowsBounds(qel_CRect* out, int32_t row, int32_t count) const override;
    void AddShapes(qel_CShapeVector& list, int32_t row) const override;

    const qel_CTextAlignment& GetAlignment() const { return mAlignment; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    void MakeParts();

    vl_CAttributeReference mCaption;
    vl_CAttributeReference mX;
    vl_CAttributeReference mY;
    qel_CTextAlignment mAlignment;
};

// The icon of a case: the icon value, its centre relative to the origin and its size.
// Reading repairs a missing width or height: it is re-created and filled from each row's
// icon.
class vl_CIconGeometry final : public vl_CGeometryComposite {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("IcGe");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CIconGeometry, vl_CGeometryComposite>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Note the order: kind before flags. Creates image, x, y, width and height.
    vl_CIconGeometry(vl_MAttributeOwnerImp* owner, int16_t kind, uint32_t flags);
    vl_CIconGeometry(const vl_CIconGeometry& other);

    // Per case, flags 2 (the stream gives the real word).
    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    std::unique_ptr<vl_CAttribute> Clone() const override;
    std::unique_ptr<vl_CCompositeAttribute> CreateEmpty(vl_MAttributeOwnerImp* owner, int16_t kind) const override;
    // Re-binds without renaming, with the width and height repair.
    void BindParts() override;

    // The row's icon; the registry's default icon (id 128) for a value that is not an icon.
    qel_CIcon GetIcon(int32_t row) const;
    // Stores a copy of the icon unless the image has a formula.
    void SetIcon(int32_t row, const qel_CIcon& icon);
    qel_CPoint GetPosition(int32_t row) const;
    void SetPosition(int32_t row, const qel_CPoint& position);
    // Width and height; NaN, infinities and negative values read as 0.
    qel_CPoint GetSize(int32_t row) const;
    void SetSize(int32_t row, const qel_CPoint& size);

    // Centred on the position, of the row's size.
    void GetBounds(qel_CRect& out, int32_t row) const override;
    // The first row's bounds for every row when the position and size columns show one
    // value in every case; row by row otherwise.
    void GetRowsBounds(qel_CRect* out, int32_t row, int32_t count) const override;
    // An icon shape centred on the position; a zero size draws nothing.
    void AddShapes(qel_CShapeVector& list, int32_t row) const override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& stream);

private:
    void MakeParts();
    void Rebind(bool rename);

    vl_CAttributeReference mImage;
    vl_CAttributeReference mX;
    vl_CAttributeReference mY;
    vl_CAttributeReference mWidth;
    vl_CAttributeReference mHeight;
};

// The case's position in the box. A plain composite (no shape of its own): the standard
// appearance moves its whole shape by it. Its 'OrGe' layer is empty.
class vl_COriginGeometry final : public vl_CCompositeAttribute {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("OrGe");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_COriginGeometry, vl_CCompositeAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Flags 7; creates x and y.
    vl_COriginGeometry(vl_MAttributeOwnerImp* owner, int16_t kind);
    vl_COriginGeometry(const vl_COriginGeometry& other);

    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    std::unique_ptr<vl_CAttribute> Clone() const override;
    std::unique_ptr<vl_CCompositeAttribute> CreateEmpty(vl_MAttributeOwnerImp* owner, int16_t kind) const override;
    void BindParts() override;

    qel_CPoint GetOrigin(int32_t row) const;
    // GetOrigin of rows [row, row + count) into out, a coordinate whose column shows its
    // grid cells there read for the rows at once.
    void GetRowsOrigins(qel_CPoint* out, int32_t row, int32_t count) const;
    // Each coordinate with a formula is left alone unless force is set.
    void SetOrigin(int32_t row, const qel_CPoint& origin, bool force);
    void RefreshCase(int32_t caseIndex, int32_t row);
    void RefreshRows(int32_t caseIndex, int32_t row, int32_t count);
    // Adds to rows those of [row, row + count) whose origin is not a finite point, as
    // GetOrigin answers, when both coordinates tell without a look at each row (they keep
    // no value per case, or are absent); false, nothing added, when a row must be read.
    bool CollectUnplacedRows(int32_t row, int32_t count, qel_CIndexSet& rows) const;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& stream);

private:
    void Rebind(bool rename);

    vl_CAttributeReference mX;
    vl_CAttributeReference mY;
};

// Registers the class nodes and the creators of the concrete classes with the attribute
// archiver.
void vl_RegisterAppearanceClasses();
