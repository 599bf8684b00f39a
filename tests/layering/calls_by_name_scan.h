#pragma once
// The scanner of the sweep of calls by name (calls_by_name_test.cpp): reads
// C++ sources as text and names every call that opens, creates, empties,
// appends to, renames, removes or runs a file by its name, with the function
// it stands in.

#include <filesystem>
#include <string>
#include <vector>

namespace calls_by_name {

// One call by name: where it stands and what it calls ("open", "fopen",
// "std::ifstream", "sh: mv", "platform::readWholeFile"...).
struct Call {
    std::string file; // from the tree's root, "/" separated
    int line = 0;
    std::string function; // "Class::member", "name", or "(file scope)"
    std::string call;
};

// A function of the project that hands a name it is given to such a call
// without the checks of the one reader or writer: every call of it is a call
// by name in turn, and its own calls by name stand for its callers'. A type
// whose members do so is one too: naming it is the call.
struct Helper {
    std::string file;      // where it is defined
    std::string name;      // "readWholeFile"; for a type "Path"
    std::string qualifier; // "platform", "Trellum": how callers name it outside its folder
    std::string folder;    // "platform/": where callers name it without its qualifier
    bool type = false;
};

// Every call by name in the source (its path from root), in the order they
// stand. The text is read as the compiler would see it with comments,
// string contents and preprocessor lines left out; string literals are read
// only for the commands of the shell scripts the program writes.
std::vector<Call> callsByName(const std::filesystem::path& root, const std::string& file,
                              const std::vector<Helper>& helpers);

} // namespace calls_by_name
