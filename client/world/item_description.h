#pragma once
// The long description texts of items, by item id, from the files
// "ItemDesc.<anything>.tsv" in the program folder's "Data": one id and one
// text per line, separated by a tab. A text "!<id>!" stands for the text of
// that id; id 0 holds the default text. When no such file exists, ten
// template files giving ids 0 to 9999 the default text are written.

#include <cstdint>
#include <string>
#include <vector>

namespace ItemDescription {

// Reads every description file, in listing order, or writes the templates
// when there is none (the table then stays empty for this run).
void Load();
// The full paths of the plain files directly in the folder whose names begin
// with "ItemDesc." and end with ".tsv", in byte order of their names.
std::vector<std::string> ListFiles();
// Adds the lines of one file: an id of the first one wins.
void ParseFile(const std::string& path);
// Writes "ItemDesc.0.tsv" to "ItemDesc.9.tsv" where no file of that name is.
void Generate();
// The text of an id ("No description available." without one), trimmed. With
// resolve, a text "!<id>!" gives that id's text; with expand, backslash-0,
// -n, -r and -t become a space, LF, CR and TAB.
std::string Get(std::int32_t id, bool resolve, bool expand);
bool Has(std::int32_t id);

// Forgets the folder and the texts, as a new process starts (tests and
// fuzzing).
void Reset();

} // namespace ItemDescription
