#include "client/config/configuration_property_color.h"

#include "trellum/format.h"

// PLACEHOLDER until the foundation colour lands: replaced by Trellum::Color.

namespace CVAClient {

ConfigurationPropertyColor::ConfigurationPropertyColor(const std::string& group, const std::string& name,
                                                       const sf::Color& defaultValue, bool dynamic)
    : ConfigurationPropertyT(group, name, Color, defaultValue, dynamic)
{
}

void ConfigurationPropertyColor::fromString(const std::string&)
{
    current_ = sf::Color(0, 0, 0, 0);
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
    return Trellum::format("rgba(%d,%d,%d,%0.2f)", value.r, value.g, value.b, static_cast<double>(value.a / 255.0f));
}

} // namespace CVAClient
