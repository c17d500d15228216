#include "app/CalculationPresenter.h"

#include "calc/CalcError.h"
#include "calc/Compass.h"
#include "calc/DetailTexts.h"
#include "calc/Locator.h"
#include "settings/SettingsStore.h"

namespace {

// A locator field is usable when its first six characters are letter,
// letter, digit, digit, letter, letter, each exactly what it looks like;
// anything else would give a meaningless result.
bool UsableLocator(const std::optional<std::string>& text) { return text && IsLocatorText(*text); }

}  // namespace

CalculationOutcome EvaluateCalculation(const std::optional<std::string>& locator1,
                                       const std::optional<std::string>& locator2) {
    CalculationOutcome outcome;
    if (!UsableLocator(locator1)) {
        outcome.Warning = "Bitte das Locator 1 -Feld richtig ausfüllen...";
        return outcome;
    }
    if (!UsableLocator(locator2)) {
        outcome.Warning = "Bitte das Locator 2 -Feld richtig ausfüllen...";
        return outcome;
    }
    outcome.ScratchText = WorkingLocator(*locator2);
    try {
        outcome.Course = ShortCourseOf(*locator1, *locator2);
    } catch (const CalcError&) {
        outcome.What = CalculationOutcome::Kind::NoResult;
        return outcome;
    }
    outcome.What = CalculationOutcome::Kind::Result;
    const CourseDetails& course = outcome.Course;
    CalculationResult& r = outcome.Result;
    r.DistanceCaption = course.Short.DistanceText;
    r.BearingCaption = course.Short.BearingText;
    r.Sector = CompassSector(course.Short.BearingDeg);
    r.BearingDeg = static_cast<int>(course.Short.BearingDeg);
    r.CompassName = "Kompass: " + course.Short.BearingText;
    r.Locator1 = course.Locator1;
    r.Locator2 = course.Locator2;
    r.MapName = "Karte: " + course.Locator1 + " nach " + course.Locator2 + ", " + course.Short.DistanceText + ", " +
                course.Short.BearingText;
    return outcome;
}

CalculationDetails DescribeCalculation(CalculationOutcome& result, double utcSeconds) {
    CourseDetails& d = result.Course;
    AddDetails(d);
    return {DetailsTooltipText(d) + "\r\n" + SunTimesText(d.Locator1, d.Centre1, utcSeconds) + "\r\n" +
                SunTimesText(d.Locator2, d.Centre2, utcSeconds),
            DetailsClipboardText(d)};
}

bool CalculationPresenter::Calculate(Registry& registry, double utcSeconds) {
    CalculationOutcome outcome = EvaluateCalculation(view_.Locator1Text(), view_.Locator2Text());
    switch (outcome.What) {
        case CalculationOutcome::Kind::Warning:
            view_.ShowWarning(outcome.Warning);
            return false;
        case CalculationOutcome::Kind::NoResult:
            view_.SetScratchText(outcome.ScratchText);
            return false;
        case CalculationOutcome::Kind::Result:
            break;
    }
    // What the user waits for is painted first. The scratch field is hidden,
    // and filling an edit costs more than the whole calculation; the tip's
    // figures (the ellipsoid, the bounds, the sun) cost more again.
    view_.ShowResult(outcome.Result);
    view_.SetScratchText(outcome.ScratchText);
    const CalculationDetails details = DescribeCalculation(outcome, utcSeconds);
    view_.ShowDetails(details.Tip, details.ClipboardLine);
    WriteSettingsAfterCalculation(registry, settings_);
    view_.FocusFirstField();
    return true;
}
