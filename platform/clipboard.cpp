#include "platform/clipboard.h"

#include <SFML/Window/Clipboard.hpp>

// Last: the X headers define macros such as None.
#include <X11/Xlib.h>

namespace platform {

namespace {

// The windowing library ends the process when it cannot open the display, so
// every call opens one first. The connection also makes sure the display
// knows the UTF8_STRING atom, which the library looks up but never creates:
// without it the library passes text as Latin-1 through the locale and loses
// every character above 127. The connection stays open for the call, so the
// display cannot reset and forget the atom in between.
class DisplayForClipboard {
public:
    DisplayForClipboard() : display_(XOpenDisplay(nullptr))
    {
        if (display_ != nullptr) {
            XInternAtom(display_, "UTF8_STRING", False);
            XSync(display_, False);
        }
    }
    ~DisplayForClipboard()
    {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    DisplayForClipboard(const DisplayForClipboard&) = delete;
    DisplayForClipboard& operator=(const DisplayForClipboard&) = delete;

    bool isOpen() const { return display_ != nullptr; }

private:
    Display* display_;
};

} // namespace

std::string getClipboardText()
{
    const DisplayForClipboard display;
    if (!display.isOpen())
        return "";
    try {
        const sf::String text = sf::Clipboard::getString();
        std::string bytes;
        bytes.reserve(text.getSize());
        for (const sf::Uint32 character : text) {
            if (character == 0)
                break;
            bytes += static_cast<char>(character & 0xFF);
        }
        return bytes;
    } catch (...) {
        return "";
    }
}

void setClipboardText(const std::string& text)
{
    const DisplayForClipboard display;
    if (!display.isOpen())
        return;
    try {
        std::basic_string<sf::Uint32> characters;
        for (const char byte : text) {
            if (byte == '\0')
                break;
            characters += static_cast<sf::Uint32>(static_cast<unsigned char>(byte));
        }
        sf::Clipboard::setString(sf::String(characters));
    } catch (...) {
    }
}

} // namespace platform
