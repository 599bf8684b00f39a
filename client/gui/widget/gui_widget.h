#pragma once
// The base of every element of the newer interface: widgets, windows and the
// layer roots. A widget is a rectangle with a name, a place in the tree
// (parent, layer root, owning window), a type id, alignment and padding, the
// enabled, visible and focused flags, and up to one feature of each kind,
// created on first use, that carries its behaviour. The base routes each
// frame phase to the features it has and, through its child collection, to
// its children.
//
// A widget is owned by its parent's child collection. It never deletes
// itself while the tree is walked: it goes through Gui::destroyQueueAdd.
// Its destructor deletes its features and its subtree and clears every
// pointer the root keeps to it.

#include "client/gui/gui_enums.h"

#include <cstdint>
#include <string>
#include <utility>

namespace CVAClient {

class GuiEvent;
class GuiFeatureAccessible;
class GuiFeatureClickable;
class GuiFeatureCollectable;
class GuiFeatureColorizable;
class GuiFeatureDraggable;
class GuiFeatureEvent;
class GuiFeatureProcessable;
class GuiFeatureRanging;
class GuiFeatureReadable;
class GuiFeatureStorage;
class GuiFeatureTexturable;
class GuiFeatureTooltip;
class GuiFeatureWatchable;

class GuiWidget {
public:
    struct Padding {
        std::int32_t bottom = 0;
        std::int32_t left = 0;
        std::int32_t right = 0;
        std::int32_t top = 0;
    };

    // A name of a layer root ("cursor", "pickers", "root", "tooltips",
    // "windows") makes a layer root without parent. Any other widget goes
    // under the parent, or under the "root" layer when none is given, and
    // joins the parent's child collection when the parent has one. A widget
    // that finds no parent, or whose layer is not root, tooltips, windows or
    // pickers, is a fatal error.
    explicit GuiWidget(const std::string& name, GuiWidget* parent = nullptr);
    GuiWidget(const GuiWidget&) = delete;
    GuiWidget& operator=(const GuiWidget&) = delete;

    // --- Virtual operations, in slot order
    virtual bool hasTooltip() const;
    virtual void hide();
    virtual void align();
    virtual void alignHorizontal();
    virtual void alignVertical();
    virtual void center();
    virtual void show();
    virtual void setSize(const std::int32_t& width, const std::int32_t& height);
    virtual std::pair<std::int32_t, std::int32_t> getSize() const;
    virtual void setHeight(const std::int32_t& height);
    virtual std::int32_t getHeight() const;
    virtual void setWidth(const std::int32_t& width);
    virtual std::int32_t getWidth() const;
    virtual GuiFeatureTooltip* getTooltip();
    virtual std::string getDebugText() const;
    virtual ~GuiWidget();
    virtual void draw(const float& elapsed);
    virtual void execute(const float& elapsed);
    virtual void prepare(const float& elapsed);
    virtual void update(const float& elapsed, GuiEvent& event);
    // A child left this widget's collection; when it was destroyed, the
    // pointer is only good for comparing. Nothing by default: a widget that
    // keeps a pointer to one of its children forgets it here.
    virtual void childRemoved(GuiWidget* child);

    // --- Features: each getter creates its feature (disabled) on first use
    // and never returns null; the has-tests never create.
    GuiFeatureAccessible* getAccessible();
    GuiFeatureClickable* getClickable();
    GuiFeatureCollectable* getCollectable();
    GuiFeatureColorizable* getColorizable();
    GuiFeatureDraggable* getDraggable();
    GuiFeatureEvent* getEvent();
    GuiFeatureProcessable* getProcessable();
    GuiFeatureRanging* getRanging();
    GuiFeatureReadable* getReadable();
    GuiFeatureStorage* getStorage();
    GuiFeatureTexturable* getTexturable();
    GuiFeatureWatchable* getWatchable();
    bool hasAccessible() const { return accessible_ != nullptr; }
    bool hasClickable() const { return clickable_ != nullptr; }
    bool hasCollectable() const { return collectable_ != nullptr; }
    bool hasColorizable() const { return colorizable_ != nullptr; }
    bool hasDraggable() const { return draggable_ != nullptr; }
    bool hasEvent() const { return event_ != nullptr; }
    bool hasProcessable() const { return processable_ != nullptr; }
    bool hasRanging() const { return ranging_ != nullptr; }
    bool hasReadable() const { return readable_ != nullptr; }
    bool hasStorage() const { return storage_ != nullptr; }
    bool hasTexturable() const { return texturable_ != nullptr; }
    bool hasWatchable() const { return watchable_ != nullptr; }

    // --- Flags and tree
    // With recursive, the children follow in collection order.
    void setEnabled(const bool& enabled, const bool& recursive);
    void setVisible(const bool& visible, const bool& recursive);
    // The own flag and that of every ancestor.
    bool isEnabled() const;
    bool isVisible() const;
    // The own flags alone.
    bool isOwnEnabled() const { return enabled_; }
    bool isOwnVisible() const { return visible_; }
    // Both do nothing on the windows layer root. setFocus(true) unfocuses
    // the previous Current::focus first; setHover(false) clears only the flag.
    void setFocus(const bool& focused);
    void setHover(const bool& hovered);
    bool isFocused() const { return focused_; }
    bool isHovered() const { return hovered_; }

    std::string getName() const { return name_; }
    // The name itself, without a copy; good while the widget lives.
    const std::string& getNameRef() const { return name_; }
    std::uint64_t getId() const { return id_; }
    GuiType getType() const { return type_; }
    void setType(const GuiType& type) { type_ = type; }
    GuiWidget* getParent() const { return parent_; }
    bool hasParent() const { return parent_ != nullptr; }
    GuiWidget* getLayerRoot() const { return layerRoot_; }
    bool hasLayerRoot() const { return layerRoot_ != nullptr; }
    GuiWidget* getWindow() const { return window_; }
    bool hasWindow() const { return window_ != nullptr; }
    GuiMembership getMembership() const { return membership_; }
    bool isRootLayer() const { return rootLayer_; }
    bool isTooltipsLayer() const { return tooltipsLayer_; }
    bool isWindowsLayer() const { return windowsLayer_; }
    bool getCapturesKeyboard() const { return capturesKeyboard_; }
    void setCapturesKeyboard(const bool& value) { capturesKeyboard_ = value; }
    bool getBlocksGameInput() const { return blocksGameInput_; }
    void setBlocksGameInput(const bool& value) { blocksGameInput_ = value; }
    bool getMute() const { return mute_; }
    void setMute(const bool& value) { mute_ = value; }
    bool getDebug() const { return debug_; }
    void setDebug(const bool& value) { debug_ = value; }
    Compositor getCompositor() const { return compositor_; }
    void setCompositor(const Compositor& value) { compositor_ = value; }

    // --- Geometry. Positions are relative to the parent's inner origin;
    // absolute adds the parents' positions and left/top paddings.
    void setPosition(const std::int32_t& x, const std::int32_t& y);
    void setX(const std::int32_t& x) { x_ = x; }
    void setY(const std::int32_t& y) { y_ = y; }
    std::int32_t getX(const bool& absolute = false) const;
    std::int32_t getY(const bool& absolute = false) const;
    std::pair<std::int32_t, std::int32_t> getPosition(const bool& absolute = false) const;
    std::int32_t getRight(const bool& absolute = false) const;
    std::int32_t getBottom(const bool& absolute = false) const;
    std::int32_t getInnerLeft(const bool& absolute = false) const;
    std::int32_t getInnerTop(const bool& absolute = false) const;
    std::int32_t getInnerRight(const bool& absolute = false) const;
    std::int32_t getInnerBottom(const bool& absolute = false) const;
    std::int32_t getInnerWidth() const;
    std::int32_t getInnerHeight() const;
    std::int32_t getPaddingHorizontal() const { return paddingLeft_ + paddingRight_; }
    std::int32_t getPaddingVertical() const { return paddingTop_ + paddingBottom_; }
    void setPadding(const std::int32_t& all);
    void setPadding(const std::int32_t& horizontal, const std::int32_t& vertical);
    // This argument order.
    void setPadding(const std::int32_t& top, const std::int32_t& right, const std::int32_t& bottom,
                    const std::int32_t& left);
    // Bottom, left, right, top.
    Padding getPadding() const;
    std::int32_t getPaddingBottom() const { return paddingBottom_; }
    std::int32_t getPaddingLeft() const { return paddingLeft_; }
    std::int32_t getPaddingRight() const { return paddingRight_; }
    std::int32_t getPaddingTop() const { return paddingTop_; }
    void setPaddingBottom(const std::int32_t& value) { paddingBottom_ = value; }
    void setPaddingLeft(const std::int32_t& value) { paddingLeft_ = value; }
    void setPaddingRight(const std::int32_t& value) { paddingRight_ = value; }
    void setPaddingTop(const std::int32_t& value) { paddingTop_ = value; }
    // The setters only store; align (or the axis operations) places.
    void setAlignment(const AlignmentHorizontal& horizontal, const AlignmentVertical& vertical,
                      const std::int32_t& offsetX, const std::int32_t& offsetY);
    void setAlignmentHorizontal(const AlignmentHorizontal& alignment, const std::int32_t& offset);
    void setAlignmentVertical(const AlignmentVertical& alignment, const std::int32_t& offset);
    std::pair<AlignmentHorizontal, std::int32_t> getAlignmentHorizontal() const;
    std::pair<AlignmentVertical, std::int32_t> getAlignmentVertical() const;

    // The state the widget is drawn in.
    Input getInputState(const bool& focus, const bool& hover, const bool& press) const;

    // The next widget id.
    static std::uint64_t peekNextId() { return nextWidgetId_; }

protected:
    // Whether the phase may run: own flags only, as the base does.
    bool ownFlagsAllowPhase() const { return enabled_ && visible_; }
    // The Tab step of execute: focus to the next (Shift: previous) sibling.
    void moveFocusOnTab();

    GuiFeatureAccessible* accessible_ = nullptr;
    std::int32_t alignmentOffsetX_ = 0;
    AlignmentHorizontal alignmentHorizontal_ = AlignmentHorizontal::None;
    std::int32_t alignmentOffsetY_ = 0;
    AlignmentVertical alignmentVertical_ = AlignmentVertical::None;
    GuiFeatureClickable* clickable_ = nullptr;
    GuiFeatureCollectable* collectable_ = nullptr;
    GuiFeatureColorizable* colorizable_ = nullptr;
    Compositor compositor_ = Compositor::Simple;
    bool debug_ = false;
    GuiFeatureDraggable* draggable_ = nullptr;
    bool enabled_ = false;
    GuiFeatureEvent* event_ = nullptr;
    bool focused_ = false;
    bool hovered_ = false;
    std::uint64_t id_;
    bool rootLayer_ = false;
    bool tooltipsLayer_ = false;
    bool windowsLayer_ = false;
    bool capturesKeyboard_ = true;
    bool blocksGameInput_ = true;
    GuiMembership membership_ = GuiMembership::Unknown;
    bool mute_ = false;
    std::string name_;
    GuiWidget* parent_ = nullptr;
    GuiWidget* layerRoot_ = nullptr;
    GuiWidget* window_ = nullptr;
    std::int32_t paddingBottom_ = 0;
    std::int32_t paddingLeft_ = 0;
    std::int32_t paddingRight_ = 0;
    std::int32_t paddingTop_ = 0;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    GuiFeatureProcessable* processable_ = nullptr;
    GuiFeatureRanging* ranging_ = nullptr;
    GuiFeatureReadable* readable_ = nullptr;
    std::int32_t height_ = 0;
    std::int32_t width_ = 0;
    GuiFeatureStorage* storage_ = nullptr;
    GuiFeatureTexturable* texturable_ = nullptr;
    GuiFeatureTooltip* tooltip_ = nullptr;
    GuiType type_ = GuiType::Widget;
    bool visible_ = false;
    GuiFeatureWatchable* watchable_ = nullptr;

private:
    static inline std::uint64_t nextWidgetId_ = 0;
};

} // namespace CVAClient
