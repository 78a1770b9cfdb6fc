/*
 * Converts values between units and builds the units of products and powers. Each unit is a factor
 * and offset on a base, so a conversion climbs from one unit to the first base both share, then
 * descends to the other. A product of units is reduced to a dimension key and looked up; when
 * nothing matches, an automatic unit is made, which use counts and dependents keep alive. Handles
 * are thin pointers to one SImpl, so what one handle adds is seen by the others on that registry.
 * Unit text is tried as a symbol or name first, and then goes to the helper.
 */
#include "vl_CUnitRegistry.h"

#include "qel_CFormatRegistry.h"
#include "qel_Exceptions.h"
#include "qel_MLocaleService.h"
#include "qel_UNumberText.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace {

// InsertUnit compares these with the identifiers of added units, character for character. Until a
// match is added, the id kept for it stays 0.
const std::string kDateTimeIdentifier = "calendar:datetime:DateTime";
const std::string kRadianIdentifier = "si:angle:rad";
const std::string kSecondIdentifier = "si:time:s";
const std::string kDayIdentifier = "calendar:time:day";
const std::string kAutomaticIdentifier = "auto";

// Names are matched as users see them: in the user's collation, ignoring case.
struct SNameLess {
    // Two names that compare equal here are one key of the names map, so the ordering must not
    // change while the map holds entries.
    bool operator()(const std::string& a, const std::string& b) const
    {
        return qel_MLocaleService::Get().Compare(a, b, true) < 0;
    }
};

// What conversion needs of a unit, kept apart from the records so that the chain walks
// of ConvertValue touch one small array.
struct SStep {
    // Up to the base is x * factor + offset, down from it (x - offset) / factor. With factor 1 and
    // offset 273.15 on kelvin, 20 goes up to 293.15. A unit without a base never has its factor
    // applied, so 0 is fine there.
    double factor = 0;
    double offset = 0;
    // Grows with every insertion, also when an id is reused, so it tells the order of creation
    // where the id can't.
    uint32_t sequence = 0;
    uint16_t base = 0;
    bool valid = false;
};

// useCount counts the references callers hold, dependents the units that have this one as base; an
// automatic unit goes only when both are 0. For a named unit dimensions is the unit itself to the
// power 1, for an automatic one the product it was made from.
struct SEntry {
    vl_SUnitRecord record;
    uint32_t useCount = 0;
    uint32_t dependents = 0;
    vl_CUnitRegistry::UnitProduct dimensions;
};

// The result of a product: the number computed from the operands, times factor, is a value in
// unit.
struct SCachedProduct {
    uint16_t unit = 0;
    double factor = 1;
};

// Returned by reference for ids that have no unit, so it has to outlive every caller.
const vl_SUnitRecord kEmptyRecord{};
const vl_CUnitRegistry::UnitProduct kEmptyProduct{};
vl_CUnitRegistryHelper* sRegistryHelper = nullptr;

// Stands in for a missing helper: no units of its own, and unit text read as one name.
class CSimpleNamesHelper : public vl_CUnitRegistryHelper {
public:
    void RegistryCreated(vl_CUnitRegistry) override {}
    bool ParseUnitText(vl_CUnitRegistry registry, std::string_view text, double& value, uint16_t& unit) override
    {
        // Must be the simple lookup: LookUpUnitName hands its text to the helper and would come
        // straight back here.
        return registry.LookUpSimpleUnitName(text, value, unit);
    }
};

CSimpleNamesHelper sSimpleNamesHelper;

bool IsBlank(char c) { return c == ' '; }

} // namespace

const qel_CString& vl_SUnitRecord::GetName(double value) const
{
    // Only exactly 1 takes the singular; -1 and 1.5 take the plural. If the wanted form is
    // missing, the other one is used, then the symbol.
    if (value == 1 && !singular.empty())
        return singular;
    if (!plural.empty())
        return plural;
    if (!singular.empty())
        return singular;
    return symbol;
}

const qel_CString& vl_SUnitRecord::GetLabel(double value) const
{
    return symbol.empty() ? GetName(value) : symbol;
}

// Every field takes part, since two products that compare equal share one cached result. A NaN
// exponent would break the ordering, so FindCompoundUnit turns those away before it touches the
// cache.
bool operator<(const vl_SUnitProduct& x, const vl_SUnitProduct& y)
{
    if (x.unitA != y.unitA)
        return x.unitA < y.unitA;
    if (x.unitB != y.unitB)
        return x.unitB < y.unitB;
    if (x.exponentA != y.exponentA)
        return x.exponentA < y.exponentA;
    return x.exponentB < y.exponentB;
}

// entries and steps are parallel arrays and must change together. Adding a unit can move both, so
// a pointer or reference into them holds only until the next insertion.
struct vl_CUnitRegistry::SImpl {
    // Indexed by id; an id at or past the end has never been handed out.
    std::vector<SEntry> entries;
    std::vector<SStep> steps;
    uint32_t nextSequence = 0;
    // Wider than an id, so that it can be compared with the limit without wrapping.
    uint32_t nextFreshID = 0;
    std::vector<uint16_t> freeIDs;

    // Holds named units only; automatic ones share a single identifier and can't be found by it.
    std::unordered_map<std::string, uint16_t> identifiers;
    // For symbols and names alike, the first unit to claim a text keeps it.
    std::unordered_map<std::string, uint16_t> symbols;
    std::map<std::string, uint16_t, SNameLess> names;

    // Finds the unit for a product of units. The empty product leads to unit 0, meaning no unit.
    std::map<UnitProduct, uint16_t> dimensionIndex;
    std::map<vl_SUnitProduct, SCachedProduct> productCache;
    std::unordered_map<uint16_t, vl_SUnitProduct> productDefinitions;

    // The ids of the units the program asks for by identifier; standard units are never
    // removed, so these stay valid once set.
    uint16_t radianID = 0;
    uint16_t secondID = 0;
    uint16_t dayID = 0;
    uint16_t dateTimeID = 0;

    // The program's registry asks the process-wide helper and tells the program's format
    // registry how dates are shown; an owned one keeps to itself.
    bool isProgramRegistry = false;
    // Not owned: it must outlive the registry, which asks it whenever unit text is not a plain
    // name.
    vl_CUnitRegistryHelper* ownHelper = nullptr;
    vl_CUnitRegistryIOHelper* ioHelper = nullptr;

    SImpl()
    {
        entries.reserve(256);
        steps.reserve(256);
        // The blank record takes id 0, so that id 0 is a valid entry standing for "no unit" and
        // every base can be indexed.
        InsertUnit(vl_SUnitRecord{});
    }

    vl_CUnitRegistryHelper& GetHelper() const
    {
        // Asked afresh on each call, so a newly installed helper reads the very next unit text.
        if (isProgramRegistry)
            return vl_CUnitRegistryHelper::Get();
        return ownHelper != nullptr ? *ownHelper : sSimpleNamesHelper;
    }

    // True for id 0 as well; callers that need a real unit test for 0 themselves.
    bool IsValid(uint16_t id) const { return id < steps.size() && steps[id].valid; }
    SEntry* Find(uint16_t id) { return IsValid(id) ? &entries[id] : nullptr; }
    const SEntry* Find(uint16_t id) const { return IsValid(id) ? &entries[id] : nullptr; }

    uint16_t InsertUnit(const vl_SUnitRecord& record);
    void RemoveUnit(uint16_t id);
    void ReleaseChain(uint16_t id);

    uint16_t Root(uint16_t id) const;
    uint16_t CommonUnit(uint16_t a, uint16_t b) const;
    double Convert(uint16_t from, uint16_t to, double x) const;

    UnitProduct CombineLikeUnits(const UnitProduct& product, double& factor) const;
    bool LookUpProduct(const UnitProduct& product, uint16_t& id) const;
    UnitProduct ReduceToDimensions(const UnitProduct& product, double& factor, bool& cancelled) const;
    uint16_t MakeCompoundUnit(const UnitProduct& product, uint16_t base, double factor);
    qel_CString FormatUnitProduct(const UnitProduct& product) const;
    uint16_t FindUnitForProduct(const UnitProduct& product, double& factor);
};

// record.base must be a valid id. record must not refer to an element of entries, since growing
// the array could move it before it is copied.
uint16_t vl_CUnitRegistry::SImpl::InsertUnit(const vl_SUnitRecord& record)
{
    uint16_t id;
    // Ids of removed units are used up before a fresh one is taken.
    if (!freeIDs.empty()) {
        id = freeIDs.back();
        freeIDs.pop_back();
    } else {
        if (nextFreshID >= static_cast<uint32_t>(kMaxUnitCount))
            throw qel_XMemoryError("No unit id is left: all 65,535 units are in use.");
        id = static_cast<uint16_t>(nextFreshID++);
        entries.emplace_back();
        steps.emplace_back();
    }
    SEntry& entry = entries[id];
    entry = SEntry{record, 0, 0, {}};
    steps[id] = SStep{record.factor, record.offset, nextSequence++, record.base, true};
    // Keeps the base from being freed while this unit is built on it.
    ++entries[record.base].dependents;

    // Automatic units stay out of the text tables, where their common identifier would overwrite
    // itself. MakeCompoundUnit fills in their dimensions and index entry.
    if (record.IsAutomatic())
        return id;
    identifiers[record.identifier] = id;
    if (!record.symbol.empty())
        symbols.try_emplace(record.symbol, id);
    // Unit 0 keeps empty dimensions, which is what ties the empty product to it in the index.
    if (id != 0)
        entries[id].dimensions = {{id, 1.0}};
    dimensionIndex[entries[id].dimensions] = id;

    if (record.identifier == kRadianIdentifier)
        radianID = id;
    else if (record.identifier == kSecondIdentifier)
        secondID = id;
    else if (record.identifier == kDayIdentifier)
        dayID = id;
    else if (record.identifier == kDateTimeIdentifier)
        dateTimeID = id;
    return id;
}

// Called for automatic units only, which never entered the identifier and symbol tables, so those
// need no cleaning. Any id equal to this one is stale afterwards.
void vl_CUnitRegistry::SImpl::RemoveUnit(uint16_t id)
{
    // Read before the entry is cleared, because the base's count is lowered below.
    const uint16_t base = entries[id].record.base;
    entries[id] = SEntry{};
    steps[id] = SStep{};
    --entries[base].dependents;

    productDefinitions.erase(id);
    // The id will be handed out again; a cached product left behind would then answer with an
    // unrelated unit.
    std::erase_if(productCache, [id](const auto& item) {
        return item.first.unitA == id || item.first.unitB == id || item.second.unit == id;
    });
    std::erase_if(dimensionIndex, [id](const auto& item) { return item.second == id; });
    freeIDs.push_back(id);
}

// Removing a unit lowers its base's dependents, which may free the base too, so the walk goes on
// upward. With an automatic km^2 built on an automatic m^2, the last release of km^2 removes both
// if m^2 has no other use. A named unit ends the walk.
void vl_CUnitRegistry::SImpl::ReleaseChain(uint16_t id)
{
    while (id != 0) {
        const SEntry* entry = Find(id);
        if (!entry || !entry->record.IsAutomatic() || entry->useCount != 0 || entry->dependents != 0)
            return;
        const uint16_t base = entry->record.base;
        RemoveUnit(id);
        id = base;
    }
}

// A unit without a base is its own root; an id without a unit gives 0. The loop ends because a
// base is always older than the units on it.
uint16_t vl_CUnitRegistry::SImpl::Root(uint16_t id) const
{
    if (!IsValid(id))
        return 0;
    while (steps[id].base != 0)
        id = steps[id].base;
    return id;
}

// Bases are always created before the units built on them, so a unit's sequence number
// exceeds its base's: stepping up from whichever of the two has the higher number meets
// at the first common unit after at most the two chains' lengths, or at 0 when there is
// none.
uint16_t vl_CUnitRegistry::SImpl::CommonUnit(uint16_t a, uint16_t b) const
{
    if (a == 0 || b == 0 || !IsValid(a) || !IsValid(b))
        return 0;
    while (a != b) {
        // With m, km and cm created in that order, km and cm meet like this: cm is younger and
        // steps to m, then km is younger than m and steps to m.
        if (steps[a].sequence > steps[b].sequence)
            a = steps[a].base;
        else
            b = steps[b].base;
        if (a == 0 || b == 0)
            return 0;
    }
    return a;
}

// From km to cm, 3 goes up to 3 * 1000 = 3000 m and down to 3000 / 0.01 = 300000 cm.
double vl_CUnitRegistry::SImpl::Convert(uint16_t from, uint16_t to, double x) const
{
    // Equal ids return x even when they are 0 or have no unit. A NaN passes through untouched, so
    // the mark of an earlier failed conversion is not lost.
    if (from == to || std::isnan(x))
        return x;
    const uint16_t common = CommonUnit(from, to);
    if (common == 0)
        return IncompatibleUnitsNaN();
    for (uint16_t u = from; u != common; u = steps[u].base)
        x = x * steps[u].factor + steps[u].offset;
    if (to == common)
        return x;

    // Down from the common unit: the chain of `to` is walked up once into a small buffer,
    // then applied from just below the common unit down to `to`.
    uint16_t local[16];
    // Allocates nothing unless the chain is longer than the local buffer.
    std::vector<uint16_t> spill;
    size_t n = 0;
    for (uint16_t u = to; u != common; u = steps[u].base) {
        if (n < std::size(local))
            local[n] = u;
        else
            spill.push_back(u);
        ++n;
    }
    // Backwards, because the chain was recorded from `to` upward. Positions from 16 on are in
    // spill, so i = 17 reads spill[1].
    for (size_t i = n; i-- > 0;) {
        const SStep& s = steps[i < std::size(local) ? local[i] : spill[i - std::size(local)]];
        x = (x - s.offset) / s.factor;
    }
    return x;
}

// --- Unit algebra

vl_CUnitRegistry::UnitProduct vl_CUnitRegistry::SImpl::CombineLikeUnits(const UnitProduct& product,
                                                                       double& factor) const
{
    // One entry per root: units that share a root can be converted into each other and merge into
    // a single power. The product must hold valid, nonzero units, so that two units with one root
    // surely have a common unit.
    struct SKept {
        uint16_t root;
        uint16_t unit;
        double exponent;
    };
    std::vector<SKept> kept;
    for (const auto& [unit, exponent] : product) {
        const uint16_t root = Root(unit);
        auto it = std::find_if(kept.begin(), kept.end(), [root](const SKept& k) { return k.root == root; });
        if (it == kept.end()) {
            kept.push_back({root, unit, exponent});
            continue;
        }
        const uint16_t common = CommonUnit(unit, it->unit);
        // Both conversions come before the kept unit is replaced. For m * km the common unit is m,
        // so factor becomes 1 * 1000 and the power m^2: 2 m times 3 km is 6 * 1000 = 6000 m^2.
        factor *= std::pow(Convert(it->unit, common, 1.0), it->exponent);
        factor *= std::pow(Convert(unit, common, 1.0), exponent);
        it->unit = common;
        it->exponent += exponent;
    }
    UnitProduct combined;
    for (const SKept& k : kept) {
        // A power that cancels leaves only its factor: km / m has no unit and factor 1000.
        if (k.exponent != 0)
            combined[k.unit] = k.exponent;
    }
    return combined;
}

bool vl_CUnitRegistry::SImpl::LookUpProduct(const UnitProduct& product, uint16_t& id) const
{
    if (auto it = dimensionIndex.find(product); it != dimensionIndex.end()) {
        id = it->second;
        return true;
    }
    if (product.empty()) {
        id = 0;
        return true;
    }
    // An automatic unit is indexed under its own product, not under its id, so a single unit to
    // the power 1 has to be caught here.
    if (product.size() == 1 && product.begin()->second == 1) {
        id = product.begin()->first;
        return true;
    }
    return false;
}

vl_CUnitRegistry::UnitProduct vl_CUnitRegistry::SImpl::ReduceToDimensions(const UnitProduct& product,
                                                                         double& factor,
                                                                         bool& cancelled) const
{
    UnitProduct dimensions;
    cancelled = false;
    for (const auto& [unit, exponent] : product) {
        double chainFactor = 1;
        uint16_t root = unit;
        // Climbs to the root and gathers the factors on the way; offsets play no part in a
        // product. km^2 gives 1000 and, raised to the power 2, 1000000.
        while (IsValid(root) && steps[root].base != 0) {
            chainFactor *= steps[root].factor;
            root = steps[root].base;
        }
        factor *= std::pow(chainFactor, exponent);
        if (const SEntry* rootEntry = Find(root)) {
            // A root may itself be an automatic product such as m^3, so its components are added
            // instead of the root.
            for (const auto& [component, power] : rootEntry->dimensions) {
                double& sum = dimensions[component];
                sum += exponent * power;
                // Stays set even if a later term brings the component back.
                if (sum == 0)
                    cancelled = true;
            }
        }
    }
    // Zero powers must go, or equal dimensions would be different keys in the index.
    std::erase_if(dimensions, [](const auto& item) { return item.second == 0; });
    return dimensions;
}

// Base 0 with factor 0 makes a root. The new unit has a use count of 0 and is removed only when a
// later ReleaseUnitRef reaches it, directly or through a unit built on it.
uint16_t vl_CUnitRegistry::SImpl::MakeCompoundUnit(const UnitProduct& product, uint16_t base, double factor)
{
    vl_SUnitRecord record;
    record.identifier = kAutomaticIdentifier;
    record.symbol = FormatUnitProduct(product);
    record.base = base;
    record.factor = factor;
    record.flags = vl_SUnitRecord::kAutomaticUnit;
    const uint16_t id = InsertUnit(record);
    // InsertUnit leaves the dimensions of automatic units empty, so they are set and indexed here.
    entries[id].dimensions = product;
    dimensionIndex[product] = id;
    return id;
}

// Writes m and s^-2 as "m/s^2", and kg, m and s^-2 as "kg m / s^2", where all that follows the
// spaced slash belongs to the denominator.
qel_CString vl_CUnitRegistry::SImpl::FormatUnitProduct(const UnitProduct& product) const
{
    struct SFactor {
        uint16_t unit;
        double exponent;
        size_t rootSize;
    };
    std::vector<SFactor> factors;
    for (const auto& [unit, exponent] : product) {
        const SEntry* root = Find(Root(unit));
        factors.push_back({unit, exponent, root ? root->dimensions.size() : 0});
    }
    // Positive exponents first, then units of richer roots, then lower ids.
    std::sort(factors.begin(), factors.end(), [](const SFactor& x, const SFactor& y) {
        const bool xPositive = x.exponent > 0;
        const bool yPositive = y.exponent > 0;
        if (xPositive != yPositive)
            return xPositive;
        if (x.rootSize != y.rootSize)
            return x.rootSize > y.rootSize;
        return x.unit < y.unit;
    });

    // A simple quotient (a/b) is written compactly, everything else with blanks.
    const bool blankMode = !(factors.size() == 2 && factors[0].exponent > 0 && factors[1].exponent < 0);
    qel_CString text;
    // At the first negative power a "/" starts the denominator, whose powers are then
    // written positive; with nothing before it there is no "/" and every sign stays.
    bool seenNegative = false;
    bool inDenominator = false;
    for (size_t i = 0; i < factors.size(); ++i) {
        double exponent = factors[i].exponent;
        if (exponent < 0 && !seenNegative) {
            seenNegative = true;
            if (!text.empty()) {
                if (blankMode)
                    text += ' ';
                text += '/';
                inDenominator = true;
            }
        }
        if (inDenominator)
            exponent = -exponent;
        if (blankMode && i > 0 && !text.empty())
            text += ' ';
        const qel_CString& symbol = entries[factors[i].unit].record.symbol;
        // A symbol with an operator or blank in it is bracketed, so that a power applies to all of
        // it, as in "(m/s)^2".
        if (symbol.find_first_of(" /^") != std::string::npos)
            text += "(" + symbol + ")";
        else
            text += symbol;
        if (exponent != 1) {
            std::string digits;
            qel_UNumberText::FormatNumber(exponent, 2, digits);
            text += '^';
            text += digits;
        }
    }
    return text;
}

// Returns the unit of the product and sets factor, by which the caller must multiply its number to
// express it in that unit. Gives 0 when nothing is left of the product.
uint16_t vl_CUnitRegistry::SImpl::FindUnitForProduct(const UnitProduct& product, double& factor)
{
    factor = 1;
    // Exponents that are zero or not finite carry no unit (and a NaN would break the
    // ordering of the dimension index); ids without an entry have no dimensions.
    UnitProduct clean;
    for (const auto& [unit, exponent] : product) {
        if (exponent != 0 && std::isfinite(exponent) && IsValid(unit) && unit != 0)
            clean.emplace(unit, exponent);
    }
    const UnitProduct combined = CombineLikeUnits(clean, factor);
    uint16_t id = 0;
    // An existing unit is preferred, so the same product does not use up another id.
    if (LookUpProduct(combined, id))
        return id;

    // Kept apart from factor, because it ends up either in the caller's factor or in the new
    // unit's own, never in both.
    double chainFactor = 1;
    bool cancelled = false;
    const UnitProduct dimensions = ReduceToDimensions(combined, chainFactor, cancelled);
    uint16_t dimensionUnit;
    // The unit of the bare dimensions has to exist first: the new unit is built on it, and a base
    // must be older than its dependents.
    if (auto it = dimensionIndex.find(dimensions); it != dimensionIndex.end())
        dimensionUnit = it->second;
    else
        dimensionUnit = MakeCompoundUnit(dimensions, 0, 0);

    // The product already consists of root units, as m/s does, so the dimension unit is the answer
    // itself.
    if (chainFactor == 1 && combined == dimensions)
        return dimensionUnit;
    // Components cancelled and a simpler unit remains, so that one is used and the scale goes to
    // the caller. With a litre defined as 0.001 m^3, l / m^3 sums to m^0, has no unit and gives
    // factor 0.001.
    if (cancelled && dimensions.size() < combined.size()) {
        factor *= chainFactor;
        return dimensionUnit;
    }
    // Keeps the units as the user combined them: km/h becomes a unit on m/s with factor 1000 /
    // 3600, so 36 km/h converts to 10 m/s.
    return MakeCompoundUnit(combined, dimensionUnit, chainFactor);
}

// --- Handle

vl_CUnitRegistry vl_CUnitRegistry::Instance()
{
    // Built on first use and never destroyed: cells that other statics hold (the evaluation
    // stacks) give their units back while the program exits, and a registry destroyed
    // before them was built again then, loading its units through a helper and a locale
    // that were gone. The pointer is set before the helper runs, so that a helper reaching
    // for Instance finds the registry it is filling.
    static SImpl* sInstance = nullptr;
    if (!sInstance) {
        sInstance = new SImpl;
        sInstance->isProgramRegistry = true;
        vl_CUnitRegistryHelper::Get().RegistryCreated(vl_CUnitRegistry(sInstance));
    }
    return vl_CUnitRegistry(sInstance);
}

vl_CUnitRegistryHelper& vl_CUnitRegistryHelper::Get()
{
    return sRegistryHelper != nullptr ? *sRegistryHelper : sSimpleNamesHelper;
}

// Returns the helper it replaces; neither is owned or deleted here. A helper installed after the
// program's registry was built reads unit text but gets no RegistryCreated call for it.
vl_CUnitRegistryHelper* vl_CUnitRegistryHelper::Install(vl_CUnitRegistryHelper* helper)
{
    return std::exchange(sRegistryHelper, helper);
}

vl_CUnitRegistry::StOwnedRegistry::StOwnedRegistry(vl_CUnitRegistryHelper* helper)
    : mImpl(std::make_unique<SImpl>())
{
    // Set before the helper runs, so that unit text looked up while it loads its units already
    // reaches it.
    mImpl->ownHelper = helper;
    if (helper)
        helper->RegistryCreated(Get());
}

// Defined here, where SImpl is complete, as the unique_ptr needs that to delete it.
vl_CUnitRegistry::StOwnedRegistry::~StOwnedRegistry() = default;

vl_CUnitRegistry vl_CUnitRegistry::StOwnedRegistry::Get() const { return vl_CUnitRegistry(mImpl.get()); }

uint16_t vl_CUnitRegistry::AddUnit(const vl_SUnitRecord& record)
{
    // Adding an identifier again changes nothing and returns the first unit's id.
    if (auto it = mImpl->identifiers.find(record.identifier); it != mImpl->identifiers.end() && it->second != 0)
        return it->second;

    vl_SUnitRecord named = record;
    // A named unit must not count as automatic, or ReleaseChain could remove it.
    named.flags &= static_cast<uint16_t>(~vl_SUnitRecord::kAutomaticUnit);
    // A unit whose base is unknown becomes a root of its own.
    if (!mImpl->IsValid(named.base))
        named.base = 0;
    // Converting down to this unit divides by its factor, so 0 is refused here and no id is taken.
    // A root's factor is not checked, as no conversion uses it.
    if (named.base != 0 && (named.factor == 0 || !std::isfinite(named.factor) || !std::isfinite(named.offset)))
        return 0;

    const uint16_t id = mImpl->InsertUnit(named);
    AddUnitNames(id, named.singular, named.plural);
    if (mImpl->isProgramRegistry && id == mImpl->dateTimeID)
        GetFormatRegistry().RegisterUnitFormatter(id, kDateTimeFormatID);
    return id;
}

// Names are compared without case, so "Meter" added after "meter" is ignored and the first unit
// keeps the name.
void vl_CUnitRegistry::AddUnitNames(uint16_t id, std::string_view singular, std::string_view plural)
{
    if (id == 0 || !mImpl->IsValid(id))
        return;
    for (std::string_view name : {singular, plural}) {
        if (!name.empty())
            mImpl->names.try_emplace(std::string(name), id);
    }
}

void vl_CUnitRegistry::AddUnitRef(uint16_t id)
{
    if (id == 0)
        return;
    if (SEntry* entry = mImpl->Find(id))
        ++entry->useCount;
}

// May remove an automatic unit and its unused bases, after which the id can be given to another
// unit. The count never drops below 0, and an automatic unit that was never counted is freed by
// this call as well.
void vl_CUnitRegistry::ReleaseUnitRef(uint16_t id)
{
    if (id == 0)
        return;
    SEntry* entry = mImpl->Find(id);
    if (!entry)
        return;
    if (entry->useCount > 0)
        --entry->useCount;
    if (entry->useCount == 0)
        mImpl->ReleaseChain(id);
}

uint32_t vl_CUnitRegistry::GetUseCount(uint16_t id) const
{
    const SEntry* entry = mImpl->Find(id);
    return entry ? entry->useCount : 0;
}

// The reference points into the registry's array: copy what is needed before any call that may add
// or remove a unit. The same goes for GetDimensions.
const vl_SUnitRecord& vl_CUnitRegistry::GetUnitRecord(uint16_t id) const
{
    const SEntry* entry = mImpl->Find(id);
    return entry ? entry->record : kEmptyRecord;
}

bool vl_CUnitRegistry::IsValidUnitID(uint16_t id) const { return mImpl->IsValid(id); }

uint16_t vl_CUnitRegistry::LookUpUnitID(std::string_view identifier) const
{
    auto it = mImpl->identifiers.find(std::string(identifier));
    return it == mImpl->identifiers.end() ? 0 : it->second;
}

uint16_t vl_CUnitRegistry::GetRadianUnitID() const { return mImpl->radianID; }
uint16_t vl_CUnitRegistry::GetSecondUnitID() const { return mImpl->secondID; }
uint16_t vl_CUnitRegistry::GetDayUnitID() const { return mImpl->dayID; }
uint16_t vl_CUnitRegistry::GetDateTimeUnitID() const { return mImpl->dateTimeID; }

// The test for 0 matters while no date unit is registered: dateTimeID is then 0 and plain numbers
// would pass as dates.
bool vl_CUnitRegistry::IsDateTimeUnit(uint16_t id) const { return id != 0 && id == mImpl->dateTimeID; }

bool vl_CUnitRegistry::LookUpUnitName(std::string_view text, double& value, uint16_t& unit) const
{
    // A symbol or name of its own (one with a blank or a slash in it) wins over reading
    // the text as an expression.
    if (LookUpSimpleUnitName(text, value, unit))
        return true;
    std::string normalized(text);
    NormalizeUnitText(normalized);
    return mImpl->GetHelper().ParseUnitText(*this, normalized, value, unit);
}

// Symbols match exactly and come before names, which ignore case, since symbols such as mW and MW
// differ only by case. A miss leaves value 1 and unit 0.
bool vl_CUnitRegistry::LookUpSimpleUnitName(std::string_view text, double& value, uint16_t& unit) const
{
    value = 1;
    unit = 0;
    const std::string key(text);
    if (auto it = mImpl->symbols.find(key); it != mImpl->symbols.end())
        unit = it->second;
    else if (auto named = mImpl->names.find(key); named != mImpl->names.end())
        unit = named->second;
    return unit != 0;
}

// Turns a blank between two operands into "*", so "kg m / s" becomes "kg*m / s"; blanks beside an
// operator stay. The length doesn't change, and of several blanks in a row only the first is
// replaced.
void vl_CUnitRegistry::NormalizeUnitText(std::string& text)
{
    auto isOperator = [](char c) { return c == '/' || c == '^' || c == '*' || c == '+' || c == '-' || IsBlank(c); };
    auto endsOperand = [&](char c) { return !isOperator(c) && c != '('; };
    // An opening parenthesis begins an operand, so "m (s)" is a product too.
    auto beginsOperand = [&](char c) { return !isOperator(c) && c != ')'; };
    for (size_t i = 1; i < text.size(); ++i) {
        if (!IsBlank(text[i]) || IsBlank(text[i - 1]) || !endsOperand(text[i - 1]))
            continue;
        size_t next = i + 1;
        while (next < text.size() && IsBlank(text[next]))
            ++next;
        if (next < text.size() && beginsOperand(text[next]))
            text[i] = '*';
    }
}

double vl_CUnitRegistry::ConvertValue(uint16_t from, uint16_t to, double x) const
{
    return mImpl->Convert(from, to, x);
}

bool vl_CUnitRegistry::ConvertValueInPlace(uint16_t from, uint16_t to, double& x) const
{
    x = mImpl->Convert(from, to, x);
    // Judged by the result alone: an x that arrives as the incompatible-units NaN gives false even
    // when both units are the same.
    return !IsIncompatibleUnitsNaN(x);
}

bool vl_CUnitRegistry::AreUnitsCompatible(uint16_t a, uint16_t b) const
{
    // Two values without a unit are compatible, but a unit and no unit are not.
    return a == b || mImpl->CommonUnit(a, b) != 0;
}

uint16_t vl_CUnitRegistry::FindCommonUnit(uint16_t a, uint16_t b) const { return mImpl->CommonUnit(a, b); }

uint16_t vl_CUnitRegistry::FindCompoundUnit(double exponentA, double exponentB, uint16_t unitA, uint16_t unitB,
                                            double& factor)
{
    return FindCompoundUnit(vl_SUnitProduct{exponentA, exponentB, unitA, unitB}, factor);
}

uint16_t vl_CUnitRegistry::FindCompoundUnit(const vl_SUnitProduct& product, double& factor)
{
    factor = 1;
    if (product.unitA == 0 && product.unitB == 0)
        return 0;
    // Multiplying or dividing by a plain number keeps the unit, so these common cases skip the
    // cache and the algebra. A reciprocal such as 1/s has exponent -1 on the unit itself and goes
    // the long way.
    if (product.exponentA == 1 && std::fabs(product.exponentB) == 1 && product.unitB == 0)
        return product.unitA;
    if (std::fabs(product.exponentA) == 1 && product.exponentB == 1 && product.unitA == 0)
        return product.unitB;
    // A power that is not finite has no unit; it must not reach the ordered cache either.
    if (!std::isfinite(product.exponentA) || !std::isfinite(product.exponentB))
        return 0;
    if (auto it = mImpl->productCache.find(product); it != mImpl->productCache.end()) {
        factor = it->second.factor;
        return it->second.unit;
    }

    UnitProduct dimensions;
    // Works on the operands' components, so that they can cancel: km/h times h gives km^1 and
    // h^(-1+1), which leaves km with factor 1.
    for (auto [unit, exponent] : {std::pair{product.unitA, product.exponentA}, std::pair{product.unitB, product.exponentB}}) {
        if (exponent == 0)
            continue;
        for (const auto& [component, power] : GetDimensions(unit))
            dimensions[component] += exponent * power;
    }
    std::erase_if(dimensions, [](const auto& item) { return item.second == 0; });

    const uint16_t id = mImpl->FindUnitForProduct(dimensions, factor);
    // The cache holds no reference to the unit; RemoveUnit drops the line when the unit goes.
    mImpl->productCache[product] = SCachedProduct{id, factor};
    if (id != 0)
        mImpl->productDefinitions[id] = product;
    return id;
}

uint16_t vl_CUnitRegistry::FindUnitForProduct(const UnitProduct& product, double& factor)
{
    return mImpl->FindUnitForProduct(product, factor);
}

const vl_CUnitRegistry::UnitProduct& vl_CUnitRegistry::GetDimensions(uint16_t id) const
{
    const SEntry* entry = mImpl->Find(id);
    return entry ? entry->dimensions : kEmptyProduct;
}

// --- Units in streams

vl_CUnitRegistryIOHelper* vl_CUnitRegistry::GetIOHelper() const { return mImpl->ioHelper; }

// Remembers the helper it displaces, so scopes can nest; they must end in reverse order for the
// right one to come back. The helper is not owned, and the registry must outlive this object.
vl_CUnitRegistry::StIOHelper::StIOHelper(vl_CUnitRegistry registry, vl_CUnitRegistryIOHelper* helper)
    : mImpl(registry.mImpl), mPrevious(std::exchange(registry.mImpl->ioHelper, helper))
{
}

vl_CUnitRegistry::StIOHelper::~StIOHelper() { mImpl->ioHelper = mPrevious; }

void vl_CUnitRegistry::CollectUsedUnits(std::vector<uint16_t>& ids) const
{
    std::vector<uint16_t> used;
    // Unit 0 is not counted by AddUnitRef; it joins the list as the end of the base chains.
    for (size_t id = 0; id < mImpl->steps.size(); ++id) {
        if (mImpl->steps[id].valid && mImpl->entries[id].useCount > 0)
            used.push_back(static_cast<uint16_t>(id));
    }
    CollectUnitsWithParts(used, ids);
}

void vl_CUnitRegistry::CollectUnitsWithParts(const std::vector<uint16_t>& units, std::vector<uint16_t>& ids) const
{
    // Marked first, then listed in creation order; the walk keeps its own stack, since a
    // document may chain thousands of units on one another.
    std::vector<bool> marked(mImpl->steps.size(), false);
    std::vector<uint16_t> pending;
    for (const uint16_t id : units) {
        if (id < mImpl->steps.size() && mImpl->steps[id].valid)
            pending.push_back(id);
    }
    while (!pending.empty()) {
        const uint16_t id = pending.back();
        pending.pop_back();
        // Also what ends the walk for named units, whose dimensions contain themselves.
        if (marked[id])
            continue;
        marked[id] = true;
        if (id == 0)
            continue;
        pending.push_back(mImpl->steps[id].base);
        for (const auto& item : mImpl->entries[id].dimensions)
            pending.push_back(item.first);
    }
    // Cleared only after units has been read, so both arguments may be the same vector.
    ids.clear();
    for (size_t id = 0; id < marked.size(); ++id) {
        if (marked[id])
            ids.push_back(static_cast<uint16_t>(id));
    }
    // Ids are reused and say nothing about age. Sorted by sequence, a base comes before the units
    // built on it, so the list can be rebuilt from front to back.
    std::sort(ids.begin(), ids.end(),
              [this](uint16_t a, uint16_t b) { return mImpl->steps[a].sequence < mImpl->steps[b].sequence; });
}
