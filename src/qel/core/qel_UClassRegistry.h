// qel_UClassRegistry: the class nodes that the libraries' registration routines set up.
#pragma once

#include "qel_MStreamable.h"

#include <vector>

// Each library's registration routine builds the node of every streamed class it defines
// and enters it here, so that all nodes exist before the first document or preferences
// object is read, and so that their chains can be checked. Registration happens at
// start-up on the main thread; the list is only read afterwards.
namespace qel_UClassRegistry {

// Enters the node once; registering it again changes nothing.
void RegisterClassNode(const qel_MStreamable::CClassNode& node);
// The registered nodes in the order of their first registration.
const std::vector<const qel_MStreamable::CClassNode*>& GetRegisteredClassNodes();

} // namespace qel_UClassRegistry

// Registers the framework core's classes: the class nodes of its streamed classes and the
// property archiver's creators. Called at start-up before anything is read; calling it
// again changes nothing.
void qel_RegisterCoreClasses();
