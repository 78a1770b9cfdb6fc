/*
 * Runs the table, font-table and nugget registrations, in that order.
 */
#include "qel_UTextClasses.h"

#include "qel_CFontIO.h"
#include "qel_CTable.h"
#include "qel_CTextNugget.h"

void qel_RegisterTextClasses()
{
    qel_RegisterTableClasses();
    qel_RegisterFontTableClasses();
    qel_RegisterNuggetClasses();
}
