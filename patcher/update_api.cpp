#include "patcher/update_api.h"

#include "patcher/console.h"
#include "patcher/log.h"
#include "patcher/report.h"
#include "patcher/settings.h"
#include "patcher/state.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/write_all.h"
#include "trellum/conversion.h"
#include "trellum/file.h"
#include "trellum/http.h"
#include "trellum/text.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace patcher {

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// The longest version file read; a valid one is a few bytes.
constexpr std::size_t maxVersionFileBytes = 64;

// The longest text reply taken; a valid one is a few bytes.
constexpr std::int64_t maxReplyBytes = 64 * 1024;

enum class Transfer { Text, Download };

void showWarning(const std::string& text)
{
    platform::showMessageBox({"Warning", text, platform::MessageBoxIcon::Warning, platform::MessageBoxButtons::Ok,
                              platform::MessageBoxAnswer::Ok});
}

HttpRequest& updateRequest()
{
    PatcherState& s = state();
    if (s.request == nullptr)
        s.request = new HttpRequest();
    return *s.request;
}

// libcurl's handle is reset before every request, which also clears every
// safety option set on it before; they are set again here (the request sets
// its own fixed safety options once more when it performs). The time-outs go
// through the request's options, which outlive the reset.
void setTransferOptions(HttpRequest& request, Transfer transfer)
{
    const PatcherState& s = state();
    const std::string timeout = Trellum::toString(s.settings.timeout);
    request.setOption("connectTimeout", timeout);
    // A text reply has the time-out as a whole. A large archive may take long,
    // so the download has none, but the progress callback ends it once nothing
    // arrived for that long.
    request.setOption("timeout", transfer == Transfer::Text ? timeout : "0");
    CURL* handle = static_cast<CURL*>(request.getHandle());
    if (handle == nullptr)
        return;
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, s.secureChannel ? "https" : "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, s.secureChannel ? "https" : "http,https");
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
}

// Steps shared by every request up to the transfer itself.
HttpRequest& prepareRequest(const Parameters& parameters)
{
    HttpRequest& request = updateRequest();
    if (CURL* handle = static_cast<CURL*>(request.getHandle()))
        curl_easy_reset(handle);
    request.setMethod("get");
    for (const auto& [key, value] : parameters)
        request.setParameter(key, value);
    return request;
}

void perform(HttpRequest& request, Transfer transfer)
{
    request.setUrl(buildBaseUrl());
    setTransferOptions(request, transfer);
    request.perform();
}

// The reply text, or no value when the transfer failed, the status was not
// 200 or the reply ran past maxReplyBytes. Read by its text alone, an error
// page whose body is a number (a "500" or "404" body, a proxy's "3") was
// taken for the server's version or archive size, and the patcher installed
// versions that do not exist; a broken transfer's first digits read as a
// smaller number; and a reply of any length was kept whole in memory. Such
// a reply now reads as no reply: the version readers give -2, the format
// is empty and the size is unknown.
std::optional<std::string> requestText(const Parameters& parameters)
{
    HttpRequest& request = prepareRequest(parameters);
    request.storeResponse().setBodyLimit(maxReplyBytes);
    perform(request, Transfer::Text);
    if (request.bodyLimitExceeded() || request.getResultCode() != 0 || request.getResponseCode() != 200)
        return std::nullopt;
    return request.getResponse();
}

std::string token() { return state().settings.token; }

std::string localVersionText() { return Trellum::toString(readLocalVersion(false)); }

// Whether nothing arrived for the time-out (checked at every progress call).
bool downloadStalled(std::int64_t downloaded)
{
    PatcherState& s = state();
    const std::int64_t now = monotonicNow();
    if (downloaded != s.stallBytes) {
        s.stallBytes = downloaded;
        s.stallSince = now;
        return false;
    }
    if (now - s.stallSince >= static_cast<std::int64_t>(s.settings.timeout) * 1000000000) {
        s.stalled = true;
        return true;
    }
    return false;
}

int onDownloadProgress(void*, std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t, std::int64_t)
{
    if (downloadStalled(downloaded))
        return 1;
    return showDownloadProgress(downloadTotal, downloaded);
}

std::string byteSize(std::int64_t bytes)
{
    return Trellum::formatByteSize(bytes > 0 ? static_cast<unsigned long long>(bytes) : 0ULL);
}

std::string describe(std::int32_t code, const char* const sentences[6])
{
    // sentences: -4, -3, -2, -1, 0, above 0.
    const char* sentence = "Unknown version number meaning!";
    if (code > 0)
        sentence = sentences[5];
    else if (code >= -4)
        sentence = sentences[code + 4];
    return std::string(sentence) + " (" + Trellum::toString(code) + ")";
}

} // namespace

std::string buildBaseUrl()
{
    const PatcherState& s = state();
    return std::string("http") + (s.secureChannel ? "s" : "") + "://" + s.settings.host + "/";
}

std::int32_t parseVersionNumber(const std::string& text)
{
    if (text.empty())
        return -2;
    // The pattern "^-?[0-9]+$" over the whole text, scanned by hand: a
    // backtracking matcher would recurse once per character of a long reply.
    std::size_t position = text[0] == '-' ? 1 : 0;
    if (position == text.size())
        return -3;
    for (std::size_t i = position; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -3;
    }
    const bool negative = position == 1;
    std::int64_t value = 0;
    for (; position < text.size(); ++position) {
        value = value * 10 + (text[position] - '0');
        if (value > 2147483648LL)
            return -4;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return -4;
    return static_cast<std::int32_t>(value);
}

std::int32_t parseArchiveSize(const std::string& reply, bool* plain)
{
    if (plain != nullptr)
        *plain = Trellum::isInt32(reply);
    try {
        return Trellum::convert<int>(reply);
    } catch (const std::out_of_range&) {
        return 0;
    }
}

std::int32_t readLocalVersion(bool refresh)
{
    PatcherState& s = state();
    if (s.localVersion != versionUnset && !refresh)
        return s.localVersion;
    // Only a regular file is read, opened without waiting (a FIFO in the
    // version file's place held the patcher before its first request, where
    // no signal ended it), and only its head: a valid file is at most 11
    // bytes, and a huge one must cost nothing.
    platform::DataFileStatus status = platform::DataFileStatus::Read;
    const int fd = platform::openDataFile(programPath(versionFile), std::numeric_limits<std::size_t>::max(), &status);
    if (fd < 0) {
        s.localVersion = status == platform::DataFileStatus::Missing ? -1 : -2;
        return s.localVersion;
    }
    std::string head(maxVersionFileBytes + 1, '\0');
    std::size_t have = 0;
    while (have < head.size()) {
        const ssize_t got = ::read(fd, head.data() + have, head.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    head.resize(have);
    s.localVersion = parseVersionNumber(head);
    // A longer file is no version: too long a number, or not a number.
    if (head.size() > maxVersionFileBytes && s.localVersion != -3)
        s.localVersion = -4;
    return s.localVersion;
}

bool writeLocalVersion(std::int32_t version)
{
    const std::string path = programPath(versionFile);
    // The new content is a new file put in the version file's place, as the
    // client's settings are written: written through a link, the version
    // replaced the file of the user's that the link named. A folder, or a
    // link to one, is refused as the settings refuse it. A regular file
    // standing there keeps its permission bits.
    struct stat standing {};
    const bool regular = ::lstat(path.c_str(), &standing) == 0 && S_ISREG(standing.st_mode);
    const mode_t mode = regular ? standing.st_mode & 0777 : 0644;
    struct stat named {};
    errno = 0;
    bool written = false;
    if (::stat(path.c_str(), &named) == 0 && S_ISDIR(named.st_mode))
        errno = EISDIR;
    else
        written = platform::writeFileAtomic(path, Trellum::toString(version), mode);
    const int error = errno;
    if (written && regular)
        ::chmod(path.c_str(), mode);
    state().localVersion = version;
    if (!written) {
        // A version that is not recorded makes every later run install it
        // again: the run fails here rather than report a success.
        reportFailure("Failed to update local version file! (" + path + ": " +
                      (error != 0 ? std::strerror(error) : "not written") + ")");
        return false;
    }
    return true;
}

std::optional<std::string> localVersionUnwritable()
{
    const std::string path = programPath(versionFile);
    struct stat info {};
    // stat follows a link: a link to a folder is a folder here, and a link
    // to a device no version file.
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return std::string(std::strerror(EISDIR));
        if (!S_ISREG(info.st_mode))
            return platform::describeDataFileStatus(platform::DataFileStatus::NotRegular, maxVersionFileBytes);
        if (::access(path.c_str(), W_OK) != 0)
            return std::string(std::strerror(errno));
    }
    // The file is replaced through a new file beside it.
    if (::access(programDirectory().c_str(), W_OK) != 0)
        return std::string(std::strerror(errno));
    return std::nullopt;
}

bool checkLocalVersionWritable()
{
    const std::optional<std::string> reason = localVersionUnwritable();
    if (!reason)
        return true;
    reportFailure("Local version file cannot be written, quit! (" + programPath(versionFile) + ": " + *reason + ")");
    return false;
}

std::int32_t requestRemoteVersion(bool refresh)
{
    PatcherState& s = state();
    if (s.remoteVersion != versionUnset && !refresh)
        return s.remoteVersion;
    const std::optional<std::string> reply = requestText(
        {{"action", "version"}, {"get", "update"}, {"token", token()}, {"version", localVersionText()}});
    s.remoteVersion = parseVersionNumber(reply.value_or(""));
    return s.remoteVersion;
}

std::int32_t requestStartVersion(bool refresh)
{
    PatcherState& s = state();
    if (s.startVersion != versionUnset && !refresh)
        return s.startVersion;
    const std::optional<std::string> reply = requestText(
        {{"action", "start"}, {"get", "update"}, {"token", token()}, {"version", localVersionText()}});
    const std::int32_t value = parseVersionNumber(reply.value_or(""));
    s.startVersion = value == -2 || value == -3 || value == -4 ? 0 : value;
    return s.startVersion;
}

std::string requestPackageFormat(bool refresh)
{
    PatcherState& s = state();
    if (!s.packageFormat.empty() && !refresh)
        return s.packageFormat;
    const std::optional<std::string> reply =
        requestText({{"action", "format"}, {"get", "update"}, {"token", token()}});
    s.packageFormat = reply.value_or("");
    return s.packageFormat;
}

std::optional<std::int32_t> requestArchiveSize(std::int32_t version, bool* plainReply)
{
    const std::string versionText = Trellum::toString(version);
    const std::optional<std::string> reply = requestText(
        {{"action", "archive"}, {"get", "update"}, {"mode", "size"}, {"token", token()}, {"version", versionText}});
    if (!reply)
        return std::nullopt;
    bool plain = false;
    const std::int32_t size = parseArchiveSize(*reply, &plain);
    if (!plain)
        showWarning("Invalid archive size response value for archive " + versionText + "!");
    if (plainReply != nullptr)
        *plainReply = plain;
    return size;
}

bool downloadArchive(std::int32_t version, const std::string& path, std::int64_t announcedSize)
{
    if (path.empty())
        return false;
    // The archive's file is opened as every file the patcher writes: never
    // through a link, never waiting on a FIFO, only a regular file; and its
    // bytes and size go through that one descriptor.
    const int fd = platform::openWritableFile(path, platform::WriteOpening::Empty);
    if (fd < 0)
        return false;
    platform::DescriptorBuffer buffer(fd);
    std::ostream file(&buffer);

    PatcherState& s = state();
    s.sampleBytes = 0;
    s.downloadSpeed = 0;
    s.sampleStart = monotonicNow();
    s.stallBytes = -1;
    s.stallSince = s.sampleStart;
    s.stalled = false;

    const std::string versionText = Trellum::toString(version);
    HttpRequest& request = prepareRequest({{"action", "archive"},
                                           {"get", "update"},
                                           {"mode", "download"},
                                           {"token", token()},
                                           {"version", versionText}});
    request.setProgressCallback(&onDownloadProgress, nullptr);
    // Never more than the announced size reaches the disk: one byte more
    // ends the transfer.
    request.setWriteStream(file).setBodyLimit(std::max<std::int64_t>(announcedSize, 0));
    perform(request, Transfer::Download);
    struct stat written {};
    const bool measured = ::fstat(fd, &written) == 0;
    const bool closed = ::close(fd) == 0;

    // Every way the transfer can go wrong is looked at here. Unexamined, a
    // failed, cut or refused download printed "Download complete!", and a
    // cut archive whose first entries still open installed part of a
    // version that was then recorded as installed: a failure reported as
    // success, and an installation left half old, half new.
    std::string reason;
    if (s.stalled)
        reason = "nothing arrived for " + Trellum::toString(s.settings.timeout) + " s";
    else if (stopRequested() && request.getResultCode() != 0)
        reason = "stopped";
    else if (request.bodyLimitExceeded())
        reason = "received " + Trellum::toString(static_cast<long long>(request.getBodyBytes())) + " of " +
                 Trellum::toString(static_cast<long long>(announcedSize)) + " bytes";
    else if (request.getResultCode() != 0)
        reason = request.getResultText();
    else if (request.getResponseCode() != 200)
        reason = "HTTP status " + Trellum::toString(static_cast<long long>(request.getResponseCode()));
    else if (file.fail() || !measured || !closed)
        reason = "the archive file could not be written";
    else if (const auto received = static_cast<std::int64_t>(written.st_size); received != announcedSize)
        reason = "received " + Trellum::toString(static_cast<long long>(received)) + " of " +
                 Trellum::toString(static_cast<long long>(announcedSize)) + " bytes";

    printBackspaces(lineWidth, colorGreen);
    if (request.bodyLimitExceeded())
        platform::removeFile(path);
    if (!reason.empty()) {
        logError("Download of archive " + versionText + " failed: " + redactToken(reason));
        return false;
    }
    printLine("    Download complete!", colorGreen);
    return true;
}

int showDownloadProgress(std::int64_t total, std::int64_t received)
{
    if (stopRequested())
        return 1;
    if (total == 0)
        return 0;

    PatcherState& s = state();
    const std::int64_t now = monotonicNow();
    const std::int64_t seconds = (now - s.sampleStart) / 1000000000;
    if (seconds > 0) {
        s.downloadSpeed = (received - s.sampleBytes) / seconds;
        s.sampleBytes = received;
        s.sampleStart = now;
    }
    if (!progressDue(received >= total))
        return 0;

    const auto percent =
        static_cast<long long>(std::trunc(static_cast<double>(received) * (100.0 / static_cast<double>(total))));
    std::string text = "    Downloading: " + byteSize(received) + " of " + byteSize(total) + " (" +
                       Trellum::toString(percent) + "%)";
    if (s.downloadSpeed > 0) {
        text += " ~" + byteSize(s.downloadSpeed) + "/s";
        text += " (~" + Trellum::toString(static_cast<long long>((total - received) / s.downloadSpeed)) + "s)";
    }
    printColored(text, colorYellow, lineWidth, true);
    return 0;
}

std::string describeLocalVersion(std::int32_t code)
{
    static const char* const sentences[6] = {
        "Failed to parse number in version file!",
        "Local version file contains invalid data!",
        "Failed to read local version file!",
        "Local version file not found, this will download the whole client!",
        "First local version, thx for upgrading!",
        "Local client is on regular version!",
    };
    return describe(code, sentences);
}

std::string describeRemoteVersion(std::int32_t code)
{
    static const char* const sentences[6] = {
        "Failed to parse number in remote version response!",
        "Remote version request contains invalid data!",
        "Failed to read remote version number!",
        "Update server is locked, contact CVATeam!",
        "First remote version, something might be wrong on update server!",
        "Remote client is on regular version!",
    };
    return describe(code, sentences);
}

} // namespace patcher
