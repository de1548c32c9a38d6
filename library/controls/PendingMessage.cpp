// The pending message's way into a message box.
#include "library/controls/PendingMessage.h"

#include "framework/graphics/IGraphics.h"
#include "library/ICMessageBox.h"

#include <string>

// Moves a waiting message into a message box, testing the graphics first so that without an editor
// the message is not taken.
bool ShowPendingMessage(ICMessageBox& messages, IGraphics* graphics)
{
    std::string title, text;
    if (!graphics || !messages.TakeMessage(title, text)) return false;
    graphics->ShowMessageBox(text.c_str(), title.c_str(), EMsgBoxType::OK);
    return true;
}
