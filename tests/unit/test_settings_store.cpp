// The settings store: which values are read and written on each of its
// three occasions, in what order, under which conditions, and where a
// wrong value or a failed write stops it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/MemoryRegistry.h"
#include "settings/SettingsStore.h"

namespace {

// Prepared values, lookups and the expected "OpenKey" log entries all depend on this exact path.
const char* const Key = "Aetherhof\\Gitterpeil";
using Log = std::vector<std::string>;

// The main window as the store sees it, starting as designed: fields empty,
// "Eingabe speichern" checked, "nur Locator 1" unchecked and enabled,
// window centred.
struct FakeWindow : SettingsView {
    std::string edit1, edit2;
    bool checkBox1 = true;
    bool checkBox2 = false;
    bool checkBox2Enabled = true;
    // Counts every call of SetSaveInput, even one that leaves the state as it was, so 0 means the
    // store did not call it at all.
    int checkBox1Clicks = 0;
    // Only PlaceAt clears this, which lets a test tell "never placed" from "placed at the starting
    // coordinates".
    bool centred = true;
    int left = 312, top = 204;

    std::string Locator1() const override { return edit1; }
    void SetLocator1(const std::string& text) override { edit1 = text; }
    std::string Locator2() const override { return edit2; }
    void SetLocator2(const std::string& text) override { edit2 = text; }
    bool SaveInput() const override { return checkBox1; }
    void SetSaveInput(bool checked) override {  // with the click reaction of "Eingabe speichern"
        checkBox1 = checked;
        ++checkBox1Clicks;
        checkBox2Enabled = checked;
        // Unchecking also clears the second box, and checking again does not bring it back. A
        // stored Loc1Only must therefore be applied after SaveLoc, or this line would wipe it.
        if (!checked) checkBox2 = false;
    }
    bool Loc1Only() const override { return checkBox2; }
    // Works on a disabled box too; the enabled state only changes through SetSaveInput.
    void SetLoc1Only(bool checked) override { checkBox2 = checked; }
    int Left() const override { return left; }
    int Top() const override { return top; }
    void PlaceAt(int l, int t) override {
        centred = false;
        left = l;
        top = t;
    }
};

// What a string value looks like when the program has written it.
RegValue Sz(const std::string& text) { return {RegType::Sz, text + '\0'}; }
// Builds the four stored bytes lowest first: 10 becomes 0A 00 00 00.
RegValue Dword(std::uint32_t v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(v >> (8 * i));
    return {RegType::Dword, b};
}

void ExpectValue(const MemoryRegistry& reg, const char* name, const RegValue& expected) {
    const auto actual = reg.Get(Key, name);
    // Stops before the empty optional is dereferenced. In a helper, ASSERT leaves only the helper,
    // so the calling test carries on with its next check.
    ASSERT_TRUE(actual.has_value()) << name;
    EXPECT_EQ(actual->type, expected.type) << name;
    EXPECT_EQ(actual->data, expected.data) << name;
}

// --- start-up ---------------------------------------------------------------

TEST(ReadSettings, FirstRunCreatesEmptyKeyAndKeepsTheDesign) {
    MemoryRegistry reg;
    FakeWindow w;
    ReadSettings(reg, w);

    EXPECT_TRUE(reg.HasKey(Key));
    EXPECT_EQ(reg.ValueCount(Key), 0u);
    EXPECT_EQ(w.edit1, "");
    EXPECT_EQ(w.edit2, "");
    EXPECT_TRUE(w.checkBox1);
    EXPECT_FALSE(w.checkBox2);
    EXPECT_TRUE(w.checkBox2Enabled);
    EXPECT_EQ(w.checkBox1Clicks, 0);
    EXPECT_TRUE(w.centred);
    // TopPos is missing from the log because without LeftPos there is no need to ask for it. The
    // values prepared with Put calls are not logged, so a log holds only what the store did.
    EXPECT_EQ(reg.Log(), (Log{"OpenKey Aetherhof\\Gitterpeil create", "ValueExists LastLoc1", "ValueExists LastLoc2",
                              "ValueExists SaveLoc", "ValueExists Loc1Only", "ValueExists LeftPos", "CloseKey"}));
}

TEST(ReadSettings, ReadsEveryValueInOrderAndClosesTheKey) {
    MemoryRegistry reg;
    reg.PutString(Key, "LastLoc1", "JO61UE");
    reg.PutString(Key, "LastLoc2", "JN58TD");
    reg.PutDword(Key, "SaveLoc", 1);
    reg.PutDword(Key, "Loc1Only", 0);
    // Stored as the unsigned pattern 4294966096; it must come back as a signed number to give
    // -1200 again.
    reg.PutDword(Key, "LeftPos", static_cast<std::uint32_t>(-1200));  // a monitor left of the primary one
    reg.PutDword(Key, "TopPos", 40);
    FakeWindow w;
    ReadSettings(reg, w);

    EXPECT_EQ(w.edit1, "JO61UE");
    EXPECT_EQ(w.edit2, "JN58TD");
    EXPECT_FALSE(w.centred);
    EXPECT_EQ(w.left, -1200);
    EXPECT_EQ(w.top, 40);
    // Each of the first four values is read right after its existence check, but both window edges
    // are checked before either is read, so a half-stored position is never fetched.
    EXPECT_EQ(reg.Log(),
              (Log{"OpenKey Aetherhof\\Gitterpeil create", "ValueExists LastLoc1", "ReadString LastLoc1",
                   "ValueExists LastLoc2", "ReadString LastLoc2", "ValueExists SaveLoc", "ReadInteger SaveLoc",
                   "ValueExists Loc1Only", "ReadInteger Loc1Only", "ValueExists LeftPos", "ValueExists TopPos",
                   "ReadInteger LeftPos", "ReadInteger TopPos", "CloseKey"}));
}

TEST(ReadSettings, OnlyAStoredChangeOfSaveLocRunsTheClickReaction) {
    struct Case {
        std::uint32_t saveLoc;
        bool checked;
        int clicks;
    };
    // Any value other than 0 counts as checked; checked is the design, so it
    // must not run the click reaction of "Eingabe speichern".
    for (const Case& c : {Case{1, true, 0}, Case{7, true, 0}, Case{0, false, 1}}) {
        // A new window per case starts checked: 1 and 7 match that and cause no call, while 0
        // causes exactly one.
        MemoryRegistry reg;
        reg.PutDword(Key, "SaveLoc", c.saveLoc);
        FakeWindow w;
        ReadSettings(reg, w);
        EXPECT_EQ(w.checkBox1, c.checked) << c.saveLoc;
        EXPECT_EQ(w.checkBox1Clicks, c.clicks) << c.saveLoc;
        EXPECT_EQ(w.checkBox2Enabled, c.checked) << c.saveLoc;
    }
}

TEST(ReadSettings, Loc1OnlyIsSetEvenAfterSaveLocDisabledIt) {
    MemoryRegistry reg;
    // SaveLoc 0 unchecks and disables the second box, then Loc1Only 1 checks it again. The result,
    // checked but disabled, is the state that the last case of the calculation test starts from.
    reg.PutDword(Key, "SaveLoc", 0);
    reg.PutDword(Key, "Loc1Only", 1);
    FakeWindow w;
    ReadSettings(reg, w);
    EXPECT_FALSE(w.checkBox1);
    EXPECT_TRUE(w.checkBox2);
    EXPECT_FALSE(w.checkBox2Enabled);
}

TEST(ReadSettings, WindowIsPlacedOnlyWhenBothEdgesAreStored) {
    // Bit 0 stores LeftPos and bit 1 TopPos, so 0 to 3 covers none, left only, top only and both;
    // only 3 may move the window.
    for (int mask = 0; mask < 4; ++mask) {
        MemoryRegistry reg;
        if (mask & 1) reg.PutDword(Key, "LeftPos", 10);
        if (mask & 2) reg.PutDword(Key, "TopPos", 20);
        FakeWindow w;
        ReadSettings(reg, w);
        EXPECT_EQ(w.centred, mask != 3) << mask;
    }
}

TEST(ReadSettings, ExpandableAndOverlongLocatorsAreTakenAsStored) {
    MemoryRegistry reg;
    reg.PutString(Key, "LastLoc1", "JO61UEXX99");
    // The percent signs must survive: the stored text is shown as it is, without putting in the
    // value of an environment variable.
    reg.PutString(Key, "LastLoc2", "%TEMP%JN58", RegType::ExpandSz);
    FakeWindow w;
    ReadSettings(reg, w);
    EXPECT_EQ(w.edit1, "JO61UEXX99");
    EXPECT_EQ(w.edit2, "%TEMP%JN58");
}

// A wrong type or size stops the reading at that value: what was read
// before it has reached the window, nothing after it is even looked at and
// the window stays centred.
TEST(ReadSettings, AWrongValueStopsTheReadingThere) {
    struct Case {
        const char* name;
        RegValue bad;
        // Counts from 0; every value with a lower number was read successfully, and the
        // expectations below are derived from that.
        int stage;  // position of the bad value in the reading order
    };
    const Case cases[] = {
        {"LastLoc1", {RegType::Dword, std::string("\x01\x00\x00\x00", 4)}, 0},  // a number, not a string
        {"LastLoc2", {RegType::Binary, "JN58TD"}, 1},
        {"SaveLoc", {RegType::Dword, std::string("\x00\x00", 2)}, 2},  // a 2-byte DWORD
        {"SaveLoc", {RegType::Sz, std::string("0\0", 2)}, 2},
        {"Loc1Only", {RegType::Qword, std::string(8, '\x01')}, 3},
        {"LeftPos", {RegType::Dword, std::string(5, '\0')}, 4},  // a 5-byte DWORD
        {"TopPos", {RegType::Sz, std::string("20\0", 3)}, 5},
    };
    for (const Case& c : cases) {
        MemoryRegistry reg;
        reg.PutString(Key, "LastLoc1", "JO61UE");
        reg.PutString(Key, "LastLoc2", "JN58TD");
        // SaveLoc 0 and Loc1Only 1 are the opposite of the window's design, so each leaves a
        // visible trace once it has been applied.
        reg.PutDword(Key, "SaveLoc", 0);
        reg.PutDword(Key, "Loc1Only", 1);
        reg.PutDword(Key, "LeftPos", 10);
        reg.PutDword(Key, "TopPos", 20);
        // Replaces one of the good values above, leaving the other five intact.
        reg.Put(Key, c.name, c.bad.type, c.bad.data);
        FakeWindow w;

        EXPECT_THROW(ReadSettings(reg, w), RegistryError) << c.name;

        // The failing read is itself logged before it raises, and it must be the last entry.
        // Stages 0 and 1 are the locators, read as strings; the others are read as integers.
        EXPECT_EQ(reg.Log().back(), std::string(c.stage == 0 || c.stage == 1 ? "ReadString " : "ReadInteger ") + c.name)
            << "nothing may follow the failed read of " << c.name;
        EXPECT_EQ(w.edit1, c.stage > 0 ? "JO61UE" : "") << c.name;
        EXPECT_EQ(w.edit2, c.stage > 1 ? "JN58TD" : "") << c.name;
        // At stage 2 SaveLoc itself is bad, so the box keeps its checked design; from stage 3 on
        // the stored 0 has unchecked it.
        EXPECT_EQ(w.checkBox1, c.stage <= 2) << c.name;
        EXPECT_EQ(w.checkBox2, c.stage > 3) << c.name;
        // With a bad TopPos, LeftPos has already been read, but the window is placed only after
        // both reads succeed.
        EXPECT_TRUE(w.centred) << c.name;  // also when only TopPos was bad
    }
}

TEST(ReadSettings, UnopenableKeyReadsNothingAndRaisesNothing) {
    MemoryRegistry reg;
    reg.PutString(Key, "LastLoc1", "JO61UE");
    reg.PutDword(Key, "SaveLoc", 0);
    // Comes after the values are stored, so they exist but cannot be reached. SaveLoc 0 would
    // cause a click if it were read.
    reg.FailOpens();
    FakeWindow w;
    EXPECT_NO_THROW(ReadSettings(reg, w));
    EXPECT_EQ(w.edit1, "");
    EXPECT_TRUE(w.checkBox1);
    EXPECT_EQ(w.checkBox1Clicks, 0);
    // rfind with position 0 matches only at the start of the entry, so this demands that no
    // operation beginning with "Read" was logged.
    for (const std::string& op : reg.Log()) EXPECT_EQ(op.rfind("Read", 0), std::string::npos) << op;
}

// --- after a calculation ----------------------------------------------------

TEST(WriteSettingsAfterCalculation, StoresWhatEachOptionCombinationKeeps) {
    struct Case {
        bool saveInput, loc1Only;
        const char *lastLoc1, *lastLoc2;
        bool loc1OnlyAfter;
    };
    const Case cases[] = {
        {true, false, "JO61UE", "JN58TD", false},
        {true, true, "JO61UE", "", true},
        {false, false, "", "", false},
        // Only reachable when "SaveLoc" 0 and "Loc1Only" 1 were stored: the
        // calculation unchecks "nur Locator 1" before storing it.
        {false, true, "", "", false},
    };
    for (const Case& c : cases) {
        MemoryRegistry reg;
        // A value that a calculation does not write. It must survive, which makes five values with
        // the four written ones.
        reg.PutDword(Key, "LeftPos", 10);
        FakeWindow w;
        w.edit1 = "JO61UE";
        w.edit2 = "JN58TD";
        // The fields are set directly: SetSaveInput(false) would clear the second box and make the
        // case {false, true} impossible to set up.
        w.checkBox1 = c.saveInput;
        w.checkBox2 = c.loc1Only;
        const std::string tag = std::to_string(c.saveInput) + std::to_string(c.loc1Only);

        WriteSettingsAfterCalculation(reg, w);

        ExpectValue(reg, "LastLoc1", Sz(c.lastLoc1));
        ExpectValue(reg, "LastLoc2", Sz(c.lastLoc2));
        ExpectValue(reg, "SaveLoc", Dword(c.saveInput));
        ExpectValue(reg, "Loc1Only", Dword(c.loc1OnlyAfter));
        ExpectValue(reg, "LeftPos", Dword(10));
        EXPECT_EQ(reg.ValueCount(Key), 5u) << tag;
        // The window has to agree with what was stored, so the unchecking in the last case is
        // visible on screen as well as in the registry.
        EXPECT_EQ(w.checkBox2, c.loc1OnlyAfter) << tag;
        EXPECT_EQ(reg.Log(),
                  (Log{"OpenKey Aetherhof\\Gitterpeil create", "WriteString LastLoc1=" + std::string(c.lastLoc1),
                       "WriteString LastLoc2=" + std::string(c.lastLoc2),
                       "WriteInteger SaveLoc=" + std::to_string(c.saveInput),
                       "WriteInteger Loc1Only=" + std::to_string(c.loc1OnlyAfter), "CloseKey"}))
            << tag;
    }
}

TEST(WriteSettingsAfterCalculation, AFailedWriteSkipsTheRest) {
    // Must follow the writing order, since the index of the failing value also tells how many
    // writes came before it.
    const char* const order[] = {"LastLoc1", "LastLoc2", "SaveLoc", "Loc1Only"};
    const Log fullLog = {"OpenKey Aetherhof\\Gitterpeil create",
                         "WriteString LastLoc1=", "WriteString LastLoc2=", "WriteInteger SaveLoc=0",
                         "WriteInteger Loc1Only=0"};
    for (int failing = 0; failing < 4; ++failing) {
        MemoryRegistry reg;
        // Even the two numbers start as the text "old", so any successful write changes the data
        // and can be told from a skipped one.
        for (const char* name : order) reg.PutString(Key, name, "old");
        reg.FailWritesTo(order[failing]);
        FakeWindow w;
        w.edit1 = "JO61UE";
        // With saving off, both locators are written empty although edit1 is filled, which is why
        // the expected log shows nothing after their equals signs.
        w.checkBox1 = false;
        w.checkBox2 = true;

        EXPECT_THROW(WriteSettingsAfterCalculation(reg, w), RegistryError) << order[failing];

        // One entry for opening, one for each successful write and one for the failing attempt.
        // With failing = 2 that is 4 entries, ending at SaveLoc; no CloseKey follows.
        EXPECT_EQ(reg.Log(), Log(fullLog.begin(), fullLog.begin() + 2 + failing)) << order[failing];
        // With failing = 1 only LastLoc1 has been replaced; LastLoc2, SaveLoc and Loc1Only still
        // hold "old". Earlier writes are not rolled back.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(reg.Get(Key, order[i])->data == Sz("old").data, i >= failing)
                << order[failing] << " " << order[i];
        // "nur Locator 1" is unchecked only once both empty locators are stored.
        EXPECT_EQ(w.checkBox2, failing < 2) << order[failing];
    }
}

TEST(WriteSettingsAfterCalculation, UnopenableKeyRaisesAtTheFirstWrite) {
    MemoryRegistry reg;
    reg.FailOpens();
    FakeWindow w;
    w.edit1 = "JO61UE";
    EXPECT_THROW(WriteSettingsAfterCalculation(reg, w), RegistryError);
    // The failed opening raises nothing by itself; the first write does, and nothing is tried
    // after it. Reading differs here: it passes over an unopenable key in silence.
    EXPECT_EQ(reg.Log(), (Log{"OpenKey Aetherhof\\Gitterpeil create", "WriteString LastLoc1=JO61UE"}));
    EXPECT_FALSE(reg.HasKey(Key));
}

// --- close ------------------------------------------------------------------

TEST(WriteSettingsAtClose, StoresPositionAndSaveLocOnly) {
    // The two boxes in different states: SaveLoc is "Eingabe speichern"'s.
    struct Case {
        bool saveInput, loc1Only;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << "Eingabe speichern " << c.saveInput << ", nur Locator 1 " << c.loc1Only);
        MemoryRegistry reg;
        // These three belong to the calculation. Closing must leave them alone even when saving is
        // off, so they are compared again at the end.
        reg.PutString(Key, "LastLoc1", "JO61UE");
        reg.PutString(Key, "LastLoc2", "JN58TD");
        reg.PutDword(Key, "Loc1Only", 1);
        FakeWindow w;
        w.left = -8;
        w.top = 15;
        w.checkBox1 = c.saveInput;
        w.checkBox2 = c.loc1Only;

        WriteSettingsAtClose(reg, w);

        const std::string saveLoc = c.saveInput ? "1" : "0";
        // The position goes first, then SaveLoc. If the store took the wrong box, both cases would
        // log the opposite digit.
        EXPECT_EQ(reg.Log(), (Log{"OpenKey Aetherhof\\Gitterpeil create", "WriteInteger LeftPos=-8",
                                  "WriteInteger TopPos=15", "WriteInteger SaveLoc=" + saveLoc, "CloseKey"}));
        // -8 as a 32-bit two's complement number; a window may lie partly beyond the left edge of
        // the screen.
        ExpectValue(reg, "LeftPos", Dword(0xFFFFFFF8u));
        ExpectValue(reg, "LastLoc1", Sz("JO61UE"));
        ExpectValue(reg, "LastLoc2", Sz("JN58TD"));
        ExpectValue(reg, "Loc1Only", Dword(1));
    }
}

// The window's close handling closes the window anyway; the store only has
// to report the failure, on every attempt alike.
TEST(WriteSettingsAtClose, RaisesEachTimeTheRegistryCannotBeWritten) {
    // Two ways to fail: here the key cannot be opened, while in the second registry the writes are
    // refused.
    MemoryRegistry unopenable;
    unopenable.FailOpens();
    MemoryRegistry unwritable;
    unwritable.FailAllWrites();
    FakeWindow w;
    for (MemoryRegistry* reg : {&unopenable, &unwritable}) {
        EXPECT_THROW(WriteSettingsAtClose(*reg, w), RegistryError);
        // The repeated call shows that a first failure leaves nothing behind that would silence
        // the next one.
        EXPECT_THROW(WriteSettingsAtClose(*reg, w), RegistryError);
        EXPECT_EQ(reg->ValueCount(Key), 0u);
    }
}

// --- across a restart -------------------------------------------------------

TEST(SettingsStore, LocatorOneOnlySurvivesARestart) {
    // The one registry outlives both windows and stands for what remains across the restart;
    // anything the second window shows beyond its design must come from there.
    MemoryRegistry reg;
    FakeWindow before;
    before.edit1 = "JO61UEXX";  // longer than a locator: kept as it is
    before.edit2 = "JN58TD";
    before.checkBox2 = true;
    before.left = 40;
    before.top = 30;
    WriteSettingsAfterCalculation(reg, before);
    // The calculation stores the locators and both options, closing adds the position; only the
    // two together give everything checked below.
    WriteSettingsAtClose(reg, before);

    FakeWindow after;
    ReadSettings(reg, after);
    EXPECT_EQ(after.edit1, "JO61UEXX");
    // "nur Locator 1" made the calculation store an empty second locator, so JN58TD does not come
    // back.
    EXPECT_EQ(after.edit2, "");
    EXPECT_TRUE(after.checkBox1);
    EXPECT_TRUE(after.checkBox2);
    // SaveLoc was stored as 1, which matches the design, so no click reaction runs and the second
    // box stays enabled.
    EXPECT_TRUE(after.checkBox2Enabled);
    EXPECT_FALSE(after.centred);
    EXPECT_EQ(after.left, 40);
    EXPECT_EQ(after.top, 30);

    // A second round through the registry must not shorten the overlong text either.
    WriteSettingsAfterCalculation(reg, after);
    ExpectValue(reg, "LastLoc1", Sz("JO61UEXX"));
}

}  // namespace
