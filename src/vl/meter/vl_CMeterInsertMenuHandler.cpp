/*
 * Turns meter sources into New submenu items, and the commands of those items into meter
 * components. A menu update rebuilds the items behind New Text, and a chosen number is resolved
 * back through the same source registry that laid them out. Command 7343 instead pops a sensor
 * arrival and offers it to the document's existing meters before a new one is made. Both paths end
 * in CreateMeter.
 */
#include "vl_CMeterInsertMenuHandler.h"

#include "bdl_CComponentContainer.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "vl_CDocumentMenuHandler.h"
#include "vl_CMeterComponent.h"
#include "vl_CMeterInterface.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_CMeterModel.h"
#include "vl_CMeterSource.h"
#include "vl_CNewComponentCreator.h"
#include "vl_UMeterClasses.h"

#include <memory>

vl_CMeterInsertMenuHandler::vl_CMeterInsertMenuHandler(vl_CNewComponentCreator& creator,
                                                       bdl_CComponentContainer& components)
    : mCreator(creator), mComponents(components)
{
}

bool vl_CMeterInsertMenuHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (menuBar == nullptr || !update)
        return false;
    menuBar->EnableCommand(kCmdSensorArrived, true);
    RebuildMeterItems(*menuBar);
    return false;
}

void vl_CMeterInsertMenuHandler::RebuildMeterItems(qel_CMenuBar& menuBar)
{
    qel_CMenu* menu = menuBar.FindMenu(kNewSubmenuID);
    if (menu == nullptr)
        return;
    int32_t newText = -1;
    // New Text anchors the rebuild: a menu without it is left as it stands.
    if (!menu->FindCommand(kCmdNewText, newText))
        return;
    // Removal runs from the end, so the indices still to go do not shift. With New Text at index 3
    // in a menu of 7 items, indices 6, 5 and 4 go and the loop stops at a count of 4.
    while (menu->CountItems() > newText + 1)
        menu->RemoveItem(menu->CountItems() - 1);
    for (const vl_SMeterMenuItem& item : vl_CMeterSourceRegistry::GetSourceRegistry().BuildMenuItems()) {
        if (item.IsSeparator()) {
            menu->AppendSeparator();
        } else {
            const int32_t index = menu->AppendItem(item.text, item.command);
            menu->EnableItem(index, true);
        }
    }
}

bool vl_CMeterInsertMenuHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    const int32_t command = event.GetCommand();
    if (command == kCmdSensorArrived)
        return NewMeterForConnectedSensor(event);
    // Numbers outside the meter items resolve to no source.
    vl_CMeterSource* source = vl_CMeterSourceRegistry::GetSourceRegistry().ResolveMenuCommand(command);
    if (source == nullptr)
        return false;
    // Read only once a source is found, so a command declined above leaves the point in place.
    const qel_CPoint point = vl_UMenuCommandPoint::Get();
    vl_UMenuCommandPoint::Reset();
    CreateMeter(mCreator, source, nullptr, point);
    return true;
}

bool vl_CMeterInsertMenuHandler::NewMeterForConnectedSensor(const qel_CMenuEvent& event)
{
    // The arrival leaves the queue here whatever follows, so one that names no source or suits an
    // existing meter is used up as well.
    std::unique_ptr<vl_CMeterNotification> arrival = vl_CMeterInterfaceRegistry::Instance().PopArrival();
    if (!arrival) {
        // A posted arrival comes without a menu; only the New Meter item makes a meter here.
        if (event.GetMenuID() == 0)
            return true;
        const qel_CPoint point = vl_UMenuCommandPoint::Get();
        vl_UMenuCommandPoint::Reset();
        CreateMeter(mCreator, vl_CMeterSourceRegistry::GetSourceRegistry().GetDefaultSource(), nullptr, point);
        return true;
    }
    vl_CMeterSource* source =
        vl_CMeterSourceRegistry::GetSourceRegistry().FindSource(arrival->GetSourceName(), arrival->GetInterfaceKey());
    if (source == nullptr)
        return true;
    // A meter of the source without a channel takes the arrival's; one that shows it already
    // counts too.
    for (bdl_CComponent* component = mComponents.GetFirstComponent(); component != nullptr;
         component = mComponents.GetNextComponent(component)) {
        auto* meter = dynamic_cast<vl_CMeterComponent*>(component);
        vl_CMeterModel* model = meter != nullptr ? meter->GetMeterModel() : nullptr;
        // This call can change the meter: one without a channel may be bound by it. Returning at
        // the first true keeps one arrival from binding two meters.
        if (model != nullptr && model->TakeSourceOnChannel(*source, arrival->GetChannel()))
            return true;
    }
    // The channel pointer leads into arrival, which lives until this method returns.
    CreateMeter(mCreator, source, &arrival->GetChannel(), qel_CPoint(0, 0));
    return true;
}

bdl_CComponent* vl_CMeterInsertMenuHandler::CreateMeter(vl_CNewComponentCreator& creator, vl_CMeterSource* source,
                                                        const vl_SSensorChannel* channel, const qel_CPoint& point)
{
    bdl_CComponent* component = nullptr;
    {
        // The inner block ends the life of chosen as soon as CreateComponent returns, before the
        // channel is bound.
        const vl_UMeterClasses::StNewMeterSource chosen(source);
        component = creator.CreateComponent(vl_CNewComponentCreator::kMeter, point);
    }
    auto* meter = dynamic_cast<vl_CMeterComponent*>(component);
    // The answer is not used: the component is returned even when the channel could not be bound.
    if (meter != nullptr && meter->GetMeterModel() != nullptr && source != nullptr && channel != nullptr)
        meter->GetMeterModel()->TakeSourceOnChannel(*source, *channel);
    return component;
}
