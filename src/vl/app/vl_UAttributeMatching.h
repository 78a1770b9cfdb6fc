// vl_UAttributeMatching: how collected values find their attributes in the collection that
// gathers them (measures collected from a source, sensor values recorded case by case).
#pragma once

#include "vl_CAttributeReference.h"
#include "vl_CDataElement.h"

#include <vector>

class vl_CAttributeIterator;
class vl_CCollection;

// Attributes are matched by lookup name (the internal name when set, else the display
// name) and, failing that, by display name in the user's collation ignoring case. Main
// thread only.
namespace vl_UAttributeMatching {

// For every plain source attribute, in the source's order (attributes with
// sub-attributes and built-in ones are passed over): its matched target attribute
// (MatchOneAttribute), or a new one with the source's display name that takes the
// source's lookup name as its internal name. Appends the pairs: targets[i] receives
// sources[i].
void MatchAttributes(vl_CCollection& target, vl_CAttributeIterator& source,
                     std::vector<vl_CAttributeReference>& targets, std::vector<vl_CAttributeReference>& sources);

// Finds the target attribute for the source: first one whose lookup name equals the
// source's, sub-attributes included; it is renamed to the source's display name when its
// own differs (another top-level attribute of that display name is removed first) and
// takes the source's lookup name as internal name. Otherwise a top-level attribute named
// as the source takes that internal name. False, out untouched, when neither exists.
bool MatchOneAttribute(const vl_CAttributeReference& source, vl_CCollection& target,
                       vl_CAttributeIterator& targetAttributes, vl_CAttributeReference& out);

// Inside one change batch of the target: with addCase, a new last case; then for each
// pair the source attribute's current value (a thing attribute's; empty for any other
// attribute) becomes the value of the target's last case. Nothing is set in a target
// without cases. Pairs beyond the shorter list are ignored.
void RecordValues(vl_CCollection& target, const std::vector<vl_CAttributeReference>& targets,
                  const std::vector<vl_CAttributeReference>& sources, bool addCase);
// RecordValues with the values given (value i for target i) in place of the sources'.
void RecordGivenValues(vl_CCollection& target, const std::vector<vl_CAttributeReference>& targets,
                       const std::vector<vl_CDataElement>& values, bool addCase);
// Many cases at once, as that many RecordGivenValues with the flag set leave the target:
// cases new cases at the end, case k holding values[k * w + i] for target i, where w =
// values.size() / cases. Receivers hear the cases once, 'Ccin' (first, cases), inside one
// change batch, in place of a 'Ccin' and a 'Ccvl' per value; nobody else reads the target
// in between. Where a value would give a target attribute without unit its unit (which
// announces 'Tarc'), the cases are recorded one by one instead. Nothing for cases <= 0.
void RecordGivenCases(vl_CCollection& target, const std::vector<vl_CAttributeReference>& targets,
                      const std::vector<vl_CDataElement>& values, int32_t cases);

} // namespace vl_UAttributeMatching
