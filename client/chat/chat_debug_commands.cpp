#include "client/chat/chat_debug_commands.h"

#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_provider.h"
#include "client/asset/post_effects.h"
#include "client/chat/chat_help.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/chat/screenshot_request.h"
#include "client/config/render_switches.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/runtime/log.h"
#include "client/stretch/space_background.h"
#include "trellum/conversion.h"
#include "trellum/format.h"
#include "trellum/text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace CVAClient {

namespace {

const char* onOff(bool on)
{
    return on ? "on" : "off";
}

// A typed number: empty when it is no number or not finite.
std::optional<float> typedFloat(const std::string& text)
{
    try {
        const float value = Trellum::convert<float>(text);
        if (std::isfinite(value))
            return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// --- bsp ---

void printBspInfo()
{
    using namespace SpaceBackground;
    if (!bspReady) {
        chatPrintError("BSP not ready!");
        return;
    }
    chatPrintWarning("Different tiles: %u", bspTileCount);
    chatPrintWarning("Tile size is: %ux%u", bspTileWidth, bspTileHeight);
    chatPrintWarning("Current screen resolution: %ux%u", bspScreenWidth, bspScreenHeight);
    if (Settings::video::bspExtraX.get() != 0)
        chatPrintWarning("Matrix extra size X: %u", Settings::video::bspExtraX.get());
    if (Settings::video::bspExtraY.get() != 0)
        chatPrintWarning("Matrix extra size Y: %u", Settings::video::bspExtraY.get());
    chatPrintWarning("Calculated matrix: %ux%u (%ux%u)", bspMatrixSizeX, bspMatrixSizeY, bspMatrixWidth,
                     bspMatrixHeight);
}

void printBspMatrix()
{
    chatPrint("Current BSP matrix:", ChatColor::Green);
    if (!SpaceBackground::bspReady) {
        chatPrintError("BSP not ready!");
        return;
    }
    for (const std::vector<unsigned int>& row : SpaceBackground::bspMatrix) {
        std::string line = " ";
        for (unsigned int tile : row)
            line += (tile < 10 ? "0" : "") + std::to_string(tile) + " ";
        chatPrint(line, ChatColor::Yellow);
    }
}

void bspExtraSizes(const ChatInput& input)
{
    const std::string& axis = input.param1();
    const std::string& value = input.param2();
    if (!value.empty()) {
        if (Trellum::isInt32(value)) {
            const int number = Trellum::convert<int>(value);
            const std::uint32_t stored = number < 0 ? 0u : static_cast<std::uint32_t>(number);
            if (axis != "y")
                Settings::video::bspExtraX.set(stored);
            if (axis != "x")
                Settings::video::bspExtraY.set(stored);
        } else {
            chatPrintError("Invalid argument, must be a positive number!");
        }
    }
    if (axis != "y")
        chatPrintWarning("BSP Matrix extra size X: %u", Settings::video::bspExtraX.get());
    if (axis != "x")
        chatPrintWarning("BSP Matrix extra size Y: %u", Settings::video::bspExtraY.get());
}

// --- crash ---

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wexceptions"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wterminate"
#endif
// Leaving a noexcept function by an exception ends the program through
// std::terminate, whatever handlers the callers hold.
[[noreturn]] void throwUncaught() noexcept
{
    throw std::runtime_error("test");
}
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

void crashTest(const std::string& kind)
{
    if (!Settings::client::debug.get()) {
        Log::write("Crash test refused: client.debug is off", Log::ChannelClient, Log::LevelWarning);
        return;
    }
    if (kind.empty() || kind == "nul") {
        volatile int* volatile pointer = nullptr;
        std::printf("%d\n", *pointer);
    } else if (kind == "ue") {
        throwUncaught();
    } else if (kind == "dbz") {
        volatile int dividend = Trellum::convert<int>(std::string("211"));
        volatile int divisor = Trellum::convert<int>(std::string("0"));
        std::printf("%d\n", dividend / divisor);
    }
}

// --- ppfx ---

struct PpfxValue {
    const char* name;
    float* value;
    const char* text;
};

const PpfxValue ppfxSingles[] = {
    {"blur", &PostProcessing::BlurOffset, "ppfx.blur = %0.8f (default: 0.0)"},
    {"fxaarmin", &PostProcessing::FXAAReduceMin, "ppfx.fxaarmin = %0.8f (default: 0.0078125)"},
    {"fxaarmul", &PostProcessing::FXAAReduceMul, "ppfx.fxaarmul = %0.8f (default: 0.125)"},
    {"fxaasmax", &PostProcessing::FXAASpanMax, "ppfx.fxaasmax = %0.8f (default: 8.0)"},
    {"gamma", &PostProcessing::GammaValue, "ppfx.gamma = %0.8f (default: 1.0)"},
    {"grain", &PostProcessing::GrainStrength, "ppfx.grain = %0.8f (default: 0.0)"},
    {"grayscale", &PostProcessing::GrayscaleColorize, "ppfx.grayscale = %0.8f (default: 1.0)"},
    {"pixelate", &PostProcessing::PixelateThreshold, "ppfx.pixelate = %0.8f (default: 0.0)"},
    {"vigext", &PostProcessing::VignetteExtend, "ppfx.vigext = %0.8f (default: 0.25)"},
    {"vigint", &PostProcessing::VignetteIntensity, "ppfx.vigint = %0.8f (default: 15.0)"},
};

void printTriple(const char* name, const std::array<float, 3>& value, const char* defaults)
{
    chatPrint(Trellum::format("ppfx.%s = %0.8f %0.8f %0.8f (default: %s)", name, static_cast<double>(value[0]),
                              static_cast<double>(value[1]), static_cast<double>(value[2]), defaults),
              ChatColor::Lavender);
}

void printSingle(const PpfxValue& entry, bool alone)
{
    const char* text = alone && std::string(entry.name) == "gamma" ? "ppfx.gamma =  %0.8f (default: 1.0)" : entry.text;
    chatPrint(Trellum::format(text, static_cast<double>(*entry.value)), ChatColor::Lavender);
}

void printAllPpfx()
{
    for (const PpfxValue& entry : ppfxSingles) {
        if (std::string(entry.name) == "pixelate")
            printTriple("hsv", PostProcessing::HSVValue, "0.0 1.0 1.0");
        printSingle(entry, false);
        if (std::string(entry.name) == "pixelate")
            printTriple("rgb", PostProcessing::RGBValue, "1.0 1.0 1.0");
    }
}

void ppfx(const ChatInput& input)
{
    std::string name = input.param1();
    if (name == "greyscale")
        name = "grayscale";
    for (const PpfxValue& entry : ppfxSingles) {
        if (name != entry.name)
            continue;
        if (input.param2().empty()) {
            printSingle(entry, true);
            return;
        }
        const std::optional<float> value = typedFloat(input.param2());
        if (!value) {
            chatPrintError("Error!");
            return;
        }
        *entry.value = *value;
        return;
    }
    if (name == "hsv" || name == "rgb") {
        std::array<float, 3>& target = name == "hsv" ? PostProcessing::HSVValue : PostProcessing::RGBValue;
        if (input.param2().empty() || input.param3().empty() || input.message().empty()) {
            printTriple(name.c_str(), target, name == "hsv" ? "0.0 1.0 1.0" : "1.0 1.0 1.0");
            return;
        }
        const std::optional<float> a = typedFloat(input.param2());
        const std::optional<float> b = typedFloat(input.param3());
        const std::optional<float> c = typedFloat(input.message());
        if (!a || !b || !c) {
            chatPrintError("Error!");
            return;
        }
        target = {*a, *b, *c};
        return;
    }
    printAllPpfx();
}

} // namespace

// --- asset -----------------------------------------------------------------------------

void ChatCommandAsset::execute()
{
    if (input_->param1() != "reload" || input_->param2() != "hull") {
        chatPrintError("Error!");
        return;
    }
    bool replaced = false;
    try {
        const std::uint32_t index = Trellum::convert<unsigned int>(input_->param3()) - 1u;
        if (auto* hulls = AssetProvider::get<AssetImageHulls>("graphic_hulls"))
            replaced = hulls->reload(index);
    } catch (const std::exception&) {
        replaced = false;
    }
    // "Success!" only for a hull that was replaced: a number that is no
    // hull, or an image that could not be read, would otherwise be reported
    // as a success while the old picture stays.
    if (replaced)
        chatPrintSuccess("Success!");
    else
        chatPrintError("Error!");
}

std::vector<std::string> ChatCommandAsset::help() const
{
    return {"'%s A B C' sample help for command '%s' with param 'A', 'B' and 'C'."};
}

// --- bsp -------------------------------------------------------------------------------

void ChatCommandBSP::execute()
{
    if (!Settings::video::bspEnabled.get()) {
        chatPrintError("BSP system must be enabled to use this command!");
        return;
    }
    const std::string& word = input_->param1();
    if (word == "debug") {
        SpaceBackground::bspDebug = !SpaceBackground::bspDebug;
        chatPrintWarning("BSP debug is now: %s", onOff(SpaceBackground::bspDebug));
    } else if (word == "init") {
        chatPrint("Initializing BSP matrix...", ChatColor::Green);
        setup_bsp();
        printBspInfo();
    } else if (word == "info") {
        chatPrint("BSP info...", ChatColor::Green);
        printBspInfo();
    } else if (word == "matrix") {
        printBspMatrix();
    } else if (word == "x" || word == "y" || word == "xy") {
        bspExtraSizes(*input_);
    } else {
        chatPrintCommandHelp(input_->prefix(), input_->command(), this);
    }
}

std::vector<std::string> ChatCommandBSP::help() const
{
    return {"BSP = Background space parallax system.",
            "'%s info' Shows info about current status of BSP system.",
            "'%s init' Initializes (reloads) BSP system.",
            "'%s matrix' Shows BSP matrix as tile number grid.",
            "'%s x [num]' Shows or sets BSP matrix extra size for X axis.",
            "'%s y [num]' Shows or sets BSP matrix extra size for Y axis.",
            "'%s xy [num]' Shows or sets BSP matrix extra size for X and Y axis.",
            "'%s debug' Toggles debug mode."};
}

// --- debug, crash, ppfx ----------------------------------------------------------------

void ChatCommandDebug::execute()
{
    const std::string& word = input_->command();
    if (word == "crash")
        crashTest(input_->param1());
    else if (word == "ppfx")
        ppfx(*input_);
    else
        chatPrintCommandHelp(input_->prefix(), word, this);
}

std::vector<std::string> ChatCommandDebug::help() const
{
    return {"'/crash [dbz|nul|ue]' causes a client crash.",
            "'/ppfx [blur|fxaarmin|fxaarmul|fxaasmax|gamma|grain|grayscale|hsv|pixelate|rgb|vigext|vigint] "
            "[value(s)]' Get effect value or set to given effect value(s)."};
}

// --- fxaa ------------------------------------------------------------------------------

void ChatCommandFXAA::execute()
{
    const std::string word = Trellum::toLower(Trellum::trim(input_->param1()));
    if (word == "toggle" || word == "t") {
        const bool on = !Settings::video::fxaa.get();
        Settings::video::fxaa.set(on);
        postFxaa = on;
        chatPrintSuccess("FXAA = %s", onOff(on));
        return;
    }
    if (word == "debug" || word == "d") {
        PostProcessing::FXAADebug = !PostProcessing::FXAADebug;
        chatPrintSuccess("FXAA Debug mode = %s", onOff(PostProcessing::FXAADebug));
        return;
    }
    struct Value {
        const char* longName;
        const char* shortName;
        float* value;
        bool reciprocal;
        const char* text;
    };
    const Value values[] = {
        {"reducemin", "rmin", &PostProcessing::FXAAReduceMin, true, "FXAA reduceMin = %0.8f"},
        {"reducemul", "rmul", &PostProcessing::FXAAReduceMul, true, "FXAA reduceMul = %0.8f"},
        {"spanmax", "smax", &PostProcessing::FXAASpanMax, false, "FXAA spanMax = %0.8f"},
    };
    for (const Value& entry : values) {
        if (word != entry.longName && word != entry.shortName)
            continue;
        if (!input_->param2().empty()) {
            // A typed 0 (or a value so small that its reciprocal overflows)
            // would store an infinite reduce value: the shader multiplies it
            // by the luminance, which is 0 on black pixels, and infinity
            // times 0 is not a number, so those pixels would be drawn from
            // undefined colours. It is refused like a text that is no number.
            const std::optional<float> typed = typedFloat(input_->param2());
            if (!typed || (entry.reciprocal && *typed == 0.0f) ||
                (entry.reciprocal && !std::isfinite(1.0f / *typed))) {
                chatPrintError("Error!");
                return;
            }
            *entry.value = entry.reciprocal ? 1.0f / *typed : *typed;
        }
        chatPrint(Trellum::format(entry.text, static_cast<double>(*entry.value)), ChatColor::Lavender);
        return;
    }
    chatPrintCommandHelp(input_->prefix(), input_->command(), this);
}

std::vector<std::string> ChatCommandFXAA::help() const
{
    return {"'%s toggle|t' toggles FXAA shader usage.", "'%s debug|d' toggles FXAA debug mode.",
            "'%s reduceMin|rmin [float]' gets/sets reduceMin value (1/value).",
            "'%s reduceMul|rmul [float]' gets/sets reduceMul value (1/value).",
            "'%s spanMax|smax [float]' gets/sets spanMax value."};
}

// --- screenshot ------------------------------------------------------------------------

ChatCommandScreenshot::ChatCommandScreenshot(ChatInput* input)
    : ChatRowCommand(input), text_(getDataWorkingDirectory() + "/Screenshots")
{
}

void ChatCommandScreenshot::execute()
{
    if (input_->param1() == "open") {
        chatPrintWarning("Opening screenshot folder: '%s'", text_.c_str());
        shellOpen(text_);
        return;
    }
    screenshotPending = true;
}

std::vector<std::string> ChatCommandScreenshot::help() const
{
    return {"'%s' does a screenshot in PNG format.", "'%s open' opens the screenshot folder.",
            "Screenshots are saved at: '" + text_ + "'"};
}

} // namespace CVAClient
