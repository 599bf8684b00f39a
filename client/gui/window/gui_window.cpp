#include "client/gui/window/gui_window.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui.h"

namespace CVAClient {

GuiWindow::GuiWindow(const std::string& name) : GuiWidget(name, Gui::layer(1))
{
    getCollectable()->setEnabled(true);
    type_ = GuiType::Window;
}

GuiWindow::~GuiWindow() = default;

void GuiWindow::build() { built_ = true; }

void GuiWindow::updatePosition() { center(); }

void GuiWindow::show()
{
    if (Current::modal != nullptr)
        return;
    if (enabled_) {
        hide();
        return;
    }
    updatePosition();
    GuiWidget::show();
    if (activateOnShow_)
        setActive(true);
}

void GuiWindow::showModal()
{
    if (Current::modal != nullptr)
        return;
    center();
    GuiWidget::show();
    Current::modal = this;
    Current::active = this;
}

void GuiWindow::hide()
{
    if (Current::modal == this)
        Current::modal = nullptr;
    if (Current::active == this)
        Current::active = nullptr;
    GuiWidget::hide();
}

void GuiWindow::center()
{
    GuiWidget::center();
    if (parent_ == nullptr || !parent_->hasCollectable())
        return;
    for (const GuiWidget* other : parent_->getCollectable()->getChildren()) {
        if (other != nullptr && other != this && other->getType() == type_ && other->isVisible())
            x_ += 32;
    }
}

void GuiWindow::setActive(const bool& active)
{
    if (active) {
        if (Current::modal == nullptr)
            Current::active = this;
        return;
    }
    if (Current::active == this)
        Current::active = nullptr;
}

bool GuiWindow::isActiveOrModal(const GuiWidget* window)
{
    return window != nullptr && (Current::active == window || Current::modal == window);
}

} // namespace CVAClient
