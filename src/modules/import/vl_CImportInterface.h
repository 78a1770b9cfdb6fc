// vl_CImportInterface: an import module's description in memory: its keyed texts and the
// outline of its panels with their choices; the outline element and the walks over both.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"
#include "vl_CImportChoice.h"

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class qel_MReceiver;
class vl_COutlineElement;
class vl_CSavedChoiceMap;

using vl_COutlineList = std::vector<std::unique_ptr<vl_COutlineElement>>;

// One panel of a module: its name (the panel's title), comment, whether it is the
// current one, the panels under it and the choices (controls) it shows, all owned.
class vl_COutlineElement {
public:
    vl_COutlineElement(const qel_CString& name, const qel_CString& comment) : mName(name), mComment(comment) {}
    virtual ~vl_COutlineElement() = default;

    const qel_CString& GetName() const { return mName; }
    const qel_CString& GetComment() const { return mComment; }
    bool IsSelected() const { return mSelected; }
    void SetSelected(bool selected) { mSelected = selected; }
    vl_COutlineList& GetChildren() { return mChildren; }
    const vl_COutlineList& GetChildren() const { return mChildren; }
    std::vector<std::unique_ptr<vl_CImportChoice>>& GetChoices() { return mChoices; }
    const std::vector<std::unique_ptr<vl_CImportChoice>>& GetChoices() const { return mChoices; }

private:
    qel_CString mName;
    qel_CString mComment;
    bool mSelected = false;
    vl_COutlineList mChildren;
    std::vector<std::unique_ptr<vl_CImportChoice>> mChoices;
};

// Walks over the outline (each element with its depth, 0 at the top) and its choices.
class vl_CDoToEachOutlineElementFunc {
public:
    virtual ~vl_CDoToEachOutlineElementFunc() = default;
    virtual void operator()(vl_COutlineElement& element, int32_t depth) = 0;
};
class vl_CTestOneOutlineElementFunc {
public:
    virtual ~vl_CTestOneOutlineElementFunc() = default;
    virtual bool operator()(const vl_COutlineElement& element) = 0;
};
class vl_CDoToEachChoiceElementFunc {
public:
    virtual ~vl_CDoToEachChoiceElementFunc() = default;
    virtual void operator()(vl_CImportChoice& choice) = 0;
};
class vl_CTestOneChoiceElementFunc {
public:
    virtual ~vl_CTestOneChoiceElementFunc() = default;
    virtual bool operator()(const vl_CImportChoice& choice) = 0;
};

// A module description read into a map of keyed texts (its raw sections, the values found
// in them, each control list under its panel's id) and the outline of its panels, each
// owning its choices. One element of the outline may be current. A description is data:
// reading it opens no other file, contacts no address and runs none of its texts. Main
// thread.
//
// Description files are XML: "server-section" (its first "request" element is the request
// template), "interface-section" (the texts of the panels' buttons and status), then
// "origin-panel", whose "title" names the module and whose "panel" elements (each with
// "title", "comment", nested "panel"s and one "control-list" of "control"s) make the
// outline. Each section is looked for from the top; one that is missing reads as empty.
//
// Streamed with an 'ImIn' layer: one string, the name of the current element (empty for
// none).
class vl_CImportInterface : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ImIn");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CImportInterface, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Panels nested deeper than this are left out of the outline.
    static constexpr int32_t kMaxOutlineDepth = 32;

    vl_CImportInterface() = default;
    ~vl_CImportInterface() override;
    vl_CImportInterface(const vl_CImportInterface&) = delete;
    vl_CImportInterface& operator=(const vl_CImportInterface&) = delete;

    bool HasValue(const std::string& key) const { return mValues.count(key) != 0; }
    // The value, or an empty text when the key is absent (the key is not added).
    const qel_CString& GetValue(const std::string& key) const;
    void SetValue(const std::string& key, const qel_CString& value) { mValues[key] = value; }
    // The content of the first element named name inside the section stored under
    // section, found once and then kept under name.
    const qel_CString& GetSectionValue(const std::string& section, const std::string& name);

    const vl_COutlineList& GetOutlineRoots() const { return mRoots; }
    // Every element, depth first, each before its children.
    void DoToEachOutlineElement(vl_CDoToEachOutlineElementFunc& func);
    // The first element in that order that passes, or null.
    vl_COutlineElement* FindOutlineElement(vl_CTestOneOutlineElementFunc& test);
    // Every choice of every element, elements in outline order, choices in their order.
    void DoToEachChoiceElement(vl_CDoToEachChoiceElementFunc& func);
    vl_CImportChoice* FindChoiceElement(vl_CTestOneChoiceElementFunc& test);

    // Makes the element current (null for none), moving the selected flag; nothing when
    // it already is.
    void SetCurrentElement(vl_COutlineElement* element);
    vl_COutlineElement* GetCurrentElement() const { return mCurrent; }
    // The first element of the name (none for an empty name or when there is none)
    // becomes current; answers it.
    vl_COutlineElement* SelectElementNamed(const std::string& name);

    // Reads a description: the sections of the value map and the outline with its choices
    // and their defaults. Replaces what the interface held.
    void ReadDescription(std::istream& stream);

    // The building steps of ReadDescription.
    // Every top-level "panel" element of the stream, collected into panelText with its
    // control lists cut out and stored under their panels' ids.
    void ReadPanels(std::istream& stream, std::string& panelText);
    void CollectPanel(std::istream& stream, const std::string& panelTag, std::string& panelText, int32_t depth = 0);
    static void CollectControlList(std::istream& stream, const std::string& listTag, std::string& listText);
    // The outline elements of the panels of text, appended to the list.
    void BuildOutline(std::string_view text, vl_COutlineList& parentList, int32_t depth = 0);
    // The choices of a control list, appended to the element's.
    static void BuildChoices(std::string_view controlListText, vl_COutlineElement& element);

    // A name as the stored string gives it back: every CR LF and LF a CR.
    static std::string StoredName(std::string_view name);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // The first element whose name reads back as the stored one becomes current (none for
    // an empty name or when no element has it).
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_COutlineList mRoots;
    vl_COutlineElement* mCurrent = nullptr;
    std::map<std::string, qel_CString> mValues;
};

// The walks the module origin and its panels make, and the text steps of request
// templates.
namespace vl_UImportInterface {

// Each CR LF pair, then each lone CR, becomes LF.
std::string NormalizeLineEnds(std::string_view text);
// The text of an XML element or attribute as it stands for: the five entities ("&amp;",
// "&lt;", "&gt;", "&quot;", "&apos;") and character references ("&#38;", "&#x26;", as
// UTF-8) decoded, each once. An "&" that begins none of them (or a reference to no
// character: 0, a surrogate, past U+10FFFF) stays as it is.
std::string DecodeXmlText(std::string_view text);
// Inserts before, or replaces, the first occurrence of needle; nothing when it is absent.
void InsertBeforeFirst(std::string& text, std::string_view needle, std::string_view insertion);
void ReplaceFirst(std::string& text, std::string_view needle, std::string_view replacement);

// Hands the choice functor every choice of each element it visits.
class CPassChoiceElementFunc final : public vl_CDoToEachOutlineElementFunc {
public:
    explicit CPassChoiceElementFunc(vl_CDoToEachChoiceElementFunc& func) : mFunc(func) {}
    void operator()(vl_COutlineElement& element, int32_t depth) override;

private:
    vl_CDoToEachChoiceElementFunc& mFunc;
};
// Passes for the first element holding a choice that passes the test, and keeps it.
class CPassTestChoiceElementFunc final : public vl_CTestOneOutlineElementFunc {
public:
    explicit CPassTestChoiceElementFunc(vl_CTestOneChoiceElementFunc& test) : mTest(test) {}
    bool operator()(const vl_COutlineElement& element) override;
    vl_CImportChoice* GetHit() const { return mHit; }

private:
    vl_CTestOneChoiceElementFunc& mTest;
    vl_CImportChoice* mHit = nullptr;
};
// Makes the receiver listen to each choice for 'csch'.
class CExpressInterestFunc final : public vl_CDoToEachChoiceElementFunc {
public:
    explicit CExpressInterestFunc(qel_MReceiver& receiver) : mReceiver(receiver) {}
    void operator()(vl_CImportChoice& choice) override;

private:
    qel_MReceiver& mReceiver;
};
// A choice the map has takes its saved value; any other is recorded in the map.
class CRestoreSavedStateFunc final : public vl_CDoToEachChoiceElementFunc {
public:
    explicit CRestoreSavedStateFunc(vl_CSavedChoiceMap& map) : mMap(map) {}
    void operator()(vl_CImportChoice& choice) override;

private:
    vl_CSavedChoiceMap& mMap;
};
// Records each choice's identifier, value and chosen state in the map.
class CGatherChosenIdentifiersFunc final : public vl_CDoToEachChoiceElementFunc {
public:
    explicit CGatherChosenIdentifiersFunc(vl_CSavedChoiceMap& map) : mMap(map) {}
    void operator()(vl_CImportChoice& choice) override;

private:
    vl_CSavedChoiceMap& mMap;
};
// Passes a choice that is on and goes to the destination.
class CIsOnAndHasDestFunc final : public vl_CTestOneChoiceElementFunc {
public:
    explicit CIsOnAndHasDestFunc(std::string destination) : mDestination(std::move(destination)) {}
    bool operator()(const vl_CImportChoice& choice) override;

private:
    std::string mDestination;
};
// Appends the title of each choice that is on, "; " between titles.
class CAppendChoiceTitlesThatAreOn final : public vl_CDoToEachChoiceElementFunc {
public:
    explicit CAppendChoiceTitlesThatAreOn(std::string& text) : mText(text) {}
    void operator()(vl_CImportChoice& choice) override;

private:
    std::string& mText;
    bool mFirst = true;
};
// Appends the output of each choice that is on, goes to the destination and has one, a
// line feed between outputs.
class CAppendOutputFunc final : public vl_CDoToEachChoiceElementFunc {
public:
    CAppendOutputFunc(std::string destination, std::string& text) : mDestination(std::move(destination)), mText(text)
    {
    }
    void operator()(vl_CImportChoice& choice) override;

private:
    std::string mDestination;
    std::string& mText;
    bool mFirst = true;
};
// Passes the choice that comes right after the given one.
class CIsNextAfterFunc final : public vl_CTestOneChoiceElementFunc {
public:
    explicit CIsNextAfterFunc(const vl_CImportChoice* after) : mAfter(after) {}
    bool operator()(const vl_CImportChoice& choice) override;

private:
    const vl_CImportChoice* mAfter;
    bool mSeen = false;
};

} // namespace vl_UImportInterface
