#include "client/report.h"

#include "client/folders/working_directories.h"
#include "client/runtime/services.h"
#include "trellum/conversion.h"
#include "trellum/file.h"

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>

namespace CVAClient {

namespace {

constexpr std::size_t longestSubject = 70;
constexpr std::int64_t longestAnswer = 64 * 1024;
constexpr unsigned longestConnectSeconds = 10;

bool makesReport(std::uint32_t category, const std::string& author, const std::string& text)
{
    return category != 9 && author.size() >= 4 && !text.empty();
}

bool isFolder(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::string reportCategoryName(std::uint32_t category)
{
    static const char* const names[] = {"Bug",      "Cheat", "Feature", "Improvement", "Multilog",
                                        "Rules",    "Scam",  "Spam",    "Task"};
    if (category < std::size(names))
        return names[category];
    return category == 9 ? "" : "Unknown";
}

std::string makeReportSubject(std::uint32_t category, const std::string& author, const std::string& text)
{
    if (!makesReport(category, author, text))
        return "";
    std::string subject = "[" + reportCategoryName(category) + "] " + author + ": " + text;
    if (subject.size() > longestSubject)
        subject = subject.substr(0, longestSubject - 3) + "...";
    return subject;
}

std::int32_t postReport(::HttpRequest::ProgressCallback progress, const std::string& subject,
                        const std::string& body)
{
    const Services::ReportEndpoint& endpoint = Services::reportEndpoint();
    std::int32_t number = 0;
    {
        ::HttpRequest request;
        request.setUrl(endpoint.url).setMethod("POST").storeResponse().setBodyLimit(longestAnswer);
        request.setOption("timeout", std::to_string(endpoint.timeoutSeconds));
        request.setOption("connectTimeout", std::to_string(std::min(endpoint.timeoutSeconds, longestConnectSeconds)));
        if (progress && request.getHandle())
            request.setProgressCallback(progress, nullptr);
        // With form fields present the parameters travel in the query.
        request.setParameter("cva", "report_ingame").setParameter("token", endpoint.token);
        request.setFormField("subject", subject).setFormField("report", body);
        try {
            request.perform();
        } catch (const std::exception&) {
            return 0;
        }
        // Only a 200 answer carries a ticket number: an error page whose body
        // happens to be a number (a proxy's "404", a "503") was taken for the
        // number of a ticket that was never filed. The answer is read up to
        // 64 KiB: stored whole, an endpoint (or whatever answers in its
        // place) that sent without end filled memory until the client was
        // killed; a ticket number is a few digits.
        if (request.getResultCode() != 0 || request.getResponseCode() != 200 || request.bodyLimitExceeded())
            return 0;
        try {
            number = Trellum::convert<int>(request.getResponse());
        } catch (const std::exception&) {
            // A number beyond 32 bits: the conversion error, left uncaught,
            // ended the client.
            number = 0;
        }
    }
    return number;
}

bool writeReportFile(const std::string& subject, const std::string& body)
{
    const std::string folder = getDataWorkingDirectory() + "/Data";
    if (!isFolder(folder))
        return false;
    return Trellum::writeFile(folder + "/Report.txt", subject + "\n" + std::string(80, '=') + "\n" + body);
}

} // namespace CVAClient
