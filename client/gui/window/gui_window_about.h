#pragma once
// The About window: the game's icon and name, the copyright line, the
// slogan, the web site address as a link, four notices, the client's
// version information, the libraries the client is built with, and the
// buttons Changelog, Captain's Log, Credits and Close.
//
// Apart from the source branch and revision, which the build supplies, the
// window knows no version numbers, addresses or actions of its own: the
// loader fills its texts and installs its callbacks through the class-wide
// setters after the build. Until then every value reads "???" and each
// dependency line its short initial text ("SFML???").
//
// While the attention flag is set (unread Captain's Log entries), the
// Captain's Log button cycles through the hue circle; pressing it clears the
// flag and the unread count.

#include "client/gui/window/gui_window.h"

#include <array>
#include <functional>
#include <string>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetGroupBox;
class GuiWidgetImage;
class GuiWidgetLabel;
struct ClientVersion;

class GuiWindowAbout : public GuiWindow {
public:
    using Callback = std::function<void(GuiWidget*, GuiEvent&)>;

    static constexpr std::size_t dependencyCount = 9;
    using Dependencies = std::array<std::string, dependencyCount>;

    explicit GuiWindowAbout(const std::string& name);
    ~GuiWindowAbout() override;

    // Once: 510 pixels wide, titled "About", the widgets top to bottom, the
    // height fitted to the buttons, centred.
    void build() override;
    // While visible and enabled through its chain: the base execute, then
    // the next hue for the Captain's Log button while attention is wanted.
    void execute(const float& elapsed) override;

    // --- Texts, class-wide on the interface's one About window (Gui::About).
    // A label the window does not have yet is skipped.
    // The version text, then build, protocol and update as decimals.
    static void setVersion(const ClientVersion& version);
    // In the order of the labels: CURL, DGSDK, Trellum, mpg123, MRPAS,
    // OpenSSL, pugiXML, SFML, ZIPUTIL.
    static void setDependencies(const Dependencies& lines);
    static void setCopyright(const std::string& text);
    // Re-placed at the top right, 2 pixels from the window's right edge.
    static void setWebsite(const std::string& text);

    // --- Callbacks, installed by the loader; without the window a setter does
    // nothing and the getter gives an empty callback.
    static void setOnCaptainsLog(Callback callback);
    static void setOnChangelog(Callback callback);
    static void setOnCredits(Callback callback);
    static void setOnWebsite(Callback callback);
    static Callback getOnChangelog();

    // --- Attention: the Captain's Log button blinks while it is set.
    bool getAttention() const { return attention_; }
    void setAttention(const bool& attention) { attention_ = attention; }

    // --- Handlers. A widget of any other kind of window is ignored.
    static void doCaptainsLog(GuiWidgetButton* button, GuiEvent& event);
    static void doChangelog(GuiWidgetButton* button, GuiEvent& event);
    static void doCredits(GuiWidgetButton* button, GuiEvent& event);
    static void doClose(GuiWidgetButton* button, GuiEvent& event);
    static void doWebsite(GuiWidget* label, GuiEvent& event);

    // --- Widgets, null until the build.
    GuiWidgetLabel* getGameLabel() const { return lblGame_; }
    GuiWidgetLabel* getCopyrightLabel() const { return lblCopyright_; }
    GuiWidgetLabel* getWebsiteLabel() const { return lblWebsite_; }
    GuiWidgetLabel* getVersionClientValue() const { return lblVersionClientValue_; }
    GuiWidgetLabel* getVersionBuildValue() const { return lblVersionBuildValue_; }
    GuiWidgetLabel* getVersionProtocolValue() const { return lblVersionProtocolValue_; }
    GuiWidgetLabel* getVersionUpdateValue() const { return lblVersionUpdateValue_; }
    GuiWidgetLabel* getDependencyLabel(const std::size_t& index) const
    {
        return index < dependencyCount ? lblDependencies_[index] : nullptr;
    }
    GuiWidgetButton* getCaptainsLogButton() const { return btnCaptainsLog_; }

private:
    static void storeCallback(Callback GuiWindowAbout::*member, Callback callback);
    // The About window that owns the widget; null for any other.
    static GuiWindowAbout* aboutWindowOf(GuiWidget* widget);
    // Focus away from the widget, then the callback, or the warning owned by
    // this window.
    void forward(GuiWidget* widget, GuiEvent& event, const Callback& callback, const char* warning);
    // The Captain's Log button in its theme colour again.
    void restoreCaptainsLogColour();

    bool attention_ = false;
    Callback onCaptainsLog_;
    Callback onChangelog_;
    Callback onCredits_;
    Callback onWebsite_;

    GuiWidgetImage* imgIcon_ = nullptr;
    GuiWidgetLabel* lblGame_ = nullptr;
    GuiWidgetLabel* lblCopyright_ = nullptr;
    GuiWidgetLabel* lblSlogan_ = nullptr;
    GuiWidgetLabel* lblWebsite_ = nullptr;
    GuiWidgetGroupBox* fldVersion_ = nullptr;
    GuiWidgetLabel* lblVersionClientValue_ = nullptr;
    GuiWidgetLabel* lblVersionBuildValue_ = nullptr;
    GuiWidgetLabel* lblVersionProtocolValue_ = nullptr;
    GuiWidgetLabel* lblVersionUpdateValue_ = nullptr;
    GuiWidgetGroupBox* fldDependencies_ = nullptr;
    std::array<GuiWidgetLabel*, dependencyCount> lblDependencies_{};
    GuiWidgetButton* btnChangeLog_ = nullptr;
    GuiWidgetButton* btnCaptainsLog_ = nullptr;
    GuiWidgetButton* btnCredits_ = nullptr;
    GuiWidgetButton* btnClose_ = nullptr;
};

} // namespace CVAClient
