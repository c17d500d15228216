#include "app/CalculationPresenter.h"

#include "calc/CalcError.h"
#include "calc/Compass.h"
#include "calc/DetailTexts.h"
#include "calc/Details.h"
#include "calc/Locator.h"
#include "settings/SettingsStore.h"

namespace {

// A locator field is usable when its first six characters are letter,
// letter, digit, digit, letter, letter, each exactly what it looks like;
// anything else would give a meaningless result.
bool UsableLocator(const std::optional<std::string>& text) { return text && IsLocatorText(*text); }

}  // namespace

CalculationOutcome EvaluateCalculation(const std::optional<std::string>& locator1,
                                       const std::optional<std::string>& locator2, double utcSeconds) {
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
    CourseDetails details;
    try {
        details = DetailsOf(*locator1, *locator2);
    } catch (const CalcError&) {
        outcome.What = CalculationOutcome::Kind::NoResult;
        return outcome;
    }
    outcome.What = CalculationOutcome::Kind::Result;
    CalculationResult& r = outcome.Result;
    r.DistanceCaption = details.Short.DistanceText;
    r.BearingCaption = details.Short.BearingText;
    r.Sector = CompassSector(details.Short.BearingDeg);
    r.BearingDeg = static_cast<int>(details.Short.BearingDeg);
    r.CompassName = "Kompass: " + details.Short.BearingText;
    r.DetailsTip = DetailsTooltipText(details) + "\r\n" + SunTimesText(details.Locator1, details.Centre1, utcSeconds) +
                   "\r\n" + SunTimesText(details.Locator2, details.Centre2, utcSeconds);
    r.Locator1 = details.Locator1;
    r.Locator2 = details.Locator2;
    r.MapName = "Karte: " + details.Locator1 + " nach " + details.Locator2 + ", " + details.Short.DistanceText + ", " +
                details.Short.BearingText;
    r.ClipboardLine = DetailsClipboardText(details);
    return outcome;
}

bool CalculationPresenter::Calculate(Registry& registry, double utcSeconds) {
    const CalculationOutcome outcome = EvaluateCalculation(view_.Locator1Text(), view_.Locator2Text(), utcSeconds);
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
    // The scratch field is hidden, and filling an edit costs more than the
    // whole calculation: it is filled after the results are painted.
    view_.ShowResult(outcome.Result);
    view_.SetScratchText(outcome.ScratchText);
    view_.ShowDetails(outcome.Result.DetailsTip, outcome.Result.ClipboardLine);
    WriteSettingsAfterCalculation(registry, settings_);
    view_.FocusFirstField();
    return true;
}
