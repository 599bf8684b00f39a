/*
 * Parses the words of a chat command and turns them into countdown lines, setting changes, music
 * control, a server resync or a version check. The threaded commands share one pattern: execute()
 * queues a static threadBody(), which reads the input, copies what it needs into a lambda and
 * posts that lambda to the main thread. The copies matter because the lambda may run after the
 * body has returned. Countdown is the exception, as it paces and sends its lines from the worker
 * itself. The music steps read the current track afresh on each call and keep no state here.
 */
#include "client/chat/chat_system_commands.h"

#include "client/asset/asset_audio.h"
#include "client/asset/asset_provider.h"
#include "client/audio/audio.h"
#include "client/audio/audio_music.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/runtime/launcher.h"
#include "client/runtime/real_timer.h"
#include "client/world/starnet.h"
#include "client/world/textlog.h"
#include "trellum/conversion.h"
#include "trellum/directory.h"
#include "trellum/text.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace CVAClient {

namespace {

// Guards sleepSeam, which a test may replace while a countdown on the worker is about to read it.
std::mutex sleepMutex;
std::function<void(int)> sleepSeam;

void sleepSeconds(int seconds)
{
    // The function is copied under the lock and called after the lock is released. Sleeping with
    // the lock held would block setSleepForTesting() for the whole wait.
    std::function<void(int)> sleep;
    {
        const std::lock_guard<std::mutex> lock(sleepMutex);
        sleep = sleepSeam;
    }
    if (sleep)
        sleep(seconds);
    else
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

const char* onOff(bool on)
{
    return on ? "on" : "off";
}

std::string trackName(const Audio& music)
{
    return music.getName();
}

unsigned trackNumber(const Audio& music)
{
    return static_cast<unsigned>(music.getTrackNumber());
}

void printNowPlaying(const Audio& music)
{
    chatPrintSuccess("Now playing music track #%u: %s", trackNumber(music), trackName(music).c_str());
}

} // namespace

// --- countdown -------------------------------------------------------------------------

void ChatCommandCountDown::execute()
{
    // The countdown sleeps for several seconds, which would freeze the game if it ran on the main
    // thread.
    runThreaded(&threadBody);
}

// The '%s' in these lines is left in place for the code that shows the help to fill.
std::vector<std::string> ChatCommandCountDown::help() const
{
    return {"'%s [seconds] [done]' does a countdown for 'seconds' and shows 'done' after finish.",
            "The parameter 'seconds' must be a number between 3 and 20. Default: 3",
            "The parameter 'done' will be 'GO!' by default."};
}

// With 5 seconds it sends the announcement, then 5, 4, 3, 2, 1 at one-second steps and the closing
// text one second later, so the run takes six sleeps. The sleep comes before each number, so the
// announcement stands alone for a second.
void ChatCommandCountDown::threadBody(ChatInput* input)
{
    if (!input)
        return;
    // A first word that is no 32-bit integer keeps the default of 3. A number is pulled into range
    // instead of being refused: 1 becomes 3 and 99 becomes 20.
    int seconds = 3;
    if (Trellum::isInt32(input->param1()))
        seconds = std::clamp(Trellum::convert<int>(input->param1()), 3, 20);
    std::string done = Trellum::trim(input->joinedFrom(2));
    if (done.empty())
        done = "GO!";
    chatSendFormat(" Countdown for %d %s...", seconds, Trellum::plural(seconds, "second", "s").c_str());
    while (seconds > 0) {
        sleepSeconds(1);
        chatSendFormat(" %d...", seconds);
        --seconds;
    }
    sleepSeconds(1);
    // The leading space keeps the user's own first character from being the first character of the
    // line handed to chatSend().
    chatSend(" " + done);
}

void ChatCommandCountDown::setSleepForTesting(std::function<void(int)> sleep)
{
    // Taking the lock makes the swap whole for a worker that is copying the function. A sleep that
    // has already begun keeps the function it copied.
    const std::lock_guard<std::mutex> lock(sleepMutex);
    sleepSeam = std::move(sleep);
}

// --- modding ---------------------------------------------------------------------------

void ChatCommandModding::execute()
{
    runThreaded(&threadBody);
}

std::vector<std::string> ChatCommandModding::help() const
{
    return {"'%s' shows current modding status.", "'%s on' turns modding on.", "'%s off' turns modding off.",
            "'%s open' opens modding folder."};
}

// Opening the folder needs no setting, so it is done here on the worker. The other words are
// decided inside the posted lambda, since they read or write the setting.
void ChatCommandModding::threadBody(ChatInput* input)
{
    if (!input)
        return;
    // The word is lowered but the folder is not, so "ON" works while the path keeps its case.
    const std::string word = Trellum::toLower(input->param1());
    const std::string folder = getDataWorkingDirectory() + "/Mods";
    if (word == "open") {
        chatPrintWarning("Opening mods folder: '%s'", folder.c_str());
        shellOpen(folder);
        return;
    }
    // The setting belongs to the main thread.
    chatPostToMainThread([word, folder]() {
        if (word == "on") {
            Settings::client::modding.set(true);
            chatPrint("Modding has been turned on, game needs to be restarted!", ChatColor::Green);
        } else if (word == "off") {
            Settings::client::modding.set(false);
            chatPrint("Modding has been turned off, game needs to be restarted!", ChatColor::Green);
        } else if (Trellum::directoryExists(folder)) {
            chatPrintWarning("Modding is turned %s!", onOff(Settings::client::modding.get()));
            chatPrintWarning("Modding folder location: '%s'", folder.c_str());
        } else {
            chatPrintWarning("Modding is turned off!");
        }
    });
}

// --- music -----------------------------------------------------------------------------

void ChatCommandMusic::execute()
{
    runThreaded(&threadBody);
}

std::vector<std::string> ChatCommandMusic::help() const
{
    return {"'%s' shows current status of music.",
            "'%s auto [on|off]' toggles music controlling by game on/off. (Default: on)",
            "'%s list' lists all loaded music tracks.",
            "'%s pause' pauses current music track.",
            "'%s play' plays randomly selected track or resumes paused track.",
            "'%s play index' plays music track index 'index'.",
            "'%s play name' plays music track called 'name'.",
            "'%s stop' stops current music track."};
}

// Splits the input once for all subcommands, then picks the step on the main thread. A missing or
// unknown subcommand ends in status(), so a typing error changes nothing.
void ChatCommandMusic::threadBody(ChatInput* input)
{
    if (!input)
        return;
    const std::string sub = Trellum::trim(Trellum::toLower(input->param1()));
    const std::string autoWord = Trellum::trim(Trellum::toLower(input->param2()));
    // The name to play keeps its case and may hold several words, unlike the two lowered keywords,
    // because it is passed on as a file name.
    const std::string playWord = Trellum::trim(input->joinedFrom(2));
    // The audio manager belongs to the main thread.
    chatPostToMainThread([sub, autoWord, playWord]() {
        if (sub == "auto")
            setAuto(autoWord);
        else if (sub == "list")
            list();
        else if (sub == "pause")
            pause();
        else if (sub == "play")
            play(playWord);
        else if (sub == "stop")
            stop();
        else
            status();
    });
}

// The switch and the volume are shown in either case. With music off it returns before asking the
// audio manager for a track.
void ChatCommandMusic::status()
{
    const bool on = Settings::audio::musicEnabled.get();
    chatPrintWarning("Music is turned %s!", onOff(on));
    chatPrintWarning("Music volume: %0.2f", static_cast<double>(Settings::audio::musicVolume.get()));
    if (!on)
        return;
    chatPrintWarning("Game controls music playback: %s", Audio::isMusicAuto() ? "yes" : "no");
    const Audio* music = Audio::getCurrentMusic();
    if (!music) {
        chatPrintWarning("No music is currently playing!");
        return;
    }
    // Shown if the audio manager reports a state other than the three handled below.
    const char* state = "INVALID_STATUS";
    switch (music->getStatus()) {
    case Audio::statusStopped:
        state = "stopped";
        break;
    case Audio::statusPaused:
        state = "paused";
        break;
    case Audio::statusPlaying:
        state = "playing";
        break;
    default:
        break;
    }
    chatPrintWarning("Currently %s music track #%u: %s", state, trackNumber(*music), trackName(*music).c_str());
}

// Prints the entries in the order getFiles() gives them, numbered from 1. A missing asset ends the
// step silently, while an asset without files is reported.
void ChatCommandMusic::list()
{
    auto* asset = AssetProvider::get<AssetAudioMusic>("music");
    if (!asset)
        return;
    const std::vector<std::string> names = asset->getFiles();
    if (names.empty()) {
        chatPrintError("No music tracks loaded!");
        return;
    }
    const std::map<std::string, std::string>& paths = asset->getFileMap();
    chatPrintSuccess("Music track list:");
    unsigned number = 1;
    for (const std::string& name : names) {
        const auto path = paths.find(name);
        // The mapped path is preferred; a name without a map entry is printed as it is, so the
        // numbering has no gaps.
        chatPrintWarning("#%u: %s", number++, (path != paths.end() ? path->second : name).c_str());
    }
    chatPrintSuccess("Music tracks total: %u", static_cast<unsigned>(names.size()));
}

// With an argument it starts the named or numbered track; without one it resumes the current
// track, or picks a random one if there is none. The setting is checked first, so nothing is
// stopped or started while music is off.
void ChatCommandMusic::play(const std::string& argument)
{
    if (!Settings::audio::musicEnabled.get()) {
        chatPrintError("Cant play, music is turned off!");
        return;
    }
    if (!argument.empty()) {
        // The current track is stopped before the new one is looked up. If the lookup fails, the
        // error is printed and the old track stays stopped.
        if (Audio* current = Audio::getCurrentMusic())
            current->stop();
        Audio* music = nullptr;
        // An argument that reads as an integer is taken as a track number, so a file whose whole
        // name is a number can't be reached by name here.
        if (Trellum::isInt32(argument)) {
            unsigned track = 0;
            // isInt32() also accepts negative numbers, which an unsigned value can't hold. A
            // conversion that throws is turned into track 0, so the exception does not leave the
            // posted work.
            try {
                track = Trellum::convert<unsigned int>(argument);
            } catch (const std::exception&) {
                track = 0;
            }
            music = Audio::playMusicTrack(track);
        } else {
            music = Audio::playMusicFile(argument);
        }
        if (!music) {
            chatPrintError("Music track does not exist!");
            return;
        }
        music->play();
        printNowPlaying(*music);
        return;
    }
    // A paused or stopped current track is started again with play(); one that is already playing
    // is left alone.
    if (Audio* current = Audio::getCurrentMusic()) {
        if (current->getStatus() == Audio::statusPlaying) {
            chatPrintWarning("Music track already playing!");
            return;
        }
        current->play();
        printNowPlaying(*current);
        return;
    }
    if (Audio* music = Audio::playRandomMusic(true)) {
        music->play();
        printNowPlaying(*music);
    }
}

// Acts on a playing track only. The other states get a message and stay as they are, so repeating
// the command is harmless.
void ChatCommandMusic::pause()
{
    if (!Settings::audio::musicEnabled.get()) {
        chatPrintError("Cant pause, music is turned off!");
        return;
    }
    Audio* music = Audio::getCurrentMusic();
    if (!music) {
        chatPrintWarning("No music track playing!");
        return;
    }
    switch (music->getStatus()) {
    case Audio::statusStopped:
        chatPrintWarning("Stopped music track can't be paused!");
        break;
    case Audio::statusPaused:
        chatPrintWarning("Music track already paused!");
        break;
    case Audio::statusPlaying:
        music->pause();
        chatPrintSuccess("Playback of music track has been paused!");
        break;
    default:
        break;
    }
}

// Stops a playing or a paused track, with a different message for each. A track that is already
// stopped is left untouched.
void ChatCommandMusic::stop()
{
    if (!Settings::audio::musicEnabled.get()) {
        chatPrintError("Cant stop, music is turned off!");
        return;
    }
    Audio* music = Audio::getCurrentMusic();
    if (!music) {
        chatPrintError("No music track selected!");
        return;
    }
    switch (music->getStatus()) {
    case Audio::statusStopped:
        chatPrintWarning("Music track already stopped!");
        break;
    case Audio::statusPaused:
        music->stop();
        chatPrintWarning("Paused music track has been stopped!");
        break;
    case Audio::statusPlaying:
        music->stop();
        chatPrintWarning("Playback of music track has been stopped!");
        break;
    default:
        break;
    }
}

// The argument arrives trimmed and in lower case from threadBody(). An empty one is an error here,
// not a query; status() shows the current mode.
void ChatCommandMusic::setAuto(const std::string& argument)
{
    if (argument == "off") {
        // The audio manager is called only once it is initialised; otherwise just the message is
        // printed.
        if (Audio::isInitialised())
            Audio::setMusicAuto(false);
        chatPrintSuccess("Game will no longer control music playback!");
    } else if (argument == "on") {
        if (Audio::isInitialised())
            Audio::setMusicAuto(true);
        chatPrintSuccess("Game will now control music playback!");
    } else {
        chatPrintError("Invalid parameter, it must be 'on' or 'off'.");
    }
}

// --- sync ------------------------------------------------------------------------------

void ChatCommandSync::execute()
{
    // One request at a time: while sync_pending is set, a repeated command sends nothing and
    // prints nothing. The flag is set below after the request goes out, and this class does not
    // clear it.
    if (sync_pending)
        return;
    chatPrint("Resynchronizing client...", ChatColor::Lavender);
    resetRealTimer("SyncClient");
    out_sync(1);
    sync_pending = 1;
}

std::vector<std::string> ChatCommandSync::help() const
{
    return {"'%s' forces resynchronization with server."};
}

// --- update ----------------------------------------------------------------------------

void ChatCommandUpdate::execute()
{
    runThreaded(&threadBody);
}

std::vector<std::string> ChatCommandUpdate::help() const
{
    return {"'%s' forces running an update. Client may restart!"};
}

// The version check runs on the worker so that the game need not wait for its answer. The verdict
// is captured as a string of its own, which keeps c_str() valid while the lambda runs.
void ChatCommandUpdate::threadBody(ChatInput* input)
{
    if (!input)
        return;
    chatPrint("> Checking update...", ChatColor::Lavender);
    Launcher* launcher = Launcher::instance();
    // Without a launcher a fixed text takes the verdict's place, so the player still gets a result
    // line.
    const std::string verdict = launcher ? launcher->versionStatus() : std::string("Client error, skipping!");
    // The text log and the run state belong to the main thread.
    chatPostToMainThread([verdict]() { print_update_result(verdict.c_str()); });
}

} // namespace CVAClient
