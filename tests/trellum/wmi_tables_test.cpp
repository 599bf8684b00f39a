/*
 * Checks the lookup functions that turn numeric codes into texts. The first test calls them
 * through one table of function, code and expected text, then gives many of them codes that are
 * too wide. The second sweeps whole ranges of codes and counts those that have a text, so a lost
 * or added table row shows up even if no single check names it. The counting works because an
 * unknown code has a recognizable answer: "?" in most lookups, a numbered name for variant types.
 */
#include "trellum/wmi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Trellum;

namespace {

// A std::function can hold a plain function as well as a lambda, so lookups with other parameter
// types fit in the same table. The name is kept beside it only for the trace.
struct TableRow {
    const char* function;
    std::function<std::wstring(long long)> lookup;
    long long code;
    std::wstring text;
};

} // namespace

TEST(TrellumTables, CodesAndTexts)
{
    // The mask and the variant types are converted from the table's long long before the call.
    // Codes for these three must therefore fit 32 bits to arrive unchanged.
    auto suite = [](long long code) { return suiteMaskNames(static_cast<std::uint32_t>(code)); };
    auto varName = [](long long code) { return varTypeNameW(static_cast<int>(code)); };
    auto varShort = [](long long code) { return varTypeShortNameW(static_cast<int>(code)); };
    // Next to known codes, the rows pin the answers to unknown ones. encryptionLevelName writes
    // any number without a name of its own as "-bit", and 0x100000001 must appear in full as
    // 4294967297. suiteMaskNames reads bits, so 0x3 gives two names and an unnamed bit gives an
    // empty text; productSuiteText takes one exact value and answers 0x3 with "?". ditherTypeName
    // still has a text at 256 but none at 257. Unknown variant types put their number in the name,
    // even a negative one.
    const std::vector<TableRow> rows = {
        {"depPolicyName", depPolicyName, 3, L"Opt Out"},
        {"depPolicyName", depPolicyName, 4, L"?"},
        {"encryptionLevelName", encryptionLevelName, 2, L"n-bit"},
        {"encryptionLevelName", encryptionLevelName, 256, L"256-bit"},
        {"encryptionLevelName", encryptionLevelName, 0x100000001LL, L"4294967297-bit"},
        {"encryptionLevelName", encryptionLevelName, -1, L"-1-bit"},
        {"foregroundBoostName", foregroundBoostName, 2, L"Maximum"},
        {"productTypeName", productTypeName, 0, L"An unknown product"},
        {"productTypeName", productTypeName, 57, L"PRODUCT_SOLUTION_EMBEDDEDSERVER_CORE"},
        {"productTypeName", productTypeName, 58, L"?"},
        {"productTypeName", productTypeName, 148, L"Windows Server Standard Edition (Server Core installation)"},
        {"productTypeName", productTypeName, 0xABCDABCDLL, L"Unlicensed (Not activated or cracked)"},
        {"productTypeName", productTypeName, -1, L"?"},
        {"productTypeName", productTypeName, 0x100000001LL, L"?"},
        {"productTypeName", productTypeName, 0xFFFFFFFFLL, L"?"},
        {"languageName", languageName, 1033, L"English - United States"},
        {"languageName", languageName, 20490, L"Spanish - Puerto Rico"},
        {"languageName", languageName, 1064, L"?"},
        {"productSuiteText", productSuiteText, 0x4000, L"Compute Cluster Edition is installed."},
        {"productSuiteText", productSuiteText, 0x3, L"?"},
        {"osTypeName", osTypeName, 62, L"TPF"},
        {"osTypeName", osTypeName, 63, L"?"},
        {"productRoleName", productRoleName, 1, L"Work Station"},
        {"productRoleName", productRoleName, 0, L"?"},
        {"quantumLengthName", quantumLengthName, 2, L"Two ticks"},
        {"quantumTypeName", quantumTypeName, 1, L"Fixed"},
        {"suiteMaskNames", suite, 0x3, L"Small Business, Enterprise"},
        {"suiteMaskNames", suite, 0x3000, L"Security Appliance, Storage Server"},
        {"suiteMaskNames", suite, 0, L""},
        {"suiteMaskNames", suite, 0x10000, L""},
        {"suiteMaskNames", suite, 0x80000001LL, L"Small Business, NT Server"},
        {"availabilityName", availabilityName, 21, L"Quiesced"},
        {"availabilityName", availabilityName, 0, L"?"},
        {"configManagerErrorText", configManagerErrorText, 0, L"This device is working properly."},
        {"configManagerErrorText", configManagerErrorText, 32, L"?"},
        {"scanModeName", scanModeName, 4, L"Non Interlaced"},
        {"ditherTypeName", ditherTypeName, 5, L"Device does gray scaling"},
        {"ditherTypeName", ditherTypeName, 0, L"Driver value 0"},
        {"ditherTypeName", ditherTypeName, 256, L"Driver value 256"},
        {"ditherTypeName", ditherTypeName, 257, L"?"},
        {"ditherTypeName", ditherTypeName, -6, L"?"},
        {"videoArchitectureName", videoArchitectureName, 160, L"PC-98"},
        {"videoArchitectureName", videoArchitectureName, 13, L"?"},
        {"videoMemoryTypeName", videoMemoryTypeName, 13, L"SGRAM"},
        {"varTypeNameW", varName, 0, L"VT_EMPTY"},
        {"varTypeNameW", varName, 15, L"VT_UNDEFINED_15"},
        {"varTypeNameW", varName, 38, L"VT_UINT_PTR"},
        {"varTypeNameW", varName, 0x2008, L"VT_ARRAY_BSTR"},
        {"varTypeNameW", varName, 0x200C, L"VT_ARRAY_VARIANT"},
        {"varTypeNameW", varName, 0xFFFF, L"VT_ILLEGAL"},
        {"varTypeNameW", varName, -3, L"VT_UNDEFINED_-3"},
        {"varTypeShortNameW", varShort, 11, L"bool"},
        {"varTypeShortNameW", varShort, 15, L"Undefined15"},
        {"varTypeShortNameW", varShort, 0x4000, L"Reference"},
        {"varTypeShortNameW", varShort, 0xFFFF, L"Illegal"},
    };
    for (const TableRow& row : rows) {
        SCOPED_TRACE(std::string(row.function) + "(" + std::to_string(row.code) + ")");
        EXPECT_EQ(row.lookup(row.code), row.text);
    }
    // The byte forms take the same codes and return narrow texts.
    EXPECT_EQ(varTypeName(0x2008), "VT_ARRAY_BSTR");
    EXPECT_EQ(varTypeShortName(72), "ClassID");

    // A code with any upper bit set matches no row, though its low half would.
    const std::vector<std::pair<const char*, std::wstring (*)(long long)>> wideCodes = {
        {"depPolicyName", depPolicyName},
        {"foregroundBoostName", foregroundBoostName},
        {"productTypeName", productTypeName},
        {"languageName", languageName},
        {"productSuiteText", productSuiteText},
        {"osTypeName", osTypeName},
        {"productRoleName", productRoleName},
        {"quantumLengthName", quantumLengthName},
        {"quantumTypeName", quantumTypeName},
        {"availabilityName", availabilityName},
        {"configManagerErrorText", configManagerErrorText},
        {"scanModeName", scanModeName},
        {"ditherTypeName", ditherTypeName},
        {"videoArchitectureName", videoArchitectureName},
        {"videoMemoryTypeName", videoMemoryTypeName},
    };
    // The low halves are 0, 1, 9 and 1 again, the last one in a negative number. A lookup that cut
    // the code to 32 bits would find a row: productRoleName, for example, knows 1 as "Work
    // Station".
    const long long upperBitCodes[] = {0x100000000LL, 0x100000001LL, 0x100000009LL,
                                       static_cast<long long>(0xFFFFFFFF00000001ULL)};
    // encryptionLevelName is not in this list because it answers unknown codes with their number
    // and not with "?".
    for (const auto& [function, lookup] : wideCodes) {
        for (const long long code : upperBitCodes) {
            SCOPED_TRACE(std::string(function) + "(" + std::to_string(code) + ")");
            EXPECT_EQ(lookup(code), L"?");
        }
    }
}

TEST(TrellumTables, Transcription)
{
    int products = 0;
    int languages = 0;
    // A comparison adds 1 when true, so the sum is the number of codes with a text. 148 is the
    // highest code in this run; 0xABCDABCD lies far outside it and is checked by itself below.
    for (long long code = 0; code <= 148; ++code)
        products += productTypeName(code) != L"?";
    for (long long code = 0; code <= 0xFFFF; ++code)
        languages += languageName(code) != L"?";
    // 127 of the 149 codes have a text, so gaps within the range are expected. Adding or removing
    // a product in this range means changing this number too.
    EXPECT_EQ(products, 127);
    EXPECT_EQ(languages, 121);
    // The space at the end belongs to the text and must not be trimmed away.
    EXPECT_EQ(osTypeName(26), L"SCO OpenServer ");
    EXPECT_EQ(osTypeName(50), L"IxWorks");
    EXPECT_EQ(osTypeName(51), L"VxWorks");
    EXPECT_EQ(productTypeName(54), L"Server For SB Solutions EM");
    EXPECT_EQ(productTypeName(55), L"Server For SB Solutions EM");
    // Two codes share one text here, as 54 and 55 do above. Comparing the results with each other
    // does not fix the wording.
    EXPECT_EQ(configManagerErrorText(25), configManagerErrorText(26));
    EXPECT_EQ(productTypeName(0xABCDABCD), L"Unlicensed (Not activated or cracked)");
    EXPECT_EQ(varTypeShortNameW(15), L"Undefined15");
    EXPECT_EQ(varTypeNameW(0x2008), L"VT_ARRAY_BSTR");
    // With all 32 bits set, just 18 names appear, in order from the lowest bit to the highest; the
    // remaining bits add neither a name nor a separator.
    EXPECT_EQ(suiteMaskNames(0xFFFFFFFF),
              L"Small Business, Enterprise, BackOffice, Communications, Terminal Services, "
              L"Small Business Restricted, Embedded Edition, Datacenter Edition, Single User, Home Edition, "
              L"Web Server Edition, Embedded Edition Restricted, Security Appliance, Storage Server, "
              L"Compute Server, Windows Home Server, NT Workstation, NT Server");

    int availabilities = 0;
    int configTexts = 0;
    int suiteTexts = 0;
    int osTypes = 0;
    // The sweep starts below zero and ends one past 16 bits, so a text given to a code just
    // outside the usual range would raise the counts.
    for (long long code = -2; code <= 0x10000; ++code) {
        availabilities += availabilityName(code) != L"?";
        configTexts += configManagerErrorText(code) != L"?";
        suiteTexts += productSuiteText(code) != L"?";
        osTypes += osTypeName(code) != L"?";
    }
    EXPECT_EQ(availabilities, 21);
    // Code 0 counts as well, since it has a text of its own, while 32 is already unknown.
    EXPECT_EQ(configTexts, 32);
    EXPECT_EQ(suiteTexts, 13);
    EXPECT_EQ(osTypes, 63);
    int varTypes = 0;
    // rfind with position 0 can match only at the very start, so a result other than 0 means the
    // name lacks the prefix for unknown types.
    for (int code = 0; code <= 0xFFFF; ++code)
        varTypes += varTypeNameW(code).rfind(L"VT_UNDEFINED_", 0) != 0;
    // The count covers more than the basic types: array types such as 0x2008 and the last code,
    // 0xFFFF, have names too.
    EXPECT_EQ(varTypes, 52);
}
