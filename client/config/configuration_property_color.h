#pragma once
// The colour setting: an sf::Color (red, green, blue, alpha).

#include "client/config/configuration_property.h"

#include <SFML/Graphics/Color.hpp>

namespace CVAClient {

// Written in the rgba notation "rgba(%d,%d,%d,%0.2f)", alpha as alpha/255
// (opaque white is "rgba(255,255,255,1.00)"). Read by the foundation colour
// parser, which accepts each of its notations; a text in none of them gives
// transparent black (0,0,0,0). Never throws.
class ConfigurationPropertyColor final : public ConfigurationPropertyT<sf::Color> {
public:
    ConfigurationPropertyColor(const std::string& group, const std::string& name, const sf::Color& defaultValue,
                               bool dynamic = false);
    void fromString(const std::string& text) override;
    std::string toString() const override;
    sf::Color get() const override;
    void set(const sf::Color& value) override;

    static std::string text(const sf::Color& value);
};

} // namespace CVAClient
