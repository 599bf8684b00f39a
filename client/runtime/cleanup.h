#pragma once
// The installation's cleanup instructions, carried out at every start before
// the launcher: a waiting new update program takes the old one's place, and
// the files and folders that "Data/Cleanup.ini" in the data working directory
// lists are deleted or renamed in the program working directory and, when it
// is another folder, in the data working directory too.
//
// The file's sections "delete", "deleteOnce", "rename" and "renameOnce" hold
// relative paths ("/" or "\"); the one-time instructions leave the file once
// they have succeeded, the others run at every start. A path that is empty,
// absolute, holds a "." or ".." piece, a piece that starts or ends with a
// blank or holds a control byte, or walks through a symbolic link is refused
// with a warning on the Launcher channel and stays in the file; a symbolic
// link named by the last piece is deleted or renamed itself, never followed.
// Whatever the texts, every operation works through descriptors of the base
// folder and the folders below it, so it never reaches the base itself, a
// folder above it or anything outside it. Failed operations are silent and
// stay in the file too.

#include <string>
#include <vector>

namespace CVAClient {

// Carries out the instructions and writes the file back (";Do not change
// this file!" and the remaining instructions). One report line per
// successful operation, in order, and "Failed to update 'Cleanup.ini'!" last
// when the file could not be written.
std::vector<std::string> runCleanup();

} // namespace CVAClient
