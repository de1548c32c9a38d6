// The host application as a small number, found from its name, and the name shown for it.
#pragma once

#include <string>

// 0: not identified; 1..60: the rows of the host table.
using HostId = int;

// The first row of the table, in its fixed order, whose lower-case substring occurs in the lower-cased name (only its
// first 255 characters are looked at); 0 when none does. Any thread.
HostId IdentifyHost(const char* hostName);

// "Unknown" for 0 and for any number outside 1..60.
void GetHostDisplayName(HostId id, std::string& name);
