// sy_USurveyRegistration: the survey module's start-up registration.
#pragma once

// The origin's class and archiver entry ('SyOr'), its panel under 'SyOr', the inspector
// panel 'SvPn' whose saved data is the question table, and the collection boxes' "Create
// Survey" (around the Edit handlers the case table layer installs), and the origin
// creator that makes a collection imported from a survey's page (its attributes came with
// questions) that survey. The settings file is
// read afresh on its next use. Runs after vl_RegisterProgramClasses; running it again
// installs nothing twice. Main thread.
void sy_RegisterSurveyClasses();
