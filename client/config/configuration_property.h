#pragma once
// Typed settings. Every setting of the client is one property object with a
// group (the settings file and section it is stored in), a name (its key in
// that group), a value type, a default and a current value. Every property
// registers itself, when it is constructed, in one process-wide registry in
// creation order (see property_registry.h), unless an equal property (same
// type, group and name) is already registered; such a duplicate is complete
// and usable, but the configuration never loads, saves, exports or frees it.
//
// A property's destructor never touches the registry: removing a property is
// done through Configurator::unregisterProperty or Configurator::removeGroup,
// which also destroy it.
//
// The colour property lives in configuration_property_color.h, so that this
// header stays free of the graphics library.

#include <cstdint>
#include <string>
#include <string_view>

namespace CVAClient {

class ConfigurationProperty {
public:
    // The value type, fixed by the concrete class. Unknown and Count are
    // bounds; no object ever has them.
    enum Type : std::int32_t {
        Unknown = 0,
        Bool = 1,
        Color = 2,
        Float = 3,
        Int = 4,
        String = 5,
        UInt = 6,
        Count = 7,
    };

    ConfigurationProperty(const ConfigurationProperty&) = delete;
    ConfigurationProperty& operator=(const ConfigurationProperty&) = delete;
    virtual ~ConfigurationProperty() = default;

    // Reads the text into the current value. Int, UInt and Float throw
    // std::out_of_range or std::invalid_argument for a text they cannot take;
    // the current value is then unchanged. Bool, String and Color never throw.
    virtual void fromString(const std::string& text) = 0;
    // Inverts the current value of a Bool; does nothing for the other types.
    virtual void toggle() {}
    // The text of the current value.
    virtual std::string toString() const = 0;

    std::string getGroup() const { return group_; }
    std::string getName() const { return name_; }
    // The same texts without a copy, valid while the object lives.
    std::string_view groupView() const { return group_; }
    std::string_view nameView() const { return name_; }
    Type getType() const { return type_; }
    bool isDynamic() const { return dynamic_; }
    // True when a property equal to this one (not necessarily this very
    // object) is registered.
    bool isRegistered() const;

    // A setting that holds a password: the "password" of group "account" and
    // of every character group. Its value is never shown anywhere.
    bool isSecret() const;
    // The text of the current value for listings, messages and logs: "***"
    // for a secret, toString() otherwise.
    std::string displayTextForTesting() const;

    // Equal when type, group and name are equal (exact bytes); values play
    // no part.
    bool operator==(const ConfigurationProperty& other) const;

    // "Unknown", "Bool", "Color", "Float", "Int", "String", "UInt", "Count"
    // for 0..7, "???" for any other number.
    static std::string typeName(std::int32_t type);

protected:
    // Stores the four fields, then registers the object unless an equal
    // property is registered already.
    ConfigurationProperty(const std::string& group, const std::string& name, Type type, bool dynamic);

private:
    std::string group_;
    bool dynamic_;
    std::string name_;
    Type type_;
};

// Default and current value of type T. Both start as the constructor's
// default; changing the default never touches the current value.
template <typename T>
class ConfigurationPropertyT : public ConfigurationProperty {
public:
    using ValueType = T;

    // A copy of the current value.
    virtual T get() const = 0;
    // Replaces the current value.
    virtual void set(const T& value) = 0;

    T getDefault() const { return default_; }
    void setDefault(const T& value) { default_ = value; }

protected:
    ConfigurationPropertyT(const std::string& group, const std::string& name, Type type, const T& defaultValue,
                           bool dynamic)
        : ConfigurationProperty(group, name, type, dynamic), default_(defaultValue), current_(defaultValue)
    {
    }

    T default_;
    T current_;
};

// "true" or "false"; reads false only from exactly "false", "0", "", "0.0",
// "0.000000" and "null" (case-sensitive), true from every other text.
class ConfigurationPropertyBool final : public ConfigurationPropertyT<bool> {
public:
    ConfigurationPropertyBool(const std::string& group, const std::string& name, bool defaultValue,
                              bool dynamic = false);
    void fromString(const std::string& text) override;
    void toggle() override;
    std::string toString() const override;
    bool get() const override;
    void set(const bool& value) override;

    static std::string text(bool value);
};

// "%f" with trailing zeros and then a trailing point removed (10 -> "10",
// 0.125 -> "0.125"); reads the leading floating-point number and throws
// std::invalid_argument without one, std::out_of_range beyond the float range.
class ConfigurationPropertyFloat final : public ConfigurationPropertyT<float> {
public:
    ConfigurationPropertyFloat(const std::string& group, const std::string& name, float defaultValue,
                               bool dynamic = false);
    void fromString(const std::string& text) override;
    std::string toString() const override;
    float get() const override;
    void set(const float& value) override;

    static std::string text(float value);
};

// Decimal. Reads "" and a text without a leading number as 0, takes the
// leading number otherwise, and throws std::out_of_range outside the signed
// 32-bit range.
class ConfigurationPropertyInt final : public ConfigurationPropertyT<std::int32_t> {
public:
    ConfigurationPropertyInt(const std::string& group, const std::string& name, std::int32_t defaultValue,
                             bool dynamic = false);
    void fromString(const std::string& text) override;
    std::string toString() const override;
    std::int32_t get() const override;
    void set(const std::int32_t& value) override;

    static std::string text(std::int32_t value);
};

// The text itself, both ways.
class ConfigurationPropertyString final : public ConfigurationPropertyT<std::string> {
public:
    ConfigurationPropertyString(const std::string& group, const std::string& name, const std::string& defaultValue,
                                bool dynamic = false);
    void fromString(const std::string& text) override;
    std::string toString() const override;
    std::string get() const override;
    void set(const std::string& value) override;

    static std::string text(const std::string& value);
};

// Decimal. Reads the leading number, a leading minus negating modulo 2^32
// ("-1" -> 4294967295); throws std::invalid_argument without a number and
// std::out_of_range for a magnitude beyond 32 bits.
class ConfigurationPropertyUInt final : public ConfigurationPropertyT<std::uint32_t> {
public:
    ConfigurationPropertyUInt(const std::string& group, const std::string& name, std::uint32_t defaultValue,
                              bool dynamic = false);
    void fromString(const std::string& text) override;
    std::string toString() const override;
    std::uint32_t get() const override;
    void set(const std::uint32_t& value) override;

    static std::string text(std::uint32_t value);
};

} // namespace CVAClient
