// The tilt equaliser's editor: one fixed page of 420 x 400 units, scaled as a whole by "GUI Scale".
#pragma once

#include "framework/plugin/Resources.h"

class RambethV2;

// Installs the editor on the plug-in: each opening makes the graphics at the cached scale and lays it out.
// Constructing thread. The resource table outlives every editor.
void AttachTiltEditor(RambethV2& plugin, const ResourceTable& resources);
