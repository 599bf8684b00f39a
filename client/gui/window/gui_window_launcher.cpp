/*
 * Builds the launcher's tabs and button row, then turns clicks and list selections into changes of
 * the window's state, followed by the installed callback. The setters fill servers_,
 * storedCharacters_ and the change log texts, and pass them on to the widgets once build() has
 * made these. Selections meet in doCharacterSelect() and doServerSelect(): list clicks,
 * selectCharacter(), selectServer() and doSave() run through them, and they update
 * selectedCharacter_ or selectedServer_ and the matching second list before calling out. Callbacks
 * are stored on Gui::Launcher, so that window has to exist before they are installed.
 */
#include "client/gui/window/gui_window_launcher.h"

#include "client/environment.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_dialog.h"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace CVAClient {
namespace {

constexpr const char* gameName = "Corvessa";
// Internal row name of the "(new)" entry; handlers compare against this, not against the caption.
// The name box's pattern admits letters only, so a name typed there cannot collide with it.
constexpr const char* newEntry = "_new_";
// Width of the label column in the editor. The text boxes and the server list beside the labels
// derive their x position and width from it, so a change here moves them together.
constexpr std::int32_t labelWidth = 75;

const sf::Color onlineColour(0, 255, 0, 255);
const sf::Color offlineColour(255, 0, 0, 255);
const sf::Color unknownColour(255, 102, 0, 255);

// Before the game connection: the launcher stage waits for a login, or the
// start-up route runs.
bool preConnection() { return Launcher::isRunning() || isStartupRouteRunning(); }

// Expects a widget that is not null and has a tooltip feature, as both are dereferenced at once.
void setLauncherTooltip(GuiWidget* widget, const std::string& text) { widget->getTooltip()->setText(text); }

// An item drawn in its own colour instead of the theme's.
void colourItem(GuiWidgetLabel* item, const sf::Color& colour)
{
    if (item == nullptr)
        return;
    GuiFeatureColorizable* colours = item->getColorizable();
    colours->setForeground(colour);
    colours->setForegroundUseTheme(false);
}

const sf::Color& statusColour(std::int32_t status)
{
    // 1 is online and 0 offline; any other value, negative ones included, falls through to the
    // unknown colour.
    return status == 1 ? onlineColour : status == 0 ? offlineColour : unknownColour;
}

std::string lengthMessage(const char* what, std::size_t minimum, std::size_t maximum)
{
    // With "username", 4 and 14 this reads "The username must be within 4 to 14 characters!". Both
    // limits are inclusive, which matches the comparisons in doSave().
    return std::string("The ") + what + " must be within " + std::to_string(minimum) + " to " + std::to_string(maximum)
           + " characters!";
}

} // namespace

GuiWindowLauncher::GuiWindowLauncher(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowLauncher; }

GuiWindowLauncher::~GuiWindowLauncher()
{
    // The child widgets are not deleted here. The data goes first and the callbacks after it, so
    // whatever a callback has captured is released while the window's other members still exist.
    servers_.clear();
    storedCharacters_.clear();
    selectedCharacter_.clear();
    selectedServer_.clear();
    clientChangelog_.clear();
    serverChangelog_.clear();
    onAbout_ = nullptr;
    onCharacterSelect_ = nullptr;
    onCrashUpload_ = nullptr;
    onDelete_ = nullptr;
    onLogin_ = nullptr;
    onOptions_ = nullptr;
    onQuit_ = nullptr;
    onRegister_ = nullptr;
    onSave_ = nullptr;
    onServerSelect_ = nullptr;
}

// --- Build -----------------------------------------------------------------------------------

void GuiWindowLauncher::build()
{
    // A second call leaves the window as it is. The flag is set before the first widget is
    // created, so a call that comes back in during the build also returns here.
    if (built_)
        return;
    built_ = true;
    updatePosition();
    resize(413, 300, true);
    setTitleFormat("%s Launcher", gameName);
    activateOnShow_ = true;
    // Read after the resize, because the positions below are computed from the final size.
    const std::int32_t W = width_;
    const std::int32_t H = height_;

    // These local factories only shorten the layout code below. The click lambda calls one of the
    // window's do... handlers through a member pointer, and the handler looks up its on..._
    // callback at the moment of the click. A callback can therefore be installed or replaced after
    // the build without touching the widget.
    const auto button = [this](const std::string& name, GuiWidget* parent, const std::string& caption,
                               const std::string& tooltip, std::int32_t x, std::int32_t y, std::int32_t width,
                               void (GuiWindowLauncher::*handler)(GuiWidgetButton*, GuiEvent&)) {
        auto* made = create<GuiWidgetButton>(name, parent);
        made->setText(caption);
        setLauncherTooltip(made, tooltip);
        made->setPosition(x, y);
        made->setSize(width, GuiWindow::buttonHeight);
        made->setOnButtonClick([this, handler](GuiWidgetButton* b, GuiEvent& e) { (this->*handler)(b, e); });
        return made;
    };
    const auto list = [this](const std::string& name, GuiWidget* parent, const std::string& tooltip, std::int32_t x,
                             std::int32_t y, std::int32_t width, std::int32_t height,
                             void (GuiWindowLauncher::*handler)(GuiWidgetListBox*, GuiEvent&)) {
        auto* made = create<GuiWidgetListBox>(name, parent);
        setLauncherTooltip(made, tooltip);
        made->setPosition(x, y);
        made->setSize(width, height);
        made->setOnListBoxSelect([this, handler](GuiWidgetListBox* l, GuiEvent& e) { (this->*handler)(l, e); });
        return made;
    };
    const auto group = [this](const std::string& name, GuiWidget* parent, const std::string& caption, std::int32_t x,
                              std::int32_t y, std::int32_t width, std::int32_t height) {
        auto* made = create<GuiWidgetGroupBox>(name, parent);
        made->setText(caption);
        made->setPosition(x, y);
        made->setSize(width, height);
        return made;
    };
    const auto scrollBar = [this](const std::string& name, GuiWidget* parent, GuiWidget* target) {
        auto* made = create<GuiWidgetScrollBar>(name, parent);
        made->attach(target);
        return made;
    };
    // Works on tabs_, so the tab control must have been created before the first call.
    const auto tab = [this](const std::string& name, const std::string& title, const std::string& tooltip) {
        GuiWidgetTabItem* made = tabs_->createTab(name, title);
        GuiWidgetButton* titleButton = made->getTitleButton();
        setLauncherTooltip(titleButton, tooltip);
        titleButton->setWidth(100);
        // The title's width was changed after createTab() had placed it, so the row of titles is
        // laid out again.
        tabs_->layoutTabs();
        return made;
    };
    const auto label = [this](const std::string& name, GuiWidget* parent, const std::string& caption, std::int32_t y) {
        auto* made = create<GuiWidgetLabel>(name, parent);
        made->setTextMinWidth(labelWidth);
        made->setTextDirection(1);
        made->setText(caption);
        made->setPosition(2, y);
        return made;
    };
    // Places the box right of the label column. In a group 200 wide it starts at 75 + 4 = 79 and
    // is 200 - 75 - 6 = 119 wide, so it ends at 198 and leaves 2 pixels at the edge.
    const auto textBox = [this](const std::string& name, GuiWidget* parent, const std::string& tooltip,
                                std::int32_t y, const std::string& pattern, std::uint32_t maximum) {
        auto* made = create<GuiWidgetTextBox>(name, parent);
        setLauncherTooltip(made, tooltip);
        made->setPosition(labelWidth + 4, y);
        made->setWidth(parent->getWidth() - labelWidth - 6);
        made->fitText();
        made->setRegex(pattern, maximum);
        return made;
    };
    const auto changelog = [this](const std::string& name, GuiWidget* parent) {
        auto* made = create<GuiWidgetTextBlock>(name, parent);
        made->setPosition(2, 2);
        // The 19 pixels cover the left offset of 2 and a strip of 17 on the right for the scroll
        // bar. The lists that get a scroll bar subtract the same 19; the Login tab's server list
        // has none and subtracts only 4.
        made->setSize(parent->getWidth() - 19, parent->getHeight() - 23);
        return made;
    };

    tabs_ = create<GuiWidgetTabControl>("tabs");
    tabs_->setPosition(2, 2);
    // With a window height of 300 the control covers 2 to 262, which leaves 3 pixels above the
    // bottom buttons at 300 - 35 = 265.
    tabs_->setSize(W - 4, H - 40);

    // Login tab.
    tabLogin_ = tab("tabLogin", "Login", "Login with stored characters on available servers.");
    tabLoginFldCharacters_ = group("tabLoginFldCharacters", tabLogin_, "Select character", 2, 6,
                                   tabLogin_->getWidth() - 4, tabLogin_->getHeight() - 110);
    GuiWidget* P = tabLoginFldCharacters_;
    tabLoginLstCharacters_ = list("tabLoginLstCharacters", P, "Select a character you want to play with.", 2, 7,
                                  P->getWidth() - 19, P->getHeight() - 9, &GuiWindowLauncher::doCharacterSelect);
    tabLoginScbCharacters_ = scrollBar("tabLoginScbCharacters", P, tabLoginLstCharacters_);
    // The character group took the tab height minus 110, so the height left here is 110 - 53 = 57
    // whatever the tab's height. Only the character group grows or shrinks with the tab.
    tabLoginFldServers_ = group("tabLoginFldServers_", tabLogin_, "Select server", 2,
                                tabLoginFldCharacters_->getBottom() + 7, tabLogin_->getWidth() - 4,
                                tabLogin_->getHeight() - tabLoginFldCharacters_->getHeight() - 53);
    P = tabLoginFldServers_;
    tabLoginLstServers_ = list("tabLoginLstServers", P, "Select the server you want to play on.", 2, 7,
                               P->getWidth() - 4, P->getHeight() - 9, &GuiWindowLauncher::doServerSelect);
    tabLoginBtnLogin_ = button("tabLoginBtnLogin", tabLogin_, "Login", "Login with selected character on selected server.",
                               2, tabLogin_->getBottom() - 37, tabLogin_->getWidth() - 4, &GuiWindowLauncher::doLogin);
    // Disabled from the start; enterCharacterState() and doServerSelect() are what enable it.
    tabLoginBtnLogin_->setEnabled(false, false);

    // Characters tab.
    tabCharacters_ = tab("tabCharacters", "Characters", "Character management.");
    tabCharactersFldAuthentication_ =
        group("tabCharactersFldAuthentication", tabCharacters_, "Selected character", 2, 6, 200, 93);
    P = tabCharactersFldAuthentication_;
    tabCharactersLblUsername_ = label("tabCharactersLblUsername", P, "Username:", 10);
    tabCharacterInpUsername_ = textBox("tabCharacterInpUsername", P,
                                       "Insert your character name here. It must begin with an uppercase letter and "
                                       "the length must be inside 4 and 14 characters.",
                                       7, "^$|^[a-zA-Z]+$", nameMaximum);
    // Labels sit 3 pixels lower than their boxes: 10 against 7 in the first row, then 6 against 3
    // below the previous box. Each row hangs on the bottom of the one before, so the order of
    // creation matters.
    tabCharactersLblPassword_ =
        label("tabCharactersLblPassword", P, "Password:", tabCharacterInpUsername_->getBottom() + 6);
    tabCharactersInpPassword_ = textBox("tabCharactersInpPassword", P,
                                        "Insert your password here. It must contain numbers and the length must be "
                                        "inside 4 and 11 characters.",
                                        tabCharacterInpUsername_->getBottom() + 3, "^.*$", passwordMaximum);
    // Masks what the box displays; credentials() still reads the typed text from it.
    tabCharactersInpPassword_->getReadable()->setObfuscated(true);
    tabCharactersLblServer_ = label("tabCharactersLblServer", P, "Server:", tabCharactersInpPassword_->getBottom() + 6);
    tabCharactersLstServers_ =
        list("tabCharactersLstServers", P, "Select the server you want to register on or doing an anonymous login.",
             labelWidth + 4, tabCharactersInpPassword_->getBottom() + 3, P->getWidth() - labelWidth - 6, 50,
             &GuiWindowLauncher::doServerSelect);
    const std::int32_t editorWidth = tabCharactersFldAuthentication_->getWidth();
    tabCharactersFldCharacters_ = group("tabCharactersFldCharacters", tabCharacters_, "Stored characters",
                                        editorWidth + 5, 6, tabCharacters_->getWidth() - editorWidth - 7,
                                        tabCharacters_->getHeight() - 27);
    P = tabCharactersFldCharacters_;
    tabCharactersLstCharacters_ =
        list("tabCharactersLstCharacters", P, "Select an entry to perform actions on left side.", 2, 7,
             P->getWidth() - 19, P->getHeight() - 9, &GuiWindowLauncher::doCharacterSelect);
    // Added once, here. setStoredCharacters() keeps this row when it refills the list, and the
    // delete handlers refuse to remove it.
    tabCharactersLstCharacters_->addItem(newEntry, "(new)");
    tabCharactersScbCharacters_ = scrollBar("tabCharactersScbCharacters", P, tabCharactersLstCharacters_);
    tabCharactersBtnSave_ = button("tabLoginBtnLogin", tabCharacters_, "Save to list",
                                   "Save your changes on currently selected character.", 2,
                                   tabCharactersFldAuthentication_->getBottom() + 3, 200, &GuiWindowLauncher::doSave);
    tabCharactersBtnRegister_ =
        button("tabCharactersBtnRegister", tabCharacters_, "Register on server",
               "Register current input on selected server. This also works without stored characters.", 2,
               tabCharactersBtnSave_->getBottom() + 3, 200, &GuiWindowLauncher::doRegister);
    tabCharactersBtnDelete_ =
        button("tabLoginBtnDelete", tabCharacters_, "Delete from list",
               "Delete currently selected character from list. You have to confirm this action.", 2,
               tabCharactersBtnRegister_->getBottom() + 3, 200, &GuiWindowLauncher::doDelete);
    // Puts the editor into its new-character state. This has to wait until the save, register and
    // delete buttons exist, because doCharacterSelect() switches all three, and the Login tab's
    // list and button too. A character callback that is already installed runs here as well.
    tabCharactersLstCharacters_->selectByName(newEntry);
    GuiEvent empty;
    doCharacterSelect(tabCharactersLstCharacters_, empty);

    // Change logs.
    tabClientChanges_ = tab("tabClientChanges", "Client changes", "Latest changes on client.");
    tabClientChangesTxtChangelog_ = changelog("tabClientChangesTxtChangelog", tabClientChanges_);
    tabClientChangesScbChangelog_ =
        scrollBar("tabClientChangesScbChangelog_", tabClientChanges_, tabClientChangesTxtChangelog_);
    tabServerChanges_ = tab("tabServerChanges", "Server changes", "Latest changes on server.");
    tabServerChangesTxtChangelog_ = changelog("tabServerChangesTxtChangelog", tabServerChanges_);
    tabServerChangesScbChangelog_ =
        scrollBar("tabServerChangesScbChangelog", tabServerChanges_, tabServerChangesTxtChangelog_);
    // A text set before the build was only stored, since there was no text block to show it.
    // Handing the member to its own setter is harmless: the string is assigned to itself and then
    // reaches the widget.
    if (!clientChangelog_.empty())
        setClientChangelog(clientChangelog_);
    if (!serverChangelog_.empty())
        setServerChangelog(serverChangelog_);

    // The buttons along the bottom.
    btnCrashUpload_ = button("btnCrashUpload", this, "Crash upload", "Upload crash dump files to support development.",
                             2, H - 35, 100, &GuiWindowLauncher::doCrashUpload);
    btnAbout_ = button("btnAbout", this, "About", "About this game.", btnCrashUpload_->getRight() + 3, H - 35, 100,
                       &GuiWindowLauncher::doAbout);
    btnOptions_ = button("btnOptions", this, "Options", "Game options.", btnAbout_->getRight() + 3, H - 35, 100,
                         &GuiWindowLauncher::doOptions);
    btnQuit_ = button("btnQuit", this, "Quit", "Quit game.", btnOptions_->getRight() + 3, H - 35, 100,
                      &GuiWindowLauncher::doQuit);

    // Chosen last, when all the tabs exist, so the window opens on Login.
    tabs_->selectByName("tabLogin");
}

void GuiWindowLauncher::update(const float& elapsed, GuiEvent& event)
{
    // While disabled the window handles no events at all, so a resize during that time does not
    // place it again.
    if (!isEnabled())
        return;
    GuiWindow::update(elapsed, event);
    if (event.getEvent().type == sf::Event::Resized)
        updatePosition();
}

// --- Servers ---------------------------------------------------------------------------------

void GuiWindowLauncher::setServers(const Launcher::ServerList& servers)
{
    // The window's own list, as getServers() returns it, may be passed in to redraw the rows; it
    // already has unique names and fresh indices, so the rebuild is skipped.
    if (&servers != &servers_) {
        // The rows keep the order given; a name given twice keeps its first.
        Launcher::ServerList rows;
        // The views point into the names held by the caller's list, which stays unchanged while
        // this set lives, so no name is copied for the check.
        std::unordered_set<std::string_view> names;
        names.reserve(servers.size());
        for (const auto& entry : servers)
            if (names.insert(entry.second.name).second)
                rows.emplace_hint(rows.end(), static_cast<std::int32_t>(rows.size()), entry.second);
        // Row keys are numbered anew from 0 and the incoming keys are dropped: names A, B, A give
        // 0 for A and 1 for B. The replacement also ends the life of the old entries, and with it
        // any pointer findServer() gave out.
        servers_ = std::move(rows);
    }
    // Before the build the servers are only kept. A later call is what draws them, and it may pass
    // getServers() itself.
    if (tabLoginLstServers_ == nullptr || tabCharactersLstServers_ == nullptr)
        return;
    // The two lists show different captions but share the server name as row name. That common
    // name is what lets doServerSelect() carry a selection from one list to the other.
    std::vector<GuiWidgetListBox::Item> loginRows;
    std::vector<GuiWidgetListBox::Item> characterRows;
    loginRows.reserve(servers_.size());
    characterRows.reserve(servers_.size());
    for (const auto& entry : servers_) {
        const Launcher::Server& server = entry.second;
        loginRows.push_back({server.name, server.name + "    " + Launcher::Server::statusName(server.status) + "    @"
                                              + server.address + ":" + std::to_string(server.port)});
        characterRows.push_back({server.name, server.name});
    }
    // Keeping no names empties the list, so rows of servers that have gone do not stay behind the
    // new ones.
    tabLoginLstServers_->keepItems({});
    tabCharactersLstServers_->keepItems({});
    const std::vector<GuiWidgetLabel*> loginItems = tabLoginLstServers_->addItems(loginRows);
    const std::vector<GuiWidgetLabel*> characterItems = tabCharactersLstServers_->addItems(characterRows);
    // Walks servers_ in the order in which the rows were built, so index finds the labels of the
    // same server in both results. This relies on addItems() giving one entry for each row, in row
    // order.
    std::size_t index = 0;
    for (const auto& entry : servers_) {
        const sf::Color& colour = statusColour(entry.second.status);
        for (GuiWidgetLabel* item : {loginItems[index], characterItems[index]})
            colourItem(item, colour);
        ++index;
    }
}

const Launcher::Server* GuiWindowLauncher::findServer(const std::string& name) const
{
    // A linear search, because the list is keyed by row index and not by name. Names are unique
    // after setServers(), so the first match is the only one. The pointer refers into servers_ and
    // must not be kept across a setServers() with another list.
    for (const auto& entry : servers_)
        if (entry.second.name == name)
            return &entry.second;
    return nullptr;
}

void GuiWindowLauncher::selectServer(const std::string& name)
{
    if (tabLoginLstServers_ == nullptr)
        return;
    // The handler is called directly with an empty event. If the name is unknown it therefore runs
    // for the row that was selected before, callback included; with no row selected it returns
    // without effect.
    tabLoginLstServers_->selectByName(name);
    GuiEvent empty;
    doServerSelect(tabLoginLstServers_, empty);
}

// --- Characters ------------------------------------------------------------------------------

void GuiWindowLauncher::setStoredCharacters(const Characters& characters)
{
    // The window's own map may be passed in to redraw the rows; the copy is then left out.
    if (&characters != &storedCharacters_)
        storedCharacters_ = characters;
    if (tabLoginLstCharacters_ == nullptr || tabCharactersLstCharacters_ == nullptr)
        return;
    // One batch a list: an entry at a time would lay the whole list out
    // again for each, which a player with thousands of characters waits
    // for at every start.
    std::vector<GuiWidgetListBox::Item> names;
    names.reserve(storedCharacters_.size());
    for (const auto& entry : storedCharacters_)
        names.push_back({entry.first, entry.first});
    // The Login tab's list is emptied completely, while the other keeps its "(new)" row. Both then
    // get the same names from the map, already sorted and free of duplicates.
    tabLoginLstCharacters_->keepItems({});
    tabCharactersLstCharacters_->keepItems({newEntry});
    tabLoginLstCharacters_->addItems(names);
    tabCharactersLstCharacters_->addItems(names);
    // Attached again because the number of rows has changed since the bars were last set up.
    tabLoginScbCharacters_->attach(tabLoginLstCharacters_);
    tabCharactersScbCharacters_->attach(tabCharactersLstCharacters_);
}

void GuiWindowLauncher::selectCharacter(const std::string& name)
{
    if (tabLoginLstCharacters_ == nullptr)
        return;
    // Stored rows are looked up by exact name, so the input is brought to the same form that
    // credentials() gives to saved names: "aNNA" becomes "Anna".
    tabLoginLstCharacters_->selectByName(Launcher::capitalizeName(name));
    GuiEvent empty;
    doCharacterSelect(tabLoginLstCharacters_, empty);
}

std::pair<std::string, std::string> GuiWindowLauncher::credentials() const
{
    // Gives two empty strings before the build. After it the input comes as typed apart from the
    // name's letter case; the length limits are checked in doSave(), not here.
    if (tabCharacterInpUsername_ == nullptr || tabCharactersInpPassword_ == nullptr)
        return {};
    return {Launcher::capitalizeName(tabCharacterInpUsername_->getText()), tabCharactersInpPassword_->getText()};
}

void GuiWindowLauncher::saveInput()
{
    // The save callback receives a null button this way, so it has to cope with one. Input outside
    // the limits still brings up the error message and nothing is saved.
    GuiEvent empty;
    doSave(nullptr, empty);
}

// --- Change logs -----------------------------------------------------------------------------

void GuiWindowLauncher::setClientChangelog(const std::string& text)
{
    // Stored first, so that a text arriving before the build is not lost. The scroll bar is
    // attached after the new text is in the block, since the length to scroll comes from that
    // text.
    clientChangelog_ = text;
    if (tabClientChangesTxtChangelog_ == nullptr)
        return;
    tabClientChangesTxtChangelog_->setText(text);
    tabClientChangesScbChangelog_->attach(tabClientChangesTxtChangelog_);
}

void GuiWindowLauncher::setServerChangelog(const std::string& text)
{
    serverChangelog_ = text;
    if (tabServerChangesTxtChangelog_ == nullptr)
        return;
    tabServerChangesTxtChangelog_->setText(text);
    tabServerChangesScbChangelog_->attach(tabServerChangesTxtChangelog_);
}

std::string GuiWindowLauncher::clientChangelog() const { return clientChangelog_; }
std::string GuiWindowLauncher::serverChangelog() const { return serverChangelog_; }

// --- Callbacks -------------------------------------------------------------------------------

template <typename Callback>
void GuiWindowLauncher::storeCallback(Callback GuiWindowLauncher::*member, Callback callback)
{
    // The member pointer picks which callback slot to fill. Without a launcher window the callback
    // is dropped and not remembered for a later one.
    if (Gui::Launcher != nullptr)
        Gui::Launcher->*member = std::move(callback);
}

template <typename Callback>
Callback GuiWindowLauncher::readCallback(Callback GuiWindowLauncher::*member)
{
    // Hands back a copy, so replacing the stored callback later does not change what the caller
    // holds. The empty fallback tests as false.
    return Gui::Launcher != nullptr ? Gui::Launcher->*member : Callback();
}

// The template type is deduced from both the slot and the argument, so pairing a button callback
// with a list slot does not compile.
void GuiWindowLauncher::setOnAbout(ButtonCallback callback) { storeCallback(&GuiWindowLauncher::onAbout_, std::move(callback)); }
void GuiWindowLauncher::setOnCharacterSelect(ListCallback callback) { storeCallback(&GuiWindowLauncher::onCharacterSelect_, std::move(callback)); }
void GuiWindowLauncher::setOnCrashUpload(ButtonCallback callback) { storeCallback(&GuiWindowLauncher::onCrashUpload_, std::move(callback)); }
void GuiWindowLauncher::setOnDelete(ButtonCallback callback) { storeCallback(&GuiWindowLauncher::onDelete_, std::move(callback)); }
void GuiWindowLauncher::setOnLogin(ButtonCallback callback) { storeCallback(&GuiWindowLauncher::onLogin_, std::move(callback)); }
void GuiWindowLauncher::setOnOptions(ButtonCallback callback) { storeCallback(&GuiWindowLauncher::onOptions_, std::move(callback)); }
void GuiWindowLauncher::setOnQuit(ButtonCallback callback) { storeCallback(&GuiWindowLauncher::onQuit_, std::move(callback)); }
void GuiWindowLauncher::setOnRegister(ButtonCallback callback) { storeCallback(&GuiWindowLauncher::onRegister_, std::move(callback)); }
void GuiWindowLauncher::setOnSave(ButtonCallback callback) { storeCallback(&GuiWindowLauncher::onSave_, std::move(callback)); }
void GuiWindowLauncher::setOnServerSelect(ListCallback callback) { storeCallback(&GuiWindowLauncher::onServerSelect_, std::move(callback)); }

GuiWindowLauncher::ButtonCallback GuiWindowLauncher::getOnAboutForTesting() { return readCallback(&GuiWindowLauncher::onAbout_); }
GuiWindowLauncher::ListCallback GuiWindowLauncher::getOnCharacterSelectForTesting() { return readCallback(&GuiWindowLauncher::onCharacterSelect_); }
GuiWindowLauncher::ButtonCallback GuiWindowLauncher::getOnCrashUploadForTesting() { return readCallback(&GuiWindowLauncher::onCrashUpload_); }
GuiWindowLauncher::ButtonCallback GuiWindowLauncher::getOnDeleteForTesting() { return readCallback(&GuiWindowLauncher::onDelete_); }
GuiWindowLauncher::ButtonCallback GuiWindowLauncher::getOnLoginForTesting() { return readCallback(&GuiWindowLauncher::onLogin_); }
GuiWindowLauncher::ButtonCallback GuiWindowLauncher::getOnOptionsForTesting() { return readCallback(&GuiWindowLauncher::onOptions_); }
GuiWindowLauncher::ButtonCallback GuiWindowLauncher::getOnQuitForTesting() { return readCallback(&GuiWindowLauncher::onQuit_); }
GuiWindowLauncher::ButtonCallback GuiWindowLauncher::getOnRegisterForTesting() { return readCallback(&GuiWindowLauncher::onRegister_); }
GuiWindowLauncher::ButtonCallback GuiWindowLauncher::getOnSaveForTesting() { return readCallback(&GuiWindowLauncher::onSave_); }
GuiWindowLauncher::ListCallback GuiWindowLauncher::getOnServerSelectForTesting() { return readCallback(&GuiWindowLauncher::onServerSelect_); }

// --- Handlers --------------------------------------------------------------------------------

void GuiWindowLauncher::forward(GuiWidgetButton* button, GuiEvent& event, const ButtonCallback& callback,
                                GuiWidget* owner)
{
    // Handlers may be called without a button, hence the check before the focus is given up.
    if (button != nullptr)
        button->setFocus(false);
    if (callback) {
        // The callback may install another one in its own slot while it runs, which would destroy
        // the function being executed. Calling a copy keeps it alive until it returns; the select,
        // save and delete handlers do the same.
        const ButtonCallback copy = callback;
        copy(button, event);
        return;
    }
    GuiWindowDialog::showButtonNotAssigned(owner);
}

void GuiWindowLauncher::doLogin(GuiWidgetButton* button, GuiEvent& event) { forward(button, event, onLogin_, this); }

void GuiWindowLauncher::doRegister(GuiWidgetButton* button, GuiEvent& event)
{
    forward(button, event, onRegister_, this);
}

void GuiWindowLauncher::doCrashUpload(GuiWidgetButton* button, GuiEvent& event)
{
    // Passes no owner for the "not assigned" warning, unlike the other buttons that go through
    // forward().
    forward(button, event, onCrashUpload_, nullptr);
}

void GuiWindowLauncher::doAbout(GuiWidgetButton* button, GuiEvent& event) { forward(button, event, onAbout_, this); }

void GuiWindowLauncher::doOptions(GuiWidgetButton* button, GuiEvent& event)
{
    forward(button, event, onOptions_, this);
}

void GuiWindowLauncher::doQuit(GuiWidgetButton* button, GuiEvent& event) { forward(button, event, onQuit_, this); }

void GuiWindowLauncher::enterCharacterState(const std::string& name)
{
    selectedCharacter_ = name;
    tabLoginLstCharacters_->selectByName(name);
    // Once the game connection is past its start, the login button keeps the state it had.
    if (preConnection())
        tabLoginBtnLogin_->setEnabled(true, false);
    // A stored character's name is locked, so saving while one is selected changes its password
    // and cannot rename it.
    tabCharacterInpUsername_->setEnabled(false, false);
    // Both boxes are emptied first. A name or password that a box refuses
    // (a stored name with a digit) left the previous character's text in
    // it, and "Save to list" then wrote this character's password under the
    // previous character's name. Now the refused box stays empty.
    tabCharacterInpUsername_->setText("");
    tabCharactersInpPassword_->setText("");
    tabCharacterInpUsername_->setText(name);
    // If the map has no entry for the name, the password box stays empty from the clearing above.
    const auto stored = storedCharacters_.find(name);
    if (stored != storedCharacters_.end())
        tabCharactersInpPassword_->setText(stored->second);
    tabCharactersLstCharacters_->selectByName(name);
}

void GuiWindowLauncher::enterNewCharacterState()
{
    selectedCharacter_.clear();
    // This list has no "(new)" row, so its selection goes to index 0, while characterName() is
    // empty and the login button is switched off.
    tabLoginLstCharacters_->selectByIndex(0);
    tabLoginBtnLogin_->setEnabled(false, false);
    tabCharacterInpUsername_->setEnabled(true, false);
    tabCharacterInpUsername_->setText("");
    tabCharactersInpPassword_->setText("");
    tabCharactersLstCharacters_->selectByName(newEntry);
}

void GuiWindowLauncher::doCharacterSelect(GuiWidgetListBox* list, GuiEvent& event)
{
    // Accepts either character list; the row's name says whether it is the "(new)" entry, so the
    // handler needs no knowledge of which list was used.
    GuiWidgetLabel* item = list != nullptr ? list->getSelectedItem() : nullptr;
    if (item == nullptr || item->getName().empty() || tabCharacterInpUsername_ == nullptr)
        return;
    const bool stored = item->getName() != newEntry;
    if (stored)
        enterCharacterState(item->getText());
    else
        enterNewCharacterState();
    tabCharactersBtnSave_->setEnabled(true, false);
    tabCharactersBtnRegister_->setEnabled(true, false);
    // Only a stored character can be deleted; for "(new)" the button is off.
    tabCharactersBtnDelete_->setEnabled(stored, false);
    // Runs last, when both lists, the editor and characterName() already show the new selection.
    // The list passed on is the one the selection came from.
    if (onCharacterSelect_) {
        const ListCallback copy = onCharacterSelect_;
        copy(list, event);
    }
}

void GuiWindowLauncher::doServerSelect(GuiWidgetListBox* list, GuiEvent& event)
{
    GuiWidgetLabel* item = list != nullptr ? list->getSelectedItem() : nullptr;
    if (item == nullptr || tabLoginLstServers_ == nullptr)
        return;
    // The row's name is the bare server name, not the caption with status and address, so
    // findServer(serverName()) finds the entry again.
    selectedServer_ = item->getName();
    // Both lists are set from the stored name, whichever of them was clicked; for the clicked one
    // this repeats its own selection.
    tabLoginLstServers_->selectByName(selectedServer_);
    tabLoginBtnLogin_->setEnabled(preConnection(), false);
    tabCharactersLstServers_->selectByName(selectedServer_);
    if (onServerSelect_) {
        const ListCallback copy = onServerSelect_;
        copy(list, event);
    }
}

void GuiWindowLauncher::doSave(GuiWidgetButton* button, GuiEvent& event)
{
    if (button != nullptr)
        button->setFocus(false);
    if (tabCharacterInpUsername_ == nullptr)
        return;
    // These are copies, which matters below: doCharacterSelect() empties the editor's boxes and
    // fills them again while name is still needed.
    const auto [name, password] = credentials();
    if (name.size() < nameMinimum || name.size() > nameMaximum) {
        showError(lengthMessage("username", nameMinimum, nameMaximum));
        return;
    }
    // An empty password is accepted and stored as such. Otherwise 4 to 12 characters pass, so 3 or
    // 13 bring up the message and leave the stored entry unchanged.
    if (!password.empty() && (password.size() < passwordMinimum || password.size() > passwordMaximum)) {
        showError(lengthMessage("password", passwordMinimum, passwordMaximum));
        return;
    }
    // emplace() inserts only if the name is new, and only then do the lists get a row. For a known
    // name the password is overwritten and its row stays, so saving "Anna" twice leaves one "Anna"
    // in each list.
    if (storedCharacters_.emplace(name, password).second) {
        tabLoginLstCharacters_->addItem(name, name);
        tabCharactersLstCharacters_->addItem(name, name);
    } else {
        storedCharacters_[name] = password;
    }
    tabCharactersLstCharacters_->selectByName(name);
    GuiEvent empty;
    // Moves the editor from the new-character state to the saved character, so the character
    // callback runs before the save callback, and the latter finds characterName() set to the
    // saved name.
    doCharacterSelect(tabCharactersLstCharacters_, empty);
    if (onSave_) {
        const ButtonCallback copy = onSave_;
        copy(button, event);
    }
}

void GuiWindowLauncher::doDelete(GuiWidgetButton* button, GuiEvent&)
{
    if (button != nullptr)
        button->setFocus(false);
    // The delete button is off for "(new)", but the handler is public and can be called directly,
    // so the row is checked here too.
    GuiWidgetLabel* item = tabCharactersLstCharacters_ != nullptr ? tabCharactersLstCharacters_->getSelectedItem() : nullptr;
    if (item == nullptr || item->getName() == newEntry)
        return;
    const std::string caption = item->getText();
    GuiWindowDialog* dialog =
        GuiWindowDialog::showMessage("Are you sure, that you want to delete '" + caption + "'?",
                                     "Delete '" + caption + "'?", DialogType::Question, DialogButtons::YesNo, this, 0.0f);
    // The dialog's set-up empties its callbacks: the confirmation goes on
    // afterwards.
    if (dialog != nullptr)
        dialog->setOnButtonA([this](GuiWidgetButton* yes, GuiEvent& click) { doDeleteConfirmed(yes, click); });
}

void GuiWindowLauncher::doDeleteConfirmed(GuiWidgetButton* button, GuiEvent& event)
{
    if (button != nullptr)
        button->setFocus(false);
    GuiWidgetLabel* item = tabCharactersLstCharacters_ != nullptr ? tabCharactersLstCharacters_->getSelectedItem() : nullptr;
    // "(new)" selected by the time Yes is pressed is not deleted: without
    // this check its item left the list, and no new character could be
    // entered again until the client restarted.
    if (item == nullptr || item->getName() == newEntry)
        return;
    // Copied before the rows are removed, because the item belongs to one of them and the name is
    // still needed for the map and the second list.
    const std::string name = item->getName();
    // From here on the window no longer knows the deleted name. The delete callback sees
    // characterName() empty and finds the remaining characters in getStoredCharacters().
    selectedCharacter_.clear();
    storedCharacters_.erase(name);
    tabLoginLstCharacters_->removeItem(name);
    tabLoginLstCharacters_->selectByIndex(0);
    tabLoginBtnLogin_->setEnabled(false, false);
    tabCharactersLstCharacters_->removeItem(name);
    tabCharactersLstCharacters_->selectByName(newEntry);
    // Resets the editor as enterNewCharacterState() does: the name box is unlocked again, both
    // boxes are empty and delete is off, as "(new)" is now the selected row.
    tabCharacterInpUsername_->setEnabled(true, false);
    tabCharacterInpUsername_->setText("");
    tabCharactersInpPassword_->setText("");
    tabCharactersLstServers_->selectByIndex(0);
    tabCharactersBtnSave_->setEnabled(true, false);
    tabCharactersBtnRegister_->setEnabled(true, false);
    tabCharactersBtnDelete_->setEnabled(false, false);
    if (onDelete_) {
        const ButtonCallback copy = onDelete_;
        copy(button, event);
    }
}

} // namespace CVAClient
