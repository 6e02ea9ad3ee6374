// Option data (choices and text form) and unit conversions.
#include <ZymCoreData/AOptionData.h>
#include <ZymCoreData/AUnit.h>
#include <ZymTestSupport/LogCapture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace ZymCore;

namespace
{

// Pins down how an option guards its chosen index, reads its own text back and compares, and how
// units convert. Colours builds the two-item option, with Green chosen, that the text and equality
// tests share. It adds the items before choosing, because SetCurItem throws for an index that has
// no item yet.
AOptionData Colours()
{
    AOptionData option;
    option.AddItem(0, L"Red");
    option.AddItem(1, L"Green");
    option.SetCurItem(1);
    return option;
}

} // namespace

TEST(OptionData, ChosenIndexIsCheckedAgainstTheItems)
{
    AOptionData option;
    EXPECT_EQ(option.GetCurItem(), 0);
    EXPECT_TRUE(option.GetItems().empty());
    EXPECT_THROW(option.SetCurItem(0), std::runtime_error);
    option.AddItem(7, L"only");
    try
    {
        // The single item has the value 7 but the index 0, so -1 and 1 lie just outside either
        // end. A refused call leaves the choice at 0.
        option.SetCurItem(-1);
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Index is out of boundary!");
    }
    EXPECT_THROW(option.SetCurItem(1), std::runtime_error);
    EXPECT_EQ(option.GetCurItem(), 0);
}

TEST(OptionData, TextFormWritesAndReadsBack)
{
    std::wostringstream out;
    out << Colours();
    // The chosen index comes first, then the item count, then each value with its name: index 1,
    // two items, 0 Red, 1 Green.
    EXPECT_EQ(out.str(), L"1 2 0 Red 1 Green");

    AOptionData read;
    std::wistringstream in(out.str());
    in >> read;
    EXPECT_EQ(read.GetCurItem(), 1);
    EXPECT_EQ(read.GetItems(), Colours().GetItems());

    // Reading appends to items already present.
    std::wistringstream again(out.str());
    again >> read;
    ASSERT_EQ(read.GetItems().size(), 4u);
    EXPECT_EQ(read.GetItems()[2].second, L"Red");
}

TEST(OptionData, BrokenTextStopsReadingWithoutInventingItems)
{
    struct Case
    {
        const wchar_t* text;
        size_t items;
        int chosen;
        bool logged;
    };
    const Case cases[] = {
        {L"0 -1 5 Five", 0, 0, true},        // negative count
        {L"1 1000000 0 Red", 1, 1, false},   // count far beyond the items present
        {L"1 3 0 Red x Green", 1, 1, false}, // a value that is not a number
        {L"", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps an earlier case's line out of this count.
        ZymTest::LogCapture log;
        AOptionData option;
        std::wistringstream in(c.text);
        in >> option;
        EXPECT_EQ(option.GetItems().size(), c.items) << c.text;
        EXPECT_EQ(option.GetCurItem(), c.chosen) << c.text;
        EXPECT_EQ(log.Count("Size is less than zero"), c.logged ? 1 : 0) << c.text;
    }
}

TEST(OptionData, EqualityComparesIndexAndCountOnly)
{
    AOptionData other;
    other.AddItem(5, L"Blue");
    other.AddItem(6, L"Cyan");
    other.SetCurItem(1);
    // Both options have two items and index 1, so they are equal although 0 Red, 1 Green and 5
    // Blue, 6 Cyan share nothing.
    EXPECT_TRUE(Colours().IsEqual(other));
    other.SetCurItem(0);
    EXPECT_FALSE(Colours().IsEqual(other));
}

TEST(Unit, DistanceRatiosAndAngleConversion)
{
    EXPECT_EQ(AUnit::GetDistanceUnitRatio(AUnit::DU_MILLIMETER), 1);
    EXPECT_EQ(AUnit::GetDistanceUnitRatio(AUnit::DU_METER), 1000);
    EXPECT_EQ(AUnit::GetDistanceUnitRatio(AUnit::DU_KILOMETER), 1000000);
    // With the same unit on both sides the angle comes back as given: 725 is not wrapped into one
    // turn.
    EXPECT_DOUBLE_EQ(AUnit::AngleConvert(AUnit::AU_DEGREE, AUnit::AU_DEGREE, 725.0), 725.0);
    EXPECT_DOUBLE_EQ(AUnit::AngleConvert(AUnit::AU_DEGREE, AUnit::AU_RADIAN, 180.0), M_PI);
    EXPECT_DOUBLE_EQ(AUnit::AngleConvert(AUnit::AU_RADIAN, AUnit::AU_DEGREE, M_PI / 2), 90.0);
}
