// The information box: maker, plug-in, version and build, format, host, channels, delay, rate, block size, trademarks.
#pragma once

#include "framework/plugin/GraphicsIdentity.h"

#include <string>

class Plugin;
class ICMessageBox;

struct AboutBuild
{
    const char* date = __DATE__; // as the compiler writes its date and time of translation
    const char* time = __TIME__;
    // The drawing back end and where it draws; by default those the open editor really uses.
    const char* graphics = CurrentGraphicsIdentity().backend;
    const char* device = CurrentGraphicsIdentity().device;
};

// The text, one "Label: value" line after another. UI thread.
std::string MakeAboutText(const Plugin& plugin, const AboutBuild& build = {});

// Posts the text under the title "About"; the idle handler shows it. UI thread.
void ShowAboutBox(const Plugin& plugin, ICMessageBox& messages, const AboutBuild& build = {});
