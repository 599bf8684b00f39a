/*
 * Follows one value of a chosen type and turns it into text. A watch() overload stores a pointer
 * to the subject with its type tag and, for plain values, seeds the last known value; prepare()
 * then compares the subject with that value and leaves the result in changed_. setValue() writes
 * the last value directly, and valueText() makes the text, through a printf-style format if one
 * fits the type. The subject is borrowed: it must stay alive until reset() or another watch() lets
 * go of it.
 */
#include "client/gui/feature/gui_feature_watchable.h"

#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui_enums.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "trellum/conversion.h"
#include "trellum/format.h"

#include <cmath>
#include <cstring>

namespace CVAClient {
namespace {

// The class of argument a format's conversion receives; it decides which conversion letters
// checkedFormat accepts.
enum class Kind { None, Integer, Floating, Text };

Kind kindOf(const Watch& type)
{
    switch (type) {
    case Watch::Bool:
    case Watch::Char:
    case Watch::Int:
    case Watch::Long:
    case Watch::LongLong:
    case Watch::Short:
    case Watch::UnsignedInt:
    case Watch::UnsignedLong:
    case Watch::UnsignedLongLong:
    case Watch::UnsignedShort:
    case Watch::Pointer:
    case Watch::Widget: return Kind::Integer;
    case Watch::Double:
    case Watch::Float:
    case Watch::LongDouble: return Kind::Floating;
    // A colour, a ranging and a readable count as text because valueText first makes a string of
    // them, which a format can take only through %s.
    case Watch::Color:
    case Watch::Ranging:
    case Watch::Readable:
    case Watch::String: return Kind::Text;
    default: return Kind::None;
    }
}

// The length modifier of the argument valueText passes for the kind.
const char* lengthOf(const Watch& type)
{
    // Each answer must match the cast in valueText's format switch, so the two change together.
    // Bool, char and short are passed as int and float as double, which need no modifier.
    // Addresses are cast to unsigned long long, hence ll whatever the width of a pointer.
    switch (type) {
    case Watch::Long:
    case Watch::UnsignedLong: return "l";
    case Watch::LongLong:
    case Watch::UnsignedLongLong:
    case Watch::Pointer:
    case Watch::Widget: return "ll";
    case Watch::LongDouble: return "L";
    default: return "";
    }
}

} // namespace

GuiFeatureWatchable::GuiFeatureWatchable(GuiWidget* owner) : GuiFeature(owner), type_(Watch::None) { reset(); }

GuiFeatureWatchable::~GuiFeatureWatchable()
{
    subject_ = nullptr;
    format_.clear();
    lastString_.clear();
    owner_ = nullptr;
}

// Forgets the subject, the last values and the format, and stops the polling until the next
// start(). The enabled flag is left as it was.
void GuiFeatureWatchable::reset()
{
    active_ = false;
    subject_ = nullptr;
    lastSigned_ = 0;
    lastUnsigned_ = 0;
    lastFloating_ = 0.0L;
    lastColour_ = sf::Color::Transparent;
    lastRanging_.fill(0.0L);
    lastAddress_ = 0;
    lastString_.clear();
    format_.clear();
    type_ = Watch::None;
    changed_ = false;
}

// --- Choosing the subject --------------------------------------------------------------------

template <typename T>
void GuiFeatureWatchable::start(T* subject, const Watch& type)
{
    // The reset comes first because it would wipe what follows. It also clears format_, so a
    // format has to be set after watch(), not before.
    reset();
    active_ = true;
    enabled_ = true;
    // The pointer loses its type here and prepare() casts it back by type_ alone, so the tag must
    // name exactly the type T of the subject.
    subject_ = const_cast<void*>(static_cast<const void*>(subject));
    type_ = type;
}

// Seeding the last value keeps the first poll from reporting a change unless the subject has moved
// since this call. A null subject is allowed: the value starts at zero or its like, and setValue()
// can then feed it. The overloads for the other plain values work the same way.
void GuiFeatureWatchable::watch(bool* subject)
{
    start(subject, Watch::Bool);
    lastUnsigned_ = subject != nullptr && *subject ? 1 : 0;
}

void GuiFeatureWatchable::watch(char* subject)
{
    start(subject, Watch::Char);
    lastSigned_ = subject != nullptr ? *subject : 0;
}

void GuiFeatureWatchable::watch(sf::Color* subject)
{
    start(subject, Watch::Color);
    lastColour_ = subject != nullptr ? *subject : sf::Color::Transparent;
}

void GuiFeatureWatchable::watch(double* subject)
{
    start(subject, Watch::Double);
    lastFloating_ = subject != nullptr ? *subject : 0.0;
}

void GuiFeatureWatchable::watch(float* subject)
{
    start(subject, Watch::Float);
    lastFloating_ = subject != nullptr ? *subject : 0.0f;
}

void GuiFeatureWatchable::watch(int* subject)
{
    start(subject, Watch::Int);
    lastSigned_ = subject != nullptr ? *subject : 0;
}

void GuiFeatureWatchable::watch(long* subject)
{
    start(subject, Watch::Long);
    lastSigned_ = subject != nullptr ? *subject : 0;
}

void GuiFeatureWatchable::watch(long double* subject)
{
    start(subject, Watch::LongDouble);
    lastFloating_ = subject != nullptr ? *subject : 0.0L;
}

void GuiFeatureWatchable::watch(long long* subject)
{
    start(subject, Watch::LongLong);
    lastSigned_ = subject != nullptr ? *subject : 0;
}

// Nothing is seeded for a ranging or a readable: the last values stay at zero and empty, so the
// first poll reports a change unless the subject's value is zero or its text empty.
void GuiFeatureWatchable::watch(GuiFeatureRanging* subject) { start(subject, Watch::Ranging); }
void GuiFeatureWatchable::watch(GuiFeatureReadable* subject) { start(subject, Watch::Readable); }

void GuiFeatureWatchable::watch(short* subject)
{
    start(subject, Watch::Short);
    lastSigned_ = subject != nullptr ? *subject : 0;
}

void GuiFeatureWatchable::watch(std::string* subject)
{
    start(subject, Watch::String);
    if (subject != nullptr)
        lastString_ = *subject;
}

void GuiFeatureWatchable::watch(unsigned int* subject)
{
    start(subject, Watch::UnsignedInt);
    lastUnsigned_ = subject != nullptr ? *subject : 0;
}

void GuiFeatureWatchable::watch(unsigned long* subject)
{
    start(subject, Watch::UnsignedLong);
    lastUnsigned_ = subject != nullptr ? *subject : 0;
}

void GuiFeatureWatchable::watch(unsigned long long* subject)
{
    start(subject, Watch::UnsignedLongLong);
    lastUnsigned_ = subject != nullptr ? *subject : 0;
}

void GuiFeatureWatchable::watch(unsigned short* subject)
{
    start(subject, Watch::UnsignedShort);
    lastUnsigned_ = subject != nullptr ? *subject : 0;
}

// The address is not stored until the first poll, so valueText() gives 0 before that.
void GuiFeatureWatchable::watch(GuiWidget* subject) { start(subject, Watch::Widget); }

// --- Feeding values --------------------------------------------------------------------------

void GuiFeatureWatchable::setValue(const bool& value) { lastUnsigned_ = value ? 1 : 0, changed_ = true; }
// The overloads write by the type of the argument and do not look at type_. The argument must
// therefore land in the field valueText() reads for the watched type: an int fed to an UnsignedInt
// watch goes to lastSigned_, while the text comes from lastUnsigned_.
void GuiFeatureWatchable::setValue(const char& value) { lastSigned_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const sf::Color& value) { lastColour_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const double& value) { lastFloating_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const float& value) { lastFloating_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const int& value) { lastSigned_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const long& value) { lastSigned_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const long double& value) { lastFloating_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const long long& value) { lastSigned_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const short& value) { lastSigned_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const std::string& value) { lastString_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const unsigned int& value) { lastUnsigned_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const unsigned long& value) { lastUnsigned_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const unsigned long long& value) { lastUnsigned_ = value, changed_ = true; }
void GuiFeatureWatchable::setValue(const unsigned short& value) { lastUnsigned_ = value, changed_ = true; }

// --- The poll --------------------------------------------------------------------------------

namespace {

// Compares in the stored type, so a narrow value is widened before the test. With 5 stored, a
// subject of 7 stores 7 and returns true; the next poll finds 7 again and returns false.
template <typename Last, typename Now>
bool takeOver(Last& last, const Now& now)
{
    if (static_cast<Last>(now) == last)
        return false;
    last = static_cast<Last>(now);
    return true;
}

template <typename T>
bool takeOverFloating(long double& last, const T& now)
{
    if (static_cast<long double>(now) == last)
        return false; // NaN never equals, so it always counts as a change
    last = now;
    return true;
}

} // namespace

// Polls the subject once. While the owner is disabled or hidden nothing is read and changed_ keeps
// its state; a change made meanwhile is found at the first poll after the owner is back, as the
// comparison is with the last value taken.
void GuiFeatureWatchable::prepare(const float&)
{
    if (!active_ || owner_ == nullptr || !owner_->isEnabled() || !owner_->isVisible())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Prepare);
    // A null subject must not reach the casts below. Returning here also leaves changed_ alone, so
    // a value fed through setValue() stays marked as changed.
    if (subject_ == nullptr && type_ != Watch::None)
        return;
    // The flag tells of the latest poll only: a second poll of an unchanged subject clears it, so
    // a reader has to look between two polls.
    switch (type_) {
    case Watch::Bool: changed_ = takeOver(lastUnsigned_, *static_cast<bool*>(subject_) ? 1u : 0u); break;
    case Watch::Char: changed_ = takeOver(lastSigned_, *static_cast<char*>(subject_)); break;
    case Watch::Short: changed_ = takeOver(lastSigned_, *static_cast<short*>(subject_)); break;
    case Watch::Int: changed_ = takeOver(lastSigned_, *static_cast<int*>(subject_)); break;
    case Watch::Long: changed_ = takeOver(lastSigned_, *static_cast<long*>(subject_)); break;
    case Watch::LongLong: changed_ = takeOver(lastSigned_, *static_cast<long long*>(subject_)); break;
    case Watch::UnsignedShort: changed_ = takeOver(lastUnsigned_, *static_cast<unsigned short*>(subject_)); break;
    case Watch::UnsignedInt: changed_ = takeOver(lastUnsigned_, *static_cast<unsigned int*>(subject_)); break;
    case Watch::UnsignedLong: changed_ = takeOver(lastUnsigned_, *static_cast<unsigned long*>(subject_)); break;
    case Watch::UnsignedLongLong:
        changed_ = takeOver(lastUnsigned_, *static_cast<unsigned long long*>(subject_));
        break;
    case Watch::Float: changed_ = takeOverFloating(lastFloating_, *static_cast<float*>(subject_)); break;
    case Watch::Double: changed_ = takeOverFloating(lastFloating_, *static_cast<double*>(subject_)); break;
    case Watch::LongDouble: changed_ = takeOverFloating(lastFloating_, *static_cast<long double*>(subject_)); break;
    case Watch::Color: changed_ = takeOver(lastColour_, *static_cast<sf::Color*>(subject_)); break;
    case Watch::String: changed_ = takeOver(lastString_, *static_cast<std::string*>(subject_)); break;
    case Watch::Readable:
        changed_ = takeOver(lastString_, static_cast<GuiFeatureReadable*>(subject_)->getText());
        break;
    case Watch::Ranging: {
        // Each number type has its own slot, type n at index n - 1, so type 3 uses index 2. After
        // a switch of type the value is compared with the last one seen for that type. The range
        // check keeps the index inside the array.
        const auto* ranging = static_cast<GuiFeatureRanging*>(subject_);
        const auto number = static_cast<std::int32_t>(ranging->getNumberType());
        if (number < 1 || number > static_cast<std::int32_t>(lastRanging_.size()))
            break; // Number None: nothing changes
        changed_ = takeOverFloating(lastRanging_[static_cast<std::size_t>(number - 1)], ranging->valueAsLongDouble());
        break;
    }
    // The pointer itself is the value, and it stays fixed after start(). The first poll therefore
    // stores the address and reports a change, and later polls report none.
    case Watch::Pointer:
    case Watch::Widget: changed_ = takeOver(lastAddress_, reinterpret_cast<std::uintptr_t>(subject_)); break;
    default: changed_ = false; break;
    }
}

// --- Texts -----------------------------------------------------------------------------------

std::string GuiFeatureWatchable::checkedFormat(const std::string& format, const Watch& type)
{
    // Rewrites a format so that it takes exactly the argument valueText passes, or returns an
    // empty string if it cannot. At most one conversion is allowed, since one argument is passed;
    // a format without any is kept as plain text. For an Int, "%5.1lld%%" becomes "%5.1d%%"; for a
    // Long, "%d" becomes "%ld".
    const Kind kind = kindOf(type);
    if (kind == Kind::None)
        return {};
    std::string result;
    bool found = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        result += format[i];
        if (format[i] != '%')
            continue;
        // An escaped percent takes no argument, so it does not count as the conversion. Both signs
        // are kept because the formatting call turns them into one.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            result += '%';
            ++i;
            continue;
        }
        if (found)
            return {}; // a second conversion
        found = true;
        // From here j runs over flags, width and precision, which are copied as they are. A * is
        // not among them, so it ends up as the conversion letter below and the format is refused;
        // it would have asked for a second argument.
        std::size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0", format[j]) != nullptr)
            ++j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                ++j;
        }
        result += format.substr(i + 1, j - i - 1);
        // The length modifiers given in the format are skipped, and the one that belongs to the
        // watched type is put in below.
        while (j < format.size() && std::strchr("hlLqjzt", format[j]) != nullptr)
            ++j;
        // The format ended before its conversion letter.
        if (j >= format.size())
            return {};
        const char letter = format[j];
        bool fits = false;
        switch (kind) {
        case Kind::Integer:
            // Letters outside these lists, such as n and p, are refused. %c is for Char alone: the
            // character A gives "A" with %c and "65" with %d.
            fits = std::strchr("diuxXo", letter) != nullptr || (letter == 'c' && type == Watch::Char);
            break;
        case Kind::Floating: fits = std::strchr("fFeEgGaA", letter) != nullptr; break;
        case Kind::Text: fits = letter == 's'; break;
        default: break;
        }
        if (!fits)
            return {};
        if (letter != 'c' && letter != 's')
            result += lengthOf(type);
        result += letter;
        // The loop's own increment then steps past the conversion letter.
        i = j;
    }
    return result;
}

// Tries the format first and falls back to the plain text of the type. It does not poll: numbers,
// colours and strings show the last value taken or fed.
std::string GuiFeatureWatchable::valueText() const
{
    // The text of the text kinds, also what a format's %s receives.
    std::string text;
    switch (type_) {
    case Watch::Color:
        // Alpha is shown as a fraction of 255: red at alpha 128 gives "rgba(255,0,0,0.50)".
        text = Trellum::format("rgba(%d,%d,%d,%0.2f)", lastColour_.r, lastColour_.g, lastColour_.b,
                               lastColour_.a / 255.0);
        break;
    case Watch::Ranging:
        // A ranging or a readable is asked for its text now, so the text can be newer than the
        // last poll. Its stored last value serves only to detect changes.
        if (subject_ != nullptr)
            text = static_cast<GuiFeatureRanging*>(subject_)->valueText();
        break;
    case Watch::Readable:
        if (subject_ != nullptr)
            text = static_cast<GuiFeatureReadable*>(subject_)->getText();
        break;
    case Watch::String: text = lastString_; break;
    default: break;
    }
    // The check runs at each call, against the current type. An empty result, from no format or
    // one that does not fit, leads to the plain text below: "%s" on an Int shows just the number.
    const std::string format = format_.empty() ? std::string() : checkedFormat(format_, type_);
    if (!format.empty()) {
        const char* f = format.c_str();
        // A variadic call does not convert its argument to what the format expects, so each cast
        // has to agree with lengthOf(). A Bool comes out as 1 or 0 here, not as a word.
        switch (type_) {
        case Watch::Bool:
        case Watch::UnsignedShort: return Trellum::format(f, static_cast<int>(lastUnsigned_));
        case Watch::Char:
        case Watch::Short:
        case Watch::Int: return Trellum::format(f, static_cast<int>(lastSigned_));
        case Watch::UnsignedInt: return Trellum::format(f, static_cast<unsigned int>(lastUnsigned_));
        case Watch::Long: return Trellum::format(f, static_cast<long>(lastSigned_));
        case Watch::UnsignedLong: return Trellum::format(f, static_cast<unsigned long>(lastUnsigned_));
        case Watch::LongLong: return Trellum::format(f, static_cast<long long>(lastSigned_));
        case Watch::UnsignedLongLong: return Trellum::format(f, static_cast<unsigned long long>(lastUnsigned_));
        case Watch::Pointer:
        case Watch::Widget: return Trellum::format(f, static_cast<unsigned long long>(lastAddress_));
        case Watch::Float:
        case Watch::Double: return Trellum::format(f, static_cast<double>(lastFloating_));
        case Watch::LongDouble: return Trellum::format(f, lastFloating_);
        // Only the text kinds get here, since checkedFormat returns nothing for None, so the %s it
        // let through meets a C string.
        default: return Trellum::format(f, text.c_str());
        }
    }
    switch (type_) {
    case Watch::Bool: return lastUnsigned_ != 0 ? "true" : "false";
    case Watch::Char: return std::string(1, static_cast<char>(lastSigned_));
    // Narrowing back to the subject's own type undoes the widening of the poll, so a float is
    // turned into text as a float.
    case Watch::Float: return Trellum::toString(static_cast<float>(lastFloating_));
    case Watch::Double: return Trellum::toString(static_cast<double>(lastFloating_));
    case Watch::LongDouble: return Trellum::toString(lastFloating_);
    case Watch::Short:
    case Watch::Int:
    case Watch::Long:
    case Watch::LongLong: return std::to_string(lastSigned_);
    case Watch::UnsignedShort:
    case Watch::UnsignedInt:
    case Watch::UnsignedLong:
    case Watch::UnsignedLongLong: return std::to_string(lastUnsigned_);
    case Watch::Pointer:
    case Watch::Widget: return std::to_string(static_cast<unsigned long long>(lastAddress_));
    // The text kinds give the string made above; a watch of type None gives an empty one.
    default: return text;
    }
}

} // namespace CVAClient
