/*
 * Makes a null axis with axis index -1, whatever the context.
 */
#include "vl_CNullAxis.h"

std::unique_ptr<vl_CAxis> vl_CNullAxis::Create(const void* /*context*/)
{
    return std::make_unique<vl_CNullAxis>(-1);
}
