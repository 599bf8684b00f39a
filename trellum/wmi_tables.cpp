/*
 * Turns numeric Windows and WMI codes into display texts by searching constant tables, one for
 * each kind of code. A function for a single code hands it and its table to lookup, mostly through
 * textOr, which puts in a fixed text when no row matches; the encryption and dither functions call
 * lookup themselves because their fallback contains the code. Suite masks go another way: the bit
 * of each row is tested and the matching names are joined. Variant types have a table with two
 * names per row, searched by varType, and their narrow functions convert the result of the wide
 * ones. The tables are compile-time constants, so no set-up call or order of calls is needed.
 */
#include "trellum/conversion.h"
#include "trellum/text.h"
#include "trellum/wmi.h"

namespace Trellum {

namespace {

// One code and its text. The text must never be null, because lookup returns null to say that no
// row matched, and a row without text would look like a miss. The texts are string literals, so
// pointers to them stay valid for the whole run and are never freed.
struct Row {
    // Wide and signed like the parameter of the public functions, so both sides compare without a
    // sign change. A code such as 0xABCDABCD is stored as the positive 2882382797, which a 32-bit
    // int could not hold.
    long long code;
    const wchar_t* text;
};

// One flag and its name. Unlike a Row, it is matched by a bit test and not by equality, so several
// rows can apply to one mask.
struct MaskRow {
    // Has exactly one bit set in each row. A value with two bits would match when either of them
    // is set. Unsigned, so that 0x80000000 fits.
    std::uint32_t bit;
    const wchar_t* text;
};

// One variant type with both of its names. The two wide name functions check only that a row was
// found and then build a string from its name, so neither pointer may be null.
struct VarTypeRow {
    // Compared as a whole with the type asked for. A modifier such as 0x2000 is not split off
    // first, which is why the combinations that need a name have rows of their own.
    int type;
    const wchar_t* name;
    const wchar_t* shortName;
};

// The tables, transcribed as the system reports its codes.

constexpr Row kDepPolicyName[] = {
    {0, L"Always Off"},
    {1, L"Always On"},
    {2, L"Opt In"},
    {3, L"Opt Out"},
};

// These are level codes, not key lengths: code 1 stands for "128-bit". A number that is not a
// level is shown as a length by encryptionLevelName, so 128 also ends up as "128-bit", but through
// the fallback.
constexpr Row kEncryptionLevelName[] = {
    {0, L"40-bit"},
    {1, L"128-bit"},
    {2, L"n-bit"},
};

// Code 0 is a named setting here, while the two quantum tables use 0 for "Unknown".
constexpr Row kForegroundBoostName[] = {
    {0, L"None"},
    {1, L"Minimum"},
    {2, L"Maximum"},
};

// The codes have gaps, such as 58 and 73 to 75, and those give "?". Texts are not unique (54 and
// 55 share one), so a text can't be turned back into its code. The last row lies above the range
// of a signed 32-bit int: a caller must widen that code as unsigned, because sign extension would
// make it -1412584499, which matches nothing.
constexpr Row kProductTypeName[] = {
    {0, L"An unknown product"},
    {1, L"Ultimate"},
    {2, L"Home Basic"},
    {3, L"Home Premium"},
    {4, L"Windows 10 Enterprise"},
    {5, L"Home Basic N"},
    {6, L"Business"},
    {7, L"Server Standard"},
    {8, L"Server Datacenter (full installation)"},
    {9, L"Windows Small Business Server"},
    {10, L"Server Enterprise (full installation)"},
    {11, L"Starter"},
    {12, L"Server Datacenter (core installation)"},
    {13, L"Server Standard (core installation)"},
    {14, L"Server Enterprise (core installation)"},
    {15, L"Server Enterprise for Itanium-based Systems"},
    {16, L"Business N"},
    {17, L"Web Server (full installation)"},
    {18, L"HPC Edition"},
    {19, L"Windows Storage Server 2008 R2 Essentials"},
    {20, L"Storage Server Express"},
    {21, L"Storage Server Standard"},
    {22, L"Storage Server Workgroup"},
    {23, L"Storage Server Enterprise"},
    {24, L"Windows Server 2008 for Windows Essential Server Solutions"},
    {25, L"Small Business Server Premium"},
    {26, L"Home Premium N"},
    {27, L"Windows 10 Enterprise N"},
    {28, L"Ultimate N"},
    {29, L"Web Server (core installation)"},
    {30, L"Windows Essential Business Server Management Server"},
    {31, L"Windows Essential Business Server Security Server"},
    {32, L"Windows Essential Business Server Messaging Server"},
    {33, L"Server Foundation"},
    {34, L"Windows Home Server 2011"},
    {35, L"Windows Server 2008 without Hyper-V for Windows Essential Server Solutions"},
    {36, L"Server Standard without Hyper-V"},
    {37, L"Server Datacenter without Hyper-V (full installation)"},
    {38, L"Server Enterprise without Hyper-V (full installation)"},
    {39, L"Server Datacenter without Hyper-V (core installation)"},
    {40, L"Server Standard without Hyper-V (core installation)"},
    {41, L"Server Enterprise without Hyper-V (core installation)"},
    {42, L"Microsoft Hyper-V Server"},
    {43, L"Storage Server Express (core installation)"},
    {44, L"Storage Server Standard (core installation)"},
    {45, L"Storage Server Workgroup (core installation)"},
    {46, L"Storage Server Enterprise (core installation)"},
    {47, L"Starter N"},
    {48, L"Windows 10 Pro"},
    {49, L"Windows 10 Pro N"},
    {50, L"Windows Small Business Server 2011 Essentials"},
    {51, L"Server For SB Solutions"},
    {52, L"Server Solutions Premium"},
    {53, L"Server Solutions Premium (core installation)"},
    {54, L"Server For SB Solutions EM"},
    {55, L"Server For SB Solutions EM"},
    {56, L"Windows MultiPoint Server"},
    {57, L"PRODUCT_SOLUTION_EMBEDDEDSERVER_CORE"},
    {59, L"Windows Essential Server Solution Management"},
    {60, L"Windows Essential Server Solution Additional"},
    {61, L"Windows Essential Server Solution Management SVC"},
    {62, L"Windows Essential Server Solution Additional SVC"},
    {63, L"Small Business Server Premium (core installation)"},
    {64, L"Server Hyper Core V"},
    {65, L"PRODUCT_EMBEDDED"},
    {66, L"Starter E"},
    {67, L"Home Basic E"},
    {68, L"Home Premium E"},
    {69, L"Windows 10 Pro E"},
    {70, L"Windows 10 Enterprise E"},
    {71, L"Ultimate E"},
    {72, L"Windows 10 Enterprise Evaluation"},
    {76, L"Windows MultiPoint Server Standard (full installation)"},
    {77, L"Windows MultiPoint Server Premium (full installation)"},
    {79, L"Server Standard (evaluation installation)"},
    {80, L"Server Datacenter (evaluation installation)"},
    {84, L"Windows 10 Enterprise N Evaluation"},
    {85, L"PRODUCT_EMBEDDED_AUTOMOTIVE"},
    {86, L"PRODUCT_EMBEDDED_INDUSTRY_A"},
    {87, L"PRODUCT_THINPC"},
    {88, L"PRODUCT_EMBEDDED_A"},
    {89, L"PRODUCT_EMBEDDED_INDUSTRY"},
    {90, L"PRODUCT_EMBEDDED_E"},
    {91, L"PRODUCT_EMBEDDED_INDUSTRY_E"},
    {92, L"PRODUCT_EMBEDDED_INDUSTRY_A_E"},
    {95, L"Storage Server Workgroup (evaluation installation)"},
    {96, L"Storage Server Standard (evaluation installation)"},
    {97, L"Windows 10 Home RT"},
    {98, L"Windows 10 Home N"},
    {99, L"Windows 10 Home China"},
    {100, L"Windows 10 Home Single Language"},
    {101, L"Windows 10 Home"},
    {103, L"Professional with Media Center"},
    {104, L"Windows 10 Mobile"},
    {105, L"PRODUCT_EMBEDDED_INDUSTRY_EVAL"},
    {106, L"PRODUCT_EMBEDDED_INDUSTRY_E_EVAL"},
    {107, L"PRODUCT_EMBEDDED_EVAL"},
    {108, L"PRODUCT_EMBEDDED_E_EVAL"},
    {109, L"PRODUCT_NANO_SERVER"},
    {110, L"PRODUCT_CLOUD_STORAGE_SERVER"},
    {111, L"PRODUCT_CORE_CONNECTED"},
    {112, L"PRODUCT_PROFESSIONAL_STUDENT"},
    {113, L"PRODUCT_CORE_CONNECTED_N"},
    {114, L"PRODUCT_PROFESSIONAL_STUDENT_N"},
    {115, L"PRODUCT_CORE_CONNECTED_SINGLELANGUAGE"},
    {116, L"PRODUCT_CORE_CONNECTED_COUNTRYSPECIFIC"},
    {117, L"PRODUCT_CONNECTED_CAR"},
    {118, L"PRODUCT_INDUSTRY_HANDHELD"},
    {119, L"PRODUCT_PPI_PRO"},
    {120, L"PRODUCT_ARM64_SERVER"},
    {121, L"Windows 10 Education"},
    {122, L"Windows 10 Education N"},
    {123, L"Windows 10 IoT Core"},
    {124, L"PRODUCT_CLOUD_HOST_INFRASTRUCTURE_SERVER"},
    {125, L"Windows 10 Enterprise 2015 LTSB"},
    {126, L"Windows 10 Enterprise 2015 LTSB N"},
    {127, L"PRODUCT_PROFESSIONAL_S"},
    {128, L"PRODUCT_PROFESSIONAL_S_N"},
    {129, L"Windows 10 Enterprise 2015 LTSB Evaluation"},
    {130, L"Windows 10 Enterprise 2015 LTSB N Evaluation"},
    {131, L"Windows 10 IoT Core Commercial"},
    {135, L"PRODUCT_HOLOGRAPHIC"},
    {136, L"PRODUCT_HOLOGRAPHIC_BUSINESS"},
    {143, L"Windows Server Datacenter Edition (Nano Server installation)"},
    {144, L"Windows Server Standard Edition (Nano Server installation)"},
    {147, L"Windows Server Datacenter Edition (Server Core installation)"},
    {148, L"Windows Server Standard Edition (Server Core installation)"},
    {0xABCDABCD, L"Unlicensed (Not activated or cracked)"},
};

// Windows language identifiers: the low 10 bits hold the primary language and the bits above them
// the regional variant. For example 1033 is 1 * 1024 + 9 and 2057 is 2 * 1024 + 9, both variants
// of 9, English. Only a few primary languages (1, 4 and 9) have a row without a variant.
constexpr Row kLanguageName[] = {
    {1, L"Arabic"},
    {4, L"Chinese (Simplified) - China"},
    {9, L"English"},
    {1025, L"Arabic - Saudi Arabia"},
    {1026, L"Bulgarian"},
    {1027, L"Catalan"},
    {1028, L"Chinese (Traditional) - Taiwan"},
    {1029, L"Czech"},
    {1030, L"Danish"},
    {1031, L"German - Germany"},
    {1032, L"Greek"},
    {1033, L"English - United States"},
    {1034, L"Spanish - Traditional Sort"},
    {1035, L"Finnish"},
    {1036, L"French - France"},
    {1037, L"Hebrew"},
    {1038, L"Hungarian"},
    {1039, L"Icelandic"},
    {1040, L"Italian - Italy"},
    {1041, L"Japanese"},
    {1042, L"Korean"},
    {1043, L"Dutch - Netherlands"},
    {1044, L"Norwegian - Bokmal"},
    {1045, L"Polish"},
    {1046, L"Portuguese - Brazil"},
    {1047, L"Rhaeto - Romanic"},
    {1048, L"Romanian"},
    {1049, L"Russian"},
    {1050, L"Croatian"},
    {1051, L"Slovak"},
    {1052, L"Albanian"},
    {1053, L"Swedish"},
    {1054, L"Thai"},
    {1055, L"Turkish"},
    {1056, L"Urdu"},
    {1057, L"Indonesian"},
    {1058, L"Ukrainian"},
    {1059, L"Belarusian"},
    {1060, L"Slovenian"},
    {1061, L"Estonian"},
    {1062, L"Latvian"},
    {1063, L"Lithuanian"},
    {1065, L"Persian"},
    {1066, L"Vietnamese"},
    {1069, L"Basque (Basque)"},
    {1070, L"Serbian"},
    {1071, L"Macedonian (Macedonia (FYROM))"},
    {1072, L"Sutu"},
    {1073, L"Tsonga"},
    {1074, L"Tswana"},
    {1076, L"Xhosa"},
    {1077, L"Zulu"},
    {1078, L"Afrikaans"},
    {1080, L"Faeroese"},
    {1081, L"Hindi"},
    {1082, L"Maltese"},
    {1084, L"Scottish Gaelic (United Kingdom)"},
    {1085, L"Yiddish"},
    {1086, L"Malay - Malaysia"},
    {2049, L"Arabic - Iraq"},
    {2052, L"Chinese (Simplified) - PRC"},
    {2055, L"German - Switzerland"},
    {2057, L"English - United Kingdom"},
    {2058, L"Spanish - Mexico"},
    {2060, L"French - Belgium"},
    {2064, L"Italian - Switzerland"},
    {2067, L"Dutch - Belgium"},
    {2068, L"Norwegian - Nynorsk"},
    {2070, L"Portuguese - Portugal"},
    {2072, L"Romanian - Moldova"},
    {2073, L"Russian - Moldova"},
    {2074, L"Serbian - Latin"},
    {2077, L"Swedish - Finland"},
    {3073, L"Arabic - Egypt"},
    {3076, L"Chinese (Traditional) - Hong Kong SAR"},
    {3079, L"German - Austria"},
    {3081, L"English - Australia"},
    {3082, L"Spanish - International Sort"},
    {3084, L"French - Canada"},
    {3098, L"Serbian - Cyrillic"},
    {4097, L"Arabic - Libya"},
    {4100, L"Chinese (Simplified) - Singapore"},
    {4103, L"German - Luxembourg"},
    {4105, L"English - Canada"},
    {4106, L"Spanish - Guatemala"},
    {4108, L"French - Switzerland"},
    {5121, L"Arabic - Algeria"},
    {5127, L"German - Liechtenstein"},
    {5129, L"English - New Zealand"},
    {5130, L"Spanish - Costa Rica"},
    {5132, L"French - Luxembourg"},
    {6145, L"Arabic - Morocco"},
    {6153, L"English - Ireland"},
    {6154, L"Spanish - Panama"},
    {7169, L"Arabic - Tunisia"},
    {7177, L"English - South Africa"},
    {7178, L"Spanish - Dominican Republic"},
    {8193, L"Arabic - Oman"},
    {8201, L"English - Jamaica"},
    {8202, L"Spanish - Venezuela"},
    {9217, L"Arabic - Yemen"},
    {9226, L"Spanish - Colombia"},
    {10241, L"Arabic - Syria"},
    {10249, L"English - Belize"},
    {10250, L"Spanish - Peru"},
    {11265, L"Arabic - Jordan"},
    {11273, L"English - Trinidad"},
    {11274, L"Spanish - Argentina"},
    {12289, L"Arabic - Lebanon"},
    {13313, L"Arabic - Kuwait"},
    {13322, L"Spanish - Chile"},
    {14337, L"Arabic - U.A.E."},
    {14346, L"Spanish - Uruguay"},
    {15361, L"Arabic - Bahrain"},
    {15370, L"Spanish - Paraguay"},
    {16385, L"Arabic - Qatar"},
    {16394, L"Spanish - Bolivia"},
    {17418, L"Spanish - El Salvador"},
    {18442, L"Spanish - Honduras"},
    {19466, L"Spanish - Nicaragua"},
    {20490, L"Spanish - Puerto Rico"},
};

// The codes are flag values, but each row is matched by equality. The set is smaller than that of
// kSuiteMaskNames: 0x800, for instance, has a name there and no sentence here.
constexpr Row kProductSuiteText[] = {
    {0x1, L"Microsoft Small Business Server was once installed, but may have been upgraded to another version of Windows."},
    {0x2, L"Windows Server 2008 Enterprise is installed."},
    {0x4, L"Windows BackOffice components are installed."},
    {0x8, L"Communication Server is installed."},
    {0x10, L"Terminal Services is installed."},
    {0x20, L"Microsoft Small Business Server is installed with the restrictive client license."},
    {0x40, L"Windows Embedded is installed."},
    {0x80, L"A Datacenter edition is installed."},
    {0x100, L"Terminal Services is installed, but only one interactive session is supported."},
    {0x200, L"Windows Home Edition is installed."},
    {0x400, L"Web Server Edition is installed."},
    {0x2000, L"Storage Server Edition is installed."},
    {0x4000, L"Compute Cluster Edition is installed."},
};

// The codes run from 0 to 62 without a gap, so 63 is the first to give "?". Code 0 has a row,
// which makes "Unknown" a reported value and "?" a code outside the table.
constexpr Row kOsTypeName[] = {
    {0, L"Unknown"},
    {1, L"Other"},
    {2, L"MACOS"},
    {3, L"ATTUNIX"},
    {4, L"DGUX"},
    {5, L"DECNT"},
    {6, L"Digital Unix"},
    {7, L"OpenVMS"},
    {8, L"HPUX"},
    {9, L"AIX"},
    {10, L"MVS"},
    {11, L"OS400"},
    {12, L"OS/2"},
    {13, L"JavaVM"},
    {14, L"MSDOS"},
    {15, L"WIN3x"},
    {16, L"WIN95"},
    {17, L"WIN98"},
    {18, L"WINNT"},
    {19, L"WINCE"},
    {20, L"NCR3000"},
    {21, L"NetWare"},
    {22, L"OSF"},
    {23, L"DC/OS"},
    {24, L"Reliant UNIX"},
    {25, L"SCO UnixWare"},
    {26, L"SCO OpenServer "},
    {27, L"Sequent"},
    {28, L"IRIX"},
    {29, L"Solaris"},
    {30, L"SunOS"},
    {31, L"U6000"},
    {32, L"ASERIES"},
    {33, L"TandemNSK"},
    {34, L"TandemNT"},
    {35, L"BS2000"},
    {36, L"LINUX"},
    {37, L"Lynx"},
    {38, L"XENIX"},
    {39, L"VM/ESA"},
    {40, L"Interactive UNIX"},
    {41, L"BSDUNIX"},
    {42, L"FreeBSD"},
    {43, L"NetBSD"},
    {44, L"GNU Hurd"},
    {45, L"OS9"},
    {46, L"MACH Kernel"},
    {47, L"Inferno"},
    {48, L"QNX"},
    {49, L"EPOC"},
    {50, L"IxWorks"},
    {51, L"VxWorks"},
    {52, L"MiNT"},
    {53, L"BeOS"},
    {54, L"HP MPE"},
    {55, L"NextStep"},
    {56, L"PalmPilot"},
    {57, L"Rhapsody"},
    {58, L"Windows 2000"},
    {59, L"Dedicated"},
    {60, L"OS/390"},
    {61, L"VSE"},
    {62, L"TPF"},
};

// Starts at 1, so a code of 0, which is also the number an empty WmiVariant holds, gives "?" and
// not a role.
constexpr Row kProductRoleName[] = {
    {1, L"Work Station"},
    {2, L"Domain Controller"},
    {3, L"Server"},
};

// Here 0 has a row of its own and gives "Unknown"; "?" is left for codes above 2 and for negative
// ones.
constexpr Row kQuantumLengthName[] = {
    {0, L"Unknown"},
    {1, L"One tick"},
    {2, L"Two ticks"},
};

constexpr Row kQuantumTypeName[] = {
    {0, L"Unknown"},
    {1, L"Fixed"},
    {2, L"Variable"},
};

// "Unknown" is code 2 and not 0. A 0 has no row and gives "?", so the two results tell a reported
// unknown state from a code outside the table.
constexpr Row kAvailabilityName[] = {
    {1, L"Other"},
    {2, L"Unknown"},
    {3, L"Running/Full Power"},
    {4, L"Warning"},
    {5, L"In Test"},
    {6, L"Not Applicable"},
    {7, L"Power Off"},
    {8, L"Off Line"},
    {9, L"Off Duty"},
    {10, L"Degraded"},
    {11, L"Not Installed"},
    {12, L"Install Error"},
    {13, L"Power Save - Unknown"},
    {14, L"Power Save - Low Power Mode"},
    {15, L"Power Save - Standby"},
    {16, L"Power Cycle"},
    {17, L"Power Save - Warning"},
    {18, L"Paused"},
    {19, L"Not Ready"},
    {20, L"Not Configured"},
    {21, L"Quiesced"},
};

// Code 0 is the text for a working device. An empty WmiVariant also holds the number 0, so a
// caller that needs to tell a missing property from a healthy device must check the holder's type
// before asking for the text. Codes 25 and 26 share one text.
constexpr Row kConfigManagerErrorText[] = {
    {0, L"This device is working properly."},
    {1, L"This device is not configured correctly."},
    {2, L"Windows cannot load the driver for this device."},
    {3, L"The driver for this device might be corrupted, or your system may be running low on memory or other resources."},
    {4, L"This device is not working properly. One of its drivers or your registry might be corrupted."},
    {5, L"The driver for this device needs a resource that Windows cannot manage."},
    {6, L"The boot configuration for this device conflicts with other devices."},
    {7, L"Cannot filter."},
    {8, L"The driver loader for the device is missing."},
    {9, L"This device is not working properly because the controlling firmware is reporting the resources for the device incorrectly."},
    {10, L"This device cannot start."},
    {11, L"This device failed."},
    {12, L"This device cannot find enough free resources that it can use."},
    {13, L"Windows cannot verify this device's resources."},
    {14, L"This device cannot work properly until you restart your computer."},
    {15, L"This device is not working properly because there is probably a re-enumeration problem."},
    {16, L"Windows cannot identify all the resources this device uses."},
    {17, L"This device is asking for an unknown resource type."},
    {18, L"Reinstall the drivers for this device."},
    {19, L"Failure using the VxD loader."},
    {20, L"Your registry might be corrupted."},
    {21, L"System failure: Try changing the driver for this device. If that does not work, see your hardware documentation. Windows is removing this device."},
    {22, L"This device is disabled."},
    {23, L"System failure: Try changing the driver for this device. If that doesn't work, see your hardware documentation."},
    {24, L"This device is not present, is not working properly, or does not have all its drivers installed."},
    {25, L"Windows is still setting up this device."},
    {26, L"Windows is still setting up this device."},
    {27, L"This device does not have valid log configuration."},
    {28, L"The drivers for this device are not installed."},
    {29, L"This device is disabled because the firmware of the device did not give it the required resources."},
    {30, L"This device is using an Interrupt Request (IRQ) resource that another device is using."},
    {31, L"This device is not working properly because Windows cannot load the drivers required for this device."},
};

// Has no row for 0; as in the availability table, "Unknown" is code 2.
constexpr Row kScanModeName[] = {
    {1, L"Other"},
    {2, L"Unknown"},
    {3, L"Interlaced"},
    {4, L"Non Interlaced"},
};

// Only the fixed codes 1 to 5 are listed. The driver's own range is handled in ditherTypeName,
// since its text contains the number.
constexpr Row kDitherTypeName[] = {
    {1, L"No dithering"},
    {2, L"Dithering with a coarse brush"},
    {3, L"Dithering with a fine brush"},
    {4, L"Line art dithering"},
    {5, L"Device does gray scaling"},
};

// The codes are not contiguous: after 12 comes only 160, and everything between gives "?". They
// are searched for by value and must not be used as an index.
constexpr Row kVideoArchitectureName[] = {
    {1, L"Other"},
    {2, L"Unknown"},
    {3, L"CGA"},
    {4, L"EGA"},
    {5, L"VGA"},
    {6, L"SVGA"},
    {7, L"MDA"},
    {8, L"HGC"},
    {9, L"MCGA"},
    {10, L"8514A"},
    {11, L"XGA"},
    {12, L"Linear Frame Buffer"},
    {160, L"PC-98"},
};

// Codes 1 to 13 without a gap; 0 and anything from 14 up give "?".
constexpr Row kVideoMemoryTypeName[] = {
    {1, L"Other"},
    {2, L"Unknown"},
    {3, L"VRAM"},
    {4, L"DRAM"},
    {5, L"SRAM"},
    {6, L"WRAM"},
    {7, L"EDO RAM"},
    {8, L"Burst Synchronous DRAM"},
    {9, L"Pipelined Burst SRAM"},
    {10, L"CDRAM"},
    {11, L"3DRAM"},
    {12, L"SDRAM"},
    {13, L"SGRAM"},
};

// The order of the rows is the order of the names in the result, so they must stay sorted from the
// lowest bit up. The bits between 0x8000 and 0x40000000 have no row and are left out of the result
// without a sign. No name ends in a comma or a space, which suiteMaskNames relies on when it trims
// the last separator.
constexpr MaskRow kSuiteMaskNames[] = {
    {0x1, L"Small Business"},
    {0x2, L"Enterprise"},
    {0x4, L"BackOffice"},
    {0x8, L"Communications"},
    {0x10, L"Terminal Services"},
    {0x20, L"Small Business Restricted"},
    {0x40, L"Embedded Edition"},
    {0x80, L"Datacenter Edition"},
    {0x100, L"Single User"},
    {0x200, L"Home Edition"},
    {0x400, L"Web Server Edition"},
    {0x800, L"Embedded Edition Restricted"},
    {0x1000, L"Security Appliance"},
    {0x2000, L"Storage Server"},
    {0x4000, L"Compute Server"},
    {0x8000, L"Windows Home Server"},
    {0x40000000, L"NT Workstation"},
    {0x80000000, L"NT Server"},
};

// Plain types come first, then the modifier bits and the two array combinations that have names.
// Other combinations have no row: an array of VT_I4 is 0x2000 + 3 = 8195 and gets the undefined
// text.
constexpr VarTypeRow kVarTypes[] = {
    {0, L"VT_EMPTY", L"Empty"},
    {1, L"VT_NULL", L"Null"},
    {2, L"VT_I2", L"Int2"},
    {3, L"VT_I4", L"Int4"},
    {4, L"VT_R4", L"Real4"},
    {5, L"VT_R8", L"Real8"},
    {6, L"VT_CY", L"Currency"},
    {7, L"VT_DATE", L"Date"},
    {8, L"VT_BSTR", L"String"},
    {9, L"VT_DISPATCH", L"Dispatch"},
    {10, L"VT_ERROR", L"Error"},
    {11, L"VT_BOOL", L"bool"},
    {12, L"VT_VARIANT", L"Variant"},
    {13, L"VT_UNKNOWN", L"Unknown"},
    {14, L"VT_DECIMAL", L"Decimal"},
    {16, L"VT_I1", L"Int1"},
    {17, L"VT_UI1", L"UInt1"},
    {18, L"VT_UI2", L"UInt2"},
    {19, L"VT_UI4", L"UInt4"},
    {20, L"VT_I8", L"Int8"},
    {21, L"VT_UI8", L"UInt8"},
    {22, L"VT_INT", L"Int"},
    {23, L"VT_UINT", L"UInt"},
    {24, L"VT_VOID", L"void"},
    {25, L"VT_HRESULT", L"HResult"},
    {26, L"VT_PTR", L"Pointer"},
    {27, L"VT_SAFEARRAY", L"SafeArray"},
    {28, L"VT_CARRAY", L"CStyleArray"},
    {29, L"VT_USERDEFINED", L"UserDefined"},
    {30, L"VT_LPSTR", L"PointerString"},
    {31, L"VT_LPWSTR", L"PointerStringWide"},
    {36, L"VT_RECORD", L"Record"},
    {37, L"VT_INT_PTR", L"PointerInt"},
    {38, L"VT_UINT_PTR", L"PointerUInt"},
    {64, L"VT_FILETIME", L"FileTime"},
    {65, L"VT_BLOB", L"Blob"},
    {66, L"VT_STREAM", L"Stream"},
    {67, L"VT_STORAGE", L"Storage"},
    {68, L"VT_STREAMED_OBJECT", L"ObjectStreamed"},
    {69, L"VT_STORED_OBJECT", L"ObjectStored"},
    {70, L"VT_BLOB_OBJECT", L"ObjectBlob"},
    {71, L"VT_CF", L"ClipboardFormat"},
    {72, L"VT_CLSID", L"ClassID"},
    {73, L"VT_VERSIONED_STREAM", L"StreamVersioned"},
    {0xFFF, L"VT_BSTR_BLOB", L"StringBlob"},
    {0x1000, L"VT_VECTOR", L"Vector"},
    {0x2000, L"VT_ARRAY", L"Array"},
    {0x2008, L"VT_ARRAY_BSTR", L"StringArray"},
    {0x200C, L"VT_ARRAY_VARIANT", L"VariantArray"},
    {0x4000, L"VT_BYREF", L"Reference"},
    {0x8000, L"VT_RESERVED", L"Reserved"},
    {0xFFFF, L"VT_ILLEGAL", L"Illegal"},
};

// The text of the first row with the code; null when none has it. A code with
// any of its upper 32 bits set matches no row.
template <std::size_t N>
const wchar_t* lookup(const Row (&rows)[N], long long code)
{
    // The cast to unsigned makes the shift well defined for negative codes and brings in zeros
    // from above. So -1 becomes 0xFFFFFFFF after the shift and is rejected, while 0xABCDABCD
    // becomes 0 and goes on to the search. A row with a negative code could therefore never be
    // found.
    if ((static_cast<unsigned long long>(code) >> 32) != 0)
        return nullptr;
    // A linear search, so the rows need no order and may have gaps. If a code were listed twice,
    // the later row would never be reached. The bounds come from the array type, so a new row
    // needs no count to be changed.
    for (const Row& row : rows)
        if (row.code == code)
            return row.text;
    // Null leaves the choice of fallback to the caller: a fixed text in textOr, a text built from
    // the code elsewhere.
    return nullptr;
}

// Searches like lookup but returns an owned string, with a fixed text for a miss. The fallback
// must not be null, because the string is built from it.
template <std::size_t N>
std::wstring textOr(const Row (&rows)[N], long long code, const wchar_t* other)
{
    const wchar_t* text = lookup(rows, code);
    // Both branches are plain pointers to wide characters; the copy into a string is made on
    // return.
    return text != nullptr ? text : other;
}

// The counterpart of lookup for variant types. It returns the whole row, so one search serves both
// the long and the short name. The pointer refers to a static table and stays valid; null means
// the type has no row.
const VarTypeRow* varType(int type)
{
    // Compares the full int with no masking. A 16-bit type must arrive zero-extended: 0xFFFF
    // passed as 65535 finds VT_ILLEGAL, passed as -1 it finds nothing.
    for (const VarTypeRow& row : kVarTypes)
        if (row.type == type)
            return &row;
    return nullptr;
}

} // namespace

// Code 0 is a real policy, "Always Off", so only codes outside 0 to 3 give "?".
std::wstring depPolicyName(long long code)
{
    return textOr(kDepPolicyName, code, L"?");
}

std::wstring encryptionLevelName(long long code)
{
    // lookup is called directly because the fallback depends on the code, while textOr takes only
    // a fixed text.
    const wchar_t* text = lookup(kEncryptionLevelName, code);
    // Code 2 has a row and gives "n-bit", while 56 has none and gives "56-bit". Codes that lookup
    // rejects for their upper bits also come here and are shown as numbers, not as "?".
    return text != nullptr ? std::wstring(text) : convert<std::wstring>(code) + L"-bit";
}

std::wstring foregroundBoostName(long long code)
{
    return textOr(kForegroundBoostName, code, L"?");
}

std::wstring productTypeName(long long code)
{
    return textOr(kProductTypeName, code, L"?");
}

// Does not fall back to the primary language: 16393 is 16 * 1024 + 9, a variant of English by its
// low bits, but it has no row and gives "?".
std::wstring languageName(long long code)
{
    return textOr(kLanguageName, code, L"?");
}

// Needs a single flag. The combination 0x10 + 0x100 = 0x110 equals no row even though both flags
// have one; suiteMaskNames is the function that takes a mask apart.
std::wstring productSuiteText(long long code)
{
    return textOr(kProductSuiteText, code, L"?");
}

std::wstring osTypeName(long long code)
{
    return textOr(kOsTypeName, code, L"?");
}

std::wstring productRoleName(long long code)
{
    return textOr(kProductRoleName, code, L"?");
}

std::wstring quantumLengthName(long long code)
{
    return textOr(kQuantumLengthName, code, L"?");
}

std::wstring quantumTypeName(long long code)
{
    return textOr(kQuantumTypeName, code, L"?");
}

std::wstring suiteMaskNames(std::uint32_t mask)
{
    std::wstring names;
    // Goes through the whole table without stopping at a match, since each set bit adds a name.
    // For 0x112 the rows 0x2, 0x10 and 0x100 match, which gives "Enterprise, Terminal Services,
    // Single User".
    for (const MaskRow& row : kSuiteMaskNames) {
        if ((mask & row.bit) != 0) {
            names += row.text;
            // Added after each name, the last one too, so the loop needs no test for a first or
            // last match.
            names += L", ";
        }
    }
    // Takes off the separator left after the last name. With no known bit set the text is still
    // empty and there is nothing to trim.
    return trimRightW(names, L", ");
}

std::wstring availabilityName(long long code)
{
    return textOr(kAvailabilityName, code, L"?");
}

std::wstring configManagerErrorText(long long code)
{
    return textOr(kConfigManagerErrorText, code, L"?");
}

std::wstring scanModeName(long long code)
{
    return textOr(kScanModeName, code, L"?");
}

// Works in three steps: a named code, then the driver's range with its number, then "?". For
// example 3 gives "Dithering with a fine brush", 10 gives "Driver value 10" and 257 gives "?".
std::wstring ditherTypeName(long long code)
{
    // Asked first, so that a row added for a code from 6 to 256 would take precedence over the
    // numbered text.
    if (const wchar_t* text = lookup(kDitherTypeName, code))
        return text;
    // 0 is tested on its own because the named codes 1 to 5 separate it from the rest of the
    // range. Both ends, 6 and 256, belong to the range.
    if (code == 0 || (code >= 6 && code <= 256))
        return L"Driver value " + convert<std::wstring>(code);
    // Reached by codes above 256 and by negative ones, which lookup rejects and the range test
    // does not accept.
    return L"?";
}

std::wstring videoArchitectureName(long long code)
{
    return textOr(kVideoArchitectureName, code, L"?");
}

std::wstring videoMemoryTypeName(long long code)
{
    return textOr(kVideoMemoryTypeName, code, L"?");
}

std::wstring varTypeNameW(int type)
{
    const VarTypeRow* row = varType(type);
    // The fallback keeps the number, so different unknown types stay distinguishable: 15 gives
    // "VT_UNDEFINED_15". The name is turned into a string explicitly so that both branches have
    // the same type.
    return row != nullptr ? std::wstring(row->name) : L"VT_UNDEFINED_" + convert<std::wstring>(type);
}

std::wstring varTypeShortNameW(int type)
{
    const VarTypeRow* row = varType(type);
    // The same search as for the long name, reading the other column. The fallback has no
    // underscore before the number: 15 gives "Undefined15".
    return row != nullptr ? std::wstring(row->shortName) : L"Undefined" + convert<std::wstring>(type);
}

// Narrows the finished wide text and does no search of its own, so the two forms can't disagree on
// a name or on the fallback. The names and the fallback prefix are plain ASCII.
std::string varTypeName(int type)
{
    return toString(varTypeNameW(type));
}

// Built on the wide short name in the same way, so a row added to kVarTypes reaches all four
// functions at once.
std::string varTypeShortName(int type)
{
    return toString(varTypeShortNameW(type));
}

} // namespace Trellum
