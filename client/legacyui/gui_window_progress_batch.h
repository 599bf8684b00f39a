#pragma once
// The older interface's progress dialogs.
//
// GuiWindowProgressBatch, the two-level dialog: an upper message with a bar
// and a percentage for the current item, and a lower message with a bar and
// "done/total" for the batch. The HUD registers it as
// "progress_batch_dialog"; long jobs (the crash-dump upload) find it by that
// name, set total and batchTotal directly and report through setProgress and
// setBatchProgress.
//
// GuiWindowProgress, the single-level form (the upper half alone), made only
// by build_progress_dialog_for_testing; no part of the client uses it.
//
// Both read their layout from an ini file in the "GUI" folder of the data
// working directory ("GuiBatchProgressDialog.ini", "GuiProgressDialog.ini");
// when that folder exists and the file does not, the first construction
// writes the file with the defaults.
//
// Main thread only.

#include "client/legacyui/gui_window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CVClient {

class GuiWidgetProgressBar;
class GuiWidgetText;

// "0%" for done 0, "100%" for done equal to total, else the truncated
// percentage, computed in 64 bits; "100%" for a total of 0 or less.
std::string progressPercentText(std::int64_t done, std::int64_t total);

// Every message given to any progress dialog, in order (tests).
struct ProgressMessages {
    std::vector<std::string> messages;
    std::vector<std::string> batchMessages;
};
inline ProgressMessages* progressMessageRecorder = nullptr;

class GuiWindowProgressBatch : public GuiWindow {
public:
    // 400 x 82, centred in the parent, frame style 1, not draggable, with the
    // registry's window manager; the six widgets registered under
    // "progress_batch_dialog_*".
    explicit GuiWindowProgressBatch(GuiWidgetContainer* parent);

    // The window update, then the two count texts back to where "0%" and
    // "0/0" would be centred.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The message and the done amount; the bar's maximum becomes total.
    void setProgress(const std::string& text, std::int64_t value);
    // The batch message and steps done; the batch bar's maximum becomes
    // batchTotal.
    void setBatchProgress(const std::string& text, std::int32_t value);

    std::string batchCountText;
    std::int32_t batchTotal = 0;
    std::int32_t batchDone = 0;
    std::string batchMessage;
    std::string percentText;
    // 64 bits: the upload reports byte counts.
    std::int64_t total = 0;
    std::int64_t done = 0;
    std::string message;
    SpriteSheet* barSheet = nullptr;
    // Children; the window owns them.
    GuiWidgetProgressBar* bar = nullptr;
    GuiWidgetProgressBar* batchBar = nullptr;
    GuiWidgetText* batchMessageText = nullptr;
    GuiWidgetText* messageText = nullptr;
    GuiWidgetText* batchCountWidget = nullptr;
    GuiWidgetText* percentWidget = nullptr;

private:
    // What the bars read: done and batch done, scaled into 32 bits with
    // their maximums.
    unsigned barValue = 0;
    unsigned batchBarValue = 0;
};

class GuiWindowProgress : public GuiWindow {
public:
    // Centred in the parent, width x 50, frame style 1, not draggable.
    GuiWindowProgress(SpriteSheet* frameSheet, SpriteSheet* barSheet, int width, std::int64_t total,
                      GuiWindowManager* manager, GuiWidgetContainer* parent);

    // As the batch dialog's.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;
    void setProgress(const std::string& text, std::int64_t value);

    std::int64_t done = 0;
    std::string message;
    std::string percentText;
    std::int64_t total = 0;
    SpriteSheet* barSheet = nullptr;
    GuiWidgetProgressBar* bar = nullptr;
    GuiWidgetText* messageText = nullptr;
    GuiWidgetText* percentWidget = nullptr;

private:
    friend GuiWindowProgress* build_progress_dialog_for_testing(GuiWidgetContainer* parent);
    unsigned barValue = 0;
};

// Makes the single-level dialog in the parent (400 wide, with the registry's
// window manager), registers it as "progress_dialog" and its widgets as
// "progress_dialog_message", "_bar" and "_percent", read from
// "GuiProgressDialog.ini".
GuiWindowProgress* build_progress_dialog_for_testing(GuiWidgetContainer* parent);

} // namespace CVClient
