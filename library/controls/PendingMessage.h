// Shows the plug-in's waiting message in its open editor.
#pragma once

class ICMessageBox;
class IGraphics;

// UI thread, from the idle handler: a waiting message becomes a message box with one OK button; true when one was
// shown. Without an editor the message keeps waiting.
bool ShowPendingMessage(ICMessageBox& messages, IGraphics* graphics);
