// A test helper: a registry of its own with a few hand-made units.
#pragma once

#include "vl_CStdUnitRegistryHelper.h"
#include "vl_CUnitRegistry.h"

#include <string>

// kg is added first, so that it has the lowest id of the root units; the temperature
// scales chain degF on degC on K with offsets.
struct vl_SSampleUnits {
    vl_CUnitRegistry::StOwnedRegistry owned;
    vl_CUnitRegistry reg = owned.Get();
    uint16_t kg = Add("si:mass:kg", "kg", "kilogram", "kilograms", 0, 1);
    uint16_t m = Add("si:length:m", "m", "meter", "meters", 0, 1);
    uint16_t s = Add("si:time:s", "s", "second", "seconds", 0, 1);
    uint16_t km = Add("si:length:km", "km", "kilometer", "kilometers", m, 1000);
    uint16_t cm = Add("si:length:cm", "cm", "centimeter", "centimeters", m, 0.01);
    uint16_t min = Add("si:time:min", "min", "minute", "minutes", s, 60);
    uint16_t h = Add("si:time:h", "h", "hour", "hours", s, 3600);
    uint16_t kelvin = Add("si:temperature:K", "K", "kelvin", "kelvins", 0, 1);
    uint16_t degC = Add("si:temperature:degC", "°C", "degree Celsius", "degrees Celsius", kelvin, 1, 273.15);
    uint16_t degF = Add("us:temperature:degF", "°F", "degree Fahrenheit", "degrees Fahrenheit", degC, 5.0 / 9,
                        -160.0 / 9);

    uint16_t Add(const char* identifier, const char* symbol, const char* singular, const char* plural,
                 uint16_t base, double factor, double offset = 0, uint16_t flags = 0)
    {
        vl_SUnitRecord record{identifier, symbol, singular, plural, base, factor, offset, flags};
        return reg.AddUnit(record);
    }
};

// The program's registry, filled from the standard units file. Value cells and properties
// use the program's registry, so every test that needs it comes through here. Other test
// helpers install units helpers of their own into the same process (the formula tests'
// few hand-made units), so each call puts the standard helper back, and the first one
// also loads the standard units into a registry an earlier test made (a unit already
// defined keeps its definition): the outcome does not hang on the order of tests.
inline vl_CUnitRegistry vl_ProgramRegistryWithStandardUnits()
{
    static vl_CStdUnitRegistryHelper helper(vl_CStdUnitRegistryHelper::StandardUnitsFile(QUARLO_RESOURCE_DIR));
    vl_CUnitRegistryHelper::Install(&helper);
    static const bool loaded = (helper.RegistryCreated(vl_CUnitRegistry::Instance()), true);
    (void)loaded;
    return vl_CUnitRegistry::Instance();
}
