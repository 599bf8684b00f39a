#include "client/gui/feature/gui_feature_readable.h"

#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "client/stretch/bitmap_font.h"

#include <algorithm>

namespace CVAClient {
namespace {

// Every line end becomes one line feed; a lone CR vanishes; tabs become blanks.
std::string normalise(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            out += ' ';
        } else if (c == '\n') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\r')
                ++i;
        } else if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                out += '\n';
                ++i;
            }
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

GuiFeatureReadable::~GuiFeatureReadable()
{
    lines_.clear();
    lineWidths_.clear();
    text_.clear();
}

std::int32_t GuiFeatureReadable::measure(const std::string& text) { return text_width(std::string_view(text)); }

std::vector<std::string> GuiFeatureReadable::wrap(const std::string& raw, const std::int32_t& wrapWidth)
{
    std::vector<std::string> lines;
    const std::string text = normalise(raw);
    if (text.empty())
        return lines;
    if (wrapWidth <= 0) {
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            if (end > start)
                lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool last = i + 1 == text.size();
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            continue;
        }
        if (c == ' ') {
            std::size_t end = text.find(' ', i + 1);
            end = end == std::string::npos ? text.size() : end + 1;
            const std::string word = text.substr(i + 1, end - (i + 1));
            if (measure(line + " " + word) > wrapWidth) {
                lines.push_back(line);
                line.clear();
            } else {
                line += ' ';
            }
        } else {
            if (measure(line + c) > wrapWidth) {
                lines.push_back(line);
                line.clear();
            }
            line += c;
        }
        if (last)
            lines.push_back(line);
    }
    return lines;
}

void GuiFeatureReadable::setText(const std::string& text, const std::int32_t& wrapWidth)
{
    enabled_ = false;
    lines_.clear();
    lineWidths_.clear();
    text_.clear();
    if (text.empty())
        return;
    enabled_ = true;
    text_ = text;
    wrapWidth_ = wrapWidth;
    layout();
}

void GuiFeatureReadable::layout()
{
    lines_ = wrap(text_, wrapWidth_);
    lineWidths_.clear();
    width_ = minWidth_;
    height_ = lineHeight_;
    if (lines_.empty())
        return;
    for (const std::string& line : lines_) {
        const std::int32_t w = measure(line);
        lineWidths_.push_back(w);
        width_ = std::max(width_, w);
    }
    height_ = static_cast<std::int32_t>(lines_.size()) * lineHeight_;
}

void GuiFeatureReadable::setWrapWidth(const std::int32_t& value)
{
    wrapWidth_ = value;
    layout();
}

void GuiFeatureReadable::setMinWidth(const std::int32_t& value)
{
    minWidth_ = value;
    layout();
}

void GuiFeatureReadable::setAlignment(const std::int32_t& value)
{
    alignment_ = value;
    layout();
}

void GuiFeatureReadable::setLineHeight(const std::int32_t& value)
{
    lineHeight_ = std::max(value, 12);
    layout();
}

std::string GuiFeatureReadable::getLine(const std::size_t& index) const
{
    return index < lines_.size() ? lines_[index] : std::string();
}

std::int32_t GuiFeatureReadable::getLineWidth(const std::size_t& index) const
{
    return index < lineWidths_.size() ? lineWidths_[index] : -1;
}

void GuiFeatureReadable::draw(const int& x, const int& y, const sf::Color& colour)
{
    if (!enabled_ || owner_ == nullptr || !owner_->isVisible() || colour.a < 1 || lines_.empty())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Draw);
    if (owner_->getCompositor() != Compositor::Simple)
        return;
    std::uint32_t row = 0;
    for (std::size_t i = firstVisibleLine_; i < lines_.size(); ++i) {
        ++row;
        if (visibleLines_ != 0 && row > visibleLines_)
            break;
        if (lines_[i].empty())
            continue;
        int lineX = x;
        if (alignment_ == 1 && lineWidths_[i] < minWidth_)
            lineX += minWidth_ - lineWidths_[i];
        const int lineY = y + static_cast<int>(i - firstVisibleLine_) * lineHeight_;
        Gui::drawText(lines_[i], lineX, lineY, colour, true);
    }
}

} // namespace CVAClient
