#pragma once
// Files of a client's program folder that trade places with FIFOs of their
// own, again and again on a thread of the test, until the swapper stops:
// whatever the client checked may be a FIFO by the time it reads it.

#include <atomic>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace clientrun {

class FileSwapper {
public:
    // The files are named relative to the folder; their FIFOs are made in
    // its "Swap" folder, one for each file.
    FileSwapper(std::string folder, std::vector<std::string> files)
        : folder_(std::move(folder)), files_(std::move(files))
    {
    }
    FileSwapper(const FileSwapper&) = delete;
    FileSwapper& operator=(const FileSwapper&) = delete;
    ~FileSwapper() { stop(); }

    // Makes the FIFOs; false when one cannot be made.
    bool prepare() const
    {
        if (::mkdir((folder_ + "/Swap").c_str(), 0755) != 0)
            return false;
        for (std::size_t i = 0; i < files_.size(); ++i)
            if (::mkfifo(fifo(i).c_str(), 0600) != 0)
                return false;
        return true;
    }

    void start()
    {
        thread_ = std::thread([this] {
            while (!stop_) {
                for (std::size_t i = 0; i < files_.size(); ++i) {
                    const std::string file = folder_ + "/" + files_[i];
                    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, fifo(i).c_str(), RENAME_EXCHANGE) == 0)
                        ++swaps_;
                }
            }
        });
    }

    // Stops the swapping; gives how many times a file traded places.
    long stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return swaps_.load();
    }

private:
    std::string fifo(std::size_t i) const { return folder_ + "/Swap/" + std::to_string(i); }

    std::string folder_;
    std::vector<std::string> files_;
    std::atomic<bool> stop_{false};
    std::atomic<long> swaps_{0};
    std::thread thread_;
};

} // namespace clientrun
