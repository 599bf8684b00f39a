#pragma once
// Pending patches (files named after their target with ".patch" added), the
// clean-up of the older update program and the start of the client.
//
// The three steps take an indent for their console lines (empty at start-up
// and at the end of a run, four blanks inside the update loop); their log
// records never carry it, and their failure lines never take it.

#include <string>
#include <utility>
#include <vector>

namespace patcher {

// (pending patch file, its target): full paths, the target being the patch
// file's path without ".patch".
using PatchPair = std::pair<std::string, std::string>;

// The patch script's file name, in the program folder.
constexpr const char* patchScriptName = "__patches.sh";

// A pending file that is no regular file, and why ("is a symbolic link",
// "is not a regular file").
struct RefusedPatch {
    std::string path;
    std::string reason;
};

// The pairs below folder, in byte order of the names: a regular file (not a
// link) whose name ends with ".patch" gives a pair; a folder whose name ends
// so is searched in turn; nothing else is looked at. Anything else so named
// (a link of any kind, a FIFO, a socket, a device) gives no pair and is added
// to refused when given. Links to folders are not followed. A path that is no
// folder gives an empty list.
std::vector<PatchPair> findPatchFiles(const std::string& folder, std::vector<RefusedPatch>* refused = nullptr);

// x in single quotes, each "'" written as '\'' : one word for sh, whatever x
// holds.
std::string shellQuote(const std::string& text);

// The POSIX sh script that waits, moves every pending file over its target,
// deletes itself and restarts the patcher (program folder + "/CVAPatcher").
std::string writePatchScript(const std::vector<PatchPair>& pairs);

// Looks for pending patches in the current directory. A ".patch" that is no
// regular file is named once a run (a yellow line and a Warning record) and
// left where it stands. With no pair it returns.
// Otherwise it writes the patch script (owner-only, replacing an older one
// without following a link), shuts the patcher down and replaces the process
// with /bin/sh running the script; it does not return. A script that cannot
// be written ends with the failure "Failed to create: "<path>", quit!" and
// the restart question.
void applyPatches(const std::string& indent);

// Deletes "Update" and "Update.patch" in the current directory. Returns when
// both are gone; a failed deletion ends the process after the restart
// question.
void cleanUpOldFiles(const std::string& indent);

// Deletes folder + "/" + name when it is there (no output otherwise). True
// when it is gone; a failed deletion prints "Failed to remove: "<name>",
// quit!" in red without indent, logs it and shows it in an "Error" box.
bool deleteFileStep(const std::string& folder, const std::string& name, const std::string& indent);

// Starts "CVAClient" from the program folder, in that folder, and ends the
// process. A missing client returns silently. A client that is no regular
// file with an execute bit is not started, and one whose start fails is not
// running: either is reported as a failure (red line, Error record, error
// box) and the process ends with the failure code, without the restart
// question.
void startClient(const std::string& indent);

} // namespace patcher
