/*
 * Lays out the About window once and then serves two kinds of traffic: texts and callbacks pushed
 * in from outside, and clicks going out. The class-wide setters reach the window through
 * Gui::About and drop what they are given when it is null, so the window has to exist, and for
 * texts also be built, before they are called. A click enters a static handler, which finds the
 * owning window from the widget and hands over to a stored callback or a warning dialog. The
 * attention flag links the per-frame code, which recolours one button, with the handler that
 * clears it.
 */
#include "client/gui/window/gui_window_about.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/build_info.h"
#include "client/environment.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/gui_frame_requests.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/legacyui/captain_log_notice.h"

#include <algorithm>

namespace CVAClient {
namespace {

constexpr std::int32_t windowWidth = 510;
constexpr std::int32_t aboutButtonWidth = 100;
constexpr std::int32_t captionWidth = 60;
constexpr const char* unknown = "???";

const sf::Color aboutGreen(0, 255, 0, 255);
const sf::Color cyan(0, 255, 255, 255);

// The short texts the dependency lines show until the loader sets them.
constexpr std::array<const char*, GuiWindowAbout::dependencyCount> dependencyNames = {
    "lblDependencyCURL",    "lblDependencyDGSDK",   "lblDependencyTrellum",
    "lblDependencyMpg123",  "lblDependencyMRPAS",   "lblDependencyOpenSSL",
    "lblDependencyPugiXML", "lblDependencySFML",    "lblDependencyZIPUTIL"};
// Index for index the same order as dependencyNames and as the lines passed to setDependencies; a
// new library needs an entry at the same place in each, and dependencyCount raised.
constexpr std::array<const char*, GuiWindowAbout::dependencyCount> dependencyInitials = {
    "CURL???", "DGSDK???", "Trellum???", "MPG123???", "MRPAS???", "OpenSSL???", "pugiXML???", "SFML???", "ZIPUTIL???"};

constexpr std::array<const char*, 4> notices = {
    "This client is free to play and comes without any warranty.",
    "All trademarks and artwork belong to their respective owners.",
    "Play fair: cheating and automation lead to a permanent ban.",
    "Report bugs and ideas in our forum. Thank you for playing!"};

// The theme flag has to go off along with setting the colour, since the theme's foreground is used
// while it is on.
void colour(GuiWidgetLabel* label, const sf::Color& fixed)
{
    GuiFeatureColorizable* colours = label->getColorizable();
    colours->setForeground(fixed);
    colours->setForegroundUseTheme(false);
}

// The label fitted to the new text: narrower as well as wider.
void setFitted(GuiWidgetLabel* label, const std::string& text)
{
    // Labels are null until build has run, so a text that arrives earlier is dropped, not kept for
    // later.
    if (label == nullptr)
        return;
    // The width is zeroed before the new text goes in, so that the old, possibly wider, one does
    // not linger.
    label->setWidth(0);
    label->setText(text);
}

} // namespace

GuiWindowAbout::GuiWindowAbout(const std::string& name) : GuiWindow(name)
{
    // aboutWindowOf compares this value before its static_cast; without it every handler would
    // ignore the window's own widgets.
    type_ = GuiType::WindowAbout;
}

GuiWindowAbout::~GuiWindowAbout()
{
    onCaptainsLog_ = nullptr;
    onChangelog_ = nullptr;
    onCredits_ = nullptr;
    onWebsite_ = nullptr;
}

// --- Build -----------------------------------------------------------------------------------

void GuiWindowAbout::build()
{
    if (built_)
        return;
    // The field is set directly, not through setBuilt, so the placing that setBuilt would do is
    // the explicit call that follows.
    built_ = true;
    updatePosition();
    // The width has to be settled before any widget is placed, because the link and the
    // Dependencies box are measured from the right edge through W. The height follows at the end,
    // once the content is known.
    resizeWidth(windowWidth, false);
    setTitle("About");
    const std::int32_t W = width_;

    // The text goes in before the label is returned, because callers read its right and bottom
    // edges to place the next widget.
    const auto label = [this](const std::string& name, GuiWidget* parent, const std::string& text, std::int32_t x,
                              std::int32_t y) {
        auto* made = create<GuiWidgetLabel>(name, parent);
        made->setText(text);
        made->setPosition(x, y);
        return made;
    };
    const auto button = [this](const std::string& name, const std::string& caption, std::int32_t x, std::int32_t y,
                               const GuiWidgetButton::Callback& handler) {
        auto* made = create<GuiWidgetButton>(name);
        made->setText(caption);
        made->setPosition(x, y);
        made->setSize(aboutButtonWidth, GuiWindow::buttonHeight);
        made->setOnButtonClick(handler);
        return made;
    };

    // Icon, name, copyright, slogan and the web site link.
    imgIcon_ = create<GuiWidgetImage>("imgIcon");
    imgIcon_->setPosition(2, 2);
    imgIcon_->setSize(32, 32);
    // Without the asset the picture stays unset, but the 32 x 32 area still holds its place, so
    // the text column beside it does not shift.
    if (auto* icon = AssetProvider::get<AssetImageSingle>("graphic_icon"))
        imgIcon_->getTexturable()->setImage(icon, false);
    const std::int32_t textX = imgIcon_->getRight() + 3;
    lblGame_ = label("lblGame", this, "Corvessa", textX, 3);
    colour(lblGame_, aboutGreen);
    lblCopyright_ = label("lblCopyright", this, unknown, textX, lblGame_->getBottom() + 3);
    lblSlogan_ = label("lblSlogan", this, "We keep the dream alive!", textX, lblCopyright_->getBottom() + 3);
    colour(lblSlogan_, aboutGreen);
    lblWebsite_ = label("lblWebsite", this, unknown, 0, 3);
    colour(lblWebsite_, cyan);
    // The link was made at x 0 because its width is known only once it has its text. A label 120
    // wide ends up at 510 - 120 - 2 = 388.
    lblWebsite_->setX(W - lblWebsite_->getWidth() - 2);
    GuiFeatureClickable* link = lblWebsite_->getClickable();
    link->setEnabled(true);
    link->setOnClick(&GuiWindowAbout::doWebsite);

    // The notices under the header.
    std::int32_t y = std::max(imgIcon_->getBottom(), lblSlogan_->getBottom()) + 7;
    // Declared outside the loop because the last notice anchors the version box below; it is
    // non-null there as long as the notices array is not empty.
    GuiWidgetLabel* notice = nullptr;
    for (std::size_t index = 0; index < notices.size(); ++index) {
        notice = label("lblNotice" + std::to_string(index + 1), this, notices[index], 2, y);
        y = notice->getBottom() + 3;
    }

    // Version information: right-aligned captions, green values.
    fldVersion_ = create<GuiWidgetGroupBox>("fldVersion");
    fldVersion_->setText("Version info");
    fldVersion_->setPosition(2, notice->getBottom() + 7);
    fldVersion_->setWidth(200);
    struct VersionRow {
        const char* name;
        const char* caption;
        // Points at the variable that receives the new label, so one loop can fill both members
        // and locals.
        GuiWidgetLabel** value;
        std::string initial;
    };
    // Branch and hash come from the build and are not changed by setVersion, so their labels need
    // no member; the group box is their parent.
    GuiWidgetLabel* branch = nullptr;
    GuiWidgetLabel* hash = nullptr;
    const VersionRow rows[] = {
        {"lblVersionClient", "Client:", &lblVersionClientValue_, unknown},
        {"lblVersionBuild", "Build:", &lblVersionBuildValue_, unknown},
        {"lblVersionBranch", "Branch:", &branch, BuildInfo::sourceBranch},
        {"lblVersionHash", "Hash:", &hash, BuildInfo::sourceRevision},
        {"lblVersionProtocol", "Protocol:", &lblVersionProtocolValue_, unknown},
        {"lblVersionUpdate", "Update:", &lblVersionUpdateValue_, unknown},
    };
    // Positions start again near zero because the rows are children of the group box and are
    // placed relative to it.
    y = 7;
    GuiWidgetLabel* caption = nullptr;
    for (const VersionRow& row : rows) {
        caption = create<GuiWidgetLabel>(row.name, fldVersion_);
        // The shared minimum width lines the values up in one column. A caption wider than 60
        // would push its own value to the right.
        caption->setTextMinWidth(captionWidth);
        caption->setTextDirection(1);
        caption->setText(row.caption);
        caption->setPosition(2, y);
        *row.value = label(std::string(row.name) + "Value", fldVersion_, row.initial, caption->getRight() + 3, y);
        colour(*row.value, aboutGreen);
        y = caption->getBottom() + 3;
    }
    fldVersion_->setHeight(caption->getBottom() + 1);

    // Dependencies.
    fldDependencies_ = create<GuiWidgetGroupBox>("fldDependencies");
    fldDependencies_->setText("Dependencies");
    const std::int32_t dependenciesX = fldVersion_->getRight() + 3;
    fldDependencies_->setPosition(dependenciesX, fldVersion_->getY());
    // Takes what is left of the window, less a margin of 7: a box starting at 205 gets 510 - 205 -
    // 7 = 298.
    fldDependencies_->setWidth(W - dependenciesX - 7);
    y = 7;
    for (std::size_t index = 0; index < dependencyCount; ++index) {
        lblDependencies_[index] = label(dependencyNames[index], fldDependencies_, dependencyInitials[index], 2, y);
        y = lblDependencies_[index]->getBottom() + 3;
    }
    fldDependencies_->setHeight(lblDependencies_.back()->getBottom() + 1);

    // Buttons.
    y = fldDependencies_->getBottom() + 3;
    // The button row hangs below the Dependencies box alone, so the version box beside it must not
    // grow taller than that one.
    btnChangeLog_ = button("btnChangeLog", "Changelog", 50, y, &GuiWindowAbout::doChangelog);
    btnCaptainsLog_ = button("btnCaptainsLog", "Captain's Log", btnChangeLog_->getRight() + 3, y,
                             &GuiWindowAbout::doCaptainsLog);
    btnCredits_ = button("btnCredits", "Credits", btnCaptainsLog_->getRight() + 3, y, &GuiWindowAbout::doCredits);
    btnClose_ = button("btnClose", "Close", btnCredits_->getRight() + 3, y, &GuiWindowAbout::doClose);

    resizeHeight(btnClose_->getBottom() + 19, false);
    // Centring waits until here because it depends on the final height; both resizes were
    // therefore told not to centre.
    center();
    alignTitleButtons();
}

void GuiWindowAbout::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    GuiWindow::execute(elapsed);
    // The flag can be set before build has made the button, hence the null test.
    if (!attention_ || btnCaptainsLog_ == nullptr)
        return;
    // The button's colour moves on every frame.
    FrameRequests::request();
    // The step is fixed and does not use elapsed, so the colour moves faster at a higher frame
    // rate.
    const sf::Color hue = getColorizable()->cycleHue(0.1);
    GuiFeatureColorizable* colours = btnCaptainsLog_->getColorizable();
    // The theme colour stays off after this until restoreCaptainsLogColour turns it on again,
    // which the button's handler does.
    colours->setForeground(hue);
    colours->setForegroundUseTheme(false);
}

void GuiWindowAbout::restoreCaptainsLogColour()
{
    // Only the flag is switched back; the last hue remains stored as the foreground.
    if (btnCaptainsLog_ != nullptr)
        btnCaptainsLog_->getColorizable()->setForegroundUseTheme(true);
}

// --- Texts -----------------------------------------------------------------------------------

void GuiWindowAbout::setVersion(const ClientVersion& version)
{
    GuiWindowAbout* window = Gui::About;
    if (window == nullptr)
        return;
    setFitted(window->lblVersionClientValue_, version.text);
    setFitted(window->lblVersionBuildValue_, std::to_string(version.build));
    setFitted(window->lblVersionProtocolValue_, std::to_string(version.protocol));
    setFitted(window->lblVersionUpdateValue_, std::to_string(version.update));
}

void GuiWindowAbout::setDependencies(const Dependencies& lines)
{
    GuiWindowAbout* window = Gui::About;
    if (window == nullptr)
        return;
    for (std::size_t index = 0; index < dependencyCount; ++index)
        setFitted(window->lblDependencies_[index], lines[index]);
}

void GuiWindowAbout::setCopyright(const std::string& text)
{
    if (Gui::About != nullptr)
        setFitted(Gui::About->lblCopyright_, text);
}

void GuiWindowAbout::setWebsite(const std::string& text)
{
    GuiWindowAbout* window = Gui::About;
    if (window == nullptr || window->lblWebsite_ == nullptr)
        return;
    // The text has to come first, since the x position is worked out from the label's new width.
    setFitted(window->lblWebsite_, text);
    window->lblWebsite_->setPosition(window->getWidth() - window->lblWebsite_->getWidth() - 2, 3);
}

// --- Callbacks -------------------------------------------------------------------------------

void GuiWindowAbout::storeCallback(Callback GuiWindowAbout::*member, Callback callback)
{
    // The member pointer lets the four setters share one null check. Storing an empty callback
    // uninstalls the action, and a click then shows the warning.
    if (Gui::About != nullptr)
        Gui::About->*member = std::move(callback);
}

void GuiWindowAbout::setOnCaptainsLog(Callback callback) { storeCallback(&GuiWindowAbout::onCaptainsLog_, std::move(callback)); }
void GuiWindowAbout::setOnChangelog(Callback callback) { storeCallback(&GuiWindowAbout::onChangelog_, std::move(callback)); }
void GuiWindowAbout::setOnCredits(Callback callback) { storeCallback(&GuiWindowAbout::onCredits_, std::move(callback)); }
void GuiWindowAbout::setOnWebsite(Callback callback) { storeCallback(&GuiWindowAbout::onWebsite_, std::move(callback)); }

GuiWindowAbout::Callback GuiWindowAbout::getOnChangelog()
{
    return Gui::About != nullptr ? Gui::About->onChangelog_ : Callback();
}

// --- Handlers --------------------------------------------------------------------------------

GuiWindowAbout* GuiWindowAbout::aboutWindowOf(GuiWidget* widget)
{
    // The type test makes the static_cast valid; a null widget or one without a window also gives
    // null.
    if (widget == nullptr || widget->getWindow() == nullptr || widget->getWindow()->getType() != GuiType::WindowAbout)
        return nullptr;
    return static_cast<GuiWindowAbout*>(widget->getWindow());
}

void GuiWindowAbout::forward(GuiWidget* widget, GuiEvent& event, const Callback& callback, const char* warning)
{
    widget->setFocus(false);
    if (callback) {
        // The callback parameter refers to a member of this window, which the called code may
        // replace through a setter. The copy keeps the running function alive, and no member is
        // touched after it returns.
        const Callback copy = callback;
        copy(widget, event);
        return;
    }
    GuiWindowDialog::showMessage(warning, "Warning", DialogType::Warning, DialogButtons::Default, this, 0.0f);
}

void GuiWindowAbout::doCaptainsLog(GuiWidgetButton* button, GuiEvent& event)
{
    GuiWindowAbout* window = aboutWindowOf(button);
    if (window == nullptr)
        return;
    // Flag, count and colour are reset before the callback runs, so whatever it sets itself is not
    // overwritten, and they are reset even when no callback is installed.
    window->attention_ = false;
    captain_log_notice = 0;
    window->restoreCaptainsLogColour();
    window->forward(button, event, window->onCaptainsLog_, "Button not assigned!");
}

void GuiWindowAbout::doChangelog(GuiWidgetButton* button, GuiEvent& event)
{
    if (GuiWindowAbout* window = aboutWindowOf(button))
        window->forward(button, event, window->onChangelog_, "Button not assigned!");
}

void GuiWindowAbout::doCredits(GuiWidgetButton* button, GuiEvent& event)
{
    if (GuiWindowAbout* window = aboutWindowOf(button))
        window->forward(button, event, window->onCredits_, "Button not assigned!");
}

void GuiWindowAbout::doClose(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowAbout* window = aboutWindowOf(button);
    if (window == nullptr)
        return;
    button->setFocus(false);
    // Hiding, unlike close, does not queue the window for destruction, so its texts and callbacks
    // are still there when it is next shown.
    window->hide();
}

void GuiWindowAbout::doWebsite(GuiWidget* label, GuiEvent& event)
{
    // Takes a plain widget because the sender is a label, not a button, which is also why its
    // warning text differs.
    if (GuiWindowAbout* window = aboutWindowOf(label))
        window->forward(label, event, window->onWebsite_, "Label not assigned!");
}

} // namespace CVAClient
