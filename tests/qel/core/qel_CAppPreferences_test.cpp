/*
 * Checks how a preferences object streams its property list, reads it back and tells listeners
 * about changes. The settings are reached through GetPropertyList under four-character keys, each
 * with a property type that must match between setting and getting. The reading tests run every
 * read variant over the same bytes and compare the returned count with the whole input.
 */
#include "qel_CAppPreferences.h"

#include "qel_ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr qel_FourCC kColr = qel_FourChar("Colr");
constexpr qel_FourCC kFnSz = qel_FourChar("FnSz");

class QelAppPreferences : public qel_CCoreClassesTest {};

TEST_F(QelAppPreferences, EmptyPreferencesStreamAsThirtyBytes)
{
    // Each of the three layer headers has a 4-byte tag and a 2-byte size. The outer 00 14 covers
    // 20 bytes: 4 before 'PrLs', 6 for its empty layer and 10 for 'SPrL' with a zero count.
    const qel_CAppPreferences preferences;
    EXPECT_EQ(qel_WrittenBytes(preferences), qel_HexBytes("00 00 00 01  'QAPr' 00 14"
                                                          "00 00 00 02  'PrLs' 00 00  'SPrL' 00 04  00 00 00 00"));
    EXPECT_FALSE(preferences.IsInChangeBatch());
}

TEST_F(QelAppPreferences, RoundTripsItsSettings)
{
    qel_CAppPreferences preferences;
    preferences.GetPropertyList().SetPropertyValue<qel_CBoolFalseProperty>(kColr, true);
    preferences.GetPropertyList().SetPropertyValue<qel_CInt0Property>(kFnSz, 12);
    for (const bool swap : {true, false}) {
        const qel_Bytes bytes = qel_WrittenBytes(preferences, swap);
        for (const EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(std::string(qel_ReadVariantName(variant)) + (swap ? ", big-endian" : ", machine order"));
            qel_CAppPreferences read;
            // A setting already in the target must be gone afterwards: reading replaces the list
            // and does not merge into it.
            read.GetPropertyList().SetPropertyValue<qel_CInt3Property>(qel_FourChar("Gone"), 1);
            EXPECT_EQ(qel_ReadObject(read, bytes, variant, swap), static_cast<int32_t>(bytes.size()));
            EXPECT_EQ(read.GetPropertyList().GetKeys(), (std::vector<qel_FourCC>{kColr, kFnSz}));
            EXPECT_TRUE(read.GetPropertyList().GetPropertyValue<qel_CBoolFalseProperty>(kColr));
            EXPECT_EQ(read.GetPropertyList().GetPropertyValue<qel_CInt0Property>(kFnSz), 12);
        }
    }
}

TEST_F(QelAppPreferences, DropsKeysOfUnknownTypesAndKeepsTheOthers)
{
    // A newer program's preferences: an unknown 'Futr' property under 'Sond', and a layer
    // of a subclass this build lacks after 'QAPr'.
    const qel_Bytes bytes = qel_HexBytes("00 00 00 02  'QAPr' 00 50  'DAPr' 00 02"
                                         "00 00 00 02 'PrLs' 00 00 'SPrL' 00 40  00 00 00 02"
                                         "'FnSz' 'Int0' 00 00 00 02 'Prop' 00 00 'Int0' 00 04 00 00 00 0A"
                                         "'Sond' 'Futr' 00 00 00 02 'Prop' 00 00 'Futr' 00 08 01 02 03 04 05 06 07 08"
                                         "AB CD");
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        qel_CAppPreferences preferences;
        // Each layer states its size, so the reader can step over the 8 bytes of 'Futr' and the 2
        // of 'DAPr' without understanding them. The count includes them, which leaves a stream at
        // whatever follows.
        EXPECT_EQ(qel_ReadObject(preferences, bytes, variant), static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(preferences.GetPropertyList().GetKeys(), std::vector<qel_FourCC>{kFnSz});
        EXPECT_EQ(preferences.GetPropertyList().GetPropertyValue<qel_CInt0Property>(kFnSz), 10);
    }
}

TEST_F(QelAppPreferences, NotifiesItsReceivers)
{
    struct CReceiver : qel_MReceiver {
        void ReceiveNotification(qel_CNotification& notification) override { codes.push_back(notification.GetCode()); }
        std::vector<uint32_t> codes;
    };
    qel_CAppPreferences preferences;
    // Declared after the preferences, so it is destroyed first, while the object it listens to
    // still exists.
    CReceiver receiver;
    receiver.ListenTo(&preferences, kNotifyChangeBatchBegins);
    receiver.ListenTo(&preferences, kColr);
    // This call itself sends the first code. The batch stays open, and the exact list below shows
    // that a change notified inside it is delivered at once.
    preferences.BeginChangeBatch();
    preferences.Notify(kColr);
    EXPECT_EQ(receiver.codes, (std::vector<uint32_t>{kNotifyChangeBatchBegins, kColr}));
}

} // namespace
