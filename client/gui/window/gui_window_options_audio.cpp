// The Audio tab of the options window: sound and music on and off, their
// volumes with a live percent read-out, background playing, spatial sound,
// and the machine's sound devices. "Enabled" and the volumes act at once (a
// blip confirms the sound volume); the other switches wait for Apply.

#include "client/audio/audio.h"
#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_options.h"
#include "trellum/wmi.h"

#include <memory>

namespace CVAClient {
namespace {

// VT_EMPTY and VT_NULL: the row lacks the value.
bool missingValue(const Trellum::WmiVariant& value) { return value.type() == 0 || value.type() == 1; }

void playBlip(GuiWidget* control)
{
    // The control's own mute flag gates the blip. The handlers below call this last, after the
    // setting is stored and the volumes are re-applied, so the blip comes after the change it
    // confirms.
    if (control != nullptr && !control->getMute())
        Audio::playSound("sound_blip", 1.0f);
}

} // namespace

namespace OptionsSteps {

std::vector<std::string> soundDeviceNames(const Trellum::WmiQuery& query)
{
    std::vector<std::string> names;
    for (std::uint32_t row = 0; row < query.rows().size(); ++row) {
        const Trellum::WmiVariant value = query.value("Name", row);
        // A row without a name still adds an entry, so the result keeps the query's rows in order
        // and number. In the tab such a device takes up a line with no text.
        names.push_back(missingValue(value) ? std::string() : value.toString());
    }
    return names;
}

std::vector<std::string> querySoundDevices()
{
    std::unique_ptr<Trellum::WmiQuery> query(Trellum::WmiQuery::create("root\\CIMV2"));
    // The null check must come first, because execute runs on the created object. Its result is
    // only tested for failure; the rows are then read from the query itself, which lives until
    // this function returns.
    if (query == nullptr || query->execute("Select Name from Win32_SoundDevice") == nullptr)
        return {};
    return soundDeviceNames(*query);
}

} // namespace OptionsSteps

// Sound and Music are stacked on the left and Hardware stands to their right, each placed from the
// edges of the group before it. The fields are set here without values from the configuration;
// getOptions fills them in later.
void GuiWindowOptions::buildTabAudio(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabAudio", "Audio", "Audio options.");
    if (tab == nullptr)
        return;
    using Boxes = std::initializer_list<std::pair<GuiWidgetCheckBox**, const char*>>;
    using Texts = std::initializer_list<std::pair<const char*, const char*>>;
    // Boxes and texts are matched by position, and the text iterator is not checked against its
    // end, so the second list needs at least as many entries as the first.
    const auto checks = [this](GuiWidget* group, Boxes boxes, Texts texts) {
        std::int32_t y = 6;
        auto text = texts.begin();
        // Each entry carries the address of a window field, so the new box is stored in the member
        // itself and is ready for use once the lambda returns.
        for (const auto& [member, name] : boxes) {
            auto* box = create<GuiWidgetCheckBox>(name, group);
            box->setText(text->first);
            box->getTooltip()->setText(text->second);
            box->setPosition(2, y);
            *member = box;
            y = box->getBottom() + 3;
            ++text;
        }
        // Three below the last box, which is where the volume row starts.
        return y;
    };
    // "Volume:", its slider 0..100 and the live value beside it.
    const auto volume = [this](GuiWidget* group, const std::string& label, const std::string& slider,
                               const std::string& value, std::int32_t y, void (*handler)(GuiFeatureRanging*)) {
        auto* caption = create<GuiWidgetLabel>(label, group);
        caption->setText("Volume:");
        // The label sits 2 lower than the slider: for y = 40 the label is at 42, and the slider,
        // placed at the label's y less 2, is back at 40.
        caption->setPosition(2, y + 2);
        auto* made = create<GuiWidgetSlider>(slider, group);
        made->setPosition(caption->getRight() + 2, caption->getY() - 2);
        made->getRanging()->set<std::int32_t>(0, 0, 100, true);
        // Installed after the range and the starting 0 are set, so that first value cannot reach
        // the handler and overwrite the stored volume.
        made->getRanging()->setOnChange(handler);
        made->setSize(100, 11);
        auto* shown = create<GuiWidgetLabel>(value, group);
        shown->setText("0");
        shown->setPosition(made->getRight() + 2, made->getY() + 2);
        shown->setValue("%");
        GuiFeatureWatchable* watch = shown->getWatchable();
        watch->reset();
        watch->setEnabled(true);
        // Ties the read-out to the slider's ranging, so the volume handlers need not touch the
        // label.
        watch->watch(made->getRanging());
        return made;
    };

    GuiWidgetGroupBox* sound = makeGroup(tab, "tabAudioFldSound", "Sound", "Sound options.", 2, 6, 190, 51);
    const std::int32_t soundY =
        checks(sound,
               {{&tabAudioChkSound, "tabAudioChkSound"},
                {&tabAudioChkSoundBackground, "tabAudioChkSoundBackground"},
                {&tabAudioChkSoundSpatial, "tabAudioChkSoundSpatial"}},
               {{"Enabled", "Turn sound on/off."},
                {"Allow in background", "Allow playing sounds when the client is running in background."},
                {"Spatial (3D)", "Enable spatial 3D playback for sounds."}});
    // Must follow the checks call, which fills this pointer.
    tabAudioChkSound->setOnCheckBoxChecked(&GuiWindowOptions::onAudioSound);
    tabAudioSldSound = volume(sound, "tabAudioLblSound", "tabAudioSldSound", "tabAudioLblSoundValue", soundY,
                              &GuiWindowOptions::onAudioSoundVolume);

    GuiWidgetGroupBox* music =
        makeGroup(tab, "tabAudioFldMusic", "Music", "Music options.", 2, sound->getBottom() + 7, 190, 41);
    const std::int32_t musicY =
        checks(music,
               {{&tabAudioChkMusic, "tabAudioChkMusic"}, {&tabAudioChkMusicBackground, "tabAudioChkMusicBackground"}},
               {{"Enabled", "Turn music on/off."},
                {"Allow in background", "Allow playing music when the client is running in background."}});
    tabAudioChkMusic->setOnCheckBoxChecked(&GuiWindowOptions::onAudioMusic);
    tabAudioSldMusic = volume(music, "tabAudioLblMusic", "tabAudioSldMusic", "tabAudioLblMusicValue", musicY,
                              &GuiWindowOptions::onAudioMusicVolume);

    // Created with height 0, since the height depends on the number of devices found below.
    GuiWidgetGroupBox* hardware = makeGroup(tab, "tabAudioFldHardware", "Hardware", "Available audio hardware.",
                                            music->getRight() + 3, 6, 205, 0);
    // Queried on each build of the tab. A failed query gives an empty list, and the group then
    // stays without labels.
    const std::vector<std::string> devices = OptionsSteps::querySoundDevices();
    std::int32_t y = 6;
    for (const std::string& name : devices) {
        auto* label = create<GuiWidgetLabel>("tabAudioLblHardware_" + name, hardware);
        label->setText(name);
        label->getTooltip()->setText(name);
        label->setPosition(2, y);
        y += 10;
    }
    // Ten for each line plus 5: three devices have labels at 6, 16 and 26 and a height of 35; with
    // none it is 5.
    hardware->setHeight(10 * static_cast<std::int32_t>(devices.size()) + 5);
}

// The setting is stored first because applyAudioVolumes works from the configuration, not from the
// box. As the change is already in the configuration, neither Reset nor Close takes it back.
void GuiWindowOptions::onAudioSound(GuiWidgetCheckBox* box, GuiEvent&)
{
    if (box == nullptr)
        return;
    Settings::audio::soundEnabled.set(box->isChecked());
    applyAudioVolumes();
    playBlip(box);
}

void GuiWindowOptions::onAudioSoundVolume(GuiFeatureRanging* ranging)
{
    if (ranging == nullptr)
        return;
    // The slider's whole number is stored unscaled as a float, so 75 becomes 75.0, not 0.75.
    Settings::audio::soundVolume.set(static_cast<float>(ranging->getValue<std::int32_t>()));
    applyAudioVolumes();
    playBlip(ranging->getOwner());
}

// Takes the same path as the sound switch, but without the blip.
void GuiWindowOptions::onAudioMusic(GuiWidgetCheckBox* box, GuiEvent&)
{
    if (box == nullptr)
        return;
    Settings::audio::musicEnabled.set(box->isChecked());
    applyAudioVolumes();
}

void GuiWindowOptions::onAudioMusicVolume(GuiFeatureRanging* ranging)
{
    if (ranging == nullptr)
        return;
    // Kept on the same 0 to 100 scale as the sound volume, and stored before the volumes are
    // re-applied from it.
    Settings::audio::musicVolume.set(static_cast<float>(ranging->getValue<std::int32_t>()));
    applyAudioVolumes();
}

} // namespace CVAClient
