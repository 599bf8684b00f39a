#include "client/gui/window/gui_window_account.h"

#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/widget/gui_widget_text_box.h"

namespace CVAClient {

GuiWindowAccount::GuiWindowAccount(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowAccount; }

GuiWindowAccount::~GuiWindowAccount()
{
    username_ = nullptr;
    password_ = nullptr;
    rememberUsername_ = nullptr;
    rememberPassword_ = nullptr;
    clientChanges_ = nullptr;
    serverChanges_ = nullptr;
    clientScroll_ = nullptr;
    serverScroll_ = nullptr;
}

void GuiWindowAccount::build()
{
    if (built_)
        return;
    username_ = create<GuiWidgetTextBox>("tabLoginTxtUsername");
    password_ = create<GuiWidgetTextBox>("tabLoginTxtPassword");
    password_->getReadable()->setObfuscated(true);
    rememberUsername_ = create<GuiWidgetCheckBox>("tabLoginChkRememberUsername");
    rememberUsername_->setText("Remember username");
    rememberPassword_ = create<GuiWidgetCheckBox>("tabLoginCheckRememberPassword");
    rememberPassword_->setText("Remember password");
    create<GuiWidgetButton>("btnCrashUpload")->setText("Upload crash dumps");
    clientChanges_ = create<GuiWidgetTextBlock>("tabClientChangesTbkChanges");
    serverChanges_ = create<GuiWidgetTextBlock>("tabServerChangesTbkChanges");
    clientScroll_ = create<GuiWidgetScrollBar>("tabClientChangesScbChanges");
    serverScroll_ = create<GuiWidgetScrollBar>("tabServerChangesScbChanges");
    setBuilt(true);
    setClientChangelog(clientChangelog_);
    setServerChangelog(serverChangelog_);
}

std::string GuiWindowAccount::getUsername() const { return username_ != nullptr ? username_->getText() : ""; }

void GuiWindowAccount::setUsername(const std::string& text)
{
    if (username_ != nullptr)
        username_->setText(text);
}

std::string GuiWindowAccount::getPassword() const { return password_ != nullptr ? password_->getText() : ""; }

void GuiWindowAccount::setPassword(const std::string& text)
{
    if (password_ != nullptr)
        password_->setText(text);
}

void GuiWindowAccount::refresh(const bool& loggedIn)
{
    ++refreshCount_;
    lastRefresh_ = loggedIn;
}

void GuiWindowAccount::setClientChangelog(const std::string& text)
{
    clientChangelog_ = text;
    if (clientChanges_ == nullptr)
        return;
    clientChanges_->setText(text);
    clientScroll_->attach(clientChanges_);
}

void GuiWindowAccount::setServerChangelog(const std::string& text)
{
    serverChangelog_ = text;
    if (serverChanges_ == nullptr)
        return;
    serverChanges_->setText(text);
    serverScroll_->attach(serverChanges_);
}

} // namespace CVAClient
