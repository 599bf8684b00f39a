#pragma once
// Ties a widget to one variable of the program: it keeps the variable's
// address and a copy of its last value, compares the two in every Prepare
// phase and raises a changed flag, and renders the value as text, optionally
// through a printf-style format. The feature never owns its subjects: a
// subject must outlive its watch. Choosing a subject starts from a full
// reset, so a format is set after the subject.
//
// Long and UnsignedLong watch long and unsigned long and keep the last
// value at that width (64 bits here), so no change in the high bits is
// missed.
//
// A format is accepted only with exactly one conversion (besides "%%"), no
// "%n" and no "*", whose letter fits the kind: d i u x X o for the integer
// kinds and addresses (c also for Char), f F e E g G a A for the floating
// kinds, s for the texts. Its length modifier is set to the width actually
// passed. Any other format gives the default text.

#include "client/gui/feature/gui_feature.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace CVAClient {

class GuiFeatureRanging;
class GuiFeatureReadable;
enum class Watch : std::int32_t;

class GuiFeatureWatchable : public GuiFeature {
public:
    // A null owner is allowed (the Watcher's pending watches).
    explicit GuiFeatureWatchable(GuiWidget* owner);
    ~GuiFeatureWatchable();

    // Inactive, no subject, every last value zero, format empty, type None.
    void reset();

    void watch(bool* subject);
    void watch(char* subject);
    void watch(sf::Color* subject);
    void watch(double* subject);
    void watch(float* subject);
    void watch(int* subject);
    void watch(long* subject);
    void watch(long double* subject);
    void watch(long long* subject);
    void watch(GuiFeatureRanging* subject);
    void watch(GuiFeatureReadable* subject);
    void watch(short* subject);
    void watch(std::string* subject);
    void watch(unsigned int* subject);
    void watch(unsigned long* subject);
    void watch(unsigned long long* subject);
    void watch(unsigned short* subject);
    void watch(GuiWidget* subject);

    // The poll: takes over a new value and sets the changed flag, clears it
    // when the value is the same. Nothing while inactive, without owner or
    // with the owner or an ancestor disabled or hidden.
    void prepare(const float& elapsed = 0.0f);
    std::string valueText() const;

    void setFormat(const std::string& format) { format_ = format; }
    std::string getFormat() const { return format_; }
    bool isActive() const { return active_; }
    bool isChanged() const { return changed_; }
    Watch getType() const { return type_; }
    const void* getSubject() const { return subject_; }
    std::string getLastString() const { return lastString_; }
    sf::Color getLastColor() const { return lastColour_; }
    std::uintptr_t getLastAddress() const { return lastAddress_; }
    // The last number of the integer kinds (signed or unsigned) and of the
    // floating kinds.
    std::int64_t getLastSigned() const { return lastSigned_; }
    std::uint64_t getLastUnsigned() const { return lastUnsigned_; }
    long double getLastFloating() const { return lastFloating_; }

    // Feed a value without a variable: stores it as the last value and sets
    // the changed flag.
    void setValue(const bool& value);
    void setValue(const char& value);
    void setValue(const sf::Color& value);
    void setValue(const double& value);
    void setValue(const float& value);
    void setValue(const int& value);
    void setValue(const long& value);
    void setValue(const long double& value);
    void setValue(const long long& value);
    void setValue(const short& value);
    void setValue(const std::string& value);
    void setValue(const unsigned int& value);
    void setValue(const unsigned long& value);
    void setValue(const unsigned long long& value);
    void setValue(const unsigned short& value);

    // The format as it will be used for the kind, with the length modifier
    // of the passed width; empty when the format is not accepted. A format
    // whose one conversion does not fit the kind's argument (a %s for a
    // number, a %d for a text, a second conversion) is refused and the
    // default text shown: printf would read an argument that was never
    // passed or take a number for a text's address, printing garbage or
    // crashing the client on a format typed into the Watcher. A format
    // without a conversion is shown as it stands.
    static std::string checkedFormat(const std::string& format, const Watch& type);

private:
    template <typename T>
    void start(T* subject, const Watch& type);

    bool active_ = false;
    std::string format_;
    // One subject of the kind in type_; the last value in the member of its
    // kind (integers widened to 64 bits, floating values as long double).
    void* subject_ = nullptr;
    bool changed_ = false;
    std::string lastString_;
    Watch type_;
    std::int64_t lastSigned_ = 0;
    std::uint64_t lastUnsigned_ = 0;
    long double lastFloating_ = 0.0L;
    sf::Color lastColour_ = sf::Color::Transparent;
    // The ranging subject's last value, one per number type Double ..
    // UnsignedShort (widened without loss): a change of the type compares the
    // new type's value with what that type last held.
    std::array<long double, 11> lastRanging_{};
    std::uintptr_t lastAddress_ = 0;
};

} // namespace CVAClient
