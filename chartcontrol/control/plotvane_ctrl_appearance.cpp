// Appearance settings of the series that need the control's panels.
#include <filesystem>
#include <optional>
#include <string>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/services/help_viewer.h"
#include "platform/services/services.h"

namespace plotvane {

namespace {

// What follows the change of a flag, one step per letter in the order given: U
// the update without the length check, F the full update, C `Changed`, P
// ForcePaint, M modified; X the full update only when the member is 0.
struct NotifyFlag {
  // The id is the key of the lookup in `OnNotifyFlagChanged`; the first row that carries it is the
  // one used.
  platform::automation::DispId id;
  std::int32_t PropertyMembers::*member;
  // Where it is set, the working flag is rewritten before the steps of `tail` run, so an update
  // among them finds the new state.
  bool WorkingCopies::*working;  // null: no working flag
  const char* tail;
};

// The order of the letters matters. "CUPM" for XGrid sets `Changed`, updates without the length
// check, forces a paint and then marks the control modified, while "UCM" updates before `Changed`
// is set. A property without a row here gets no step at all from `OnNotifyFlagChanged`.
constexpr NotifyFlag kNotifyFlags[] = {
    {typelib::dispid::RealTimeXLabels, &PropertyMembers::realTimeXLabels,
     &WorkingCopies::realTimeXLabels, "UCM"},
    {typelib::dispid::UseLineSeriesUpDownColors, &PropertyMembers::useLineSeriesUpDownColors,
     &WorkingCopies::useLineSeriesUpDownColors, "UM"},
    {typelib::dispid::HorizontalSeparators, &PropertyMembers::horizontalSeparators,
     &WorkingCopies::horizontalSeparators, "CUM"},
    {typelib::dispid::ShowRecordsForXLabels, &PropertyMembers::showRecordsForXLabels,
     &WorkingCopies::showRecordsForXLabels, "UM"},
    {typelib::dispid::DisplayTitles, &PropertyMembers::displayTitles, &WorkingCopies::displayTitles,
     "UM"},
    {typelib::dispid::DisplayTitleBorder, &PropertyMembers::displayTitleBorder, nullptr, "UM"},
    {typelib::dispid::ThreeDStyle, &PropertyMembers::threeDStyle, &WorkingCopies::threeDStyle,
     "CUM"},
    {typelib::dispid::YGrid, &PropertyMembers::yGrid, &WorkingCopies::yGrid, "CUM"},
    {typelib::dispid::XGrid, &PropertyMembers::xGrid, &WorkingCopies::xGrid, "CUPM"},
    {typelib::dispid::DisplayInfoText, &PropertyMembers::displayInfoText,
     &WorkingCopies::displayInfoText, "UM"},
    {typelib::dispid::IgnoreSeriesLengthErrors, &PropertyMembers::ignoreSeriesLengthErrors, nullptr,
     "M"},
    {typelib::dispid::CrossHairs, &PropertyMembers::crossHairs, nullptr, "XM"},
    {typelib::dispid::UseVolumeUpDownColors, &PropertyMembers::useVolumeUpDownColors,
     &WorkingCopies::useVolumeUpDownColors, "UM"},
};

}  // namespace

void CPlotvaneCtrl::OnNotifyFlagChanged(platform::automation::DispId id) {
  for (const NotifyFlag& flag : kNotifyFlags) {
    if (flag.id != id) continue;
    // The value comes from the property member and not from an argument, so the new setting must
    // be stored there before this method is called.
    const std::int32_t value = m_props.*flag.member;
    // Only a value of exactly 1 switches the working flag on; 0 and other numbers switch it off.
    if (flag.working != nullptr) m_working.*flag.working = value == 1;
    // The title border is 15 pixels high when shown.
    if (id == typelib::dispid::DisplayTitleBorder) m_working.titleBorderStyle = value == 1 ? 15 : 0;
    for (const char* step = flag.tail; *step != '\0'; ++step) {
      switch (*step) {
        case 'U': UpdateChart(true); break;
        case 'X':
          // For CrossHairs, switching off (0) runs the full update, while switching on goes
          // straight to the modified mark.
          if (value == 0) UpdateChart(false);
          break;
        case 'C': Changed = 1; break;
        case 'P': ForcePaint(); break;
        case 'M': SetModifiedFlag(true); break;
        default: break;
      }
    }
    return;
  }
}

void ExchangeNotifyFlag(platform::automation::PropertyExchange& exchange, std::string_view name,
                        std::int32_t& member, bool defaultValue) {
  // The exchange works on a bool, so a number other than 0 is saved as true. The member is written
  // back only while loading and then holds 0 or 1; saving leaves it as it was.
  bool value = member != 0;
  exchange.exchangeBool(name, value, defaultValue);
  if (exchange.isLoading()) member = value ? 1 : 0;
}

void CPlotvaneCtrl::SetSeriesColor(const std::string& name, std::int32_t color) {
  const std::string lower = LowerName(name);
  const std::size_t close = lower.find(".close");
  // The series part must have something before it: "abc.close" is found at 3 and sets the price
  // colour, while ".close" alone is found at 0 and does not. This happens whether or not a series
  // of that name exists.
  if (close != std::string::npos && close > 0) m_priceColor = color;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    if (!panel->m_visible) continue;
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      ChartSeries& series = *panel->SeriesAt(i);
      // There is no break, so each match in the visible panels takes the colour; series in hidden
      // panels keep theirs.
      if (NameEquals(series.m_name, name)) series.m_color = color;
    }
  }
  // The tail runs even when no series matched, so the chart is updated and marked in that case
  // too.
  ApplyMemberTail(kTailUpdate | kTailChanged | kTailModified);
}

void CPlotvaneCtrl::OpenHelpTopic(const std::string& fileName, std::int32_t topic) {
  platform::openHelpTopic(ServicesInUse(), fileName, topic);
}

}  // namespace plotvane
