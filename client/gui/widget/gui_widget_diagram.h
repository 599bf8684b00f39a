#pragma once
// A small history graph of one number of the program: one pixel column per
// sample, the newest at the right edge, with an optional caption (title,
// value, average) in the lower left corner and a statistics tooltip.
//
// The diagram watches the variable itself: watch<T> binds it once to the
// variable's address, a range and a format, and from then on each sample
// reads the variable, keeps the statistics in the storage feature (key 0 the
// values gathered since the last average, 1 the average, 2 the highest and
// 3 the lowest value seen), maps the value onto the widget's height and
// pushes that height into a ring as wide as the widget. A size change drops
// the history; a new binding of the same type keeps it and the statistics,
// a binding of another type starts the statistics afresh.
//
// A format is used only when it has exactly one conversion that fits the
// bound type (as the watchable feature checks it); otherwise, and when it is
// empty, the type's default ("%f", "%d", "%lu", ...) is used. Averages are
// the mean of the values gathered over a number of samples or a period on
// the interface's clock.

#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_storage.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui_clock.h"
#include "client/gui/widget/gui_widget.h"
#include "trellum/buffer_circular.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidgetDiagram : public GuiWidget {
public:
    explicit GuiWidgetDiagram(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetDiagram() override;

    // Each drops the history: the ring becomes as wide as the widget (a
    // negative width counts as 0).
    void setSize(const std::int32_t& width, const std::int32_t& height) override;
    std::pair<std::int32_t, std::int32_t> getSize() const override;
    void setHeight(const std::int32_t& height) override;
    std::int32_t getHeight() const override;
    void setWidth(const std::int32_t& width) override;
    std::int32_t getWidth() const override;
    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;

    // Binds the diagram to *value (which must outlive the binding) with the
    // range minimum..maximum and the format (empty for the default).
    template <RangingNumber T>
    void watch(const T& minimum, T* value, const T& maximum, const std::string& format);
    // The last average taken (the current value until the first one); 0
    // when the diagram holds another type.
    template <RangingNumber T>
    T getAverage()
    {
        const auto* item = getStorage()->get<T>(keyAverage);
        return item != nullptr ? item->value : T{};
    }
    // One sample: always with force, else only for an active binding whose
    // value changed (or with sample-unchanged set). Nothing at width 0 or
    // without a binding.
    void sample(const bool& force);
    // Drops the history.
    void clear();

    // Each restarts the averaging clock and turns the other kind off; 0 or
    // less means no averaging.
    void setAverageSamples(const std::int32_t& count);
    std::int32_t getAverageSamples() const { return averageSamples_; }
    void setAverageTime(const std::int32_t& milliseconds);
    std::int32_t getAverageTime() const { return averageTime_; }
    void setAutoRange(const bool& value) { autoRange_ = value; }
    bool isAutoRange() const { return autoRange_; }
    void setAutoUpdate(const bool& value) { autoUpdate_ = value; }
    bool isAutoUpdate() const { return autoUpdate_; }
    void setSampleUnchanged(const bool& value) { sampleUnchanged_ = value; }
    bool isSampleUnchanged() const { return sampleUnchanged_; }
    void setFillAlpha(const std::uint8_t& value) { fillAlpha_ = value; }
    std::uint8_t getFillAlpha() const { return fillAlpha_; }
    void setLines(const bool& value) { lines_ = value; }
    bool hasLines() const { return lines_; }
    // The caption (readable feature) and the statistics tooltip.
    void setTextEnabled(const bool& value);
    bool isTextEnabled();
    void setTooltipEnabled(const bool& value);
    bool isTooltipEnabled();
    void setTitle(const std::string& title) { title_ = title; }
    std::string getTitle() const { return title_; }

    // The history, oldest first: pixel heights.
    const Trellum::BufferCircular<int>& getSamples() const { return samples_; }
    const GuiFeatureWatchable* getWatch() const { return watch_.get(); }

    static constexpr std::int32_t keyGathered = 0;
    static constexpr std::int32_t keyAverage = 1;
    static constexpr std::int32_t keyHighest = 2;
    static constexpr std::int32_t keyLowest = 3;

private:
    template <RangingNumber T>
    void sampleValue(const std::string& format);
    // The format the values are printed with for the bound type.
    std::string formatFor(const Number& number) const;

    GuiClock clock_;
    std::int32_t averageTime_ = 0;
    std::int32_t averageSamples_ = 0;
    Trellum::BufferCircular<int> samples_;
    std::uint8_t fillAlpha_ = 0;
    bool lines_ = false;
    std::string format_;
    bool autoRange_ = false;
    bool autoUpdate_ = true;
    bool sampleUnchanged_ = false;
    std::string title_;
    std::unique_ptr<GuiFeatureWatchable> watch_;
};

template <RangingNumber T>
void GuiWidgetDiagram::watch(const T& minimum, T* value, const T& maximum, const std::string& format)
{
    if (value == nullptr)
        return;
    format_ = format;
    GuiFeatureRanging* ranging = getRanging();
    // Statistics of another type would be unreachable under their keys: they
    // start afresh, and so does the count of gathered values.
    if (ranging->getNumberType() != GuiFeatureRanging::numberOf<T>()) {
        getStorage()->clear();
        if (averageSamples_ > 0)
            averageTime_ = 0;
    }
    ranging->set<T>(minimum, *value, maximum, true);
    GuiFeatureStorage* storage = getStorage();
    storage->get<std::vector<T>>();
    if (auto* average = storage->get<T>(keyAverage))
        average->value = *value;
    if (auto* lowest = storage->get<T>(keyLowest))
        lowest->value = maximum;
    if (auto* highest = storage->get<T>(keyHighest))
        highest->value = minimum;
    watch_->watch(value);
}

} // namespace CVAClient
