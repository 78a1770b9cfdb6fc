/*
 * Gives the virtual destructor its one out-of-line definition, shared by the derived formats.
 */
#include "qel_CDataFormat.h"

qel_CDataFormat::~qel_CDataFormat() = default;
