// Definition files as a user may leave them: the bytes are written as
// "A.DEF" and as "B.DEF" in the scratch folder, which is the program folder
// included names are read from, so an include line can name either, and
// "A.DEF" is read; an include of any other name creates that file empty,
// and it is removed after the input. Items, button positions and includes
// are acted on; an item below zero cost reaches the fatal-error routine,
// replaced here by one that returns. The items made are freed after each
// input.
//
// A launch line may hand its host name to the resolver, which a fuzz run must
// not wait for: an input that can form that keyword (quotes drop out of a
// field and the keyword is upper-cased) is skipped; the unit tests cover
// that line.

#include "client/world/db.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cctype>

#include <unistd.h>

namespace {

bool may_name_launch(std::string text)
{
    std::erase(text, '"');
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text.find("#DEF_LAUNCH") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = [] {
        CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
        const std::string program = fuzzsupport::scratch().path();
        setWorkingDirectories(program, program);
        return true;
    }();
    (void)started;
    const std::string text = fuzzsupport::text(data, size);
    if (may_name_launch(text))
        return 0;
    const std::string first = fuzzsupport::scratch() / "A.DEF";
    testsupport::writeBytes(first, text);
    testsupport::writeBytes(fuzzsupport::scratch() / "B.DEF", text);
    read_definition_file(first);
    free_item_list();
    // An include of a file that is not there creates it empty: the scratch
    // folder keeps only the two written here, so a long run does not fill it.
    for (const std::string& name : fuzzsupport::scratch().entries())
        if (name != "A.DEF" && name != "B.DEF")
            ::unlink((fuzzsupport::scratch() / name).c_str());
    return 0;
}
