/*
 * Keeps a widget's children in one ordered list, runs the frame phases over that list and edits
 * it. A phase first passes canRun, then gives visit a step that calls the same phase on a child;
 * visit alone decides order, window and fit test. Children are looked up by name for most callers,
 * and by pointer where one exact child must be found. A removal that destroys takes the entry out
 * first, then calls Gui::destroy, then tells the owner through noteRemoved. Selection and
 * scrolling are indices into the same list, so they stand for positions and not for particular
 * widgets.
 */
#include "client/gui/feature/gui_feature_collectable.h"

#include "client/gui/gui.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"

#include <algorithm>

namespace CVAClient {

GuiFeatureCollectable::GuiFeatureCollectable(GuiWidget* owner) : GuiFeature(owner) {}

GuiFeatureCollectable::~GuiFeatureCollectable()
{
    // The owner is being destroyed: it hears of no removal any more.
    owner_ = nullptr;
    clear();
    children_.clear();
    children_.shrink_to_fit();
}

// Runs after the entry has left the list, so the owner's childRemoved finds the list without the
// child. Except after release, Gui::destroy has already been called on the child, so the pointer
// is good for comparing and not for use.
void GuiFeatureCollectable::noteRemoved(GuiWidget* child)
{
    if (owner_ != nullptr)
        owner_->childRemoved(child);
}

// --- Phases ---------------------------------------------------------------------------------

bool GuiFeatureCollectable::canRun(bool drawing) const
{
    // This is the flag, not children_.empty(): it stays false after removeAt takes the last child,
    // and the visit then finds nothing to do. Children put in through getChildren() are not run
    // until an add clears the flag.
    if (empty_)
        return false;
    // Drawing asks for visibility only; the other phases for the common guard.
    if (drawing)
        return enabled_ && owner_ != nullptr && owner_->isVisible();
    return canAct();
}

bool GuiFeatureCollectable::fits(GuiWidget* child) const
{
    // With processOverflow_ on, the default, every child passes and Gui::fitsParent is not asked.
    return processOverflow_ || Gui::fitsParent(child);
}

// Visits the children as the phases do: from last to first when asked (the
// windows layer's update) or when all are visited in reverse; all in list
// order; or the window of visibleCount_ children from firstVisible_. The fit
// test applies only when all children are visited. step returns true to stop.
template <typename Step>
void GuiFeatureCollectable::visit(bool fitTest, bool lastToFirst, Step step)
{
    // A window needs only one of the two values. With 10 children, firstVisible_ 2 and
    // visibleCount_ 3 visit indices 2, 3 and 4; firstVisible_ 2 and visibleCount_ 0 visit 2 to 9.
    const bool all = firstVisible_ == 0 && visibleCount_ == 0;
    // lastToFirst overrides the window, while reverse_ counts only when no window is set.
    if (lastToFirst || (all && reverse_)) {
        for (std::size_t n = children_.size(); n > 0;) {
            --n;
            // A step may have shortened the list. If the step at index 4 leaves two children, n
            // falls to 3, is set back to 2, and the walk goes on at index 1.
            if (n >= children_.size()) {
                n = children_.size();
                continue;
            }
            GuiWidget* child = children_[n];
            if (child != nullptr && (!fitTest || fits(child)) && step(child))
                return;
        }
        return;
    }
    std::uint32_t visited = 0;
    for (std::size_t i = all ? 0 : firstVisible_; i < children_.size(); ++i) {
        GuiWidget* child = children_[i];
        if (child == nullptr)
            continue;
        if (all) {
            if (fitTest && !fits(child))
                continue;
        } else {
            // The page is counted in children visited, not in indices, so null entries take no
            // place in it: from index 2 with a page of 3 and a null at index 3, the walk visits 2,
            // 4 and 5.
            if (visibleCount_ != 0 && visited >= visibleCount_)
                break;
            ++visited;
        }
        if (step(child))
            return;
    }
}

void GuiFeatureCollectable::prepare(const float& seconds)
{
    if (!canRun(false))
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Prepare);
    // No fit test here or in execute: a child that does not fit its parent is left out of update
    // and draw only.
    visit(false, false, [&seconds](GuiWidget* child) {
        child->prepare(seconds);
        return false;
    });
}

void GuiFeatureCollectable::update(const float& seconds, GuiEvent& event)
{
    if (!canRun(false) || event.isHandled())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
    // Among the windows a click or wheel turn ends at the front-most window
    // under the pointer, whether it used the event or not: handed on, a
    // click on a window's bare background pressed the button or turned the
    // list of a window hidden behind it.
    const bool windows = owner_ == Gui::layer(1);
    // Stopping early means the remaining children get no update at all in this frame, not merely
    // no event. Work that must happen in every frame belongs in prepare or execute, whose steps
    // never stop the walk.
    visit(true, windows, [&seconds, &event, windows](GuiWidget* child) {
        child->update(seconds, event);
        // The child is updated before the pointer test, so the front-most window gets its chance
        // at the event before the walk ends there.
        return event.isHandled() || (windows && Gui::takesPointer(child, event));
    });
}

void GuiFeatureCollectable::execute(const float& seconds)
{
    if (!canRun(false))
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Execute);
    visit(false, false, [&seconds](GuiWidget* child) {
        child->execute(seconds);
        return false;
    });
}

void GuiFeatureCollectable::draw(const float& seconds)
{
    if (!canRun(true))
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Draw);
    // The visiting order is the stacking order. With reverse_ set and no window, the first child
    // is drawn last and so ends up on top.
    visit(true, false, [&seconds](GuiWidget* child) {
        child->draw(seconds);
        return false;
    });
}

// --- Membership -----------------------------------------------------------------------------

void GuiFeatureCollectable::add(GuiWidget* widget)
{
    children_.push_back(widget);
    empty_ = false;
}

bool GuiFeatureCollectable::createChild(const std::string& name, const GuiType& type, Callback callback)
{
    if (owner_ == nullptr || has(name))
        return false;
    GuiWidget* widget = Gui::createWidget(type, name, owner_);
    if (widget == nullptr)
        return false;
    if (callback) {
        // Nothing here calls add: the index counts on Gui::createWidget having appended the new
        // widget to this list, which makes it the last entry.
        const unsigned index = static_cast<unsigned>(children_.size() - 1);
        callback(this, index, widget);
    }
    return true;
}

GuiWidget* GuiFeatureCollectable::get(const std::string& name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : children_[static_cast<std::size_t>(index)];
}

GuiWidget* GuiFeatureCollectable::getAt(const unsigned& index) const
{
    return index < children_.size() ? children_[index] : nullptr;
}

int GuiFeatureCollectable::indexOf(const std::string& name) const
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i] != nullptr && children_[i]->getNameRef() == name)
            return static_cast<int>(i);
    }
    return -1;
}

int GuiFeatureCollectable::indexOfWidget(const GuiWidget* widget) const
{
    // Goes by name, so a widget of another collection that shares a child's name yields that
    // child's index. Use indexOfIdentity when the very same object is meant.
    return widget == nullptr ? -1 : indexOf(widget->getName());
}

int GuiFeatureCollectable::indexOfIdentity(const GuiWidget* widget) const
{
    if (widget == nullptr)
        return -1;
    // Compares pointers and never dereferences them, so removeAt can look for a child that its
    // callback may already have destroyed.
    const auto found = std::find(children_.begin(), children_.end(), widget);
    return found == children_.end() ? -1 : static_cast<int>(found - children_.begin());
}

bool GuiFeatureCollectable::has(const std::string& name) const { return indexOf(name) >= 0; }

bool GuiFeatureCollectable::hasIndex(const unsigned& index) const { return getAt(index) != nullptr; }

bool GuiFeatureCollectable::contains(const GuiWidget* widget) const { return indexOfWidget(widget) >= 0; }

bool GuiFeatureCollectable::withChild(const std::string& name, Callback callback)
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    return withChildAt(static_cast<unsigned>(index), std::move(callback));
}

bool GuiFeatureCollectable::withChildAt(const unsigned& index, Callback callback)
{
    GuiWidget* child = getAt(index);
    if (child == nullptr)
        return false;
    // The callback is optional: the result tells whether the child exists, not whether anything
    // was called.
    if (callback)
        callback(this, index, child);
    return true;
}

GuiWidget* GuiFeatureCollectable::nextSibling(const GuiWidget* widget, const int& direction) const
{
    const int own = indexOfWidget(widget);
    if (own < 0)
        return nullptr;
    if (direction == 0)
        return children_[static_cast<std::size_t>(own)];
    const long long count = static_cast<long long>(children_.size());
    long long index = static_cast<long long>(own) + direction;
    // Only one place beyond either end wraps. With 4 children, index 3 and direction 1 give 4 and
    // so 0, index 0 and direction -1 give 3, but index 3 and direction 2 give 5 and so null.
    if (index == -1)
        index = count - 1;
    else if (index == count)
        index = 0;
    if (index < 0 || index >= count)
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// --- Removal --------------------------------------------------------------------------------

bool GuiFeatureCollectable::remove(const std::string& name, Callback callback)
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    return removeAt(static_cast<unsigned>(index), std::move(callback));
}

bool GuiFeatureCollectable::removeAt(const unsigned& index, Callback callback)
{
    GuiWidget* child = getAt(index);
    if (child == nullptr)
        return false;
    if (callback)
        callback(this, index, child);
    // The callback may have changed the list; find the child again.
    const int at = indexOfIdentity(child);
    // The callback may have removed the child itself. It is then not destroyed a second time, and
    // the result is false although the child is gone.
    if (at < 0)
        return false;
    // The entry leaves before the child dies, so nothing can meet it half
    // destroyed; a failed destruction puts it back.
    children_.erase(children_.begin() + at);
    // The destruction of a widget also releases it from its parent's list. With the entry already
    // erased that release finds nothing, so the owner is told once, by noteRemoved below.
    if (!Gui::destroy(child)) {
        // Back at its old index, so the drawing order is unchanged.
        children_.insert(children_.begin() + at, child);
        return false;
    }
    noteRemoved(child);
    return true;
}

bool GuiFeatureCollectable::removeWidget(const GuiWidget* widget, Callback callback)
{
    if (widget == nullptr)
        return false;
    // Where two children share a name the first one goes, even if widget is the second;
    // removeChild takes exactly the one given.
    return remove(widget->getName(), std::move(callback));
}

bool GuiFeatureCollectable::removeChild(const GuiWidget* widget)
{
    const int at = indexOfIdentity(widget);
    if (at < 0)
        return false;
    return removeAt(static_cast<unsigned>(at));
}

bool GuiFeatureCollectable::release(GuiWidget* widget)
{
    const int at = indexOfIdentity(widget);
    if (at < 0)
        return false;
    children_.erase(children_.begin() + at);
    // The widget is still alive here, and its destruction is now the caller's affair.
    noteRemoved(widget);
    return true;
}

void GuiFeatureCollectable::clear()
{
    // The front is read anew in each round, so a dying child may take siblings off the list, and a
    // child added meanwhile is destroyed too. Every erase shifts the rest down: 1000 children cost
    // 499500 pointer moves, which clearAtOnce avoids.
    while (!children_.empty()) {
        GuiWidget* child = children_.front();
        children_.erase(children_.begin());
        Gui::destroy(child);
        noteRemoved(child);
    }
    empty_ = true;
}

void GuiFeatureCollectable::clearAtOnce()
{
    std::vector<GuiWidget*> leaving;
    leaving.swap(children_);
    for (GuiWidget* child : leaving) {
        Gui::destroy(child);
        noteRemoved(child);
    }
    // The list keeps its room for the next children.
    if (children_.empty()) {
        // clear drops the pointers but keeps the capacity, and the swap hands that buffer back to
        // children_. If children were added during the destruction, the list is left as it is.
        leaving.clear();
        children_.swap(leaving);
    }
    empty_ = true;
}

void GuiFeatureCollectable::sort(const Compare& compare)
{
    // std::sort needs a strict ordering and may reorder children that compare equal. An empty
    // compare leaves the list alone. Sorting also changes the stacking, since the list is the
    // drawing order.
    if (!children_.empty() && compare)
        std::sort(children_.begin(), children_.end(), compare);
}

bool GuiFeatureCollectable::lessByName(GuiWidget* first, GuiWidget* second)
{
    return first != nullptr && second != nullptr && first->getNameRef() < second->getNameRef();
}

bool GuiFeatureCollectable::greaterByName(GuiWidget* first, GuiWidget* second)
{
    return first != nullptr && second != nullptr && first->getNameRef() > second->getNameRef();
}

// --- Moves ----------------------------------------------------------------------------------

void GuiFeatureCollectable::noteMove(unsigned index, const char* what) const
{
    if (!GuiProfiler::isEnabled())
        return;
    const GuiWidget* child = children_[index];
    const std::string type = child != nullptr ? toString(child->getType()) : std::string();
    const std::string name = child != nullptr ? child->getName() : std::string();
    GuiProfiler::log("Moving #%d %s(\"%s\") %s", static_cast<int>(index) + 1, type.c_str(), name.c_str(), what);
}

void GuiFeatureCollectable::moveBack(const unsigned& index, const int& method)
{
    if (index >= children_.size())
        return;
    if (method != 0 && method != 1) {
        Gui::error("Invalid move method for GuiFeatureCollectable::moveBack()!", false, __FILE__, __LINE__);
        return;
    }
    const auto at = children_.begin() + index;
    // For A B C D and index 2, the swap gives C B A D and the rotation gives C A B D.
    if (method == 0) {
        noteMove(index, "to the front by a swap...");
        std::iter_swap(children_.begin(), at);
    } else {
        noteMove(index, "to the front by a rotation...");
        std::rotate(children_.begin(), at, at + 1);
    }
}

void GuiFeatureCollectable::moveBack(const GuiWidget* widget, const int& method)
{
    const int at = indexOfIdentity(widget);
    if (at >= 0)
        moveBack(static_cast<unsigned>(at), method);
}

void GuiFeatureCollectable::moveFront(const unsigned& index)
{
    if (index >= children_.size())
        return;
    noteMove(index, "to the back by a rotation...");
    // Only the child moves: the others keep their order among themselves,
    // so the windows behind an activated one keep their stacking.
    const auto at = children_.begin() + index;
    // For the last child, at + 1 is end() and the rotation changes nothing.
    std::rotate(at, at + 1, children_.end());
}

void GuiFeatureCollectable::moveFront(const GuiWidget* widget)
{
    const int at = indexOfIdentity(widget);
    if (at >= 0)
        moveFront(static_cast<unsigned>(at));
}

// --- Selection ------------------------------------------------------------------------------

void GuiFeatureCollectable::select(const GuiWidget* widget)
{
    if (widget != nullptr)
        select(widget->getName());
}

void GuiFeatureCollectable::select(const std::string& name)
{
    const int index = indexOf(name);
    // An unknown name keeps the former selection.
    if (index >= 0)
        selected_ = index;
}

void GuiFeatureCollectable::setSelectedIndex(const unsigned& index)
{
    if (children_.empty())
        return;
    // The largest unsigned value stands for -1. It passes the range test by this first comparison,
    // and the cast turns it back into -1, which getSelected reads as no selection.
    if (index == static_cast<unsigned>(-1) || index < children_.size())
        selected_ = static_cast<std::int32_t>(index);
}

GuiWidget* GuiFeatureCollectable::getSelected() const
{
    if (selected_ < 0)
        return nullptr;
    // getAt checks the range again, because the list may have become shorter since the index was
    // stored.
    return getAt(static_cast<unsigned>(selected_));
}

std::string GuiFeatureCollectable::getSelectedName() const
{
    const GuiWidget* selected = getSelected();
    return selected != nullptr ? selected->getName() : std::string();
}

// --- Scrolling ------------------------------------------------------------------------------

unsigned GuiFeatureCollectable::scrollMax() const
{
    const long long count = static_cast<long long>(children_.size());
    // Signed 64-bit values keep count - page from wrapping when the page is larger than the list.
    // 10 children with a page of 4 give 6, so the last page shows indices 6 to 9; 2 children with
    // a page of 4 give 0.
    const long long page = std::max<long long>(visibleCount_, 1);
    return static_cast<unsigned>(std::max<long long>(count - page, 0));
}

unsigned GuiFeatureCollectable::scrollToEnd()
{
    firstVisible_ = scrollMax();
    return firstVisible_;
}

unsigned GuiFeatureCollectable::modifiedStep(unsigned step, bool withModifiers) const
{
    if (!withModifiers)
        return step;
    // A held modifier replaces the caller's step and does not multiply it. Half a page is an
    // integer division: a page of 5 gives 2.
    const KeyboardModifiers held = GuiKeyboard::modifiers();
    if (held.shift)
        return visibleCount_ / 2;
    if (held.control)
        return visibleCount_;
    if (held.alt)
        return 2 * visibleCount_;
    return step;
}

void GuiFeatureCollectable::scrollDown(const unsigned& step, const bool& withModifiers)
{
    // Added in 64 bits so that a huge step is clamped and does not wrap. With 10 children, a page
    // of 4 and firstVisible_ 5, a step of 3 gives 8, which is cut to 6.
    const long long next = static_cast<long long>(firstVisible_) + modifiedStep(step, withModifiers);
    firstVisible_ = static_cast<std::uint32_t>(std::min<long long>(next, scrollMax()));
}

void GuiFeatureCollectable::scrollUp(const unsigned& step, const bool& withModifiers)
{
    const long long next = static_cast<long long>(firstVisible_) - modifiedStep(step, withModifiers);
    // The inner max stops at the start. The outer min matters after the list has shrunk: with
    // firstVisible_ 9, 6 children left and a page of 4, a step of 1 gives 8, which is cut to 2.
    firstVisible_ = static_cast<std::uint32_t>(std::min<long long>(std::max<long long>(next, 0), scrollMax()));
}

} // namespace CVAClient
