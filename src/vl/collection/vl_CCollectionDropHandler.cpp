/*
 * Keeps a program-wide registry of drop handlers, looked up by format, and gives the default
 * answers of a single handler. A drag is first judged through Examine or AnyAccepts, which both
 * rest on CanAccept, and the drop itself goes through MakeDropCommand to the MakeCommand of the
 * handler for that format. The static methods share one registry, which also holds the set of
 * replaceable origins that AcceptsTargetOrigin consults.
 */
#include "vl_CCollectionDropHandler.h"

#include "qel_CInterchangeClient.h"

#include <algorithm>
#include <set>

namespace {

// The vector keeps the order of registration, which CollectFormats passes on. Shared pointers let
// AnyAccepts copy the list and keep each handler alive while it is being asked.
struct SRegistry {
    std::vector<std::shared_ptr<vl_CCollectionDropHandler>> handlers;
    std::set<qel_FourCC> replaceable;
};

SRegistry& Registry()
{
    // Built on the first call, so a registration made during start-up finds it ready whatever the
    // order in which static objects are initialised.
    static SRegistry registry;
    return registry;
}

} // namespace

vl_CCollectionDropHandler::vl_CCollectionDropHandler(qel_FourCC format, bool acceptsNonEmpty, bool checksTargetOrigin,
                                                     qel_FourCC originID)
    : mFormat(format), mAcceptsNonEmpty(acceptsNonEmpty), mChecksTargetOrigin(checksTargetOrigin), mOriginID(originID)
{
}

vl_CCollectionDropHandler::~vl_CCollectionDropHandler() = default;

int32_t vl_CCollectionDropHandler::Examine(qel_MDroppableView& view, qel_FourCC targetOriginID, bool targetIsEmpty,
                                           qel_CDragClient& drag, int32_t item, qel_FourCC& format)
{
    if (!drag.HasFormat(mFormat, item))
        return 0;
    // Set before the verdict, so the caller learns the format even when the answer is -1.
    format = mFormat;
    return CanAccept(view, targetOriginID, targetIsEmpty, drag, item, mFormat) ? 1 : -1;
}

bool vl_CCollectionDropHandler::CanAccept(qel_MDroppableView& /*view*/, qel_FourCC targetOriginID, bool targetIsEmpty,
                                          qel_CDragClient& /*drag*/, int32_t /*item*/, qel_FourCC format)
{
    // Examine passes mFormat itself, so there the first test holds and only origin and emptiness
    // decide. AnyAccepts passes the drag's format to each handler, and this test rules out the
    // handlers of other formats.
    return format == mFormat && AcceptsTargetOrigin(targetOriginID) && AcceptsEmptiness(targetIsEmpty);
}

qel_CCommand* vl_CCollectionDropHandler::MakeCommand(qel_MDroppableView& /*view*/, qel_MCommandOwner* /*owner*/,
                                                     qel_CView* /*container*/,
                                                     const bdl_CComponentReference& /*target*/,
                                                     qel_CReadStream& /*stream*/)
{
    return nullptr;
}

bool vl_CCollectionDropHandler::AcceptsTargetOrigin(qel_FourCC originID) const
{
    return !mChecksTargetOrigin || IsReplaceableOriginID(originID) || originID == mOriginID;
}

bool vl_CCollectionDropHandler::AcceptsEmptiness(bool targetIsEmpty) const { return targetIsEmpty || mAcceptsNonEmpty; }

bool vl_CCollectionDropHandler::Register(std::shared_ptr<vl_CCollectionDropHandler> handler)
{
    // The first handler of a format wins: a second one is dropped and the registry stays as it
    // was.
    if (!handler || HasHandlerFor(handler->GetFormat()))
        return false;
    Registry().handlers.push_back(std::move(handler));
    return true;
}

bool vl_CCollectionDropHandler::HasHandlerFor(qel_FourCC format) { return FindHandler(format) != nullptr; }

vl_CCollectionDropHandler* vl_CCollectionDropHandler::FindHandler(qel_FourCC format)
{
    // The pointer returned is borrowed from the registry; after ClearRegistry it may dangle, so
    // look the handler up again rather than keeping it.
    for (const auto& handler : Registry().handlers)
        if (handler->GetFormat() == format)
            return handler.get();
    return nullptr;
}

bool vl_CCollectionDropHandler::AnyAccepts(qel_MDroppableView& view, qel_FourCC targetOriginID, bool targetIsEmpty,
                                           qel_CDragClient& drag, int32_t item, qel_FourCC format)
{
    // A copy: a handler's check may register or clear handlers (a plug-in loaded on demand).
    const auto handlers = Registry().handlers;
    return std::any_of(handlers.begin(), handlers.end(), [&](const auto& handler) {
        return handler->CanAccept(view, targetOriginID, targetIsEmpty, drag, item, format);
    });
}

qel_CCommand* vl_CCollectionDropHandler::MakeDropCommand(qel_FourCC format, qel_MDroppableView& view,
                                                         qel_MCommandOwner* owner, qel_CView* container,
                                                         const bdl_CComponentReference& target,
                                                         qel_CReadStream& stream)
{
    vl_CCollectionDropHandler* handler = FindHandler(format);
    return handler != nullptr ? handler->MakeCommand(view, owner, container, target, stream) : nullptr;
}

void vl_CCollectionDropHandler::CollectFormats(std::vector<qel_FourCC>& formats)
{
    for (const auto& handler : Registry().handlers)
        formats.push_back(handler->GetFormat());
}

// The replaceable origins are kept; only the handlers go.
void vl_CCollectionDropHandler::ClearRegistry() { Registry().handlers.clear(); }

void vl_CCollectionDropHandler::AddReplaceableOriginID(qel_FourCC originID) { Registry().replaceable.insert(originID); }

bool vl_CCollectionDropHandler::IsReplaceableOriginID(qel_FourCC originID)
{
    return Registry().replaceable.count(originID) != 0;
}
