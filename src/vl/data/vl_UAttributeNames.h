// vl_UAttributeNames: the rules attribute names follow, the checks made when users name an
// attribute, and the repair of names in an attribute list just read.
#pragma once

#include "qel_CString.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <string>

class vl_CAttributeList;
class vl_CAttributeReference;
class vl_MAttributeOwner;

// Where the name checks show their alerts: the window layer puts up the text resource of
// that id as a note or a stop alert; tests record the ids.
class vl_MNameAlerts {
public:
    virtual ~vl_MNameAlerts() = default;
    virtual void ShowNoteAlert(int32_t textID) = 0;
    virtual void ShowStopAlert(int32_t textID) = 0;
};

// Attribute names are identifiers: formulas name attributes by them. Texts are UTF-8 and
// every length is in characters. Main thread (comparisons use the user's collation).
namespace vl_UAttributeNames {

// The text resources of the alerts.
constexpr int32_t kNotUniqueAlert = 21508;       // "Attribute names must be unique..."
constexpr int32_t kDiacriticsAlert = 21509;      // "...differ by more than accents..." (stop)
constexpr int32_t kIllegalNameAlert = 21525;     // "Attribute names begin with a letter..."
constexpr int32_t kCharsRemovedAlert = vl_UResourceIDs::kInvalidNameText;    // "...Invalid characters have been removed."
constexpr int32_t kNameTooLongAlert = 21527;     // "...must be less than 64 characters..."

// The longest name, in characters.
constexpr int32_t kMaxNameLength = 63;

// A letter (the text utilities' letter test: ASCII and the accented Latin letters) or "_".
bool IsIdentifierStartChar(char32_t c);
// IsIdentifierStartChar or a digit 0 to 9.
bool IsIdentifierChar(char32_t c);
// 1 to 63 characters, a start character first and identifier characters after it.
bool IsLegalIdentifier(const std::string& name);
// Trims white space, then keeps characters in order until the result holds 63: a space
// becomes "_" unless the result so far ends in "_" (then it is dropped); the first
// character must be a start character and every later one an identifier character, others
// are dropped. True when the result is not empty.
bool MakeLegalIdentifier(std::string& name);
// A name that is always legal: trimmed, "_" in front of a leading digit, then
// MakeLegalIdentifier; "_" when nothing is left.
void MakeLegalName(std::string& name);

// Makes the name legal and tells the user what changed: alert 21525 and false when nothing
// legal is left; alert 21527 when it was cut to 63 characters, 21526 when characters were
// removed otherwise (trimming does not count). The name holds the result.
bool ValidateNameText(std::string& name, vl_MNameAlerts& alerts);
// ValidateNameText, then, when the owner has attributes: alert 21508 and false when another
// attribute than the one of renamed (a null reference for a new attribute) has the name in
// the user's collation ignoring case; the stop alert 21509 and false when another one's
// name differs from it only by accents or other diacritics. owner may be null.
bool ValidateNewAttributeName(const vl_MAttributeOwner* owner, const vl_CAttributeReference& renamed,
                              std::string& name, vl_MNameAlerts& alerts);
// Whether the two names are the same text once accents and other diacritics on Latin
// letters are ignored (Height and Heíght are); case counts.
bool IsSameIgnoringDiacritics(const std::string& a, const std::string& b);

// The repair after a list is read, in list order: each name made legal (MakeLegalName),
// then unique in the user's collation ignoring case. An attribute flagged 0x02 keeps its
// name against an ordinary attribute, whichever comes first (the ordinary one is renamed);
// ordinary attributes yield to earlier ones; renaming appends "_2", "_3", ...
// (IncrementNameSuffix). Two flagged attributes of one name both keep it. The cost grows
// about as n log n for n attributes, also when every name collides.
void MakeNamesUnique(vl_CAttributeList& list);

} // namespace vl_UAttributeNames
