// vl_CURL: an internet location as the user typed it, normalised, split and re-escaped.
#pragma once

#include <string>

// A value (copied and assigned whole) shared by the import from a location, the web
// import and the request builder. Parsing never throws: what cannot be used answers
// IsValid() false, and ImportFromURL reports it. A default URL has every string empty and
// is invalid.
//
// Parsing drops every byte outside the printable ASCII range (tabs and line ends typed or
// pasted into the prompt); a text without any ':' gets "http://" in front (a text that
// starts with "//" only "http:"). The scheme is lower-cased; the host runs from "://" to
// the first '/'. For http only, a query from the first '?' on is kept apart. The rest of
// the path is percent-decoded and escaped again (letters, digits and * + - . / _ @ stay,
// every other byte becomes %XY in upper case), so "%7e" and "~" both read "%7E". The URL is
// valid when the text has "://" with a scheme of at least 3 characters before it.
class vl_CURL {
public:
    vl_CURL() = default;
    explicit vl_CURL(const std::string& text) { Parse(text); }

    void Parse(const std::string& text);

    bool IsValid() const { return mValid; }
    // The normalised text when valid; the empty string otherwise.
    std::string GetURLString() const { return mValid ? mText : std::string(); }
    // The normalised text, valid or not.
    const std::string& GetText() const { return mText; }
    const std::string& GetScheme() const { return mScheme; }
    const std::string& GetHost() const { return mHost; }
    // Host, escaped path and query; the whole text when it has no "://".
    const std::string& GetResource() const { return mResource; }
    // The resource from its first '/' on; "/" when it has none.
    std::string GetPath() const;
    // A free label; the web import names its collection with it.
    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }

    // The text, percent-decoded when the URL is valid (as typed otherwise); answers
    // IsValid().
    bool GetDecodedText(std::string& text) const;
    // The decoded text after its last '/' (a '/' at position 0 does not count): empty
    // when the text ends with '/', the whole text when it has no such '/' or is shorter
    // than 2 characters.
    std::string GetFileName() const;
    // The file name up to its last '.' (one at position 0 does not count): file.tar.gz
    // gives file.tar.
    std::string GetBaseName() const;
    // The resource as a colon-separated location: the first '|' becomes ':' and, only
    // then, one leading '\' goes; decoded; one leading '/' goes; each '/' becomes ':'.
    std::string GetMacPath() const;

    // Drops the unprintable bytes and adds the "http://" prefix as described above.
    static std::string Normalise(const std::string& text);
    // %XY with hexadecimal digits of either case becomes that byte; a '%' not followed by
    // two hexadecimal digits stays as it is.
    static std::string Decode(const std::string& text);
    // The path escape described above.
    static std::string EscapePath(const std::string& text);

private:
    std::string mText;
    std::string mScheme;
    std::string mHost;
    std::string mResource;
    std::string mName;
    bool mValid = false;
};
