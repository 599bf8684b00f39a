#pragma once
// The patcher's side of the update API, and the installed version in the
// file "version" in the program folder.
//
// Version codes of the readers (local file and remote reply alike):
//   -1  the version file is missing / the server is locked
//   -2  the file is empty or unreadable / the reply is empty or did not arrive
//   -3  the text is not a plain decimal number ("-?[0-9]+", nothing around it)
//   -4  the number does not fit 32 bits
//   0 and above: the version.
// A text reply counts only when the transfer succeeded with HTTP status 200;
// any other reply is read as an empty one.

#include <cstdint>
#include <optional>
#include <string>

namespace patcher {

// The installed version's file in the program folder.
constexpr const char* versionFile = "version";

// "http" (+ "s" on the secure channel) + "://" + host + "/".
std::string buildBaseUrl();

// The number rule of the version file and the number replies: "" gives -2,
// a text that is not "-?[0-9]+" as a whole gives -3, a number outside 32 bits
// -4, anything else its value.
std::int32_t parseVersionNumber(const std::string& text);

// The size reply's number: its leading number, or 0 when there is none or it
// does not fit 32 bits. plain (when given) tells whether the whole reply is
// a plain 32-bit decimal number.
std::int32_t parseArchiveSize(const std::string& reply, bool* plain = nullptr);

// The installed version (see the codes); refresh false gives the cached value
// once one was read. Only a regular file is read (anything else in its
// place, a link to a device included, gives -2 without waiting on it), and
// only its first 65 bytes: a longer file gives -3 when they are no number and
// -4 otherwise.
std::int32_t readLocalVersion(bool refresh);

// Replaces "version" with the decimal text of the value (no sign for positive
// numbers, no line end) and caches the value, even when the write failed. The
// text goes to a new file renamed into the version file's place: a link
// there is replaced, never written through (a folder or a link to one fails
// with "Is a directory"); a regular file keeps its permission bits, a new one
// gets 0644 less the umask. A
// failed write is a failure of the run: the red line "Failed to update local
// version file! (<path>: <the system's reason>)", logged, in an error box and
// as the exit code; false then.
bool writeLocalVersion(std::int32_t version);

// Why "version" could not be replaced now, in the system's words ("Is a
// directory" for a folder or a link to one in its place, "Permission denied"
// for a file or a folder not writable), or "is not a regular file" for
// anything else in its place (a FIFO, a socket, a link to a device); nothing
// when it can be.
std::optional<std::string> localVersionUnwritable();

// "Local version file cannot be written, quit! (<path>: <reason>)" reported as
// a failure when localVersionUnwritable gives a reason; false then. Run
// before any download, so that no version is installed that cannot be
// recorded.
bool checkLocalVersionWritable();

// The server's current version (see the codes), cached.
std::int32_t requestRemoteVersion(bool refresh);

// The version a fresh installation starts from, cached; 0 on every failure.
std::int32_t requestStartVersion(bool refresh);

// The archives' file name ending ("ZIP"), kept as received, cached while not
// empty; "" on failure.
std::string requestPackageFormat(bool refresh);

// The size in bytes of the archive of a version; no value when no reply
// arrived (transfer failed or status other than 200). A reply that is not a
// plain 32-bit decimal number shows the warning box "Invalid archive size
// response value for archive " + version + "!" and gives its leading number,
// or 0. plain (when given) tells whether the reply was a plain 32-bit
// decimal number.
std::optional<std::int32_t> requestArchiveSize(std::int32_t version, bool* plain = nullptr);

// Downloads the archive of a version to path, replacing the file, with a live
// progress line. True only when the transfer succeeded with status 200 and the
// file holds exactly announcedSize bytes; then "    Download complete!" is
// printed in green. Otherwise an Error record names the reason, and false.
bool downloadArchive(std::int32_t version, const std::string& path, std::int64_t announcedSize);

// The body of the download's progress callback: prints the progress line in
// yellow, 79 wide, and returns to the start of the line. Nothing is printed
// while the total is 0. Gives 0 to go on, non-zero to abort the transfer
// once the stop flag is set.
int showDownloadProgress(std::int64_t total, std::int64_t received);

// A sentence for a version code, followed by " (" + code + ")".
std::string describeLocalVersion(std::int32_t code);
std::string describeRemoteVersion(std::int32_t code);

} // namespace patcher
