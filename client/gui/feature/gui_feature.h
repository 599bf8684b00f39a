#pragma once
// The base of every widget feature: a small object that a widget creates on
// first use (disabled) and owns, one per kind of behaviour. Its id comes from
// one 64-bit counter shared by all kinds.

#include <cstdint>

namespace CVAClient {

class GuiWidget;

class GuiFeature {
public:
    explicit GuiFeature(GuiWidget* owner);
    ~GuiFeature();
    GuiFeature(const GuiFeature&) = delete;
    GuiFeature& operator=(const GuiFeature&) = delete;

    bool isEnabled() const { return enabled_; }
    void setEnabled(const bool& enabled) { enabled_ = enabled; }
    std::uint64_t getId() const { return id_; }
    GuiWidget* getOwner() const { return owner_; }

    // The id the next feature takes.
    static std::uint64_t peekNextId() { return nextFeatureId_; }

protected:
    // The common guard of a phase: enabled, with an owner that is enabled
    // and visible through all its ancestors.
    bool canAct() const;

    bool enabled_;
    std::uint64_t id_;
    GuiWidget* owner_;

private:
    static inline std::uint64_t nextFeatureId_ = 0;
};

} // namespace CVAClient
