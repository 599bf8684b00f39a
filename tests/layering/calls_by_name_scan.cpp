/*
 * Finds the places where C++ source opens, creates, renames, links, removes or runs a file by
 * name, and reports them with their line and enclosing function. callsByName reads the source,
 * Lexer cuts it into tokens, and Scanner walks the tokens once, keeping a stack of open scopes and
 * the start of the current declaration head. Identifiers go through look(), which tells calls from
 * declarations by the neighbouring tokens; string literals are searched for shell commands.
 * Nothing is preprocessed or resolved to types, so decisions rest on spelling, qualifiers and
 * argument shapes. Both classes move their results out, so an object serves one run.
 */
#include "layering/calls_by_name_scan.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <utility>

namespace calls_by_name {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Tokens.

struct Token {
    std::string text; // a string literal's contents (adjacent ones joined)
    // Stamped when the token is added: joined literals keep the line of their first piece, and a
    // raw string gets the line it ends on, because raw() counts its newlines first.
    int line = 0;
    // Keeps contents such as "(" or "open" from being taken for code: Scanner::text() gives "" for
    // a literal.
    bool literal = false;
};

// The cast matters: the <cctype> functions are undefined for negative values, which a plain char
// can hold for bytes above 127.
bool identifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identifierPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits source text into identifiers, numbers, punctuation and string
// literals; comments, character literals and preprocessor lines are dropped.
class Lexer {
public:
    explicit Lexer(std::string text) : text_(std::move(text)) {}

    std::vector<Token> tokens()
    {
        // The order of the branches counts: comments are tried before punctuation, which would
        // otherwise take their "/", and "#" starts a directive only while nothing but blanks has
        // been met on its line.
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
                lineStart_ = true;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++at_;
            } else if (c == '#' && lineStart_) {
                directive();
            } else if (text_.compare(at_, 2, "//") == 0) {
                while (at_ < text_.size() && text_[at_] != '\n')
                    ++at_;
            } else if (text_.compare(at_, 2, "/*") == 0) {
                blockComment();
            } else if (c == '"') {
                literal(quoted());
            } else if (c == '\'') {
                character();
            } else if (identifierStart(c)) {
                word();
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                number();
            } else {
                punctuation();
            }
            // c is the character this round began with, so blanks and newlines leave the flag
            // alone and an indented "#" still counts as a directive.
            if (!std::isspace(static_cast<unsigned char>(c)))
                lineStart_ = false;
        }
        return std::move(tokens_);
    }

private:
    void add(std::string text, bool literal = false)
    {
        tokens_.push_back({std::move(text), line_, literal});
    }

    // Comments and newlines between two pieces leave no token, so the pieces still join. An
    // identifier between them, such as a macro, keeps them apart.
    void literal(std::string contents)
    {
        // "a" "b" is one literal to the compiler.
        if (!tokens_.empty() && tokens_.back().literal)
            tokens_.back().text += contents;
        else
            add(std::move(contents), true);
    }

    // Adds the newlines in [from, to) to line_, for callers that jump at_ over a stretch instead
    // of stepping through it.
    void newlinesIn(std::size_t from, std::size_t to)
    {
        line_ += static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(from),
                                             text_.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
    }

    // A preprocessor line with its continuations.
    void directive()
    {
        // Stops on the newline without taking it, so that tokens() counts it and sets lineStart_
        // again.
        while (at_ < text_.size() && text_[at_] != '\n') {
            if (text_[at_] == '\\' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') {
                ++line_;
                at_ += 2;
                continue;
            }
            // A comment opened on the directive's line may run over several lines; the directive
            // goes on after its end.
            if (text_.compare(at_, 2, "/*") == 0) {
                blockComment();
                continue;
            }
            ++at_;
        }
    }

    void blockComment()
    {
        const std::size_t end = text_.find("*/", at_ + 2);
        const std::size_t stop = end == std::string::npos ? text_.size() : end + 2;
        newlinesIn(at_, stop);
        at_ = stop;
    }

    // "..." at at_, escapes kept as written.
    std::string quoted()
    {
        std::string contents;
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"' && text_[at_] != '\n') {
            // Both characters of an escape are taken together, so an escaped quote does not end
            // the literal. A written \n stays a backslash and an "n", the form scriptCommand()
            // looks for.
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) {
                contents += text_.substr(at_, 2);
                at_ += 2;
                continue;
            }
            contents += text_[at_++];
        }
        ++at_;
        return contents;
    }

    // R"delimiter( ... )delimiter" at at_ (on the quote).
    std::string raw()
    {
        const std::size_t open = text_.find('(', at_);
        if (open == std::string::npos) {
            at_ = text_.size();
            return {};
        }
        // The delimiter is what stands between the quote and "(". For R"x(a)x" the closing text is
        // )x" and the contents are a; a plain )" inside would not end it.
        const std::string closing = ")" + text_.substr(at_ + 1, open - at_ - 1) + "\"";
        const std::size_t end = text_.find(closing, open);
        const std::size_t stop = end == std::string::npos ? text_.size() : end;
        std::string contents = text_.substr(open + 1, stop - open - 1);
        newlinesIn(at_, stop);
        // Without a closing text, stop is already the end of the text, and adding the closing's
        // length would go past it.
        at_ = std::min(text_.size(), stop + closing.size());
        return contents;
    }

    void character()
    {
        // Character literals have to be recognised although they give no token: the quote in '"'
        // would otherwise open a string. An escape advances by two, so '\'' does not end early.
        ++at_;
        while (at_ < text_.size() && text_[at_] != '\'' && text_[at_] != '\n')
            at_ += text_[at_] == '\\' ? 2 : 1;
        ++at_;
    }

    void word()
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && identifierPart(text_[at_]))
            ++at_;
        // Whether this is a prefix depends on the very next character being a quote. Any other
        // name before a quote is added as an identifier, and the literal is read in the next
        // round.
        const std::string name = text_.substr(start, at_ - start);
        // A prefixed literal: u8"...", L"...", R"(...)", u8R"(...)".
        if (at_ < text_.size() && text_[at_] == '"') {
            static const std::set<std::string> prefixes = {"L", "u", "U", "u8"};
            static const std::set<std::string> rawPrefixes = {"R", "LR", "uR", "UR", "u8R"};
            if (rawPrefixes.count(name) != 0) {
                literal(raw());
                return;
            }
            if (prefixes.count(name) != 0) {
                literal(quoted());
                return;
            }
        }
        add(name);
    }

    void number()
    {
        const std::size_t start = at_;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            // A sign belongs to the number only right after an exponent letter: "1e-5" is one
            // token, "1-5" is three. Taking "'" as well keeps the separator in 1'000 from opening
            // a character literal.
            const bool exponent = (c == '+' || c == '-') && std::strchr("eEpP", text_[at_ - 1]) != nullptr;
            if (!identifierPart(c) && c != '.' && c != '\'' && !exponent)
                break;
            ++at_;
        }
        add(text_.substr(start, at_ - start));
    }

    void punctuation()
    {
        // Pairs are tried before single characters because Scanner relies on whole tokens: "::"
        // must not look like the ":" before initializers, "==" like an "=", or "->" like a closing
        // ">". A ">>" that closes two template lists also arrives as one token, which skipGroup()
        // allows for.
        static const char* const pairs[] = {"::", "->", "&&", "||", "==", "!=", "<=", ">=", "+=", "-=", "*=",
                                            "/=", "|=", "&=", "^=", "%=", "<<", ">>", "++", "--"};
        for (const char* pair : pairs) {
            if (text_.compare(at_, 2, pair) == 0) {
                add(pair);
                at_ += 2;
                return;
            }
        }
        add(std::string(1, text_[at_++]));
    }

    std::string text_;
    std::size_t at_ = 0;
    int line_ = 1;
    bool lineStart_ = true;
    std::vector<Token> tokens_;
};

// ---------------------------------------------------------------------------
// What the scanner looks for.

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Keywords pass too; callers that must tell them apart use callKeyword() or isSpecifier().
bool isIdentifier(const Token& token) { return !token.literal && !token.text.empty() && identifierStart(token.text[0]); }

// Free functions and library calls whose names say what they do.
const std::set<std::string>& distinctCalls()
{
    // look() takes these when bare, after a leading "::" or after "std::", with whatever
    // arguments, save for the folder forms of openat, openat64 and unlinkat.
    static const std::set<std::string> names = {
        // POSIX and C
        "fopen", "fopen64", "freopen", "open64", "openat", "openat64", "openat2", "creat", "creat64", "renameat",
        "renameat2", "unlinkat", "symlinkat", "linkat", "mkfifo", "mkfifoat", "mknod", "mknodat", "mkstemp",
        "mkstemps", "mkostemp", "mkostemps", "truncate64", "execv", "execve", "execvp", "execvpe", "execl",
        "execle", "execlp", "posix_spawn", "posix_spawnp", "posix_spawn_file_actions_addopen", "popen", "dlopen",
        // libraries given a path
        "mpg123_open", "mpg123_open_fixed", "unzOpen", "unzOpen64", "unzOpen2", "unzOpen2_64", "zipOpen",
        "zipOpen64", "zipOpen2", "zipOpen2_64", "zipOpen3", "gzopen", "gzopen64", "FT_New_Face", "XOpenDisplay",
        "FcConfigAppFontAddFile", "FcConfigAppFontAddDir"};
    return names;
}

// Members of the libraries' classes that open a file by name, whatever
// object they are called on: SFML's pictures, fonts, shaders and sounds,
// pugixml's documents.
const std::set<std::string>& memberCalls()
{
    static const std::set<std::string> names = {"loadFromFile", "openFromFile", "saveToFile", "load_file",
                                                "save_file"};
    return names;
}

// POSIX and C names that are common words too: taken only as the global or
// standard function, and only with the arguments the system's function takes.
struct AmbiguousCall {
    // Both bounds are inclusive. With {2, 3, true}, "open(path, O_RDONLY)" fits and "open(path)"
    // does not; with {1, 1, false}, the algorithm "std::remove(first, last, value)" is told from
    // the C function by its three arguments.
    std::size_t arguments;
    std::size_t maxArguments;
    bool openFlags; // the second argument holds an O_ flag
};

const std::map<std::string, AmbiguousCall>& ambiguousCalls()
{
    static const std::map<std::string, AmbiguousCall> names = {
        {"open", {2, 3, true}},      {"unlink", {1, 1, false}},   {"rename", {2, 2, false}},
        {"remove", {1, 1, false}},   {"link", {2, 2, false}},     {"symlink", {2, 2, false}},
        {"truncate", {2, 2, false}}, {"system", {1, 1, false}},
    };
    return names;
}

// std::filesystem's calls that create, rename or remove.
const std::set<std::string>& filesystemCalls()
{
    // Matched when the nearest qualifier is "fs" or "filesystem", so both "fs::rename" and
    // "std::filesystem::rename" are found.
    static const std::set<std::string> names = {"remove",         "remove_all",       "rename",
                                                "copy",           "copy_file",        "resize_file",
                                                "create_symlink", "create_hard_link", "create_directory_symlink"};
    return names;
}

// File streams: naming the type opens (or will open) a file by name. The
// standard library's, and SFML's stream over a file.
const std::map<std::string, std::string>& streamTypes()
{
    // The key is the bare type name as it stands in a token, the value is what gets recorded. The
    // qualifier in the source is not compared, and no "(" needs to follow.
    static const std::map<std::string, std::string> names = {
        {"ifstream", "std::ifstream"},          {"ofstream", "std::ofstream"},
        {"fstream", "std::fstream"},            {"basic_ifstream", "std::basic_ifstream"},
        {"basic_ofstream", "std::basic_ofstream"}, {"basic_fstream", "std::basic_fstream"},
        {"filebuf", "std::filebuf"},            {"basic_filebuf", "std::basic_filebuf"},
        {"FileInputStream", "sf::FileInputStream"}};
    return names;
}

// libcurl's options that name a file it reads or writes.
const std::set<std::string>& curlFileOptions()
{
    // These are handed to a call as arguments, so the mere mention of one is recorded.
    static const std::set<std::string> names = {
        "CURLOPT_CAINFO",       "CURLOPT_CAPATH",        "CURLOPT_COOKIEFILE",         "CURLOPT_COOKIEJAR",
        "CURLOPT_SSLCERT",      "CURLOPT_SSLKEY",        "CURLOPT_CRLFILE",            "CURLOPT_ISSUERCERT",
        "CURLOPT_NETRC_FILE",   "CURLOPT_HSTS",          "CURLOPT_ALTSVC",             "CURLOPT_SSH_KNOWNHOSTS",
        "CURLOPT_PROXY_CAINFO", "CURLOPT_PROXY_CAPATH",  "CURLOPT_SSH_PRIVATE_KEYFILE", "CURLOPT_SSH_PUBLIC_KEYFILE",
        "CURLOPT_PROXY_SSLCERT", "CURLOPT_PROXY_SSLKEY", "CURLOPT_PROXY_CRLFILE",      "CURLOPT_RANDOM_FILE"};
    return names;
}

// The commands of a shell script that run, move, copy, link or remove a file.
const std::regex& scriptCommand()
{
    // The first group demands a place where a command can start, and the final blank demands
    // something after it. In "cd a && mv b c" the second group is "mv", while the "rm" in "firm b"
    // is not matched.
    static const std::regex command(R"((^|\\n|;|&&|\|\||\bthen\b|\bdo\b|\belse\b)\s*(mv|cp|ln|rm|exec)\s)");
    return command;
}

// Keywords after which a name followed by "(" is a call, not a declaration.
bool callKeyword(const std::string& word)
{
    // Without this list "return open(path, O_RDONLY)" would look like a function "open" declared
    // with the type "return".
    static const std::set<std::string> words = {"return", "co_return", "co_await", "co_yield", "throw", "else",
                                                "do",     "case",      "not",      "and",      "or",    "new"};
    return words.count(word) != 0;
}

// ---------------------------------------------------------------------------
// Scopes: which function each token stands in.

struct Scope {
    // Function also stands for a variable whose initializer holds a brace, so calls in a lambda
    // are reported under the variable's name. Block is any brace inside a Function, local classes
    // included, and a brace with no head.
    enum Kind { Namespace, Class, Function, Block } kind;
    std::string name;
    std::size_t head = 0; // where the head around a brace inside parentheses began
};

// Holds the helper list by reference, so the list must outlive the scan.
class Scanner {
public:
    Scanner(std::string file, std::vector<Token> tokens, const std::vector<Helper>& helpers)
        : file_(std::move(file)), tokens_(std::move(tokens)), helpers_(helpers)
    {
    }

    std::vector<Call> run()
    {
        // The index is a member because look(), reach() and record() work on the token it stands
        // on, and open() may move it forward.
        for (i_ = 0; i_ < tokens_.size(); ++i_) {
            const Token& token = tokens_[i_];
            if (token.literal) {
                script(token);
                continue;
            }
            if (token.text == "(") {
                ++parens_;
            } else if (token.text == ")") {
                // Held at zero so that an unmatched ")" cannot make later counts too low.
                parens_ = std::max(parens_ - 1, 0);
            } else if (token.text == "{") {
                open();
            } else if (token.text == "}") {
                // A lambda's body inside a constructor's initializers ends
                // in the middle of its head, which goes on.
                headStart_ = parens_ > 0 && !stack_.empty() ? stack_.back().head : i_ + 1;
                if (!stack_.empty())
                    stack_.pop_back();
            } else if (token.text == ";") {
                headStart_ = i_ + 1;
            } else if (token.text == ":" && i_ > 0 && isAccess(tokens_[i_ - 1].text) && !inFunction()) {
                // The next head must start after the label: open() recognises "template" only as
                // the first token of a head, and would otherwise take the "class" in "public:
                // template <class T> void f() {" for a class definition.
                headStart_ = i_ + 1;
            } else if (isIdentifier(token)) {
                look();
            }
        }
        return std::move(calls_);
    }

private:
    static bool isAccess(const std::string& word)
    {
        return word == "public" || word == "private" || word == "protected";
    }

    // Looks through the whole stack, not just its top, since blocks inside a body are pushed as
    // Block above their Function.
    bool inFunction() const
    {
        return std::any_of(stack_.begin(), stack_.end(),
                           [](const Scope& scope) { return scope.kind == Scope::Function; });
    }

    // Class names are joined from the outside in up to the first Function: a body of f in Inner in
    // Outer gives "Outer::Inner::f". Namespaces are left out, and a lambda or local class inside a
    // body reports the outer function.
    std::string function() const
    {
        std::string name;
        for (const Scope& scope : stack_) {
            if (scope.kind == Scope::Class && !scope.name.empty())
                name += scope.name + "::";
            if (scope.kind == Scope::Function)
                return name + scope.name;
        }
        // Outside a body: in a constructor's initializers or a variable's
        // initializer, named by the head they stand in.
        std::size_t end = i_;
        // Looks for the first "(" or "=" outside "[]" and "<>". In "A::A() : fd_(open(p,
        // O_RDONLY))" that is the "(" after A::A, giving "A::A"; in "int fd = open(p, O_RDONLY);"
        // it is the "=", giving "fd".
        int depth = 0;
        for (std::size_t k = headStart_; k < i_; ++k) {
            const std::string& t = text(k);
            if (depth == 0 && (t == "(" || t == "=")) {
                end = k;
                break;
            }
            depth += t == "[" || t == "<" ? 1 : t == "]" || t == ">" ? -1 : 0;
        }
        const std::string head = end < i_ ? nameBefore(end, headStart_) : "";
        // A head with neither, such as "std::ofstream out;", has no name to report yet when the
        // type is met.
        return head.empty() ? "(file scope)" : name + head;
    }

    // Gives "" past the end and for literals, so callers may look ahead without checking bounds
    // and cannot match punctuation inside a string.
    const std::string& text(std::size_t at) const
    {
        static const std::string none;
        return at < tokens_.size() && !tokens_[at].literal ? tokens_[at].text : none;
    }

    // The index just past the group opened at `at` ("(", "[", "{" or "<").
    std::size_t skipGroup(std::size_t at, std::size_t end) const
    {
        const std::string open = text(at);
        const std::string close = open == "(" ? ")" : open == "[" ? "]" : open == "{" ? "}" : ">";
        int depth = 0;
        for (std::size_t k = at; k < end; ++k) {
            const std::string& t = text(k);
            if (t == open)
                ++depth;
            else if (t == close)
                --depth;
            else if (open == "<" && t == ">>")
                depth -= 2;
            // In "map<int, vector<int>>" the depth goes 1, 2 and then 0 at the single ">>" token.
            // An unclosed group falls through to `end`.
            if (depth <= 0)
                return k + 1;
        }
        return end;
    }

    // The qualified name that ends just before `at` ("Class::member",
    // "~Class", "name"); "" when none does.
    std::string nameBefore(std::size_t at, std::size_t start) const
    {
        // Built backwards from `at`. For "Box<T>::~Box(" the first round takes "~Box", the second
        // steps over "<T>" and puts "Box" in front, giving "Box::~Box"; template arguments are
        // dropped.
        std::string name;
        std::size_t k = at;
        while (k > start) {
            std::size_t before = k - 1;
            if (text(before) == ">") { // template arguments of a qualifier
                int depth = 0;
                while (before > start) {
                    if (text(before) == ">")
                        ++depth;
                    else if (text(before) == "<" && --depth == 0)
                        break;
                    --before;
                }
                if (before == start)
                    break;
                --before;
            }
            if (!isIdentifier(tokens_[before]))
                break;
            std::string piece = text(before);
            if (before > start && text(before - 1) == "~") {
                piece = "~" + piece;
                --before;
            }
            name = name.empty() ? piece : piece + "::" + name;
            // Requires a token before the "::" within the head, so a leading global "::" ends the
            // name.
            if (before > start + 1 && text(before - 1) == "::") {
                k = before - 1;
                continue;
            }
            break;
        }
        return name;
    }

    // Saves the current head start as well, so run() can return to it when the scope closes inside
    // parentheses. It must therefore run before headStart_ is moved.
    void push(Scope::Kind kind, std::string name) { stack_.push_back({kind, std::move(name), headStart_}); }

    // A "{" outside a function: what the text since the last ";", "{" or "}"
    // makes of it.
    void open()
    {
        if (inFunction()) {
            push(Scope::Block, "");
            headStart_ = i_ + 1;
            return;
        }
        std::size_t start = headStart_;
        // Passes over the template parameters, whose "class T = int" would otherwise supply both a
        // class key and an "=".
        if (text(start) == "template" && text(start + 1) == "<")
            start = skipGroup(start + 1, i_);
        const std::size_t end = i_;
        if (start >= end) {
            push(Scope::Block, "");
        } else if (text(start) == "namespace" || (text(start) == "inline" && text(start + 1) == "namespace") ||
                   (text(start) == "extern" && start + 1 < end && tokens_[start + 1].literal)) {
            push(Scope::Namespace, "");
        } else {
            // The first "(" and "=" outside brackets, and a class key.
            std::size_t paren = end;
            // For paren, equals and classKey the value `end` means not found, which lets the
            // comparisons below also order a missing one last.
            std::size_t equals = end;
            std::size_t classKey = end;
            int depth = 0;
            for (std::size_t k = start; k < end; ++k) {
                const std::string& t = text(k);
                if (t == "(" || t == "[") {
                    if (depth == 0 && t == "(" && paren == end) {
                        // The "(" after these words belongs to an attribute or type, not to a
                        // parameter list.
                        const std::string& before = k > start ? text(k - 1) : text(end);
                        if (before != "__attribute__" && before != "alignas" && before != "decltype" &&
                            before != "__declspec")
                            paren = k;
                    }
                    ++depth;
                } else if (t == ")" || t == "]") {
                    --depth;
                } else if (depth == 0 && t == "=" && equals == end) {
                    equals = k;
                } else if (depth == 0 && classKey == end && paren == end && equals == end &&
                           (t == "class" || t == "struct" || t == "union" || t == "enum")) {
                    // Counts only before the first "(" and "=", so "struct" in a parameter list
                    // does not turn a function into a class.
                    classKey = k;
                }
            }
            if (depth != 0) {
                // A brace inside an argument list (a lambda or a braced value
                // handed to a member's or a variable's initializer): part of
                // the function or variable whose head it stands in.
                push(Scope::Function, nameBefore(std::min(paren, equals), start));
                // headStart_ stays on this head. Statements in the body may move it, and the
                // matching "}" puts it back from the saved scope so that the remaining
                // initializers keep their name.
                return;
            } else if (classKey != end) {
                std::size_t k = classKey + 1;
                // Steps over the second word of "enum class" and over attributes and alignments to
                // reach the name. An unnamed class ends with "".
                while (k < end && (text(k) == "class" || text(k) == "struct" || text(k) == "[" ||
                                   text(k) == "alignas" || text(k) == "__attribute__")) {
                    k = text(k) == "[" ? skipGroup(k, end)
                        : text(k) == "alignas" || text(k) == "__attribute__" ? skipGroup(k + 1, end)
                                                                           : k + 1;
                }
                std::string name = k < end && isIdentifier(tokens_[k]) ? text(k) : "";
                while (k + 2 < end && text(k + 1) == "::" && isIdentifier(tokens_[k + 2])) {
                    name += "::" + text(k + 2);
                    k += 2;
                }
                push(Scope::Class, name);
            } else if (equals < paren) {
                // An "=" ahead of any "(" means a variable: "const auto f = [](int a) {" becomes a
                // Function named "f". Default arguments do not count, since they stand inside the
                // parentheses.
                push(Scope::Function, nameBefore(equals, start));
            } else if (paren != end) {
                // A constructor's member initialized with braces stands
                // between its parameters and its body: "a_{x}" after ":".
                const std::size_t afterParameters = skipGroup(paren, end);
                bool initializers = false;
                for (std::size_t k = afterParameters; k < end; ++k)
                    initializers = initializers || text(k) == ":";
                const Token& before = tokens_[i_ - 1];
                // In "A() : a_{x}, b_{y} {" the first two braces follow a member's name, while the
                // body's brace follows a "}" here, or a ")" after "b_(y)".
                if (initializers && (isIdentifier(before) || before.text == ">") && !isSpecifier(before.text)) {
                    // Moves to the closing brace, which the loop in run() then steps past. Were
                    // that brace handled there, it would pop a scope that was never pushed.
                    i_ = skipGroup(i_, tokens_.size()) - 1;
                    return;
                }
                std::string name = nameBefore(paren, start);
                // For "operator==" the token before "(" is punctuation, so no name is found and
                // the fixed word stands in for it.
                if (name == "operator" || name.empty())
                    name = "operator";
                push(Scope::Function, name);
            } else {
                // A variable braced without "=", such as "Limits limits{1, 2};", ends up here. Its
                // empty name is left out by function().
                push(Scope::Class, "");
            }
        }
        headStart_ = i_ + 1;
    }

    static bool isSpecifier(const std::string& word)
    {
        return word == "const" || word == "noexcept" || word == "override" || word == "final" || word == "try" ||
               word == "mutable" || word == "volatile";
    }

    // The arguments of the call whose "(" is at `at`, each as its tokens.
    std::vector<std::vector<std::string>> arguments(std::size_t at) const
    {
        std::vector<std::vector<std::string>> list;
        const std::size_t end = skipGroup(at, tokens_.size());
        // skipGroup() gives the index past ")", so "()" ends at exactly at + 2.
        if (end <= at + 2)
            return list; // "()"
        list.emplace_back();
        int depth = 0;
        for (std::size_t k = at + 1; k + 1 < end; ++k) {
            const std::string& t = text(k);
            if (t == "(" || t == "[" || t == "{")
                ++depth;
            else if (t == ")" || t == "]" || t == "}")
                --depth;
            // Commas inside nested brackets do not split. "open(path(a, b), O_CREAT | O_WRONLY,
            // 0600)" gives three arguments, the second being the tokens O_CREAT, | and O_WRONLY.
            if (depth == 0 && t == ",") {
                list.emplace_back();
                continue;
            }
            // A literal is kept as a pair of quotes: the argument is not empty, and text such as
            // "O_RDONLY" in a string cannot pass for a flag.
            list.back().push_back(tokens_[k].literal ? "\"\"" : t);
        }
        return list;
    }

    static bool mentions(const std::vector<std::string>& argument, const std::string& word)
    {
        return std::find(argument.begin(), argument.end(), word) != argument.end();
    }

    static bool holdsOpenFlag(const std::vector<std::string>& argument)
    {
        return std::any_of(argument.begin(), argument.end(),
                           [](const std::string& t) { return t.size() > 2 && t.compare(0, 2, "O_") == 0; });
    }

    // Takes the line and function from i_, so it must be called while i_ still stands on the name
    // or literal found.
    void record(const std::string& call) { calls_.push_back({file_, tokens_[i_].line, function(), call}); }

    // How the name at i_ is reached: "" (bare), "::" (global), or its
    // qualifier ("std", "fs", "platform", a class); member (after "." or
    // "->") says so.
    struct Reach {
        std::string qualifier;
        bool member = false;
        bool declaration = false;
    };

    Reach reach() const
    {
        Reach how;
        if (i_ == 0)
            return how;
        const std::string& before = text(i_ - 1);
        if (before == "." || before == "->") {
            how.member = true;
            return how;
        }
        // The start of a qualified name: "a::b::name".
        std::size_t start = i_;
        if (before == "::") {
            // "return ::open(...)": a keyword qualifies nothing.
            const auto qualifies = [&](std::size_t at) {
                return isIdentifier(tokens_[at]) && !callKeyword(text(at)) && text(at) != "delete";
            };
            // Only the nearest qualifier is kept: "std::filesystem::remove" gives "filesystem",
            // which is what separates it from "std::remove".
            how.qualifier = i_ >= 2 && qualifies(i_ - 2) ? text(i_ - 2) : "::";
            start = i_ - 1;
            while (start >= 2 && text(start) == "::" && qualifies(start - 1))
                start = start >= 3 && text(start - 2) == "::" ? start - 2 : start - 1;
        }
        if (inFunction()) {
            // Inside a body only "Type name(...)" declares.
            how.declaration = start > 0 && isIdentifier(tokens_[start - 1]) && !callKeyword(text(start - 1));
            return how;
        }
        // Outside: a declaration or definition ("bool open(...)",
        // "Class::name(...) {", "Class::Class(...)") unless the name follows
        // what only an expression has before it (an initializer's "=").
        if (start <= headStart_ || start == 0)
            how.declaration = true;
        else {
            const std::string& lead = text(start - 1);
            // "int open(" and "char* open(" declare, because a type comes before the name. After
            // "=", "(" or "," the name is part of an expression and counts as a call.
            how.declaration = (isIdentifier(tokens_[start - 1]) && !callKeyword(lead)) || lead == "*" ||
                              lead == "&" || lead == "&&" || lead == ">" || lead == "~";
        }
        return how;
    }

    void look()
    {
        const std::string& name = text(i_);
        // Stream types and curl options come first because they count wherever they are named,
        // even in a declaration, so neither reach() nor a "(" is needed.
        if (const auto stream = streamTypes().find(name); stream != streamTypes().end()) {
            record(stream->second);
            return;
        }
        if (curlFileOptions().count(name) != 0) {
            record(name);
            return;
        }
        const Reach how = reach();
        for (const Helper& helper : helpers_) {
            // A helper type counts when named with its exact qualifier from outside its own
            // folder; inside that folder it is passed over.
            if (helper.type && helper.name == name && how.qualifier == helper.qualifier &&
                !startsWith(file_, helper.folder)) {
                record(helper.qualifier + "::" + name);
                return;
            }
        }
        if (text(i_ + 1) != "(" || how.declaration)
            return;
        // Must stand before the member test below, since these names are normally reached through
        // "." or "->".
        if (memberCalls().count(name) != 0) {
            record(name);
            return;
        }
        if (how.member)
            return;
        for (const Helper& helper : helpers_) {
            if (helper.type || helper.name != name)
                continue;
            // A helper function also counts when called bare from a file in its own folder, where
            // the qualifier can be left off.
            if (how.qualifier == helper.qualifier || (how.qualifier.empty() && startsWith(file_, helper.folder))) {
                record(helper.qualifier + "::" + name);
                return;
            }
        }
        const bool global = how.qualifier.empty() || how.qualifier == "::" || how.qualifier == "std";
        if (distinctCalls().count(name) != 0 && global) {
            const auto list = arguments(i_ + 1);
            // Folders are not files: a folder opened or removed is not swept.
            if ((name == "openat" || name == "openat64") && list.size() >= 3 && mentions(list[2], "O_DIRECTORY"))
                return;
            if (name == "unlinkat" && list.size() >= 3 && mentions(list[2], "AT_REMOVEDIR"))
                return;
            record(name);
            return;
        }
        if ((how.qualifier == "fs" || how.qualifier == "filesystem") && filesystemCalls().count(name) != 0) {
            record("filesystem::" + name);
            return;
        }
        const auto ambiguous = ambiguousCalls().find(name);
        if (ambiguous != ambiguousCalls().end() && global) {
            const auto list = arguments(i_ + 1);
            const AmbiguousCall& shape = ambiguous->second;
            // Also guards the next test, which reads list[1]: the one entry with openFlags asks
            // for at least two arguments.
            if (list.size() < shape.arguments || list.size() > shape.maxArguments)
                return;
            if (shape.openFlags && (!holdsOpenFlag(list[1]) || mentions(list[1], "O_DIRECTORY")))
                return;
            record(name);
        }
    }

    void script(const Token& token)
    {
        std::smatch match;
        std::string rest = token.text;
        while (std::regex_search(rest, match, scriptCommand())) {
            // Recorded before `rest` changes, because the match points into it. The search then
            // starts afresh, and the start of what is left counts as a command position, so "exec
            // rm x" gives both "exec" and "rm".
            record("sh: " + match[2].str());
            rest = match.suffix();
        }
    }

    std::string file_;
    std::vector<Token> tokens_;
    const std::vector<Helper>& helpers_;
    std::vector<Scope> stack_;
    // Index of the first token of the declaration now being read; open(), function() and reach()
    // judge a head from here.
    std::size_t headStart_ = 0;
    std::size_t i_ = 0;
    // Parentheses open at i_, bodies included. Above zero at a "}", it means the brace closed
    // inside an argument list.
    int parens_ = 0;
    std::vector<Call> calls_;
};

} // namespace

// `file` is relative to `root`, and is also what is reported and compared with the helpers'
// folders. A file that cannot be opened reads as empty text and gives no calls.
std::vector<Call> callsByName(const fs::path& root, const std::string& file, const std::vector<Helper>& helpers)
{
    std::ifstream in(root / file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Scanner(file, Lexer(text).tokens(), helpers).run();
}

} // namespace calls_by_name
