/*
 * Checks the property lists that map four-character keys to typed properties: their byte format,
 * their defaults, who owns a property, copying between lists, and how damaged streams are read. A
 * streamed object is a layer count, then an id and a two-byte length for every layer, then the
 * layer bodies; a simple list keeps its entries in the body of its last layer. CCountedProperty
 * and the counter gLiveCounted make creation and destruction visible. The tests share that
 * counter, so each one that uses it has to end with its counted properties destroyed.
 */
#include "qel_CPropertyList.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

namespace {

constexpr qel_FourCC kColr = qel_FourChar("Colr");
constexpr qel_FourCC kFnSz = qel_FourChar("FnSz");
constexpr qel_FourCC kSond = qel_FourChar("Sond");
constexpr qel_FourCC kName = qel_FourChar("Name");

class QelPropertyList : public qel_CCoreClassesTest {
protected:
    // Colr = true, FnSz = 12, Name = "Ann".
    static qel_CSimplePropertyList ThreeSettings()
    {
        qel_CSimplePropertyList list;
        list.SetPropertyValue<qel_CBoolTrueProperty>(kColr, true);
        list.SetPropertyValue<qel_CInt0Property>(kFnSz, 12);
        list.SetPropertyValue<qel_CStringProperty>(kName, qel_CString("Ann"));
        return list;
    }
};

TEST_F(QelPropertyList, WritesTheFortyFiveByteList)
{
    // The 45 bytes are 4 for the layer count, 6 for each of the two layer headers and 29 (00 1D)
    // for the body. The body is a 4-byte entry count and one entry: 4 bytes of key, 4 of type and
    // the 17-byte property object.
    qel_CSimplePropertyList list;
    list.SetPropertyValue<qel_CBoolTrueProperty>(kColr, true);
    EXPECT_EQ(qel_WrittenBytes(list), qel_HexBytes("00 00 00 02  'PrLs' 00 00  'SPrL' 00 1D"
                                                   "00 00 00 01  'Colr'  'BolT'"
                                                   "00 00 00 02  'Prop' 00 00  'BolT' 00 01  01"));
    // The size covers the list's own layer body only, 45 - 16 = 29, and so equals the length
    // written in the header.
    EXPECT_EQ(list.GetLayerSize(), 29);
}

TEST_F(QelPropertyList, RoundTripsInKeyOrderInEveryReadingVariant)
{
    qel_CSimplePropertyList list = ThreeSettings();
    // 0.25 has an exact binary form, so the comparison after reading can use plain equality.
    list.SetPropertyValue<qel_CRealNaNProperty>(kSond, 0.25);
    for (const bool swap : {true, false}) {
        const qel_Bytes bytes = qel_WrittenBytes(list, swap);
        for (const EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(std::string(qel_ReadVariantName(variant)) + (swap ? ", big-endian" : ", machine order"));
            qel_CSimplePropertyList read;
            // This entry is not in the stream. The key check below fails if reading merges into
            // the old contents instead of replacing them.
            read.SetPropertyValue<qel_CInt6Property>(qel_FourChar("Old "), 1);
            // The result must equal the full length: a smaller one would leave the rest of the
            // list for whatever is read next.
            EXPECT_EQ(qel_ReadObject(read, bytes, variant, swap), static_cast<int32_t>(bytes.size()));
            EXPECT_EQ(read.GetKeys(), (std::vector<qel_FourCC>{kColr, kFnSz, kName, kSond}));
            EXPECT_TRUE(read.GetPropertyValue<qel_CBoolTrueProperty>(kColr));
            EXPECT_EQ(read.GetPropertyValue<qel_CInt0Property>(kFnSz), 12);
            EXPECT_EQ(read.GetPropertyValue<qel_CStringProperty>(kName), "Ann");
            EXPECT_EQ(read.GetPropertyValue<qel_CRealNaNProperty>(kSond), 0.25);
        }
    }
}

TEST_F(QelPropertyList, TypedAccessAnswersDefaultsForAbsentKeys)
{
    qel_CSimplePropertyList list;
    // The default belongs to the type asked for, not to the key: the same absent FnSz answers 0 as
    // Int0 and 3 as Int3.
    EXPECT_EQ(list.GetPropertyValue<qel_CInt0Property>(kFnSz), 0);
    EXPECT_EQ(list.GetPropertyValue<qel_CInt3Property>(kFnSz), 3);
    // A NaN is unequal even to itself, so its bit pattern is compared.
    EXPECT_EQ(std::bit_cast<uint64_t>(list.GetPropertyValue<qel_CRealNaNProperty>(kSond)), 0x7FF8000000000000u);
    EXPECT_TRUE(list.GetPropertyValue<qel_CBoolTrueProperty>(kColr));
    // Asking for absent keys must not add entries for them.
    EXPECT_EQ(list.GetCount(), 0);

    // Writing adopts a property of the type asked for, then changes it in place.
    list.SetPropertyValue<qel_CInt3Property>(kFnSz, 9);
    // The address is remembered to tell a changed property from a replaced one, which would show
    // the same value.
    qel_CProperty* stored = list.FindProperty(kFnSz);
    ASSERT_NE(dynamic_cast<qel_CInt3Property*>(stored), nullptr);
    list.SetPropertyValue<qel_CInt3Property>(kFnSz, 10);
    EXPECT_EQ(list.FindProperty(kFnSz), stored);
    EXPECT_EQ(list.GetPropertyValue<qel_CInt3Property>(kFnSz), 10);

    // A property of another type under the key reads as the default, and writing as the
    // new type replaces it.
    EXPECT_EQ(list.GetPropertyValue<qel_CNeg1Property>(kFnSz), -1);
    // The Int3 property is replaced here, so the pointer in stored must not be used from this
    // point on.
    list.SetPropertyValue<qel_CNeg1Property>(kFnSz, 4);
    EXPECT_NE(dynamic_cast<qel_CNeg1Property*>(list.FindProperty(kFnSz)), nullptr);
    // Neither the old 10 nor the new 4 shows through: the entry is now of another type, so Int3
    // answers its own 3.
    EXPECT_EQ(list.GetPropertyValue<qel_CInt3Property>(kFnSz), 3);
    EXPECT_EQ(list.GetCount(), 1);
}

// Counts the properties alive, so that tests see which ones a list destroys.
int gLiveCounted = 0;
// Its layer is empty because no test here streams it; the tag tells instances apart, and a clone
// keeps the tag of its original.
class CCountedProperty final : public qel_CProperty {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Cntd");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<CCountedProperty, qel_CProperty>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetArchiveID() const override { return kClassID; }
    explicit CCountedProperty(int32_t tag) : mTag(tag) { ++gLiveCounted; }
    // Clones are made through this constructor, so it has to count as well. Without it the
    // destructor of a clone would bring the counter below the true number.
    CCountedProperty(const CCountedProperty& other) : qel_CProperty(other), mTag(other.mTag) { ++gLiveCounted; }
    ~CCountedProperty() override { --gLiveCounted; }
    std::unique_ptr<qel_CProperty> Clone() const override { return std::make_unique<CCountedProperty>(*this); }
    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
    int32_t Tag() const { return mTag; }

private:
    int32_t mTag;
};

// Answers -1 both for an absent key and for a property of another class, since dynamic_cast turns
// either into null. The tags in use are positive, so -1 stays unambiguous.
int32_t TagOf(const qel_CPropertyList& list, qel_FourCC key)
{
    const auto* property = dynamic_cast<const CCountedProperty*>(list.FindProperty(key));
    return property == nullptr ? -1 : property->Tag();
}

// AdoptProperty takes the pointer by reference and empties it when it accepts the property, so a
// named variable of the base type is needed. If the list declines, the property dies when this
// function returns.
void Adopt(qel_CPropertyList& list, qel_FourCC key, int32_t tag)
{
    std::unique_ptr<qel_CProperty> property = std::make_unique<CCountedProperty>(tag);
    list.AdoptProperty(key, property);
}

TEST_F(QelPropertyList, OwnsItsPropertiesFromAdoptionToRemoval)
{
    {
        // The inner block ends the list's life before the last check, which then sees the work of
        // its destructor.
        qel_CSimplePropertyList list;
        std::unique_ptr<qel_CProperty> first = std::make_unique<CCountedProperty>(1);
        list.AdoptProperty(kColr, first);
        EXPECT_EQ(first, nullptr);
        Adopt(list, kColr, 2);
        EXPECT_EQ(gLiveCounted, 1) << "the replaced property was not destroyed";
        EXPECT_EQ(TagOf(list, kColr), 2);

        // Adopting an empty pointer must not leave an entry without a property under the key.
        std::unique_ptr<qel_CProperty> none;
        list.AdoptProperty(kFnSz, none);
        EXPECT_FALSE(list.HasProperty(kFnSz));

        Adopt(list, kFnSz, 3);
        // Removal hands the property to the caller, so it stays alive until taken is reset; then
        // only tag 2 under Colr is left.
        std::unique_ptr<qel_CProperty> taken = list.RemoveProperty(kFnSz);
        EXPECT_EQ(static_cast<CCountedProperty&>(*taken).Tag(), 3);
        EXPECT_EQ(list.RemoveProperty(kFnSz), nullptr);
        taken.reset();
        EXPECT_EQ(gLiveCounted, 1);
        Adopt(list, kSond, 4);
        list.Clear();
        EXPECT_EQ(gLiveCounted, 0);
        // Left in the list on purpose, so that the destructor has something to destroy.
        Adopt(list, kSond, 5);
    }
    EXPECT_EQ(gLiveCounted, 0) << "the destructor left a property alive";
}

TEST_F(QelPropertyList, CopiesAndRemovesBetweenLists)
{
    qel_CSimplePropertyList source;
    Adopt(source, kColr, 1);
    Adopt(source, kFnSz, 2);
    {
        SCOPED_TRACE("only missing keeps existing entries");
        qel_CSimplePropertyList target;
        Adopt(target, kColr, 10);
        // With true, a key the target already has is skipped: Colr keeps tag 10 and only FnSz
        // arrives.
        target.CopyProperties(source, true);
        EXPECT_EQ(TagOf(target, kColr), 10);
        EXPECT_EQ(TagOf(target, kFnSz), 2);
        EXPECT_NE(target.FindProperty(kFnSz), source.FindProperty(kFnSz)) << "a property was shared, not cloned";
    }
    {
        SCOPED_TRACE("all replaces existing entries by clones");
        qel_CSimplePropertyList target;
        Adopt(target, kColr, 10);
        Adopt(target, kSond, 30);
        // With false, shared keys are overwritten, but keys the source lacks stay: Sond keeps its
        // 30. Assign, below, drops such keys too.
        target.CopyProperties(source, false);
        EXPECT_EQ(TagOf(target, kColr), 1);
        EXPECT_EQ(TagOf(target, kSond), 30);
    }
    {
        SCOPED_TRACE("assign replaces everything; copy property takes one key");
        qel_CSimplePropertyList target;
        Adopt(target, kSond, 30);
        target.Assign(source);
        EXPECT_EQ(target.GetKeys(), (std::vector<qel_FourCC>{kColr, kFnSz}));
        qel_CSimplePropertyList one;
        one.CopyProperty(source, kFnSz);
        // The source has no Sond, so this call must add nothing, not even an empty entry.
        one.CopyProperty(source, kSond);
        EXPECT_EQ(one.GetKeys(), std::vector<qel_FourCC>{kFnSz});
        const qel_CSimplePropertyList copy(source);
        EXPECT_EQ(TagOf(copy, kColr), 1);
        EXPECT_NE(copy.FindProperty(kColr), source.FindProperty(kColr));
    }
    {
        SCOPED_TRACE("remove properties of another list, and of itself");
        qel_CSimplePropertyList target;
        Adopt(target, kFnSz, 20);
        Adopt(target, kSond, 30);
        // Only keys count here: FnSz goes although its tag is 20 in one list and 2 in the other,
        // and Colr, which the target lacks, does no harm.
        target.RemoveProperties(source);
        EXPECT_EQ(target.GetKeys(), std::vector<qel_FourCC>{kSond});
        // With itself as argument the list loses entries while its own keys say what to remove, a
        // case that breaks a plain loop over the argument.
        target.RemoveProperties(target);
        EXPECT_EQ(target.GetCount(), 0);
    }
    {
        SCOPED_TRACE("operations of a list with itself");
        qel_CSimplePropertyList self;
        Adopt(self, kColr, 1);
        qel_CProperty* before = self.FindProperty(kColr);
        // Clearing first and copying afterwards would lose the entries when source and target are
        // the same list. The unchanged address shows that nothing was even cloned.
        self.Assign(self);
        self.CopyProperty(self, kColr);
        EXPECT_EQ(self.FindProperty(kColr), before);
        // Only the tag is checked after this call, so the entry may be replaced by its own clone.
        // The count of 3 is the two in source plus this one.
        self.CopyProperties(self, false);
        EXPECT_EQ(TagOf(self, kColr), 1);
        EXPECT_EQ(gLiveCounted, 3);
    }
    EXPECT_EQ(gLiveCounted, 2);
}

TEST_F(QelPropertyList, NullListStaysEmptyAndAnswersDefaults)
{
    qel_CNullPropertyList list;
    list.SetPropertyValue<qel_CInt0Property>(kFnSz, 12);
    EXPECT_EQ(list.GetPropertyValue<qel_CInt0Property>(kFnSz), 0);
    std::unique_ptr<qel_CProperty> offered = std::make_unique<CCountedProperty>(1);
    list.AdoptProperty(kColr, offered);
    EXPECT_NE(offered, nullptr) << "the null list must leave the property with the caller";
    offered.reset();

    const qel_CSimplePropertyList source = ThreeSettings();
    list.CopyProperties(source, false);
    list.CopyProperty(source, kColr);
    list.Assign(source);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.HasProperty(kColr));
    EXPECT_EQ(list.RemoveProperty(kColr), nullptr);
    EXPECT_EQ(gLiveCounted, 0);

    // Streams as its two empty layers, and reading a simple list's layers leaves it empty.
    EXPECT_EQ(qel_WrittenBytes(list), qel_HexBytes("00 00 00 02  'PrLs' 00 00  'NPLs' 00 00"));
    const qel_Bytes simpleBytes = qel_WrittenBytes(source);
    // The null list keeps nothing but must still consume the bytes in full, or the next object
    // would be read from the wrong place.
    EXPECT_EQ(qel_ReadObject(list, simpleBytes), static_cast<int32_t>(simpleBytes.size()));
    EXPECT_EQ(list.GetCount(), 0);
    // A simple list can be assigned from it and becomes empty.
    qel_CSimplePropertyList simple = ThreeSettings();
    simple.Assign(list);
    EXPECT_EQ(simple.GetCount(), 0);
}

TEST_F(QelPropertyList, DropsKeysOfUnknownTypesAndReadsTheRest)
{
    // Three entries; the middle one is of a type this program does not know.
    const qel_Bytes bytes = qel_HexBytes("00 00 00 02  'PrLs' 00 00  'SPrL' 00 56"
                                         "00 00 00 03"
                                         "'Colr' 'BolT' 00 00 00 02 'Prop' 00 00 'BolT' 00 01 00"
                                         "'Newr' 'Futr' 00 00 00 02 'Prop' 00 00 'Futr' 00 05 01 02 03 04 05"
                                         "'FnSz' 'Int0' 00 00 00 02 'Prop' 00 00 'Int0' 00 04 00 00 00 0E");
    // The layer length 00 56 is 86 = 4 + 25 + 29 + 28. The unknown middle object can be passed
    // over because its layer headers give the lengths of its bodies, 0 and 5 bytes.
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        qel_CSimplePropertyList list;
        EXPECT_EQ(qel_ReadObject(list, bytes, variant), static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(list.GetKeys(), (std::vector<qel_FourCC>{kColr, kFnSz}));
        // The stored value is false while the type's default is true, so this cannot pass on a
        // default.
        EXPECT_FALSE(list.GetPropertyValue<qel_CBoolTrueProperty>(kColr));
        EXPECT_EQ(list.GetPropertyValue<qel_CInt0Property>(kFnSz), 14);
    }
}

TEST_F(QelPropertyList, ListCutInsideAnEntryKeepsTheEntriesBefore)
{
    // The layer claims two entries but ends inside the second property's header.
    const qel_Bytes bytes = qel_HexBytes("00 00 00 02  'PrLs' 00 00  'SPrL' 00 22"
                                         "00 00 00 02"
                                         "'Colr' 'BolT' 00 00 00 02 'Prop' 00 00 'BolT' 00 01 00"
                                         "'FnSz' 00");
    // The count itself is plausible: after it 30 bytes remain, and two entries need at least 24.
    // The cut therefore shows only inside the second entry, after 5 of its bytes, and the read
    // ends there without an exception.
    qel_CSimplePropertyList list;
    EXPECT_EQ(qel_ReadObject(list, bytes), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(list.GetKeys(), std::vector<qel_FourCC>{kColr});
}

TEST_F(QelPropertyList, RejectsCountsTheLayerCannotHold)
{
    struct SRow {
        const char* name;
        const char* count;
        const char* message;
    };
    // A negative count, and one more entry than the 12 bytes of the layer's rest could hold.
    const SRow rows[] = {
        {"negative", "FF FF FF FF", "qel_CSimplePropertyList: entries: negative count -1 at byte 20"},
        {"two entries in twelve bytes", "00 00 00 02",
         "qel_CSimplePropertyList: entries: 2 items of 12 bytes claimed at byte 20, but only 12 bytes remain"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // An entry takes at least 12 bytes: key, type and a layer count. The length 00 10 leaves
        // 16 - 4 = 12 after the count, enough for one entry but not two. The count starts at byte
        // 4 + 6 + 6 and ends at 20, the position in the messages.
        const qel_Bytes bytes = qel_HexBytes(std::string("00 00 00 02 'PrLs' 00 00 'SPrL' 00 10") + row.count +
                                             "'Colr' 'Zzzz' 00 00 00 00");
        qel_CSimplePropertyList list;
        // The old entry must be gone after the exception, so a failed read leaves an empty list
        // and not the previous contents.
        Adopt(list, kSond, 1);
        QEL_EXPECT_THROW_MSG(qel_ReadObject(list, bytes), qel_XFormatError, row.message);
        EXPECT_EQ(list.GetCount(), 0);
    }
}

} // namespace
