// vl_UAttributeProperties: the unit of an attribute (or any owner of a property list) and
// the flag that forbids typing units.
#pragma once

#include "qel_CProperty.h"
#include "qel_CPropertyList.h"
#include "vl_CDataElement.h"

#include <cstdint>

// The layer of a unit property: exactly one unit reference, its number in the document's
// unit table while one is active, else the unit's symbol (read back through the unit
// registry's name lookup, taking the unit only when the text reads as exactly 1 of it).
struct vl_SUnitPropTraits {
    // The number 0 with no unit.
    static vl_CDataElement Default();
    static int32_t GetSize(const vl_CDataElement& value) { return value.GetUnitStreamSize(); }
    static void Write(qel_CWriteStream& stream, const vl_CDataElement& value) { value.WriteUnit(stream); }
    static void Read(qel_CReadStream& stream, vl_CDataElement& value) { value.ReadUnit(stream); }
};

// The value of a unit property: a value cell holding the number 0 with the unit; the cell
// holds one use of the unit for as long as the property lives.
using CUnitPropertyValue = vl_CDataElement;
// 'Unit': an owner's unit of measure.
using vl_CUnitProperty = qel_LProperty<CUnitPropertyValue, qel_FourChar("Unit"), vl_SUnitPropTraits>;

namespace vl_UAttributeProperties {

inline constexpr qel_FourCC kUnitKey = qel_FourChar("Unit");
// Stored as a 'BolF' flag: when true, text typed for values must not carry a unit.
inline constexpr qel_FourCC kNoUnitsKey = qel_FourChar("NoUt");

// The unit of the list's 'Unit' property; 0 when it has none.
uint16_t GetUnit(const qel_CPropertyList& list);
// Stores a new 'Unit' property holding id (0 included), replacing an older one.
void SetUnit(qel_CPropertyList& list, uint16_t id);
// Whether the list holds a 'Unit' property.
bool HasUnit(const qel_CPropertyList& list);
// The 'NoUt' flag; false when absent.
bool GetNoUnits(const qel_CPropertyList& list);
// Stores a new 'NoUt' property.
void SetNoUnits(qel_CPropertyList& list, bool noUnits);

// Registers the unit property's class node and its creator with the property archiver.
// Part of the engine's start-up registration; calling it again changes nothing.
void RegisterPropertyTypes();

} // namespace vl_UAttributeProperties
