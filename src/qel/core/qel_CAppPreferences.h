// qel_CAppPreferences: the application's preferences, one streamed object.
#pragma once

#include "qel_CPropertyList.h"
#include "qel_MNotifier.h"

// Holds the settings as a simple property list and notifies the receivers that watch it.
// The application's own subclass adds typed accessors for its keys. Its 'QAPr' layer is
// the property list written as a complete layered object, so that an empty list makes a
// 30-byte preferences object. One exists for the life of the program; the preferences
// file (qel_CPreferencesFile) loads it at start-up and saves it. Main thread.
class qel_CAppPreferences : public qel_MStreamable, public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("QAPr");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CAppPreferences, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // An empty list, not in a change batch.
    qel_CAppPreferences() = default;

    const qel_CSimplePropertyList& GetPropertyList() const { return mProperties; }
    qel_CSimplePropertyList& GetPropertyList() { return mProperties; }

    int32_t GetLayerSize() const { return mProperties.GetStreamedSize(); }
    void WriteLayer(qel_CWriteStream& stream) const { mProperties.Write(stream); }
    // The list clears itself, then adopts every stored property; keys of property types
    // this program does not know are dropped.
    void ReadLayer(qel_CReadStream& stream) { mProperties.Read(stream); }

private:
    qel_CSimplePropertyList mProperties;
};
