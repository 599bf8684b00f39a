#pragma once
// The in-game report: a player's complaint or request as a forum ticket. A
// one-line subject, a form POST of subject and body to the forum's report
// endpoint ("Services.ini" [report]), and a local copy in "Data/Report.txt"
// of the data working directory.
//
// Categories: 0 "Bug", 1 "Cheat", 2 "Feature", 3 "Improvement", 4
// "Multilog", 5 "Rules", 6 "Scam", 7 "Spam", 8 "Task"; 9 makes no report;
// 10 and above are "Unknown".
//
// Main thread; postReport blocks until the transfer ends. Nothing here keeps
// state between calls, and the endpoint's token never reaches a log, the
// console, the HTTP trace, the body or the file.

#include "trellum/http.h"

#include <cstdint>
#include <string>

namespace CVAClient {

// The category's name in the subject; "" for 9, "Unknown" above it.
std::string reportCategoryName(std::uint32_t category);

// "[" + name + "] " + author + ": " + text, cut to its first 67 characters
// plus "..." when longer than 70. "" for category 9, an author of fewer than
// 4 characters or an empty text.
std::string makeReportSubject(std::uint32_t category, const std::string& author, const std::string& text);

// Sends subject and body; the answer of a completed 200 response read as a
// whole number, else 0 (a refused or failed transfer, another status, an
// answer beyond 64 KiB, none or a non-number, or one outside 32 bits). The
// callback, when given, sees the transfer's progress without user data; a
// non-zero return aborts it.
std::int32_t postReport(::HttpRequest::ProgressCallback progress, const std::string& subject,
                        const std::string& body);

// Replaces "Data/Report.txt" of the data working directory with subject,
// "\n", 80 "=", "\n" and body; false, with nothing made, when the "Data"
// folder is missing or the file cannot be written.
bool writeReportFile(const std::string& subject, const std::string& body);

} // namespace CVAClient
