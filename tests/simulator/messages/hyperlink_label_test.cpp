/*
 * Tests a clickable link label from the mouse press to the opened address. A press with the left
 * button passes the stored URL to a handler, which may change or cancel it; what remains is opened
 * through m_services if it is a web address. The tests read the opened addresses and message boxes
 * back from m_services. Others follow the label's properties through setters, change reports and a
 * property bag.
 */
#include "simulator/messages/hyperlink_label.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "simulator/files/language_table.h"
#include "simulator/shared/program.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

using platform::automation::PropertyBag;
using platform::automation::Variant;

// Sets the download address and caption before any link is made, because the DataDownload variant
// takes its initial values from them.
class HyperlinkLabelTest : public testing::ShellAppTest {
protected:
  void SetUp() override {
    testing::ShellAppTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before program() is used.
    if (HasFatalFailure()) return;
    program().Startup.DataDownloadUrl = "https://tarvento.example/data-files/";
    program().Startup.DataDownloadCaption = "Download tick data files";
  }
};

TEST_F(HyperlinkLabelTest, OnlyALeftPressRaisesTheEventAndOpensTheAddress) {
  HyperlinkLabel link(HyperlinkVariant::Faq, nullptr, m_services);
  link.InitProperties();
  int raised = 0;
  // The handler leaves both arguments alone, so the address goes on to be opened unchanged.
  link.onGoToUrl([&](std::string&, bool&) { ++raised; });
  link.LabelMouseDown(Qt::RightButton);
  link.LabelMouseDown(Qt::MiddleButton);
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(m_services.openedUrls().empty());
  // The argument is a set of buttons, and the left one only has to be among them: left and right
  // together count as a single press.
  link.LabelMouseDown(Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(m_services.openedUrls(), std::vector<std::string>{Lexo_RTString(kTextFaqAddress)});
}

TEST_F(HyperlinkLabelTest, TheHandlerCancelsOrChangesTheAddressBeforeItIsOpened) {
  HyperlinkLabel link(HyperlinkVariant::Faq, nullptr, m_services);
  link.SetURL("https://a.example/");
  std::string seen;
  // Both arguments are references, so the handler can act on the press; cancel arrives as false,
  // and opening is the default.
  link.onGoToUrl([&](std::string& url, bool& cancel) {
    seen = url;
    EXPECT_FALSE(cancel);
    cancel = true;
  });
  link.LabelMouseDown(Qt::LeftButton);
  EXPECT_EQ(seen, "https://a.example/");
  EXPECT_TRUE(m_services.openedUrls().empty());
  // Takes the place of the first handler, whose cancelling no longer has any effect on the second
  // press.
  link.onGoToUrl([](std::string& url, bool&) { url = "http://b.example/page"; });
  link.LabelMouseDown(Qt::LeftButton);
  EXPECT_EQ(m_services.openedUrls(), std::vector<std::string>{"http://b.example/page"});
  // The handler's change holds for that one press; the stored URL stays as it was set.
  EXPECT_EQ(link.URL(), "https://a.example/");
}

TEST_F(HyperlinkLabelTest, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opened;
    bool boxShown;
  };
  for (const Case& c :
       {Case{"http://x.example/", true, false}, Case{"HTTPS://x.example/a?b=c", true, false},
        Case{"file:///x/y", false, true}, Case{"javascript:x", false, true},
        Case{"httpx://x", false, true}, Case{"http:x", false, true}, Case{"", false, false}}) {
    m_services.clearMessages();
    HyperlinkLabel link(HyperlinkVariant::DataDownload, nullptr, m_services);
    link.SetURL(c.address);
    // The list of opened addresses grows over the whole loop, so each case counts its own share.
    // In the second case the size goes from 1 to 2, a difference of 1.
    const std::size_t before = m_services.openedUrls().size();
    link.LabelMouseDown(Qt::LeftButton);
    EXPECT_EQ(m_services.openedUrls().size() - before, c.opened ? 1u : 0u) << c.address;
    ASSERT_EQ(m_services.messages().size(), c.boxShown ? 1u : 0u) << c.address;
    if (c.boxShown) {
      const std::string& text = m_services.messages()[0].text;
      // rfind with position 0 tests only the start of the text. The message begins with the
      // table's wording and the refused address, and ends with an error in parentheses.
      EXPECT_EQ(text.rfind(Lexo_RTString(kTextLinkNotOpened) + c.address + "' : ", 0), 0u) << text;
      EXPECT_NE(text.find(" (Error "), std::string::npos);
      EXPECT_EQ(text.back(), ')');
    }
  }
  // An opener that reports failure shows nothing.
  m_services.clearMessages();
  m_services.setUrlOpenerResult(false);
  HyperlinkLabel link(HyperlinkVariant::Faq, nullptr, m_services);
  // A web address is needed here, so that the press gets past the address check and reaches the
  // failing opener.
  link.SetURL("https://x.example/");
  link.LabelMouseDown(Qt::LeftButton);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(HyperlinkLabelTest, ToolTipTextAndChangeReports) {
  HyperlinkLabel link(HyperlinkVariant::Faq, nullptr, m_services);
  std::vector<std::string> changed;
  link.onPropertyChanged([&](const std::string& name) { changed.push_back(name); });
  link.SetURL("https://a.example/");
  // The tooltip stays empty while ShowToolTip is off, even though a URL is set.
  EXPECT_EQ(link.lblURL()->toolTip(), "");
  link.SetShowToolTip(true);
  EXPECT_EQ(link.lblURL()->toolTip(), "https://a.example/");
  link.SetURL("https://b.example/");
  EXPECT_EQ(link.lblURL()->toolTip(), "https://b.example/");
  link.SetShowToolTip(false);
  EXPECT_EQ(link.lblURL()->toolTip(), "");
  link.SetText("A much longer text than the first one");
  EXPECT_EQ(link.lblURL()->pos(), QPoint(0, 0));
  // The label is sized to its text in the link's own font, with no margin added.
  const QSize size = QFontMetrics(link.font()).size(0, "A much longer text than the first one");
  EXPECT_EQ(link.lblURL()->size(), size);
  const int wide = link.lblURL()->width();
  // The label also shrinks with a shorter text instead of keeping its largest width.
  link.SetText("Short");
  EXPECT_LT(link.lblURL()->width(), wide);
  EXPECT_EQ(link.Text(), "Short");
  // Six setter calls give six reports in call order. The tooltip's own updates add none.
  EXPECT_EQ(changed,
            (std::vector<std::string>{"URL", "ShowToolTip", "URL", "ShowToolTip", "Text", "Text"}));
}

TEST_F(HyperlinkLabelTest, NewInstanceStoredDefaultsAndAFailedRead) {
  const std::string faq = Lexo_RTString(kTextFaqAddress);
  EXPECT_EQ(faq.rfind("https://", 0), 0u);
  HyperlinkLabel faqLink(HyperlinkVariant::Faq, nullptr, m_services);
  faqLink.InitProperties();
  EXPECT_EQ(faqLink.Text(), faq);
  EXPECT_EQ(faqLink.URL(), faq);
  EXPECT_FALSE(faqLink.ShowToolTip());

  HyperlinkLabel data(HyperlinkVariant::DataDownload, nullptr, m_services);
  data.InitProperties();
  EXPECT_EQ(data.Text(), Lexo_RTString(kTextDataDownloadLink));
  EXPECT_EQ(data.URL(), "https://tarvento.example/data-files/");

  // Nothing stored: the table's defaults.
  data.ReadProperties(PropertyBag{});
  // This is the caption from SetUp, not the language table's text that InitProperties gave: a new
  // instance and an empty bag have different default texts.
  EXPECT_EQ(data.Text(), "Download tick data files");
  EXPECT_EQ(data.URL(), "https://tarvento.example/data-files/");
  // Defaults are not stored; other values are, and read back.
  PropertyBag bag;
  // A value is stored only if it differs from its default, and after reading an empty bag none
  // does.
  data.WriteProperties(bag);
  EXPECT_TRUE(bag.entries().empty());
  data.SetText("Files");
  data.SetShowToolTip(true);
  data.WriteProperties(bag);
  // Text and ShowToolTip are stored; the URL still has its default and is left out, so the copy
  // below gets it from the default again.
  ASSERT_EQ(bag.entries().size(), 2u);
  HyperlinkLabel copy(HyperlinkVariant::DataDownload, nullptr, m_services);
  copy.ReadProperties(bag);
  EXPECT_EQ(copy.Text(), "Files");
  EXPECT_EQ(copy.URL(), "https://tarvento.example/data-files/");
  EXPECT_TRUE(copy.ShowToolTip());
  // A stored value that cannot be read: the new-instance values.
  PropertyBag broken;
  broken.write("Text", Variant("Kept?"));
  // A list of numbers can't be read as a yes or no value, which makes the whole read fail.
  broken.write("ShowToolTip", Variant(std::vector<double>{1.0}));
  copy.ReadProperties(broken);
  // "Kept?" was readable but is dropped with the rest: one bad value resets all properties,
  // including the ShowToolTip that was true before.
  EXPECT_EQ(copy.Text(), Lexo_RTString(kTextDataDownloadLink));
  EXPECT_FALSE(copy.ShowToolTip());
}

}  // namespace
}  // namespace kesto
