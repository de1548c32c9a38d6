// Where the controls of one theme sit in the editor's control list, and the theme's readout colours.
#pragma once

#include "framework/graphics/IColor.h"

struct MeterThemeControls
{
    int titleDual = 0, titleSingle = 0;
    int faceLeft = 0, faceRight = 0, facePpmLeft = 0, facePpmRight = 0, vuScaleLeft = 0, vuScaleRight = 0;
    int redNeedleLeft = 0, redNeedleRight = 0, needleLeft = 0, needleRight = 0;
    int frameLeft = 0, frameRight = 0, frameOverlay = 0;
    int modeSwitchLeft = 0, modeSwitchRight = 0, modeMenuLeft = 0, modeMenuRight = 0;
    int ledLeft = 0, ledRight = 0;
    int currentValueLeft = 0, currentValueRight = 0, maxValueLeft = 0, maxValueRight = 0;
    int currentLabelLeft = 0, currentLabelRight = 0, maxLabelLeft = 0, maxLabelRight = 0;
    int resetAreaLeft = 0, resetAreaRight = 0;
    int preGainLeft = 0, preGainRight = 0;
    int processingModeMenu = 0, processingMode1Menu = 0;
    int layoutSwitch = 0, gainLinkSwitch = 0, gainMatchButton = 0, themeMenu = 0;
    int buttonSwitch = 0, readoutSwitch = 0, redNeedleModeSwitch = 0;
    IColor readoutColour = COLOR_BLACK;
    IColor alertColour = COLOR_BLACK;
};
