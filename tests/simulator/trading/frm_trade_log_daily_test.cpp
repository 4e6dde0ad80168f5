/*
 * Checks that the columns of a tab-separated daily trade log line up on screen. The window test
 * writes a sample log to disk, loads the window over it and measures where each field starts and
 * ends in the laid-out text. A second test calls the tab stop calculation directly, without a
 * window, and compares its stops with widths taken from the same font.
 */
#include "simulator/trading/frm_trade_log_daily.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QMdiArea>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_util.h"
#include "simulator/files/daily_trade_log.h"
#include "tests/support/qt_application.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

// A log as a day with two trades leaves it: the fill times are wider than one
// ordinary tab stop, the header's price caption wider still.
constexpr const char* kLog =
    "Trade\tFill time\tSymbol\tSide\tContracts\tPrice (buys negative)\tPoint value\t"
    "Commission\tAmount\r\n"
    "\r\n"
    "1\t3/9/2012 9:50:01 AM\tES\tBuy\t1\t-1375\t50\t-2.5\t-68752.5\r\n"
    "2\t3/12/2012 12:03:01 PM\tES\tSell\t1\t1367.75\t50\t-2.5\t68385\r\n"
    "\r\n"
    "\t3/12/2012\t\t\tDaily total\t\t\t-5\t-367.5\r\n";

class DailyTradeLogWindowTest : public testing::ShellAppTest {
protected:
  void SetUp() override {
    ShellAppTest::SetUp();
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1200, 800);
  }

  // Destroys the area before the base fixture tears down, the reverse of the order in SetUp.
  void TearDown() override {
    m_area.reset();
    ShellAppTest::TearDown();
  }

  std::unique_ptr<QMdiArea> m_area;
};

// Where each field of `block` begins and ends on screen, in pixels.
std::vector<std::pair<qreal, qreal>> fieldSpans(const QPlainTextEdit& view, const QTextBlock& block) {
  view.document()->documentLayout()->blockBoundingRect(block);  // lays the block out
  // Only the first layout line is measured, so a row has to fit on one line without wrapping.
  const QTextLine line = block.layout()->lineAt(0);
  const QFontMetricsF metrics(view.font());
  std::vector<std::pair<qreal, qreal>> spans;
  int start = 0;
  for (const QString& field : block.text().split('\t')) {
    const qreal left = line.cursorToX(start);
    spans.emplace_back(left, left + metrics.horizontalAdvance(field));
    // The extra 1 steps over the tab that split() removed: "Trade" starts at 0 and has 5
    // characters, so the next field starts at 6.
    start += static_cast<int>(field.size()) + 1;
  }
  return spans;
}

TEST_F(DailyTradeLogWindowTest, TheLogsColumnsLineUpUnderTheirHeadings) {
  // The log has to be on disk before Load, since the window's text is measured right after it.
  platform::writeFileAtomically(DailyTradeLogPath(folder()), kLog);
  auto* daily = new frm_Trade_Log_Daily(20000, 10000);
  daily->Load(*m_area);
  const auto* view = daily->findChild<QPlainTextEdit*>("Text1");
  ASSERT_NE(view, nullptr);

  const QTextDocument* document = view->document();
  const auto header = fieldSpans(*view, document->findBlockByNumber(0));
  ASSERT_EQ(header.size(), 9u);
  // Blocks 1 and 4 are the blank lines; 2 and 3 are the trades and 5 is the daily total, whose
  // empty fields still count towards the nine.
  for (int number : {2, 3, 5}) {
    SCOPED_TRACE(number);
    const auto row = fieldSpans(*view, document->findBlockByNumber(number));
    ASSERT_EQ(row.size(), header.size());
    for (std::size_t column = 0; column < row.size(); ++column) {
      EXPECT_DOUBLE_EQ(row[column].first, header[column].first) << "column " << column;
      // A field ends before the next column begins.
      if (column + 1 < row.size()) {
        EXPECT_LT(row[column].second, row[column + 1].first);
      }
    }
  }
}

TEST(ColumnTabPositionsTest, EachColumnIsAsWideAsItsWidestField) {
  // Font metrics need a running Qt application, and this test has no fixture to provide one.
  testing::ensureQtApplication();
  QFont font;
  const QFontMetricsF metrics(font);
  const qreal gap = 2 * metrics.horizontalAdvance(QLatin1Char('0'));
  const QList<qreal> stops =
      ColumnTabPositions("a\tbb\tlast field of all\nwide first field\tb\n", font);
  // Three columns give two stops, because no tab follows the last field and its width doesn't
  // matter.
  ASSERT_EQ(stops.size(), 2);
  EXPECT_DOUBLE_EQ(stops[0], metrics.horizontalAdvance("wide first field") + gap);
  EXPECT_DOUBLE_EQ(stops[1], stops[0] + metrics.horizontalAdvance("bb") + gap);
  EXPECT_TRUE(ColumnTabPositions("no tabs here\n\n", font).isEmpty());
}

}  // namespace
}  // namespace kesto
