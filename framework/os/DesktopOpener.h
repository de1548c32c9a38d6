// Opens an address, a document or a folder with the desktop's opener (xdg-open), started with an argument list.
#pragma once

#include <string>

// Any thread. False when the opener could not be started; what it does then is the desktop's.
bool OpenWithDesktop(const std::string& target);
