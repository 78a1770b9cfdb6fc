// vl_CMeterSource: a kind of reading a meter can show, and the program's registry of them
// with its label map, from which the new-meter menus are built.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

class vl_CDataElement;
class vl_CMeterInterface;

// One kind of reading (a temperature, a photogate): its name (its identity), the label menus
// show, the name a meter showing it takes, whether menus list it even when no interface can
// serve it, and the key of the interface family that serves it. A generic source (read from
// the meter folder's source list) has key 0, no sensor family and no units; an interface
// variant takes name, label, meter name and show-always mark from its generic source. The
// unit id is looked up from the units text on first use. Main thread.
class vl_CMeterSource {
public:
    // A generic source.
    vl_CMeterSource(std::string_view name, std::string_view label, std::string_view meterName, bool showAlways);
    // A variant of base served by the interface under key; sensors of the family announce
    // themselves under sensorFamily.
    vl_CMeterSource(const vl_CMeterSource& base, qel_FourCC interfaceKey, std::string_view sensorFamily,
                    std::string_view units);
    virtual ~vl_CMeterSource() = default;
    vl_CMeterSource(const vl_CMeterSource&) = delete;
    vl_CMeterSource& operator=(const vl_CMeterSource&) = delete;

    const qel_CString& GetName() const { return mName; }
    virtual qel_CString GetLabel() const { return mLabel; }
    virtual qel_CString GetMeterName() const { return mMeterName; }
    virtual bool IsShownAlways() const { return mShowAlways; }
    // A source holds no reading of its own: value is emptied, false.
    virtual bool GetValue(vl_CDataElement& value) const;

    qel_FourCC GetInterfaceKey() const { return mInterfaceKey; }
    const qel_CString& GetSensorFamily() const { return mSensorFamily; }
    const qel_CString& GetUnits() const { return mUnits; }
    // The unit of the units text in the program's unit registry (a symbol or a name), kept
    // once found; 0 for no text or an unknown one, which is looked up again next time.
    uint16_t GetUnitID();

private:
    qel_CString mName;
    qel_CString mLabel;
    qel_CString mMeterName;
    bool mShowAlways;
    qel_FourCC mInterfaceKey = 0;
    qel_CString mSensorFamily;
    qel_CString mUnits;
    uint16_t mUnitID = 0;
};

// One entry of the label map: the source the label stands for (not owned) and whether some
// interface can serve it right now.
struct vl_SMeterLabelEntry {
    vl_CMeterSource* source = nullptr;
    bool available = false;
};
// Labels in byte order; interfaces mark the entries they can serve (CollectAvailableSources).
using vl_TMeterLabelMap = std::map<qel_CString, vl_SMeterLabelEntry, std::less<>>;

// One item of a new-meter menu built from the label map: a separator (command 0, no text)
// or a source's label with its command.
struct vl_SMeterMenuItem {
    int32_t command = 0;
    qel_CString text;
    bool IsSeparator() const { return command == 0; }
};

// Every meter source the program knows, by name (sources of one name in the order they were
// added), and the label map. It owns the sources; they live until it is destroyed, so
// meters, experiments and label entries may keep pointers to them. The program's registry
// (GetSourceRegistry) reads the meter folder's "MeterSources.xml" once, on first use.
// Invariants: at most one source per (name, interface key); a generic source stays only
// until a variant of its name is added; every label entry names a registered source.
// Main thread only.
class vl_CMeterSourceRegistry {
public:
    static constexpr const char* kSourceListFile = "MeterSources.xml";
    // The new-meter menus' commands: available sources from 7344, shown-always ones from 7400.
    static constexpr int32_t kFirstAvailableCommand = vl_UCommands::kFirstMeterSource;
    static constexpr int32_t kFirstShownAlwaysCommand = vl_UCommands::kFirstShownAlwaysMeterSource;

    // The program's registry; the first call loads the meter folder (LoadFromMeterFolder),
    // once for the run whatever its outcome.
    static vl_CMeterSourceRegistry& GetSourceRegistry();

    vl_CMeterSourceRegistry();
    ~vl_CMeterSourceRegistry();
    vl_CMeterSourceRegistry(const vl_CMeterSourceRegistry&) = delete;
    vl_CMeterSourceRegistry& operator=(const vl_CMeterSourceRegistry&) = delete;

    // Takes the held source over (the holder is left empty; nothing for an empty holder).
    // A source of the same name that is generic or has the same key is replaced (deleted)
    // and its label entry moves to the new one; otherwise the source goes after those of its
    // name. A new label gets an entry, not available; an existing label's entry moves to the
    // new source only when it names a generic source (or the replaced one).
    void AddSource(std::unique_ptr<vl_CMeterSource>& source);
    // Among the sources of the name: the first added for key 0, else the one with the key;
    // null for none.
    vl_CMeterSource* FindSource(std::string_view name, qel_FourCC interfaceKey) const;
    // Marks every label entry not available, then lets each interface that serves some
    // source (the meter-interface registry's, by key) mark what it can serve now, each
    // interface asked once.
    void RefreshAvailability();
    // The source of the pending label when that label has an entry (the label is then
    // cleared); otherwise, after RefreshAvailability, the first available entry's source in
    // label order, else the first entry's; null for an empty label map.
    vl_CMeterSource* GetDefaultSource();
    void SetPendingLabel(std::string_view label) { mPendingLabel.assign(label); }
    const qel_CString& GetPendingLabel() const { return mPendingLabel; }

    // The meter folder: "Meters" (string list 448 item 22) inside "Helpers" (item 16) of
    // the application folder; nothing without a "Helpers" folder. Shows no message.
    void LoadFromMeterFolder();
    // Reads the folder's "MeterSources.xml"; a file that cannot be opened adds nothing.
    void LoadSourceList(const std::filesystem::path& folder);
    // Adds the generic sources of a source list: every "source" element whose ID, label and
    // meter-name are not empty and whose enabled attribute is a non-zero integer; others
    // are skipped. Reads the stream once, forward, whatever its bytes.
    void ReadSourceList(std::istream& stream);

    // The items of a new-meter menu, after RefreshAvailability: nothing for an empty label
    // map; otherwise a separator, the available entries (commands from 7344), a separator
    // when there are both available and unavailable entries, then the unavailable entries
    // shown always (commands from 7400), each group in label order.
    std::vector<vl_SMeterMenuItem> BuildMenuItems();
    // The source a command of such a menu stands for, counted over the label map as it is
    // now (no refresh); null when the command names no entry.
    vl_CMeterSource* ResolveMenuCommand(int32_t command) const;
    // The label entry the command stands for (as ResolveMenuCommand); null for none.
    const vl_SMeterLabelEntry* FindMenuEntry(int32_t command) const;

    vl_TMeterLabelMap& GetLabelMap() { return mLabelMap; }
    const vl_TMeterLabelMap& GetLabelMap() const { return mLabelMap; }
    int32_t CountSources() const { return static_cast<int32_t>(mSources.size()); }
    // Every source in registry order (by name, then as added).
    std::vector<vl_CMeterSource*> GetSources() const;
    // Deletes every source and the label map and clears the pending label; meters that
    // showed a source must have dropped it.
    void Clear();

private:
    std::multimap<qel_CString, std::unique_ptr<vl_CMeterSource>, std::less<>> mSources;
    qel_CString mPendingLabel;
    vl_TMeterLabelMap mLabelMap;
    // The interfaces asked during the current RefreshAvailability, sorted by address.
    std::vector<vl_CMeterInterface*> mAskedInterfaces;
};
