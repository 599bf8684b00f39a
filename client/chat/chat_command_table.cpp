/*
 * Holds the fixed facts about the chat commands in one constant table and hands out single rows by
 * index. The index is the same number a command class gives to ChatRowCommand, for example 22 for
 * the editor, 31 for the game and 61 for saving the configuration. Row order therefore matters: a
 * row inserted in the middle moves the later ones away from the numbers their classes name. The
 * names are lower case and compared byte for byte by ChatCommand::matchesName, and a '$' prefix
 * counts only for a wizard, which matchesPrefix checks. Nothing here changes after start-up, so
 * lookups share no changing state.
 */
#include "client/chat/chat_command_table.h"

#include <array>

namespace CVAClient {

namespace {

// index: class, names (primary first), prefixes, threaded, allowed from a
// server text.
const std::array<ChatCommandRow, 73> rows = {{
    /*  0 */ {"ChatCommandAbout", {"about"}, {'/'}, false, false},
    /*  1 */ {"ChatCommandAsset", {"asset"}, {'/'}, false, false},
    /*  2 */ {"ChatCommandAttack", {"attack"}, {'/'}, false, true},
    /*  3 */ {"ChatCommandBookmark", {"bookmark", "bm"}, {'/'}, false, false},
    /*  4 */ {"ChatCommandBreak", {"break"}, {'/'}, false, true},
    /*  5 */ {"ChatCommandBrowser", {"browser", "browse", "url"}, {'/'}, false, false},
    /*  6 */ {"ChatCommandBSP", {"bsp"}, {'/'}, false, false},
    /*  7 */ {"ChatCommandBug", {"bug"}, {'/'}, false, false},
    /*  8 */ {"ChatCommandCalc", {"calc"}, {'/'}, true, false},
    /*  9 */ {"ChatCommandCalcWeapon", {"calcweapon", "calcweap", "cw"}, {'/'}, false, true},
    /* 10 */ {"ChatCommandChan", {"chan", "auction", "shout"}, {'/'}, false, true},
    /* 11 */ {"ChatCommandChatFilter", {"chatfilter"}, {'/'}, false, false},
    /* 12 */ {"ChatCommandBrannock", {"brannock", "tessary", "gorrik"}, {'/'}, true, false},
    /* 13 */ {"ChatCommandClientLog", {"clientlog"}, {'/'}, false, false},
    /* 14 */ {"ChatCommandClock", {"clock", "date", "ddate", "gdate", "time"}, {'/'}, true, false},
    /* 15 */ {"ChatCommandComputer", {"computer"}, {'/'}, false, true},
    /* 16 */ {"ChatCommandCountDown", {"countdown", "cd"}, {'/'}, true, false},
    /* 17 */ {"ChatCommandDamageText", {"damagetext"}, {'/'}, false, false},
    /* 18 */ {"ChatCommandDebug", {"debug", "crash", "ppfx"}, {'/'}, false, false},
    /* 19 */ {"ChatCommandDiscord", {"discord"}, {'/'}, true, false},
    /* 20 */ {"ChatCommandDistress", {"distress", "hardship", "trouble", "despair", "pain"}, {'/'}, false, true},
    /* 21 */ {"ChatCommandDonate", {"donate", "donation"}, {'/'}, false, false},
    /* 22 */ {"ChatCommandEditor", {"editor"}, {'/'}, true, false},
    /* 23 */ {"ChatCommandExit", {"exit", "quit"}, {'/'}, false, false},
    /* 24 */ {"ChatCommandExport", {"export"}, {'/'}, false, false},
    /* 25 */ {"ChatCommandFabricate", {"fabricate", "fab"}, {'/'}, false, true},
    /* 26 */ {"ChatCommandFilter", {"filter"}, {'/'}, true, false},
    /* 27 */ {"ChatCommandFlyingDamage", {"flyingdamage"}, {'/'}, false, false},
    /* 28 */ {"ChatCommandFollow", {"follow"}, {'/'}, false, true},
    /* 29 */ {"ChatCommandForum", {"forum"}, {'/'}, false, false},
    /* 30 */ {"ChatCommandFXAA", {"fxaa"}, {'/'}, false, false},
    /* 31 */ {"ChatCommandGame", {"game"}, {'$'}, false, false},
    /* 32 */ {"ChatCommandGoogle", {"google", "search"}, {'/'}, true, false},
    /* 33 */ {"ChatCommandGoto", {"goto"}, {'$'}, false, true},
    /* 34 */ {"ChatCommandGroup", {"group", "add"}, {'/'}, false, true},
    /* 35 */ {"ChatCommandGui", {"gui"}, {'/'}, false, false},
    /* 36 */ {"ChatCommandHelp", {"help", "?"}, {'#', '/', '!', '$'}, false, true},
    /* 37 */ {"ChatCommandHelpTips", {"helptips"}, {'/'}, false, false},
    /* 38 */ {"ChatCommandHTTP", {"http"}, {'/'}, true, false},
    /* 39 */ {"ChatCommandHyperspace", {"hyperspace", "hs"}, {'/'}, false, true},
    /* 40 */ {"ChatCommandIgnore", {"ignore", "listignore", "unignore"}, {'/'}, false, false},
    /* 41 */ {"ChatCommandInventory", {"inventory"}, {'/'}, false, true},
    /* 42 */ {"ChatCommandItem", {"item", "i"}, {'/'}, false, true},
    /* 43 */ {"ChatCommandLauncher", {"launcher"}, {'/'}, false, false},
    /* 44 */ {"ChatCommandLevel", {"level"}, {'/'}, false, true},
    /* 45 */ {"ChatCommandLocker", {"locker", "locker1", "locker2", "locker3", "locker4", "locker5", "locker6", "locker7", "locker8", "locker9", "locker10", "locker11", "locker12", "locker13", "locker14", "locker15", "locker16", "locker17", "locker18", "locker19", "locker20"}, {'/'}, false, true},
    /* 46 */ {"ChatCommandLoot", {"loot", "loottog"}, {'/'}, false, true},
    /* 47 */ {"ChatCommandMap", {"map"}, {'/'}, false, true},
    /* 48 */ {"ChatCommandModding", {"modding", "mod", "mods"}, {'/'}, true, false},
    /* 49 */ {"ChatCommandMusic", {"music"}, {'/'}, true, false},
    /* 50 */ {"ChatCommandNavigate", {"navigate", "nav"}, {'/'}, false, true},
    /* 51 */ {"ChatCommandNext", {"next", "nexthostile"}, {'/'}, false, true},
    /* 52 */ {"ChatCommandOptions", {"options"}, {'/'}, false, true},
    /* 53 */ {"ChatCommandPosition", {"position", "pos"}, {'/'}, false, true},
    /* 54 */ {"ChatCommandPow", {"pow"}, {'#'}, false, true},
    /* 55 */ {"ChatCommandQuickTarget", {"quicktarget"}, {'/'}, false, false},
    /* 56 */ {"ChatCommandQuickReference", {"quickreference", "quickref", "qr", "controls"}, {'/'}, false, true},
    /* 57 */ {"ChatCommandReport", {"report", "reports"}, {'/'}, false, false},
    /* 58 */ {"ChatCommandRequest", {"request", "req", "q"}, {'/'}, false, true},
    /* 59 */ {"ChatCommandRest", {"rest", "recover"}, {'/'}, false, true},
    /* 60 */ {"ChatCommandRestart", {"restart"}, {'/'}, false, false},
    /* 61 */ {"ChatCommandSaveConfig", {"saveconfig", "sc"}, {'/'}, false, false},
    /* 62 */ {"ChatCommandScreenshot", {"screenshot", "ss"}, {'/'}, false, false},
    /* 63 */ {"ChatCommandShipDetection", {"shipdetection"}, {'/'}, false, false},
    /* 64 */ {"ChatCommandShop", {"shop", "buy", "sell"}, {'/'}, false, true},
    /* 65 */ {"ChatCommandStars", {"stars"}, {'/'}, false, false},
    /* 66 */ {"ChatCommandSuggest", {"suggest"}, {'/'}, false, false},
    /* 67 */ {"ChatCommandSync", {"sync"}, {'/'}, false, false},
    /* 68 */ {"ChatCommandUpdate", {"update"}, {'/'}, true, false},
    /* 69 */ {"ChatCommandVoice", {"voice", "teamspeak", "teamspeak3", "ts", "ts3"}, {'/'}, true, false},
    /* 70 */ {"ChatCommandWizMap", {"wizmap"}, {'/'}, false, true},
    /* 71 */ {"ChatCommandYoda", {"yoda", "yodify", "yodafy"}, {'/'}, true, false},
    /* 72 */ {"ChatCommandYoutube", {"youtube", "yt"}, {'/'}, false, false},
}};

} // namespace

// Gives the row at that index, or null when there is none, so a caller with an unchecked number
// must test the result. The size comes from the array type, which is fixed at 73. When a row is
// added, that number has to grow with it: one row too many does not compile, but a size larger
// than the list compiles and leaves value-initialised rows at the end, which this function would
// hand out like any other. The index comments beside the rows are for readers only; position alone
// decides.
const ChatCommandRow* chatCommandRow(int index)
{
    // Valid indexes are 0 to 72: 72 gives the last row, while 73 and -1 both give null. The
    // negative test has to come before the cast in the return below, where -1 would turn into a
    // huge unsigned index far outside the array. The size is cast to int so that both sides of the
    // comparison are signed.
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return nullptr;
    // The pointer leads into the table itself, not to a copy. The caller does not own it and must
    // not delete it; it stays valid until the table is destroyed at program end, and asking twice
    // for one index gives the same address.
    return &rows[static_cast<std::size_t>(index)];
}

} // namespace CVAClient
