// quarlo_resgen: compiles the readable resource sources (string lists, text resources and
// menus) into a C++ file whose one registration routine installs them as the application's
// resources. Runs at build time; see resources/README.md for the source format.
//
//   quarlo_resgen --output FILE.cpp --function NAME [--strings FILE...] [--texts FILE...]
//                 [--menus FILE...]
//
// Each input's name, without ".txt", is its id. Errors name the file and line and make the
// tool exit with 1 without writing the output.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Carries a message that already names its place. It derives from std::runtime_error, so main's
// single handler prints it the same way as errors thrown by the standard library.
class XSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds "file:line: what", or "file: what" when line is 0, which stands for the file as a whole.
// It throws and does not return, so callers go on after a check as if the checked condition held.
[[noreturn]] void Fail(const fs::path& file, size_t line, const std::string& what)
{
    std::ostringstream message;
    message << file.string();
    if (line > 0)
        message << ':' << line;
    message << ": " << what;
    throw XSourceError(message.str());
}

std::string ReadFile(const fs::path& file)
{
    // Binary mode keeps line breaks as they are stored. SplitLines handles every kind itself, and
    // a text resource goes into the output with its own breaks.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        Fail(file, 0, "cannot be read");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        Fail(file, 0, "cannot be read");
    // An editor's byte-order mark is not part of any text.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    return bytes;
}

// The position of the first byte that does not belong to a well-formed UTF-8 sequence
// (no overlong forms, no surrogates, nothing above U+10FFFF), or npos.
size_t FindInvalidUtf8(std::string_view text)
{
    size_t i = 0;
    // At the top of the loop i stands on the first byte of a sequence, and everything before it is
    // well formed. For E2 82 AC, extra is 2 and code starts as 2, becomes 0x82 after the second
    // byte and 0x20AC after the third.
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t low = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // The leads C0 and C1 are left out because they could begin only overlong forms, and
            // leads above F4 because they would pass U+10FFFF.
            extra = 1, low = 0x80, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, low = 0x800, code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, low = 0x10000, code = lead & 0x07;
        } else {
            return i;
        }
        // A sequence takes extra + 1 bytes, so at least that many must remain. This check must
        // precede the loop below, which reads text[i + extra].
        if (text.size() - i <= extra)
            return i;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (next & 0x3F);
        }
        // low is the smallest code that needs this many bytes: E0 80 80 decodes to 0, below 0x800,
        // and is refused as overlong. ED A0 80 decodes to 0xD800 and is refused as a surrogate.
        if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return std::string_view::npos;
}

// The id of a source file: its name without ".txt", a decimal number written without
// leading zeros, within [lowest, highest].
int64_t IdOf(const fs::path& file, int64_t lowest, int64_t highest, const char* what)
{
    const std::string stem = file.stem().string();
    const std::string digits = stem.starts_with('-') ? stem.substr(1) : stem;
    // Each id has just one accepted spelling: "128" and "-5" pass, while "007", "-0" and "+5" do
    // not. The limit of ten digits keeps the value well inside 64 bits, so std::stoll below can
    // neither overflow nor meet a stray character.
    const bool canonical = !digits.empty() && digits.size() <= 10 &&
                           digits.find_first_not_of("0123456789") == std::string::npos &&
                           (digits == "0" || digits[0] != '0') && stem != "-0";
    if (file.extension() != ".txt" || !canonical)
        Fail(file, 0, std::string("the file name must be the ") + what + " and \".txt\"");
    const int64_t id = std::stoll(stem);
    if (id < lowest || id > highest)
        Fail(file, 0, std::string("the ") + what + " must lie between " + std::to_string(lowest) +
                          " and " + std::to_string(highest));
    return id;
}

// Splits at LF, CRLF or a lone CR; a line break at the very end starts no further line.
std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            // Steps over the LF of a CRLF pair, which would otherwise count as a second break and
            // add an empty line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is cleared before the next line
            // is gathered.
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    // "a\n" gives one line and "a\n\n" gives two, the second empty. An empty file gives none.
    // Blank lines inside a string list therefore count as empty items and hold their place in the
    // numbering.
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

// True when the item ends in exactly two backslashes with some other character before them. Two
// backslashes alone, or three at the end, do not count. ParseItem relies on this to tell an
// intended continuation from an accidental one.
bool ReaderContinues(const std::string& item)
{
    const size_t n = item.size();
    return n >= 3 && item[n - 1] == '\\' && item[n - 2] == '\\' && item[n - 3] != '\\';
}

// One line of a string-list source: \n, \t and \\ are escapes; a single backslash ending
// the line continues the item on the next line (the item gets the two trailing
// backslashes that tell the reader so).
std::string ParseItem(const fs::path& file, size_t lineNumber, const std::string& line, bool isLast)
{
    // The position found counts from 0, the one in the message from 1.
    if (const size_t bad = FindInvalidUtf8(line); bad != std::string::npos)
        Fail(file, lineNumber, "not valid UTF-8 at byte " + std::to_string(bad + 1) + " of the line");
    if (line.find('\0') != std::string::npos)
        Fail(file, lineNumber, "an item cannot hold a zero byte");
    std::string item;
    bool continued = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            item.push_back(line[i]);
            continue;
        }
        // A backslash with nothing after it is the continuation mark. Testing for it first also
        // guarantees that the switch below has a byte to read when it advances i.
        if (i + 1 == line.size()) {
            continued = true;
            break;
        }
        switch (const char escaped = line[++i]) {
        case 'n': item.push_back('\n'); break;
        case 't': item.push_back('\t'); break;
        case '\\': item.push_back('\\'); break;
        default: Fail(file, lineNumber, std::string("unknown escape \\") + escaped + " (use \\n, \\t or \\\\)");
        }
    }
    if (continued) {
        if (isLast)
            Fail(file, lineNumber, "the last item cannot be continued");
        // Both cases would yield an item that ReaderContinues does not recognise: no text gives
        // two backslashes alone, and text ending in a backslash gives three in a row.
        if (item.empty() || item.back() == '\\')
            Fail(file, lineNumber, "a continued item needs text before the final backslash, and that "
                                   "text cannot end in a backslash");
        item += "\\\\";
    } else if (ReaderContinues(item)) {
        Fail(file, lineNumber, "an item ending in two backslashes continues into the next one; "
                               "end the line with a single backslash to continue");
    }
    return item;
}

// A C++ string literal of the bytes, split into pieces of about 96 source characters.
std::string Literal(std::string_view bytes)
{
    std::string out = "\"";
    size_t width = 0;
    for (const char c : bytes) {
        // The break falls between whole pieces, so an escape is not cut in two. Adjacent literals
        // are joined again when the generated file is compiled. Since the test comes before a
        // piece of up to four characters is added, a line can reach 99.
        if (width >= 96) {
            out += "\"\n        \"";
            width = 0;
        }
        const auto u = static_cast<unsigned char>(c);
        // The longest piece is an octal escape of four characters plus the terminating zero.
        char piece[8];
        if (c == '"' || c == '\\') {
            // Quote and backslash would end the literal or start an escape. The question mark is
            // kept out of the next branch and written in octal, so no two of them can form a
            // trigraph.
            std::snprintf(piece, sizeof piece, "\\%c", c);
        } else if (u >= 0x20 && u < 0x7F && c != '?') {
            std::snprintf(piece, sizeof piece, "%c", c);
        } else {
            // Three octal digits always end the escape, whatever follows.
            std::snprintf(piece, sizeof piece, "\\%03o", u);
        }
        out += piece;
        width += std::char_traits<char>::length(piece);
    }
    return out + "\"";
}

// The length is written out because a text resource may hold zero bytes, at which a string_view
// made from the bare literal would stop. It counts the original bytes, not the longer escaped
// form.
std::string View(std::string_view bytes)
{
    return "std::string_view(" + Literal(bytes) + ", " + std::to_string(bytes.size()) + ")";
}

// One line of a menu source. A separator leaves everything but separator and line at the defaults.
struct SMenuItem {
    int64_t command = 0;
    std::string text;
    bool separator = false;
    uint16_t modifiers = 0;
    // A shortcut sets either keyCode, for a named key, or character, for a printable one, and the
    // other stays 0. Both are 0 when the item has no shortcut.
    uint8_t keyCode = 0;
    uint32_t character = 0;
    // 0 means no submenu, which is unambiguous because menu ids start at 1.
    int64_t submenu = 0;
    // Kept for the messages of CheckSubmenus, which runs long after the line was parsed. It does
    // not reach the generated code.
    size_t line = 0;
};

// The path serves error messages and the comment above the menu's generated table.
struct SMenu {
    fs::path file;
    std::string title;
    std::vector<SMenuItem> items;
};

// Everything read so far, keyed by id and kept with its source path so that a duplicate can name
// the earlier file. The maps are ordered, so the generated tables come out by ascending id
// whatever the order of the arguments.
struct SSources {
    std::map<int64_t, std::pair<fs::path, std::vector<std::string>>> lists;
    std::map<int64_t, std::pair<fs::path, std::string>> texts;
    std::map<int64_t, SMenu> menus;
};

void AddList(SSources& sources, const fs::path& file)
{
    const int64_t id = IdOf(file, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(),
                            "string list id");
    // Two files of the same name in different folders have the same id. Without this check the
    // later one would silently replace the earlier.
    if (const auto twin = sources.lists.find(id); twin != sources.lists.end())
        Fail(file, 0, "the list id " + std::to_string(id) + " is also " + twin->second.first.string());
    const std::vector<std::string> lines = SplitLines(ReadFile(file));
    std::vector<std::string> items;
    // Every line becomes an item, blank ones included, and there are no comment lines in this
    // format. The last argument tells ParseItem that no line follows to continue onto.
    for (size_t i = 0; i < lines.size(); ++i)
        items.push_back(ParseItem(file, i + 1, lines[i], i + 1 == lines.size()));
    sources.lists[id] = {file, std::move(items)};
}

// The file is one text, stored whole with its line breaks and without escapes. Errors therefore
// give a byte position in the file, counted after any byte-order mark has been dropped.
void AddText(SSources& sources, const fs::path& file)
{
    const int64_t id = IdOf(file, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                            "text resource id");
    if (const auto twin = sources.texts.find(id); twin != sources.texts.end())
        Fail(file, 0, "the text id " + std::to_string(id) + " is also " + twin->second.first.string());
    std::string bytes = ReadFile(file);
    if (const size_t bad = FindInvalidUtf8(bytes); bad != std::string::npos)
        Fail(file, 0, "not valid UTF-8 at byte " + std::to_string(bad + 1));
    sources.texts[id] = {file, std::move(bytes)};
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    // Some character other than a blank exists here, so find_last_not_of finds a position at or
    // after first.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty fields are kept, so n bars always give n + 1 fields: "item | 5 | Cut | | 12" gives five,
// with the shortcut empty. A bar has no escape and cannot be part of a menu text.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t bar = line.find('|', start);
        fields.push_back(Trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos)
            return fields;
        start = bar + 1;
    }
}

// Accepts unsigned decimal digits, here with leading zeros allowed, unlike in a file name. The
// limit of ten digits keeps std::stoll from overflowing before the range is checked.
int64_t ParseNumber(const fs::path& file, size_t line, const std::string& field, int64_t lowest, int64_t highest,
                    const char* what)
{
    const bool digits = !field.empty() && field.size() <= 10 &&
                        field.find_first_not_of("0123456789") == std::string::npos;
    const int64_t value = digits ? std::stoll(field) : -1;
    if (!digits || value < lowest || value > highest)
        Fail(file, line, std::string("the ") + what + " must be a number from " + std::to_string(lowest) + " to " +
                             std::to_string(highest) + ", not \"" + field + "\"");
    return value;
}

// "Ctrl+Shift+Z": modifiers joined by '+', then one key: a printable ASCII character or
// the name of a key. The command key (Ctrl) is required, since shortcuts are menu keys,
// except for "Delete" alone: the key that deletes a selection, offered to the menus once
// the window's target has left it.
void ParseShortcut(const fs::path& file, size_t line, const std::string& field, SMenuItem& item)
{
    // The framework's modifier bits and key codes.
    static const std::map<std::string, uint16_t> kModifiers = {
        {"Ctrl", 0x0100}, {"Shift", 0x0200}, {"Alt", 0x0800}, {"Meta", 0x1000}};
    static const std::map<std::string, uint8_t> kKeys = {
        {"Return", 36}, {"Enter", 76}, {"Tab", 48}, {"Space", 49}, {"Backspace", 51}, {"Escape", 53},
        {"Delete", 0x75}, {"Home", 0x73}, {"End", 0x77}, {"PageUp", 0x74}, {"PageDown", 0x79},
        {"Left", 123}, {"Right", 124}, {"Down", 125}, {"Up", 126}};
    // Splits at each '+', so "Ctrl+Shift+Z" gives Ctrl, Shift and Z, and the last part is the key.
    // Blanks around the '+' are not trimmed: "Ctrl + Z" fails because "Ctrl " is no known
    // modifier.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t plus = field.find('+', start);
        parts.push_back(field.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    const std::string key = parts.back();
    parts.pop_back();
    for (const std::string& part : parts) {
        const auto modifier = kModifiers.find(part);
        if (modifier == kModifiers.end())
            Fail(file, line, "unknown modifier \"" + part + "\" in the shortcut (use Ctrl, Shift, Alt, Meta)");
        // The bits are joined, so Ctrl+Shift gives 0x0300 and a repeated modifier changes nothing.
        item.modifiers |= modifier->second;
    }
    // Modifiers must be gathered before this test. Shift+Delete is refused, since the exception
    // holds only for Delete with no modifier at all.
    if ((item.modifiers & 0x0100) == 0 && !(item.modifiers == 0 && key == "Delete"))
        Fail(file, line, "a shortcut needs Ctrl (only Delete stands alone)");
    // The plus key needs a name because '+' separates the parts: "Ctrl++" would leave an empty
    // part that is looked up as a modifier.
    if (key == "Plus") {
        item.character = '+';
    } else if (const auto named = kKeys.find(key); named != kKeys.end()) {
        item.keyCode = named->second;
    } else if (key.size() == 1 && key[0] > ' ' && key[0] < 0x7F) {
        const char c = key[0];
        // Letters are stored in lower case, so Ctrl+Z and Ctrl+z both give 'z'. A capital does not
        // imply Shift, which has to be named.
        item.character = static_cast<uint32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    } else {
        Fail(file, line, "unknown key \"" + key + "\" in the shortcut");
    }
}

void AddMenu(SSources& sources, const fs::path& file)
{
    // Ids start at 1 because 0 in SMenuItem::submenu means that there is none.
    const int64_t id = IdOf(file, 1, std::numeric_limits<int16_t>::max(), "menu id");
    if (const auto twin = sources.menus.find(id); twin != sources.menus.end())
        Fail(file, 0, "the menu id " + std::to_string(id) + " is also " + twin->second.file.string());
    SMenu menu;
    menu.file = file;
    bool titled = false;
    const std::vector<std::string> lines = SplitLines(ReadFile(file));
    for (size_t i = 0; i < lines.size(); ++i) {
        // Skipped lines are counted too, so the number in a message matches the line in the file.
        const size_t number = i + 1;
        const std::string line = Trim(lines[i]);
        if (line.empty() || line[0] == '#')
            continue;
        // Comments have been skipped by now, so only lines that carry content must be valid UTF-8.
        if (const size_t bad = FindInvalidUtf8(line); bad != std::string::npos)
            Fail(file, number, "not valid UTF-8 at byte " + std::to_string(bad + 1) + " of the line");
        const std::vector<std::string> fields = SplitFields(line);
        // SplitFields returns at least one field, so fields[0] exists.
        const std::string& kind = fields[0];
        if (!titled && kind != "title")
            Fail(file, number, "a menu starts with its title: title | text");
        if (kind == "title") {
            // The first content line has to be the title and this refuses a second one, so a menu
            // has exactly one, and it is not empty.
            if (titled || fields.size() != 2 || fields[1].empty())
                Fail(file, number, "one title line: title | text");
            menu.title = fields[1];
            titled = true;
        } else if (kind == "separator") {
            if (fields.size() != 1)
                Fail(file, number, "a separator line holds only the word separator");
            SMenuItem item;
            item.separator = true;
            item.line = number;
            menu.items.push_back(item);
        } else if (kind == "item") {
            if (fields.size() < 3 || fields.size() > 5)
                Fail(file, number, "an item line is: item | command | text [| shortcut [| submenu id]]");
            SMenuItem item;
            item.line = number;
            item.command = ParseNumber(file, number, fields[1], 0, std::numeric_limits<int32_t>::max(), "command");
            item.text = fields[2];
            if (item.text.empty())
                Fail(file, number, "an item needs a text");
            // An empty fourth field means no shortcut, which lets an item name a submenu without
            // having one.
            if (fields.size() > 3 && !fields[3].empty())
                ParseShortcut(file, number, fields[3], item);
            // Only the range is checked here, because the submenu's own file may come later among
            // the arguments. CheckSubmenus looks for the menu itself.
            if (fields.size() > 4)
                item.submenu = ParseNumber(file, number, fields[4], 1, std::numeric_limits<int16_t>::max(), "submenu id");
            menu.items.push_back(item);
        } else {
            Fail(file, number, "unknown line \"" + kind + "\" (use title, item or separator)");
        }
    }
    // Reached by a file that is empty or holds nothing but comments and blank lines.
    if (!titled)
        Fail(file, 0, "a menu needs a title line: title | text");
    sources.menus[id] = std::move(menu);
}

// Every submenu named exists, and no menu lies inside itself.
void CheckSubmenus(const SSources& sources)
{
    // A depth-first walk. Looking up an id not met before inserts 0, which stands for not yet
    // walked.
    std::map<int64_t, int> state; // 1 being walked, 2 done
    // A std::function captured by reference lets the walk call itself.
    std::function<void(int64_t)> walk = [&](int64_t id) {
        state[id] = 1;
        const SMenu& menu = sources.menus.at(id);
        for (const SMenuItem& item : menu.items) {
            if (item.submenu == 0)
                continue;
            // This comes before the recursion, whose at() would otherwise throw an error naming
            // neither file nor line.
            if (sources.menus.find(item.submenu) == sources.menus.end())
                Fail(menu.file, item.line, "there is no menu " + std::to_string(item.submenu));
            // State 1 means the submenu is on the path now being walked. If menu 1 opens 2 and 2
            // opens 1, the walk from 1 reaches 2, finds 1 still open and fails at the item in 2.
            if (state[item.submenu] == 1)
                Fail(menu.file, item.line, "menu " + std::to_string(item.submenu) + " would lie inside itself");
            if (state[item.submenu] == 0)
                walk(item.submenu);
        }
        // A finished menu is not walked again, yet it may be named by several items: sharing a
        // submenu is allowed, only nesting it in itself is not.
        state[id] = 2;
    };
    // Starts from every menu, not just from one top menu, so a loop that no other menu leads to is
    // found as well.
    for (const auto& [id, menu] : sources.menus) {
        if (state[id] == 0)
            walk(id);
    }
}

// Writes the item arrays first and then the tables that refer to them, since a name must be
// declared before its use. The result depends only on the arguments, so unchanged sources give
// identical text.
std::string Generate(const SSources& sources, const std::string& function)
{
    std::ostringstream out;
    out << "// Generated by quarlo_resgen from the resource sources; edit those, not this file.\n"
           "#include \"qel_CResourceFile.h\"\n\n"
           "#include <span>\n#include <string_view>\n\n"
           "void "
        << function << "();\n\nnamespace {\n\n";
    size_t n = 0;
    for (const auto& [id, source] : sources.lists) {
        const auto& items = source.second;
        // C++ has no arrays of size zero, so an empty list gets no array and its table entry holds
        // {} instead.
        if (items.empty())
            continue;
        out << "// " << source.first.filename().string() << "\nconstexpr std::string_view kList" << n++ << "[] = {\n";
        for (const std::string& item : items)
            out << "    " << View(item) << ",\n";
        out << "};\n\n";
    }
    if (!sources.lists.empty()) {
        out << "constexpr qel_SStringListTable kLists[] = {\n";
        // The count restarts and must skip the same empty lists as above to arrive at the same
        // names. With lists 1, 2 and 3 of which 2 is empty, the entries are kList0, {} and kList1.
        n = 0;
        for (const auto& [id, source] : sources.lists) {
            out << "    {" << id << ", ";
            if (source.second.empty())
                out << "{}";
            else
                out << "kList" << n++;
            out << "},\n";
        }
        out << "};\n\n";
    }
    n = 0;
    for (const auto& [id, menu] : sources.menus) {
        if (menu.items.empty())
            continue;
        out << "// " << menu.file.filename().string() << "\nconstexpr qel_SMenuItemTable kMenu" << n++ << "[] = {\n";
        // The values are written by position, so their order must match the members of
        // qel_SMenuItemTable. keyCode is converted to int because a stream would print a uint8_t
        // as a character, not as a number.
        for (const SMenuItem& item : menu.items)
            out << "    {" << item.command << ", " << View(item.text) << ", " << (item.separator ? "true" : "false")
                << ", " << item.modifiers << ", " << int(item.keyCode) << ", char32_t{" << item.character << "}, "
                << item.submenu << "},\n";
        out << "};\n\n";
    }
    if (!sources.menus.empty()) {
        out << "constexpr qel_SMenuTable kMenus[] = {\n";
        n = 0;
        for (const auto& [id, menu] : sources.menus) {
            out << "    {" << id << ", " << View(menu.title) << ", ";
            if (menu.items.empty())
                out << "{}";
            else
                out << "kMenu" << n++;
            out << "},\n";
        }
        out << "};\n\n";
    }
    // Each text is a single view and goes straight into the table, with no array of its own.
    if (!sources.texts.empty()) {
        out << "constexpr qel_STextResourceTable kTexts[] = {\n";
        for (const auto& [id, source] : sources.texts)
            out << "    // " << source.first.filename().string() << "\n    {" << id << ", " << View(source.second)
                << "},\n";
        out << "};\n\n";
    }
    // The file object is a static local because Install receives its address, which has to stay
    // valid after the routine returns. A kind with no sources has no table to name, so an empty
    // span is passed in its place.
    out << "} // namespace\n\n"
           "// Installs these tables as the application's resources.\n"
           "void "
        << function
        << "()\n{\n"
           "    static const qel_CResourceFile file("
        << (sources.lists.empty() ? "std::span<const qel_SStringListTable>()" : "kLists") << ", "
        << (sources.texts.empty() ? "std::span<const qel_STextResourceTable>()" : "kTexts") << ", "
        << (sources.menus.empty() ? "std::span<const qel_SMenuTable>()" : "kMenus")
        << ");\n"
           "    qel_CResourceFile::Install(&file);\n"
           "}\n";
    return out.str();
}

// Writes through a temporary file, so that an interrupted build leaves no half file.
void WriteOutput(const fs::path& output, const std::string& code)
{
    // The temporary file lies beside the output, so the rename stays within one directory.
    const fs::path temporary = output.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << code;
        // Closing flushes what is still buffered, so the test must follow it to notice a disk that
        // filled up. A file that could not be opened fails the same test.
        out.close();
        if (!out)
            Fail(temporary, 0, "cannot be written");
    }
    // Runs after the stream is closed and checked, and replaces an output from an earlier build. A
    // failure throws and is reported by main.
    fs::rename(temporary, output);
}

// The name is pasted into the generated code as it stands, so it is limited to ASCII letters,
// digits and underscores. A qualified name such as a::b is refused, and so is the empty string
// left when --function is missing.
bool IsIdentifier(const std::string& name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (const char c : name)
        if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

int Run(int argc, char** argv)
{
    fs::path output;
    std::string function;
    SSources sources;
    // The kind that plain arguments are read as. It lasts until the next option, so --strings
    // takes any number of files and may appear more than once.
    enum { kNone, kStrings, kTexts, kMenus } mode = kNone;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--output" && i + 1 < argc) {
            output = argv[++i];
            // Ends the running file list, so a plain argument straight after the output name is an
            // error and does not join the previous kind.
            mode = kNone;
        } else if (arg == "--function" && i + 1 < argc) {
            function = argv[++i];
            mode = kNone;
        } else if (arg == "--strings") {
            mode = kStrings;
        } else if (arg == "--texts") {
            mode = kTexts;
        } else if (arg == "--menus") {
            mode = kMenus;
        } else if (mode == kMenus) {
            // Sources are read as their arguments are met, so a bad source is reported before a
            // missing --output or --function.
            AddMenu(sources, arg);
        } else if (mode == kStrings) {
            AddList(sources, arg);
        } else if (mode == kTexts) {
            AddText(sources, arg);
        } else {
            throw XSourceError("unexpected argument \"" + arg + "\"");
        }
    }
    if (output.empty() || !IsIdentifier(function))
        throw XSourceError("usage: quarlo_resgen --output FILE.cpp --function NAME "
                           "[--strings FILE...] [--texts FILE...] [--menus FILE...]");
    // Has to wait until all arguments are read, since any menu may name any other.
    CheckSubmenus(sources);
    // Generate finishes before WriteOutput is entered, so an error up to this point leaves an
    // existing output as it was.
    WriteOutput(output, Generate(sources, function));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // File system and standard library errors arrive here along with XSourceError. The exit
        // code of 1 is what tells the build that the step failed.
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "quarlo_resgen: " << e.what() << '\n';
        return 1;
    }
}
