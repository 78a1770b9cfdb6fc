/*
 * Reads an import module's XML description into one map of keyed texts and a tree of panels with
 * their choices, then walks that tree for searches, selection, saved state and request text.
 * Reading takes two passes: the panels are gathered from the stream while their control lists move
 * into the map, then the outline is built from the gathered text and those lists. The outline and
 * choice functors run on one shared depth-first walk. The current element is a plain pointer into
 * the owned tree and a layer stores just its name, so the description has to be read before the
 * layer.
 */
#include "vl_CImportInterface.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_MNotifier.h"
#include "qel_UUtf8.h"
#include "qel_UXmlReader.h"
#include "vl_CSavedChoiceMap.h"

#include <algorithm>
#include <iterator>
#include <sstream>

using namespace qel_UXmlReader;

namespace {

// Visits the list's elements and their children depth first; stops when visit says so.
template <class Visit>
bool WalkOutline(const vl_COutlineList& list, int32_t depth, Visit& visit)
{
    // An answer of true goes up through every level of the recursion, so a hit deep in the tree
    // ends the whole walk. The visitor is passed by reference and keeps its state from one level
    // to the next.
    for (const std::unique_ptr<vl_COutlineElement>& element : list) {
        if (visit(*element, depth))
            return true;
        if (WalkOutline(element->GetChildren(), depth + 1, visit))
            return true;
    }
    return false;
}

std::string Decoded(std::string_view text)
{
    return vl_UImportInterface::DecodeXmlText(text);
}

} // namespace

vl_CImportInterface::~vl_CImportInterface() = default;

const qel_CString& vl_CImportInterface::GetValue(const std::string& key) const
{
    // Static, so that the reference handed out for an absent key stays valid after the call.
    static const qel_CString kEmpty;
    const auto found = mValues.find(key);
    return found != mValues.end() ? found->second : kEmpty;
}

const qel_CString& vl_CImportInterface::GetSectionValue(const std::string& section, const std::string& name)
{
    // The map is asked first, so a key already there wins over the section: "request" gives the
    // text ReadDescription has stored with its line ends made LF, not a fresh extract. An element
    // that is not found is kept as an empty text and not searched for again.
    if (!HasValue(name))
        SetValue(name, qel_CString(vl_UImportInterface::DecodeXmlText(XmlExtractElementText(GetValue(section), name))));
    return GetValue(name);
}

void vl_CImportInterface::DoToEachOutlineElement(vl_CDoToEachOutlineElementFunc& func)
{
    auto visit = [&func](vl_COutlineElement& element, int32_t depth) {
        func(element, depth);
        // Answering false throughout keeps the walk going to the last element.
        return false;
    };
    WalkOutline(mRoots, 0, visit);
}

vl_COutlineElement* vl_CImportInterface::FindOutlineElement(vl_CTestOneOutlineElementFunc& test)
{
    vl_COutlineElement* hit = nullptr;
    auto visit = [&](vl_COutlineElement& element, int32_t /*depth*/) {
        if (test(element))
            hit = &element;
        return hit != nullptr;
    };
    WalkOutline(mRoots, 0, visit);
    return hit;
}

void vl_CImportInterface::DoToEachChoiceElement(vl_CDoToEachChoiceElementFunc& func)
{
    vl_UImportInterface::CPassChoiceElementFunc pass(func);
    DoToEachOutlineElement(pass);
}

vl_CImportChoice* vl_CImportInterface::FindChoiceElement(vl_CTestOneChoiceElementFunc& test)
{
    // The outline search answers the element, while the choice itself is kept by the adapter. Both
    // come from the same test call, so the hit is set whenever an element is found.
    vl_UImportInterface::CPassTestChoiceElementFunc pass(test);
    return FindOutlineElement(pass) != nullptr ? pass.GetHit() : nullptr;
}

void vl_CImportInterface::SetCurrentElement(vl_COutlineElement* element)
{
    if (element == mCurrent)
        return;
    // The old element is still reached through the pointer here, so its flag is cleared before the
    // pointer moves. At most one element is thus selected through this method.
    if (mCurrent != nullptr)
        mCurrent->SetSelected(false);
    mCurrent = element;
    if (mCurrent != nullptr)
        mCurrent->SetSelected(true);
}

vl_COutlineElement* vl_CImportInterface::SelectElementNamed(const std::string& name)
{
    vl_COutlineElement* found = nullptr;
    if (!name.empty()) {
        auto visit = [&](vl_COutlineElement& element, int32_t /*depth*/) {
            if (element.GetName() == name)
                found = &element;
            return found != nullptr;
        };
        WalkOutline(mRoots, 0, visit);
    }
    // Runs without a hit too: an unknown or empty name leaves no element current rather than the
    // former one.
    SetCurrentElement(found);
    return found;
}

void vl_CImportInterface::ReadDescription(std::istream& stream)
{
    // The pointer goes before the tree that owns its target, since clearing the roots would leave
    // it dangling. No flag needs clearing, as the elements themselves are destroyed.
    mCurrent = nullptr;
    mRoots.clear();
    mValues.clear();
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // Each section is looked for from the top, so that one missing leaves the others.
    std::string tag;
    const std::string server = XmlExtractElement(text, "server-section", tag);
    // The tag, not the content, tells whether the section was found, so a section that is present
    // but empty still gets its key.
    if (!tag.empty()) {
        SetValue("server-section", qel_CString(server));
        // The line ends as written are made LF first, as an XML reader makes them; a CR
        // that a character reference writes stays.
        SetValue("request", qel_CString(vl_UImportInterface::DecodeXmlText(
                                vl_UImportInterface::NormalizeLineEnds(XmlExtractElementText(server, "request")))));
    }
    const std::string interface = XmlExtractElement(text, "interface-section", tag);
    if (!tag.empty())
        SetValue("interface-section", qel_CString(interface));
    // From here the text is read as a stream, each step going on where the last one stopped: the
    // panel's start tag, its title, then the panels. Without an origin panel the sections read
    // above stay and the outline is empty.
    std::istringstream panelStream(text);
    if (XmlFindStartTag(panelStream, "origin-panel", tag) == kNoTag)
        return;
    std::string title;
    XmlReadElement(panelStream, "title", tag, title);
    SetValue("title", qel_CString(vl_UImportInterface::DecodeXmlText(title)));
    std::string panels;
    ReadPanels(panelStream, panels);
    SetValue("origin-panel", qel_CString(panels));
    // Has to follow ReadPanels, which puts into the map the control lists that BuildOutline looks
    // up by panel id.
    BuildOutline(panels, mRoots);
}

void vl_CImportInterface::ReadPanels(std::istream& stream, std::string& panelText)
{
    std::string tag;
    for (;;) {
        const ETagKind kind = XmlFindStartTag(stream, "panel", tag);
        if (kind == kNoTag)
            return;
        if (kind == kStartTag)
            CollectPanel(stream, tag, panelText);
    }
}

void vl_CImportInterface::CollectPanel(std::istream& stream, const std::string& panelTag, std::string& panelText,
                                       int32_t depth)
{
    // Top-level panels have depth 0, so depths 0 to 31 are gathered, the same levels that
    // BuildOutline makes elements for.
    if (depth >= kMaxOutlineDepth) {
        // Too deep to show: the panel is passed over whole.
        std::string skipped;
        // The start tag is already taken from the stream, so the content must be read off as well;
        // otherwise the caller's loop would take this panel's end tag for that of its parent.
        XmlReadElementContent(stream, "panel", skipped);
        return;
    }
    // The panel is written out again tag by tag, without its control list. For example <panel
    // id="a"><title>T</title><control-list>...</control-list></panel> becomes <panel
    // id="a"><title>T</title></panel>, with the list stored under "a". The titles and comments of
    // controls are therefore not in the text BuildOutline searches for those of panels.
    panelText += "<" + panelTag + ">";
    const std::string id = XmlGetAttribute(panelTag, "id");
    std::string text;
    std::string tag;
    while (stream.good()) {
        XmlReadMarkup(stream, text, tag);
        panelText += text;
        // No further markup: the text ends inside the panel, and what was gathered so far is kept
        // without an end tag.
        if (tag.empty())
            return;
        const ETagKind panel = XmlTagIs(tag, "panel");
        if (panel == kEndTag) {
            panelText += "<" + tag + ">";
            return;
        }
        if (panel == kStartTag) {
            CollectPanel(stream, tag, panelText, depth + 1);
            continue;
        }
        if (XmlTagIs(tag, "control-list") == kStartTag) {
            std::string list;
            CollectControlList(stream, tag, list);
            // A panel without an id loses its list, as nothing could look it up later. Ids share
            // the map with the section keys, and a later list of the same id replaces the earlier
            // one for both panels, because the outline is built afterwards.
            if (!id.empty())
                SetValue(id, qel_CString(list));
            continue;
        }
        panelText += "<" + tag + ">";
    }
}

void vl_CImportInterface::CollectControlList(std::istream& stream, const std::string& listTag, std::string& listText)
{
    std::string content;
    XmlReadElementContent(stream, "control-list", content);
    // The list's own tags are put back around the content, so the stored value is a whole element
    // again.
    listText = "<" + listTag + ">" + content + "</control-list>";
}

void vl_CImportInterface::BuildOutline(std::string_view text, vl_COutlineList& parentList, int32_t depth)
{
    size_t position = 0;
    while (position < text.size()) {
        std::string tag;
        // The position moves past each panel found, so the loop sees the siblings of this level;
        // nested panels are reached through the content in the recursive call.
        const std::string content = XmlExtractElement(text, "panel", tag, &position);
        if (tag.empty())
            return;
        // A panel with nothing in it makes no element.
        if (content.empty())
            continue;
        auto element = std::make_unique<vl_COutlineElement>(qel_CString(Decoded(XmlExtractElementText(content, "title"))),
                                                            qel_CString(Decoded(XmlExtractElementText(content, "comment"))));
        if (depth + 1 < kMaxOutlineDepth)
            BuildOutline(content, element->GetChildren(), depth + 1);
        // The id is used undecoded, just as CollectPanel used it for the key. Decoding it on one
        // side alone would lose the choices of an id with an entity in it.
        const std::string id = XmlGetAttribute(tag, "id");
        if (!id.empty() && HasValue(id))
            BuildChoices(GetValue(id), *element);
        parentList.push_back(std::move(element));
    }
}

void vl_CImportInterface::BuildChoices(std::string_view controlListText, vl_COutlineElement& element)
{
    // Points at a choice owned through a unique_ptr, so it stays valid when the choice moves into
    // the element's vector and when that vector grows.
    vl_CImportChoice* runFirst = nullptr;
    size_t position = 0;
    while (position < controlListText.size()) {
        std::string tag;
        const std::string content = XmlExtractElement(controlListText, "control", tag, &position);
        if (tag.empty())
            break;
        auto choice = std::make_unique<vl_CImportChoice>(
            qel_CString(Decoded(XmlGetElementAttribute(content, "view", "control-type"))),
            qel_CString(XmlGetAttribute(tag, "id")), qel_CString(Decoded(XmlExtractElementText(content, "title"))),
            qel_CString(Decoded(XmlExtractElementText(content, "comment"))),
            qel_CString(Decoded(XmlExtractElementText(content, "output"))),
            qel_CString(Decoded(XmlExtractElementText(content, "destination"))));
        // A run of radio buttons is a group whose first button starts on, once the run ends.
        if (choice->GetKind() == vl_CImportChoice::kRadioButton) {
            // With controls radio A, radio B, a check box, radio D, button A is set to "1" when
            // the check box is met and D after the loop. Radio buttons with no other control
            // between them count as one group. Waiting for the end of the run matters: the model
            // default below sets the value text too and would replace a "1" given here.
            if (runFirst == nullptr)
                runFirst = choice.get();
        } else if (runFirst != nullptr) {
            runFirst->SetValueText(qel_CString("1"));
            runFirst = nullptr;
        }
        std::string modelTag;
        XmlExtractElement(content, "model", modelTag);
        // With a model element the default is applied even when empty, whereas the three
        // attributes below are set just when they have a text.
        if (!modelTag.empty()) {
            const qel_CString given(Decoded(XmlGetAttribute(modelTag, "default")));
            choice->SetDefaultText(given);
            choice->SetValueText(given);
            for (const char* name : {"value-type", "minimum", "maximum"}) {
                const std::string value = Decoded(XmlGetAttribute(modelTag, name));
                if (!value.empty())
                    choice->SetAttribute(name, qel_CString(value));
            }
        }
        element.GetChoices().push_back(std::move(choice));
    }
    // A run that reaches the end of the list has no later control to close it.
    if (runFirst != nullptr)
        runFirst->SetValueText(qel_CString("1"));
}

int32_t vl_CImportInterface::GetLayerSize() const
{
    // Has to measure the same string that WriteLayer writes, the empty one included, so change the
    // two together.
    return (mCurrent != nullptr ? mCurrent->GetName() : qel_CString()).GetStreamedSize();
}

void vl_CImportInterface::WriteLayer(qel_CWriteStream& stream) const
{
    (mCurrent != nullptr ? mCurrent->GetName() : qel_CString()).WriteToStream(stream);
}

std::string vl_CImportInterface::StoredName(std::string_view name)
{
    std::string stored;
    stored.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // At a CR LF pair the CR is skipped and the LF then becomes a CR, so "a\r\nb" and "a\nb"
        // both give "a\rb". A lone CR is kept.
        if (name[i] == '\r' && i + 1 < name.size() && name[i + 1] == '\n')
            ++i;
        stored.push_back(name[i] == '\n' ? '\r' : name[i]);
    }
    return stored;
}

void vl_CImportInterface::ReadLayer(qel_CReadStream& stream)
{
    qel_CString name;
    name.ReadFromStream(stream);
    // The stored string gives line ends back as CR: names are compared in that form, so
    // that a title with a line break is found again.
    const std::string stored = StoredName(name);
    vl_COutlineElement* found = nullptr;
    if (!stored.empty()) {
        auto visit = [&](vl_COutlineElement& element, int32_t /*depth*/) {
            if (StoredName(element.GetName()) == stored)
                found = &element;
            return found != nullptr;
        };
        WalkOutline(mRoots, 0, visit);
    }
    // Of several elements with the same stored name the first in outline order is taken. No match
    // clears the current element.
    SetCurrentElement(found);
}

// ---- Walks and text steps

namespace {

// The code point of a character reference's body ("#38", "#x26"), or 0 when it names none.
uint32_t CharacterReference(std::string_view body)
{
    if (body.size() < 2 || body[0] != '#')
        return 0;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    // The limit of eight digits keeps the sum within 32 bits: at most FFFFFFFF in hexadecimal,
    // 99999999 in decimal. The range test after the loop thus sees the true value.
    if (digits.empty() || digits.size() > 8)
        return 0;
    uint32_t c = 0;
    for (const char d : digits) {
        uint32_t v = 0;
        if (d >= '0' && d <= '9')
            v = static_cast<uint32_t>(d - '0');
        else if (hex && d >= 'a' && d <= 'f')
            v = static_cast<uint32_t>(d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F')
            v = static_cast<uint32_t>(d - 'A' + 10);
        else
            return 0;
        c = c * (hex ? 16 : 10) + v;
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return c;
}

} // namespace

std::string vl_UImportInterface::DecodeXmlText(std::string_view text)
{
    if (text.find('&') == std::string_view::npos)
        return std::string(text);
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    out.reserve(text.size());
    // One pass over the input, with the output never looked at again, so "&amp;lt;" becomes "&lt;"
    // and not "<".
    for (size_t at = 0; at < text.size();) {
        const size_t amp = text.find('&', at);
        out.append(text, at, amp == std::string_view::npos ? std::string_view::npos : amp - at);
        if (amp == std::string_view::npos)
            break;
        at = amp + 1;
        const size_t semicolon = text.find(';', at);
        // The longest reference, "#x10FFFF", has 8 characters.
        if (semicolon == std::string_view::npos || semicolon - at > 9) {
            out.push_back('&');
            continue;
        }
        const std::string_view body = text.substr(at, semicolon - at);
        const auto named = std::find_if(std::begin(kEntities), std::end(kEntities),
                                        [&](const auto& entity) { return entity.first == body; });
        if (named != std::end(kEntities)) {
            out.push_back(named->second);
        } else if (const uint32_t c = CharacterReference(body); c != 0) {
            qel_UUtf8::Append(out, c);
        } else {
            // Only the "&" is consumed, so a reference inside the rejected stretch is still found.
            // In "a & b &lt; c" the first body is " b &lt", which names nothing; the scan goes on
            // after that "&" and the result is "a & b < c".
            out.push_back('&');
            continue;
        }
        at = semicolon + 1;
    }
    return out;
}

std::string vl_UImportInterface::NormalizeLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // The LF is written at the CR and a following LF skipped, so "a\r\n\rb" becomes
            // "a\n\nb": the pair counts once, the lone CR for itself.
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

void vl_UImportInterface::InsertBeforeFirst(std::string& text, std::string_view needle, std::string_view insertion)
{
    const size_t at = text.find(needle);
    // The needle stays in the text, so insertions that do not contain it line up in call order:
    // "a" and then "b" before "X" give "abX".
    if (at != std::string::npos)
        text.insert(at, insertion);
}

void vl_UImportInterface::ReplaceFirst(std::string& text, std::string_view needle, std::string_view replacement)
{
    const size_t at = text.find(needle);
    if (at != std::string::npos)
        text.replace(at, needle.size(), replacement);
}

void vl_UImportInterface::CPassChoiceElementFunc::operator()(vl_COutlineElement& element, int32_t /*depth*/)
{
    for (const std::unique_ptr<vl_CImportChoice>& choice : element.GetChoices())
        mFunc(*choice);
}

bool vl_UImportInterface::CPassTestChoiceElementFunc::operator()(const vl_COutlineElement& element)
{
    for (const std::unique_ptr<vl_CImportChoice>& choice : element.GetChoices()) {
        if (mTest(*choice)) {
            // The element is const here, but its unique_ptr still gives a pointer to a non-const
            // choice, which is what FindChoiceElement hands out.
            mHit = choice.get();
            return true;
        }
    }
    return false;
}

void vl_UImportInterface::CExpressInterestFunc::operator()(vl_CImportChoice& choice)
{
    mReceiver.ListenTo(&choice, vl_CImportChoice::kChoiceChanged);
}

void vl_UImportInterface::CRestoreSavedStateFunc::operator()(vl_CImportChoice& choice)
{
    qel_CString saved;
    // A saved value wins over the default from the description. A choice new to the map is entered
    // with its present state.
    if (mMap.Lookup(choice.GetIdentifier(), saved))
        choice.SetValueText(saved);
    else
        mMap.Set(choice.GetIdentifier(), choice.GetValueText(), choice.IsChosen());
}

void vl_UImportInterface::CGatherChosenIdentifiersFunc::operator()(vl_CImportChoice& choice)
{
    mMap.Set(choice.GetIdentifier(), choice.GetValueText(), choice.IsChosen());
}

bool vl_UImportInterface::CIsOnAndHasDestFunc::operator()(const vl_CImportChoice& choice)
{
    return choice.GetDestination() == mDestination && choice.IsOn();
}

void vl_UImportInterface::CAppendChoiceTitlesThatAreOn::operator()(vl_CImportChoice& choice)
{
    if (!choice.IsOn())
        return;
    // The flag, not the text, decides on the separator, so the text may already hold a lead-in:
    // "Use: " becomes "Use: A; B". Each new list needs a functor of its own.
    if (!mFirst)
        mText += "; ";
    mText += choice.GetTitle();
    mFirst = false;
}

void vl_UImportInterface::CAppendOutputFunc::operator()(vl_CImportChoice& choice)
{
    // A choice with an empty output is passed over before the separator, so it leaves no blank
    // line.
    if (choice.GetDestination() != mDestination || !choice.IsOn() || choice.GetOutput().empty())
        return;
    if (!mFirst)
        mText += "\n";
    mText += choice.GetOutput();
    mFirst = false;
}

bool vl_UImportInterface::CIsNextAfterFunc::operator()(const vl_CImportChoice& choice)
{
    // The test depends on the order of calls and remembers what it has seen, so use a new object
    // for each search. The next choice may belong to a later panel. For a null or last choice
    // nothing passes.
    if (mSeen)
        return true;
    mSeen = &choice == mAfter;
    return false;
}
