// Import module descriptions read into the interface: the sections and the values found in
// them, the outline of panels with their choices (every control kind, radio groups,
// defaults and ranges), parts that are missing or not well formed, the walks over the
// outline and its choices, and the current element's stored layer.
#include "vl_CImportInterface.h"

#include "qel_ObjectTestSupport.h"
#include "vl_CSavedChoiceMap.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A whole module: three levels of panels; controls of every kind in the inner panels.
const char* const kModule = R"(<?xml version="1.0"?>
<menu-item id="people" text="People Survey..."/>
<import-origin id="TsOrXX" type="2"/>
<server-section>
  <request-address>http://127.0.0.1/ask</request-address>
  <request>GET /data?<vars/>&#x0D;
Host: x</request>
</server-section>
<interface-section><download-text>Get Cases</download-text><cancel-text>Stop</cancel-text></interface-section>
<origin-panel>
  <title>People</title>
  <panel id="top"><title>Survey</title><comment>All of it</comment>
    <panel id="who"><title>Who</title>
      <control-list>
        <control id="r1"><view control-type="radio-button"/><title>Adults</title><output>age=18</output><destination>vars</destination></control>
        <control id="r2"><view control-type="radio-button"/><title>Children</title></control>
        <control id="r3"><view control-type="radio-button"/><title>Everyone</title></control>
        <control id="c1"><view control-type="check-box"/><title>Income</title><comment>yearly</comment><output>inc</output><destination>vars</destination><model default="1"/></control>
        <control id="r4"><view control-type="radio-button"/><title>Urban</title></control>
        <control id="r5"><view control-type="radio-button"/><title>Rural</title><model default="1"/></control>
      </control-list>
      <panel id="how"><title>How many</title>
        <control-list>
          <control id="n"><view control-type="edit-text"/><title>Cases</title><model default="100" value-type="integer" minimum="1" maximum="5000"/></control>
          <control id="s"><view control-type="static-text"/><title>Up to 5000</title></control>
          <control id="odd"><title>No view</title></control>
          <control id="slider"><view control-type="slider"/></control>
        </control-list>
      </panel>
    </panel>
  </panel>
  <panel id="extra"><title>Extra</title></panel>
  <panel id="empty"></panel>
  <panel id="lone"/>
</origin-panel>
)";

// Parses a description through a string stream and hands the caller sole ownership. Elements and
// choices that the tests reach by raw pointer belong to this object, so it has to stay in scope
// for as long as they are used.
std::unique_ptr<vl_CImportInterface> Read(const std::string& text)
{
    auto module = std::make_unique<vl_CImportInterface>();
    std::istringstream stream(text);
    module->ReadDescription(stream);
    return module;
}

// Names with their depths, in walking order.
struct CNames : vl_CDoToEachOutlineElementFunc {
    void operator()(vl_COutlineElement& element, int32_t depth) override
    {
        // The depth goes in front of the name, so one string checks both order and nesting: a
        // panel inside a root panel gives "1 Who".
        names.push_back(std::to_string(depth) + " " + element.GetName());
    }
    std::vector<std::string> names;
};
struct CChoices : vl_CDoToEachChoiceElementFunc {
    // Keeps addresses, not copies, so a test can change a choice through a later walk and see the
    // change through the same pointer.
    void operator()(vl_CImportChoice& choice) override { choices.push_back(&choice); }
    std::vector<vl_CImportChoice*> choices;
};
// A predicate for the outline search. It compares the whole name exactly, including case and any
// line break.
struct CNamed : vl_CTestOneOutlineElementFunc {
    explicit CNamed(std::string n) : name(std::move(n)) {}
    bool operator()(const vl_COutlineElement& element) override { return element.GetName() == name; }
    std::string name;
};

// Flattens the choices of all panels into walking order, which the tests then index by number. For
// kModule, 0 to 2 are r1 to r3, 3 is c1, 4 and 5 are r4 and r5, 6 is n, 7 is s, 8 is odd and 9 is
// slider. Adding or moving a control in kModule shifts these indexes in several tests.
std::vector<vl_CImportChoice*> AllChoices(vl_CImportInterface& module)
{
    CChoices all;
    module.DoToEachChoiceElement(all);
    return all.choices;
}

} // namespace

// Values are looked up by tag name, and control lists by the id of their panel. The checks go from
// whole sections down to single values and end with keys that have no value.
TEST(VlImportInterface, ReadsTheSectionsOfADescription)
{
    const auto module = Read(kModule);
    EXPECT_EQ(std::string(module->GetValue("title")), "People");
    // The reference gives the CR and the line break in the module text gives the LF after it. The
    // inner "<vars/>" is not taken as markup to drop; it stays in the value as plain text.
    EXPECT_EQ(std::string(module->GetValue("request")), "GET /data?<vars/>\r\nHost: x")
        << "the CR that a character reference writes stays";
    // An outer section is kept with its inner tags, although the request inside it can also be
    // read under its own key.
    EXPECT_NE(std::string(module->GetValue("server-section")).find("<request-address>"), std::string::npos);
    EXPECT_EQ(std::string(module->GetSectionValue("interface-section", "download-text")), "Get Cases");
    // Depends on the section lookup just before it, which names the section. Keep the two in this
    // order.
    EXPECT_EQ(std::string(module->GetValue("download-text")), "Get Cases") << "kept once found";
    EXPECT_EQ(std::string(module->GetSectionValue("server-section", "request-address")), "http://127.0.0.1/ask");
    // The panel text keeps the panels without their control lists; each list is under its
    // own panel's id, the inner one under the inner panel's.
    const std::string panels = module->GetValue("origin-panel");
    EXPECT_EQ(panels.find("control-list"), std::string::npos);
    EXPECT_NE(panels.find("<panel id=\"how\">"), std::string::npos);
    EXPECT_NE(std::string(module->GetValue("how")).find("id=\"n\""), std::string::npos);
    // "who" has a list of its own, r1 to r5, and encloses the panel "how". Finding n here would
    // mean that the inner list had leaked into the outer panel's value.
    EXPECT_EQ(std::string(module->GetValue("who")).find("id=\"n\""), std::string::npos);
    // "top" has an id but no control list directly inside it, so no value is stored under that id.
    EXPECT_FALSE(module->HasValue("top"));
    // A missing key reads empty and is not added.
    EXPECT_EQ(std::string(module->GetValue("nothing")), "");
    // Has to come after the read above, since it shows that asking for a missing key does not
    // insert it.
    EXPECT_FALSE(module->HasValue("nothing"));
}

TEST(VlImportInterface, BuildsTheOutlineAndItsChoices)
{
    const auto module = Read(kModule);
    CNames names;
    module->DoToEachOutlineElement(names);
    // Extra has a title but no controls and still makes an element. The depth returns to 0 for it
    // because it is a sibling of Survey, not a child.
    EXPECT_EQ(names.names, (std::vector<std::string>{"0 Survey", "1 Who", "2 How many", "0 Extra"}))
        << "an empty panel and an empty-element one make no element";
    EXPECT_EQ(std::string(module->GetOutlineRoots()[0]->GetComment()), "All of it");

    // Rows: identifier, kind, value, on, default.
    struct SRow {
        const char* id;
        vl_CImportChoice::EKind kind;
        const char* value;
        bool on;
        const char* given;
    };
    // Radio buttons that stand next to each other form a run, and the first of a run is switched
    // on. The check box c1 ends the run r1 to r3, so r4 begins a second one. An on button or box
    // has the value "1" and an off one has an empty value. The edit field n shows that value and
    // on state are separate: it holds "100" but is not on.
    const std::vector<SRow> rows = {
        {"r1", vl_CImportChoice::kRadioButton, "1", true, ""}, // the first of its run
        {"r2", vl_CImportChoice::kRadioButton, "", false, ""},
        {"r3", vl_CImportChoice::kRadioButton, "", false, ""},
        {"c1", vl_CImportChoice::kCheckBox, "1", true, "1"},
        {"r4", vl_CImportChoice::kRadioButton, "1", true, ""}, // first of the run at the list's end
        {"r5", vl_CImportChoice::kRadioButton, "1", true, "1"}, // its default, beside the first
        {"n", vl_CImportChoice::kEditText, "100", false, "100"},
        {"s", vl_CImportChoice::kStaticText, "", false, ""},
        {"odd", vl_CImportChoice::kOtherKind, "", false, ""},
        {"slider", vl_CImportChoice::kOtherKind, "", false, ""},
    };
    const std::vector<vl_CImportChoice*> choices = AllChoices(*module);
    // Stops the test on a wrong count, because the loop below uses one index for both lists.
    ASSERT_EQ(choices.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(std::string(choices[i]->GetIdentifier()), rows[i].id);
        EXPECT_EQ(choices[i]->GetKind(), rows[i].kind);
        EXPECT_EQ(std::string(choices[i]->GetValueText()), rows[i].value);
        EXPECT_EQ(choices[i]->IsOn(), rows[i].on);
        EXPECT_EQ(std::string(choices[i]->GetDefaultText()), rows[i].given);
    }
    const vl_CImportChoice& income = *choices[3];
    EXPECT_EQ(std::string(income.GetTitle()), "Income");
    EXPECT_EQ(std::string(income.GetComment()), "yearly");
    EXPECT_EQ(std::string(income.GetOutput()), "inc");
    EXPECT_EQ(std::string(income.GetDestination()), "vars");
    const vl_CImportChoice& count = *choices[6];
    // The comparison is of the whole map, so it also shows that the model's default is not among
    // the attributes; that is read through GetDefaultText. The entries are written in key order,
    // as std::map holds them.
    EXPECT_EQ(count.GetAttributes(), (std::map<std::string, qel_CString>{{"maximum", qel_CString("5000")},
                                                                        {"minimum", qel_CString("1")},
                                                                        {"value-type", qel_CString("integer")}}));
    EXPECT_TRUE(count.IsChosen()) << "an edit field always counts as chosen";
    // r2 is a radio button that is off, so unlike the edit field it does not count as chosen.
    EXPECT_FALSE(choices[1]->IsChosen());
}

// Builds a bare edit field for each row and gives it only the limits that the row states, so the
// check is exercised without reading a description.
TEST(VlImportInterface, ChecksTypedValuesAgainstTheModel)
{
    // Rows: value type, minimum, maximum, typed text, fits.
    struct SRow {
        const char* type;
        const char* low;
        const char* high;
        const char* typed;
        bool fits;
    };
    // Both limits bind only when they are given: 0 and 5001 fall outside 1 to 5000, while -7
    // passes with no limits. An integer takes neither a fraction nor trailing letters. A minimum
    // that is no number, "x", sets no limit, so 1e3 passes. "inf" is refused as a real even
    // without limits. Empty text fits although the minimum is 1, and text or an unnamed type
    // accepts what is typed.
    const std::vector<SRow> rows = {
        {"integer", "1", "5000", "250", true},   {"integer", "1", "5000", "0", false},
        {"integer", "1", "5000", "5001", false}, {"integer", "1", "5000", "2.5", false},
        {"integer", "", "", "-7", true},         {"integer", "", "", "12a", false},
        {"real", "0", "1", "0.25", true},        {"real", "0", "1", "1.5", false},
        {"real", "x", "", "1e3", true},          {"real", "", "", "inf", false},
        {"text", "", "", "anything", true},      {"", "", "", "anything", true},
        {"integer", "1", "5", "", true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.typed);
        vl_CImportChoice choice(qel_CString("edit-text"), qel_CString("n"), {}, {}, {}, {});
        // The first pair is spelled out because the type of the list is deduced from it; the two
        // braced pairs after it convert to that type. Empty strings are skipped below, so the
        // attribute is absent rather than present and empty.
        for (const auto& [name, value] : {std::pair{"value-type", row.type}, {"minimum", row.low}, {"maximum", row.high}})
            if (*value != '\0')
                choice.SetAttribute(name, qel_CString(value));
        EXPECT_EQ(choice.IsValidText(row.typed), row.fits);
    }
}

// Each part reads a description that is broken or incomplete in a different way and checks what is
// still usable afterwards.
TEST(VlImportInterface, KeepsWhatMalformedOrPartialDescriptionsGive)
{
    // Two panels of one id: the later list replaces the earlier, both get its choices.
    const auto twice = Read("<origin-panel><title>T</title>"
                            "<panel id=\"p\"><title>A</title><control-list><control id=\"a\"/></control-list></panel>"
                            "<panel id=\"p\"><title>B</title><control-list><control id=\"b\"/></control-list></panel>"
                            "</origin-panel>");
    ASSERT_EQ(twice->GetOutlineRoots().size(), 2u);
    for (const auto& element : twice->GetOutlineRoots()) {
        // One choice each, not two: lists under the same id are not merged. Panel A therefore
        // shows "b" although its own list held "a".
        ASSERT_EQ(element->GetChoices().size(), 1u);
        EXPECT_EQ(std::string(element->GetChoices()[0]->GetIdentifier()), "b");
    }

    // Sections in another order are found all the same, missing ones read as empty; a
    // panel without an id has no choices.
    const auto partial = Read("<origin-panel><title>T</title><panel><title>No id</title><control-list><control id=\"x\">"
                              "<view control-type=\"check-box\"/></control-list></panel></origin-panel>"
                              "<server-section><request>late</request></server-section>");
    // The server section stands after the origin panel here, the reverse of kModule.
    EXPECT_EQ(std::string(partial->GetValue("request")), "late");
    EXPECT_FALSE(partial->HasValue("interface-section"));
    ASSERT_EQ(partial->GetOutlineRoots().size(), 1u);
    EXPECT_TRUE(partial->GetOutlineRoots()[0]->GetChoices().empty());
    // The list of the panel without an id must not end up under an empty key, where other panels
    // without an id would share it.
    EXPECT_FALSE(partial->HasValue(""));

    // Cut off inside a panel: what came is read, nothing more.
    const auto cut = Read("<origin-panel><title>T</title><panel id=\"p\"><title>Cut</title><control-list>"
                          "<control id=\"c\"><view control-type=\"check-box\"/><title>Half");
    // The panel's title was complete before the text broke off, so the panel still makes an
    // element although neither its list nor the panel itself is closed.
    ASSERT_EQ(cut->GetOutlineRoots().size(), 1u);
    EXPECT_EQ(std::string(cut->GetOutlineRoots()[0]->GetName()), "Cut");

    // No description at all: an empty interface.
    const auto none = Read("not xml at all");
    EXPECT_TRUE(none->GetOutlineRoots().empty());
    EXPECT_EQ(std::string(none->GetValue("title")), "");

    // Panels nested past the bound are left out, and cost no more than their bytes.
    std::string deep = "<origin-panel><title>T</title>";
    // Each panel opens inside the one before and none is closed, giving a single chain 5000 deep.
    // Each has a title, so a missing element can only be due to the depth bound.
    for (int i = 0; i < 5000; ++i)
        deep += "<panel id=\"d" + std::to_string(i) + "\"><title>L" + std::to_string(i) + "</title>";
    const auto nested = Read(deep);
    CNames names;
    nested->DoToEachOutlineElement(names);
    // A single chain has one element per level, so the number of elements equals the number of
    // levels kept. The check needs the bound to stay below 5000.
    EXPECT_EQ(names.names.size(), static_cast<size_t>(vl_CImportInterface::kMaxOutlineDepth));
}

TEST(VlImportInterface, WalksFindsAndSelects)
{
    const auto module = Read(kModule);
    CNamed how("How many");
    vl_COutlineElement* element = module->FindOutlineElement(how);
    ASSERT_NE(element, nullptr);
    // Selecting through the setter marks the element itself as selected; the steps below check
    // that the mark moves on with the current element.
    module->SetCurrentElement(element);
    EXPECT_TRUE(element->IsSelected());
    // Extra is the second root, hence index 1, although three elements come before it in the
    // outline walk.
    EXPECT_EQ(module->SelectElementNamed("Extra"), module->GetOutlineRoots()[1].get());
    EXPECT_FALSE(element->IsSelected());
    EXPECT_EQ(module->SelectElementNamed("nowhere"), nullptr);
    // A name that is not found clears the current element instead of leaving Extra selected.
    EXPECT_EQ(module->GetCurrentElement(), nullptr);

    const std::vector<vl_CImportChoice*> choices = AllChoices(*module);
    vl_UImportInterface::CIsNextAfterFunc next(choices[5]);
    // choices[5] is r5, the last of the list in "who", and choices[6] is n, the first in "how".
    // The search has to carry its state across panels.
    EXPECT_EQ(module->FindChoiceElement(next), choices[6]) << "the next choice is in the next panel";
    vl_UImportInterface::CIsNextAfterFunc last(choices.back());
    // Nothing follows the last choice, so the search ends with null and does not wrap around to
    // the first.
    EXPECT_EQ(module->FindChoiceElement(last), nullptr);
    vl_UImportInterface::CIsOnAndHasDestFunc toVars("vars");
    // r1 and c1 are both on with the destination "vars"; the search stops at the first of them.
    EXPECT_EQ(module->FindChoiceElement(toVars), choices[0]);

    std::string titles;
    vl_UImportInterface::CAppendChoiceTitlesThatAreOn append(titles);
    module->DoToEachChoiceElement(append);
    // Titles come from the four choices that are on. "Cases" is missing although the edit field
    // counts as chosen, because this function goes by the on state. The separator stands between
    // titles only.
    EXPECT_EQ(titles, "Adults; Income; Urban; Rural");
    std::string outputs;
    vl_UImportInterface::CAppendOutputFunc output("vars", outputs);
    module->DoToEachChoiceElement(output);
    // Only r1 and c1 are on and send to "vars". Their outputs are joined by a line feed, with none
    // at the end; r4 and r5 are on but have no destination.
    EXPECT_EQ(outputs, "age=18\ninc");

    // Saved choices: gathered with their chosen state, given back to the choices the map has.
    vl_CSavedChoiceMap saved;
    vl_UImportInterface::CGatherChosenIdentifiersFunc gather(saved);
    module->DoToEachChoiceElement(gather);
    // Has to run before the restore below, which switches c1 off. The two radio buttons r2 and r3
    // make up the rest of the ten choices.
    EXPECT_EQ(saved.CountKept(), 8) << "r1, c1, r4, r5 and the four that always count as chosen";
    vl_CSavedChoiceMap restored;
    // The map holds just two of the ten choices, so the walk below meets both cases: an identifier
    // with saved state and one without.
    restored.Set(qel_CString("c1"), qel_CString("0"), false);
    restored.Set(qel_CString("n"), qel_CString("42"), true);
    vl_UImportInterface::CRestoreSavedStateFunc restore(restored);
    module->DoToEachChoiceElement(restore);
    EXPECT_FALSE(choices[3]->IsOn());
    EXPECT_EQ(std::string(choices[6]->GetValueText()), "42");
    qel_CString value;
    // Restoring works in both directions. r1 was not in the map, so its present value "1" is
    // written into it, which is why the map is not left unchanged by the walk.
    EXPECT_TRUE(restored.Lookup(qel_CString("r1"), value)) << "a choice the map lacked is recorded";
    EXPECT_EQ(std::string(value), "1");
}

// The stored layer holds only the current element's name, not the outline. An object therefore has
// to read its description before its stored bytes, or there would be no element for the name to
// match.
TEST(VlImportInterface, StoresTheCurrentElementByName)
{
    const auto module = Read(kModule);
    // With no current element the name is stored as an empty string: after 'ImIn' comes the size
    // 0001, counting just the string's length byte 00.
    EXPECT_EQ(qel_WrittenBytes(*module), qel_HexBytes("0000 0001 'ImIn' 0001 00"));
    module->SelectElementNamed("How many");
    const qel_Bytes bytes = qel_WrittenBytes(*module);
    // The size counts the length byte and the text: "How many" has 8 characters, so the length is
    // 08 and the size is 0009.
    EXPECT_EQ(bytes, qel_HexBytes("0000 0001 'ImIn' 0009 08 'How many'"));
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        const auto back = Read(kModule);
        // Starts from a different current element, so the check after reading can pass only if the
        // stored name was applied.
        back->SelectElementNamed("Extra");
        // The count returned has to equal the size of the data, which shows that the layer was
        // consumed to its end.
        EXPECT_EQ(qel_ReadObject(*back, bytes, variant), static_cast<int32_t>(bytes.size()));
        ASSERT_NE(back->GetCurrentElement(), nullptr);
        EXPECT_EQ(std::string(back->GetCurrentElement()->GetName()), "How many");
    }
    // A title with a line break, which the stored string gives back with a CR, is found.
    const auto broken = Read("<origin-panel><title>T</title><panel id=\"a\"><title>Two\nlines</title></panel>"
                             "<panel id=\"b\"><title>Other</title></panel></origin-panel>");
    broken->SelectElementNamed("Two\nlines");
    const qel_Bytes twoLines = qel_WrittenBytes(*broken);
    // Moves the selection away after the bytes are written, so that reading them has to find the
    // first panel again.
    broken->SelectElementNamed("Other");
    qel_ReadObject(*broken, twoLines);
    ASSERT_NE(broken->GetCurrentElement(), nullptr);
    // The match has to treat the stored CR and the title's LF as the same line break. The name
    // reported is the element's own, still with its LF.
    EXPECT_EQ(std::string(broken->GetCurrentElement()->GetName()), "Two\nlines");

    // A name no element has, or none, leaves no element current.
    for (const char* stored : {"0000 0001 'ImIn' 0005 04 'Gone'", "0000 0001 'ImIn' 0001 00"}) {
        const auto back = Read(kModule);
        // Makes Extra current first; otherwise null would also be the result of a read that did
        // nothing.
        back->SelectElementNamed("Extra");
        qel_ReadObject(*back, qel_HexBytes(stored));
        EXPECT_EQ(back->GetCurrentElement(), nullptr);
    }
}

// These helpers work on plain strings, and all but the first edit their argument in place, so each
// check below builds on the text left by the one before.
TEST(VlImportInterface, EditsRequestTemplates)
{
    // A CR LF pair becomes one LF, not two, and so does a lone CR. The "\n\r\n" after c is two
    // line ends and keeps its blank line.
    EXPECT_EQ(vl_UImportInterface::NormalizeLineEnds("a\r\nb\rc\n\r\nd"), "a\nb\nc\n\nd");
    std::string text = "x=<v/>&y=<v/>";
    // Only the first marker is replaced, so a template that repeats a marker can be filled one
    // place at a time.
    vl_UImportInterface::ReplaceFirst(text, "<v/>", "1");
    EXPECT_EQ(text, "x=1&y=<v/>");
    // The new text goes in front of the "&" that was found, which stays: "&y" still follows
    // "&z=2".
    vl_UImportInterface::InsertBeforeFirst(text, "&", "&z=2");
    EXPECT_EQ(text, "x=1&z=2&y=<v/>");
    vl_UImportInterface::ReplaceFirst(text, "absent", "q");
    vl_UImportInterface::InsertBeforeFirst(text, "absent", "q");
    // Neither helper changes the text when the searched string is absent; nothing is appended or
    // inserted at the start.
    EXPECT_EQ(text, "x=1&z=2&y=<v/>");
}

// A description is XML: its texts stand for what their entities and character references
// name, each decoded once, and an "&" that begins neither stays. Rows: the text as written,
// the text it stands for.
TEST(VlImportInterface, DecodesTheEntitiesOfItsTexts)
{
    // References may be decimal or hexadecimal, with x in either case, and give UTF-8: &#233;
    // becomes the two bytes C3 A9. "&amp;lt;" gives "&lt;" because decoded text is not scanned
    // again. Zero, the surrogate D800, a number above 10FFFF and a reference without its semicolon
    // name no character and stay as written.
    const std::pair<const char*, const char*> rows[] = {
        {"city=%city%&amp;max=5", "city=%city%&max=5"},
        {"&lt;b&gt; &quot;x&quot; &apos;y&apos;", "<b> \"x\" 'y'"},
        {"&#38;&#x26;&#X41;&#233;&#x1F600;", "&&A\xC3\xA9\xF0\x9F\x98\x80"},
        {"&amp;lt;", "&lt;"},
        {"a & b &unknown; &#0; &#xD800; &#x110000; &#12", "a & b &unknown; &#0; &#xD800; &#x110000; &#12"},
        {"&", "&"},
        {"", ""},
    };
    for (const auto& [written, meant] : rows) {
        SCOPED_TRACE(written);
        EXPECT_EQ(vl_UImportInterface::DecodeXmlText(written), meant);
    }
    // Read from a description: the request, the titles and the choices' texts.
    std::istringstream stream(
        "<server-section><request-address>http://h/?a=1&amp;b=2</request-address>"
        "<request>q=%q%&amp;max=5</request></server-section>"
        "<origin-panel><title>Plants &amp; Soil</title><panel id=\"p\"><title>A &lt; B</title>"
        "<control-list><control id=\"c\"><view control-type=\"check-box\"/><title>Tall &amp; thin</title>"
        "<output>h&amp;w</output><destination>q</destination><model default=\"&#49;\"/></control>"
        "</control-list></panel></origin-panel>");
    vl_CImportInterface description;
    description.ReadDescription(stream);
    // Only the entity changes. The percent signs around q are left for whoever fills in the
    // request.
    EXPECT_EQ(std::string(description.GetValue("request")), "q=%q%&max=5");
    EXPECT_EQ(std::string(description.GetSectionValue("server-section", "request-address")), "http://h/?a=1&b=2");
    EXPECT_EQ(std::string(description.GetValue("title")), "Plants & Soil");
    ASSERT_EQ(description.GetOutlineRoots().size(), 1u);
    const vl_COutlineElement& panel = *description.GetOutlineRoots()[0];
    // The decoded "<" is part of the title's text and must not be taken for the start of a tag, so
    // the title is not cut short at it.
    EXPECT_EQ(std::string(panel.GetName()), "A < B");
    ASSERT_EQ(panel.GetChoices().size(), 1u);
    EXPECT_EQ(std::string(panel.GetChoices()[0]->GetTitle()), "Tall & thin");
    EXPECT_EQ(std::string(panel.GetChoices()[0]->GetOutput()), "h&w");
    // The default is written as &#49;, the character "1". It is decoded before it becomes the
    // check box's value, so a default written as a reference works like a plain one.
    EXPECT_EQ(std::string(panel.GetChoices()[0]->GetValueText()), "1");
}
