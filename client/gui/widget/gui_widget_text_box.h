#pragma once
// The one-line input field: typed characters are appended, Backspace
// removes the last one, Delete clears the field, and Control with C, X or V
// copies, cuts or pastes the whole text. An optional pattern (the whole text
// must match) and an optional maximum length of typed text filter what may
// be entered; a refused typed character is dropped. In an obfuscated field
// (a password) copy does nothing and cut only empties the field, so the text
// never reaches the clipboard. Shown in
// a window, the field makes that window active whenever it is shown.

#include "client/gui/gui_clock.h"
#include "client/gui/widget/gui_widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CVAClient {

class GuiTextPattern;

class GuiWidgetTextBox : public GuiWidget {
public:
    // Texts longer than this are refused by a pattern without running it.
    static constexpr std::size_t patternLimit = 4096;

    explicit GuiWidgetTextBox(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetTextBox() override = default;

    // With a pattern the whole text must match; then only its first
    // non-empty line is kept (a text without one changes nothing).
    void setText(const std::string& text);
    void setTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getText() const;
    // At least 14 high; the text wraps at the inner width.
    void fitText();

    // A pattern that does not compile turns validation off; the maximum
    // length (0: none) stays.
    void setRegex(const std::string& pattern, const std::uint32_t& maxLength);
    // Shares a compiled pattern; the text reads "__precompiled__".
    void setRegexPrecompiled(std::shared_ptr<const GuiTextPattern> pattern, const std::uint32_t& maxLength);
    // Shares one of the program's patterns, which live as long as it.
    void setRegexPrecompiled(const GuiTextPattern& pattern, const std::uint32_t& maxLength);
    std::string getRegexText() const { return regexText_; }
    std::uint32_t getMaxLength() const { return maxLength_; }
    bool isCursorVisible() const { return cursorVisible_; }

    void setSize(const std::int32_t& width, const std::int32_t& height) override;
    void setHeight(const std::int32_t& height) override;
    void setWidth(const std::int32_t& width) override;
    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;

private:
    // The pattern check of setText and of typed characters.
    bool matches(const std::string& text) const;
    // setText with the pieces split at any of the separators.
    void applyText(const std::string& text, const char* separators);
    // The clipboard keys; whether the key was one of them.
    bool clipboardKey(const int& key);
    // Appends the characters typed since the last frame that the pattern
    // and the limit allow.
    void takeTypedText();

    bool cursorVisible_ = false;
    GuiClock blinkClock_;
    std::shared_ptr<const GuiTextPattern> regex_;
    std::string regexText_;
    std::uint32_t maxLength_ = 0;
};

} // namespace CVAClient
