// qel_CHttpRequest: a request to a web server (address, method, form parameters) and the
// pieces of the HTTP request it stands for.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <memory>
#include <string_view>

// A web address split as the request builder and the transport need it. The program's URL
// value, which normalises and escapes what the user typed, fills one; FromText splits an
// address that is already well-formed. A value type.
struct qel_SHttpURL {
    // The whole address.
    qel_CString text;
    // In lower case: "http", "https".
    qel_CString scheme;
    // Everything between "://" and the next "/", exactly as written: a port stays part of
    // it ("srv:8080").
    qel_CString host;
    // The host followed by the path and the query.
    qel_CString resource;
    bool valid = false;

    // The part of the resource from its first "/" to its end; "/" when it has none.
    qel_CString GetPathAndQuery() const;

    // Splits scheme://host/path?query without decoding or escaping anything. The address is
    // valid when it has "://" after a scheme of letters, digits, "+", "-" and "." that
    // starts with a letter, a host that is not empty, and only the bytes 0x21 to 0x7E; an
    // address that is not valid keeps its text and has every other field empty.
    static qel_SHttpURL FromText(std::string_view text);
};

// One request: an address, a method (kPostMethod, or GET for every other value), an
// ordered list of form parameters (duplicates kept in the order they were added) and a word
// of transport flags that callers may set bits in and that nothing here reads. BuildRequest
// turns it into the pieces of an HTTP/1.0 request; it does no input or output itself (the
// transport of qel_UHttpTransport sends the pieces). Parameters are sent only with POST, as
// an application/x-www-form-urlencoded body.
//
// A value type: copies are independent. Any thread may use its own requests.
class qel_CHttpRequest {
public:
    static constexpr int32_t kGetMethod = 0;
    static constexpr int32_t kPostMethod = 1;
    // BuildRequest ends every body with it; it is not part of the content and Content-length
    // does not count it. The transport sends the content without it.
    static constexpr std::string_view kBodyTerminator = "\r\n\r\n";
    static constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

    // An empty, invalid address, GET, no parameters, flags 0.
    qel_CHttpRequest();
    qel_CHttpRequest(const qel_SHttpURL& url, int32_t method);
    qel_CHttpRequest(const qel_CHttpRequest& other);
    qel_CHttpRequest& operator=(const qel_CHttpRequest& other);
    ~qel_CHttpRequest();

    void GetURL(qel_SHttpURL& url) const;
    // The path and query for the request line (qel_SHttpURL::GetPathAndQuery); "/" for an
    // invalid address.
    void GetPath(qel_CString& path) const;
    uint32_t GetFlags() const;
    // flags |= bits.
    void AddFlags(uint32_t bits);
    // Appends the pair; names and values are stored as given and encoded when the request
    // is built.
    void AddParameter(std::string_view name, std::string_view value);

    // Writes each piece that is asked for (a null output is skipped) in place of what it
    // held:
    // - host: the address's host exactly as written (empty for an invalid address);
    // - method: "POST" or "GET";
    // - request line: method, " ", path, " HTTP/1.0\r\n";
    // - header block: "Host: <host>\r\n", and for POST "Content-length: <n>\r\n" and
    //   "Content-type: application/x-www-form-urlencoded\r\n", n being the content's length
    //   in bytes;
    // - body: for POST the content, each parameter written name "=" value in list order with
    //   "&" between them, names and values percent-encoded with the form rules
    //   (qel_UPercentEncoding::kFormRules: a space becomes "+", a plus sign "%2B"); then
    //   kBodyTerminator, for every method (a GET's body is exactly those four bytes).
    // A host, path or parameter name holding CR, LF or a zero byte, or (for POST) a
    // parameter value holding a zero byte, could cut the request short or smuggle header
    // lines into it: BuildRequest throws qel_XFormatError for it, naming the piece and the
    // offset of the byte, and writes nothing. A value's CR and LF are sent encoded (%0D,
    // %0A), as a text of several lines (the cases of a survey upload) needs. Costs time linear in the parameters' size.
    void BuildRequest(qel_CString* host, qel_CString* method, qel_CString* requestLine,
                      qel_CString* headerBlock, qel_CString* body) const;

    // Throws qel_XFormatError "<what> holds a CR, LF or NUL byte at offset <n>, so the
    // request is not sent." when the text holds one; the transport checks its fields with
    // it too. The text itself is never part of the message: it may be a password.
    static void CheckFieldText(std::string_view text, std::string_view what);

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
