// Every value of the client that its code reads must have a writer in the
// client itself, found by declaration, not by name: a setting called
// `normalDamage` that Options writes is not the writer of a switch of the
// same name, and a struct's field counts as much as a namespace variable.
//
// The sweep reads what the compiler reads. Each source under client/ is
// compiled alone with clang (no unity group around it), its syntax tree
// dumped and read line by line. The standard and SFML headers that the
// sanitizer builds precompile come from precompiled headers made at the
// start, each holding only headers that the sources reading it reach through
// their own includes: their declarations, most of a source's tree and of its
// compile time, are not the client's and stay out of the dump. A source that
// does not compile alone fails the sweep, so each file includes the project,
// standard and SFML headers it uses. From the trees it takes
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
// Some writes change nothing the client runs, and do not count:
//  - a store of the value's starting value (its initializer's constant, 0
//    without one): a reset. A value counted down from a start above 0 is
//    raised again by a store of its start, which counts;
//  - any write inside a function only tests reach (named ...ForTesting,
//    ...ForTests or ..._for_testing), and any read there;
//  - `&value` handed to a watch (a call or a constructed type whose name
//    holds "watch"): the display reads the value.
//
// Each value read and never written so in client/ is named with its place
// and its first read: only reset, only counted down, written only by code
// only tests reach, or written nowhere, the running client never changes it.
// So is a countdown that never runs: a number resting at 0 that the client
// compares or tests, raises only by stores of constants (outside
// constructors, which make a record's start) to more than 1, and never
// lowers: no --, no -=, no store of a lower value outside a whole-state
// reset (a function that mostly puts values back to their starts). A flag
// raised to 1 is a latch, not a count.
//
// A value that stays as it starts by design is declared const or constexpr;
// the few others stand in the table below with their reason, and a row that
// no longer names such a value fails.

#include "scratch_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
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
    // A seam that starts as the client's own: only tests replace it.
    static const char* const ownSeam = "a test seam that starts as the client's own (the real clock, source, "
                                       "timeout, address or exit): only tests put another in its place";
    // One of the three targeting states Escape clears.
    static const char* const targeting = "one of the three targeting states that Escape clears (sending a target "
                                         "of 0): no segment, key or step sets any of them";
    static const char* const synth = "the synthesizer demo's one fixed sound: the demo stores the values the "
                                     "record starts with (peak and sustain level 1, attack, decay and sustain 0 s, "
                                     "44100 samples a second); only its release differs";
    static const std::vector<Exception> table = {
        {"Ship::warpCounter", "the warp-in's countdown: the ship drawing counts it down, but no segment or step "
                              "starts it; started at the entry, it hid the own ship while its details were asked "
                              "for again, so it stays 0"},
        // --- By design.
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
        {"Ship::markCount", countdown},
        {"ShipView::reticleHold", countdown},
        {"Ship::holdFlag", noWriter},
        {"Ship::driveHighlight", noWriter},
        // --- Only reset to their start, only counted down or set only in code
        // that only tests reach: no segment or step of the game changes them.
        {"AreaRecord::z", "an area record's area number: the area file segment makes every record with 0 and "
                          "nothing changes it, so only open space matches a record"},
        {"CVAClient::ClientVersion::protocol", "the protocol number of the client's version: 35 from the start, and "
                                               "the environment step stores the same 35"},
        {"CVAClient::HullAnimation::locked", "the hull animation's lock: the frame advance clears it and no segment "
                                             "or step sets it, so the ship-state handler always sets the mode"},
        {"CVAClient::SynthEnvelope::attack", synth},
        {"CVAClient::SynthEnvelope::decay", synth},
        {"CVAClient::SynthEnvelope::peakLevel", synth},
        {"CVAClient::SynthEnvelope::sustain", synth},
        {"CVAClient::SynthEnvelope::sustainLevel", synth},
        {"CVAClient::SynthSound::sampleRate", synth},
        {"CVClient::GuiWindowProgress::bar", "a widget of the older progress window, which the client never builds "
                                             "(its members stand in the linker check's table); only the tests' "
                                             "builder makes one"},
        {"CVClient::GuiWindowProgress::percentWidget", "a widget of the older progress window: see bar"},
        {"CVClient::GuiWindowShop::visibleRows", "the shop's visible rows: showing and scrolling the shop store 8 "
                                                 "again, the number it starts with"},
        {"CVClient::Particle::drawOnce", "a freed particle drawn once more: nothing in the client sets it, and "
                                         "freeing a particle clears it"},
        {"Hud::pendingNotice", "the HUD's pending notice: Escape clears it while it is positive; no segment or step "
                               "raises it"},
        {"PlayerAction::cooldown", "an action's cooldown: the tick lowers it while positive, but the action segment "
                                   "makes it 0 and nothing raises it"},
        {"Ship::boost", "a ship's boost: while positive the ship makes two motion steps a frame and the tick lowers "
                        "it, but no segment or step raises it (an arrival stores 0)"},
        {"area_map_overlay", "the area map overlay's request flag: the frame draws the overlay while it is "
                             "positive and the drawing stores 0, but no module raises it"},
        {"blockingMode", "the blocking mode: while 1 the gauges neither draw nor react, but no segment or step "
                         "sets it"},
        {"clan_name", "the clan name the Discord activity shows: no segment or text line carries the player's "
                      "clan, so it stays empty"},
        {"messageDialogText", "the message dialog's text: the HUD's Quit button opens the newer quit window "
                              "instead, so nothing writes it nor sets the dialog mode 1 that draws it"},
        {"pending_group_target", targeting},
        {"pending_target_action", targeting},
        {"quick_target_count", "the count of the quick-target list: the ship drawing and the map read the list, "
                               "but no segment, key or step fills it"},
        {"targeting_mode", targeting},
        {"item_drop_delay", "the item drop delay, also called the pile-move cooldown: dropping a pile is refused "
                            "while it runs and the game tick lowers it, but no segment or step starts it"},
        {"throttle_count", "the request queue's throttle count: the queue's step lowers it, but no segment or step "
                           "raises it, so it stays 0"},
        // --- Test seams and recorders.
        {"(anonymous namespace)::cardMaxQuery", seam},
        {"(anonymous namespace)::screenshotClock", seam},
        {"(anonymous namespace)::stallTimeoutMs", ownSeam},
        {"(anonymous namespace)::suggestCommand", seam},
        {"(anonymous namespace)::warningClock", ownSeam},
        {"CVAClient::(anonymous namespace)::clipboardGet", seam},
        {"CVAClient::(anonymous namespace)::clipboardSet", seam},
        {"CVAClient::(anonymous namespace)::clockNow", seam},
        {"CVAClient::(anonymous namespace)::clockRestart", seam},
        {"CVAClient::(anonymous namespace)::clockSeconds", seam},
        {"CVAClient::(anonymous namespace)::clockToLocal", seam},
        {"CVAClient::(anonymous namespace)::consoleOut", seam},
        {"CVAClient::(anonymous namespace)::drawSeam", seam},
        {"CVAClient::(anonymous namespace)::elevationQuery", seam},
        {"CVAClient::(anonymous namespace)::geometrySupport", seam},
        {"CVAClient::(anonymous namespace)::installedSource", seam},
        {"CVAClient::(anonymous namespace)::processTimesSource", ownSeam},
        {"CVAClient::(anonymous namespace)::requestTimeoutOverride", ownSeam},
        {"CVAClient::(anonymous namespace)::seams", seam},
        {"CVAClient::(anonymous namespace)::secondsClock", ownSeam},
        {"CVAClient::(anonymous namespace)::serviceBase", ownSeam},
        {"CVAClient::(anonymous namespace)::shaderSupport", seam},
        {"CVAClient::(anonymous namespace)::sleepSeam", seam},
        {"CVAClient::(anonymous namespace)::suggestDraw", seam},
        {"CVAClient::(anonymous namespace)::uniformSetter", seam},
        {"CVAClient::(anonymous namespace)::wallClock", ownSeam},
        {"CVAClient::(anonymous namespace)::webTimeoutOverride", ownSeam},
        {"CVAClient::ChatFactory::(anonymous namespace)::executeHook", seam},
        {"CVAClient::Discord::(anonymous namespace)::activityClock", seam},
        {"CVAClient::Discord::(anonymous namespace)::wallClock", seam},
        {"captainsLogClock", seam},
        {"closeGame", ownSeam},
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
    // The constant it starts with ("0" when it has no initializer), empty
    // when its initializer is not a constant; whether an initializer said so.
    std::string start = "0";
    bool startWritten = false;
    bool number = false; // arithmetic, not bool: it can count
};

// What the client's code does to a value, over all its uses.
struct Writes {
    bool other = false;   // a write the sweep cannot weigh
    bool raised = false;  // ++, +=
    bool lowered = false; // --, -=
    bool testOnly = false; // written in code only tests reach
    std::set<std::pair<std::string, std::string>> stores; // (constant, function)
};

// A declaration is known by its place (file, line, column) and its name,
// the same in every unit that includes its header.
struct UnitFindings {
    std::map<std::string, Declared> declared;
    std::map<std::string, Place> firstRead;
    std::map<std::string, Writes> writes;
    std::set<std::string> compared; // read against a bound: a comparison, a truth test
    // By function: the writes other than stores of a constant.
    std::map<std::string, int> otherWritesIn;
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
    Literal,
    ConstantWrap,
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
        {"IntegerLiteral", Kind::Literal},
        {"FloatingLiteral", Kind::Literal},
        {"CXXBoolLiteralExpr", Kind::Literal},
        {"CharacterLiteral", Kind::Literal},
        {"CXXNullPtrLiteralExpr", Kind::Literal},
        {"GNUNullExpr", Kind::Literal},
        {"CXXScalarValueInitExpr", Kind::Literal},
        {"ImplicitValueInitExpr", Kind::Literal},
        {"ConstantExpr", Kind::ConstantWrap},
        {"MaterializeTemporaryExpr", Kind::ConstantWrap},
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
    // The constant an expression stands for ("0", "20", "1.5", "e:None"),
    // empty when it is none: climbs from a literal through the casts and
    // parentheses around it.
    std::string constant;
    // An assignment or a member initializer: the uses it stores into, and
    // the constant it stores.
    std::vector<std::size_t> assignUses;
    std::string storedConstant;
    // A declaration: its initializer seen, and the constant it starts with;
    // a const or constexpr variable.
    bool initialized = false;
    bool constantDeclaration = false;
    // An attribute or a comment below a declaration, not its initializer.
    bool notInitializer = false;
    // A call: the name of what it calls ("watch", a constructed type).
    std::string callee;
    // A function: its key (place and name), and whether only tests reach it
    // (named ...ForTesting, ...ForTests, ..._for_testing).
    std::string functionKey;
    bool testOnly = false;
};

// How a use writes its value. A plain assignment of the whole value keeps
// the constant it stores, if any: a store of the starting value is a reset.
enum class Act {
    Read,
    Write,  // any write the sweep cannot weigh: a call, a reference, a part
    Assign, // `value = ...`, or a member initializer
    Raise,  // ++, +=
    Lower,  // --, -=
};

struct Use {
    std::string pointer;
    Act act = Act::Read;
    Place place;
    std::string stored;   // Assign: the constant stored, empty when none
    std::string function; // the function the use lies in
    bool compared = false; // Read: compared or tested for truth
};

struct InitListWrite {
    std::string record; // its key in records_; empty until the record is read
    int element = 0;
    std::string type; // the record's name, to find it later
};

// The start of the key of a constructor's function: its stores make the
// starting state of its record.
constexpr std::string_view constructorPrefix = "constructor ";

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
        popTo(depth);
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
        frame.notInitializer = word.size() >= 4 && (word.substr(word.size() - 4) == "Attr" ||
                                                    word.find("Comment") != std::string_view::npos);
        if (!skip)
            node(frame, body, head);
        stack_.push_back(std::move(frame));
    }

    UnitFindings finish(const std::string& errors, bool compiled)
    {
        popTo(0);
        UnitFindings findings;
        findings.compiled = compiled;
        findings.errors = errors;
        for (const InitListWrite& write : initWrites_) {
            std::string key = write.record;
            if (key.empty()) {
                auto named = recordsByName_.find(write.type);
                if (named == recordsByName_.end())
                    named = recordsByName_.find(bareName(write.type));
                if (named == recordsByName_.end())
                    continue;
                key = named->second;
            }
            const auto record = records_.find(key);
            if (record == records_.end())
                continue;
            const int field = write.element - record->second.bases;
            if (field >= 0 && field < static_cast<int>(record->second.fields.size()))
                uses_.push_back({record->second.fields[static_cast<std::size_t>(field)], Act::Write, {}, {}, {}});
        }
        findings.bases = std::move(bases_);
        findings.handsThisOn = std::move(handsThisOn_);
        for (const Use& use : uses_) {
            const std::string pointer = resolved(use.pointer);
            const auto candidate = candidates_.find(pointer);
            if (candidate == candidates_.end())
                continue;
            const std::string& key = keys_.at(pointer);
            findings.declared.emplace(key, candidate->second);
            if (use.function == testOnlyFunction) {
                if (use.act != Act::Read)
                    findings.writes[key].testOnly = true;
                continue;
            }
            if (use.act != Act::Read && !(use.act == Act::Assign && !use.stored.empty()))
                ++findings.otherWritesIn[use.function];
            switch (use.act) {
            case Act::Read:
                findings.firstRead.emplace(key, use.place);
                if (use.compared)
                    findings.compared.insert(key);
                break;
            case Act::Write:
                findings.writes[key].other = true;
                break;
            case Act::Assign:
                if (use.stored.empty())
                    findings.writes[key].other = true;
                else
                    findings.writes[key].stores.emplace(use.stored, use.function);
                break;
            case Act::Raise:
                findings.writes[key].raised = true;
                break;
            case Act::Lower:
                findings.writes[key].lowered = true;
                break;
            }
        }
        return findings;
    }

    // The function key of a use in code only tests reach.
    static inline const std::string testOnlyFunction = "(only tests reach it)";

private:
    std::string resolved(std::string pointer) const
    {
        for (auto alias = aliases_.find(pointer); alias != aliases_.end(); alias = aliases_.find(pointer))
            pointer = alias->second;
        return pointer;
    }

    // Closes the frames above the given depth, the innermost first: what a
    // node stands for is known once its children are read.
    void popTo(std::size_t depth)
    {
        while (stack_.size() > depth) {
            Frame frame = std::move(stack_.back());
            stack_.pop_back();
            close(frame, stack_.empty() ? nullptr : &stack_.back());
        }
    }

    void close(Frame& frame, Frame* parent)
    {
        if (frame.skip)
            return;
        switch (frame.kind) {
        case Kind::InitList:
            // `{}` is zero; `{5}` is five; more elements make no one constant.
            if (frame.children == 0)
                frame.constant = "0";
            else if (frame.children > 1)
                frame.constant.clear();
            break;
        case Kind::Binary:
            if (frame.op != "=")
                break;
            [[fallthrough]];
        case Kind::CtorInitializer:
            for (std::size_t id : frame.assignUses)
                uses_[id].stored = frame.storedConstant;
            // `a = b = 0` stores 0 in both.
            frame.constant = frame.storedConstant;
            break;
        case Kind::Var:
        case Kind::Field: {
            const std::string start = frame.initialized ? frame.constant : "0";
            if (frame.constantDeclaration && !frame.constant.empty())
                constants_[frame.pointer] = frame.constant;
            const auto candidate = candidates_.find(resolved(frame.pointer));
            if (candidate != candidates_.end() && (frame.initialized || !candidate->second.startWritten)) {
                candidate->second.start = start;
                candidate->second.startWritten = frame.initialized;
            }
            break;
        }
        default:
            break;
        }
        if (!parent)
            return;
        switch (parent->kind) {
        case Kind::Cast:
        case Kind::Paren:
        case Kind::PassThrough:
        case Kind::ConstantWrap:
            if (frame.index == 0)
                parent->constant = frame.constant;
            break;
        case Kind::Unary:
            if (parent->op == "-" && !frame.constant.empty() && frame.constant[0] != 'e')
                parent->constant = numberKey(-std::strtold(frame.constant.c_str(), nullptr));
            break;
        case Kind::Binary:
            if (parent->op == "=" && frame.index == 1)
                parent->storedConstant = frame.constant;
            break;
        case Kind::CtorInitializer:
            if (frame.index == 0)
                parent->storedConstant = frame.constant;
            break;
        case Kind::InitList:
            if (frame.index == 0)
                parent->constant = frame.constant;
            break;
        case Kind::Var:
        case Kind::Field:
            if (!frame.notInitializer) {
                parent->initialized = true;
                parent->constant = frame.constant;
            }
            break;
        default:
            break;
        }
    }

    static std::string numberKey(long double number)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.17Lg", number == 0 ? 0.0L : number);
        return text;
    }

    // The outermost function around the top of the stack, by its key; the
    // key of code only tests reach when any function around it is named so.
    std::string enclosingFunction() const
    {
        std::string key;
        for (const Frame& frame : stack_) {
            if (frame.kind != Kind::Function)
                continue;
            if (frame.testOnly)
                return testOnlyFunction;
            if (key.empty())
                key = frame.functionKey;
        }
        return key;
    }

    // Names the call that the expression at the top of the stack (the frame
    // not yet pushed) is the callee of.
    void nameCallee(const Frame& self, const std::string& name)
    {
        int via = self.index;
        for (std::size_t i = stack_.size(); i-- > 0;) {
            Frame& frame = stack_[i];
            if (frame.kind == Kind::Cast || frame.kind == Kind::Paren) {
                via = frame.index;
                continue;
            }
            if (frame.kind == Kind::Call && via == 0)
                frame.callee = name;
            return;
        }
    }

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
        // The type as the compiler resolves it ("std::int32_t":"int").
        const std::string_view plain = quoted.size() >= 2 ? quoted[1] : quoted.empty() ? "" : quoted[0];
        declared.number = plain.find_first_of("*&[(<") == std::string_view::npos &&
                          plain.find("bool") == std::string_view::npos &&
                          (plain.find("int") != std::string_view::npos || plain.find("short") != std::string_view::npos ||
                           plain.find("long") != std::string_view::npos || plain.find("char") != std::string_view::npos ||
                           plain.find("float") != std::string_view::npos ||
                           plain.find("double") != std::string_view::npos);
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
                    // A record nested in a class whose inline functions use it
                    // is read after them: found by its name at the end.
                    initWrites_.push_back({named != recordsByName_.end() ? named->second : std::string(), frame.index,
                                           parent->initType});
                }
            }
            // A member initializer written out.
            if (parent->kind == Kind::CtorInitializer && !parent->ctorField.empty() && frame.index == 0) {
                const bool given = !(startsWith(body, "CXXDefaultInitExpr") ||
                                     (frame.kind == Kind::Call && startsWith(body, "CXXConstructExpr") &&
                                      !quoted.empty() && startsWith(quoted.back(), "void ()")));
                if (given) {
                    parent->assignUses.push_back(uses_.size());
                    uses_.push_back({parent->ctorField, Act::Assign, {}, {}, enclosingFunction()});
                }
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
            if (!words.empty()) {
                const std::string name(words.back());
                frame.functionKey = (startsWith(body, "CXXConstructorDecl") ? std::string(constructorPrefix) : std::string()) +
                                    last_.file + ":" + std::to_string(last_.line) + ":" + name;
                frame.testOnly = name.find("ForTesting") != std::string::npos ||
                                 name.find("ForTests") != std::string::npos ||
                                 name.find("_for_testing") != std::string::npos;
            }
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
            {
                const std::vector<std::string_view> flags = wordsOf(tail);
                frame.constantDeclaration = std::find(flags.begin(), flags.end(), "constexpr") != flags.end() ||
                                            outermostConst(frame.type);
            }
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
                        uses_[use].act = writes ? Act::Write : Act::Read;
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
                uses_.push_back({field, Act::Write, {}, {}, {}});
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
        case Kind::CompoundAssign:
            // "'int' lvalue '+=' ComputeLHSTy='int' ComputeResultTy='int'"
            for (std::size_t i = 1; i < quoted.size(); ++i) {
                if (!quoted[i].empty() && quoted[i].size() <= 4 && quoted[i].back() == '=') {
                    frame.op = std::string(quoted[i]);
                    break;
                }
            }
            break;
        case Kind::Call:
            if (startsWith(body, "CXXConstructExpr") || startsWith(body, "CXXTemporaryObjectExpr"))
                frame.callee = frame.type;
            break;
        case Kind::Literal: {
            const std::vector<std::string_view> words = wordsOf(tail);
            const std::string_view last = words.empty() ? std::string_view() : words.back();
            if (startsWith(body, "CXXBoolLiteralExpr"))
                frame.constant = last == "true" ? "1" : "0";
            else if (startsWith(body, "IntegerLiteral") || startsWith(body, "FloatingLiteral") ||
                     startsWith(body, "CharacterLiteral"))
                frame.constant = numberKey(std::strtold(std::string(last).c_str(), nullptr));
            else
                frame.constant = "0"; // nullptr, NULL, T(), an implicit zero
            return;
        }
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
            {
                const std::size_t typeEnd = body.find('\'', body.find('\'') + 1);
                const std::string_view afterType = body.substr(typeEnd == std::string_view::npos ? 0 : typeEnd);
                // "... EnumConstant 0x... 'None' 'Mode'", "... Function 0x... 'watch' '...'"
                const auto nameAfter = [&](std::string_view marker) {
                    const std::size_t at = afterType.find(marker);
                    if (at == std::string_view::npos)
                        return std::string();
                    const std::vector<std::string_view> after = quotedIn(afterType.substr(at));
                    return after.empty() ? std::string() : std::string(after.front());
                };
                if (const std::string name = nameAfter(" EnumConstant 0x"); !name.empty())
                    frame.constant = "e:" + name;
                else if (const std::string function = nameAfter(" Function 0x"); !function.empty())
                    nameCallee(frame, function);
                else if (const std::string method = nameAfter(" CXXMethod 0x"); !method.empty())
                    nameCallee(frame, method);
            }
            if (!referenced.empty()) {
                const auto known = constants_.find(resolved(referenced));
                if (known != constants_.end())
                    frame.constant = known->second;
                use(referenced, frame);
            }
            return;
        }
        if (frame.kind == Kind::Member) {
            const std::vector<std::string_view> words = wordsOf(tail);
            for (std::size_t i = 0; i + 1 < words.size(); ++i) {
                if (startsWith(words[i], ".") || startsWith(words[i], "->")) {
                    frame.arrow = startsWith(words[i], "->");
                    frame.method = frame.type == "<bound member function type>";
                    if (frame.method)
                        nameCallee(frame, std::string(words[i].substr(frame.arrow ? 2 : 1)));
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
        uses_.push_back({pointer, Act::Read, place, {}, enclosingFunction(), comparedAbove()});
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
                    uses_[id].act = Act::Write;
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
                    uses_[id].act = !direct ? Act::Write : frame.op == "++" ? Act::Raise : Act::Lower;
                    return;
                }
                if (frame.op == "&") {
                    const bool toConst = i > 0 && stack_[i - 1].kind == Kind::Cast &&
                                         stack_[i - 1].castKind == "NoOp" && startsWith(stack_[i - 1].type, "const ");
                    uses_[id].act = toConst || watched(i) ? Act::Read : Act::Write;
                }
                return;
            case Kind::Binary:
                // A pointer into an array, moved on: `buffer + n`.
                if ((frame.op == "+" || frame.op == "-") && frame.type.find('*') != std::string::npos &&
                    !startsWith(frame.type, "const "))
                    continue;
                if (from == 0 && frame.op == "=") {
                    if (direct) {
                        uses_[id].act = Act::Assign;
                        frame.assignUses.push_back(id);
                    } else {
                        uses_[id].act = Act::Write;
                    }
                }
                return;
            case Kind::CompoundAssign:
                if (from == 0)
                    uses_[id].act = !direct                 ? Act::Write
                                    : frame.op == "+="      ? Act::Raise
                                    : frame.op == "-="      ? Act::Lower
                                                            : Act::Write;
                return;
            case Kind::Call:
            case Kind::InitList:
            case Kind::Return:
            case Kind::CtorInitializer:
                uses_[id].act = Act::Write;
                return;
            case Kind::Var:
                if (startsWith(frame.name, "__range") && i >= 2 && stack_[i - 2].kind == Kind::ForRange) {
                    stack_[i - 2].rangeUses.push_back(id);
                    return;
                }
                uses_[id].act = isReference(frame.type) && !isConstReference(frame.type) ? Act::Write : Act::Read;
                return;
            case Kind::Unevaluated:
                uses_.pop_back();
                return;
            default:
                return;
            }
        }
    }

    // A use at the top of the stack compared (`delay > 0`, `delay == 0`) or
    // tested for truth (`if (delay)`, `!delay`).
    bool comparedAbove() const
    {
        for (std::size_t i = stack_.size(); i-- > 0;) {
            const Frame& frame = stack_[i];
            switch (frame.kind) {
            case Kind::Paren:
            case Kind::PassThrough:
                continue;
            case Kind::Cast:
                if (frame.castKind == "IntegralToBoolean" || frame.castKind == "FloatingToBoolean")
                    return true;
                continue;
            case Kind::Unary:
                return frame.op == "!";
            case Kind::Binary:
                return frame.op == "==" || frame.op == "!=" || frame.op == "<" || frame.op == ">" ||
                       frame.op == "<=" || frame.op == ">=";
            default:
                return false;
            }
        }
        return false;
    }

    // An address taken at stack_[at] and handed to a watch (a call or a
    // constructed type named so): the watch shows the value, it reads it.
    bool watched(std::size_t at) const
    {
        for (std::size_t i = at; i-- > 0;) {
            const Frame& frame = stack_[i];
            if (frame.kind == Kind::Cast || frame.kind == Kind::Paren || frame.kind == Kind::PassThrough)
                continue;
            if (frame.kind != Kind::Call)
                return false;
            std::string name = frame.callee;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return name.find("watch") != std::string::npos;
        }
        return false;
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
    // const and constexpr variables with a constant value, by pointer.
    std::unordered_map<std::string, std::string> constants_;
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

// A function that puts at least this many values back to their starts, and
// writes at most one other value for each this many resets, is a
// whole-state reset.
constexpr std::size_t wholeStateResetSize = 3;
constexpr std::size_t wholeStateResetShare = 4;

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

// Runs each(0) .. each(count - 1), one at a time on each core this process
// may use.
void inParallel(std::size_t count, const std::function<void(std::size_t)>& each)
{
    std::atomic<std::size_t> next{0};
    cpu_set_t cores;
    const unsigned usable = sched_getaffinity(0, sizeof cores, &cores) == 0
                                ? static_cast<unsigned>(CPU_COUNT(&cores))
                                : std::thread::hardware_concurrency();
    const unsigned workers = std::max(1u, std::min<unsigned>(usable, static_cast<unsigned>(count)));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++)
                each(i);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

// The flags each source adds to the common ones, by its path from the root.
using SourceFlags = std::map<std::string, std::vector<std::string>>;

Finding sweep(const fs::path& root, const std::vector<std::string>& flags, const std::vector<Exception>& allowed,
              const SourceFlags& own = {})
{
    const std::vector<std::string> sources = clientSources(root);
    std::vector<UnitFindings> units(sources.size());
    inParallel(sources.size(), [&](std::size_t i) {
        std::vector<std::string> its = flags;
        const auto found = own.find(sources[i]);
        if (found != own.end())
            its.insert(its.end(), found->second.begin(), found->second.end());
        units[i] = readUnit(root, CORVESSA_CLANGXX, its, sources[i]);
    });

    Finding finding;
    std::map<std::string, Declared> declared;
    std::map<std::string, Place> firstRead;
    std::map<std::string, Writes> writes;
    std::set<std::string> compared;
    std::map<std::string, int> otherWritesIn;
    std::map<std::string, std::set<std::string>> bases;
    std::set<std::string> handsThisOn;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const UnitFindings& unit = units[i];
        if (!unit.compiled)
            finding.notAlone.push_back(sources[i] + ":\n" + unit.errors);
        for (const auto& [key, value] : unit.declared) {
            // The start a definition's initializer gives wins over a
            // declaration without one.
            const auto [at, added] = declared.emplace(key, value);
            if (!added && !at->second.startWritten && value.startWritten) {
                at->second.start = value.start;
                at->second.startWritten = true;
            }
        }
        for (const auto& [key, place] : unit.firstRead)
            firstRead.emplace(key, place);
        compared.insert(unit.compared.begin(), unit.compared.end());
        // A function defined in a header is read in every unit that
        // includes it: the most any unit saw.
        for (const auto& [function, count] : unit.otherWritesIn)
            otherWritesIn[function] = std::max(otherWritesIn[function], count);
        for (const auto& [key, its] : unit.writes) {
            Writes& all = writes[key];
            all.other = all.other || its.other;
            all.raised = all.raised || its.raised;
            all.lowered = all.lowered || its.lowered;
            all.testOnly = all.testOnly || its.testOnly;
            all.stores.insert(its.stores.begin(), its.stores.end());
        }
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
    // A whole-state reset: a function that puts many values back to their
    // starts at once and does little else (the world's entry, a disconnect).
    // What it stores lowers no countdown; a store of the start anywhere else
    // does.
    std::map<std::string, std::set<std::string>> resetsIn;
    std::map<std::string, int> othersIn = otherWritesIn;
    for (const auto& [key, its] : writes) {
        const auto value = declared.find(key);
        if (value == declared.end())
            continue;
        for (const auto& [constant, function] : its.stores) {
            if (constant == value->second.start)
                resetsIn[function].insert(key);
            else
                ++othersIn[function];
        }
    }
    const auto wholeStateReset = [&](const std::string& function) {
        const auto found = resetsIn.find(function);
        if (found == resetsIn.end() || found->second.size() < wholeStateResetSize)
            return false;
        const auto others = othersIn.find(function);
        return others == othersIn.end() ||
               static_cast<std::size_t>(others->second) * wholeStateResetShare <= found->second.size();
    };
    std::set<std::string> unwrittenNames;
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& [key, place] : firstRead) {
        const Declared& value = declared.at(key);
        if (!value.type.empty() && registered(value.type))
            continue;
        const auto found = writes.find(key);
        const Writes none;
        const Writes& its = found == writes.end() ? none : found->second;
        std::string why;
        // Stores of a constant other than the start: what they raise it to
        // (a constructor's stores make the start of its record).
        std::vector<long double> raises;
        bool otherStores = false;
        bool raisedOutsideConstructors = false;
        // A value counted down from a start above 0 is raised again by a
        // store of its start (a contact's brightness back to 31 on a report).
        const bool startRaises = its.lowered && value.number && !value.start.empty() && value.start[0] != 'e' &&
                                 std::strtold(value.start.c_str(), nullptr) > 0;
        for (const auto& [constant, function] : its.stores) {
            if (constant == value.start && !startRaises)
                continue;
            if (constant == value.start) {
                otherStores = true;
                continue;
            }
            if (constant.empty() || constant[0] == 'e' || value.start.empty() || value.start[0] == 'e') {
                otherStores = true;
            } else {
                raises.push_back(std::strtold(constant.c_str(), nullptr));
                raisedOutsideConstructors = raisedOutsideConstructors || !startsWith(function, constructorPrefix);
            }
        }
        if (!its.other && !its.raised && !otherStores && raises.empty()) {
            why = its.lowered            ? "only counted down in client/"
                  : !its.stores.empty()  ? "only reset to its starting value in client/"
                  : its.testOnly         ? "written in client/ only by code that only tests reach"
                                         : "written nowhere in client/";
        } else if (value.number && value.start == "0" && compared.count(key) != 0 && !its.other && !its.raised && !its.lowered &&
                   !otherStores && raisedOutsideConstructors && !value.start.empty() && value.start[0] != 'e') {
            // Raised by stores of constants alone, and never counted down:
            // lowered only where a store puts it below the highest raise.
            const long double start = std::strtold(value.start.c_str(), nullptr);
            const long double top = *std::max_element(raises.begin(), raises.end());
            bool lowered = false;
            for (const auto& [constant, function] : its.stores) {
                const long double stored = std::strtold(constant.c_str(), nullptr);
                if (stored < top && (constant != value.start || !wholeStateReset(function)))
                    lowered = true;
            }
            // A flag raised to 1 is a latch, not a count.
            if (top > start + 1 && !lowered) {
                char text[64];
                std::snprintf(text, sizeof text, "%Lg", top);
                why = std::string("raised to ") + text +
                      " in client/ and never lowered again: a countdown that never runs";
            }
        }
        if (why.empty())
            continue;
        unwrittenNames.insert(value.name);
        const bool excused = std::any_of(allowed.begin(), allowed.end(),
                                         [&](const Exception& e) { return value.name == e.name; });
        if (!excused)
            lines.emplace_back(value.name, value.name + " (" + value.place.file + ":" +
                                               std::to_string(value.place.line) + "): read at " + place.file + ":" +
                                               std::to_string(place.line) + ", " + why);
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

// A precompiled header of the given header, made with the flags the
// sources are compiled with, in a folder of its own that goes with it.
class PrecompiledHeader {
public:
    PrecompiledHeader(const std::string& compiler, const std::vector<std::string>& flags, const std::string& header)
    {
        std::string pattern = (fs::temp_directory_path() / "unwritten-values-pch-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            errors_ = "cannot make a folder for the precompiled header";
            return;
        }
        folder_ = pattern;
        path_ = (folder_ / "headers.pch").string();
        std::string command = quotedForShell(compiler) + " -w -fno-color-diagnostics -x c++-header";
        for (const std::string& flag : flags)
            command += " " + quotedForShell(flag);
        command += " " + quotedForShell(header) + " -o " + quotedForShell(path_) + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            errors_ = "cannot start " + compiler;
            return;
        }
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            errors_.append(buffer, read);
        const int status = pclose(pipe);
        made_ = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ~PrecompiledHeader()
    {
        std::error_code ignored;
        if (!folder_.empty())
            fs::remove_all(folder_, ignored);
    }
    PrecompiledHeader(const PrecompiledHeader&) = delete;
    PrecompiledHeader& operator=(const PrecompiledHeader&) = delete;

    bool made() const { return made_; }
    const std::string& errors() const { return errors_; }
    // What a compile that reads it adds to its flags.
    std::vector<std::string> flags() const { return {"-Xclang", "-include-pch", "-Xclang", path_}; }

private:
    fs::path folder_;
    std::string path_;
    std::string errors_;
    bool made_ = false;
};

// The standard and SFML headers a source reads, most of its compile time,
// come from precompiled headers, without hiding one the source forgets: a
// source is compiled with a precompiled header of only headers its own
// includes reach anyway. The headers on offer are ranked by the number of
// sources that reach each; a source takes the longest run of the ranking, from
// its top, that it reaches whole, and each length some source takes is
// precompiled once. What a source reaches: its own includes and those of the
// project's headers it includes, followed through the text, and the files that
// each standard or SFML header so named enters when the preprocessor reads it
// alone. A source that uses a header it does not reach reads no such header
// from elsewhere, and fails to compile as it would alone.
class ReachedHeaders {
public:
    ReachedHeaders(const fs::path& root, const std::string& compiler, const std::vector<std::string>& flags,
                   const std::vector<std::string>& offered)
    {
        for (const std::string& flag : flags) {
            if (startsWith(flag, "-I") && startsWith(flag.substr(2), root.string()))
                projectFolders_.push_back(flag.substr(2));
        }
        const std::vector<std::string> sources = clientSources(root);
        // The standard and SFML headers each source names, through the
        // project's headers it includes.
        std::vector<std::set<std::string>> named(sources.size());
        std::set<std::string> allNamed;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            named[i] = outsideIncludes(root / sources[i]);
            allNamed.insert(named[i].begin(), named[i].end());
        }
        for (const std::string& header : offered)
            allNamed.insert("<" + header + ">");
        // The files each enters.
        const std::vector<std::string> names(allNamed.begin(), allNamed.end());
        std::vector<std::vector<std::string>> entered(names.size());
        inParallel(names.size(), [&](std::size_t i) { entered[i] = filesEntered(compiler, flags, names[i]); });
        std::map<std::string, const std::vector<std::string>*> enteredBy;
        for (std::size_t i = 0; i < names.size(); ++i)
            enteredBy[names[i]] = &entered[i];
        // The offered headers each source reaches, by the file each is.
        std::vector<std::set<std::string>> reached(sources.size());
        std::map<std::string, int> reachedBy;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            std::set<std::string> files;
            for (const std::string& name : named[i])
                files.insert(enteredBy[name]->begin(), enteredBy[name]->end());
            for (const std::string& header : offered) {
                const std::vector<std::string>& own = *enteredBy["<" + header + ">"];
                if (!own.empty() && files.count(own.front()) != 0 && reached[i].insert(header).second)
                    ++reachedBy[header];
            }
        }
        std::vector<std::string> ranked = offered;
        std::stable_sort(ranked.begin(), ranked.end(),
                         [&](const std::string& a, const std::string& b) { return reachedBy[a] > reachedBy[b]; });
        std::map<std::size_t, std::vector<std::string>> takers;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            std::size_t length = 0;
            while (length < ranked.size() && reached[i].count(ranked[length]) != 0)
                ++length;
            if (length > 0)
                takers[length].push_back(sources[i]);
        }
        // One precompiled header for each length taken.
        std::string pattern = (fs::temp_directory_path() / "unwritten-values-headers-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            errors_ = "cannot make a folder for the precompiled headers";
            return;
        }
        folder_ = pattern;
        std::vector<std::size_t> lengths;
        for (const auto& [length, sourcesTaking] : takers) {
            std::ofstream header(folder_ / ("headers-" + std::to_string(length) + ".h"));
            for (std::size_t k = 0; k < length; ++k)
                header << "#include <" << ranked[k] << ">\n";
            lengths.push_back(length);
        }
        precompiled_.resize(lengths.size());
        inParallel(lengths.size(), [&](std::size_t i) {
            precompiled_[i] = std::make_unique<PrecompiledHeader>(
                compiler, flags, (folder_ / ("headers-" + std::to_string(lengths[i]) + ".h")).string());
        });
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            if (!precompiled_[i]->made()) {
                errors_ += "the precompiled header of the first " + std::to_string(lengths[i]) + " of";
                for (const std::string& header : ranked)
                    errors_ += " <" + header + ">";
                errors_ += ":\n" + precompiled_[i]->errors();
                continue;
            }
            for (const std::string& source : takers[lengths[i]])
                flags_[source] = precompiled_[i]->flags();
        }
    }
    ~ReachedHeaders()
    {
        precompiled_.clear();
        std::error_code ignored;
        if (!folder_.empty())
            fs::remove_all(folder_, ignored);
    }
    ReachedHeaders(const ReachedHeaders&) = delete;
    ReachedHeaders& operator=(const ReachedHeaders&) = delete;

    const std::string& errors() const { return errors_; }
    // What each source adds to its flags: the precompiled header it reads.
    const SourceFlags& flags() const { return flags_; }

private:
    // The headers a file of the project names, and the project's headers it
    // includes, named in turn: each "<name>" or "\"name\"" that is not a file
    // of the project.
    std::set<std::string> outsideIncludes(const fs::path& source)
    {
        std::set<std::string> outside;
        std::vector<fs::path> open = {source};
        std::set<fs::path> seen;
        while (!open.empty()) {
            const fs::path file = open.back();
            open.pop_back();
            if (!seen.insert(file).second)
                continue;
            const auto found = includes_.find(file);
            const std::vector<std::pair<char, std::string>>& its =
                found != includes_.end() ? found->second : (includes_[file] = includesOf(file));
            for (const auto& [quote, name] : its) {
                const fs::path local = quote == '"' ? projectFile(file.parent_path(), name) : fs::path();
                const fs::path project = local.empty() ? projectFile({}, name) : local;
                if (!project.empty())
                    open.push_back(project);
                else
                    outside.insert(quote == '"' ? "\"" + name + "\"" : "<" + name + ">");
            }
        }
        return outside;
    }
    // The file of the project that `name` names, from the including file's
    // folder (when given) or a project include folder; empty when none.
    fs::path projectFile(const fs::path& folder, const std::string& name) const
    {
        std::error_code error;
        if (!folder.empty()) {
            const fs::path candidate = (folder / name).lexically_normal();
            return fs::is_regular_file(candidate, error) ? candidate : fs::path();
        }
        for (const std::string& base : projectFolders_) {
            const fs::path candidate = (fs::path(base) / name).lexically_normal();
            if (fs::is_regular_file(candidate, error))
                return candidate;
        }
        return {};
    }
    static std::vector<std::pair<char, std::string>> includesOf(const fs::path& file)
    {
        std::vector<std::pair<char, std::string>> found;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            std::size_t at = line.find_first_not_of(" \t");
            if (at == std::string::npos || line[at] != '#')
                continue;
            at = line.find_first_not_of(" \t", at + 1);
            if (at == std::string::npos || line.compare(at, 7, "include") != 0)
                continue;
            at = line.find_first_not_of(" \t", at + 7);
            if (at == std::string::npos || (line[at] != '<' && line[at] != '"'))
                continue;
            const std::size_t end = line.find(line[at] == '<' ? '>' : '"', at + 1);
            if (end != std::string::npos)
                found.emplace_back(line[at], line.substr(at + 1, end - at - 1));
        }
        return found;
    }
    // The files the preprocessor enters for `#include name` alone, the
    // header itself first.
    static std::vector<std::string> filesEntered(const std::string& compiler, const std::vector<std::string>& flags,
                                                 const std::string& name)
    {
        std::string command = "printf '%s\\n' " + quotedForShell("#include " + name) + " | " +
                              quotedForShell(compiler) + " -w -M -x c++";
        for (const std::string& flag : flags)
            command += " " + quotedForShell(flag);
        command += " - 2>/dev/null";
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                text.append(buffer, read);
            pclose(pipe);
        }
        std::vector<std::string> files;
        std::istringstream words(text);
        std::string word;
        words >> word; // the target
        while (words >> word) {
            if (word != "\\")
                files.push_back(fs::path(word).lexically_normal().string());
        }
        return files;
    }

    std::vector<std::string> projectFolders_;
    std::map<fs::path, std::vector<std::pair<char, std::string>>> includes_;
    fs::path folder_;
    std::vector<std::unique_ptr<PrecompiledHeader>> precompiled_;
    SourceFlags flags_;
    std::string errors_;
};

// The headers of the sweep's header file, one "#include <name>" a line.
std::vector<std::string> offeredHeaders()
{
    std::vector<std::string> headers;
    std::ifstream in(CORVESSA_SWEEP_HEADERS);
    for (std::string line; std::getline(in, line);) {
        const std::size_t open = line.find('<');
        const std::size_t close = line.rfind('>');
        if (open != std::string::npos && close != std::string::npos && close > open)
            headers.push_back(line.substr(open + 1, close - open - 1));
    }
    return headers;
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
    const std::vector<std::string> flags = clientFlags();
    const std::vector<std::string> offered = offeredHeaders();
    ASSERT_FALSE(offered.empty()) << CORVESSA_SWEEP_HEADERS;
    const ReachedHeaders headers(CORVESSA_SOURCE_DIR, CORVESSA_CLANGXX, flags, offered);
    ASSERT_TRUE(headers.errors().empty()) << headers.errors();
    const Finding finding = sweep(CORVESSA_SOURCE_DIR, flags, exceptions(), headers.flags());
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
        {"value = box.other; look(value);", "value"},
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

TEST_F(UnwrittenValueScan, NamesAResetOnlyValueATestOnlyWriteAWatchedValueAndACountdownNeverLowered)
{
    write("client/state.h", "#pragma once\n"
                            "struct Ship {\n"
                            "    int level = 0;\n"
                            "    int hit_timer = 0;\n"
                            "    int shield = 0;\n"
                            "};\n"
                            "inline Ship own;\n"
                            "inline int player_level = 0;\n"
                            "inline int player_tier = -1;\n"
                            "inline int score = 0;\n"
                            "inline int kept = 0;\n"
                            "inline int attack_delay = 0;\n"
                            "inline int quick_delay = 0;\n"
                            "inline float fade = 0.0f;\n"
                            "inline int wait_frames = 0;\n"
                            "inline bool ready = false;\n"
                            "enum class Mode { Idle, Menu };\n"
                            "inline Mode mode = Mode::Idle;\n"
                            "constexpr int cooldown = 20;\n"
                            "using Hook = void (*)(const char*);\n"
                            "inline Hook print_hook = nullptr;\n"
                            "void watch(int* shown);\n"
                            "void keep(int* kept);\n"
                            "void look(int seen);\n");
    write("client/world.cpp", "#include \"client/state.h\"\n"
                              // The world's entry puts everything back: resets, no writer.
                              "void enter_world()\n"
                              "{\n"
                              "    player_level = 0;\n"
                              "    own.level = 0;\n"
                              "    player_tier = -1;\n"
                              "    attack_delay = quick_delay = wait_frames = 0;\n"
                              "    fade = 0;\n"
                              "    mode = Mode::Idle;\n"
                              "}\n"
                              // Seams and resets only tests call write nothing the client runs.
                              "void set_tier_for_testing(int tier) { player_tier = tier; }\n"
                              "void setPrintHookForTesting(Hook hook) { print_hook = hook; }\n"
                              "void reset_world_values_for_testing() { attack_delay = 0; own.hit_timer = 0; }\n"
                              // A watch shows the score; a keeper writes through its pointer.
                              "void show() { watch(&score); keep(&kept); }\n"
                              // Started: the attack delay and the hit marker are never counted down.
                              "void click()\n"
                              "{\n"
                              "    attack_delay = cooldown;\n"
                              "    quick_delay = 20;\n"
                              "    wait_frames = 10;\n"
                              "    fade = 1.5f;\n"
                              "    ready = true;\n"
                              "    own.hit_timer = 32;\n"
                              "    mode = Mode::Menu;\n"
                              "}\n"
                              "void tick()\n"
                              "{\n"
                              "    if (quick_delay > 0)\n"
                              "        --quick_delay;\n"
                              "    if (wait_frames == 3)\n"
                              "        wait_frames = 0;\n"
                              "    fade -= 0.1f;\n"
                              "}\n"
                              "void draw()\n"
                              "{\n"
                              "    look(player_level + own.level + player_tier + score + kept + quick_delay +\n"
                              "         wait_frames + static_cast<int>(fade) + ready + (mode == Mode::Menu));\n"
                              "    if (attack_delay == 0 && own.hit_timer > 0 && quick_delay && wait_frames && fade)\n"
                              "        look(1);\n"
                              "    if (print_hook)\n"
                              "        print_hook(\"tip\");\n"
                              "}\n");
    const Finding finding = scan();
    EXPECT_TRUE(finding.notAlone.empty()) << joined(finding.notAlone);
    EXPECT_EQ(finding.unwritten,
              (std::vector<std::string>{
                  "Ship::hit_timer (client/state.h:4): read at client/world.cpp:37, raised to 32 in client/ and "
                  "never lowered again: a countdown that never runs",
                  "Ship::level (client/state.h:3): read at client/world.cpp:35, only reset to its starting value in "
                  "client/",
                  "attack_delay (client/state.h:12): read at client/world.cpp:37, raised to 20 in client/ and never "
                  "lowered again: a countdown that never runs",
                  "player_level (client/state.h:8): read at client/world.cpp:35, only reset to its starting value in "
                  "client/",
                  "player_tier (client/state.h:9): read at client/world.cpp:35, only reset to its starting value in "
                  "client/",
                  "print_hook (client/state.h:21): read at client/world.cpp:39, written in client/ only by code that "
                  "only tests reach",
                  "score (client/state.h:10): read at client/world.cpp:14, written nowhere in client/"}))
        << joined(finding.unwritten);
}

TEST_F(UnwrittenValueScan, ABraceInitializationWritesARecordItsClassDeclaresAfterTheFunctionsThatUseIt)
{
    write("client/table.h", "#pragma once\n"
                            "class Table {\n"
                            "public:\n"
                            "    void put(int v) { slot = Slot{v}; }\n"
                            "    int get() const { return slot.value; }\n"
                            "private:\n"
                            "    struct Slot {\n"
                            "        int value = 0;\n"
                            "    };\n"
                            "    Slot slot;\n"
                            "};\n"
                            "inline Table table;\n");
    write("client/use.cpp", "#include \"client/table.h\"\n"
                            "int use()\n"
                            "{\n"
                            "    table.put(3);\n"
                            "    return table.get();\n"
                            "}\n");
    EXPECT_EQ(named(), std::vector<std::string>{}) << joined(scan().unwritten);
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

TEST_F(UnwrittenValueScan, NamesASourceThatForgetsAStandardOrSfmlHeaderThatIsPrecompiled)
{
    write("client/text.h", "#pragma once\n#include <string>\n");
    write("client/list.cpp", "#include \"client/text.h\"\n"
                             "#include <vector>\n"
                             "std::vector<std::string> names;\n");
    // A vector, and nothing of its own that brings <vector> in.
    write("client/forgot.cpp", "#include \"client/text.h\"\n"
                               "std::vector<std::string> others;\n");
    // An event, with only the window, which declares it without defining it.
    write("client/events.cpp", "#include <SFML/Window/Window.hpp>\n"
                               "bool closed(sf::Window& window)\n"
                               "{\n"
                               "    sf::Event event;\n"
                               "    return window.pollEvent(event) && event.type == sf::Event::Closed;\n"
                               "}\n");
    write("client/drawn.cpp", "#include <SFML/Window/Event.hpp>\n"
                              "#include <string>\n"
                              "#include <vector>\n"
                              "bool closed(const sf::Event& event) { return event.type == sf::Event::Closed; }\n");
    const std::vector<std::string> flags = {"-std=c++20", "-I" + root.string()};
    const ReachedHeaders headers(root, CORVESSA_CLANGXX, flags, {"SFML/Window/Event.hpp", "vector", "string"});
    ASSERT_TRUE(headers.errors().empty()) << headers.errors();
    const Finding finding = sweep(root, flags, {}, headers.flags());
    std::vector<std::string> failed;
    for (const std::string& failure : finding.notAlone)
        failed.push_back(failure.substr(0, failure.find(':')));
    EXPECT_EQ(failed, (std::vector<std::string>{"client/events.cpp", "client/forgot.cpp"})) << joined(finding.notAlone);
    // Each source still reads what it reaches from a precompiled header: all
    // reach <string>, the most reached, and so take one.
    for (const char* source : {"client/drawn.cpp", "client/events.cpp", "client/forgot.cpp", "client/list.cpp"})
        EXPECT_EQ(headers.flags().count(source), 1u) << source;
    EXPECT_NE(headers.flags().at("client/drawn.cpp"), headers.flags().at("client/forgot.cpp"));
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
