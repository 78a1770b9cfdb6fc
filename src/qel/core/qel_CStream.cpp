#include "qel_CStream.h"

qel_CStream::~qel_CStream() = default;
