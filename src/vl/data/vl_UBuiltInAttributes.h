// vl_UBuiltInAttributes: the kinds of attribute the program itself makes (the comment of a
// collection, the display parts of case icons), with their fixed internal names.
#pragma once

#include "qel_CString.h"

#include <cstdint>

class vl_CAttribute;
class vl_CAttributeList;
class vl_CAttributeReference;

// A built-in attribute carries two names: a display name the user sees (an item of string
// list 519, which a translation may change) and a fixed internal name under which files and
// the program find it. Main thread (display names come from the application's resources).
namespace vl_UBuiltInAttributes {

enum EKind : int32_t {
    kComment = 0,
    kDisplay = 1,
    kOrigin = 2,
    kPicture = 3,
    kCaption = 4,
    kX = 5,
    kY = 6,
    kImage = 7,
    kWidth = 8,
    kHeight = 9,
    kCaptionText = 10,
};
constexpr int32_t kKindCount = 11;
// The string list of the display names, item i for kind i.
constexpr int16_t kDisplayNamesList = 519;

// The fixed internal name of the kind; empty for an index outside the table.
const qel_CString& GetBuiltInInternalName(int32_t kind);
// The item of string list 519 that holds the kind's display name: the kind itself.
int32_t GetBuiltInDisplayName(int32_t kind);
// The kind whose internal name equals the name byte for byte; -1 when none does (display
// names are not internal names: "_Display" is -1, "Display" is 1).
int32_t BuiltInIndexOf(const qel_CString& name);
// Gives the attribute the kind's display name and internal name. Throws std::out_of_range
// for an index outside the table.
void SetBuiltInNames(int32_t kind, vl_CAttribute& attribute);
// The standard attribute of the list's tree whose lookup name is the kind's internal name,
// so that a user's attribute of the same name is never taken for it.
bool FindBuiltInAttribute(const vl_CAttributeList& list, int32_t kind, vl_CAttributeReference& out);
// After a document or collection is read: every standard attribute of the list's tree whose
// lookup name is a built-in internal name (byte for byte, so "Width" is not "width") gets
// that kind's current display name and internal name. An older document that named its
// display attribute "Display" then shows it as this program names it and is still found
// by its internal name. Attributes that are not standard keep their names.
void AssignBuiltInNames(const vl_CAttributeList& list);

} // namespace vl_UBuiltInAttributes
