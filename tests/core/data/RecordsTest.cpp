/*
 * Pins down the stored text, the setter behaviour and the date handling of the small saved records
 * and of the timed item record. The tests get a record through Data<T>::Instance(), change it
 * through its setters, and then look at the stored text, at the number of saves counted for its
 * key, or at the values read back after Restart(). Time comes from the fixture's clock, which
 * starts at 09:00 on 1 January 2026, so the expected dates and times are exact. A test that moves
 * the clock or its local offset changes what later calls in that same test see.
 */
#include <climits>
#include <locale>

#include <gtest/gtest.h>

#include "core/ItemConfig.h"
#include "core/data/AudioData.h"
#include "core/data/GameData.h"
#include "core/data/SkinCharacterData.h"
#include "core/data/TimeBasedResourceGameData.h"
#include "core/data/VibrationData.h"
#include "tests/support/DataTestFixture.h"

using namespace Engine;
using namespace Vankit::Core;
using Item = ItemConfig::ItemType;

namespace {

class RecordsTest : public DataTests::DebugFileStoreTest {
protected:
    // Steps of whole 86400-second days keep the time of day, so the local date moves on by exactly
    // `days` while the offset stays the same.
    void AdvanceDays(int days) { clock->Advance(days * 86400.0); }
    // Sums the parts as durations on top of midnight: At(2026, 1, 5, 21, 4, 5) is the start of 5
    // January plus 21 h, 4 min and 5 s. The parts are not range checked, so an hour of 25 would
    // run into the next day.
    static UtcTime At(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
        return std::chrono::time_point_cast<std::chrono::microseconds>(
            date::sys_days{date::year{y} / date::month{m} / date::day{d}} + std::chrono::hours{h} +
            std::chrono::minutes{min} + std::chrono::seconds{s});
    }
};

TEST_F(RecordsTest, FreshRecordsAreStoredWithTheirMembersInOrder) {
    // The five records share these opening members and the same time value, because the clock does
    // not move between the saves.
    const std::string head = R"({"LastSavedTime":639028548000000000,"IsDirty":false,)";
    Data<AudioData>::Instance().Save();
    Data<VibrationData>::Instance().Save();
    Data<SkinCharacterData>::Instance().Save();
    Data<GameData>::Instance().Save();
    Data<TimeBasedResourceGameData>::Instance().Save();
    EXPECT_EQ(StoredText("AudioData"),
              head + R"("Key":"AudioData","IsMute":false,"MasterVolume":1.0,"MusicVolume":1.0,"SoundVolume":1.0})");
    EXPECT_EQ(StoredText("VibrationData"), head + R"("Key":"VibrationData","Vibrate":true})");
    EXPECT_EQ(StoredText("SkinCharacterData"),
              head + R"("Key":"SkinCharacterData","CurentIdClothes":0,"CurentIdHair":0,"CurentIdClothesColor":0,)"
                     R"("CurentIdHairColor":0})");
    EXPECT_EQ(StoredText("GameData"), head + R"("Key":"GameData","FirstOpen":false,"FirstPlay":false,"ActiveDayN":0,)"
                                             R"("LastActiveDay":"","IsRated":false})");
    // The item map is written twice, once before "Key" and once after it as "listItemData"; both
    // copies hold the same items.
    EXPECT_EQ(StoredText("TimeBasedResourceGameData"),
              head + R"("ListTimeResourceData":{},"Key":"TimeBasedResourceGameData","listItemData":{}})");

    // Asking for a missing item with `true` creates it and stores the record, with no Save() call
    // here. The item type appears as a number inside the item but as the name "Heart" where it is
    // the map's key.
    Data<TimeBasedResourceGameData>::Instance().GetItemData(Item::Heart, true);
    const std::string item =
        R"({"itemType":1,"value":0,"lastTimeRestore":"01/01/2026 09:00:00","nextTimeRestore":"01/01/2026 09:00:00",)"
        R"("isUnlimited":false,"lastTimeUnlimited":"01/01/2026 09:00:00","nextTimeUnlimited":"01/01/2026 09:00:00"})";
    EXPECT_EQ(StoredText("TimeBasedResourceGameData"),
              head + R"("ListTimeResourceData":{"Heart":)" + item +
                  R"(},"Key":"TimeBasedResourceGameData","listItemData":{"Heart":)" + item + "}}");
}

TEST_F(RecordsTest, SettersStoreValuesAndSave) {
    AudioData& audio = Data<AudioData>::Instance();
    audio.SetMusicVolume(1.5f);  // clamped into 0..1, as the mixer applies it
    audio.SetSoundVolume(0.3f);
    // One save for each setter call, including the one whose value was clamped.
    EXPECT_EQ(Saves("AudioData"), 2);
    Data<SkinCharacterData>::Instance().SetCurentIdHairColor(-2);
    Data<VibrationData>::Instance().SetVibrate(false);
    Restart();
    EXPECT_EQ(Data<AudioData>::Instance().MusicVolume(), 1.0f);
    // 0.3 has no exact float form, so exact equality needs the stored text to carry enough digits
    // to give the same float back.
    EXPECT_EQ(Data<AudioData>::Instance().SoundVolume(), 0.3f);
    EXPECT_EQ(Data<SkinCharacterData>::Instance().CurentIdHairColor(), -2);
    EXPECT_FALSE(Data<VibrationData>::Instance().Vibrate());
}

TEST_F(RecordsTest, ActiveDaysCountDistinctLaterDays) {
    GameData& game = Data<GameData>::Instance();
    game.CheckAndUpdateActiveDay();
    // The first day seen is stored but not counted: the number goes up when a later day follows a
    // stored one.
    EXPECT_EQ(game.ActiveDayN(), 0);
    EXPECT_EQ(game.LastActiveDay(), "01/01/2026");
    EXPECT_EQ(Saves("GameData"), 1);

    clock->Advance(3600);
    game.CheckAndUpdateActiveDay();
    EXPECT_EQ(Saves("GameData"), 1) << "the same day changes nothing and does not save";

    AdvanceDays(3);
    game.CheckAndUpdateActiveDay();
    EXPECT_EQ(game.ActiveDayN(), 1) << "however many days passed";
    // The text is day first, so this is 4 January: the start day plus three.
    EXPECT_EQ(game.LastActiveDay(), "04/01/2026");
}

TEST_F(RecordsTest, ActiveDaysFollowTheLocalDateAndIgnoreEarlierOnes) {
    GameData& game = Data<GameData>::Instance();
    clock->SetLocalOffsetMinutes(-600);  // 2025-12-31 23:00 local
    game.CheckAndUpdateActiveDay();
    EXPECT_EQ(game.LastActiveDay(), "31/12/2025");

    // The stored day now lies far ahead of the clock, so each check below sees an earlier day and
    // must leave both the count and the file alone.
    game.SetLastActiveDay("31/12/2099");
    game.SetActiveDayN(5);
    // Taken after the two setters, since they save as well.
    const int saves = Saves("GameData");
    // The checks run on the local days 31/12/2025, 01/01/2026 and 02/01/2026. The step also
    // advances after the last check, which leaves the local date at 03/01/2026 for the loop below.
    for (int day = 0; day < 3; ++day, AdvanceDays(1)) game.CheckAndUpdateActiveDay();
    EXPECT_EQ(game.ActiveDayN(), 5);
    EXPECT_EQ(Saves("GameData"), saves);

    // Wrong layout, missing zero padding, a day that does not exist, a month 13 and no digits at
    // all: each counts as no stored day. The count restarts at 0, which the 7 set beforehand makes
    // visible, and today is stored.
    for (const char* bad : {"2026-01-01", "1/1/2026", "31/02/2026", "01/13/2026", "aa/bb/cccc"}) {
        game.SetLastActiveDay(bad);
        game.SetActiveDayN(7);
        game.CheckAndUpdateActiveDay();
        EXPECT_EQ(game.ActiveDayN(), 0) << bad;
        EXPECT_EQ(game.LastActiveDay(), "03/01/2026") << bad;
    }
}

TEST_F(RecordsTest, DayAndTimeTextsDoNotDependOnTheLocale) {
    // Groups of one digit split by '.', so a stream that takes up this locale would print 2026 as
    // 2.0.2.6.
    struct Grouped : std::numpunct<char> {
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\1"; }
    };
    // The new locale owns the facet and deletes it, so there is no delete here. The call returns
    // the earlier global locale, which is put back before the first expectation prints anything.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Grouped));
    const std::string day = GameData::FormatDay(date::sys_days{date::year{2026} / 1 / 5});
    const std::string time = ItemConfig::FormatTime(At(2026, 1, 5, 21, 4, 5));
    const auto parsed = ItemConfig::ParseTime("01/05/2026 21:04:05");
    const auto parsedDay = GameData::ParseDay("05/01/2026");
    std::locale::global(previous);
    // Days are written day first and item times month first, so 5 January is "05/01/2026" here and
    // "01/05/2026" in the next check.
    EXPECT_EQ(day, "05/01/2026");
    EXPECT_EQ(time, "01/05/2026 21:04:05");
    EXPECT_EQ(parsed, At(2026, 1, 5, 21, 4, 5));
    EXPECT_EQ(parsedDay, date::sys_days{date::year{2026} / 1 / 5});
}

TEST_F(RecordsTest, ItemTimesAreReadLeniently) {
    struct Case {
        const char* text;
        std::optional<UtcTime> expected;
    };
    // Padding is optional and an ISO form with 'T' is accepted too. 30/02 fails in both readings:
    // there is no month 30 and no 30 February. Text after the time, or no time at all, gives no
    // value rather than a partial one.
    const Case cases[] = {
        {"01/05/2026 09:03:04", At(2026, 1, 5, 9, 3, 4)},
        {"1/5/2026 9:03:04", At(2026, 1, 5, 9, 3, 4)},
        {"2026-01-05T09:03:04", At(2026, 1, 5, 9, 3, 4)},
        {"05/01/2026 09:03:04", At(2026, 5, 1, 9, 3, 4)},   // month first when it reads
        {"13/01/2026 09:03:04", At(2026, 1, 13, 9, 3, 4)},  // else day first
        {"30/02/2026 09:03:04", std::nullopt},
        {"01/05/2026 09:03:04 later", std::nullopt},
        {"01/05/2026", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ItemConfig::ParseTime(c.text), c.expected) << c.text;
    EXPECT_EQ(ItemConfig::ParseTime(ItemConfig::FormatTime(At(2030, 12, 31, 23, 59, 59))), At(2030, 12, 31, 23, 59, 59));
}

TEST_F(RecordsTest, ItemValuesNeverLeaveZeroToIntMax) {
    auto& resources = Data<TimeBasedResourceGameData>::Instance();
    struct Case {
        int stored, add, expected;
    };
    // 3 - 5 would be -2 and becomes 0. 2147483000 + 1000 would be 2147484000, above INT_MAX
    // (2147483647), and stays at INT_MAX; a plain int sum would overflow there and in the fourth
    // case. The last case is an ordinary sum.
    const Case cases[] = {{3, -5, 0}, {2147483000, 1000, INT_MAX}, {0, INT_MIN, 0}, {INT_MAX, INT_MAX, INT_MAX}, {4, 3, 7}};
    for (const Case& c : cases) {
        resources.SetItemValue(Item::Heart, c.stored, true);
        resources.AddItemValue(Item::Heart, c.add, true);
        EXPECT_EQ(resources.GetItemValue(Item::Heart, false), c.expected) << c.stored << " + " << c.add;
    }
    // The setter clamps as well: the item held 7 from the last case, so reading 0 shows that -4
    // was taken and raised to 0.
    resources.SetItemValue(Item::Heart, -4, false);
    EXPECT_EQ(resources.GetItemValue(Item::Heart, false), 0);

    const int saves = Saves("TimeBasedResourceGameData");
    resources.AddItemValue(Item::None, 5, false);
    EXPECT_EQ(resources.GetItemData(Item::None, false), nullptr);
    EXPECT_EQ(Saves("TimeBasedResourceGameData"), saves) << "no item, nothing created, nothing saved";
}

TEST_F(RecordsTest, SetItemDataKeepsTheStoredItemAndStillSaves) {
    auto& resources = Data<TimeBasedResourceGameData>::Instance();
    auto stored = resources.GetItemData(Item::Heart, true);
    // Writes straight into the item the record holds, through the shared pointer and past the
    // setters.
    stored->value = 2;
    auto other = std::make_shared<ItemConfig::ItemData>();
    other->itemType = Item::Heart;
    other->value = 9;
    const int saves = Saves("TimeBasedResourceGameData");
    resources.SetItemData(other);
    // Comparing shared pointers compares addresses, so this checks that the record still holds the
    // very same object and not a copy of `other`.
    EXPECT_EQ(resources.GetItemData(Item::Heart, false), stored);
    EXPECT_EQ(resources.GetItemValue(Item::Heart, false), 2);
    EXPECT_EQ(Saves("TimeBasedResourceGameData"), saves + 1);

    // A new item times itself now.
    clock->Advance(61);
    auto fresh = std::make_shared<ItemConfig::ItemData>();
    // 61 seconds after 09:00:00. The times are set when the item is constructed, not when it is
    // added to a record.
    EXPECT_EQ(fresh->lastTimeRestore, "01/01/2026 09:01:01");
    EXPECT_EQ(fresh->nextTimeUnlimited, "01/01/2026 09:01:01");
    EXPECT_EQ(fresh->itemType, Item::None);
}

}  // namespace
