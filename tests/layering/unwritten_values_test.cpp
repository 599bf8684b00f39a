// Every value of the client that its code reads must have a writer in the
// client itself, found by declaration, not by name: a setting called
// `normalDamage` that Options writes is not the writer of a switch of the
// same name, and a struct's field counts as much as a namespace variable.
//
// The sweep reads what the compiler reads. Each source under client/ is
// compiled alone with clang (no unity group around it), its syntax tree
// dumped and read line by line. A source that does not compile alone fails
// the sweep, so each file includes what it uses. From the trees it takes
// every non-const namespace-scope variable, static member and field that a
// file of client/ declares, and every use of each in client/ code, a use
// being a write when it is
//  - the left side of an assignment or compound assignment, or ++ (and --
//    beside another write: a countdown alone has nothing to count down);
//  - the object of a non-const member call (a const one reads);
//  - bound to a non-const reference or handed on as a non-const pointer
//    (an argument, a reference variable, a returned reference, `&value`);
//  - a member initializer of a constructor written out, or an element of a
//    brace or aggregate initialization of its record;
//  - a part of such a write: `value.x = 1` and `value[2] = 1` write `value`.
// A use in sizeof or decltype is neither. Every other use reads. The
// constructors and assignments the compiler writes itself, and the ones
// declared `= default`, copy values and write none, and a member left to its
// default initializer or a default constructor keeps its initial value.
//
// Each value read and written nowhere in client/ is named with its place and
// its first read: written only by tests or not at all, the running client
// never changes it. A value that stays as it starts by design is declared
// const or constexpr; the few others stand in the table below with their
// reason, and a row that no longer names such a value fails.

#include "scratch_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <sched.h>
#include <sys/wait.h>
#include <thread>
#include <unordered_map>
#include <vector>

namespace unwritten_values {
namespace {

namespace fs = std::filesystem;

struct Exception {
    const char* name;
    const char* reason;
};

// Values that nothing in the client writes on purpose, by qualified name.
const std::vector<Exception>& exceptions()
{
    // A call outside the code that reads it: empty, the code makes the real
    // call; tests put a recorder or a fake in its place.
    static const char* const seam = "a test seam: left empty, the client makes the real call; tests set a "
                                    "recorder or a fake";
    // A recorder of drawing or steps: null or empty, nothing records.
    static const char* const recorder = "a recorder: null or empty in the running client, which records nothing; "
                                        "tests read the drawing or the steps through it";
    // Read by the drawing, written by nothing: it stays at its initial value.
    static const char* const noWriter = "read by the ship drawing, but no segment or step of the game sets it: "
                                        "it stays 0";
    // Counted down, started by nothing.
    static const char* const countdown = "counted down by the tick or the drawing, but no segment or step of "
                                         "the game starts it: it stays 0";
    static const std::vector<Exception> table = {
        {"Ship::warpCounter", "the warp-in's countdown: the ship drawing counts it down, but no segment or step "
                              "starts it; started at the entry, it hid the own ship while its details were asked "
                              "for again, so it stays 0"},
        // --- By design.
        {"Hud::sideWidth", "the width of a side panel this HUD does not build: at 0 the frame draws no second radar; "
                           "tests give it a width to reach the radar's drawing"},
        {"layerCachingOn", "off, every HUD layer is drawn afresh: the uncached picture the layer-cache display tests "
                           "and the HUD benchmark compare with; the client keeps caching on"},
        {"drawInLayers", "off, ships are drawn as they come: the reference picture of the ship-layer tests and the "
                         "ship-drawing benchmark; the client keeps its layers on"},
        {"PostProcessing::grainKeptA", "one of the two world-state flags that keep the film grain after the cloak; no "
                                       "segment or handler sets either, and tests set them to reach the kept-grain "
                                       "branch"},
        {"PostProcessing::grainKeptB", "the second flag that keeps the film grain; see grainKeptA"},
        {"Door::locked", "nothing locks a door: doors are added unlocked; the opening stops at a locked one as the "
                         "door rule says, and the door test locks one by hand to show it"},
        {"bullets", "the client keeps no bullets: no segment creates one, so the list the frame draws and the world "
                    "step ages stays empty"},
        {"Bullet::id", "a field of a bullet, of which the client keeps none (see bullets)"},
        {"Bullet::x", "a field of a bullet, of which the client keeps none (see bullets)"},
        {"Bullet::y", "a field of a bullet, of which the client keeps none (see bullets)"},
        {"Bullet::kind", "a field of a bullet, of which the client keeps none (see bullets)"},
        {"Bullet::age", "a field of a bullet, of which the client keeps none (see bullets)"},
        {"Bullet::owner", "a field of a bullet, of which the client keeps none (see bullets)"},
        {"Bullet::next", "a field of a bullet, of which the client keeps none (see bullets)"},
        {"CVAClient::SpeedCounters::frequency", "the reference counter's frequency: the client passes the steady "
                                                "clock in nanoseconds, the default; tests pass fake counters of "
                                                "their own frequency"},
        {"CVAClient::ReportSoundDevice::channels", "a sound device capability the report keeps in its Windows shape; "
                                                   "Linux knows only the device's name, so it stays 0"},
        {"CVAClient::ReportSoundDevice::driverVersion", "a sound device capability Linux does not know: 0 (see "
                                                        "channels)"},
        {"CVAClient::ReportSoundDevice::manufacturerId", "a sound device capability Linux does not know: 0 (see "
                                                         "channels)"},
        {"CVAClient::ReportSoundDevice::productId", "a sound device capability Linux does not know: 0 (see channels)"},
        {"CVAClient::ReportSoundDevice::support", "a sound device capability Linux does not know: 0 (see channels)"},
        {"CVAClient::ReportSoundDevice::formats", "a sound device capability Linux does not know: 0 (see channels)"},
        // --- Read by the drawing and the tick, written by no segment or step.
        {"Ship::shield_glow_countdown", countdown},
        {"Ship::damage_countdown", countdown},
        {"Ship::pulse_a", countdown},
        {"Ship::pulse_b", countdown},
        {"Ship::markCount", countdown},
        {"ShipView::reticleHold", countdown},
        {"Ship::holdFlag", noWriter},
        {"Ship::combatHold", noWriter},
        {"Ship::driveHighlight", noWriter},
        {"Ship::crawlStep", noWriter},
        // --- Test seams and recorders.
        {"ChatExecuteHook::call", seam},
        {"GameEntryHooks::frame", seam},
        {"GameScreenKeys::calls", seam},
        {"GameScreenKeys::Calls::chatExecute", seam},
        {"GameScreenKeys::Calls::keyCommand", seam},
        {"GameScreenKeys::Calls::selectGroupKey", seam},
        {"GameScreenKeys::Calls::recreateWindow", seam},
        {"GameScreenKeys::Calls::printScreenDown", seam},
        {"GameScreenKeys::Calls::newerInterfaceCaptures", seam},
        {"GameTickHooks::frame", seam},
        {"GameTickHooks::clientMisc", seam},
        {"GameTickHooks::input", seam},
        {"GameTickHooks::logonAgain", seam},
        {"GameTickHooks::screenshot", seam},
        {"GameTickHooks::rateSpeed", seam},
        {"GameTickHooks::hasFocus", seam},
        {"GameTickHooks::text", seam},
        {"GameTickHooks::rest", seam},
        {"Hud::chatExecute", seam},
        {"HudMouseCalls::steerToMouse", seam},
        {"HudMouseCalls::playMobSound", seam},
        {"HudMouseCalls::nowMs", seam},
        {"InputHooks::launcherRunning", seam},
        {"InputHooks::steerToMouse", seam},
        {"MsgsinHooks::exitClient", seam},
        {"PileInput::altHeld", seam},
        {"PostProcessingHooks::grainDraw", seam},
        {"SpaceBackgroundHooks::tileDraw", seam},
        {"StarFieldHooks::draw15", seam},
        {"StarFieldHooks::colourIndex", seam},
        {"WorldEffectHooks::sound", seam},
        {"CVClient::popupUrlOpener", seam},
        {"CVAClient::GuiCallbacks::Services::showMessage", seam},
        {"CVAClient::GuiCallbacks::Services::shellOpen", seam},
        {"CVAClient::GuiCallbacks::Services::uploadCrashDumps", seam},
        {"CVAClient::GuiCallbacks::Services::login", seam},
        {"CVAClient::GuiCallbacks::Services::findServerByText", seam},
        {"CVAClient::GuiCallbacks::Services::findCharacter", seam},
        {"CVAClient::GuiCallbacks::Services::connect", seam},
        {"CVAClient::GuiCallbacks::Services::openItemEditor", seam},
        {"CVAClient::Register::Seams::clockSeconds", seam},
        {"CVAClient::Register::Seams::events", seam},
        {"CVAClient::Register::Seams::tick", seam},
        {"CVAClient::Register::Seams::threadStartFails", seam},
        {"FrameTrace::call", recorder},
        {"Hud::trace", recorder},
        {"WorldTrace::call", recorder},
        {"ProjectileHooks::knockBack", recorder},
        {"ProjectileHooks::flash", recorder},
        {"ProjectileHooks::createBolt", recorder},
        {"canvasRecorder", recorder},
        {"CVClient::particleDrawSink", recorder},
        {"CVClient::progressMessageRecorder", recorder},
    };
    return table;
}

// ---------------------------------------------------------------------------
// What one source's syntax tree says.

struct Place {
    std::string file;
    int line = 0;
};

struct Declared {
    std::string name; // qualified
    Place place;
    std::string type; // a record's name, template arguments left out
};

// A declaration is known by its place (file, line, column) and its name,
// the same in every unit that includes its header.
struct UnitFindings {
    std::map<std::string, Declared> declared;
    std::map<std::string, Place> firstRead;
    std::set<std::string> written;
    std::set<std::string> countedDown;
    // Records by name, with the names of their bases; the records whose
    // constructor hands `this` on (to a registry that writes them later).
    std::map<std::string, std::set<std::string>> bases;
    std::set<std::string> handsThisOn;
    bool compiled = false;
    std::string errors;
};

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The quoted strings of a line ('...'), in order.
std::vector<std::string_view> quotedIn(std::string_view line)
{
    std::vector<std::string_view> quoted;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = line.find('\'', at);
        if (open == std::string_view::npos)
            break;
        const std::size_t close = line.find('\'', open + 1);
        if (close == std::string_view::npos)
            break;
        quoted.push_back(line.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return quoted;
}

std::vector<std::string_view> wordsOf(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ')
            ++end;
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

bool isLocationWord(std::string_view word)
{
    return startsWith(word, "col:") || startsWith(word, "line:") || word.find(':') != std::string_view::npos;
}

// A type of which the outermost level is const ("const int", "int *const",
// "const char[4]"), as the compiler prints it; "const char *" is not.
bool outermostConst(std::string_view type)
{
    std::string flat;
    int nesting = 0;
    for (char c : type) {
        if (c == '<' || c == '(')
            ++nesting;
        else if (c == '>' || c == ')')
            --nesting;
        else if (nesting == 0)
            flat += c;
    }
    const std::size_t star = flat.rfind('*');
    if (star != std::string::npos)
        return flat.find("const", star) != std::string::npos;
    return startsWith(flat, "const ") || flat.find(" const") != std::string::npos;
}

// A record's name as the dump prints its type: no qualifiers, no tag, no
// template arguments ("const struct ns::Row<int>" is "ns::Row").
std::string recordName(std::string_view type)
{
    for (std::string_view prefix : {"const ", "volatile ", "struct ", "class "}) {
        if (startsWith(type, prefix))
            type.remove_prefix(prefix.size());
    }
    std::string name;
    int nesting = 0;
    for (char c : type) {
        if (c == '<')
            ++nesting;
        else if (c == '>')
            --nesting;
        else if (nesting == 0)
            name += c;
    }
    return name;
}

std::string bareName(const std::string& name)
{
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// "int &", and "int (&)[6]" or "int &[6]" for a reference to an array (not
// a template argument's "&").
bool isReference(std::string_view type)
{
    int nesting = 0;
    for (char c : type) {
        if (c == '<')
            ++nesting;
        else if (c == '>')
            --nesting;
        else if (c == '&' && nesting == 0)
            return true;
    }
    return false;
}

bool isConstReference(std::string_view type)
{
    return isReference(type) && (startsWith(type, "const ") || type.find("const &") != std::string_view::npos ||
                                 type.find("const (&)") != std::string_view::npos);
}

enum class Kind {
    Other,
    TranslationUnit,
    Namespace,
    LinkageSpec,
    Record,
    Field,
    Var,
    Function,
    DeclStmt,
    DeclRef,
    Member,
    Cast,
    Paren,
    Subscript,
    Unary,
    Binary,
    CompoundAssign,
    Conditional,
    Call,
    InitList,
    Return,
    CtorInitializer,
    ForRange,
    Unevaluated,
    PassThrough,
    Base,
    This,
};

Kind kindOf(std::string_view word)
{
    static const std::unordered_map<std::string_view, Kind> kinds = {
        {"TranslationUnitDecl", Kind::TranslationUnit},
        {"NamespaceDecl", Kind::Namespace},
        {"LinkageSpecDecl", Kind::LinkageSpec},
        {"CXXRecordDecl", Kind::Record},
        {"ClassTemplateSpecializationDecl", Kind::Record},
        {"ClassTemplatePartialSpecializationDecl", Kind::Record},
        {"RecordDecl", Kind::Record},
        {"FieldDecl", Kind::Field},
        {"VarDecl", Kind::Var},
        {"DecompositionDecl", Kind::Var},
        {"FunctionDecl", Kind::Function},
        {"CXXMethodDecl", Kind::Function},
        {"CXXConstructorDecl", Kind::Function},
        {"CXXDestructorDecl", Kind::Function},
        {"CXXConversionDecl", Kind::Function},
        {"DeclStmt", Kind::DeclStmt},
        {"DeclRefExpr", Kind::DeclRef},
        {"MemberExpr", Kind::Member},
        {"ImplicitCastExpr", Kind::Cast},
        {"CStyleCastExpr", Kind::Cast},
        {"CXXStaticCastExpr", Kind::Cast},
        {"CXXConstCastExpr", Kind::Cast},
        {"CXXReinterpretCastExpr", Kind::Cast},
        {"CXXFunctionalCastExpr", Kind::Cast},
        {"ParenExpr", Kind::Paren},
        {"ArraySubscriptExpr", Kind::Subscript},
        {"UnaryOperator", Kind::Unary},
        {"BinaryOperator", Kind::Binary},
        {"CompoundAssignOperator", Kind::CompoundAssign},
        {"ConditionalOperator", Kind::Conditional},
        {"CallExpr", Kind::Call},
        {"CXXMemberCallExpr", Kind::Call},
        {"CXXOperatorCallExpr", Kind::Call},
        {"CXXConstructExpr", Kind::Call},
        {"CXXTemporaryObjectExpr", Kind::Call},
        {"CXXNewExpr", Kind::Call},
        {"InitListExpr", Kind::InitList},
        {"ReturnStmt", Kind::Return},
        {"CXXCtorInitializer", Kind::CtorInitializer},
        {"CXXForRangeStmt", Kind::ForRange},
        {"UnaryExprOrTypeTraitExpr", Kind::Unevaluated},
        {"CXXNoexceptExpr", Kind::Unevaluated},
        {"CXXTypeidExpr", Kind::Unevaluated},
        {"StaticAssertDecl", Kind::Unevaluated},
        {"ExprWithCleanups", Kind::PassThrough},
        {"CXXBindTemporaryExpr", Kind::PassThrough},
        {"CXXDefaultArgExpr", Kind::PassThrough},
        {"CXXThisExpr", Kind::This},
        {"public", Kind::Base},
        {"private", Kind::Base},
        {"protected", Kind::Base},
    };
    const auto found = kinds.find(word);
    return found == kinds.end() ? Kind::Other : found->second;
}

struct Record {
    int bases = 0;
    std::vector<std::string> fields; // pointers, in order
};

struct Frame {
    Kind kind = Kind::Other;
    int children = 0;
    int index = 0; // among its parent's children
    bool skip = false;
    std::string scopeName; // a namespace or record that names what it holds
    // Expressions.
    std::string castKind;
    std::string op;
    std::string type;
    bool arrow = false;
    bool method = false;
    bool lvalue = false;
    // A declaration: its name (a loop's range is "__range1") and pointer.
    std::string name;
    std::string pointer;
    // A record: where its fields go, and its name.
    Record* record = nullptr;
    std::string recordName;
    // A constructor: its class.
    std::string constructorOf;
    // A brace initialization: its record's type.
    std::string initType;
    // A member initializer's field.
    std::string ctorField;
    // A range-for: the uses bound to its range, decided by its loop variable.
    std::vector<std::size_t> rangeUses;
};

struct Use {
    std::string pointer;
    bool write = false;
    Place place;
    // Only --: a countdown gives the value nothing to count down from.
    bool countdown = false;
};

struct InitListWrite {
    std::string record; // its key in records_
    int element = 0;
};

class UnitReader {
public:
    explicit UnitReader(const fs::path& root) : root_(root.lexically_normal()) {}

    void line(std::string_view text)
    {
        std::size_t start = 0;
        while (start < text.size() && (text[start] == ' ' || text[start] == '|' || text[start] == '`' ||
                                       text[start] == '-'))
            ++start;
        if (start == text.size())
            return;
        const std::size_t depth = start / 2;
        const std::string_view body = text.substr(start);
        const std::size_t quote = body.find('\'');
        const std::string_view head = body.substr(0, quote);
        readLocations(head);
        if (stack_.size() < depth)
            return; // not a node of the tree (a diagnostic)
        stack_.resize(depth);
        bool skip = false;
        if (!stack_.empty()) {
            Frame& parent = stack_.back();
            skip = parent.skip;
            ++parent.children;
        }
        const std::size_t space = head.find(' ');
        const std::string_view word = head.substr(0, space);
        Frame frame;
        frame.kind = kindOf(word);
        frame.index = stack_.empty() ? 0 : stack_.back().children - 1;
        frame.skip = skip;
        if (!skip)
            node(frame, body, head);
        stack_.push_back(std::move(frame));
    }

    UnitFindings finish(const std::string& errors, bool compiled)
    {
        UnitFindings findings;
        findings.compiled = compiled;
        findings.errors = errors;
        for (const InitListWrite& write : initWrites_) {
            const auto record = records_.find(write.record);
            if (record == records_.end())
                continue;
            const int field = write.element - record->second.bases;
            if (field >= 0 && field < static_cast<int>(record->second.fields.size()))
                uses_.push_back({record->second.fields[static_cast<std::size_t>(field)], true, {}});
        }
        findings.bases = std::move(bases_);
        findings.handsThisOn = std::move(handsThisOn_);
        for (const Use& use : uses_) {
            std::string pointer = use.pointer;
            for (auto alias = aliases_.find(pointer); alias != aliases_.end(); alias = aliases_.find(pointer))
                pointer = alias->second;
            const auto candidate = candidates_.find(pointer);
            if (candidate == candidates_.end())
                continue;
            const std::string& key = keys_.at(pointer);
            findings.declared.emplace(key, candidate->second);
            if (use.countdown)
                findings.countedDown.insert(key);
            else if (use.write)
                findings.written.insert(key);
            else
                findings.firstRead.emplace(key, use.place);
        }
        return findings;
    }

private:
    struct File {
        bool client = false;
        bool project = false;
        std::string relative;
    };

    const File& file(std::string_view name)
    {
        const auto found = files_.find(std::string(name));
        if (found != files_.end())
            return found->second;
        File entry;
        if (!name.empty() && name.front() != '<') {
            const fs::path path = fs::absolute(fs::path(std::string(name))).lexically_normal();
            const fs::path relative = path.lexically_relative(root_);
            const std::string text = relative.generic_string();
            if (!relative.empty() && !startsWith(text, "..")) {
                entry.project = !startsWith(text, "tests/");
                entry.client = startsWith(text, "client/");
                entry.relative = text;
            }
        }
        return files_.emplace(std::string(name), entry).first->second;
    }

    // The dump names a place in full only where the file or line changes:
    // "file:12:3", "line:12:3", "col:3", each after the last place printed.
    void readLocations(std::string_view head)
    {
        first_ = {};
        last_ = {};
        bool any = false;
        for (std::size_t colon = head.find(':'); colon != std::string_view::npos; colon = head.find(':', colon + 1)) {
            if (colon + 1 >= head.size() || !isDigit(head[colon + 1]))
                continue;
            std::size_t begin = colon;
            if (colon > 0 && head[colon - 1] == '>') {
                begin = head.rfind('<', colon);
                if (begin == std::string_view::npos)
                    continue;
            } else {
                while (begin > 0 && head[begin - 1] != ' ' && head[begin - 1] != '<' && head[begin - 1] != ',' &&
                       head[begin - 1] != '=')
                    --begin;
            }
            const std::string_view before = head.substr(begin, colon - begin);
            std::size_t end = colon + 1;
            int first = 0;
            while (end < head.size() && isDigit(head[end]))
                first = first * 10 + (head[end++] - '0');
            if (before == "col") {
                // the line stays
            } else if (before == "line") {
                currentLine_ = first;
            } else {
                if (end >= head.size() || head[end] != ':')
                    continue;
                currentFile_ = &file(before);
                currentLine_ = first;
            }
            while (end < head.size() && (head[end] == ':' || isDigit(head[end])))
                ++end;
            Place place{currentFile_ ? currentFile_->relative : std::string(), currentLine_};
            if (!any) {
                first_ = place;
                firstProject_ = currentFile_ && currentFile_->project;
            }
            last_ = place;
            lastClient_ = currentFile_ && currentFile_->client;
            lastColumnKey_ = std::string(head.substr(colon + 1, end - colon - 1));
            any = true;
            colon = end - 1;
        }
        if (!any) {
            lastClient_ = false;
            firstProject_ = false;
            lastColumnKey_.clear();
        }
    }

    static std::string unnamedKey(const Place& place)
    {
        return "(unnamed at " + place.file + ":" + std::to_string(place.line) + ")";
    }

    static std::string pointerAfter(std::string_view text, std::string_view marker)
    {
        const std::size_t at = text.find(marker);
        if (at == std::string_view::npos)
            return {};
        const std::size_t begin = at + marker.size();
        std::size_t end = begin;
        while (end < text.size() && text[end] != ' ')
            ++end;
        return std::string(text.substr(begin, end - begin));
    }

    std::string qualified(const std::string& name) const
    {
        std::string text;
        for (const Frame& frame : stack_) {
            if (!frame.scopeName.empty())
                text += frame.scopeName + "::";
        }
        return text + name;
    }

    // The words after the place of a declaration: its flags and name.
    static std::vector<std::string_view> afterPlace(std::string_view head)
    {
        std::vector<std::string_view> words = wordsOf(head);
        std::size_t last = 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (isLocationWord(words[i]) || words[i].back() == '>')
                last = i + 1;
        }
        return {words.begin() + static_cast<std::ptrdiff_t>(std::min(last, words.size())), words.end()};
    }

    void declare(const std::string& pointer, const std::string& name, const std::string& keyName,
                 const std::vector<std::string_view>& quoted)
    {
        Declared declared;
        declared.name = keyName;
        declared.place = last_;
        declared.type = recordName(quoted.size() >= 2 ? quoted[1] : quoted.empty() ? "" : quoted[0]);
        candidates_.emplace(pointer, declared);
        keys_.emplace(pointer, last_.file + ":" + std::to_string(last_.line) + ":" + lastColumnKey_ + ":" + name);
    }

    void node(Frame& frame, std::string_view body, std::string_view head)
    {
        Frame* parent = stack_.empty() ? nullptr : &stack_.back();
        const std::vector<std::string_view> quoted = quotedIn(body);
        if (!quoted.empty())
            frame.type = std::string(quoted.front());
        const std::size_t lastQuote = body.rfind('\'');
        const std::string_view tail = lastQuote == std::string_view::npos ? std::string_view() : body.substr(lastQuote + 1);
        const std::string pointer = pointerAfter(head, " 0x").empty() ? std::string() : "0x" + pointerAfter(head, " 0x");
        frame.pointer = pointer;
        if (parent) {
            // An element of a brace initialization of a record, written out.
            if (parent->kind == Kind::InitList && !parent->initType.empty()) {
                const bool given = !(startsWith(body, "CXXDefaultInitExpr") || startsWith(body, "ImplicitValueInitExpr") ||
                                     startsWith(body, "array_filler") ||
                                     (frame.kind == Kind::Call && quoted.size() >= 2 &&
                                      startsWith(quoted.back(), "void ()")));
                if (given && firstProject_) {
                    // The record of that name declared last: a record declared
                    // in a function prints with its bare name.
                    auto named = recordsByName_.find(parent->initType);
                    if (named == recordsByName_.end())
                        named = recordsByName_.find(bareName(parent->initType));
                    if (named != recordsByName_.end())
                        initWrites_.push_back({named->second, frame.index});
                }
            }
            // A member initializer written out.
            if (parent->kind == Kind::CtorInitializer && !parent->ctorField.empty() && frame.index == 0) {
                const bool given = !(startsWith(body, "CXXDefaultInitExpr") ||
                                     (frame.kind == Kind::Call && startsWith(body, "CXXConstructExpr") &&
                                      !quoted.empty() && startsWith(quoted.back(), "void ()")));
                if (given)
                    uses_.push_back({parent->ctorField, true, {}});
            }
        }
        switch (frame.kind) {
        case Kind::Namespace: {
            const std::vector<std::string_view> words = afterPlace(head);
            frame.scopeName = words.empty() || words.front() == "inline" || words.front() == "original"
                                  ? "(anonymous namespace)"
                                  : std::string(words.front());
            return;
        }
        case Kind::Record: {
            const std::vector<std::string_view> words = afterPlace(head);
            const auto tag = std::find_if(words.begin(), words.end(), [](std::string_view w) {
                return w == "struct" || w == "class" || w == "union";
            });
            const bool definition = std::find(words.begin(), words.end(), "definition") != words.end();
            if (tag == words.end() || !definition)
                return;
            const bool named = tag + 1 != words.end() && *(tag + 1) != "definition";
            const std::string name = named ? std::string(*(tag + 1)) : "(anonymous " + std::string(*tag) + ")";
            frame.scopeName = name;
            frame.recordName = qualified(name);
            if (lastClient_) {
                // Each record by its place: records of one name declared in
                // several functions stay apart. The latest of a name is the
                // one a brace initialization that follows means; an unnamed
                // one is named by its place.
                const std::string key = last_.file + ":" + std::to_string(last_.line) + ":" + name;
                frame.record = &records_[key];
                recordsByName_[frame.recordName] = key;
                recordsByName_[named ? name : unnamedKey(last_)] = key;
                bases_[frame.recordName];
            }
            return;
        }
        case Kind::Base:
            if (parent && parent->kind == Kind::Record && parent->record) {
                ++parent->record->bases;
                if (!quoted.empty())
                    bases_[parent->recordName].insert(recordName(quoted.size() >= 2 ? quoted[1] : quoted[0]));
            }
            return;
        case Kind::This:
            // `this` handed on from a constructor: the object joins a
            // registry, which writes it.
            if (parent && parent->kind == Kind::Call && frame.index > 0) {
                for (std::size_t i = stack_.size(); i-- > 0;) {
                    if (stack_[i].kind == Kind::Function) {
                        if (!stack_[i].constructorOf.empty())
                            handsThisOn_.insert(stack_[i].constructorOf);
                        break;
                    }
                }
            }
            return;
        case Kind::Function: {
            const std::vector<std::string_view> words = afterPlace(head);
            const bool implicit = std::find(words.begin(), words.end(), "implicit") != words.end();
            const std::vector<std::string_view> flags = wordsOf(tail);
            const bool defaulted = std::find(flags.begin(), flags.end(), "default") != flags.end();
            if (implicit || defaulted)
                frame.skip = true;
            if (startsWith(body, "CXXConstructorDecl") && !words.empty() && lastClient_) {
                const std::string name(words.back());
                frame.constructorOf = parent && parent->kind == Kind::Record ? parent->recordName : qualified(name);
            }
            return;
        }
        case Kind::Field: {
            const std::vector<std::string_view> words = afterPlace(head);
            if (words.empty() || words.back() == "implicit" || words.back() == "referenced" || words.back() == "used")
                return;
            const std::string name(words.back());
            if (parent && parent->record)
                parent->record->fields.push_back(pointer);
            if (!lastClient_ || outermostConst(frame.type) || isReference(frame.type))
                return;
            declare(pointer, name, qualified(name), quoted);
            return;
        }
        case Kind::Var: {
            const std::vector<std::string_view> words = afterPlace(head);
            frame.name = words.empty() ? std::string() : std::string(words.back());
            const std::string previous = pointerAfter(head, " prev 0x");
            if (!previous.empty()) {
                aliases_.emplace(pointer, "0x" + previous);
                return;
            }
            if (parent && parent->kind == Kind::DeclStmt && stack_.size() >= 2) {
                Frame& loop = stack_[stack_.size() - 2];
                if (loop.kind == Kind::ForRange && parent->index == 6) {
                    const bool writes = isReference(frame.type) && !isConstReference(frame.type);
                    for (std::size_t use : loop.rangeUses)
                        uses_[use].write = writes;
                }
            }
            if (!lastClient_ || !parent)
                return;
            const bool namespaceScope = parent->kind == Kind::TranslationUnit || parent->kind == Kind::Namespace ||
                                        parent->kind == Kind::LinkageSpec;
            const bool staticMember = parent->kind == Kind::Record;
            if (!namespaceScope && !staticMember)
                return;
            const std::vector<std::string_view> flags = wordsOf(tail);
            const bool constant = std::find(flags.begin(), flags.end(), "constexpr") != flags.end();
            if (constant || outermostConst(frame.type) || isReference(frame.type) || frame.name.empty())
                return;
            declare(pointer, frame.name, qualified(frame.name), quoted);
            return;
        }
        case Kind::CtorInitializer:
            if (startsWith(body, "CXXCtorInitializer Field "))
                frame.ctorField = pointerAfter(body, "Field ");
            return;
        case Kind::InitList:
            frame.initType = quoted.size() >= 2 ? std::string(quoted[1]) : frame.type;
            for (const char* tag : {"const ", "struct ", "class "}) {
                if (startsWith(frame.initType, tag))
                    frame.initType = frame.initType.substr(std::string_view(tag).size());
            }
            if (startsWith(frame.initType, "(unnamed struct at ")) {
                // "(unnamed struct at path:line:column)"
                const std::string_view at = std::string_view(frame.initType).substr(19);
                const std::size_t column = at.rfind(':');
                const std::size_t line = column == std::string_view::npos ? column : at.rfind(':', column - 1);
                if (line != std::string_view::npos)
                    frame.initType = unnamedKey({file(at.substr(0, line)).relative,
                                                 std::atoi(std::string(at.substr(line + 1, column - line - 1)).c_str())});
            }
            if (const std::string field = pointerAfter(body, " field Field "); !field.empty())
                uses_.push_back({field, true, {}});
            return;
        case Kind::Cast: {
            const std::size_t open = tail.rfind('<');
            if (open != std::string_view::npos) {
                std::size_t end = open + 1;
                while (end < tail.size() && tail[end] != '>' && tail[end] != ' ')
                    ++end;
                frame.castKind = std::string(tail.substr(open + 1, end - open - 1));
            }
            frame.lvalue = wordsOf(tail).size() > 0 && wordsOf(tail).front() == "lvalue";
            break;
        }
        case Kind::Unary:
        case Kind::Binary:
            if (!quoted.empty())
                frame.op = std::string(quoted.back());
            break;
        case Kind::Conditional: {
            const std::vector<std::string_view> flags = wordsOf(tail);
            frame.lvalue = !flags.empty() && flags.front() == "lvalue";
            break;
        }
        default:
            break;
        }
        if (frame.kind == Kind::DeclRef) {
            if (tail.find("non_odr_use_unevaluated") != std::string_view::npos)
                return;
            // The referenced declaration follows the type: "lvalue Var 0x... 'name'".
            std::string referenced;
            for (const char* marker : {" Var 0x", " Field 0x"}) {
                const std::size_t typeEnd = body.find('\'', body.find('\'') + 1);
                const std::string_view afterType = body.substr(typeEnd == std::string_view::npos ? 0 : typeEnd);
                const std::string found = pointerAfter(afterType, marker);
                if (!found.empty())
                    referenced = "0x" + found;
            }
            if (!referenced.empty())
                use(referenced, frame);
            return;
        }
        if (frame.kind == Kind::Member) {
            const std::vector<std::string_view> words = wordsOf(tail);
            for (std::size_t i = 0; i + 1 < words.size(); ++i) {
                if (startsWith(words[i], ".") || startsWith(words[i], "->")) {
                    frame.arrow = startsWith(words[i], "->");
                    frame.method = frame.type == "<bound member function type>";
                    if (!frame.method && startsWith(words[i + 1], "0x"))
                        use(std::string(words[i + 1]), frame);
                    break;
                }
            }
        }
    }

    // A use of a value at the top of the stack (the frame not yet pushed):
    // climbs its parents to find what the use does.
    void use(const std::string& pointer, const Frame& self)
    {
        if (!firstProject_)
            return;
        const Place place = first_;
        const std::size_t id = uses_.size();
        uses_.push_back({pointer, false, place});
        int via = self.index;
        bool direct = true; // the value itself, not a part of it
        for (std::size_t i = stack_.size(); i-- > 0;) {
            Frame& frame = stack_[i];
            const int from = via;
            via = frame.index;
            switch (frame.kind) {
            case Kind::Paren:
            case Kind::PassThrough:
                continue;
            case Kind::Cast:
                // A conversion that keeps the object or points into it
                // (void* for memset too); to const, it only reads.
                if (frame.castKind == "NoOp" || frame.castKind == "DerivedToBase" ||
                    frame.castKind == "UncheckedDerivedToBase" || frame.castKind == "BaseToDerived" ||
                    frame.castKind == "ArrayToPointerDecay" || frame.castKind == "BitCast" ||
                    frame.castKind == "Dynamic") {
                    if (outermostConst(frame.type) || startsWith(frame.type, "const "))
                        return;
                    continue;
                }
                return;
            case Kind::Member:
                if (frame.method) {
                    uses_[id].write = true;
                    return;
                }
                if (frame.arrow)
                    return;
                direct = false;
                continue;
            case Kind::Subscript:
                if (from == 0) {
                    direct = false;
                    continue;
                }
                return;
            case Kind::Conditional:
                if (from > 0 && frame.lvalue)
                    continue;
                return;
            case Kind::Unary:
                if (frame.op == "++" || frame.op == "--") {
                    uses_[id].write = true;
                    uses_[id].countdown = direct && frame.op == "--";
                    return;
                }
                if (frame.op == "&") {
                    const bool toConst = i > 0 && stack_[i - 1].kind == Kind::Cast &&
                                         stack_[i - 1].castKind == "NoOp" && startsWith(stack_[i - 1].type, "const ");
                    uses_[id].write = !toConst;
                }
                return;
            case Kind::Binary:
                // A pointer into an array, moved on: `buffer + n`.
                if ((frame.op == "+" || frame.op == "-") && frame.type.find('*') != std::string::npos &&
                    !startsWith(frame.type, "const "))
                    continue;
                uses_[id].write = from == 0 && frame.op == "=";
                return;
            case Kind::CompoundAssign:
                uses_[id].write = from == 0;
                return;
            case Kind::Call:
            case Kind::InitList:
            case Kind::Return:
            case Kind::CtorInitializer:
                uses_[id].write = true;
                return;
            case Kind::Var:
                if (startsWith(frame.name, "__range") && i >= 2 && stack_[i - 2].kind == Kind::ForRange) {
                    stack_[i - 2].rangeUses.push_back(id);
                    return;
                }
                uses_[id].write = isReference(frame.type) && !isConstReference(frame.type);
                return;
            case Kind::Unevaluated:
                uses_.pop_back();
                return;
            default:
                return;
            }
        }
    }

    fs::path root_;
    std::vector<Frame> stack_;
    std::unordered_map<std::string, File> files_;
    const File* currentFile_ = nullptr;
    int currentLine_ = 0;
    Place first_;
    Place last_;
    bool firstProject_ = false;
    bool lastClient_ = false;
    std::string lastColumnKey_;
    std::map<std::string, Record> records_;
    std::map<std::string, std::string> recordsByName_;
    std::map<std::string, std::set<std::string>> bases_;
    std::set<std::string> handsThisOn_;
    std::unordered_map<std::string, Declared> candidates_;
    std::unordered_map<std::string, std::string> keys_;
    std::unordered_map<std::string, std::string> aliases_;
    std::vector<Use> uses_;
    std::vector<InitListWrite> initWrites_;
};

std::string quotedForShell(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

UnitFindings readUnit(const fs::path& root, const std::string& compiler, const std::vector<std::string>& flags,
                      const std::string& source)
{
    std::string command = quotedForShell(compiler) + " -fsyntax-only -w -fno-color-diagnostics -ferror-limit=5";
    for (const std::string& flag : flags)
        command += " " + quotedForShell(flag);
    command += " -Xclang -ast-dump " + quotedForShell((root / source).string()) + " 2>&1";
    UnitReader reader(root);
    std::string errors;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return reader.finish("cannot start " + compiler, false);
    std::vector<char> buffer(1 << 16);
    std::string pending;
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        pending.append(buffer.data(), read);
        std::size_t start = 0;
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
            const std::string_view line(pending.data() + start, end - start);
            // "error: " and "fatal error: " (a missing header) lines.
            if (line.find(" error: ") != std::string_view::npos && errors.size() < 2000)
                errors += std::string(line) + "\n";
            else
                reader.line(line);
            start = end + 1;
        }
        pending.erase(0, start);
    }
    const int status = pclose(pipe);
    const bool compiled = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return reader.finish(errors, compiled);
}

// ---------------------------------------------------------------------------
// The sweep over every source of client/.

struct Finding {
    std::vector<std::string> unwritten;
    std::vector<std::string> staleExceptions;
    std::vector<std::string> notAlone; // sources that do not compile alone
};

std::vector<std::string> clientSources(const fs::path& root)
{
    std::vector<std::string> sources;
    if (!fs::is_directory(root / "client"))
        return sources;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "client")) {
        if (entry.is_regular_file() && entry.path().extension() == ".cpp")
            sources.push_back(fs::relative(entry.path(), root).generic_string());
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

Finding sweep(const fs::path& root, const std::vector<std::string>& flags, const std::vector<Exception>& allowed)
{
    const std::vector<std::string> sources = clientSources(root);
    std::vector<UnitFindings> units(sources.size());
    std::atomic<std::size_t> next{0};
    // One compiler per core this process may use.
    cpu_set_t cores;
    const unsigned usable = sched_getaffinity(0, sizeof cores, &cores) == 0
                                ? static_cast<unsigned>(CPU_COUNT(&cores))
                                : std::thread::hardware_concurrency();
    const unsigned workers = std::max(1u, std::min<unsigned>(usable, static_cast<unsigned>(sources.size())));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < sources.size(); i = next++)
                units[i] = readUnit(root, CORVESSA_CLANGXX, flags, sources[i]);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    Finding finding;
    std::map<std::string, Declared> declared;
    std::map<std::string, Place> firstRead;
    std::set<std::string> written;
    std::set<std::string> countedDown;
    std::map<std::string, std::set<std::string>> bases;
    std::set<std::string> handsThisOn;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const UnitFindings& unit = units[i];
        if (!unit.compiled)
            finding.notAlone.push_back(sources[i] + ":\n" + unit.errors);
        declared.insert(unit.declared.begin(), unit.declared.end());
        for (const auto& [key, place] : unit.firstRead)
            firstRead.emplace(key, place);
        written.insert(unit.written.begin(), unit.written.end());
        countedDown.insert(unit.countedDown.begin(), unit.countedDown.end());
        for (const auto& [record, its] : unit.bases)
            bases[record].insert(its.begin(), its.end());
        handsThisOn.insert(unit.handsThisOn.begin(), unit.handsThisOn.end());
    }
    // A value of a record that joins a registry (or of one derived from it)
    // is written there.
    const auto registered = [&](const std::string& type) {
        std::vector<std::string> open = {type};
        std::set<std::string> seen;
        while (!open.empty()) {
            const std::string record = open.back();
            open.pop_back();
            if (!seen.insert(record).second)
                continue;
            if (handsThisOn.count(record) != 0)
                return true;
            const auto found = bases.find(record);
            if (found != bases.end())
                open.insert(open.end(), found->second.begin(), found->second.end());
        }
        return false;
    };
    std::set<std::string> unwrittenNames;
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& [key, place] : firstRead) {
        if (written.count(key) != 0)
            continue;
        const Declared& value = declared.at(key);
        if (!value.type.empty() && registered(value.type))
            continue;
        unwrittenNames.insert(value.name);
        const bool excused = std::any_of(allowed.begin(), allowed.end(),
                                         [&](const Exception& e) { return value.name == e.name; });
        if (!excused)
            lines.emplace_back(value.name, value.name + " (" + value.place.file + ":" +
                                               std::to_string(value.place.line) + "): read at " + place.file + ":" +
                                               std::to_string(place.line) +
                                               (countedDown.count(key) != 0 ? ", only counted down in client/"
                                                                            : ", written nowhere in client/"));
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (const auto& line : lines)
        finding.unwritten.push_back(line.second);
    for (const Exception& exception : allowed) {
        if (unwrittenNames.count(exception.name) == 0)
            finding.staleExceptions.push_back(exception.name);
    }
    return finding;
}

std::vector<std::string> clientFlags()
{
    std::vector<std::string> flags = {"-std=c++20", "-DNDEBUG"};
    std::ifstream in(CORVESSA_CLIENT_INCLUDES);
    std::set<std::string> seen;
    for (std::string line; std::getline(in, line);) {
        // The compiler's own system folders stay last, where it puts them.
        if (line.empty() || line == "/usr/include" || line == "/usr/include/x86_64-linux-gnu" ||
            !seen.insert(line).second)
            continue;
        flags.push_back("-I" + line);
    }
    return flags;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(UnwrittenValues, EveryClientSourceCompilesAloneAndEveryValueItReadsHasAWriter)
{
    const Finding finding = sweep(CORVESSA_SOURCE_DIR, clientFlags(), exceptions());
    EXPECT_TRUE(finding.notAlone.empty()) << "sources that do not compile alone:\n" << joined(finding.notAlone);
    EXPECT_TRUE(finding.unwritten.empty())
        << finding.unwritten.size() << " values the client reads and never writes:\n"
        << joined(finding.unwritten);
    EXPECT_TRUE(finding.staleExceptions.empty())
        << "exceptions that no longer name a value the client reads and never writes:\n"
        << joined(finding.staleExceptions);
    for (const Exception& exception : exceptions())
        EXPECT_GT(std::string(exception.reason).size(), 10u) << exception.name << " needs a reason";
}

// The sweep on a small tree: what it must name and what it must let be.
class UnwrittenValueScan : public layering::ScratchTree {
protected:
    UnwrittenValueScan() : ScratchTree("unwritten-values-") {}
    Finding scan(const std::vector<Exception>& allowed = {})
    {
        return sweep(root, {"-std=c++20", "-I" + root.string()}, allowed);
    }
    // A tree of one header of values and one source that uses them.
    void tree(const std::string& statements)
    {
        fs::remove_all(root);
        write("client/values.h", "#pragma once\n"
                                 "struct List {\n"
                                 "    int count = 0;\n"
                                 "    void push(int) { ++count; }\n"
                                 "    int size() const { return count; }\n"
                                 "};\n"
                                 "struct Box {\n"
                                 "    int field = 0;\n"
                                 "    int other = 0;\n"
                                 "};\n"
                                 "struct Holder {\n"
                                 "    explicit Holder(int v) : held(v) {}\n"
                                 "    int held;\n"
                                 "};\n"
                                 "inline int value = 0;\n"
                                 "inline int values[4] = {};\n"
                                 "inline int grid[2][3] = {};\n"
                                 "inline List list;\n"
                                 "inline Box box;\n"
                                 "void bump(int& target);\n"
                                 "void look(int seen);\n"
                                 "void clear(void* bytes, unsigned long size);\n"
                                 "void fill(int* first);\n"
                                 "void see(const int* first);\n");
        write("client/use.cpp", "#include \"client/values.h\"\n"
                                "void use(Holder& holder)\n"
                                "{\n"
                                "    look(holder.held + box.other + list.size());\n" +
                                    statements +
                                    "\n}\n");
    }
    // The values of the tree named, by their names alone.
    std::vector<std::string> named()
    {
        std::vector<std::string> names;
        for (const std::string& line : scan().unwritten)
            names.push_back(line.substr(0, line.find(' ')));
        return names;
    }
};

TEST_F(UnwrittenValueScan, NamesAValueANamesakeHidesAndAFieldNothingWrites)
{
    // A setting written by the options and a switch of the same name that
    // the drawing reads: the switch is named, though its name is written.
    write("client/settings.h", "#pragma once\n"
                               "struct Setting {\n"
                               "    bool on = false;\n"
                               "    void set(bool value) { on = value; }\n"
                               "    bool get() const { return on; }\n"
                               "};\n"
                               "namespace Settings {\n"
                               "inline Setting normalDamage;\n"
                               "}\n");
    write("client/effects.h", "#pragma once\n"
                              "struct WorldEffectSwitches {\n"
                              "    static inline bool normalDamage = true;\n"
                              "    static inline bool criticalDamage = true;\n"
                              "};\n"
                              "struct Quad {\n"
                              "    int quadX = 0;\n"
                              "    int quadY = 0;\n"
                              "};\n"
                              "inline Quad quad;\n");
    write("client/options.cpp", "#include \"client/effects.h\"\n"
                                "#include \"client/settings.h\"\n"
                                "void apply(bool on)\n"
                                "{\n"
                                "    Settings::normalDamage.set(on);\n"
                                "    WorldEffectSwitches::criticalDamage = on;\n"
                                "    quad.quadY = 4;\n"
                                "}\n");
    write("client/draw.cpp", "#include \"client/effects.h\"\n"
                             "#include \"client/settings.h\"\n"
                             "int draw()\n"
                             "{\n"
                             "    int shown = 0;\n"
                             "    if (WorldEffectSwitches::normalDamage && Settings::normalDamage.get())\n"
                             "        ++shown;\n"
                             "    if (WorldEffectSwitches::criticalDamage)\n"
                             "        ++shown;\n"
                             "    return shown + quad.quadX + quad.quadY;\n"
                             "}\n");
    // A test that sets the switch by hand writes nothing the client runs.
    write("tests/effects_test.cpp", "#include \"client/effects.h\"\n"
                                    "void t() { WorldEffectSwitches::normalDamage = false; quad.quadX = 2; }\n");
    const Finding finding = scan();
    EXPECT_TRUE(finding.notAlone.empty()) << joined(finding.notAlone);
    EXPECT_EQ(finding.unwritten,
              (std::vector<std::string>{
                  "Quad::quadX (client/effects.h:7): read at client/draw.cpp:10, written nowhere in client/",
                  "WorldEffectSwitches::normalDamage (client/effects.h:3): read at client/draw.cpp:6, written "
                  "nowhere in client/"}));
}

TEST_F(UnwrittenValueScan, EachFormOfAWriteCounts)
{
    // Every row reads the value and writes it once.
    struct Write {
        const char* statements;
        const char* value;
    };
    const std::vector<Write> writes = {
        {"value = 1; look(value);", "value"},
        {"value += 2; look(value);", "value"},
        {"value++; look(value);", "value"},
        {"value = 3; --value; look(value);", "value"},
        {"int& alias = value; look(value + alias);", "value"},
        {"int* pointer = &value; look(value + *pointer);", "value"},
        {"bump(value); look(value);", "value"},
        {"bool pick = look != nullptr; int& either = pick ? box.other : value; look(either + value);", "value"},
        {"values[2] = 1; look(values[0]);", "values"},
        {"for (int& each : values) each = 1; look(values[0]);", "values"},
        {"clear(values, sizeof values); look(values[0]);", "values"},
        {"fill(values + 1); look(values[0]);", "values"},
        {"for (auto& row : grid) row[0] = 1; look(grid[1][2]);", "grid"},
        {"box.field = 3; look(box.field);", "Box::field"},
        {"box.field = 3; look(box.field);", "box"},
        {"Box made{7}; look(made.field + box.field);", "Box::field"},
        {"Box made{.field = 7}; look(made.field);", "Box::field"},
        {"list.push(1);", "list"},
    };
    for (const Write& write : writes) {
        tree(write.statements);
        const std::vector<std::string> names = named();
        EXPECT_EQ(std::count(names.begin(), names.end(), write.value), 0) << write.statements;
    }
    // Every row only reads the value it names.
    struct Read {
        const char* statements;
        const char* value;
    };
    const std::vector<Read> reads = {
        {"look(value);", "value"},
        {"const int& seen = value; look(seen);", "value"},
        {"const int* seen = &value; look(*seen);", "value"},
        {"look(static_cast<int>(sizeof(value))); look(value);", "value"},
        {"for (const int& each : values) look(each);", "values"},
        {"for (int each : values) look(each);", "values"},
        {"look(values[1]);", "values"},
        {"see(values + 1);", "values"},
        {"for (const auto& row : grid) look(row[0]);", "grid"},
        {"look(box.field);", "Box::field"},
        {"Box made{}; look(made.field);", "Box::field"},
        {"Box made{.other = 2}; look(made.field);", "Box::field"},
        {"Box copy = box; look(copy.field);", "Box::field"},
    };
    for (const Read& read : reads) {
        tree(read.statements);
        const std::vector<std::string> names = named();
        EXPECT_EQ(std::count(names.begin(), names.end(), read.value), 1) << read.statements;
    }
    // Counted down and nothing more: it never rises above its start.
    tree("--value; look(value);");
    const std::vector<std::string> lines = scan().unwritten;
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "value (client/values.h:15): read at client/use.cpp:5, only counted down in client/"),
              lines.end())
        << joined(lines);
    // The tree alone: the box, its other field and the list are only read;
    // the holder's field is written by its constructor, the list's count by
    // its push.
    tree("");
    EXPECT_EQ(named(), (std::vector<std::string>{"Box::other", "box", "list"}));
}

TEST_F(UnwrittenValueScan, AValueThatJoinsARegistryIsWrittenThere)
{
    write("client/registry.h", "#pragma once\n"
                               "class Property;\n"
                               "void enrol(Property* property);\n"
                               "class Property {\n"
                               "public:\n"
                               "    explicit Property(int initial) : value_(initial) { enrol(this); }\n"
                               "    int get() const { return value_; }\n"
                               "private:\n"
                               "    int value_;\n"
                               "};\n"
                               "class Flag : public Property {\n"
                               "public:\n"
                               "    Flag() : Property(0) {}\n"
                               "};\n"
                               "struct Plain {\n"
                               "    explicit Plain(int initial) : value(initial) {}\n"
                               "    int get() const { return value; }\n"
                               "    int value;\n"
                               "};\n"
                               "inline Flag flag;\n"
                               "inline Plain plain(1);\n"
                               "inline int look() { return flag.get() + plain.get(); }\n");
    write("client/registry.cpp", "#include \"client/registry.h\"\n"
                                 "void enrol(Property*) {}\n");
    // Read by const calls and never written itself: only the plain one,
    // which no registry writes, is named.
    EXPECT_EQ(named(), (std::vector<std::string>{"plain"}));
}

TEST_F(UnwrittenValueScan, NamesASourceThatDoesNotCompileAlone)
{
    write("client/mouse.h", "#pragma once\n"
                            "namespace GameScreen {\n"
                            "inline int mouseX = 0;\n"
                            "}\n");
    write("client/map.h", "#pragma once\n#include \"client/mouse.h\"\n");
    write("client/map.cpp", "#include \"client/map.h\"\n"
                            "void steer() { GameScreen::mouseX = 3; }\n");
    // Built only in a group after map.cpp, which brings the header in.
    write("client/radar.cpp", "void hover() { GameScreen::mouseX = 2; }\n");
    write("client/lost.cpp", "#include \"client/moved.h\"\n");
    const Finding finding = scan();
    ASSERT_EQ(finding.notAlone.size(), 2u) << joined(finding.notAlone);
    EXPECT_EQ(finding.notAlone[0].substr(0, finding.notAlone[0].find('\n')), "client/lost.cpp:");
    EXPECT_NE(finding.notAlone[0].find("client/moved.h"), std::string::npos) << finding.notAlone[0];
    EXPECT_EQ(finding.notAlone[1].substr(0, finding.notAlone[1].find('\n')), "client/radar.cpp:");
    EXPECT_NE(finding.notAlone[1].find("GameScreen"), std::string::npos) << finding.notAlone[1];
}

TEST_F(UnwrittenValueScan, AnExceptionExcusesItsValueAndAStaleOneFails)
{
    write("client/a.h", "#pragma once\ninline bool recorder = false;\ninline int wired = 0;\n");
    write("client/a.cpp", "#include \"client/a.h\"\nint f() { wired = 1; return wired + recorder; }\n");
    const Finding finding =
        scan({{"recorder", "a test recorder"}, {"wired", "no longer unwritten"}, {"gone", "removed"}});
    EXPECT_TRUE(finding.unwritten.empty()) << joined(finding.unwritten);
    EXPECT_EQ(finding.staleExceptions, (std::vector<std::string>{"wired", "gone"}));
}

} // namespace
} // namespace unwritten_values
