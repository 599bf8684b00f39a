#include "client/config/configuration_property_color.h"

#include "trellum/colour.h"

namespace CVAClient {

namespace {

// The foundation colour's notation "rgba(%d,%d,%d,%0.2f)".
constexpr Trellum::Color::Notation rgbaNotation = 5;

} // namespace

ConfigurationPropertyColor::ConfigurationPropertyColor(const std::string& group, const std::string& name,
                                                       const sf::Color& defaultValue, bool dynamic)
    : ConfigurationPropertyT(group, name, Color, defaultValue, dynamic)
{
}

void ConfigurationPropertyColor::fromString(const std::string& text)
{
    // The parser clears all four channels first, so a text it does not
    // recognise gives transparent black.
    Trellum::Color parsed;
    parsed.fromString(text);
    current_ = sf::Color(parsed.red, parsed.green, parsed.blue, parsed.alpha);
}

std::string ConfigurationPropertyColor::toString() const
{
    return text(current_);
}

sf::Color ConfigurationPropertyColor::get() const
{
    return current_;
}

void ConfigurationPropertyColor::set(const sf::Color& value)
{
    current_ = value;
}

std::string ConfigurationPropertyColor::text(const sf::Color& value)
{
    return Trellum::Color(value.r, value.g, value.b, value.a).toString(rgbaNotation);
}

} // namespace CVAClient
