#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window.h"
#include "platform/debug_output.h"

#include <sstream>

namespace guitest {

using namespace CVAClient;

std::map<std::string, GuiWidget*> buildTree(GuiWidget* parent, const std::string& text)
{
    std::map<std::string, GuiWidget*> made;
    std::vector<GuiWidget*> levels{parent};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        const std::size_t depth = start / 2 + 1;
        std::string name = line.substr(start);
        levels.resize(depth);
        GuiWidget* widget = nullptr;
        if (name.rfind("window:", 0) == 0) {
            name = name.substr(7);
            widget = Gui::create<GuiWindow>(name, "");
        } else {
            int type = 0;
            if (const std::size_t colon = name.find(':'); colon != std::string::npos) {
                type = std::stoi(name.substr(colon + 1));
                name = name.substr(0, colon);
            }
            widget = Gui::create<GuiWidget>(name, levels.back());
            widget->setType(static_cast<GuiType>(type));
        }
        widget->getCollectable()->setEnabled(true);
        widget->setEnabled(true, false);
        widget->setVisible(true, false);
        made[name] = widget;
        levels.push_back(widget);
    }
    return made;
}

std::string childNames(GuiWidget* widget)
{
    std::string names;
    for (GuiWidget* child : widget->getCollectable()->getChildren())
        names += (names.empty() ? "" : " ") + (child != nullptr ? child->getName() : std::string("-"));
    return names;
}

void GuiFixture::SetUp()
{
    GuiKeyboard::setSource([this] { return keys_; });
    auto lines = captured_;
    platform::setDebugCaptureHook([lines](const std::string& text) { lines->push_back(text); });
    Gui::initialize(host_);
    ASSERT_NE(Gui::instance(), nullptr);
    captured_->clear();
}

void GuiFixture::TearDown()
{
    Gui::shutdown();
    platform::setDebugCaptureHook({});
    GuiKeyboard::setSource({});
    GuiProfiler::setEnabled(false);
    GuiProfiler::setClock({});
    GuiProfiler::reset();
}

} // namespace guitest
