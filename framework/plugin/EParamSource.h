// Who caused a parameter change; the numbers are those the plug-ins compare with.
#pragma once

enum EParamSource
{
    kReset = 0,
    kHost = 1,
    kPresetRecall = 2,
    kUI = 3,
    kDelegate = 4,
    kRecompile = 5,
    kUnknown = 6,
};
