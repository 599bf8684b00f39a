#pragma once
// A widget's children, in drawing order: the first is drawn first (behind),
// the last on top. The collection owns them and hands every frame phase on
// to them, so the interface's tree is the tree of these collections under
// the layer roots. It also keeps a selected index, a scrollable window of
// visible children, and moves a child to either end of the list.
//
// The phase loops walk the list by index and look at its size at every
// step, so a child removed during a visit never leaves a stale iterator.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_enums.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

class GuiEvent;

class GuiFeatureCollectable : public GuiFeature {
public:
    // Called with the collection, the child's index and the child.
    using Callback = std::function<void(GuiFeatureCollectable*, unsigned const&, GuiWidget*)>;
    using Compare = std::function<bool(GuiWidget*, GuiWidget*)>;

    explicit GuiFeatureCollectable(GuiWidget* owner);
    // Destroys every child.
    ~GuiFeatureCollectable();

    // --- Phases: each runs only while the feature is enabled, the owner is
    // enabled and visible through its ancestors (draw: visible only) and the
    // collection is not flagged empty.
    void prepare(const float& seconds);
    // Stops at the first child that handles the event. In the windows layer
    // the front-most window (the last) goes first, and a press, release or
    // wheel turn stops at the front-most shown window under the pointer.
    void update(const float& seconds, GuiEvent& event);
    void execute(const float& seconds);
    void draw(const float& seconds);

    // --- Membership
    // Appends (no duplicate test) and clears the empty flag.
    void add(GuiWidget* widget);
    // Creates a widget of the type under the owner; false without an owner,
    // for a name already in the list, or when the type cannot be created.
    bool createChild(const std::string& name, const GuiType& type, Callback callback = nullptr);
    GuiWidget* get(const std::string& name) const;
    GuiWidget* getAt(const unsigned& index) const;
    // Index of the first child of that name (exact), -1 when none.
    int indexOf(const std::string& name) const;
    // indexOf of the widget's name; -1 for null.
    int indexOfWidget(const GuiWidget* widget) const;
    bool has(const std::string& name) const;
    bool hasIndex(const unsigned& index) const;
    // Whether a child has the widget's name; false for null.
    bool contains(const GuiWidget* widget) const;
    // The caller makes sure the list is not empty.
    GuiWidget* front() const { return children_.front(); }
    GuiWidget* back() const { return children_.back(); }
    std::vector<GuiWidget*>& getChildren() { return children_; }
    const std::vector<GuiWidget*>& getChildren() const { return children_; }
    // Set at construction and by clear, cleared by add; removals leave it.
    bool isEmpty() const { return empty_; }
    bool withChild(const std::string& name, Callback callback);
    bool withChildAt(const unsigned& index, Callback callback);
    // The sibling index + direction away (wrapping -1 to the last and the
    // count to 0); direction 0 gives the widget's own entry. Null for a
    // widget whose name is not in the list.
    GuiWidget* nextSibling(const GuiWidget* widget, const int& direction) const;

    // --- Removal: each destroys the child. The owner hears of every child
    // that leaves the list (GuiWidget::childRemoved), but not while it is
    // being destroyed itself.
    bool remove(const std::string& name, Callback callback = nullptr);
    // Calls the callback, then destroys the child; the entry goes only when
    // the destruction succeeded.
    bool removeAt(const unsigned& index, Callback callback = nullptr);
    // remove by the widget's name; false for null.
    bool removeWidget(const GuiWidget* widget, Callback callback = nullptr);
    // Removes this very widget (compared by identity, not by name).
    bool removeChild(const GuiWidget* widget);
    // Takes this very widget out of the list without destroying it (the
    // destruction of a widget takes it off its parent's list this way);
    // false when it is not in the list.
    bool release(GuiWidget* widget);
    // Destroys and drops every child, then sets the empty flag.
    void clear();
    // The same in time linear in the count: the children leave the list
    // together, before the first dies, so none may look for its siblings in
    // the list as it dies.
    void clearAtOnce();

    void sort(const Compare& compare);
    static bool lessByName(GuiWidget* first, GuiWidget* second);
    static bool greaterByName(GuiWidget* first, GuiWidget* second);

    // --- Moves. moveBack brings a child to the start: method 0 swaps it with
    // the first, method 1 rotates it there keeping the others in order; any
    // other method is a fatal error. moveFront moves the child to the end
    // keeping the others in order (A B C D E with index 1 gives A C D E B). The
    // widget forms find the child by identity; an absent one changes nothing.
    void moveBack(const unsigned& index, const int& method);
    void moveBack(const GuiWidget* widget, const int& method);
    void moveFront(const unsigned& index);
    void moveFront(const GuiWidget* widget);

    // --- Selection
    void select(const GuiWidget* widget);
    void select(const std::string& name);
    // On a non-empty list: any index up to the last, or -1 to clear.
    void setSelectedIndex(const unsigned& index);
    int getSelectedIndex() const { return selected_; }
    GuiWidget* getSelected() const;
    std::string getSelectedName() const;

    // --- Scrolling. scrollMax = count - max(visibleCount, 1), at least 0.
    // With modifiers the step becomes half a page with Shift, a page with
    // Control, two pages with Alt (read in that order).
    unsigned scrollMax() const;
    unsigned scrollToEnd();
    void scrollToStart() { firstVisible_ = 0; }
    unsigned getFirstVisible() const { return firstVisible_; }
    // The field itself, for a watch that follows the scrolling.
    std::uint32_t* getFirstVisibleAddress() { return &firstVisible_; }
    void scrollDown(const unsigned& step, const bool& withModifiers);
    void scrollUp(const unsigned& step, const bool& withModifiers);
    void setVisibleCount(const unsigned& count) { visibleCount_ = count; }
    unsigned getVisibleCount() const { return visibleCount_; }
    void setReverse(const bool& value) { reverse_ = value; }
    bool isReverse() const { return reverse_; }
    void setProcessOverflow(const bool& value) { processOverflow_ = value; }
    bool isProcessOverflow() const { return processOverflow_; }

private:
    bool canRun(bool drawing) const;
    template <typename Step>
    void visit(bool fitTest, bool lastToFirst, Step step);
    bool fits(GuiWidget* child) const;
    int indexOfIdentity(const GuiWidget* widget) const;
    void noteRemoved(GuiWidget* child);
    unsigned modifiedStep(unsigned step, bool withModifiers) const;
    void noteMove(unsigned index, const char* what) const;

    std::vector<GuiWidget*> children_;
    bool empty_ = true;
    std::uint32_t visibleCount_ = 0;
    std::uint32_t firstVisible_ = 0;
    bool processOverflow_ = true;
    bool reverse_ = false;
    std::int32_t selected_ = -1;
};

} // namespace CVAClient
