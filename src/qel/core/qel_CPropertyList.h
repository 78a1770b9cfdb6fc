// Property lists: open-ended, streamable sets of typed settings keyed by four-character codes.
#pragma once

#include "qel_CProperty.h"

#include <map>
#include <memory>
#include <vector>

// A set of properties, each under a key (a four-character code chosen by the code that uses
// it: 'Colr', 'FnSz', 'frID'). A list holds only what differs from what its users assume:
// a typed read of an absent key answers the property type's default, so older files
// without a newer key still read correctly. Abstract; its 'PrLs' layer is empty.
// Main thread.
class qel_CPropertyList : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("PrLs");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CPropertyList, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Destroys every property.
    virtual void Clear() = 0;
    // Unless other is this list: Clear, then copies all of other's properties.
    virtual void Assign(const qel_CPropertyList& other);
    // Unless other is this list: when other holds key, adopts a clone of its property.
    virtual void CopyProperty(const qel_CPropertyList& other, qel_FourCC key);
    // Adopts a clone of each of other's properties, in key order; with onlyMissing, keys
    // this list holds already keep their own property.
    virtual void CopyProperties(const qel_CPropertyList& other, bool onlyMissing);
    // Removes and destroys every property whose key other holds; other being this list
    // empties it.
    virtual void RemoveProperties(const qel_CPropertyList& other);
    virtual int32_t GetCount() const = 0;
    virtual bool HasProperty(qel_FourCC key) const { return FindProperty(key) != nullptr; }
    // The property under key, or null; it stays the list's.
    virtual const qel_CProperty* FindProperty(qel_FourCC key) const = 0;
    virtual qel_CProperty* FindProperty(qel_FourCC key) = 0;
    // Stores the property under key, destroying the one it replaces. A list that takes it
    // clears the caller's pointer; one that does not (the null list) leaves it with the
    // caller. A null property changes nothing.
    virtual void AdoptProperty(qel_FourCC key, std::unique_ptr<qel_CProperty>& property) = 0;
    // Takes the property under key out of the list and hands it to the caller; null when
    // the key is absent.
    virtual std::unique_ptr<qel_CProperty> RemoveProperty(qel_FourCC key) = 0;
    // The keys held, in ascending order.
    virtual std::vector<qel_FourCC> GetKeys() const = 0;

    // The value stored under key as property type P, or P's default when the key is absent.
    // A property of another type under the key also answers P's default: each key has one
    // type among its users, and a stored property of a foreign type is none of them.
    template <class P>
    typename P::ValueType GetPropertyValue(qel_FourCC key) const
    {
        if (const auto* property = dynamic_cast<const P*>(FindProperty(key)))
            return property->GetValue();
        return P::GetDefault();
    }
    // Sets the value under key as property type P, adopting a new P when the key is absent
    // or holds a property of another type (which is then destroyed).
    template <class P>
    void SetPropertyValue(qel_FourCC key, typename P::ValueType value)
    {
        if (auto* property = dynamic_cast<P*>(FindProperty(key))) {
            property->SetValue(std::move(value));
            return;
        }
        std::unique_ptr<qel_CProperty> created = std::make_unique<P>(std::move(value));
        AdoptProperty(key, created);
    }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

// A list that is always empty: reads answer defaults and changes are ignored. Its 'NPLs'
// layer is empty.
class qel_CNullPropertyList final : public qel_CPropertyList {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("NPLs");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<qel_CNullPropertyList, qel_CPropertyList>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    void Clear() override {}
    void CopyProperties(const qel_CPropertyList& /*other*/, bool /*onlyMissing*/) override {}
    void RemoveProperties(const qel_CPropertyList& /*other*/) override {}
    int32_t GetCount() const override { return 0; }
    const qel_CProperty* FindProperty(qel_FourCC /*key*/) const override { return nullptr; }
    qel_CProperty* FindProperty(qel_FourCC /*key*/) override { return nullptr; }
    // The caller keeps the property.
    void AdoptProperty(qel_FourCC /*key*/, std::unique_ptr<qel_CProperty>& /*property*/) override {}
    std::unique_ptr<qel_CProperty> RemoveProperty(qel_FourCC /*key*/) override { return nullptr; }
    std::vector<qel_FourCC> GetKeys() const override { return {}; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

// A list that owns its properties, kept in ascending key order. Its 'SPrL' layer holds
// the entry count (int32) and, per entry, the key (uint32) and the property written by the
// property archiver (its id, then the property's layers). Copies are deep.
class qel_CSimplePropertyList final : public qel_CPropertyList {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SPrL");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<qel_CSimplePropertyList, qel_CPropertyList>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    qel_CSimplePropertyList() = default;
    // Clones every property of source.
    qel_CSimplePropertyList(const qel_CSimplePropertyList& source);
    qel_CSimplePropertyList& operator=(const qel_CSimplePropertyList& source);
    ~qel_CSimplePropertyList() override;

    void Clear() override { mProperties.clear(); }
    int32_t GetCount() const override { return static_cast<int32_t>(mProperties.size()); }
    const qel_CProperty* FindProperty(qel_FourCC key) const override;
    qel_CProperty* FindProperty(qel_FourCC key) override;
    void AdoptProperty(qel_FourCC key, std::unique_ptr<qel_CProperty>& property) override;
    std::unique_ptr<qel_CProperty> RemoveProperty(qel_FourCC key) override;
    std::vector<qel_FourCC> GetKeys() const override;

    // 4 plus, per entry, 4 and the archived size of its property. Throws qel_XFormatError
    // for a property whose type is not registered with the property archiver, as writing
    // does: leaving it out would break the count written before it.
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Clears, then adopts every stored property. A property of a type the archiver does not
    // know is skipped by its lengths and its key dropped; a key stored twice keeps the later
    // property. Throws qel_XFormatError, before reading any entry, when the count is
    // negative or more entries than the layer's bytes could hold.
    void ReadLayer(qel_CReadStream& stream);

private:
    std::map<qel_FourCC, std::unique_ptr<qel_CProperty>> mProperties;
};
