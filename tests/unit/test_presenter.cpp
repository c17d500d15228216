// The calculate click from the two field texts to what the main window
// shows and what is stored: the presenter over a window that records what it
// is told, and a registry in memory.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CalculationPresenter.h"
#include "calc/DetailTexts.h"
#include "calc/Details.h"
#include "platform/registry/MemoryRegistry.h"
#include "settings/SettingsView.h"

namespace {

const char* const Key = "Aetherhof\\Gitterpeil";
using Lines = std::vector<std::string>;

const char Warning1[] = "Bitte das Locator 1 -Feld richtig ausf\xFCllen...";
const char Warning2[] = "Bitte das Locator 2 -Feld richtig ausf\xFCllen...";

const double Midsummer = 1813579200;  // 2027-06-21 12:00 UTC

// The main window with both of its faces: each call to the calculation's
// face is one line, in order.
struct FakeWindow : CalculationView, SettingsView {
    std::optional<std::string> field1, field2;  // nothing: a character without an exact form
    bool saveInput = true, locator1Only = false;
    Lines calls;
    std::string tip, clipboardLine;

    std::optional<std::string> Locator1Text() const override { return field1; }
    std::optional<std::string> Locator2Text() const override { return field2; }
    void ShowWarning(const std::string& text) override { calls.push_back("warning " + text); }
    void ShowResult(const CalculationResult& r) override {
        calls.push_back("result " + r.DistanceCaption + " | " + r.BearingCaption + " | sector " +
                        std::to_string(r.Sector) + " | rotor " + std::to_string(r.BearingDeg) + " | " + r.CompassName);
    }
    void SetScratchText(const std::string& text) override { calls.push_back("scratch " + text); }
    void ShowDetails(const std::string& t, const std::string& line) override {
        calls.push_back("details");
        tip = t;
        clipboardLine = line;
    }
    void FocusFirstField() override { calls.push_back("focus"); }

    std::string Locator1() const override { return field1.value_or("?"); }
    void SetLocator1(const std::string& text) override { field1 = text; }
    std::string Locator2() const override { return field2.value_or("?"); }
    void SetLocator2(const std::string& text) override { field2 = text; }
    bool SaveInput() const override { return saveInput; }
    void SetSaveInput(bool checked) override { saveInput = checked; }
    bool Locator1Only() const override { return locator1Only; }
    void SetLocator1Only(bool checked) override { locator1Only = checked; }
    int Left() const override { return 0; }
    int Top() const override { return 0; }
    void PlaceAt(int, int) override {}
};

// One click with the given field texts and options; the registry's writes.
struct Click {
    FakeWindow window;
    MemoryRegistry registry;
    bool shown = false;

    Click(std::optional<std::string> text1, std::optional<std::string> text2, bool saveInput = true,
          bool locator1Only = false) {
        window.field1 = std::move(text1);
        window.field2 = std::move(text2);
        window.saveInput = saveInput;
        window.locator1Only = locator1Only;
        CalculationPresenter presenter(window, window);
        shown = presenter.Calculate(registry, Midsummer);
    }
    Lines Writes() const {
        Lines writes;
        for (const std::string& line : registry.Log())
            if (line.rfind("Write", 0) == 0) writes.push_back(line);
        return writes;
    }
};

TEST(CalculationPresenter, ResultsOfWorkedExamplesPolesAndEqualPairs) {
    const struct {
        const char *a, *b, *shown, *scratch;
    } cases[] = {
        {"JO61UE", "JO62QM", "result 150 Km | 351 \xB0 | sector 35 | rotor 351 | Kompass: 351 \xB0", "JO62QM55AA"},
        {"JO61UE", "JN58TD", "result 370 Km | 205 \xB0 | sector 20 | rotor 205 | Kompass: 205 \xB0", "JN58TD55AA"},
        {"JO61UE", "FN31PR", "result 6309 Km | 297 \xB0 | sector 30 | rotor 297 | Kompass: 297 \xB0", "FN31PR55AA"},
        // Typed in lower case, and longer than six: judged by the first six.
        {"jo61ue", "jn58td", "result 370 Km | 205 \xB0 | sector 20 | rotor 205 | Kompass: 205 \xB0", "JN58TD55AA"},
        {"JO61UEXY", "jo62qmab", "result 150 Km | 351 \xB0 | sector 35 | rotor 351 | Kompass: 351 \xB0", "JO62QMAB"},
        // Equal locators; a little west of due north (360 is not folded to 0).
        {"JO61UE", "JO61UE", "result 0 Km | 0 \xB0 | sector 0 | rotor 0 | Kompass: 0 \xB0", "JO61UE55AA"},
        {"JO61UE", "JR61AI", "result 3353 Km | 360 \xB0 | sector 36 | rotor 360 | Kompass: 360 \xB0", "JR61AI55AA"},
        // Over a pole, longitudes half a turn apart.
        {"EC49EO", "NJ47EG", "result 14098 Km | 180 \xB0 | sector 18 | rotor 180 | Kompass: 180 \xB0", "NJ47EG55AA"},
        {"QE98HA", "HP93HN", "result 17603 Km | 0 \xB0 | sector 0 | rotor 0 | Kompass: 0 \xB0", "HP93HN55AA"},
    };
    for (const auto& c : cases) {
        Click click(c.a, c.b);
        EXPECT_TRUE(click.shown) << c.a << " " << c.b;
        // The scratch field is filled after the result is painted; the
        // settings are stored before the focus goes back.
        EXPECT_EQ(click.window.calls, (Lines{c.shown, std::string("scratch ") + c.scratch, "details", "focus"}))
            << c.a << " " << c.b;
        EXPECT_EQ(click.Writes().size(), 4u) << c.a << " " << c.b;
    }
}

TEST(CalculationPresenter, TipAndClipboardLineCarryTheFiguresOfTheSameCourse) {
    // Typed in lower case: the texts name the locators in capitals. (The
    // texts themselves are the details' own tests.)
    Click click("jo61ue", "JO62QM");
    const std::string& tip = click.window.tip;
    EXPECT_EQ(tip.substr(0, tip.find('\r')), "R\xFC" "ckrichtung: 171 \xB0");
    EXPECT_NE(tip.find("\r\nJO62QM: 52,5208\xB0 N 13,3750\xB0 O\r\n"), std::string::npos);
    EXPECT_NE(tip.find("JO61UE: 51,1875\xB0 N 13,7083\xB0 O"), std::string::npos);
    EXPECT_EQ(click.window.clipboardLine,
              "JO61UE \x96 JO62QM: 150 Km, 351 \xB0, R\xFC"
              "ckrichtung 171 \xB0, Langer Weg 39853 Km, 171 \xB0");
}

TEST(CalculationPresenter, TheTipEndsWithSunriseAndSunsetAtBothLocatorsOnTheDayOfTheClick) {
    // One line per locator after the figures, for the UTC date of the click
    // (times as `gitterpeil-calc --details --time` gives them); where the
    // sun stays up or down all day, the word for it.
    const struct {
        const char *a, *b;
        double when;
        const char *line1, *line2;
    } cases[] = {
        {"JO61UE", "JO62QM", Midsummer, "JO61UE: Sonnenaufgang 02:50 UTC, Sonnenuntergang 19:24 UTC",
         "JO62QM: Sonnenaufgang 02:43 UTC, Sonnenuntergang 19:33 UTC"},
        // The same day a minute before its end: still that day's times.
        {"JO61UE", "JO62QM", Midsummer + 12 * 3600 - 60, "JO61UE: Sonnenaufgang 02:50 UTC, Sonnenuntergang 19:24 UTC",
         "JO62QM: Sonnenaufgang 02:43 UTC, Sonnenuntergang 19:33 UTC"},
        // Svalbard at midsummer and at midwinter.
        {"JO61UE", "JQ78TF", Midsummer, "JO61UE: Sonnenaufgang 02:50 UTC, Sonnenuntergang 19:24 UTC",
         "JQ78TF: Polartag"},
        {"JQ78TF", "JO61UE", Midsummer + 183 * 86400, "JQ78TF: Polarnacht",
         "JO61UE: Sonnenaufgang 07:07 UTC, Sonnenuntergang 15:00 UTC"},
    };
    for (const auto& c : cases) {
        FakeWindow window;
        window.field1 = c.a;
        window.field2 = c.b;
        MemoryRegistry registry;
        CalculationPresenter presenter(window, window);
        ASSERT_TRUE(presenter.Calculate(registry, c.when)) << c.a << " " << c.b;
        const std::string& tip = window.tip;
        const std::size_t last = tip.rfind("\r\n"), before = tip.rfind("\r\n", last - 1);
        EXPECT_EQ(tip.substr(before + 2, last - before - 2), c.line1) << c.a << " " << c.b << " " << c.when;
        EXPECT_EQ(tip.substr(last + 2), c.line2) << c.a << " " << c.b << " " << c.when;
        // The figures before them stay as they were.
        EXPECT_EQ(tip.substr(0, before), DetailsTooltipText(DetailsOf(c.a, c.b)));
    }
}

TEST(CalculationPresenter, TheMapIsNamedByTheCourseForScreenReaders) {
    const auto evaluated = [](const char* a, const char* b) {
        return EvaluateCalculation(std::string(a), std::string(b)).Result;
    };
    const CalculationResult worked = evaluated("jo61ue", "JO62QMab");
    EXPECT_EQ(worked.MapName, "Karte: JO61UE nach JO62QM, 150 Km, 351 \xB0");
    EXPECT_EQ(worked.Locator1, "JO61UE");
    EXPECT_EQ(worked.Locator2, "JO62QM");
    EXPECT_EQ(evaluated("JO61UE", "FN31PR").MapName, "Karte: JO61UE nach FN31PR, 6309 Km, 297 \xB0");
    // No result, no map.
    EXPECT_EQ(EvaluateCalculation(std::string("JO61UE"), std::string("AD68UT")).What,
              CalculationOutcome::Kind::NoResult);
}

TEST(CalculationPresenter, AFieldThatIsNoLocatorGivesItsWarningAndNothingElse) {
    const struct {
        std::optional<std::string> a, b;
        const char* warning;
    } cases[] = {
        {"", "JO62QM", Warning1},
        {"JO61U", "JO62QM", Warning1},
        {"J061UE", "JO62QM", Warning1},              // a zero for the O
        {std::nullopt, "JO62QM", Warning1},          // a letter that only looks Latin
        {"JO61UE", "", Warning2},
        {"JO61UE", "JO6IQM", Warning2},
        {"JO61UE", "JO 2QM", Warning2},
        {"JO61UE", std::nullopt, Warning2},
        {"", "", Warning1},                          // the first field is judged first
        {"JO61U\xC4", "JO6", Warning1},
    };
    for (const auto& c : cases) {
        Click click(c.a, c.b);
        EXPECT_FALSE(click.shown);
        EXPECT_EQ(click.window.calls, Lines{std::string("warning ") + c.warning})
            << c.a.value_or("(inexact)") << " " << c.b.value_or("(inexact)");
        EXPECT_TRUE(click.registry.Log().empty());
    }
}

TEST(CalculationPresenter, AntipodesHaveNoResultAndOnlyTheScratchFieldChanges) {
    for (const auto& [a, b] : {std::pair{"JO61UE", "AD68UT"}, std::pair{"aa00aa", "JR09AX"}}) {
        Click click(a, b);
        EXPECT_FALSE(click.shown);
        EXPECT_EQ(click.window.calls, Lines{std::string("scratch ") + (b[0] == 'A' ? "AD68UT55AA" : "JR09AX55AA")});
        EXPECT_TRUE(click.registry.Log().empty());
    }
}

TEST(CalculationPresenter, TheOptionsDecideWhatIsStored) {
    const struct {
        bool saveInput, locator1Only;
        Lines writes;
        bool locator1OnlyAfter;
    } cases[] = {
        {true, false,
         {"WriteString LastLoc1=jo61ue", "WriteString LastLoc2=JO62QM", "WriteInteger SaveLoc=1",
          "WriteInteger Loc1Only=0"},
         false},
        {true, true,
         {"WriteString LastLoc1=jo61ue", "WriteString LastLoc2=", "WriteInteger SaveLoc=1",
          "WriteInteger Loc1Only=1"},
         true},
        // Input not kept: empty locators, and "nur Locator 1" is unchecked.
        {false, true,
         {"WriteString LastLoc1=", "WriteString LastLoc2=", "WriteInteger SaveLoc=0", "WriteInteger Loc1Only=0"},
         false},
    };
    for (const auto& c : cases) {
        Click click("jo61ue", "JO62QM", c.saveInput, c.locator1Only);
        EXPECT_EQ(click.Writes(), c.writes) << c.saveInput << c.locator1Only;
        EXPECT_EQ(click.window.locator1Only, c.locator1OnlyAfter);
        EXPECT_TRUE(click.registry.HasKey(Key));
    }
}

TEST(CalculationPresenter, ARegistryFailureLeavesTheResultShownAndTheFocusWhereItIs) {
    FakeWindow window;
    window.field1 = "JO61UE";
    window.field2 = "JN58TD";
    MemoryRegistry registry;
    registry.FailAllWrites();
    CalculationPresenter presenter(window, window);
    EXPECT_ANY_THROW(presenter.Calculate(registry, Midsummer));
    EXPECT_EQ(window.calls, (Lines{"result 370 Km | 205 \xB0 | sector 20 | rotor 205 | Kompass: 205 \xB0",
                                   "scratch JN58TD55AA", "details"}));
}

}  // namespace
