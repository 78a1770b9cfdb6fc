// Streamed classes for tests and the object-format fuzz target: a small property-like
// family with an empty base layer ('Prop'), a one-byte layer ('BolT'), and a record
// ('TRec') whose layer holds a string, a number and archived child objects, so that
// objects nest. Header-only, so that the fuzz target can use it without the tests.
#pragma once

#include "qel_CString.h"
#include "qel_LArchiver.h"
#include "qel_LStreamableClass.h"

#include <memory>
#include <vector>

class qel_CTestProperty;
using qel_CTestArchiver = qel_LArchiver<qel_CTestProperty>;

// Base of the family; its layer is empty.
class qel_CTestProperty : public qel_LArchivable<qel_CTestProperty> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Prop");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CTestProperty, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
};

// One bool in a one-byte layer.
class qel_CTestBoolProperty : public qel_CTestProperty {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("BolT");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<qel_CTestBoolProperty, qel_CTestProperty>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    int32_t GetLayerSize() const { return 1; }
    void WriteLayer(qel_CWriteStream& stream) const { stream.WriteBool(value); }
    void ReadLayer(qel_CReadStream& stream) { value = stream.ReadBool(); }

    bool value = false;
};

// A name, a number and archived children. Its layer size is measured by writing (it has
// no GetLayerSize of its own), which also exercises the size reuse of nested writes.
class qel_CTestRecord : public qel_CTestProperty {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TRec");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CTestRecord, qel_CTestProperty>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    void WriteLayer(qel_CWriteStream& stream) const
    {
        stream << name;
        stream.WriteInt32(number);
        stream.WriteInt32(static_cast<int32_t>(children.size()));
        for (const auto& child : children)
            qel_CTestArchiver::Instance().WriteObject(stream, *child);
    }
    void ReadLayer(qel_CReadStream& stream)
    {
        stream >> name;
        number = stream.ReadInt32();
        const int32_t count = stream.ReadInt32();
        // An archived object takes at least its id and an empty header.
        stream.CheckCount(count, 8, "qel_CTestRecord: children");
        for (int32_t i = 0; i < count; ++i) {
            if (auto child = qel_CTestArchiver::Instance().ReadObject(stream))
                children.push_back(std::move(child));
        }
    }

    qel_CString name;
    int32_t number = -1;
    std::vector<std::unique_ptr<qel_CTestProperty>> children;
};

// Registers the family with its archiver; repeated calls change nothing.
inline void qel_RegisterTestStreamables()
{
    auto& archiver = qel_CTestArchiver::Instance();
    archiver.Register(qel_CTestProperty::kClassID,
                      [](const void*) -> std::unique_ptr<qel_CTestProperty> { return std::make_unique<qel_CTestProperty>(); });
    archiver.Register(qel_CTestBoolProperty::kClassID, [](const void*) -> std::unique_ptr<qel_CTestProperty> {
        return std::make_unique<qel_CTestBoolProperty>();
    });
    archiver.Register(qel_CTestRecord::kClassID,
                      [](const void*) -> std::unique_ptr<qel_CTestProperty> { return std::make_unique<qel_CTestRecord>(); });
}
