// The entry a bundle exports for the AAX-shaped layer. Its entry file fills an AaxProduct and writes
// PLUGINS_AAX_ENTRY(product) once; cmake/bundle.map exports DescribeEffects.
#pragma once

#include "framework/aax/AaxInterface.h"

#define PLUGINS_AAX_ENTRY(describe)                                                                                    \
    extern "C" __attribute__((visibility("default"))) aax::Result DescribeEffects(aax::ICollection* collection)        \
    {                                                                                                                  \
        return describe(collection);                                                                                   \
    }
