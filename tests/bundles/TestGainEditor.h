// The test plug-in's editor on the real graphics layer: a panel and a bar that shows the gain and drags it.
#pragma once

#include "framework/plugin/IEditorDelegate.h"

// The editor factory the test plug-in installs.
IEditorDelegate::EditorFactory MakeTestGainEditorFactory();
