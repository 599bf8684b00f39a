// Text to number and back: every numeric target of the conversions from
// narrow and wide text. Only the standard parse's exceptions may leave.

#include "fuzz/fuzz_support.h"
#include "trellum/conversion.h"

#include <stdexcept>

namespace {

// Text is deduced, so one body serves strings and character pointers, narrow and wide. A parse
// that throws skips the way back through toString; an exception of any other type escapes and
// stops the run.
template <typename T, typename Text> void convertOne(const Text& text)
{
    try {
        Trellum::toString(Trellum::convert<T>(text));
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
}

template <typename Text> void convertAll(const Text& text)
{
    convertOne<bool>(text);
    convertOne<char>(text);
    convertOne<unsigned char>(text);
    convertOne<wchar_t>(text);
    convertOne<short>(text);
    convertOne<unsigned short>(text);
    convertOne<int>(text);
    convertOne<unsigned int>(text);
    convertOne<long>(text);
    convertOne<unsigned long>(text);
    convertOne<long long>(text);
    convertOne<unsigned long long>(text);
    convertOne<float>(text);
    convertOne<double>(text);
    convertOne<long double>(text);
    convertOne<std::wstring>(text);
    // Called outside convertOne's handlers, so even the two exceptions tolerated there would
    // escape from here.
    Trellum::toChar(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzzsupport::text(data, size);
    convertAll(text);
    // The pointer form ends at the first NUL: bytes 31 00 32 are three characters above but only
    // "1" here.
    convertAll(text.c_str());
    // Those same three bytes become the single unit 0x31.
    const std::wstring wide = fuzzsupport::wideText(data, size);
    convertAll(wide);
    convertAll(wide.c_str());
    return 0;
}
