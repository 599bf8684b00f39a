/*
 * Turns the status of a bounded file read into a success flag and at most one log line. read() and
 * readOnce() both go through platform::readDataFile and differ only in whether a path refused
 * before is logged again; a missing file is silent in both.
 */
#include "client/runtime/data_files.h"

#include "client/runtime/log.h"

#include <mutex>
#include <set>

namespace CVAClient::DataFiles {

bool logRefusal(const std::string& path, platform::DataFileStatus status, std::size_t maxBytes,
                std::int32_t channel, std::int32_t level)
{
    if (status == platform::DataFileStatus::Read || status == platform::DataFileStatus::Missing)
        return false;
    Log::write("Skipped the file '" + path + "': it " + platform::describeDataFileStatus(status, maxBytes) + "!",
               channel, level);
    return true;
}

bool logRefusalOnce(const std::string& path, platform::DataFileStatus status, std::size_t maxBytes,
                    std::int32_t channel, std::int32_t level)
{
    if (status == platform::DataFileStatus::Read || status == platform::DataFileStatus::Missing)
        return false;
    static std::mutex lock;
    // Keyed by path alone: after one refusal, a later one for another reason or on another channel
    // is silent too. Read and Missing return earlier, so they do not use up the path's one line.
    static std::set<std::string> said;
    {
        // Held for the set only, so the log write runs outside the lock.
        std::lock_guard<std::mutex> guard(lock);
        if (!said.insert(path).second)
            return false;
    }
    return logRefusal(path, status, maxBytes, channel, level);
}

bool readOnce(const std::string& path, std::string& out, std::size_t maxBytes, std::int32_t channel,
              std::int32_t level)
{
    const platform::DataFileStatus status = platform::readDataFile(path, out, maxBytes);
    logRefusalOnce(path, status, maxBytes, channel, level);
    return status == platform::DataFileStatus::Read;
}

bool read(const std::string& path, std::string& out, std::size_t maxBytes, std::int32_t channel,
          std::int32_t level)
{
    const platform::DataFileStatus status = platform::readDataFile(path, out, maxBytes);
    logRefusal(path, status, maxBytes, channel, level);
    return status == platform::DataFileStatus::Read;
}

} // namespace CVAClient::DataFiles
