/*
 * Keeps the kinds of reading a meter can show and turns them into menu items and back into
 * sources. The source list file yields generic sources, and AddSource is the gate through which
 * these and the interface variants enter; it keeps the name-ordered sources and the label map in
 * step. The label map holds plain pointers into the owning multimap, so a source may go only after
 * its label entries have been moved or dropped. RefreshAvailability has the interfaces mark that
 * map, and the default source and the menus are then read from it. A menu command is a position in
 * the map, so it fits only the state the menu was built from.
 */
#include "vl_CMeterSource.h"

#include "qel_UApplicationFolders.h"
#include "qel_UNumberText.h"
#include "qel_UStringLists.h"
#include "qel_UXmlReader.h"
#include "vl_CDataElement.h"
#include "vl_CMeterInterface.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_CUnitRegistry.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <fstream>

namespace {

// String list 448: the names of the program's folders.
constexpr int16_t kFolderNameList = vl_UResourceIDs::kFolderNamesList;
constexpr int32_t kHelpersItem = 16;
constexpr int32_t kMetersItem = 22;

} // namespace

// --- vl_CMeterSource

vl_CMeterSource::vl_CMeterSource(std::string_view name, std::string_view label, std::string_view meterName,
                                 bool showAlways)
    : mName(name), mLabel(label), mMeterName(meterName), mShowAlways(showAlways)
{
}

// The label, meter name and show-always mark come through virtual getters, so an override in
// base's class decides them. No pointer to base is kept, which matters because AddSource deletes
// the generic source when its variant takes its place.
vl_CMeterSource::vl_CMeterSource(const vl_CMeterSource& base, qel_FourCC interfaceKey, std::string_view sensorFamily,
                                 std::string_view units)
    : mName(base.GetName()), mLabel(base.GetLabel()), mMeterName(base.GetMeterName()),
      mShowAlways(base.IsShownAlways()), mInterfaceKey(interfaceKey), mSensorFamily(sensorFamily), mUnits(units)
{
}

bool vl_CMeterSource::GetValue(vl_CDataElement& value) const
{
    value.Clear();
    return false;
}

uint16_t vl_CMeterSource::GetUnitID()
{
    // 0 doubles as "not found yet", so a failed lookup is repeated on the next call. The member is
    // set only on success, and the factor is taken just because the lookup hands it out.
    if (mUnitID == 0 && !mUnits.empty()) {
        double factor = 1;
        uint16_t unit = 0;
        if (vl_CUnitRegistry::Instance().LookUpSimpleUnitName(mUnits, factor, unit))
            mUnitID = unit;
    }
    return mUnitID;
}

// --- vl_CMeterSourceRegistry

vl_CMeterSourceRegistry& vl_CMeterSourceRegistry::GetSourceRegistry()
{
    static vl_CMeterSourceRegistry registry;
    static bool loaded = false;
    if (!loaded) {
        // Marked first: a load that fails (or throws) is not tried again.
        loaded = true;
        // Since the mark is already set, a call to GetSourceRegistry made during the load gets the
        // registry as filled so far instead of starting a second load.
        registry.LoadFromMeterFolder();
    }
    return registry;
}

vl_CMeterSourceRegistry::vl_CMeterSourceRegistry() = default;

vl_CMeterSourceRegistry::~vl_CMeterSourceRegistry() = default;

void vl_CMeterSourceRegistry::AddSource(std::unique_ptr<vl_CMeterSource>& holder)
{
    if (!holder)
        return;
    vl_CMeterSource* added = holder.get();
    const qel_CString label = added->GetLabel();
    const qel_FourCC key = added->GetInterfaceKey();

    auto [first, last] = mSources.equal_range(added->GetName());
    // A generic source gives way to any newcomer of its name. Example: with only key 0 stored,
    // adding K1 replaces it; adding K2 then matches nothing and goes behind K1; adding K1 again
    // replaces the first one where it stands.
    auto replaced = std::find_if(first, last, [key](const auto& entry) {
        return entry.second->GetInterfaceKey() == 0 || entry.second->GetInterfaceKey() == key;
    });
    vl_CMeterSource* old = replaced != last ? replaced->second.get() : nullptr;

    // The first variant to take a label keeps it: in the example above, K2 with the same label
    // leaves the entry on K1. The available flag is not touched when an entry moves; it holds
    // until the next RefreshAvailability.
    auto entry = mLabelMap.find(label);
    if (entry == mLabelMap.end())
        mLabelMap.emplace(label, vl_SMeterLabelEntry{added, false});
    else if (entry->second.source->GetInterfaceKey() == 0 || entry->second.source == old)
        entry->second.source = added;

    if (old != nullptr) {
        // An entry of another label may still name the source that goes: it names the new one.
        for (auto& [text, other] : mLabelMap)
            if (other.source == old)
                other.source = added;
        // This assignment deletes the old source, so it must follow the label map pass, which
        // still compares against its address. The multimap key can stay, as both sources have the
        // same name.
        replaced->second = std::move(holder);
    } else {
        // The hint puts the source at the end of its name's range, which keeps the order of adding
        // that FindSource relies on for key 0.
        mSources.emplace_hint(last, added->GetName(), std::move(holder));
    }
}

vl_CMeterSource* vl_CMeterSourceRegistry::FindSource(std::string_view name, qel_FourCC interfaceKey) const
{
    auto [first, last] = mSources.equal_range(name);
    // A key other than 0 must match exactly: a name stored only as a generic source gives null
    // here, not the generic one.
    for (auto it = first; it != last; ++it)
        if (interfaceKey == 0 || it->second->GetInterfaceKey() == interfaceKey)
            return it->second.get();
    return nullptr;
}

void vl_CMeterSourceRegistry::RefreshAvailability()
{
    for (auto& [label, entry] : mLabelMap)
        entry.available = false;
    // The list still holds the interfaces of the previous refresh; left in place, they would be
    // taken as already asked and their entries would stay unavailable.
    mAskedInterfaces.clear();
    vl_CMeterInterfaceRegistry& interfaces = vl_CMeterInterfaceRegistry::Instance();
    for (const auto& [name, source] : mSources) {
        vl_CMeterInterface* interface = interfaces.Find(source->GetInterfaceKey());
        if (interface == nullptr)
            continue;
        // Several sources can share one interface. The list is kept sorted so that this search
        // finds both whether the interface was asked and where to insert it.
        auto at = std::lower_bound(mAskedInterfaces.begin(), mAskedInterfaces.end(), interface);
        if (at != mAskedInterfaces.end() && *at == interface)
            continue;
        mAskedInterfaces.insert(at, interface);
        interface->CollectAvailableSources(mLabelMap);
    }
}

vl_CMeterSource* vl_CMeterSourceRegistry::GetDefaultSource()
{
    // The pending label wins even if its entry is not available, and it serves one call only. A
    // label without an entry is kept, so it can still take effect once a source with that label is
    // added.
    if (!mPendingLabel.empty()) {
        const auto pending = mLabelMap.find(mPendingLabel);
        if (pending != mLabelMap.end() && pending->second.source != nullptr) {
            mPendingLabel.clear();
            return pending->second.source;
        }
    }
    RefreshAvailability();
    for (const auto& [label, entry] : mLabelMap)
        if (entry.available)
            return entry.source;
    // Nothing is available at this point, so the caller may get a source that no interface can
    // serve now.
    return mLabelMap.empty() ? nullptr : mLabelMap.begin()->second.source;
}

void vl_CMeterSourceRegistry::LoadFromMeterFolder()
{
    const std::filesystem::path application = qel_MApplicationFolderSource::Get().GetApplicationFolderPath();
    if (application.empty())
        return;
    const std::string helpers = qel_CStringListItem(kFolderNameList, kHelpersItem).GetString();
    const std::string meters = qel_CStringListItem(kFolderNameList, kMetersItem).GetString();
    std::error_code error;
    const std::filesystem::path folder = application / helpers;
    // An empty helpers name has to be caught here, because joining it would give the application
    // folder itself, which passes the directory test. The error code form reports a failed check
    // as false instead of throwing.
    if (helpers.empty() || !std::filesystem::is_directory(folder, error))
        return;
    // A missing "Meters" folder just gives a file that cannot be opened.
    LoadSourceList(folder / meters);
}

void vl_CMeterSourceRegistry::LoadSourceList(const std::filesystem::path& folder)
{
    std::ifstream file(folder / kSourceListFile, std::ios::binary);
    if (!file)
        return;
    ReadSourceList(file);
}

void vl_CMeterSourceRegistry::ReadSourceList(std::istream& stream)
{
    using namespace qel_UXmlReader;
    std::string tag;
    std::string content;
    for (;;) {
        const ETagKind kind = XmlFindStartTag(stream, "source", tag);
        if (kind == kNoTag)
            break;
        // An empty-element tag has no content, hence no label: skipped below.
        content.clear();
        // The content string outlives each pass of the loop; without the clearing above, an
        // empty-element tag would take over the label and meter name of the element before it.
        if (kind == kStartTag)
            XmlReadElementContent(stream, "source", content);
        const std::string id = XmlGetAttribute(tag, "ID");
        const bool enabled = qel_UNumberText::StringToIntegerOrZero(XmlGetAttribute(tag, "enabled")) != 0;
        const bool showAlways = qel_UNumberText::StringToIntegerOrZero(XmlGetAttribute(tag, "show-always")) != 0;
        const std::string label = XmlExtractElementText(content, "label");
        const std::string meterName = XmlExtractElementText(content, "meter-name");
        if (id.empty() || label.empty() || meterName.empty() || !enabled)
            continue;
        // This constructor leaves the interface key 0, so a later entry with the same ID replaces
        // the earlier generic one. AddSource empties the holder.
        std::unique_ptr<vl_CMeterSource> source = std::make_unique<vl_CMeterSource>(id, label, meterName, showAlways);
        AddSource(source);
    }
}

std::vector<vl_SMeterMenuItem> vl_CMeterSourceRegistry::BuildMenuItems()
{
    RefreshAvailability();
    std::vector<vl_SMeterMenuItem> items;
    if (mLabelMap.empty())
        return items;
    items.push_back({});
    int32_t available = 0;
    int32_t unavailable = 0;
    // Example: A and C available, B unavailable but shown always, D unavailable and not shown. The
    // items are a separator, A 7344, C 7345, a separator, B 7400. D gets no item and uses up no
    // number, but counts as unavailable for the separator.
    for (const auto& [label, entry] : mLabelMap) {
        if (entry.available)
            items.push_back({kFirstAvailableCommand + available++, label});
        else
            ++unavailable;
    }
    if (available > 0 && unavailable > 0)
        items.push_back({});
    int32_t shown = 0;
    for (const auto& [label, entry] : mLabelMap)
        if (!entry.available && entry.source != nullptr && entry.source->IsShownAlways())
            items.push_back({kFirstShownAlwaysCommand + shown++, label});
    return items;
}

const vl_SMeterLabelEntry* vl_CMeterSourceRegistry::FindMenuEntry(int32_t command) const
{
    const int32_t entries = static_cast<int32_t>(mLabelMap.size());
    // The upper bound is the most the second group could reach, with every label in it; commands
    // inside the bounds can still match nothing.
    if (command < kFirstAvailableCommand || command >= kFirstShownAlwaysCommand + entries)
        return nullptr;
    int32_t available = kFirstAvailableCommand;
    int32_t shown = kFirstShownAlwaysCommand;
    // This walk must use the same order and the same tests as BuildMenuItems, or commands would
    // resolve to other labels. In the example there, 7345 passes A at 7344, skips B, whose number
    // is 7400, and stops at C. Adding a source or refreshing between building and resolving can
    // shift the numbers.
    for (const auto& [label, entry] : mLabelMap) {
        if (entry.available) {
            if (available++ == command)
                return &entry;
        } else if (entry.source != nullptr && entry.source->IsShownAlways()) {
            if (shown++ == command)
                return &entry;
        }
    }
    return nullptr;
}

vl_CMeterSource* vl_CMeterSourceRegistry::ResolveMenuCommand(int32_t command) const
{
    const vl_SMeterLabelEntry* entry = FindMenuEntry(command);
    return entry != nullptr ? entry->source : nullptr;
}

std::vector<vl_CMeterSource*> vl_CMeterSourceRegistry::GetSources() const
{
    std::vector<vl_CMeterSource*> sources;
    for (const auto& [name, source] : mSources)
        sources.push_back(source.get());
    return sources;
}

void vl_CMeterSourceRegistry::Clear()
{
    // The entries go before the sources they point to. The program's registry stays marked as
    // loaded, so clearing it does not make GetSourceRegistry read the source list again.
    mLabelMap.clear();
    mAskedInterfaces.clear();
    mPendingLabel.clear();
    mSources.clear();
}
