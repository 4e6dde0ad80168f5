// The cost of one call to a chart control by identifier, next to a direct call.
// The replay makes six calls of AppendValueAsTick's shape (a series name and two
// doubles) per tick, so this path has to stay lean.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/library_loader.h"
#include "platform/automation/registry.h"
#include "platform/dates/julian_date.h"

namespace {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;

// A stand-in for the chart: folds each tick into a running figure.
struct TickSink {
  double total = 0.0;
  std::size_t nameLength = 0;
};

[[gnu::noinline]] void appendValueAsTick(TickSink& sink, const std::string& name, double date,
                                         double value) {
  sink.total += value + date * 1e-9;
  sink.nameLength += name.size();
}

void bindAppendValueAsTick(TickSink& sink, const automation::CallArgs& args, automation::Variant&) {
  appendValueAsTick(sink, args.stringAt(0), args.doubleAt(1), args.doubleAt(2));
}

// AppendValueAsTick's signature as the control declares it, bound to the stand-in.
const automation::DispatchTable<TickSink>& tickTable() {
  static const automation::InterfaceDescription description({
      {dispid::AppendValueAsTick,
       "AppendValueAsTick",
       automation::MemberAccess::Method,
       automation::ValueType::Empty,
       {automation::ValueType::String, automation::ValueType::Double,
        automation::ValueType::Double}},
  });
  static const automation::DispatchTable<TickSink> table = [] {
    automation::DispatchTable<TickSink> t(description, "bench");
    t.bindMethod<&bindAppendValueAsTick>(dispid::AppendValueAsTick);
    return t;
  }();
  return table;
}

void BM_DirectCall_AppendValueAsTick(benchmark::State& state) {
  TickSink sink;
  const std::string name = "MSFT.close";
  double price = 27.5;
  for (auto _ : state) {
    appendValueAsTick(sink, name, 2456356.9166445425, price);
    price += 0.01;
  }
  benchmark::DoNotOptimize(sink.total);
}
BENCHMARK(BM_DirectCall_AppendValueAsTick);

// As the replay will call: the arguments made for each tick, the identifier known.
void BM_DispatchCall_AppendValueAsTick(benchmark::State& state) {
  TickSink sink;
  const automation::DispatchTable<TickSink>& table = tickTable();
  const std::string name = "MSFT.close";
  double price = 27.5;
  automation::ExceptionInfo exception;
  for (auto _ : state) {
    const std::array<automation::Variant, 3> args{automation::Variant(name),
                                                  automation::Variant(2456356.9166445425),
                                                  automation::Variant(price)};
    const automation::HResult hr = table.invoke(
        sink, dispid::AppendValueAsTick, automation::kInvokeMethod, args, nullptr, &exception);
    benchmark::DoNotOptimize(hr);
    price += 0.01;
  }
  benchmark::DoNotOptimize(sink.total);
}
BENCHMARK(BM_DispatchCall_AppendValueAsTick);

// The control itself, loaded from the library beside this program as the program
// loads it, against the same conversion called directly.
class LoadedControl {
public:
  LoadedControl() {
    if (!m_registry.ok()) return;
    automation::createControl(plotvane::typelib::kProgId, m_registry.file(), m_control);
  }
  ~LoadedControl() { m_control.reset(); }
  automation::ControlObject* get() const { return m_control.get(); }

private:
  benchsupport::ControlRegistry m_registry{"dispatch-bench"};
  automation::ControlHandle m_control;
};

void BM_DirectCall_ToJulianDate(benchmark::State& state) {
  int minute = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::ToJulianDate(2013, 3, 5, 10, minute, 0));
    minute = (minute + 1) % 60;
  }
}
BENCHMARK(BM_DirectCall_ToJulianDate);

void BM_DispatchCall_ToJulianDate(benchmark::State& state) {
  static LoadedControl control;
  if (control.get() == nullptr) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  int minute = 0;
  automation::Variant result;
  for (auto _ : state) {
    const std::array<automation::Variant, 6> args{2013, 3, 5, 10, minute, 0};
    control.get()->invoke(dispid::ToJulianDate, automation::kInvokeMethod, args, &result, nullptr);
    benchmark::DoNotOptimize(result);
    minute = (minute + 1) % 60;
  }
}
BENCHMARK(BM_DispatchCall_ToJulianDate);

}  // namespace
