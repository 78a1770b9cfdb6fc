/*
 * Keeps an owner's unit and its no-units flag as properties in its list. Each setter builds a
 * fresh property and hands it to the list, and the getters fall back to a default.
 */
#include "vl_UAttributeProperties.h"

#include "qel_UClassRegistry.h"

#include <memory>

vl_CDataElement vl_SUnitPropTraits::Default()
{
    vl_CDataElement zero;
    zero.SetRealNoUnit(0.0);
    return zero;
}

uint16_t vl_UAttributeProperties::GetUnit(const qel_CPropertyList& list)
{
    // The cast gives null for a missing property and also for one of another type under this key,
    // so both read as 0.
    const auto* property = dynamic_cast<const vl_CUnitProperty*>(list.FindProperty(kUnitKey));
    return property ? property->GetValue().GetUnit() : 0;
}

void vl_UAttributeProperties::SetUnit(qel_CPropertyList& list, uint16_t id)
{
    CUnitPropertyValue value = vl_SUnitPropTraits::Default();
    value.SetUnit(id);
    std::unique_ptr<qel_CProperty> property = std::make_unique<vl_CUnitProperty>(std::move(value));
    list.AdoptProperty(kUnitKey, property);
}

// Stays true after SetUnit with 0, which GetUnit alone can't tell from having no property.
bool vl_UAttributeProperties::HasUnit(const qel_CPropertyList& list) { return list.HasProperty(kUnitKey); }

bool vl_UAttributeProperties::GetNoUnits(const qel_CPropertyList& list)
{
    return list.GetPropertyValue<qel_CBoolFalseProperty>(kNoUnitsKey);
}

void vl_UAttributeProperties::SetNoUnits(qel_CPropertyList& list, bool noUnits)
{
    std::unique_ptr<qel_CProperty> property = std::make_unique<qel_CBoolFalseProperty>(noUnits);
    list.AdoptProperty(kNoUnitsKey, property);
}

void vl_UAttributeProperties::RegisterPropertyTypes()
{
    qel_UClassRegistry::RegisterClassNode(vl_CUnitProperty::ClassNode());
    qel_CPropertyArchiver::Instance().Register(vl_CUnitProperty::kClassID, &vl_CUnitProperty::Create);
}
