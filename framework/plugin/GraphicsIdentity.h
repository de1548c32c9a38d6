// The drawing back end that editors of this process really use, for the information box. The graphics layer names
// itself when it opens an editor; until then both names are "none".
#pragma once

struct GraphicsIdentity
{
    const char* backend = "none"; // "cairo 1.16.0"
    const char* device = "none";  // "X11", or "off-screen"
};

// UI thread. The strings must live as long as the process (the graphics layer keeps them static).
void SetGraphicsIdentity(const char* backend, const char* device);
GraphicsIdentity CurrentGraphicsIdentity();
