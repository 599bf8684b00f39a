// The progress dialogs: their layout file in the GUI folder, the widgets
// they register, the percentage and batch count texts.

#include "client/folders/working_directories.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_progress_batch.h"
#include "hud_fixture.h"
#include "support/temp_folder.h"
#include "trellum/ini.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using CVClient::GuiWindowProgressBatch;

// Each test gets its own temporary folder as the working directory, so the layout a dialog reads
// or writes is never shared between tests. The constructor does the file work, so a test prepares
// the GUI folder and any layout file before it makes the dialog.
class ProgressDialog : public legacytest::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        setWorkingDirectories(folder.path(), folder.path());
    }
    // The dialogs do not create this folder themselves; a test that skips this step gets the
    // built-in defaults and no file.
    void makeGuiFolder() { std::filesystem::create_directory(folder / "GUI"); }
    std::string batchIni() const { return folder / "GUI/GuiBatchProgressDialog.ini"; }
    GuiWindowProgressBatch* makeDialog() { return new GuiWindowProgressBatch(registry->root); }
    // The named sections (a loaded file also holds the unnamed one).
    static std::size_t namedSections(const Trellum::IniFile& ini)
    {
        // count gives 0 when there is no unnamed section, so the subtraction holds either way:
        // eight sections with the unnamed one among them give 7.
        return ini.sections.size() - ini.sections.count(std::wstring());
    }
    std::string key(Trellum::IniFile& ini, const char* section, const char* name)
    {
        // The fallback text tells an absent key from one that is present with another value.
        return ini.getString(section, name, "<missing>");
    }

    testsupport::TempFolder folder;
};

TEST_F(ProgressDialog, FirstConstructionWritesTheLayoutWithItsDefaults)
{
    makeGuiFolder();
    GuiWindowProgressBatch* dialog = makeDialog();
    EXPECT_EQ(dialog->getType(), CVClient::T_WINDOW_PROGRESSBATCH);
    EXPECT_EQ(dialog->x, 311);
    EXPECT_EQ(dialog->y, 342);
    EXPECT_FALSE(dialog->draggable);
    EXPECT_EQ(dialog->frameStyle, 1);

    Trellum::IniFile ini(batchIni());
    // Section names are wide strings in the loaded file, so each narrow name is widened character
    // by character, which is enough for plain ASCII names.
    for (const char* section : {"dlg.ProgressBatch", "lbl.Msg", "prg.Bar", "lbl.Percent", "lbl.BatchMsg",
                                "prg.BatchBar", "lbl.BatchPercent"})
        EXPECT_EQ(ini.sections.count(std::wstring(section, section + std::char_traits<char>::length(section))), 1u)
            << section;
    EXPECT_EQ(namedSections(ini), 7u);
    struct Key {
        const char* section;
        const char* name;
        const char* value;
    };
    for (const Key& k : {Key{"dlg.ProgressBatch", "w", "400"}, Key{"dlg.ProgressBatch", "h", "82"},
                         Key{"dlg.ProgressBatch", "x", "311"}, Key{"dlg.ProgressBatch", "y", "342"},
                         Key{"prg.Bar", "x", "11"}, Key{"prg.Bar", "y", "26"}, Key{"prg.Bar", "w", "378"},
                         Key{"prg.Bar", "h", "11"}, Key{"lbl.Percent", "x", "196"}, Key{"lbl.Percent", "y", "27"},
                         Key{"lbl.BatchPercent", "x", "194"}, Key{"lbl.BatchPercent", "y", "60"},
                         Key{"lbl.Msg", "color", "255;255;255;255"}})
        EXPECT_EQ(key(ini, k.section, k.name), k.value) << k.section << " " << k.name;
    EXPECT_EQ(key(ini, "lbl.Msg", "text"), "<missing>") << "an empty text is not written";

    // A second dialog finds the file already there and must leave it byte for byte as the first
    // one wrote it.
    const std::string first = testsupport::readBytes(batchIni());
    makeDialog();
    EXPECT_EQ(testsupport::readBytes(batchIni()), first);
}

TEST_F(ProgressDialog, RegistersItsSixWidgets)
{
    GuiWindowProgressBatch* dialog = makeDialog();
    const char* names[] = {"progress_batch_dialog_message", "progress_batch_dialog_bar",
                           "progress_batch_dialog_percent", "progress_batch_dialog_batch_message",
                           "progress_batch_dialog_batch_bar", "progress_batch_dialog_batch_percent"};
    ASSERT_EQ(dialog->childList.size(), 6u);
    // Compares pointers: the widget found by name must be the very child at that place, so the
    // order of the names is the order in which the children are added.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(find_widget(names[i]), dialog->childList[i]) << names[i];
    EXPECT_EQ(dialog->percentWidget->x, 196);
    EXPECT_EQ(dialog->batchCountWidget->x, 194);
}

TEST_F(ProgressDialog, WithoutTheGuiFolderNothingIsWritten)
{
    makeDialog();
    EXPECT_FALSE(testsupport::exists(folder / "GUI"));
    // A plain file now holds the folder's name, so no layout can be created under it. Construction
    // must still succeed with the default width and leave that file alone.
    testsupport::writeBytes(folder / "GUI", "a file");
    GuiWindowProgressBatch* dialog = makeDialog();
    EXPECT_EQ(dialog->w, 400);
    EXPECT_EQ(testsupport::readBytes(folder / "GUI"), "a file");
}

TEST_F(ProgressDialog, ValuesFromTheFileAreReadAndBadOnesKeepTheDefaults)
{
    makeGuiFolder();
    // Three kinds of value: -5 parses and is taken although it is negative, abc is no number, and
    // 99999999999 is above the 32-bit limit of 2147483647, so y stays at its default 342. Keys the
    // file leaves out also keep their defaults.
    const std::string layout = "[dlg.ProgressBatch]\r\nw=-5\r\nx=abc\r\ny=99999999999\r\n"
                               "[prg.Bar]\r\ny=30\r\n[lbl.Percent]\r\nx=3\r\n";
    testsupport::writeBytes(batchIni(), layout);
    GuiWindowProgressBatch* dialog = makeDialog();
    EXPECT_EQ(dialog->w, -5);
    EXPECT_EQ(dialog->y, 342);
    EXPECT_EQ(dialog->bar->y, 30);
    EXPECT_EQ(testsupport::readBytes(batchIni()), layout) << "an existing file is never rewritten";
    EXPECT_EQ(dialog->percentWidget->x, 3);
    CVClient::GuiMouseState idle;
    // The percent text's x of 3 from the file lasts only until the first update, which places the
    // text anew.
    dialog->visible = true;
    dialog->update(0.0f, &idle, 0, 0);
    EXPECT_NE(dialog->percentWidget->x, 3) << "the update puts the count texts back";
}

TEST_F(ProgressDialog, UnreadableFileKeepsTheDefaults)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    makeGuiFolder();
    testsupport::writeBytes(batchIni(), "[prg.Bar]\r\ny=30\r\n");
    // Mode 0 takes away the owner's read and write permission, so the bar's y must be the default
    // 26 and not the file's 30. The mode is restored below so that the test itself can read the
    // bytes back.
    chmod(batchIni().c_str(), 0);
    GuiWindowProgressBatch* dialog = makeDialog();
    EXPECT_EQ(dialog->bar->y, 26);
    chmod(batchIni().c_str(), 0600);
    EXPECT_EQ(testsupport::readBytes(batchIni()), "[prg.Bar]\r\ny=30\r\n");
}

TEST_F(ProgressDialog, PercentAndBatchCount)
{
    GuiWindowProgressBatch* dialog = makeDialog();
    struct Case {
        std::int64_t total;
        std::int64_t done;
        const char* text;
    };
    // The percentage is cut, not rounded: 1 of 3 gives 33, and 2147483646 of 2147483647 gives 99.
    // It is not capped, so 5 of 3 gives 166, and a zero or negative total counts as 100%. The
    // large rows need 64-bit arithmetic: 1000000000 times 100 already overflows 32 bits, and
    // 40000000000 does so by itself.
    const Case cases[] = {{3, 0, "0%"},
                          {3, 1, "33%"},
                          {3, 3, "100%"},
                          {3, 5, "166%"},
                          {2000000000, 1000000000, "50%"},
                          {0, 5, "100%"},
                          {-5, 5, "100%"},
                          {2147483647, 2147483646, "99%"},
                          {40000000000LL, 30000000000LL, "75%"}};
    for (const Case& c : cases) {
        // The total is set first because setProgress works out the text from the total it finds at
        // that moment.
        dialog->total = c.total;
        dialog->setProgress("Uploading...", c.done);
        EXPECT_EQ(dialog->percentText, c.text) << c.total << " " << c.done;
    }
    EXPECT_EQ(dialog->message, "Uploading...");

    // The text may pass 100%, but the bar may not: with 5 of 3 the filled width is held at the
    // bar's full width.
    dialog->total = 3;
    dialog->setProgress("m", 5);
    EXPECT_EQ(dialog->bar->max, 3u);
    EXPECT_EQ(CVClient::GuiWidgetProgressBar::filledWidth(dialog->bar->w, *dialog->bar->value, dialog->bar->max),
              dialog->bar->w)
        << "above the total the bar stays full";
    dialog->total = 9;
    EXPECT_EQ(dialog->bar->max, 3u) << "a new total reaches the bar with the next report";

    // The batch line shows the plain counts, done before total, rather than a percentage; a count
    // of 0 is still written out as 0/5.
    dialog->batchTotal = 5;
    dialog->setBatchProgress("Uploading...", 2);
    EXPECT_EQ(dialog->batchCountText, "2/5");
    EXPECT_EQ(dialog->batchBar->max, 5u);
    dialog->setBatchProgress("Uploading...", 0);
    EXPECT_EQ(dialog->batchCountText, "0/5");
}

TEST_F(ProgressDialog, SingleLevelFormHasItsOwnBuildStepAndFile)
{
    makeGuiFolder();
    // The single-level form comes from a build function instead of a bare constructor call, and
    // its widgets are registered under names of their own, apart from the batch form's.
    CVClient::GuiWindowProgress* dialog = CVClient::build_progress_dialog_for_testing(registry->root);
    EXPECT_EQ(dialog->getType(), CVClient::T_WINDOW_PROGRESS);
    EXPECT_EQ(dialog->h, 50);
    EXPECT_EQ(find_widget("progress_dialog"), dialog);
    EXPECT_EQ(find_widget("progress_dialog_message"), dialog->messageText);
    EXPECT_EQ(find_widget("progress_dialog_bar"), dialog->bar);
    EXPECT_EQ(find_widget("progress_dialog_percent"), dialog->percentWidget);
    // Here the percent text already stands 15 to the left of the layout's 196, at 181, once the
    // build is done; the batch form still has 196 after construction.
    EXPECT_EQ(dialog->percentWidget->x, 196 - 15);

    Trellum::IniFile ini(folder / "GUI/GuiProgressDialog.ini");
    // Four sections fit the dialog and its three widgets, against seven for the batch form with
    // its six.
    EXPECT_EQ(namedSections(ini), 4u);
    EXPECT_EQ(key(ini, "dlg.Progress", "h"), "50");
    EXPECT_EQ(key(ini, "prg.Bar", "w"), "378");

    dialog->total = 4;
    dialog->setProgress("half", 2);
    EXPECT_EQ(dialog->percentText, "50%");
}

} // namespace
