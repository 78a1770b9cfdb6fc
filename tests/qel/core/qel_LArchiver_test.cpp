/*
 * Writes objects through qel_LArchiver and reads them back, checking the stored bytes, the choice
 * of class by id and the handling of unknown ids. An object is stored as a four-character id, a
 * layer count and then its layers, base class first, each with its own id and size. Two families
 * are used: the shared test properties, which have no fallback, and the shapes defined here, which
 * have one. Registrations outlive a test, so the tests register at their start and rely on repeats
 * having no effect.
 */
#include "qel_LArchiver.h"

#include "qel_CDequeSink.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_LStreamableClass.h"
#include "qel_TestSinks.h"
#include "qel_TestStreamables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A family of its own, so that its archiver's fallback does not reach the other tests:
// a base 'Shap' with a number, a known circle 'Circ' with a radius, and the fallback
// that stands in for shapes this reader does not know.
class qel_CTestShape : public qel_LArchivable<qel_CTestShape> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Shap");
    // The second template argument names the base class; this link is how an object's layers are
    // found from the base down.
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CTestShape, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    // Must equal the number of bytes WriteLayer writes, here one 32-bit number. The size is stored
    // ahead of the layer's data, and a reader that does not know the layer skips by it.
    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const { stream.WriteInt32(number); }
    void ReadLayer(qel_CReadStream& stream) { number = stream.ReadInt32(); }

    int32_t number = 0;
};

class qel_CTestCircle : public qel_CTestShape {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Circ");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CTestCircle, qel_CTestShape>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    int32_t GetLayerSize() const { return 8; }
    // Writes the radius alone; the inherited number travels in the separate 'Shap' layer, so
    // calling the base's WriteLayer here would store it twice.
    void WriteLayer(qel_CWriteStream& stream) const { stream.WriteDouble(radius); }
    void ReadLayer(qel_CReadStream& stream) { radius = stream.ReadDouble(); }

    double radius = 0;
};

// A shape class that nobody registers, written by a newer program.
class qel_CTestSquare : public qel_CTestShape {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Squa");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CTestSquare, qel_CTestShape>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    int32_t GetLayerSize() const { return 2; }
    void WriteLayer(qel_CWriteStream& stream) const { stream.WriteInt16(side); }
    void ReadLayer(qel_CReadStream& stream) { side = stream.ReadInt16(); }

    int16_t side = 0;
};

// Declares no class node of its own, so it keeps the one of qel_CTestShape and takes in just the
// 'Shap' layer. Only the archive id differs.
class qel_CTestUnknownShape : public qel_CTestShape {
public:
    qel_FourCC GetArchiveID() const override { return qel_LArchiver<qel_CTestShape>::kFallbackID; }
};

using ShapeArchiver = qel_LArchiver<qel_CTestShape>;

// Leaves qel_CTestSquare out on purpose, since the tests need a class the archiver does not know.
// Calling this again is harmless because the first creator for an id stays.
void RegisterShapes()
{
    auto& archiver = ShapeArchiver::Instance();
    archiver.Register(qel_CTestCircle::kClassID,
                      [](const void*) -> std::unique_ptr<qel_CTestShape> { return std::make_unique<qel_CTestCircle>(); });
    archiver.Register(ShapeArchiver::kFallbackID, [](const void*) -> std::unique_ptr<qel_CTestShape> {
        return std::make_unique<qel_CTestUnknownShape>();
    });
}

Bytes Concat(const qel_CDequeSink& sink)
{
    return {sink.GetBytes().begin(), sink.GetBytes().end()};
}

} // namespace

TEST(QelArchiver, WritesTheIdThenTheObjectAndReadsItBack)
{
    qel_RegisterTestStreamables();
    auto& archiver = qel_CTestArchiver::Instance();
    qel_CTestBoolProperty property;
    property.value = true;
    // 4 bytes of id, 4 of layer count, 6 for the empty 'Prop' layer (id and 16-bit size) and 7 for
    // the 'BolT' layer with its one byte: 21.
    EXPECT_EQ(archiver.GetObjectSize(property), 21);

    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    archiver.WriteObject(out, property);
    const Bytes bytes = Concat(sink);
    // An assertion that ends the test, as the next line takes the first eight bytes and needs them
    // to exist.
    ASSERT_EQ(bytes.size(), 21u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{'B', 'o', 'l', 'T', 0, 0, 0, 2}));

    qel_CTestReadSink source(bytes, true);
    qel_CReadStream in(source, true);
    const auto back = archiver.ReadObject(in);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(dynamic_cast<const qel_CTestBoolProperty&>(*back).value);
}

TEST(QelArchiver, FirstRegistrationWins)
{
    qel_RegisterTestStreamables();
    auto& archiver = qel_CTestArchiver::Instance();
    // Offers a creator of the wrong class for an id already taken. Were it accepted, the object
    // created below would be a qel_CTestRecord.
    archiver.Register(qel_CTestBoolProperty::kClassID,
                      [](const void*) -> std::unique_ptr<qel_CTestProperty> { return std::make_unique<qel_CTestRecord>(); });
    const auto object = archiver.CreateObject(qel_CTestBoolProperty::kClassID);
    EXPECT_NE(dynamic_cast<qel_CTestBoolProperty*>(object.get()), nullptr);
    // With no creator and no fallback the result is null, not an exception.
    EXPECT_EQ(archiver.CreateObject(qel_FourChar("None")), nullptr);
}

TEST(QelArchiver, UnknownIdWithoutFallbackIsSkipped)
{
    qel_RegisterTestStreamables();
    auto& archiver = qel_CTestArchiver::Instance();
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    // A stored object of an unknown class: id 'Unkn', layers 'Prop' and 'Unkn'.
    out.WriteUInt32(qel_FourChar("Unkn"));
    // Two layers: 'Prop' with size 0, then 'Unkn' with size 3 and the bytes 1, 2, 3.
    const Bytes stored = {0, 0, 0, 2, 'P', 'r', 'o', 'p', 0, 0, 'U', 'n', 'k', 'n', 0, 3, 1, 2, 3};
    out.WriteBytes(stored.data(), static_cast<int32_t>(stored.size()));
    out.WriteUInt8(0x5A);

    qel_CTestReadSink source(Concat(sink), true);
    qel_CReadStream in(source, true);
    EXPECT_EQ(archiver.ReadObject(in), nullptr);
    // The byte written right after the object is read next, which shows that the whole object was
    // skipped and the stream stands at its end.
    EXPECT_EQ(in.ReadUInt8(), 0x5A);
}

TEST(QelArchiver, FallbackKeepsItsOwnLayersAndSkipsTheRest)
{
    RegisterShapes();
    auto& archiver = ShapeArchiver::Instance();
    qel_CTestSquare square;
    square.number = 42;
    square.side = 9;

    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    // Written as a program that knows squares would write it.
    out.WriteUInt32(square.GetArchiveID());
    // Write stores the layers without the id, which is why the id goes out by hand above;
    // WriteObject would refuse this class.
    square.Write(out);
    qel_CTestCircle circle;
    circle.radius = 2.5;
    archiver.WriteObject(out, circle);

    qel_CTestReadSink source(Concat(sink), true);
    qel_CReadStream in(source, true);
    const auto unknown = archiver.ReadObject(in);
    ASSERT_NE(dynamic_cast<qel_CTestUnknownShape*>(unknown.get()), nullptr);
    // The number comes from the 'Shap' layer, which the fallback knows; the 'Squa' layer with the
    // side is skipped.
    EXPECT_EQ(unknown->number, 42);
    // The circle reads correctly only if the square's last layer was passed over to its exact end.
    const auto known = archiver.ReadObject(in);
    ASSERT_NE(dynamic_cast<qel_CTestCircle*>(known.get()), nullptr);
    EXPECT_EQ(static_cast<qel_CTestCircle&>(*known).radius, 2.5);
    EXPECT_EQ(in.GetBytesLeft(), 0);
}

TEST(QelArchiver, RefusesToWriteAnUnregisteredClass)
{
    RegisterShapes();
    auto& archiver = ShapeArchiver::Instance();
    const qel_CTestSquare square;
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    QEL_EXPECT_THROW_MSG(archiver.WriteObject(out, square), qel_XFormatError,
                         "qel_LArchiver: class 'Squa' is not registered");
    // The refusal comes before the first byte, so no half-written object is left in the sink. The
    // registered fallback serves reading and does not make an unknown class writable.
    EXPECT_EQ(sink.GetLength(), 0);
    QEL_EXPECT_THROW_MSG(archiver.GetObjectSize(square), qel_XFormatError,
                         "qel_LArchiver: class 'Squa' is not registered");
}
