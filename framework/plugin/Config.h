// What a plug-in tells the framework about itself at construction.
#pragma once

#include <string>

// The way in from the host that an instance was made through; format-dependent behaviour follows it.
enum class EAPI
{
    kVST3,
    kAAX,
};

const char* APIName(EAPI api); // "VST3" or "AAX"

// Handed by a wrapper to the plug-in's constructor.
struct InstanceInfo
{
    EAPI api = EAPI::kVST3;
};

struct Config
{
    int nParams = 0;
    int nPresets = 1;
    // Channel configurations separated by blanks, inputs-outputs; ".1" after the inputs adds a side-chain input:
    // "1-1 2-2", "1.1-1 2.1-2".
    std::string channelIO = "1-1 2-2";
    std::string pluginName;
    std::string productName;
    std::string mfrName;
    int vendorVersion = 0x00010000; // major << 16 | minor << 8 | patch
    std::string uniqueID;           // four characters
    std::string mfrID;              // four characters
    int latency = 0;
    bool doesStateChunks = true;
    bool hasUI = true;
    int width = 0;
    int height = 0;
    int minWidth = 0;
    int maxWidth = 0;
    int minHeight = 0;
    int maxHeight = 0;
    bool hostResize = false;
};

// One channel configuration of the I/O text.
struct ChannelIO
{
    int inputs = 0;
    int sideChainInputs = 0;
    int outputs = 0;
};
