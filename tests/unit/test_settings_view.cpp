// What the settings view asks of the core besides the items: texts in the user-interface language
// (and a bad translation never used), where the keyboard opens a row's menu, the row marks, and the
// running clock of "Device time setup".
#include "test_settings_fixture.h"

#include "app/LocalText.h"
#include "device/ClockSetup.h"
#include "settings/MenuPlacement.h"
#include "settings/RowMarks.h"

#include <map>

using namespace korvel;
using namespace korvel::test;

namespace {

// A small Russian catalogue, one entry with conversions that do not fit its template.
std::string testCatalogue(const char* english) {
    // Each English text maps to its translation, and anything not listed falls back to the
    // English. The gain entry has one %s where the English has two %.1f conversions.
    static const std::map<std::string, std::string> texts = {
        {"On, delay: %u sec.", "Вкл., задержка: %u с"},
        {"Manual (left channel: %.1f dB, right channel: %.1f dB)", "Ручная (%s)"},
        {"Left: %s; Rigth: %s", "Левый: %s; правый: %s"},
        {"Internal microphone", "Встроенный микрофон"},
        {"Stereo. ", "Стерео. "},
        {"Signal source(s)", "Источник(и) сигнала"},
        {"Invalid channels number", "Неверное число каналов"},
        {"No errors", "Ошибок нет"},
        {"Off", "Выкл."},
    };
    const auto it = texts.find(english);
    return it == texts.end() ? english : it->second;
}

class TranslatedTexts : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // The lookup is installed after the fixture's own setup and removed in TearDown, so tests
        // outside this fixture see English texts.
        setTextLookup(&testCatalogue);
    }
    void TearDown() override { setTextLookup(nullptr); }
};

} // namespace

TEST(PrintfConversions, InOrderWithoutLiteralPercents) {
    const struct {
        const char* fmt;
        const char* conversions;
    } cases[] = {
        {"On, delay: %u sec.", "%u "},
        {"Manual (left channel: %.1f dB, right channel: %.1f dB)", "%.1f %.1f "},
        {"%u:%02u:%02u", "%u %02u %02u "},
        {"100%% done by %s", "%s "},
        {"no conversions", ""},
        {"unfinished %", "% "},
        {"%lu and %s", "%lu %s "},
    };
    // The conversions are returned in order, each followed by a space. A %% is skipped as a
    // literal percent, and a lone trailing % is still listed.
    for (const auto& c : cases)
        EXPECT_EQ(printfConversions(c.fmt), c.conversions) << c.fmt;
}

TEST_F(TranslatedTexts, ValuesAndMessagesFollowTheCatalogue) {
    settings.vox().setValues({200, 15});
    // The delay of 15 fills the %u of the translated template.
    EXPECT_EQ(settings.vox().formatValue(), "Вкл., задержка: 15 с");
    settings.sources().setValues({2, 0x22});
    // The channel prefix and each source name are translated separately and then joined through
    // the translated left/right template.
    EXPECT_EQ(settings.sources().formatValue(),
              "Стерео. Левый: Встроенный микрофон; правый: Встроенный микрофон");
    settings.loop().setLength(0);
    EXPECT_EQ(settings.loop().formatValue(), "Выкл.");
    EXPECT_EQ(validate(), std::vector<std::string>{"Ошибок нет"});
    settings.sources().setValues({5, 0x22});
    // With five channels, the item name and the message are translated separately and joined with
    // ": ".
    EXPECT_EQ(validate(), std::vector<std::string>{"Источник(и) сигнала: Неверное число каналов"});
}

TEST_F(TranslatedTexts, ATranslationWithOtherConversionsIsNotUsed) {
    settings.gain().setValues({-13, 4, GAIN_MANUAL});
    // The values -13 and 4 are half-decibel steps, giving -6.5 and 2.0 dB. The translation's
    // conversions differ from the English ones, so the English template is used.
    EXPECT_EQ(settings.gain().formatValue(), "Manual (left channel: -6.5 dB, right channel: 2.0 dB)");
}

TEST_F(SettingsFixture, WithoutALookupTheTextsStayEnglish) {
    settings.vox().setValues({200, 15});
    EXPECT_EQ(settings.vox().formatValue(), "On, delay: 15 sec.");
    EXPECT_EQ(localText("Off"), "Off");
}

TEST(KeyboardPopupPlacement, UnderTheRowAtTheValueColumnOrAgainstTheRightEdge) {
    const struct {
        int rowLeft, parameterWidth, rowBottom, clientWidth;
        PopupPlacement expected;
    } cases[] = {
        {0, 130, 40, 446, {130, 40, false}},
        {0, 436, 40, 446, {436, 40, false}}, // exactly 10 pixels from the edge
        {0, 437, 40, 446, {446, 40, true}},
        {-20, 600, 18, 446, {446, 18, true}}, // scrolled sideways, the column beyond the edge
    };
    // x is the row's left edge plus the parameter width while that stays at most clientWidth - 10
    // (436 here). Beyond that the popup is right-aligned at clientWidth, as for 437 or for a
    // scrolled row at -20 + 600 = 580.
    for (const auto& c : cases) {
        const PopupPlacement p =
            keyboardPopupPlacement(c.rowLeft, c.parameterWidth, c.rowBottom, c.clientWidth);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.rightAligned, c.expected.rightAligned);
    }
}

TEST_F(SettingsFixture, RowMarksFollowTheErrorsOnlyWhileConnected) {
    settings.rate().setRate(44100); // with PCM-16: both rate and format are reported
    validate();
    // While connected, validated rows show Error or Ok; when disconnected no mark is shown,
    // whatever the error.
    EXPECT_EQ(rowMark(settings.rate(), true), RowMark::Error);
    EXPECT_EQ(rowMark(settings.format(), true), RowMark::Error);
    EXPECT_EQ(rowMark(settings.leds(), true), RowMark::Ok);
    EXPECT_EQ(rowMark(settings.rate(), false), RowMark::None);
    // The loop row gets the image for a setting with its own editor, and the rate row the plain
    // setting image.
    EXPECT_EQ(rowImage(settings.loop()), RowImage::SettingWithEditor);
    EXPECT_EQ(rowImage(settings.rate()), RowImage::Setting);
}

TEST(ClockSetupTime, RunsOnFromTheLinkOrTheChosenTimeOrThePc) {
    ClockSetup clock(3600); // the recorder is an hour behind the PC
    // The shown time is the PC time minus the offset: 1800000000 - 3600.
    EXPECT_EQ(clock.shown(1'800'000'000), 1'800'000'000 - 3600);
    // The chosen time is anchored at the given PC moment, so ten PC seconds later it reads
    // 1900000000 + 10.
    clock.choose(1'900'000'000, 1'800'000'000);
    EXPECT_EQ(clock.shown(1'800'000'010), 1'900'000'010);
    // Synchronising returns to PC time with a zero offset.
    clock.synchronise();
    EXPECT_EQ(clock.shown(1'800'000'020), 1'800'000'020);
    EXPECT_EQ(clock.offset(), 0);
}
