// vl_CStdUnitRegistryHelper: the program's unit registry helper, which loads the standard
// units file and reads unit text.
#pragma once

#include "vl_CUnitRegistry.h"

#include <filesystem>
#include <istream>

// Loads the standard units from "Units.xml" when the registry is created, and reads unit
// text (typed after a number, named in a stream, typed for an attribute) as an expression
// of units: names and symbols joined by "*" and "/", powers with "^" and parentheses, such
// as "km/h", "kg*m / s^2" or "(m/s)^2"; a "/" with blanks on both sides divides by all
// that follows, as the symbols of products are written ("m / kg s"). Unit text is never
// run as a formula: no function can be called from it, whatever stream, paste or drag it
// came from.
//
// The application owns one helper for the whole run and installs it with
// vl_CUnitRegistryHelper::Install before the registry is first used. Main thread.
class vl_CStdUnitRegistryHelper : public vl_CUnitRegistryHelper {
public:
    // The largest units file read; a bigger file is not one of ours and is left unread.
    static constexpr std::uintmax_t kMaxFileSize = 4 * 1024 * 1024;
    // The deepest nesting of parentheses unit text may use.
    static constexpr int kMaxNesting = 32;

    // unitsFile: where the standard units are, normally StandardUnitsFile(data folder).
    explicit vl_CStdUnitRegistryHelper(std::filesystem::path unitsFile);
    // <data folder>/Helpers/Units.xml.
    static std::filesystem::path StandardUnitsFile(const std::filesystem::path& dataFolder);

    // Loads the units file; a missing, unreadable or oversized file adds nothing.
    void RegistryCreated(vl_CUnitRegistry registry) override;
    // Reads a unit expression (see the class comment). Text that is empty, begins with
    // anything but a letter, "(" or the degree sign, or holds a byte that unit text never
    // has, leaves value and unit unchanged. Text that does not read as known units, or
    // whose value is not finite or has no unit, sets value 1 and unit 0. Both give false.
    bool ParseUnitText(vl_CUnitRegistry registry, std::string_view text, double& value, uint16_t& unit) override;

    // Defines the units of every "unit" element of the stream, in order: a unit builds on
    // the units defined before it (a base not yet defined is left out); an identifier
    // already registered keeps its first definition, and the aliases of the repeated
    // element attach to it. A unit whose factor, divisor, offset or base power is not a
    // number (or whose factor comes out as 0 or infinite) is skipped and takes no id.
    static void LoadUnits(vl_CUnitRegistry registry, std::istream& stream);

private:
    std::filesystem::path mUnitsFile;
};
