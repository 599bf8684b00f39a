/*
 * Builds the login window's tabs and joins their widgets to callbacks held in the window's own
 * fields. build() creates the widgets and ends logged out; updateLoginState() then moves between
 * the Login and Connect tabs and refills the lists from the account module. A list selection
 * updates the window's copies of server and character before its callback runs, while a button
 * click goes through forward() to the field installed for it. The static functions act on
 * Gui::Account, so that window must exist before callbacks or box texts are set. The class at the
 * end lets the login code drive the same window and its dialogs.
 */
#include "client/gui/window/gui_window_account.h"

#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_text_pattern.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/runtime/fatal_error.h"

#include <charconv>
#include <map>

namespace CVAClient {
namespace {

// Least width, in pixels, reserved for a caption left of a text box. It feeds both the label's
// minimum text width and the box's x position, so the two stay in step.
constexpr std::int32_t labelWidth = 75;

void setAccountTooltip(GuiWidget* widget, const std::string& text) { widget->getTooltip()->setText(text); }

// A list item's name as an id; 0 when it is not a decimal number.
std::uint64_t itemId(const std::string& name)
{
    // from_chars takes no sign, space or prefix and reports overflow as an error. Comparing at
    // with end also refuses trailing characters: "12" gives 12, while "12a", "-1" and "" give 0.
    std::uint64_t value = 0;
    const char* end = name.data() + name.size();
    const auto [at, error] = std::from_chars(name.data(), end, value);
    return error == std::errc() && at == end ? value : 0;
}

} // namespace

GuiWindowAccount::GuiWindowAccount(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowAccount; }

GuiWindowAccount::~GuiWindowAccount()
{
    // The body runs before the members are destroyed, so the callbacks and whatever they captured
    // are released in this order rather than in reverse order of declaration.
    selectedServer_ = {};
    selectedCharacter_ = {};
    onAbout_ = nullptr;
    onAccountManagement_ = nullptr;
    onCharacterSelect_ = nullptr;
    onConnect_ = nullptr;
    onCrashUpload_ = nullptr;
    onForum_ = nullptr;
    onLogin_ = nullptr;
    onOptions_ = nullptr;
    onPasswordReset_ = nullptr;
    onQuit_ = nullptr;
    onRegister_ = nullptr;
    onServerSelect_ = nullptr;
}

std::shared_ptr<const GuiTextPattern> GuiWindowAccount::usernamePattern()
{
    // Anchored at both ends, so the whole text has to match, not just a part. Zero characters
    // match too, which lets the box be emptied. The 255 equals inputMaximum; change both together.
    static const auto pattern =
        std::make_shared<const GuiTextPattern>(R"(^[a-zA-Z0-9@\.]{0,255}$)");
    return pattern;
}

std::shared_ptr<const GuiTextPattern> GuiWindowAccount::passwordPattern()
{
    // Inside the brackets, ,-\. is a range from comma to dot, and that range is what admits the
    // hyphen; moving characters around it changes the accepted set. Double and single quotes,
    // percent, backslash, underscore and backtick are not in the set. The raw string keeps the
    // backslashes for the pattern itself.
    static const auto pattern = std::make_shared<const GuiTextPattern>(
        R"(^[a-zA-Z0-9 !#\$&\(\)\*\+,-\.\/:;<=>\?@\[\]\^\{|\}\~]{0,255}$)");
    return pattern;
}

// --- Build -----------------------------------------------------------------------------------

void GuiWindowAccount::build()
{
    // A second call would create all widgets again under the same names and overwrite the pointers
    // to the first ones.
    if (built_)
        return;
    // Set before the widgets exist because updateLoginState(), called on the last line, returns at
    // once while this is false.
    built_ = true;
    updatePosition();
    resize(413, 300, true);
    setTitle("Account");
    activateOnShow_ = true;
    // Read after resize(), since the layout below is derived from them. With 413 x 300 the tab
    // control is 409 x 260 at (2, 2) and ends at y 262; the bottom buttons start at 265.
    const std::int32_t W = width_;
    const std::int32_t H = height_;

    // The click closure holds this and a member pointer to a do... handler, not the installed
    // callback. The handler looks the callback up at click time, so one installed or replaced
    // after the build takes effect without touching the button.
    const auto button = [this](const std::string& name, GuiWidget* parent, const std::string& caption,
                               const std::string& tooltip, std::int32_t x, std::int32_t y, std::int32_t width,
                               void (GuiWindowAccount::*handler)(GuiWidgetButton*, GuiEvent&)) {
        auto* made = create<GuiWidgetButton>(name, parent);
        made->setText(caption);
        setAccountTooltip(made, tooltip);
        made->setPosition(x, y);
        made->setSize(width, GuiWindow::buttonHeight);
        made->setOnButtonClick([this, handler](GuiWidgetButton* b, GuiEvent& e) { (this->*handler)(b, e); });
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
    // The parent needs its final size before this runs, as the height is taken from it: starting
    // at 7 with the height less 9 leaves 2 pixels free at the bottom. The caller picks the width,
    // depending on whether a scroll bar stands beside the list.
    const auto list = [this](const std::string& name, GuiWidget* parent, const std::string& tooltip,
                             std::int32_t width, void (GuiWindowAccount::*handler)(GuiWidgetListBox*, GuiEvent&)) {
        auto* made = create<GuiWidgetListBox>(name, parent);
        setAccountTooltip(made, tooltip);
        made->setPosition(2, 7);
        made->setSize(width, parent->getHeight() - 9);
        made->setOnListBoxSelect([this, handler](GuiWidgetListBox* l, GuiEvent& e) { (this->*handler)(l, e); });
        return made;
    };
    // Attaching here ties the bar to a target that is still empty. Code that later changes the
    // target's content calls attach() again.
    const auto scrollBar = [this](const std::string& name, GuiWidget* parent, GuiWidget* target) {
        auto* made = create<GuiWidgetScrollBar>(name, parent);
        made->attach(target);
        return made;
    };
    // The title button gets its width first and layoutTabs() runs after it, so the titles are
    // arranged with the 100 pixels and not with the earlier width.
    const auto tab = [this](const std::string& name, const std::string& title, const std::string& tooltip) {
        GuiWidgetTabItem* made = tabs_->createTab(name, title);
        GuiWidgetButton* titleButton = made->getTitleButton();
        setAccountTooltip(titleButton, tooltip);
        titleButton->setWidth(100);
        tabs_->layoutTabs();
        return made;
    };
    // The minimum text width makes short captions take equal room, so the boxes beside them start
    // at the same x.
    const auto label = [this](const std::string& name, GuiWidget* parent, const std::string& caption,
                              const std::string& tooltip, std::int32_t y) {
        auto* made = create<GuiWidgetLabel>(name, parent);
        made->setTextMinWidth(labelWidth);
        made->setTextDirection(1);
        made->setText(caption);
        setAccountTooltip(made, tooltip);
        made->setPosition(2, y);
        return made;
    };
    // The box stands right of its label's text (at least 75 wide).
    const auto textBox = [this](const std::string& name, GuiWidgetLabel* label, const std::string& tooltip,
                                std::int32_t y, std::shared_ptr<const GuiTextPattern> pattern) {
        // The box goes into the label's own parent, so the coordinates of both refer to the same
        // group box.
        GuiWidget* parent = label->getParent();
        // A caption wider than 75 pushes its box to the right and narrows it by the same amount.
        // For a parent 400 wide and a caption of 60, textWidth is 75, the box starts at 79 and is
        // 319 wide, ending at 398 with 2 pixels to spare.
        const std::int32_t textWidth = std::max(labelWidth, label->getReadable()->getWidth());
        auto* made = create<GuiWidgetTextBox>(name, parent);
        setAccountTooltip(made, tooltip);
        made->setPosition(textWidth + 4, y);
        made->setWidth(parent->getWidth() - textWidth - 6);
        made->fitText();
        // Two limits apply together: the pattern has its own upper count of 255 and inputMaximum
        // is passed beside it. Raising one alone leaves the other in force.
        made->setRegexPrecompiled(std::move(pattern), inputMaximum);
        return made;
    };
    const auto checkBox = [this](const std::string& name, GuiWidget* parent, const std::string& caption,
                                 const std::string& tooltip, std::int32_t x, std::int32_t y) {
        auto* made = create<GuiWidgetCheckBox>(name, parent);
        made->setText(caption);
        setAccountTooltip(made, tooltip);
        made->setPosition(x, y);
        return made;
    };
    // The text starts at x 2 and is 19 narrower than the tab, which leaves 17 pixels at the right
    // for the scroll bar. The height less 23 ends it 21 pixels above the tab's bottom.
    const auto changelog = [this](const std::string& name, GuiWidget* parent) {
        auto* made = create<GuiWidgetTextBlock>(name, parent);
        made->setPosition(2, 2);
        made->setSize(parent->getWidth() - 19, parent->getHeight() - 23);
        return made;
    };

    tabs_ = create<GuiWidgetTabControl>("tabs");
    tabs_->setPosition(2, 2);
    tabs_->setSize(W - 4, H - 40);

    // Login tab.
    tabLogin_ = tab("tabLogin", "Login", "Login to your account.");
    // This group takes what the Actions group leaves. Subtracting 179 here and 34 there gives
    // Actions a constant height of 145, whatever the tab's height.
    GuiWidgetGroupBox* authenticate = group("tabLoginFldAuthenticate", tabLogin_, "Authenticate", 2, 6,
                                            tabLogin_->getWidth() - 4, tabLogin_->getHeight() - 179);
    const std::string usernameTip = "Use your account name or your email address here.";
    GuiWidgetLabel* usernameLabel = label("tabLoginLblUsername", authenticate, "Username:", usernameTip, 10);
    tabLoginInpUsername_ = textBox("tabLoginInpUsername", usernameLabel, usernameTip, 7, usernamePattern());
    const std::string passwordTip = "Insert your account password here. The password in this box is invisible, make "
                                    "sure you type it right.";
    // The caption sits 3 pixels lower than its box, as in the row above (10 against 7), which is
    // why the offsets from the username box are 6 and 3.
    GuiWidgetLabel* passwordLabel = label("tabLoginLblPassword", authenticate, "Password:", passwordTip,
                                          tabLoginInpUsername_->getBottom() + 6);
    tabLoginInpPassword_ = textBox("tabLoginInpPassword", passwordLabel, passwordTip,
                                   tabLoginInpUsername_->getBottom() + 3, passwordPattern());
    tabLoginInpPassword_->getReadable()->setObfuscated(true);
    tabLoginChkRememberUsername_ =
        checkBox("tabLoginChkRememberUsername", authenticate, "Remember username",
                 "Remember your account name or email address on this client.", tabLoginInpPassword_->getX(),
                 tabLoginInpPassword_->getBottom() + 3);
    tabLoginCheckRememberPassword_ = checkBox(
        "tabLoginCheckRememberPassword", authenticate, "Remember password",
        "Remember your account password on this client. Warning: This is very unsecure, another person(s) could gain "
        "full access to your account, because the password will be stored in configuration.",
        tabLoginChkRememberUsername_->getX(), tabLoginChkRememberUsername_->getBottom() + 3);
    button("tabLoginBtnAccountLogin", authenticate, "Login", "Login your account.", 2,
           tabLoginCheckRememberPassword_->getBottom() + 3, authenticate->getWidth() - 4, &GuiWindowAccount::doLogin);

    // Starts 7 below the Authenticate group and ends 21 pixels above the tab's bottom, level with
    // the end of the change log texts on their tabs.
    GuiWidgetGroupBox* actions =
        group("tabLoginFldActions", tabLogin_, "Actions", 2, authenticate->getBottom() + 7, tabLogin_->getWidth() - 4,
              tabLogin_->getHeight() - authenticate->getHeight() - 34);
    // previous carries the last placed button, so the next one is put 3 pixels below its bottom
    // edge. A button inserted into this chain has to be assigned to previous too, or the one after
    // it will overlap.
    GuiWidgetButton* previous =
        button("tabActionsBtnAccountRegister", actions, "Register a new account...",
               "This will open the account registration page on your default browser.", 2, 6,
               actions->getWidth() - 4, &GuiWindowAccount::doRegister);
    previous = button("tabActionsBtnAccountPassword", actions, "Forgot my password...",
                      "This will open the password reset page on your default browser.", 2, previous->getBottom() + 3,
                      actions->getWidth() - 4, &GuiWindowAccount::doPasswordReset);
    previous = button("tabActionsBtnVisitAccountManagement", actions, "Visit account management...",
                      "This will open the account management in your default browser.", 2, previous->getBottom() + 3,
                      actions->getWidth() - 4, &GuiWindowAccount::doAccountManagement);
    button("tabActionsBtnVisitForum", actions, "Visit official forum...",
           "This will open our official forum in your default browser.", 2, previous->getBottom() + 3,
           actions->getWidth() - 4, &GuiWindowAccount::doForum);

    // Connect tab.
    tabConnect_ = tab("tabConnect", "Connect", "Connect to selected server with selected character.");
    // As on the Login tab, the upper group takes the rest: with 203 subtracted here and 53 below,
    // the character group is 150 high for any tab height.
    GuiWidgetGroupBox* servers = group("tabConnectFldServers_", tabConnect_, "Select server", 2, 6,
                                       tabConnect_->getWidth() - 4, tabConnect_->getHeight() - 203);
    // No scroll bar is created for this list, so it fills the group's width less 2 pixels on each
    // side.
    tabConnectLstServers_ = list("tabConnectLstServers", servers, "Select the server you want to play on.",
                                 servers->getWidth() - 4, &GuiWindowAccount::doServerSelect);
    GuiWidgetGroupBox* characters =
        group("tabConnectFldCharacters", tabConnect_, "Select character", 2, servers->getBottom() + 7,
              tabConnect_->getWidth() - 4, tabConnect_->getHeight() - servers->getHeight() - 53);
    // 19 narrower than the group instead of 4, to make room for the scroll bar created next.
    tabConnectLstCharacters_ = list("tabConnectLstCharacters", characters, "Select a character you want to play with.",
                                    characters->getWidth() - 19, &GuiWindowAccount::doCharacterSelect);
    tabConnectScbCharacters_ = scrollBar("tabConnectScbCharacters", characters, tabConnectLstCharacters_);
    tabConnectBtnConnect_ = button("tabConnectBtnConnect", tabConnect_, "Connect",
                                   "Connect selected character on selected server.", 2, tabConnect_->getBottom() - 37,
                                   tabConnect_->getWidth() - 4, &GuiWindowAccount::doConnect);
    // Disabled until there is a character to connect with; doServerSelect(), doCharacterSelect()
    // and updateLoginState() enable it later.
    tabConnectBtnConnect_->setEnabled(false, false);

    // Change logs.
    tabClientChanges_ = tab("tabClientChanges", "Client changes", "Latest changes on client.");
    tabClientChangesTxtChangelog_ = changelog("tabClientChangesTxtChangelog", tabClientChanges_);
    tabClientChangesScbChangelog_ =
        scrollBar("tabClientChangesScbChangelog_", tabClientChanges_, tabClientChangesTxtChangelog_);
    tabServerChanges_ = tab("tabServerChanges", "Server changes", "Latest changes on server.");
    tabServerChangesTxtChangelog_ = changelog("tabServerChangesTxtChangelog", tabServerChanges_);
    tabServerChangesScbChangelog_ =
        scrollBar("tabServerChangesScbChangelog", tabServerChanges_, tabServerChangesTxtChangelog_);
    // Texts given to the setters before the build were only stored, as no text block existed then.
    // They are put on show here, and the bar is attached again because its first attach saw an
    // empty block.
    if (!clientChangelog_.empty()) {
        tabClientChangesTxtChangelog_->setText(clientChangelog_);
        tabClientChangesScbChangelog_->attach(tabClientChangesTxtChangelog_);
    }
    if (!serverChangelog_.empty()) {
        tabServerChangesTxtChangelog_->setText(serverChangelog_);
        tabServerChangesScbChangelog_->attach(tabServerChangesTxtChangelog_);
    }

    // The buttons along the bottom.
    previous = button("btnCrashUpload", this, "Crash upload", "Upload crash dump files to support development.", 2,
                      H - 35, 100, &GuiWindowAccount::doCrashUpload);
    previous = button("btnAbout", this, "About", "About this game.", previous->getRight() + 3, H - 35, 100,
                      &GuiWindowAccount::doAbout);
    previous = button("btnOptions", this, "Options", "Game options.", previous->getRight() + 3, H - 35, 100,
                      &GuiWindowAccount::doOptions);
    button("btnQuit", this, "Quit", "Quit game.", previous->getRight() + 3, H - 35, 100, &GuiWindowAccount::doQuit);

    tabs_->selectByName("tabLogin");
    // Has to come last: it uses both tabs, both lists and the Connect button, and puts them into
    // the logged-out state.
    updateLoginState(false);
}

// --- Login state -----------------------------------------------------------------------------

void GuiWindowAccount::addServerItem(const AccountServer& server)
{
    // The item's name carries the id and its text is for display. doServerSelect() turns the name
    // back into the id with itemId(), so the name must stay a plain decimal number, such as "7"
    // for server 7.
    tabConnectLstServers_->addItem(std::to_string(server.id),
                                   server.name + "    @" + server.address + ":" + std::to_string(server.port));
}

void GuiWindowAccount::addCharacterItem(const AccountCharacter& character)
{
    // Here both parts are used as keys: updateLoginState() selects by the id in the name, while
    // the select handlers look the character up by the displayed text. Adding anything to the
    // text, such as a level, would break that lookup.
    tabConnectLstCharacters_->addItem(std::to_string(character.id), character.character);
}

void GuiWindowAccount::updateLoginState(const bool& loggedIn)
{
    // Refills the lists from the account module and switches tabs to match. The guard lets callers
    // report a login change at any time, also before the widgets exist.
    if (!built_ || tabLogin_ == nullptr || tabConnect_ == nullptr)
        return;
    GuiWidgetButton* loginTitle = tabLogin_->getTitleButton();
    GuiWidgetButton* connectTitle = tabConnect_->getTitleButton();
    if (loginTitle == nullptr || connectTitle == nullptr)
        return;
    // Emptied first: a second login lists every server once.
    tabConnectLstServers_->keepItems({});
    tabConnectLstCharacters_->keepItems({});
    // Logging out leaves selectedServer_ and selectedCharacter_ as they are, which is what allows
    // the next login to restore them.
    if (!loggedIn) {
        connectTitle->setEnabled(false, false);
        loginTitle->setEnabled(true, false);
        tabs_->selectByName("tabLogin");
        tabConnectBtnConnect_->setEnabled(false, false);
        return;
    }
    const std::vector<AccountServer> servers = accountServers();
    if (servers.empty()) {
        // If fatalError() returns, the function stops with both lists already empty, and the
        // titles, the shown tab and the Connect button stay as they were.
        fatalError("No servers available", kAccountWindowSource, false);
        return;
    }
    // Stays 0 when the remembered server is no longer in the account's list. With 5 remembered and
    // servers 3 and 8 listed, it remains 0, so the loop below skips the characters of 3 and 8
    // until the player picks a server.
    std::uint64_t serverId = 0;
    for (const AccountServer& server : servers) {
        addServerItem(server);
        if (server.id == selectedServer_.id)
            serverId = server.id;
    }
    // Found only among the characters of the restored server, so a remembered character that
    // belongs to another server is not selected.
    std::uint64_t characterId = 0;
    for (const AccountCharacter& character : accountCharacters()) {
        if (character.server_id != serverId)
            continue;
        addCharacterItem(character);
        if (character.id == selectedCharacter_.id)
            characterId = character.id;
    }
    // The list was emptied and refilled above, so the bar is attached again to match the new
    // items.
    tabConnectScbCharacters_->attach(tabConnectLstCharacters_);
    tabConnectLstServers_->selectByName(std::to_string(serverId));
    tabConnectLstCharacters_->selectByName(std::to_string(characterId));
    // The Connect title is enabled before its tab is selected, the same order the logged-out
    // branch keeps for the Login title.
    connectTitle->setEnabled(true, false);
    loginTitle->setEnabled(false, false);
    tabs_->selectByName("tabConnect");
    tabConnectBtnConnect_->setEnabled(tabConnectLstCharacters_->getItemCount() > 0, false);
}

// --- List handlers ---------------------------------------------------------------------------

void GuiWindowAccount::doServerSelect(GuiWidgetListBox* list, GuiEvent& event)
{
    // With nothing selected the handler returns early: the stored server and character stay as
    // they are and the callback does not run.
    GuiWidgetLabel* item = list != nullptr ? list->getSelectedItem() : nullptr;
    if (item == nullptr || tabConnectLstCharacters_ == nullptr)
        return;
    // A name that is not a number yields 0. If no server has the resulting id, the loop below ends
    // without a match and selectedServer_ keeps its old value.
    const std::uint64_t id = itemId(item->getName());
    for (const AccountServer& server : accountServers()) {
        if (server.id == id) {
            selectedServer_ = server;
            break;
        }
    }
    // The characters shown belong to the server chosen before, so they are dropped before those of
    // the new one are added.
    tabConnectLstCharacters_->keepItems({});
    for (const AccountCharacter& character : accountCharacters())
        if (character.server_id == id)
            addCharacterItem(character);
    tabConnectScbCharacters_->attach(tabConnectLstCharacters_);
    // Without characters the stored one is cleared, or a character of the previous server would
    // remain paired with the new server.
    if (tabConnectLstCharacters_->getItemCount() == 0) {
        selectedCharacter_ = {};
        tabConnectBtnConnect_->setEnabled(false, false);
    } else {
        // Index 0 exists, because the empty case was handled above. Choosing the first character
        // at once means that picking a server is enough to make Connect usable.
        tabConnectLstCharacters_->selectByIndex(0);
        // Stored here directly, so the copy does not depend on selectByIndex() leading to
        // doCharacterSelect(). The server id is part of the lookup along with the character's
        // name.
        selectedCharacter_ = findAccountCharacter(id, tabConnectLstCharacters_->getItemByIndex(0)->getText());
        tabConnectBtnConnect_->setEnabled(true, false);
    }
    // Runs last, so the callback already finds the new server, its character and the state of the
    // Connect button in place.
    if (onServerSelect_) {
        // The copy keeps the function object alive while it runs, even if the callback installs
        // another one through setOnServerSelect().
        const ListCallback copy = onServerSelect_;
        copy(list, event);
    }
}

void GuiWindowAccount::doCharacterSelect(GuiWidgetListBox* list, GuiEvent& event)
{
    GuiWidgetLabel* item = list != nullptr ? list->getSelectedItem() : nullptr;
    if (item == nullptr || tabConnectBtnConnect_ == nullptr)
        return;
    // Searches by name within the stored server, so selectedServer_ has to be current before a
    // character is picked. doServerSelect() sets it before it fills this list.
    selectedCharacter_ = findAccountCharacter(selectedServer_.id, item->getText());
    tabConnectBtnConnect_->setEnabled(true, false);
    if (onCharacterSelect_) {
        // Called through a copy for the same reason as in doServerSelect(): the callback may
        // replace the field it was read from.
        const ListCallback copy = onCharacterSelect_;
        copy(list, event);
    }
}

// --- Button handlers -------------------------------------------------------------------------

void GuiWindowAccount::forward(GuiWidgetButton* button, GuiEvent& event, const ButtonCallback& callback)
{
    // The focus is given up before the callback or the dialog runs, so a focus that either of them
    // sets is not taken away afterwards.
    if (button != nullptr)
        button->setFocus(false);
    if (callback) {
        // callback refers to a field of this window, which the running function may overwrite
        // through a setter. The local copy outlives that, and nothing of the window is used after
        // the call.
        const ButtonCallback copy = callback;
        copy(button, event);
        return;
    }
    // Reached when the field is empty, either because no callback was installed or because an
    // empty one was stored.
    GuiWindowDialog::showButtonNotAssigned(this);
}

// The ten button handlers differ in the field they pass on. They are separate members because
// build() binds a click to a member pointer, and the field goes by reference so that its current
// value is tested at the click.
void GuiWindowAccount::doAbout(GuiWidgetButton* button, GuiEvent& event) { forward(button, event, onAbout_); }
void GuiWindowAccount::doAccountManagement(GuiWidgetButton* button, GuiEvent& event)
{
    forward(button, event, onAccountManagement_);
}
// Hands over just the button and the event. A callback that needs the choice reads
// selectedServer() and selectedCharacter() from the window.
void GuiWindowAccount::doConnect(GuiWidgetButton* button, GuiEvent& event) { forward(button, event, onConnect_); }
void GuiWindowAccount::doCrashUpload(GuiWidgetButton* button, GuiEvent& event)
{
    forward(button, event, onCrashUpload_);
}
void GuiWindowAccount::doForum(GuiWidgetButton* button, GuiEvent& event) { forward(button, event, onForum_); }
// Checks neither box; an empty name or password reaches the callback, which gets the texts from
// username() and password().
void GuiWindowAccount::doLogin(GuiWidgetButton* button, GuiEvent& event) { forward(button, event, onLogin_); }
void GuiWindowAccount::doOptions(GuiWidgetButton* button, GuiEvent& event) { forward(button, event, onOptions_); }
void GuiWindowAccount::doPasswordReset(GuiWidgetButton* button, GuiEvent& event)
{
    forward(button, event, onPasswordReset_);
}
void GuiWindowAccount::doQuit(GuiWidgetButton* button, GuiEvent& event) { forward(button, event, onQuit_); }
void GuiWindowAccount::doRegister(GuiWidgetButton* button, GuiEvent& event) { forward(button, event, onRegister_); }

// --- The one window's boxes and texts ----------------------------------------------------------

std::string GuiWindowAccount::username()
{
    // An empty result can mean no window, a window not yet built or an empty box; callers cannot
    // tell these apart.
    GuiWindowAccount* window = Gui::Account;
    return window != nullptr && window->tabLoginInpUsername_ != nullptr ? window->tabLoginInpUsername_->getText()
                                                                        : std::string();
}

void GuiWindowAccount::setUsername(const std::string& text)
{
    // Before build() the text is dropped, not kept for later as the change logs are, so a
    // remembered name has to be set after the build.
    if (Gui::Account != nullptr && Gui::Account->tabLoginInpUsername_ != nullptr)
        Gui::Account->tabLoginInpUsername_->setText(text);
}

std::string GuiWindowAccount::password()
{
    // Gives the text by value, so the caller holds its own copy of the password, which is
    // unaffected by later changes to the box.
    GuiWindowAccount* window = Gui::Account;
    return window != nullptr && window->tabLoginInpPassword_ != nullptr ? window->tabLoginInpPassword_->getText()
                                                                        : std::string();
}

void GuiWindowAccount::setPassword(const std::string& text)
{
    // Like setUsername(), this has no effect until the box exists.
    if (Gui::Account != nullptr && Gui::Account->tabLoginInpPassword_ != nullptr)
        Gui::Account->tabLoginInpPassword_->setText(text);
}

bool GuiWindowAccount::rememberUsername()
{
    // False also when there is no window or check box, so a caller that saves settings from this
    // should do it while the built window exists.
    return Gui::Account != nullptr && Gui::Account->tabLoginChkRememberUsername_ != nullptr
           && Gui::Account->tabLoginChkRememberUsername_->isChecked();
}

void GuiWindowAccount::setRememberUsername(const bool& checked)
{
    if (Gui::Account != nullptr && Gui::Account->tabLoginChkRememberUsername_ != nullptr)
        Gui::Account->tabLoginChkRememberUsername_->setChecked(checked);
}

bool GuiWindowAccount::rememberPassword()
{
    return Gui::Account != nullptr && Gui::Account->tabLoginCheckRememberPassword_ != nullptr
           && Gui::Account->tabLoginCheckRememberPassword_->isChecked();
}

void GuiWindowAccount::setRememberPassword(const bool& checked)
{
    // Changes the check box alone; the text in the password box is left as it is.
    if (Gui::Account != nullptr && Gui::Account->tabLoginCheckRememberPassword_ != nullptr)
        Gui::Account->tabLoginCheckRememberPassword_->setChecked(checked);
}

std::string GuiWindowAccount::clientChangelog()
{
    // Reads the stored string, not the text block, so the answer is the same before and after the
    // build.
    return Gui::Account != nullptr ? Gui::Account->clientChangelog_ : std::string();
}

void GuiWindowAccount::setClientChangelog(const std::string& text)
{
    GuiWindowAccount* window = Gui::Account;
    if (window == nullptr)
        return;
    // Stored before the check for the text block: build() picks the string up from this field when
    // the widgets do not exist yet.
    window->clientChangelog_ = text;
    if (window->tabClientChangesTxtChangelog_ == nullptr)
        return;
    window->tabClientChangesTxtChangelog_->setText(text);
    // The bar needs no null check of its own, because build() creates it directly after the text
    // block tested above. It is attached once the new text is in place.
    window->tabClientChangesScbChangelog_->attach(window->tabClientChangesTxtChangelog_);
}

std::string GuiWindowAccount::serverChangelog()
{
    return Gui::Account != nullptr ? Gui::Account->serverChangelog_ : std::string();
}

void GuiWindowAccount::setServerChangelog(const std::string& text)
{
    GuiWindowAccount* window = Gui::Account;
    if (window == nullptr)
        return;
    // Follows setClientChangelog() step by step: store first, then show if the block exists. A
    // change to one of the two setters belongs in the other as well.
    window->serverChangelog_ = text;
    if (window->tabServerChangesTxtChangelog_ == nullptr)
        return;
    window->tabServerChangesTxtChangelog_->setText(text);
    window->tabServerChangesScbChangelog_->attach(window->tabServerChangesTxtChangelog_);
}

// --- Callbacks -------------------------------------------------------------------------------

template <typename Callback>
void GuiWindowAccount::storeCallback(Callback GuiWindowAccount::*member, Callback callback)
{
    // Without a window the callback is discarded, not held for a window created later, so
    // installation has to follow the window's creation. Storing an empty callback uninstalls the
    // old one; clicking that button then brings up the dialog from forward().
    if (Gui::Account != nullptr)
        Gui::Account->*member = std::move(callback);
}

// Returns a copy, or an empty function if there is no window or nothing was installed. Test the
// result before calling it, since calling an empty std::function throws std::bad_function_call.
template <typename Callback>
Callback GuiWindowAccount::readCallback(Callback GuiWindowAccount::*member)
{
    return Gui::Account != nullptr ? Gui::Account->*member : Callback();
}

// clang-format off
void GuiWindowAccount::setOnAbout(ButtonCallback callback) { storeCallback(&GuiWindowAccount::onAbout_, std::move(callback)); }
void GuiWindowAccount::setOnAccountManagement(ButtonCallback callback) { storeCallback(&GuiWindowAccount::onAccountManagement_, std::move(callback)); }
// The field and the argument must have the same callback type, as the template deduces one type
// from both. Passing a button callback for a list field therefore fails to compile.
void GuiWindowAccount::setOnCharacterSelect(ListCallback callback) { storeCallback(&GuiWindowAccount::onCharacterSelect_, std::move(callback)); }
void GuiWindowAccount::setOnConnect(ButtonCallback callback) { storeCallback(&GuiWindowAccount::onConnect_, std::move(callback)); }
void GuiWindowAccount::setOnCrashUpload(ButtonCallback callback) { storeCallback(&GuiWindowAccount::onCrashUpload_, std::move(callback)); }
void GuiWindowAccount::setOnForum(ButtonCallback callback) { storeCallback(&GuiWindowAccount::onForum_, std::move(callback)); }
void GuiWindowAccount::setOnLogin(ButtonCallback callback) { storeCallback(&GuiWindowAccount::onLogin_, std::move(callback)); }
void GuiWindowAccount::setOnOptions(ButtonCallback callback) { storeCallback(&GuiWindowAccount::onOptions_, std::move(callback)); }
void GuiWindowAccount::setOnPasswordReset(ButtonCallback callback) { storeCallback(&GuiWindowAccount::onPasswordReset_, std::move(callback)); }
void GuiWindowAccount::setOnQuit(ButtonCallback callback) { storeCallback(&GuiWindowAccount::onQuit_, std::move(callback)); }
void GuiWindowAccount::setOnRegister(ButtonCallback callback) { storeCallback(&GuiWindowAccount::onRegister_, std::move(callback)); }
void GuiWindowAccount::setOnServerSelect(ListCallback callback) { storeCallback(&GuiWindowAccount::onServerSelect_, std::move(callback)); }

// Calling the returned copy skips forward(), so the button keeps its focus and no dialog appears
// for an empty callback.
GuiWindowAccount::ButtonCallback GuiWindowAccount::getOnAboutForTesting() { return readCallback(&GuiWindowAccount::onAbout_); }
GuiWindowAccount::ButtonCallback GuiWindowAccount::getOnAccountManagementForTesting() { return readCallback(&GuiWindowAccount::onAccountManagement_); }
GuiWindowAccount::ListCallback GuiWindowAccount::getOnCharacterSelectForTesting() { return readCallback(&GuiWindowAccount::onCharacterSelect_); }
GuiWindowAccount::ButtonCallback GuiWindowAccount::getOnConnectForTesting() { return readCallback(&GuiWindowAccount::onConnect_); }
GuiWindowAccount::ButtonCallback GuiWindowAccount::getOnCrashUploadForTesting() { return readCallback(&GuiWindowAccount::onCrashUpload_); }
GuiWindowAccount::ButtonCallback GuiWindowAccount::getOnForumForTesting() { return readCallback(&GuiWindowAccount::onForum_); }
GuiWindowAccount::ButtonCallback GuiWindowAccount::getOnLoginForTesting() { return readCallback(&GuiWindowAccount::onLogin_); }
GuiWindowAccount::ButtonCallback GuiWindowAccount::getOnOptionsForTesting() { return readCallback(&GuiWindowAccount::onOptions_); }
GuiWindowAccount::ButtonCallback GuiWindowAccount::getOnPasswordResetForTesting() { return readCallback(&GuiWindowAccount::onPasswordReset_); }
GuiWindowAccount::ButtonCallback GuiWindowAccount::getOnQuitForTesting() { return readCallback(&GuiWindowAccount::onQuit_); }
GuiWindowAccount::ButtonCallback GuiWindowAccount::getOnRegisterForTesting() { return readCallback(&GuiWindowAccount::onRegister_); }
GuiWindowAccount::ListCallback GuiWindowAccount::getOnServerSelectForTesting() { return readCallback(&GuiWindowAccount::onServerSelect_); }
// clang-format on

// --- The login's dialogs on the account window -------------------------------------------------

namespace {

// Lets the account login work the interface through plain calls and integer handles, without
// knowing any widget type. It keeps no pointer to the window but reads Gui::Account on each call,
// so it can outlive the window or be created before it.
class AccountWindowLogin final : public AccountLoginInterface {
public:
    void hideAccountWindow() override
    {
        if (Gui::Account != nullptr)
            Gui::Account->setVisible(false, false);
    }
    void showAccountWindow() override
    {
        if (Gui::Account != nullptr)
            Gui::Account->setVisible(true, false);
    }
    // Kept apart from showing the window, so the login code can first ask isModalWindowOpen() and
    // leave the focus with a modal window.
    void focusAccountWindow() override
    {
        if (Gui::Account != nullptr)
            Gui::Account->setActive(true);
    }
    bool isModalWindowOpen() override { return Current::modal != nullptr; }
    // Returns a handle for closeDialog(), or 0 if no dialog was made. type and buttons arrive as
    // integers and are cast unchecked, so they must be values of DialogType and DialogButtons.
    // Title and text change places in the inner call, which takes the text first.
    int showDialog(const std::string& title, const std::string& text, int type, int buttons,
                   bool ownedByAccountWindow) override
    {
        // Without an account window the owner is null even when ownership was asked for.
        GuiWidget* owner = ownedByAccountWindow ? Gui::Account : nullptr;
        GuiWindowDialog* dialog = Gui::showDialog(text, title, static_cast<DialogType>(type),
                                                  static_cast<DialogButtons>(buttons), owner, 0.0f, true);
        if (dialog == nullptr)
            return 0;
        // Incremented before use, so the first handle is 1 and 0 stays free to mean failure.
        const int handle = ++lastHandle_;
        // The name is stored instead of the pointer, since the player may close the dialog and
        // leave a pointer dangling.
        dialogs_[handle] = dialog->getName();
        return handle;
    }
    void closeDialog(int handle) override
    {
        // An unknown handle, such as 0 from a failed showDialog() or one closed before, is
        // ignored. The dialog is then searched by name under layer 1, and a missing one gives a
        // null cast and is skipped.
        const auto found = dialogs_.find(handle);
        if (found == dialogs_.end())
            return;
        // By name: the dialog may be gone already.
        if (auto* dialog = dynamic_cast<GuiWindow*>(Gui::findWidget(Gui::layer(1), found->second)))
            dialog->close();
        // Erased whether or not the dialog was still there, so closing the same handle twice does
        // nothing the second time.
        dialogs_.erase(found);
    }
    void showMessage(const std::string& text, const std::string& title) override
    {
        // Gives no handle back, so a message shown this way cannot be closed through
        // closeDialog().
        GuiWindowDialog::showMessage(text, title, DialogType::Error, DialogButtons::Default, Gui::Account, 0.0f);
    }

private:
    int lastHandle_ = 0;
    // Maps a handle to its dialog's name. An entry stays until closeDialog() receives the handle,
    // even if the dialog itself has gone earlier.
    std::map<int, std::string> dialogs_;
};

} // namespace

std::unique_ptr<AccountLoginInterface> makeAccountWindowLoginInterface()
{
    // Each object counts its own handles from 1, so a handle is valid only with the object that
    // issued it.
    return std::make_unique<AccountWindowLogin>();
}

} // namespace CVAClient
