#include "client/legacyui/gui_window_progress_batch.h"

#include "client/asset/graphic_slots.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/palette.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "client/stretch/bitmap_font.h"
#include "trellum/ini.h"

#include <climits>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

namespace CVClient {

namespace {

const sf::Color barFill(50, 220, 50);
const sf::Color barBack(10, 10, 10);
constexpr int barMargin = 11;
constexpr int barHeight = 11;

GuiWindowManager* progressRegistryManager() { return widgetRegistry ? widgetRegistry->windowManager : nullptr; }

void registerName(GuiWidget* widget, const char* name)
{
    if (widgetRegistry)
        widgetRegistry->add(widget, name);
}

// Where a count text goes so that the sample text would be centred over the
// bars of a window of width w.
int countTextX(int w, const std::string& sample, int shift) { return (w - 22) / 2 - text_width(sample) / 2 + shift; }

// A dialog's layout file: open while the "GUI" folder exists; a file that
// was missing records every default read and is written at the end.
class LayoutFile {
public:
    explicit LayoutFile(const char* fileName)
    {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::path(getDataWorkingDirectory()) / "GUI";
        if (!std::filesystem::is_directory(folder, error))
            return;
        const std::filesystem::path path = folder / fileName;
        existed_ = std::filesystem::exists(path, error) || error;
        // A regular file within the INI bound only; anything else is said and
        // left as it is, the dialog keeping its defaults.
        ini_ = std::make_unique<Trellum::IniFile>();
        if (!ini_->load(path.string(), CVAClient::DataFiles::iniBytes))
            CVAClient::DataFiles::logRefusal(path.string(), ini_->loadStatus(), CVAClient::DataFiles::iniBytes,
                                             CVAClient::Log::ChannelGui, CVAClient::Log::LevelWarning);
        ini_->storeDefaults = !existed_;
    }

    // Reads the widget's section, keeping the current values for what the
    // file lacks or cannot give. The file is the player's to edit: a value it
    // cannot give would throw out of the HUD's build and end the client, so
    // it is logged as a Warning and the section keeps its defaults.
    template <class Widget>
    void read(Widget& widget, const char* section)
    {
        if (!ini_)
            return;
        try {
            widget.loadProperties(*ini_, section);
        } catch (const std::exception& failure) {
            CVAClient::Log::write(std::string("Progress dialog layout: section ") + section + ": " + failure.what(),
                                  CVAClient::Log::ChannelGui, CVAClient::Log::LevelWarning);
        }
    }

    void finish()
    {
        if (ini_ && !existed_ && !ini_->save())
            CVAClient::Log::write("Progress dialog layout could not be saved.", CVAClient::Log::ChannelGui,
                                  CVAClient::Log::LevelWarning);
        ini_.reset();
    }

private:
    std::unique_ptr<Trellum::IniFile> ini_;
    bool existed_ = true;
};

// A bar's value and maximum brought into 32 bits together, so the filled
// share stays right for any 64-bit amounts.
void scaleForBar(std::int64_t value, std::int64_t maximum, unsigned& barValue, unsigned& barMaximum)
{
    value = std::max<std::int64_t>(value, 0);
    maximum = std::max<std::int64_t>(maximum, 0);
    while (maximum > UINT_MAX || value > UINT_MAX) {
        maximum >>= 1;
        value >>= 1;
    }
    barValue = static_cast<unsigned>(value);
    barMaximum = static_cast<unsigned>(maximum);
}

// The upper half's report: the bar's value and maximum from done and total,
// the percentage text, and the message for the recorder.
void reportProgress(std::int64_t done, std::int64_t total, unsigned& barValue, GuiWidgetProgressBar* bar,
                    std::string& percentText, const std::string& message)
{
    unsigned maximum = 0;
    scaleForBar(done, total, barValue, maximum);
    if (bar)
        bar->setMax(maximum);
    percentText = progressPercentText(done, total);
    if (progressMessageRecorder)
        progressMessageRecorder->messages.push_back(message);
}

template <class Widget>
Widget* addNamed(GuiWindow& window, Widget* widget, const char* name, LayoutFile& layout, const char* section)
{
    window.addChild(widget);
    registerName(widget, name);
    layout.read(*widget, section);
    return widget;
}

GuiWidgetProgressBar* newBar(GuiWindow& window, int y, const unsigned* value)
{
    return new GuiWidgetProgressBar(graphic_bar, barMargin, y, window.w - 2 * barMargin, barHeight, 0, 0, 0, value,
                                    barFill, barBack, 0, &window);
}

} // namespace

std::string progressPercentText(std::int64_t done, std::int64_t total)
{
    if (done == 0)
        return "0%";
    if (done == total || total <= 0)
        return "100%";
    // Both below 2^63 / 100 in practice; the quotient of larger ones would
    // overflow only for amounts no job reports.
    const std::int64_t percent = total > INT64_MAX / 100 ? done / (total / 100) : done * 100 / total;
    return std::to_string(percent) + "%";
}

// --- Batch dialog -----------------------------------------------------------------------------

GuiWindowProgressBatch::GuiWindowProgressBatch(GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, 400, 82, 1, false, progressRegistryManager(), parent)
{
    type = T_WINDOW_PROGRESSBATCH;
    barSheet = graphic_bar;
    LayoutFile layout("GuiBatchProgressDialog.ini");
    layout.read(*this, "dlg.ProgressBatch");

    messageText = addNamed(*this, new GuiWidgetText(barMargin, 11, &message, colorWhite, this),
                           "progress_batch_dialog_message", layout, "lbl.Msg");
    bar = addNamed(*this, newBar(*this, 26, &barValue), "progress_batch_dialog_bar", layout, "prg.Bar");
    percentWidget = addNamed(*this,
                             new GuiWidgetText(countTextX(w, std::to_string(done) + "%", 15), 27, &percentText, colorWhite,
                                               this),
                             "progress_batch_dialog_percent", layout, "lbl.Percent");
    batchMessageText = addNamed(*this, new GuiWidgetText(barMargin, 44, &batchMessage, colorWhite, this),
                                "progress_batch_dialog_batch_message", layout, "lbl.BatchMsg");
    batchBar =
        addNamed(*this, newBar(*this, 59, &batchBarValue), "progress_batch_dialog_batch_bar", layout, "prg.BatchBar");
    const std::string batchSample = std::to_string(batchTotal) + "/" + std::to_string(batchTotal);
    batchCountWidget = addNamed(*this,
                                new GuiWidgetText(countTextX(w, batchSample, 15), 60, &batchCountText, colorWhite, this),
                                "progress_batch_dialog_batch_percent", layout, "lbl.BatchPercent");
    layout.finish();
}

void GuiWindowProgressBatch::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    GuiWindow::update(elapsed, mouse, parentX, parentY);
    percentWidget->x = countTextX(w, "0%", 15);
    batchCountWidget->x = countTextX(w, "0/0", 15);
}

void GuiWindowProgressBatch::setProgress(const std::string& text, std::int64_t value)
{
    message = text;
    done = value;
    reportProgress(done, total, barValue, bar, percentText, text);
}

void GuiWindowProgressBatch::setBatchProgress(const std::string& text, std::int32_t value)
{
    batchMessage = text;
    batchDone = value;
    unsigned maximum = 0;
    scaleForBar(batchDone, batchTotal, batchBarValue, maximum);
    batchBar->setMax(maximum);
    batchCountText = std::to_string(batchDone) + "/" + std::to_string(batchTotal);
    if (progressMessageRecorder)
        progressMessageRecorder->batchMessages.push_back(text);
}

// --- Single-level dialog ----------------------------------------------------------------------

GuiWindowProgress::GuiWindowProgress(SpriteSheet* frameSheet, SpriteSheet* barSheet, int width, std::int64_t total,
                                     GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(frameSheet, width, 50, 1, false, manager, parent), total(total), barSheet(barSheet)
{
    type = T_WINDOW_PROGRESS;
}

void GuiWindowProgress::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    GuiWindow::update(elapsed, mouse, parentX, parentY);
    if (percentWidget)
        percentWidget->x = countTextX(w, "0%", 15);
}

void GuiWindowProgress::setProgress(const std::string& text, std::int64_t value)
{
    message = text;
    done = value;
    reportProgress(done, total, barValue, bar, percentText, text);
}

GuiWindowProgress* build_progress_dialog_for_testing(GuiWidgetContainer* parent)
{
    auto* dialog = new GuiWindowProgress(graphic_frame_big, graphic_bar, 400, 0, progressRegistryManager(), parent);
    registerName(dialog, "progress_dialog");
    LayoutFile layout("GuiProgressDialog.ini");
    layout.read(*dialog, "dlg.Progress");
    dialog->messageText = addNamed(*dialog, new GuiWidgetText(barMargin, 11, &dialog->message, colorWhite, dialog),
                                   "progress_dialog_message", layout, "lbl.Msg");
    dialog->bar = addNamed(*dialog, newBar(*dialog, 26, &dialog->barValue), "progress_dialog_bar", layout, "prg.Bar");
    dialog->percentWidget =
        addNamed(*dialog,
                 new GuiWidgetText(countTextX(dialog->w, std::to_string(dialog->done) + "%", 0), 27,
                                   &dialog->percentText, colorWhite, dialog),
                 "progress_dialog_percent", layout, "lbl.Percent");
    layout.finish();
    return dialog;
}

} // namespace CVClient
