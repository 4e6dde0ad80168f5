// The program-wide values of kesto, gathered in one object: the setup, the
// instrument and market data of the open file, the session and its trades.
// Each subsystem reads what it needs and writes only its own part.
#pragma once

#include "simulator/shared/executed_trade_table.h"
#include "simulator/shared/instrument_spec.h"
#include "simulator/shared/market_data.h"
#include "simulator/shared/session_state.h"
#include "simulator/shared/setup_record.h"

namespace kesto {

struct Program {
  SetupRecord Setup;
  StartupValues Startup;
  InstrumentSpec Instrument;
  MarketData Market;
  SessionState Session;
  SessionHours Hours;
  TradeBook Trades;
  // Set while the program itself closes windows; child windows refuse to close
  // without it.
  bool ClosingAllowed = false;
};

// The program's one instance.
Program& program();

}  // namespace kesto
