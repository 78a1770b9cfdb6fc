#include "qel_CHttpRequest.h"

#include "qel_Exceptions.h"
#include "qel_UPercentEncoding.h"

#include <string>
#include <utility>
#include <vector>

struct qel_CHttpRequest::SImpl {
    qel_SHttpURL url;
    int32_t method = kGetMethod;
    std::vector<std::pair<qel_CString, qel_CString>> parameters;
    uint32_t flags = 0;
};

namespace {

bool IsSchemeChar(char c, bool first)
{
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (first)
        return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The offset of the first CR, LF or zero byte; npos when there is none.
size_t FindLineBreakOrZero(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n' || c == '\0')
            return i;
    }
    return std::string_view::npos;
}

// A form value's line breaks are percent-encoded like every other byte outside the form's
// safe set, so they cannot cut the request: only a zero byte is refused there.
size_t FindZero(std::string_view text)
{
    return text.find('\0');
}

[[noreturn]] void ThrowLineBreakOrZero(std::string_view what, size_t offset)
{
    throw qel_XFormatError(std::string(what) + " holds a CR, LF or NUL byte at offset " + std::to_string(offset) +
                           ", so the request is not sent.");
}

char ToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

qel_CString qel_SHttpURL::GetPathAndQuery() const
{
    const size_t slash = resource.find('/');
    return slash == qel_CString::npos ? qel_CString("/") : qel_CString(resource.substr(slash));
}

qel_SHttpURL qel_SHttpURL::FromText(std::string_view text)
{
    qel_SHttpURL url;
    url.text = qel_CString(text);
    const size_t mark = text.find("://");
    if (mark == std::string_view::npos || mark == 0)
        return url;
    for (size_t i = 0; i < mark; ++i) {
        if (!IsSchemeChar(text[i], i == 0))
            return url;
    }
    for (const char c : text) {
        if (c < 0x21 || c > 0x7E)
            return url;
    }
    const std::string_view rest = text.substr(mark + 3);
    const std::string_view host = rest.substr(0, rest.find('/'));
    if (host.empty())
        return url;
    for (size_t i = 0; i < mark; ++i)
        url.scheme.push_back(ToLower(text[i]));
    url.host = qel_CString(host);
    url.resource = qel_CString(rest);
    url.valid = true;
    return url;
}

qel_CHttpRequest::qel_CHttpRequest() : mImpl(std::make_unique<SImpl>()) {}

qel_CHttpRequest::qel_CHttpRequest(const qel_SHttpURL& url, int32_t method) : mImpl(std::make_unique<SImpl>())
{
    mImpl->url = url;
    mImpl->method = method;
}

qel_CHttpRequest::qel_CHttpRequest(const qel_CHttpRequest& other) : mImpl(std::make_unique<SImpl>(*other.mImpl)) {}

qel_CHttpRequest& qel_CHttpRequest::operator=(const qel_CHttpRequest& other)
{
    if (this != &other)
        *mImpl = *other.mImpl;
    return *this;
}

qel_CHttpRequest::~qel_CHttpRequest() = default;

void qel_CHttpRequest::GetURL(qel_SHttpURL& url) const
{
    url = mImpl->url;
}

void qel_CHttpRequest::GetPath(qel_CString& path) const
{
    path = mImpl->url.valid ? mImpl->url.GetPathAndQuery() : qel_CString("/");
}

uint32_t qel_CHttpRequest::GetFlags() const
{
    return mImpl->flags;
}

void qel_CHttpRequest::AddFlags(uint32_t bits)
{
    mImpl->flags |= bits;
}

void qel_CHttpRequest::AddParameter(std::string_view name, std::string_view value)
{
    mImpl->parameters.emplace_back(qel_CString(name), qel_CString(value));
}

void qel_CHttpRequest::CheckFieldText(std::string_view text, std::string_view what)
{
    const size_t offset = FindLineBreakOrZero(text);
    if (offset != std::string_view::npos)
        ThrowLineBreakOrZero(what, offset);
}

void qel_CHttpRequest::BuildRequest(qel_CString* host, qel_CString* method, qel_CString* requestLine,
                                    qel_CString* headerBlock, qel_CString* body) const
{
    using qel_UPercentEncoding::kFormRules;
    const SImpl& impl = *mImpl;
    const bool post = impl.method == kPostMethod;
    const qel_CString hostText = impl.url.valid ? impl.url.host : qel_CString();
    qel_CString path;
    GetPath(path);
    CheckFieldText(hostText, "The host of the address");
    CheckFieldText(path, "The path of the address");

    qel_CString content;
    if (post) {
        // Checked before anything is encoded: the encoder stops at a zero byte, which would
        // quietly send a shortened value (a password, say).
        size_t length = 0;
        for (size_t i = 0; i < impl.parameters.size(); ++i) {
            const auto& [name, value] = impl.parameters[i];
            // The messages are only made for a field that fails.
            if (const size_t offset = FindLineBreakOrZero(name); offset != std::string_view::npos)
                ThrowLineBreakOrZero("The name of form field " + std::to_string(i + 1), offset);
            if (const size_t offset = FindZero(value); offset != std::string_view::npos)
                ThrowLineBreakOrZero("The value of form field \"" + name + "\"", offset);
            length += qel_UPercentEncoding::EncodedLength(name, kFormRules) +
                      qel_UPercentEncoding::EncodedLength(value, kFormRules) + 2;
        }
        content.reserve(length + kBodyTerminator.size());
        for (size_t i = 0; i < impl.parameters.size(); ++i) {
            if (i > 0)
                content.push_back('&');
            qel_UPercentEncoding::PercentEncode(impl.parameters[i].first, content, kFormRules);
            content.push_back('=');
            qel_UPercentEncoding::PercentEncode(impl.parameters[i].second, content, kFormRules);
        }
    }

    if (headerBlock != nullptr) {
        qel_CString block = "Host: " + hostText + "\r\n";
        if (post) {
            block += "Content-length: " + std::to_string(content.size()) + "\r\n";
            block += "Content-type: ";
            block += kFormContentType;
            block += "\r\n";
        }
        *headerBlock = std::move(block);
    }
    const char* const methodText = post ? "POST" : "GET";
    if (requestLine != nullptr)
        *requestLine = methodText + (" " + path) + " HTTP/1.0\r\n";
    if (method != nullptr)
        *method = methodText;
    if (host != nullptr)
        *host = hostText;
    if (body != nullptr) {
        content += kBodyTerminator;
        *body = std::move(content);
    }
}
