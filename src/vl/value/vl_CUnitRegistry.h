// vl_CUnitRegistry: the program's table of units of measure, their conversion and their
// algebra (products, quotients and powers of units).
#pragma once

#include "qel_CString.h"

#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class qel_CReadStream;
class qel_CWriteStream;
class vl_CUnitRegistry;
class vl_CUnitRegistryIOHelper;

// One unit. A value v in this unit equals v * factor + offset in the base unit; a unit
// with base 0 is a root unit (its factor and offset are not used for conversion).
struct vl_SUnitRecord {
    // Flag bits.
    static constexpr uint16_t kStandardUnit = 1;  // read from the standard units file
    static constexpr uint16_t kAutomaticUnit = 4; // a compound unit the registry made itself

    qel_CString identifier; // unique key: "si:time:s", "user:<symbol>"; "auto" for automatic units
    qel_CString symbol;     // label after numbers (m, km/h); looked up exactly
    qel_CString singular;   // may be empty
    qel_CString plural;     // may be empty
    uint16_t base = 0;
    double factor = 0;
    double offset = 0;
    uint16_t flags = 0;

    bool IsAutomatic() const { return (flags & kAutomaticUnit) != 0; }
    // The singular when value is exactly 1 and the singular is set; otherwise the plural,
    // the singular or the symbol, the first of them that is set.
    const qel_CString& GetName(double value) const;
    // The symbol when it is set, else GetName(value).
    const qel_CString& GetLabel(double value) const;
};

// The product a^exponentA * b^exponentB of two units, the key of the registry's product
// cache. Ordered by unit A, unit B, exponent A, exponent B.
struct vl_SUnitProduct {
    double exponentA = 0;
    double exponentB = 0;
    uint16_t unitA = 0;
    uint16_t unitB = 0;

    friend bool operator<(const vl_SUnitProduct& x, const vl_SUnitProduct& y);
    friend bool operator==(const vl_SUnitProduct& x, const vl_SUnitProduct& y) = default;
};

// What the application plugs into the registry: loading the standard units when the
// registry is made, and reading unit text (a typed unit, a unit name in a stream) as a unit
// expression. The program's registry takes its helper as a service (qel_UServices.h); the
// application owns it for the whole run.
class vl_CUnitRegistryHelper {
public:
    virtual ~vl_CUnitRegistryHelper() = default;
    // Called once, when the registry has just been built with only id 0.
    virtual void RegistryCreated(vl_CUnitRegistry registry) = 0;
    // Reads text (already normalised, see NormalizeUnitText) as a unit expression. On
    // success value and unit hold the expression's value and unit and the result is true;
    // the caller takes a use of the unit if it keeps it. Text that cannot even begin an
    // expression leaves value and unit unchanged; text that begins one but does not read
    // as known units sets value 1 and unit 0. Both give false.
    virtual bool ParseUnitText(vl_CUnitRegistry registry, std::string_view text, double& value,
                               uint16_t& unit) = 0;

    // The helper of the program's registry; without one, a helper that loads no units and
    // reads unit text as one simple name (vl_CUnitRegistry::LookUpSimpleUnitName).
    static vl_CUnitRegistryHelper& Get();
    // Installs the helper of the program's registry (borrowed; null for none) and answers
    // the one it replaces (null when none was installed). Install it before the first
    // vl_CUnitRegistry::Instance call.
    static vl_CUnitRegistryHelper* Install(vl_CUnitRegistryHelper* helper);
};

// A handle on a unit registry: a pointer to its implementation, copied freely. The
// program's registry (Instance) lives from its first use to the end of the program; an
// StOwnedRegistry makes a separate one that dies with it (tools, tests).
//
// Unit ids are 16-bit and valid for one run only; 0 is no unit (dimensionless) and always
// exists. Standard, user and document units are never removed, so their ids stay fixed.
// Automatic units (products the registry made, such as km/h) are removed when nothing uses
// them and nothing is built on them, and their ids are then reused: whoever keeps an id of
// a unit other than 0 holds a use of it (AddUnitRef / ReleaseUnitRef).
//
// Main thread only; sends no notifications.
class vl_CUnitRegistry {
public:
    struct SImpl;
    // A unit as a product of units with exponents, ordered by id, never holding an
    // exponent of 0.
    using UnitProduct = std::map<uint16_t, double>;

    // The number of ids there can be, id 0 included.
    static constexpr int32_t kMaxUnitCount = 65536;

    // The quiet NaN with payload 10 (invalid argument): the result of converting between
    // units that have no common unit.
    static constexpr uint64_t kIncompatibleBits = 0x7FF800000000000AULL;
    static double IncompatibleUnitsNaN() { return std::bit_cast<double>(kIncompatibleBits); }
    static bool IsIncompatibleUnitsNaN(double x) { return std::bit_cast<uint64_t>(x) == kIncompatibleBits; }

    // The program's registry. The first call builds it (id 0 only) and lets the installed
    // helper (vl_CUnitRegistryHelper::Get) load the standard units.
    static vl_CUnitRegistry Instance();

    // A registry apart from the program's one, with its own helper (null allowed), whose
    // RegistryCreated runs in the constructor. The handles it gives die with it.
    class StOwnedRegistry {
    public:
        explicit StOwnedRegistry(vl_CUnitRegistryHelper* helper = nullptr);
        ~StOwnedRegistry();
        StOwnedRegistry(const StOwnedRegistry&) = delete;
        StOwnedRegistry& operator=(const StOwnedRegistry&) = delete;
        vl_CUnitRegistry Get() const;

    private:
        std::unique_ptr<SImpl> mImpl;
    };

    // --- Units

    // Adds a named unit and answers its id. When the identifier is already registered the
    // existing id is answered and the record ignored (the first definition wins). Its
    // singular and plural go into the name map unless already taken; its symbol into the
    // symbol map unless already taken. A base that is not registered counts as 0; the
    // automatic flag is cleared. A record with a base whose factor is 0 or not finite, or
    // whose offset is not finite, converts nothing sensibly: it is refused with 0. In the
    // program's registry, values of the date-time unit are shown with the date-time
    // format of the program's format registry. Throws qel_XMemoryError when all 65,535
    // ids are taken.
    uint16_t AddUnit(const vl_SUnitRecord& record);
    // Adds the names to the name map for id, each unless empty or already taken (alias
    // names of the standard units file). Nothing for an id that is not registered.
    void AddUnitNames(uint16_t id, std::string_view singular, std::string_view plural);

    // One use more or less of id. Calls for 0 or for ids without an entry are ignored.
    // Releasing the last use of an automatic unit on which nothing else is built removes
    // it, and then its base the same way.
    void AddUnitRef(uint16_t id);
    void ReleaseUnitRef(uint16_t id);
    // The current use count (0 for an id without an entry).
    uint32_t GetUseCount(uint16_t id) const;

    // The record of id, or an empty record when id has no entry.
    const vl_SUnitRecord& GetUnitRecord(uint16_t id) const;
    bool IsValidUnitID(uint16_t id) const;
    // The id registered for exactly this identifier, 0 when none.
    uint16_t LookUpUnitID(std::string_view identifier) const;

    uint16_t GetRadianUnitID() const;   // "si:angle:rad"
    uint16_t GetSecondUnitID() const;   // "si:time:s"
    uint16_t GetDayUnitID() const;      // "calendar:time:day"
    uint16_t GetDateTimeUnitID() const; // "calendar:datetime:DateTime"
    bool IsDateTimeUnit(uint16_t id) const;
    bool IsNotDateTimeUnit(uint16_t id) const { return !IsDateTimeUnit(id); }

    // --- Reading unit text

    // Resolves a unit name or unit expression: value 1 with the unit when the whole text
    // is a known symbol or name; otherwise the text is normalised and read by the helper
    // (products, quotients, powers: "km/h" gives 1 with an automatic unit), or, without a
    // helper, looked up as a simple name. False with value 1 and unit 0 when no unit was
    // found (see vl_CUnitRegistryHelper::ParseUnitText for text that cannot begin an
    // expression). The caller takes a use of the unit if it keeps it.
    bool LookUpUnitName(std::string_view text, double& value, uint16_t& unit) const;
    // The symbol map (exact), then the name map (ignoring case, in the user's collation):
    // value 1 and the unit found, or value 1 and unit 0 with false.
    bool LookUpSimpleUnitName(std::string_view text, double& value, uint16_t& unit) const;
    // Turns each blank that stands between two operands (a name, a number or a closing
    // parenthesis on the left, a name, a number or an opening parenthesis on the right,
    // blanks in between skipped) into "*", so that "kg m / s^2" reads as kg*m / s^2. Of
    // a run of blanks only the first changes; blanks next to an operator stay.
    static void NormalizeUnitText(std::string& text);

    // --- Conversion

    // x from unit `from` into unit `to`: x itself when the units are equal or x is a NaN;
    // IncompatibleUnitsNaN when they have no common unit (a unit and no unit never have
    // one). Otherwise up the base chain of `from` to the common unit (x * factor + offset
    // at each step), then down to `to`.
    double ConvertValue(uint16_t from, uint16_t to, double x) const;
    // Converts x in place; false only when the result is IncompatibleUnitsNaN.
    bool ConvertValueInPlace(uint16_t from, uint16_t to, double& x) const;
    bool AreUnitsCompatible(uint16_t a, uint16_t b) const;
    // The first unit on a's base chain (a included) that lies on b's; 0 when either is 0
    // or the chains never meet.
    uint16_t FindCommonUnit(uint16_t a, uint16_t b) const;

    // --- Unit algebra

    // The unit of unitA^exponentA * unitB^exponentB (either unit may be 0) and the factor
    // by which a number computed from values in those units is multiplied to be in the
    // answered unit. 0 when the product has no unit (m/km gives 0 with factor 0.001).
    // Makes an automatic unit when no unit fits; answers are cached.
    uint16_t FindCompoundUnit(double exponentA, double exponentB, uint16_t unitA, uint16_t unitB,
                              double& factor);
    uint16_t FindCompoundUnit(const vl_SUnitProduct& product, double& factor);
    // The unit of a product of units, with the factor as for FindCompoundUnit. Like units
    // are combined first (km * m gives m^2 with factor 1000); a product no unit matches
    // gets an automatic unit built on the unit of its root dimensions (km/h on m/s).
    uint16_t FindUnitForProduct(const UnitProduct& product, double& factor);
    // The unit's dimension vector: {id: 1} for named units, the product an automatic unit
    // was made for, empty for 0 and for ids without an entry.
    const UnitProduct& GetDimensions(uint16_t id) const;

    // --- Units in streams

    vl_CUnitRegistryIOHelper* GetIOHelper() const;
    // Installs a stream helper for a scope and puts the previous one back at its end, also
    // when an exception leaves the scope. The helper must outlive the scope.
    class StIOHelper {
    public:
        StIOHelper(vl_CUnitRegistry registry, vl_CUnitRegistryIOHelper* helper);
        ~StIOHelper();
        StIOHelper(const StIOHelper&) = delete;
        StIOHelper& operator=(const StIOHelper&) = delete;

    private:
        SImpl* mImpl;
        vl_CUnitRegistryIOHelper* mPrevious;
    };
    // The stream number of id through the installed helper; id itself when no helper is
    // installed or it has no number for id.
    uint16_t MapUnitForWrite(uint16_t id) const;
    // The id of a stream number through the installed helper (0 when it does not know the
    // number); the number itself when no helper is installed.
    uint16_t MapUnitForRead(uint16_t number) const;
    // The units a document must carry: every unit in use with the units it is built from
    // (bases and dimension components), in creation order, so that each comes after the
    // units it refers to. May hold 0.
    void CollectUsedUnits(std::vector<uint16_t>& ids) const;
    // The units given (those that are registered) with the units they are built from, in
    // creation order, as CollectUsedUnits lists them. May hold 0.
    void CollectUnitsWithParts(const std::vector<uint16_t>& units, std::vector<uint16_t>& ids) const;
    // The unit table of the installed helper's units (numbers 1 to its count); without a
    // helper, an empty table. Throws qel_XOverflowError for a unit whose record does not
    // fit the table's 16-bit record size.
    int32_t GetUnitTableSize() const;
    void WriteUnitTable(qel_CWriteStream& stream) const;
    // Reads a unit table, adding its units (or finding them) and mapping each number to its
    // id in the installed helper (without one the records are read and dropped). Throws
    // qel_XFormatError for a count larger than the bytes left and qel_XUnderflowError when
    // the stream ends inside the table.
    void ReadUnitTable(qel_CReadStream& stream);

    bool operator==(const vl_CUnitRegistry& other) const { return mImpl == other.mImpl; }

private:
    explicit vl_CUnitRegistry(SImpl* impl) : mImpl(impl) {}
    SImpl* mImpl;
};
