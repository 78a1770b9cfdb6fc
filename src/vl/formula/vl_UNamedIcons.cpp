// vl_UNamedIcons: the table of named icons.
#include "vl_UNamedIcons.h"

#include "vl_CDataElement.h"
#include "vl_CExtPtrHandlerRegistry.h"

#include "qel_CIcon.h"
#include "qel_Exceptions.h"
#include "qel_UStringLists.h"
#include "qel_UTextUtilities.h"

#include <memory>

namespace vl_UNamedIcons {

namespace {

// Ties each icon's internal name to an id and a display text in a constant table, and answers
// lookups by name or by id with a scan from the top. Making an icon value is a separate step: it
// takes an id without checking it against the table, loads the art, falls back to the default icon
// and hands the loaded object to the cell. Display names are fetched from the string list at each
// use; nothing is kept between calls.
struct SNamedIcon {
    const char* internalName;
    int32_t id;
    int32_t displayItem; // item of string list 1280 (item 57 names no icon)
};

// The first matching row wins, so a repeated name or id would hide the later row. A row's position
// is not its display item: lockClosedIcon is row 57 counted from 0 but has item 58, because item
// 57 is skipped.
constexpr SNamedIcon kIcons[] = {
    {"goldBallIcon", 128, 0},
    {"openBoxIcon", 257, 1},
    {"leftArrowIcon", 302, 2},
    {"rightArrowIcon", 299, 3},
    {"man1Icon", 319, 4},
    {"woman1Icon", 318, 5},
    {"mortarboardIcon", 320, 6},
    {"blackSquareIcon", 321, 7},
    {"blackCircleIcon", 322, 8},
    {"machineIcon", 262, 9},
    {"ballIcon", 323, 10},
    {"birdIcon", 324, 11},
    {"car1Icon", 325, 12},
    {"car2Icon", 326, 13},
    {"catIcon", 327, 14},
    {"cornIcon", 328, 15},
    {"dogIcon", 329, 16},
    {"earthIcon", 330, 17},
    {"frogIcon", 331, 18},
    {"houseIcon", 332, 19},
    {"fenceIcon", 333, 20},
    {"housesIcon", 334, 21},
    {"landIcon", 335, 22},
    {"man2Icon", 336, 23},
    {"man3Icon", 337, 24},
    {"man4Icon", 338, 25},
    {"mountainIcon", 339, 26},
    {"pieIcon", 340, 27},
    {"rabbitIcon", 341, 28},
    {"saturnIcon", 342, 29},
    {"skylineIcon", 343, 30},
    {"woman2Icon", 344, 31},
    {"woman3Icon", 345, 32},
    {"woman4Icon", 346, 33},
    {"graySquareIcon", 347, 34},
    {"grayCircleIcon", 348, 35},
    {"blueSquareIcon", 349, 36},
    {"blueCircleIcon", 350, 37},
    {"greenSquareIcon", 351, 38},
    {"greenCircleIcon", 352, 39},
    {"yellowSquareIcon", 353, 40},
    {"yellowCircleIcon", 354, 41},
    {"purpleSquareIcon", 355, 42},
    {"purpleCircleIcon", 356, 43},
    {"redSquareIcon", 357, 44},
    {"redCircleIcon", 358, 45},
    {"die1Icon", 359, 46},
    {"die2Icon", 360, 47},
    {"die3Icon", 361, 48},
    {"die4Icon", 362, 49},
    {"die5Icon", 363, 50},
    {"die6Icon", 364, 51},
    {"coinHeadsIcon", 365, 52},
    {"coinTailsIcon", 366, 53},
    {"sunIcon", 367, 54},
    {"cloudsIcon", 368, 55},
    {"rainIcon", 369, 56},
    {"lockClosedIcon", 373, 58},
    {"lockOpenIcon", 374, 59},
    {"linkClosedIcon", 379, 60},
    {"linkOpenIcon", 380, 61},
    {"plugIcon", 769, 62},
    {"PlanetMercuryIcon", 392, 63},
    {"PlanetVenusIcon", 386, 64},
    {"PlanetEarthIcon", 387, 65},
    {"PlanetMarsIcon", 388, 66},
    {"PlanetJupiterIcon", 384, 67},
    {"PlanetSaturnIcon", 385, 68},
    {"PlanetUranusIcon", 389, 69},
    {"PlanetNeptuneIcon", 390, 70},
    {"PlanetPlutoIcon", 391, 71},
};

// The default icon, and the one whose resource differs from its id.
constexpr int32_t kDefaultIcon = 128;
constexpr int32_t kDefaultIconResource = 381;

qel_CString DisplayName(const SNamedIcon& icon)
{
    qel_CString name = qel_CStringListItem(kDisplayNamesList, icon.displayItem).GetString();
    // Listing and searching both take their names from here, so an icon without list text is found
    // under the same name it is listed by.
    return name.empty() ? qel_CString(icon.internalName) : name;
}

std::unique_ptr<qel_CIcon> LoadIcon(int32_t id)
{
    // Id 128 loads resource 381; any other id is its own resource number, as 359 for die1Icon.
    const int32_t resource = id == kDefaultIcon ? kDefaultIconResource : id;
    // Only a platform error becomes null, which lets MakeIconValue try the default icon; other
    // exceptions pass on.
    try {
        return std::make_unique<qel_CIcon>(resource, kIconSizeStandard, true);
    } catch (const qel_XPlatformError&) {
        return nullptr;
    }
}

} // namespace

bool FindIconByName(std::string_view name, bool internal, int32_t& id)
{
    for (const SNamedIcon& icon : kIcons) {
        // The display branch builds a name for each row it tests, so an unsuccessful search goes
        // through the string list for the whole table.
        const bool matches = internal ? name == icon.internalName
                                      : qel_UTextUtilities::StringEqualNoCase(name, DisplayName(icon));
        if (matches) {
            id = icon.id;
            return true;
        }
    }
    return false;
}

std::vector<qel_CString> GetDisplayNames()
{
    std::vector<qel_CString> names;
    for (const SNamedIcon& icon : kIcons)
        names.push_back(DisplayName(icon));
    return names;
}

qel_CString GetIconName(int32_t id, bool internal)
{
    for (const SNamedIcon& icon : kIcons)
        if (icon.id == id)
            return internal ? qel_CString(icon.internalName) : DisplayName(icon);
    return qel_CString();
}

bool MakeIconValue(int32_t id, vl_CDataElement& value)
{
    // Cleared first, so that each failing return below leaves the cell empty.
    value.Clear();
    // Asked before loading, so no icon is made that the cell could not be given.
    if (!vl_CExtPtrHandlerRegistry::Get().IsRegistered(kIconHandlerCode))
        return false;
    std::unique_ptr<qel_CIcon> icon = LoadIcon(id);
    // When the default icon itself failed, a second attempt at the same resource is skipped.
    if (!icon && id != kDefaultIcon)
        icon = LoadIcon(kDefaultIcon);
    if (!icon)
        return false;
    // Ownership leaves the unique_ptr here; without release() the icon would be deleted on return
    // while the cell still referred to it.
    value.SetExternalObject(vl_SExternalObjectRef(kIconHandlerCode, icon.release()));
    return true;
}

} // namespace vl_UNamedIcons
