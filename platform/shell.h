#pragma once
// Opening a file or a web address the way the desktop shell would, without
// ever handing a text to a shell.

#include <string>
#include <vector>

namespace platform {

// Splits a parameter text into arguments: blanks (space, tab) separate,
// double quotes group and are removed, and \" is a literal quote. Nothing
// else is special, so ; $ ` | * ' and single backslashes pass as they are.
// An unbalanced quote makes the rest of the text one argument; "" gives an
// empty argument.
std::vector<std::string> splitCommandLine(const std::string& text);

// Starts or opens file, in directory (the current directory when empty), and
// does not wait for it:
//  - an "http://", "https://" or "mailto:" address goes to xdg-open (looked
//    up in PATH) as its one argument;
//  - otherwise file is a local path, taken relative to directory unless it
//    is absolute: a regular file ending in ".sh" runs as /bin/sh <file>
//    <arguments>, another regular file with an execute bit runs directly
//    with the arguments, and any other existing regular file or folder goes
//    to xdg-open as its one argument.
// The arguments come from splitCommandLine(parameters). Anything else (a
// missing file, another address scheme, a missing directory or xdg-open, a
// failed start) gives false and starts nothing.
bool shellOpen(const std::string& file, const std::string& directory, const std::string& parameters);

} // namespace platform
