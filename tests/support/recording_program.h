#pragma once
// Helpers for tests that start programs: programs that record how they
// were started, and waiting for what they write.

#include <string>
#include <vector>

namespace environmenttest {

// Writes an executable shell script.
void writeScript(const std::string& path, const std::string& body);

// Writes an executable script at path that records its arguments and its
// working directory into record: first the argument count, then each
// argument, then the directory, one per line; the record appears whole.
void writeRecordingProgram(const std::string& path, const std::string& record);

// The lines of the file once it exists, waiting at most ten seconds; empty
// when it never came.
std::vector<std::string> waitForLines(const std::string& path);

// Puts folder first on PATH for the life of the object.
class PathPrefix {
public:
    explicit PathPrefix(const std::string& folder);
    ~PathPrefix();
    PathPrefix(const PathPrefix&) = delete;
    PathPrefix& operator=(const PathPrefix&) = delete;

private:
    std::string saved_;
};

} // namespace environmenttest
