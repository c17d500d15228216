#pragma once

#include <optional>
#include <string>

#include "calc/Details.h"

class Registry;
class SettingsView;

// What the main window shows of a calculation that has a result.
struct CalculationResult {
    std::string DistanceCaption;  // "150 Km"
    std::string BearingCaption;   // "351 °"
    int Sector = 0;               // the compass picture (CompassSector)
    int BearingDeg = 0;           // whole degrees, 0 to 360, for the rotator
    std::string CompassName;      // "Kompass: 351 °": what screen readers read of the compass
    std::string Locator1, Locator2;  // the six characters, upper case: what the map is drawn for
    std::string MapName;          // "Karte: JO61UE nach JO62QM, 150 Km, 351 °": what screen readers read of the map
};

// What the main window shows beside a result, worked out once it is painted.
struct CalculationDetails {
    std::string Tip;            // over the results and the compass, sunrise and sunset last
    std::string ClipboardLine;  // what the copy command puts on the clipboard
};

// What the presenter needs of the main window for a calculation. The main
// window implements it over its controls; the tests over a record of calls.
class CalculationView {
public:
    virtual ~CalculationView() = default;

    // A locator field's text, or nothing when a character in it has no
    // exact Windows-1252 form.
    virtual std::optional<std::string> Locator1Text() const = 0;
    virtual std::optional<std::string> Locator2Text() const = 0;

    // The modal warning; the click ends with it.
    virtual void ShowWarning(const std::string& text) = 0;
    // Captions, compass and the rotator's bearing, painted before it returns.
    virtual void ShowResult(const CalculationResult& result) = 0;
    // The hidden scratch field: the working text of the locator decoded last.
    virtual void SetScratchText(const std::string& text) = 0;
    // The tip and the copy command's line of the figures beside the result.
    virtual void ShowDetails(const std::string& tip, const std::string& clipboardLine) = 0;
    virtual void FocusFirstField() = 0;
};

// What one press of "Berechnen" comes to, before anything is shown.
struct CalculationOutcome {
    enum class Kind {
        Warning,   // a field is not a locator: the warning, nothing else
        NoResult,  // the pair has no course (antipodes): only the scratch field changes
        Result,
    };
    Kind What = Kind::Warning;
    std::string Warning;      // for Warning
    std::string ScratchText;  // for NoResult and Result: locator 2's working text
    CalculationResult Result;  // for Result
    CourseDetails Course;      // for Result: the short path, which DescribeCalculation completes
};

// The two field texts to the outcome: the first field that is not a locator
// gives its warning; otherwise the short path and what is painted of it.
CalculationOutcome EvaluateCalculation(const std::optional<std::string>& locator1,
                                       const std::optional<std::string>& locator2);

// The rest of a result's course, computed once, and its texts, with sunrise
// and sunset on the UTC date of the moment (seconds since 1970).
CalculationDetails DescribeCalculation(CalculationOutcome& result, double utcSeconds);

// The calculation of the main window, from the two field texts to the
// stored settings.
class CalculationPresenter {
public:
    CalculationPresenter(CalculationView& view, SettingsView& settings) : view_(view), settings_(settings) {}

    // One press of "Berechnen" at that moment (UTC seconds since 1970). True
    // when it showed a result and stored the settings. A registry failure while storing goes on to the caller,
    // after the result has been shown; the focus then stays where it is.
    bool Calculate(Registry& registry, double utcSeconds);

private:
    CalculationView& view_;
    SettingsView& settings_;
};
