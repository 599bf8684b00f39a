#pragma once
// Stand-in for the older interface's widget registry until the widget base
// lands: the game code finds the older widgets and windows by name. The
// interface registers each widget it builds under its name; the lookup never
// inserts.

#include <string>

namespace CVClient {

// The least of the older widget base: a name and a virtual destructor, so a
// typed lookup can name the class it registered.
class GuiWidget {
public:
    explicit GuiWidget(std::string name) : name_(std::move(name)) {}
    virtual ~GuiWidget() = default;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

} // namespace CVClient

// The registered widget of that name; null when none is registered.
CVClient::GuiWidget* find_widget(const std::string& name);

// The same pointer as the class the caller registered under that name (no
// type check).
template <typename T>
T* find_widget(const std::string& name)
{
    return static_cast<T*>(find_widget(name));
}

// Registers the widget under its name, replacing an earlier one; the caller
// keeps ownership and unregisters it before it dies.
void register_widget(CVClient::GuiWidget* widget);
void unregister_widget(const std::string& name);
