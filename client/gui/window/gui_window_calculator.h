#pragma once
// The calculator: a pocket calculator in a window. The player builds an
// expression with 41 buttons (or the matching keys); "=" posts it to the
// game's web service ("?CalcRPN", multipart fields "angle" and "equation"),
// which answers with the evaluated expression and its result ("2+3 = 5") or
// an error text. An answer with "=" fills the input and result displays and
// a history list that can be exported to "Data/CalculatorHistory.txt" under
// the data folder; any other text the service sends, whatever the reply's
// status, is shown whole in the result display, so the player reads the
// service's own error text. A request that brings no text (no reply, an
// empty or overlong body) leaves both displays as they are; "=" stays
// disabled until the next button press after every reply, and a reply that
// is no answer is logged on the GUI channel.
//
// Threads: every widget is touched on the main thread only. One worker
// thread at a time runs the request; it gets copies of the expression, the
// angle mode and the address, and shares with the main thread only the busy
// flag (raised by calculate before the worker starts, cleared by the worker
// last, with release order) and the reply (under a mutex). The main thread
// reads the reply only once busy reads clear. A finished worker is
// joined before the next starts and at destruction; every request has a
// time-out, so that wait is bounded.

#include "client/gui/window/gui_window.h"

#include <SFML/Window/Event.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetCheckBox;
class GuiWidgetListBox;
class GuiWidgetPanel;
class GuiWidgetScrollBar;
class GuiWidgetTextBox;
class Thread;

class GuiWindowCalculator : public GuiWindow {
public:
    enum class AngleMode : std::int32_t { Degree = 0, Radiant = 1 };

    // How long one request may take, in milliseconds.
    static constexpr std::uint32_t requestTimeoutMs = 15000;
    // The most reply bytes taken; a longer reply counts as no reply.
    static constexpr std::int64_t replyLimitBytes = 65536;
    static constexpr std::size_t gridButtonCount = 41;

    explicit GuiWindowCalculator(const std::string& name);
    // Joins a running worker (bounded by the time-out) and saves the
    // position.
    ~GuiWindowCalculator() override;

    // Once: the displays, the button grid, the history area; then
    // updateLayout.
    void build() override;
    // The base's execute, then a finished answer taken over while the window
    // is built, visible and enabled.
    void execute(const float& elapsed) override;
    // The base's handling, then the keyboard shortcuts; Return, which the
    // focused button would take as its click, presses Equals before them.
    void update(const float& elapsed, GuiEvent& event) override;

    // Starts an evaluation of the expression with the angle mode. Nothing
    // while a request runs; an empty expression clears both displays.
    void calculate(const std::string& expression, const AngleMode& mode);
    // Empties both displays.
    void clear();
    // Sizes the panels and the window and places the history area.
    void updateLayout();

    AngleMode getAngleMode() const { return angleMode_; }
    bool isBusy() const { return busy_.load(std::memory_order_acquire); }

    // --- Handlers of the window's buttons; a widget of another window does
    // nothing.
    static void doButtonPressed(GuiWidgetButton* button, GuiEvent& event);
    static void doHelp(GuiWidgetButton* button, GuiEvent& event);
    static void doHistoryClear(GuiWidgetButton* button, GuiEvent& event);
    static void doHistoryExport(GuiWidgetButton* button, GuiEvent& event);

    // How an answer fills the displays. With an "=" at p (the first one) it
    // is an evaluated expression: the input takes the text before " =" (the
    // whole answer when it starts with "="), the result the text after "= "
    // (empty when the answer ends before it). Otherwise only the result
    // changes, to the whole answer.
    struct AnswerParts {
        bool expression = false;
        std::string input;
        std::string result;
    };
    static AnswerParts splitAnswer(const std::string& answer);

    // What a finished request brought: an answer for the displays, or the
    // reason there is none (an error status still brings the service's
    // text).
    enum class Outcome : std::int32_t { Answer, NoReply, ErrorStatus, Empty, TooLong, Unreadable };
    struct Reply {
        Outcome outcome = Outcome::NoReply;
        // The service's text (Answer, and ErrorStatus with a body): the body
        // up to a NUL byte, without a closing line end.
        std::string text;
        // The transfer's result (0 when a reply came) and HTTP status.
        int resultCode = 0;
        long status = 0;
    };
    // Reads a request's result: a body over the reply limit is TooLong, a
    // failed transfer NoReply. Of the body the text before a NUL byte
    // counts, without a closing CR LF or LF. With status 200 it is the
    // Answer (an error text of the service included), or Empty when nothing
    // is left (Unreadable for a body that starts with NUL); with any other
    // status it is ErrorStatus, carrying that text (which may be empty).
    static Reply readReply(int resultCode, long status, bool tooLong, const std::string& body);
    // The line that names a reply that is no answer; "" for an answer.
    static std::string failureLine(const Reply& reply);

    // The export's file: "<data folder>/Data/CalculatorHistory.txt".
    static std::string historyPath();

    // Test seam: the time-out of the requests started from now on; 0 puts
    // back requestTimeoutMs.
    static void setRequestTimeoutForTests(const std::uint32_t& milliseconds);

    // --- Widgets, null until the build.
    GuiWidgetTextBox* getInput() const { return edtInput_; }
    GuiWidgetTextBox* getResult() const { return edtResult_; }
    GuiWidgetButton* getEqualsButton() const { return btnEquals_; }
    GuiWidgetCheckBox* getHistoryCheckBox() const { return chkHistory_; }
    GuiWidgetListBox* getHistoryList() const { return lstHistory_; }

private:
    struct Job;
    static void runWorker(void* argument);
    static GuiWindowCalculator* calculatorOf(GuiWidget* widget);

    void buildGrid();
    void pressButton(GuiWidgetButton* button, GuiEvent& event);
    void setAngleButtons(const AngleMode& mode);
    void takeAnswer(const std::string& answer);
    void takeFailure(const Reply& reply);
    void joinWorker();
    void clearHistory();
    void exportHistory();
    GuiWidgetButton* keyButton(const sf::Event::KeyEvent& key) const;
    // Whether a key is the calculator's shortcut now: it holds the keys
    // (active, or modal), neither display has the focus, and no Alt,
    // Control or system key is held.
    bool takesShortcut(const sf::Event::KeyEvent& key) const;

    AngleMode angleMode_ = AngleMode::Degree;
    std::atomic<bool> busy_{false};
    std::mutex answerMutex_;
    // The reply of the last worker, until execute takes it.
    std::optional<Reply> reply_;
    Thread* worker_ = nullptr;
    // What the running or last worker reads; freed when it is joined.
    std::unique_ptr<Job> job_;

    GuiWidgetPanel* panDisplay_ = nullptr;
    GuiWidgetTextBox* edtInput_ = nullptr;
    GuiWidgetTextBox* edtResult_ = nullptr;
    GuiWidgetPanel* panButtons_ = nullptr;
    std::array<GuiWidgetButton*, gridButtonCount> grid_{};
    GuiWidgetButton* btnDegree_ = nullptr;
    GuiWidgetButton* btnRadiant_ = nullptr;
    GuiWidgetButton* btnEquals_ = nullptr;
    GuiWidgetCheckBox* chkHistory_ = nullptr;
    GuiWidgetPanel* panHistory_ = nullptr;
    GuiWidgetListBox* lstHistory_ = nullptr;
    GuiWidgetScrollBar* scbHistory_ = nullptr;
    GuiWidgetButton* btnHistoryClear_ = nullptr;
    GuiWidgetButton* btnHistoryExport_ = nullptr;
};

} // namespace CVAClient
