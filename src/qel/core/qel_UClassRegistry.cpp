/*
 * Keeps one process-wide list of class node addresses and fills it with the core's streamed
 * classes. Property classes take a second step: their Create function goes to the property
 * archiver under their class id. The same start-up routine also sets up the general and date-time
 * formats. The list has no lock, so registration must be over before another thread reads it.
 */
#include "qel_UClassRegistry.h"

#include "qel_C2DLongVector.h"
#include "qel_CAppPreferences.h"
#include "qel_CDateTimeFormat.h"
#include "qel_CDocFileHeader.h"
#include "qel_CFormatRegistry.h"
#include "qel_COrderedStringSet.h"
#include "qel_CProperty.h"
#include "qel_CPropertyList.h"
#include "qel_CStringVector.h"

#include <algorithm>
#include <memory>

namespace {
std::vector<const qel_MStreamable::CClassNode*>& Nodes()
{
    // Built on the first call, so it exists even for a caller that runs during static
    // initialisation.
    static std::vector<const qel_MStreamable::CClassNode*> nodes;
    return nodes;
}

// A property type: its node, and its creator under its property id.
template <class P>
void RegisterProperty()
{
    qel_UClassRegistry::RegisterClassNode(P::ClassNode());
    qel_CPropertyArchiver::Instance().Register(P::kClassID, &P::Create);
}
} // namespace

void qel_UClassRegistry::RegisterClassNode(const qel_MStreamable::CClassNode& node)
{
    auto& nodes = Nodes();
    // Nodes are matched by address, not content, and only the pointer is stored, so a node must
    // outlive the list's use.
    if (std::find(nodes.begin(), nodes.end(), &node) == nodes.end())
        nodes.push_back(&node);
}

const std::vector<const qel_MStreamable::CClassNode*>& qel_UClassRegistry::GetRegisteredClassNodes()
{
    // This is the live list, not a snapshot: a later registration shows through the reference and
    // can invalidate iterators into it.
    return Nodes();
}

void qel_RegisterCoreClasses()
{
    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(qel_MStreamable::ClassNode());

    // Properties and property lists.
    RegisterClassNode(qel_CProperty::ClassNode());
    RegisterClassNode(qel_CPropertyList::ClassNode());
    RegisterClassNode(qel_CNullPropertyList::ClassNode());
    RegisterClassNode(qel_CSimplePropertyList::ClassNode());
    // From here on a creator is entered along with the node; the property base and the lists above
    // get a node only.
    RegisterProperty<qel_CStringProperty>();
    RegisterProperty<qel_CBoolFalseProperty>();
    RegisterProperty<qel_CBoolTrueProperty>();
    RegisterProperty<qel_CInt0Property>();
    RegisterProperty<qel_CInt1Property>();
    RegisterProperty<qel_CInt2Property>();
    RegisterProperty<qel_CInt3Property>();
    RegisterProperty<qel_CInt4Property>();
    RegisterProperty<qel_CInt5Property>();
    RegisterProperty<qel_CInt6Property>();
    RegisterProperty<qel_CNeg1Property>();
    RegisterProperty<qel_CReal0Property>();
    RegisterProperty<qel_CRealNaNProperty>();

    // Containers, the document file header and the preferences.
    RegisterClassNode(qel_C2DLongVector::ClassNode());
    RegisterClassNode(qel_CStringVector::ClassNode());
    RegisterClassNode(qel_CStrmOrdStringSet::ClassNode());
    RegisterClassNode(qel_CDocFileHeader::ClassNode());
    RegisterClassNode(qel_CDocFileHeader::CTextEncoding::ClassNode());
    RegisterClassNode(qel_CAppPreferences::ClassNode());

    // The general number format; the date-time format joins it under 'dttm'. Kept when
    // present, so that formatters already handed out stay valid.
    qel_CFormatRegistry& formats = GetFormatRegistry();
    if (formats.FindFormatter(kGeneralFormatID) == nullptr)
        formats.RegisterFormatter(kGeneralFormatID, std::make_unique<qel_CGeneralFormat>());
    qel_RegisterDateTimeFormat();
}
