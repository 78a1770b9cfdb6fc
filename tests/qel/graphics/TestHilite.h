// The highlight colour the tests of this program build the process-wide colour scheme
// with: a dark one, so that text on the highlight turns white.
#pragma once

#include "qel_CStdColors.h"

inline constexpr qel_CColor kTestHiliteColor = qel_CColor::From8Bit(0, 0, 128);

// Installs the source of kTestHiliteColor (also done before every test run).
void InstallTestHiliteSource();
