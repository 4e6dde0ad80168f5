/*
 * Runs one exchange function in its saving, loading and resetting modes. The PropertyExchange
 * object carries the mode, so the same sequence of calls either fills a bag, reads from it or
 * restores defaults. Repeated names are told apart by the order of the calls alone, which makes
 * that order part of the stored format.
 */
#include "platform/automation/property_bag.h"

#include <gtest/gtest.h>

namespace platform::automation {
namespace {

// A control's persisted members, exchanged with one name twice as controls do.
struct Members {
  // The tests initialise these fields by position, so their order matters.
  std::int32_t panelColour = 0;
  std::int32_t alignment = 0;
  bool grid = false;
  double stop = 0.0;
  std::int32_t panelColourAgain = 0;

  // The last argument of each call is the default, used when the entry is absent or does not
  // convert.
  void exchange(PropertyExchange& px) {
    px.exchangeVersion(5, 0);
    px.exchangeColor("ValuePanelColor", panelColour, 0xD7F5FA);
    px.exchangeLong("ScaleAlignment", alignment, 2);
    px.exchangeBool("ShowYGrid", grid, true);
    px.exchangeDouble("DarvasStopPercent", stop, 0.5);
    px.exchangeColor("ValuePanelColor", panelColourAgain, 0xD7F5FA);
  }
};

TEST(PropertyBag, SavingKeepsTheOrderOfExchangeWithRepeatedNames) {
  Members members{1, 1, false, 0.25, 7};
  PropertyBag bag;
  PropertyExchange px = PropertyExchange::saving(bag);
  members.exchange(px);
  // Six calls give five entries, because the version is kept apart from them.
  ASSERT_EQ(bag.entries().size(), 5u);
  EXPECT_EQ(bag.entries()[0], (PropertyBag::Entry{"ValuePanelColor", Variant(1)}));
  EXPECT_EQ(bag.entries()[2], (PropertyBag::Entry{"ShowYGrid", Variant::boolean(false)}));
  EXPECT_EQ(bag.entries()[4], (PropertyBag::Entry{"ValuePanelColor", Variant(7)}));
  EXPECT_EQ(bag.versionMajor(), 5);
  EXPECT_EQ(bag.versionMinor(), 0);
}

TEST(PropertyBag, LoadingReadsRepeatedNamesInTurn) {
  PropertyBag bag;
  bag.write("valuepanelcolor", Variant(-1));  // names compare without regard to case
  bag.write("ShowYGrid", Variant(0));
  bag.write("ScaleAlignment", Variant("1"));
  bag.write("ValuePanelColor", Variant(0x123456));
  Members members;
  PropertyExchange px = PropertyExchange::loading(bag);
  members.exchange(px);
  EXPECT_EQ(members.panelColour, -1);
  EXPECT_EQ(members.alignment, 1);
  EXPECT_FALSE(members.grid);
  EXPECT_EQ(members.stop, 0.5);  // absent: the default
  // The second exchange of the name takes the second entry, although the first is spelled in
  // another case.
  EXPECT_EQ(members.panelColourAgain, 0x123456);
}

TEST(PropertyBag, LoadingFallsBackToDefaults) {
  PropertyBag bag;
  bag.write("ValuePanelColor", Variant(9));      // only once: both exchanges read it
  bag.write("ScaleAlignment", Variant("left"));  // does not convert
  // Each start value differs from the default and from what the bag holds, so a field that is left
  // untouched shows up.
  Members members{5, 5, false, 5.0, 5};
  PropertyExchange px = PropertyExchange::loading(bag);
  members.exchange(px);
  EXPECT_EQ(members.panelColour, 9);
  EXPECT_EQ(members.panelColourAgain, 9);
  // Text that is no number gives the default 2, not the 5 that was there before.
  EXPECT_EQ(members.alignment, 2);
  EXPECT_TRUE(members.grid);

  Members reset{5, 5, false, 5.0, 5};
  PropertyExchange resetting = PropertyExchange::resetting();
  reset.exchange(resetting);
  EXPECT_EQ(reset.panelColour, 0xD7F5FA);
  EXPECT_EQ(reset.alignment, 2);
  EXPECT_TRUE(reset.grid);
  EXPECT_EQ(reset.stop, 0.5);
}

}  // namespace
}  // namespace platform::automation
