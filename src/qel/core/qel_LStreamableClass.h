// qel_LStreamableClass: the class node of one streamed class.
#pragma once

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_MStreamable.h"

#include <type_traits>

// The node of class T, whose streamed base is B (qel_MStreamable itself for a class
// directly under the root). One instance per class, made on first use by Instance and
// kept until exit. T supplies:
//   static constexpr qel_FourCC kClassID;        // 0 for a class that streams nothing
//   static const qel_MStreamable::CClassNode& ClassNode();   // Instance() of its node
//   const CClassNode& GetClassNode() const override;         // ClassNode()
// and, when kClassID is not 0, its own layer routines (not inherited ones; the node
// checks):
//   void WriteLayer(qel_CWriteStream&) const;
//   void ReadLayer(qel_CReadStream&);
//   int32_t GetLayerSize() const;   // optional; without it the layer is measured by
//                                   // writing it into a counting stream
// A node does not own objects; it only calls their routines.
template <class T, class B>
class qel_LStreamableClass final : public qel_MStreamable::CClassNode {
public:
    static const qel_LStreamableClass& Instance()
    {
        static const qel_LStreamableClass node;
        return node;
    }

    qel_FourCC GetClassID() const override { return T::kClassID; }

    int32_t GetLayerSize(const qel_MStreamable& object) const override
    {
        if constexpr (kHasOwnLayerSize)
            return Cast(object).T::GetLayerSize();
        else
            return CClassNode::GetLayerSize(object);
    }

    void WriteLayer(qel_CWriteStream& stream, const qel_MStreamable& object) const override
    {
        if constexpr (T::kClassID != 0) {
            static_assert(std::is_same_v<decltype(&T::WriteLayer), void (T::*)(qel_CWriteStream&) const>,
                          "a streamed class needs its own WriteLayer");
            Cast(object).T::WriteLayer(stream);
        }
    }

    void ReadLayer(qel_CReadStream& stream, qel_MStreamable& object) const override
    {
        if constexpr (T::kClassID != 0) {
            static_assert(std::is_same_v<decltype(&T::ReadLayer), void (T::*)(qel_CReadStream&)>,
                          "a streamed class needs its own ReadLayer");
            Cast(object).T::ReadLayer(stream);
        }
    }

private:
    qel_LStreamableClass() : CClassNode(&B::ClassNode()) {}

    static constexpr bool kHasOwnLayerSize = [] {
        if constexpr (requires { &T::GetLayerSize; })
            return std::is_same_v<decltype(&T::GetLayerSize), int32_t (T::*)() const>;
        else
            return false;
    }();

    // A mix-in base reached through virtual inheritance needs the dynamic cast.
    static const T& Cast(const qel_MStreamable& object)
    {
        if constexpr (requires { static_cast<const T*>(&object); })
            return static_cast<const T&>(object);
        else
            return dynamic_cast<const T&>(object);
    }
    static T& Cast(qel_MStreamable& object)
    {
        if constexpr (requires { static_cast<T*>(&object); })
            return static_cast<T&>(object);
        else
            return dynamic_cast<T&>(object);
    }
};
