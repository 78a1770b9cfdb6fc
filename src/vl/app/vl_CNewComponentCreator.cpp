/*
 * Turns a kind and a place into a finished component, and holds the table of functions that make
 * the commands for it. Create picks a size and a default name by kind, has PlaceFrame compute the
 * bounds, gets a command from the table and runs it. The table is shared by the whole program and
 * must be filled before the first creation, since a kind that finds no maker yields null.
 * Exceptions raised while placing the frame or making and running the command end in an alert.
 */
#include "vl_CNewComponentCreator.h"

#include "bdl_CFrameArchiver.h"
#include "bdl_CNewComponentCommand.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_UAlerts.h"
#include "qel_UStringLists.h"
#include "vl_UResourceIDs.h"

#include <cmath>
#include <limits>
#include <map>

namespace {
constexpr int16_t kDefaultNames = vl_UResourceIDs::kComponentNamesList;
constexpr int32_t kCreationFailedText = 21516;

// The default name stays empty and the flags stay 0. Create fills them in afterwards, while the
// case table's request goes out without them.
vl_SNewComponentRequest MakeRequest(qel_FourCC kind, qel_MCommandOwner* commandOwner,
                                    bdl_CComponentContainer* container, bdl_CFrameContainer* frameOwner,
                                    const qel_CRect& bounds)
{
    vl_SNewComponentRequest request;
    request.kind = kind;
    request.commandOwner = commandOwner;
    request.container = container;
    request.frameOwner = frameOwner;
    request.bounds = bounds;
    return request;
}

std::map<qel_FourCC, vl_UNewComponentCommands::Maker>& Makers()
{
    // Built on the first call, so a layer may register its makers at any point of start-up without
    // depending on the order in which static objects are set up.
    static std::map<qel_FourCC, vl_UNewComponentCommands::Maker> makers;
    return makers;
}

qel_CString DefaultName(int32_t item)
{
    qel_CString name;
    qel_CStringListReader reader = OpenStringListReader(kDefaultNames);
    // The result is not checked, so an item that cannot be read does not stop the creation by
    // itself. An empty name leaves the component unnamed when the command is a
    // vl_CNewComponentCommand.
    TryReadStringListItem(reader, item, name);
    return name;
}
}  // namespace

void vl_UNewComponentCommands::RegisterComponentCommandMaker(qel_FourCC kind, Maker maker)
{
    if (maker != nullptr)
        Makers()[kind] = maker;
    else
        Makers().erase(kind);
}

bool vl_UNewComponentCommands::HasComponentCommandMaker(qel_FourCC kind) { return Makers().count(kind) != 0; }

std::unique_ptr<bdl_CNewComponentCommand>
vl_UNewComponentCommands::MakeRegisteredComponentCommand(const vl_SNewComponentRequest& request)
{
    // find is used because operator[] would insert a null maker for an unknown kind;
    // HasComponentCommandMaker would then answer true and the call would go through a null
    // pointer. The null result does not tell a missing maker from one that declines, and Create
    // treats both alike.
    const auto found = Makers().find(request.kind);
    return found == Makers().end() ? nullptr : found->second(request);
}

std::unique_ptr<bdl_CNewComponentCommand>
vl_UNewComponentCommands::MakeDefaultComponentCommand(const vl_SNewComponentRequest& request)
{
    const auto found = Makers().find(kDefaultMaker);
    return found == Makers().end() ? nullptr : found->second(request);
}

vl_CNewComponentCreator::vl_CNewComponentCreator(qel_MCommandOwner* commandOwner, bdl_CComponentContainer* container,
                                                 bdl_CFrameContainer* frameOwner, void* extra)
    : mCommandOwner(commandOwner), mContainer(container), mFrameOwner(frameOwner), mExtra(extra)
{
}

vl_CNewComponentCreator::~vl_CNewComponentCreator() = default;

bdl_CComponent* vl_CNewComponentCreator::CreateComponent(qel_FourCC kind, const qel_CPoint& location)
{
    // Collections go through the virtual CreateCollection, so an override of it also sees the
    // requests that arrive here. They carry flag true, that is option bit 0 set; the other kinds
    // start with no bits.
    if (kind == kCollection)
        return CreateCollection(location, true);
    return Create(kind, location, 0);
}

bdl_CComponent* vl_CNewComponentCreator::CreateCollection(const qel_CPoint& location, bool flag)
{
    // Calls Create directly, because CreateComponent would send a collection straight back here
    // without end.
    return Create(kCollection, location, flag ? 1 : 0);
}

std::unique_ptr<bdl_CNewComponentCommand> vl_CNewComponentCreator::MakeNewCaseTableCommand(
    qel_MCommandOwner* commandOwner, bdl_CComponentContainer* container, bdl_CFrameContainer* frameOwner,
    const qel_CRect& bounds)
{
    // Only the registered maker is asked. There is no fallback on the default maker, so null comes
    // back when the case table kind has none.
    return vl_UNewComponentCommands::MakeRegisteredComponentCommand(
        MakeRequest(kCaseTable, commandOwner, container, frameOwner, bounds));
}

qel_CRect vl_CNewComponentCreator::PlaceFrame(const qel_CPoint& location, const qel_CPoint& size, bool adjust) const
{
    // The page places a frame by its own rule when it is given no location; a zero
    // coordinate is how callers say so.
    const double nowhere = std::numeric_limits<double>::quiet_NaN();
    // One zero coordinate is enough: (0, 120) counts as no location, and the 120 is dropped too.
    const qel_CPoint at = location.x == 0 || location.y == 0 ? qel_CPoint(nowhere, nowhere) : location;
    // A null frame owner fails this cast as well and gets the plain placement below.
    if (const auto* page = dynamic_cast<const bdl_COverlapFrameContainer*>(mFrameOwner))
        return page->PlaceNewFrame(at, size, adjust);
    // Without an overlap page the frame goes exactly where asked and adjust has no effect. A 175 x
    // 50 frame at (40, 30) gets (40, 30, 215, 80); with no location the NaN coordinates become 0
    // and it gets (0, 0, 175, 50).
    const double left = std::isfinite(at.x) ? at.x : 0;
    const double top = std::isfinite(at.y) ? at.y : 0;
    return qel_CRect(left, top, left + size.x, top + size.y);
}

bdl_CComponent* vl_CNewComponentCreator::Create(qel_FourCC kind, const qel_CPoint& location, uint32_t flags)
{
    qel_CPoint size;
    // Stays -1 for kinds without a default name, whose request then carries an empty one.
    int32_t nameItem = -1;
    switch (kind) {
    case kCollection:
        size = qel_CPoint(60, 56);
        nameItem = 0;
        break;
    case kSummaryTable:
        size = qel_CPoint(250, 150);
        nameItem = 3;
        break;
    case kGraph:
        size = GetDefaultFrameSize(qel_FourChar("GrpF"));
        nameItem = 2;
        break;
    case kCaseTable:
        size = GetDefaultFrameSize(qel_FourChar("CTbF"));
        break;
    case kSlider:
        size = GetDefaultFrameSize(qel_FourChar("SldF"));
        break;
    case kTextBox:
        size = qel_CPoint(175, 50);
        break;
    // Test, estimate and model objects name themselves through their own commands.
    case qel_FourChar("stts"):
        size = GetDefaultFrameSize(qel_FourChar("staf"));
        break;
    case qel_FourChar("stes"):
    case qel_FourChar("stmd"):
        size = GetDefaultFrameSize(qel_FourChar("stef"));
        break;
    // Meters are unnamed: their model names the value after the sensor.
    case kMeter:
        size = GetDefaultFrameSize(qel_FourChar("MtrF"));
        break;
    default:
        return nullptr;
    }
    // The creator is where a request from a menu or the tool shelf ends: whatever fails
    // on the way is told to the user here, and the caller only learns that nothing was
    // made.
    try {
        const qel_CRect bounds = PlaceFrame(location, size, kind != kSlider);
        std::unique_ptr<bdl_CNewComponentCommand> command;
        if (kind == kCaseTable) {
            // Goes through the virtual method, so a derived creator can supply another case table
            // command.
            command = MakeNewCaseTableCommand(mCommandOwner, mContainer, mFrameOwner, bounds);
        } else {
            vl_SNewComponentRequest request = MakeRequest(kind, mCommandOwner, mContainer, mFrameOwner, bounds);
            request.defaultName = nameItem >= 0 ? DefaultName(nameItem) : qel_CString();
            request.flags = flags;
            command = vl_UNewComponentCommands::MakeRegisteredComponentCommand(request);
            // Sliders have their own command; the other kinds fall back on the generic one.
            if (!command && kind != kSlider)
                command = vl_UNewComponentCommands::MakeDefaultComponentCommand(request);
        }
        if (!command)
            return nullptr;
        const bool kept = command->Do(false);
        // The component is fetched before release() empties the pointer; afterwards there would be
        // no command here to ask. A command that was not kept is destroyed when this scope ends.
        bdl_CComponent* component = command->GetComponent();
        if (kept)
            (void)command.release();  // the undo history owns it now
        return component;
    } catch (...) {
        // By now the unwinding has already destroyed a command that was still held here.
        qel_UAlerts::ShowStopAlertFromResource(kCreationFailedText);
        return nullptr;
    }
}
