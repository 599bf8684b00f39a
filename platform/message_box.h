#pragma once
// Message boxes on Linux.
//
// A box is answered, in this order of choice:
//  1. by the test hook, when one is set;
//  2. in a small window, when the X display of DISPLAY opens
//     (platform/message_box_window.h);
//  3. on the terminal, when standard input and standard error are terminals:
//     caption and text go to standard error and the user types the answer;
//  4. by nobody: caption and text go to standard error, followed by the
//     default answer, which is returned at once.
// Nothing ever waits in a run without a display and a terminal.

#include <functional>
#include <string>

namespace platform {

enum class MessageBoxIcon { None, Information, Warning, Error, Question };
enum class MessageBoxButtons { Ok, OkCancel, YesNo, RetryCancel };
enum class MessageBoxAnswer { Ok, Cancel, Yes, No, Retry };

struct MessageBoxRequest {
    std::string caption;
    std::string text;
    MessageBoxIcon icon = MessageBoxIcon::None;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    // The answer taken when nobody can answer. It should be one of the
    // buttons' answers; the safe choice for a question is usually No.
    MessageBoxAnswer defaultAnswer = MessageBoxAnswer::Ok;
};

// Shows the box and gives the answer (see above).
MessageBoxAnswer showMessageBox(const MessageBoxRequest& request);

// The text a box without anyone to answer writes to standard error:
// "[caption] text\n", and for boxes with a choice the default answer in
// brackets after the text, for example
// "[Question] Do you want to restart the patcher? [No]\n".
std::string describeMessageBox(const MessageBoxRequest& request);

// The name of an answer: "OK", "Cancel", "Yes", "No" or "Retry".
const char* answerName(MessageBoxAnswer answer);

// Test seam: every box goes to the hook, which gives the answer. An empty
// hook brings back the normal ways.
using MessageBoxHook = std::function<MessageBoxAnswer(const MessageBoxRequest&)>;
void setMessageBoxHook(MessageBoxHook hook);

} // namespace platform
