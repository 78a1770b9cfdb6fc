// qel_CFontFamilyIterator and the font search functors: the walk over installed font
// families, and how a font stored by name and text encoding finds one of them.
#pragma once

#include "qel_CFontFamilyRegistry.h"
#include "qel_CString.h"

#include <cstdint>
#include <string_view>

// A text encoding as documents store it: the platform's encoding base of the font's
// script (0 the Roman base, 0xFFFF unknown) and a kind, which this build sets to 1.
struct qel_STextEncodingSpec {
    uint32_t base = 0;
    uint32_t kind = 1;
};
inline constexpr uint32_t kUnknownEncodingBase = 0xFFFF;

// One installed family, as the search functors see it.
class qel_CFontFamilyInfoBase {
public:
    virtual ~qel_CFontFamilyInfoBase() = default;
    virtual const char* GetNameChars() const = 0;
    virtual int32_t GetNameLength() const = 0;
    // Same length and bytes, case-sensitive.
    bool NameEquals(const qel_CString& name) const;
    bool NameEqualsChars(const char* name) const;
    virtual void GetEncoding(qel_STextEncodingSpec& encoding) const = 0;
    virtual void GetFamilyName(qel_CString& name) const { name.clear(); }
};

// A family of the registry: its name, its encoding base and its number. Every family this
// build installs draws Unicode text, so its base is the Roman base 0.
class qel_CFontFamilyInfo : public qel_CFontFamilyInfoBase {
public:
    qel_CFontFamilyInfo() = default;
    qel_CFontFamilyInfo(qel_CString name, uint32_t encodingBase, qel_FontFamily family)
        : mName(std::move(name)), mEncodingBase(encodingBase), mFamily(family) {}

    const char* GetNameChars() const override { return mName.c_str(); }
    int32_t GetNameLength() const override { return static_cast<int32_t>(mName.size()); }
    void GetEncoding(qel_STextEncodingSpec& encoding) const override { encoding = {mEncodingBase, 1}; }
    void GetFamilyName(qel_CString& name) const override { name = mName; }
    uint32_t GetEncodingBase() const { return mEncodingBase; }
    qel_FontFamily GetFamily() const { return mFamily; }

private:
    qel_CString mName;
    uint32_t mEncodingBase = kUnknownEncodingBase;
    qel_FontFamily mFamily = kNoFontFamily;
};

// Walks installed families in registry order and hands each to a functor.
class qel_CFontFamilyIterator {
public:
    class CFunctor {
    public:
        virtual ~CFunctor() = default;
        // True stops the walk.
        virtual bool operator()(const qel_CFontFamilyInfo& family) = 0;
    };
    virtual ~qel_CFontFamilyIterator() = default;
    // True when the functor stopped the walk.
    bool ForEach(CFunctor& functor) { return DoForEach(functor); }

protected:
    virtual bool DoForEach(CFunctor& functor) = 0;
};

// The families of a registry, each with the Roman encoding base.
class qel_CRegistryFontFamilyIterator : public qel_CFontFamilyIterator {
public:
    explicit qel_CRegistryFontFamilyIterator(const qel_CFontFamilyRegistry& registry) : mRegistry(registry) {}

protected:
    bool DoForEach(CFunctor& functor) override;

private:
    const qel_CFontFamilyRegistry& mRegistry;
};

// A functor that remembers the family it found.
class qel_CFontFamilySearchFunctor : public qel_CFontFamilyIterator::CFunctor {
public:
    bool Found() const { return mFound; }
    const qel_CFontFamilyInfo& GetFound() const { return mFoundFamily; }

protected:
    void Take(const qel_CFontFamilyInfo& family)
    {
        mFoundFamily = family;
        mFound = true;
    }

private:
    qel_CFontFamilyInfo mFoundFamily;
    bool mFound = false;
};

// Stops at the family of exactly the wanted name and encoding base.
class qel_CMatchFontByNameAndEncoding : public qel_CFontFamilySearchFunctor {
public:
    qel_CMatchFontByNameAndEncoding(qel_CString name, uint32_t base) : mName(std::move(name)), mBase(base) {}
    bool operator()(const qel_CFontFamilyInfo& family) override;

protected:
    qel_CString mName;
    uint32_t mBase;
};

// The nearest family by name among those of the wanted encoding base: a family whose
// name holds the wanted name (or is held by it) scores 50 + the inner length, with the
// leftover length as secondary value (lower wins); else a common prefix of 4 or more
// characters cut back to a blank scores 50 + prefix - 1. While the best score is below 10
// families are also scored against the default font name ("Arial", weight 10), and
// while it is below 1 a family takes score 1. Ties keep the family met first. An exact
// match stops the walk; so does, for an unknown wanted base, a Roman family of the name.
class qel_CFindNearestFont : public qel_CMatchFontByNameAndEncoding {
public:
    qel_CFindNearestFont(qel_CString name, uint32_t base);
    bool operator()(const qel_CFontFamilyInfo& family) override;

    int32_t GetBestScore() const { return mBestScore; }
    int32_t GetBestSecondary() const { return mBestSecondary; }

private:
    void Score(const qel_CFontFamilyInfo& family, std::string_view pattern, int32_t weight);
    void Consider(const qel_CFontFamilyInfo& family, int32_t score, int32_t secondary);

    qel_CString mDefaultName;
    int32_t mBestScore = 0;
    int32_t mBestSecondary = 0;
};

// An installed family for a stored name and encoding:
// 1. the family of exactly that name, or of the name this build installs in its place
//    (SubstituteFontFamilyName), when its base equals the wanted base;
// 2. else the walk with qel_CFindNearestFont;
// 3. else the default font's family ("Arial" and its substitute), kNoFontFamily when that
//    is missing too.
// The wanted base is 0xFFFF when the stored base is; any other stored base wants the
// Roman base, since every family here draws Unicode text.
qel_FontFamily FindFont(const qel_CFontFamilyRegistry& registry, std::string_view name,
                        const qel_STextEncodingSpec& encoding);
// The same on the process-wide registry.
qel_FontFamily FindFont(std::string_view name, const qel_STextEncodingSpec& encoding);
// The family's encoding: base 0, kind 1 (also for a number without a family).
void GetFontEncoding(qel_FontFamily family, qel_STextEncodingSpec& encoding);
