// Reads arbitrary bytes as the graph's stored layers, then checks that what was read writes
// back with the size it computes and reads back to the same bytes.
//
// Input: one byte of options, then the stream. bit 0: big-endian stream; bits 1 and up
// choose the reader: 0 an axis list ('Axls'), 1 a sequence of archived axes, 2 a formula
// set ('FmSt'), 3 an attribute placement ('ATpl'),
// 4 the attributes of a drag (vl_CAttributeFormat),
// 5 a sequence of archived plots (each must come with an engine), 6 an expression list
// ('EXls'), 7 the graph settings ('GrSp'), 8 the links of axes ('axcr'), 9 a graph
// ('Graf'), 10 a graph layout ('GrLy'), 11 a graph component's content ('GrCn').
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"
#include "qel_CGraphicsPort.h"
#include "vl_CAppPreferences.h"
#include "vl_CAxisCoordination.h"
#include "vl_CExpressionList.h"
#include "bdl_RegisterContainerClasses.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphLayout.h"
#include "vl_CGraphSpec.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperandList.h"
#include "vl_CAxis.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAttributePlacement.h"
#include "vl_CAxisList.h"
#include "vl_CExpressionList.h"
#include "vl_CFormulaSet.h"
#include "vl_CPlot.h"
#include "vl_UEngineRegistration.h"
#include "vl_UAppClasses.h"
#include "vl_UGraphClasses.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "graph layers fuzz: %s\n", what);
    std::abort();
}

using Bytes = std::vector<uint8_t>;

// One reader: makes a fresh model, reads it from the stream (as far as it goes), writes it.
class CReader {
public:
    virtual ~CReader() = default;
    // True when something was read.
    virtual bool Read(qel_CReadStream& stream) = 0;
    virtual void Write(qel_CWriteStream& stream) const = 0;
    virtual int64_t GetSize() const = 0;
};

class CAxisListReader : public CReader {
public:
    bool Read(qel_CReadStream& stream) override
    {
        mList.Read(stream);
        return true;
    }
    void Write(qel_CWriteStream& stream) const override { mList.Write(stream); }
    int64_t GetSize() const override { return mList.GetStreamedSize(); }

private:
    vl_CAxisList mList;
};

// Archived objects one after another, as far as they read; Archiver reads, writes and
// sizes one. Check refuses an object read (aborting the run).
template <class T, class Archiver>
class CSequenceReader : public CReader {
public:
    bool Read(qel_CReadStream& stream) override
    {
        try {
            while (stream.GetBytesLeft() > 0) {
                std::unique_ptr<T> object = Archiver::Read(stream);
                if (object == nullptr)
                    break;
                Archiver::Check(*object);
                mObjects.push_back(std::move(object));
            }
        } catch (const qel_XIOError&) {
            // The objects before the bad one stay.
        }
        return !mObjects.empty();
    }
    void Write(qel_CWriteStream& stream) const override
    {
        for (const auto& object : mObjects)
            Archiver::Write(stream, *object);
    }
    int64_t GetSize() const override
    {
        int64_t size = 0;
        for (const auto& object : mObjects)
            size += Archiver::GetSize(*object);
        return size;
    }

private:
    std::vector<std::unique_ptr<T>> mObjects;
};

struct SAxes {
    static std::unique_ptr<vl_CAxis> Read(qel_CReadStream& stream) { return vl_CAxisArchiver::Read(stream); }
    static void Check(const vl_CAxis& /*axis*/) {}
    static void Write(qel_CWriteStream& stream, const vl_CAxis& axis) { vl_CAxisArchiver::Write(stream, axis); }
    static int64_t GetSize(const vl_CAxis& axis) { return vl_CAxisArchiver::GetSize(axis); }
};

struct SPlots {
    static std::unique_ptr<vl_CPlot> Read(qel_CReadStream& stream) { return vl_CPlotArchiver::Read(stream, nullptr); }
    static void Check(const vl_CPlot& plot)
    {
        if (plot.GetAnalysisEngine() == nullptr)
            Fail("a plot was read without an engine");
    }
    static void Write(qel_CWriteStream& stream, const vl_CPlot& plot) { vl_CPlotArchiver::Write(stream, plot); }
    static int64_t GetSize(const vl_CPlot& plot) { return vl_CPlotArchiver::GetSize(plot); }
};

using CAxesReader = CSequenceReader<vl_CAxis, SAxes>;
using CPlotsReader = CSequenceReader<vl_CPlot, SPlots>;

class CFormulaSetReader : public CReader {
public:
    bool Read(qel_CReadStream& stream) override
    {
        mSet.Read(stream);
        return true;
    }
    void Write(qel_CWriteStream& stream) const override { mSet.Write(stream); }
    int64_t GetSize() const override { return mSet.GetStreamedSize(); }

private:
    vl_CFormulaSet mSet;
};

class CPlacementReader : public CReader {
public:
    bool Read(qel_CReadStream& stream) override
    {
        mPlacement.Read(stream);
        return true;
    }
    void Write(qel_CWriteStream& stream) const override { mPlacement.Write(stream); }
    int64_t GetSize() const override { return mPlacement.GetStreamedSize(); }

private:
    vl_CAttributePlacement mPlacement;
};

class CAttributeFormatReader : public CReader {
public:
    bool Read(qel_CReadStream& stream) override
    {
        mFormat.Read(stream);
        return true;
    }
    void Write(qel_CWriteStream& stream) const override { mFormat.Write(stream); }
    int64_t GetSize() const override
    {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        mFormat.Write(stream);
        return static_cast<int64_t>(sink.GetBytes().size());
    }

private:
    vl_CAttributeFormat mFormat;
};

class CExpressionListReader : public CReader {
public:
    bool Read(qel_CReadStream& stream) override
    {
        mList.Read(stream);
        return true;
    }
    void Write(qel_CWriteStream& stream) const override { mList.Write(stream); }
    int64_t GetSize() const override { return mList.GetStreamedSize(); }

private:
    vl_CExpressionList mList;
};

// A reader over one layered object: reads it, writes it and sizes it.
template <class T>
class CObjectReader : public CReader {
public:
    template <class... A>
    explicit CObjectReader(A&&... args) : mObject(std::forward<A>(args)...)
    {
    }
    bool Read(qel_CReadStream& stream) override
    {
        mObject.Read(stream);
        return true;
    }
    void Write(qel_CWriteStream& stream) const override { mObject.Write(stream); }
    int64_t GetSize() const override { return mObject.GetStreamedSize(); }

protected:
    T mObject;
};

class CGraphSpecReader : public CObjectReader<vl_CGraphSpec> {
public:
    CGraphSpecReader() : CObjectReader<vl_CGraphSpec>(mPreferences) {}

private:
    static inline vl_CAppPreferences mPreferences;
};

// A graph with what its layout would lend it, over no cases.
class CGraphReader : public CReader {
public:
    CGraphReader()
    {
        for (auto& engine : mOwned) {
            engine = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
            mEngines.push_back(engine.get());
        }
        mGraph = std::make_unique<vl_CGraph>(nullptr, nullptr, &mEngines, &mOperands, &mSpec, &mExpressions, false);
    }
    bool Read(qel_CReadStream& stream) override
    {
        mGraph->Read(stream);
        return true;
    }
    void Write(qel_CWriteStream& stream) const override { mGraph->Write(stream); }
    int64_t GetSize() const override { return mGraph->GetStreamedSize(); }

private:
    static inline vl_CAppPreferences mPreferences;
    std::unique_ptr<vl_CNominalAnalysisEngine> mOwned[4];
    vl_CGraph::Engines mEngines;
    vl_COperandList mOperands{false};
    vl_CGraphSpec mSpec{mPreferences};
    vl_CExpressionList mExpressions;
    std::unique_ptr<vl_CGraph> mGraph;
};

class CLayoutReader : public CObjectReader<vl_CGraphLayout> {
public:
    CLayoutReader() : CObjectReader<vl_CGraphLayout>(nullptr, nullptr) {}
    bool Read(qel_CReadStream& stream) override
    {
        try {
            mObject.Read(stream);
        } catch (const qel_XIOError&) {
            // What was read before the error stays; the layout still refreshes.
            mObject.Refresh();
            throw;
        }
        mObject.Refresh();
        return true;
    }
};

// A graph content on its own, as a document holds it before it is attached: the layout
// refreshes after the read, as attaching it would.
class CContentReader : public CReader {
public:
    bool Read(qel_CReadStream& stream) override
    {
        try {
            mContent.Read(stream);
        } catch (const qel_XIOError&) {
            mContent.GetLayout().Refresh();
            throw;
        }
        mContent.GetLayout().Refresh();
        return true;
    }
    void Write(qel_CWriteStream& stream) const override { mContent.Write(stream); }
    int64_t GetSize() const override { return mContent.GetStreamedSize(); }

private:
    vl_CGraphContent mContent{nullptr};
};

// Background bitmaps in memory: pixels only, no text.
class CBitmapPort : public qel_CGraphicsPort {
public:
    CBitmapPort(int32_t width, int32_t height)
        : qel_CGraphicsPort(width, height, 32), mWidth(width), mPixels(static_cast<size_t>(width) * height)
    {
    }

protected:
    uint32_t* GetScanLine(int32_t row) override { return &mPixels[static_cast<size_t>(row) * mWidth]; }
    const uint32_t* GetScanLine(int32_t row) const override { return &mPixels[static_cast<size_t>(row) * mWidth]; }
    int32_t MeasureText(std::string_view, const qel_STextState&) override { return 0; }
    qel_CFontMetrics MeasureFont(const qel_STextState&) override { return qel_CFontMetrics(); }
    void RenderText(std::string_view, const qel_STextState&, qel_STextMask& mask) override { mask = {}; }

private:
    size_t mWidth;
    std::vector<uint32_t> mPixels;
};

class CPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CBitmapPort>(width, height);
    }
};

constexpr int kReaderCount = 12;

std::unique_ptr<CReader> MakeReader(int kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<CAxisListReader>();
    case 2:
        return std::make_unique<CFormulaSetReader>();
    case 3:
        return std::make_unique<CPlacementReader>();
    case 4:
        return std::make_unique<CAttributeFormatReader>();
    case 5:
        return std::make_unique<CPlotsReader>();
    case 6:
        return std::make_unique<CExpressionListReader>();
    case 7:
        return std::make_unique<CGraphSpecReader>();
    case 8:
        return std::make_unique<CObjectReader<vl_CAxisCoordination>>();
    case 9:
        return std::make_unique<CGraphReader>();
    case 10:
        return std::make_unique<CLayoutReader>();
    case 11:
        return std::make_unique<CContentReader>();
    default:
        return std::make_unique<CAxesReader>();
    }
}

// The bytes of what the reader took from the input; empty when the read failed at once.
bool ReadInto(CReader& reader, const uint8_t* data, int32_t size, bool big)
{
    qel_CInterchangeDataSink sink(data, size);
    qel_CReadStream stream(sink, big);
    try {
        return reader.Read(stream);
    } catch (const qel_XIOError&) {
        // Bad structure or bytes cut short: the reader keeps what it read, or is cleared.
        return false;
    }
}

Bytes WriteOut(const CReader& reader, bool big)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, big);
    reader.Write(stream);
    if (static_cast<int64_t>(sink.GetBytes().size()) != reader.GetSize())
        Fail("a model wrote another number of bytes than its size");
    return Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CPortFactory ports;
    static const bool registered = (qel_RegisterCoreClasses(), bdl_RegisterContainerClasses(),
                                    vl_RegisterEngineClasses(), vl_RegisterAppClasses(), vl_RegisterGraphClasses(),
                                    qel_MPortFactory::Install(&ports), true);
    (void)registered;
    if (size < 1 || size > 1u << 20)
        return 0;
    const bool big = (data[0] & 1) != 0;
    const int kind = (data[0] >> 1) % kReaderCount;
    std::unique_ptr<CReader> first = MakeReader(kind);
    if (!ReadInto(*first, data + 1, static_cast<int32_t>(size - 1), big))
        return 0;
    const Bytes written = WriteOut(*first, big);
    std::unique_ptr<CReader> second = MakeReader(kind);
    ReadInto(*second, written.data(), static_cast<int32_t>(written.size()), big);
    if (WriteOut(*second, big) != written)
        Fail("what was written does not read back the same");
    return 0;
}
