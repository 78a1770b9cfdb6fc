// Building web requests: the body of a POST whose form fields hold 1 MB of text, and the
// percent encoding of that text alone, in MB/s of text encoded.
#include "qel_CHttpRequest.h"
#include "qel_UPercentEncoding.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "http_bench: %s\n", what);
        std::abort();
    }
}

void ReportRate(benchmark::State& state, int64_t bytesPerIteration)
{
    state.SetBytesProcessed(state.iterations() * bytesPerIteration);
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytesPerIteration) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// Form text as a survey or census request carries it: words and spaces, numbers with
// signs, punctuation that must be escaped, and accented letters in UTF-8.
std::string MakeText(size_t length)
{
    static const std::string kPiece = "Height (cm) = 172.5, weight: 68 kg & notes: caf\xC3\xA9 na\xC3\xAFve +1/-2; ";
    std::string text;
    text.reserve(length + kPiece.size());
    while (text.size() < length)
        text += kPiece;
    text.resize(length);
    return text;
}

// The request of a 1 MB form: fields of 1000 bytes each, so that the field count
// (about 1000) and the text both count.
void BM_BuildFormBody(benchmark::State& state)
{
    const auto total = static_cast<size_t>(state.range(0));
    constexpr size_t kFieldLength = 1000;
    const std::string field = MakeText(kFieldLength);
    qel_CHttpRequest request(qel_SHttpURL::FromText("http://srv/cgi/submit"), qel_CHttpRequest::kPostMethod);
    int64_t textBytes = 0;
    size_t expected = 0;
    for (size_t n = 0; textBytes < static_cast<int64_t>(total); ++n) {
        const std::string name = "field" + std::to_string(n);
        request.AddParameter(name, field);
        textBytes += static_cast<int64_t>(name.size() + field.size());
        expected += (n > 0 ? 1 : 0) + qel_UPercentEncoding::EncodedLength(name, qel_UPercentEncoding::kFormRules) + 1 +
                    qel_UPercentEncoding::EncodedLength(field, qel_UPercentEncoding::kFormRules);
    }
    qel_CString body;
    qel_CString headers;
    for (auto _ : state) {
        request.BuildRequest(nullptr, nullptr, nullptr, &headers, &body);
        benchmark::DoNotOptimize(body.data());
    }
    Check(body.size() == expected + 4, "the body's length differs from the encoded fields'");
    Check(headers.find("Content-length: " + std::to_string(expected) + "\r\n") != std::string::npos,
          "Content-length does not count the content");
    ReportRate(state, textBytes);
}
BENCHMARK(BM_BuildFormBody)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_PercentEncodeForm(benchmark::State& state)
{
    const std::string text = MakeText(static_cast<size_t>(state.range(0)));
    std::string out;
    for (auto _ : state) {
        out.clear();
        qel_UPercentEncoding::PercentEncode(text, out, qel_UPercentEncoding::kFormRules);
        benchmark::DoNotOptimize(out.data());
    }
    Check(out.size() == qel_UPercentEncoding::EncodedLength(text, qel_UPercentEncoding::kFormRules),
          "the encoded length differs from the prediction");
    Check(out.compare(0, 25, "Height+%28cm%29+%3D+172.5") == 0, "the text is not form-encoded");
    ReportRate(state, static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PercentEncodeForm)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
