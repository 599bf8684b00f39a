#pragma once
// The factory table's rows, index 0..72: the class each index makes, its
// names (primary first), its prefixes, whether its work runs on the worker
// thread, and whether a line built from server text may run it. The order is
// binding: the dispatcher tries the rows in it.

#include <string>
#include <vector>

namespace CVAClient {

struct ChatCommandRow {
    const char* className;
    std::vector<std::string> names;
    std::vector<char> prefixes;
    bool threaded;
    bool fromServerText;
};

// The row of an index; null outside 0..72.
const ChatCommandRow* chatCommandRow(int index);

} // namespace CVAClient
