// The errors the chart control reports to its host: a number (reported as the
// code 0x800A0000 | number) and a fixed English text. Whoever raises one, the
// control, an indicator or a template reader, raises it through
// ChartView::ThrowControlError.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plotvane {

struct ControlErrorInfo {
  std::int32_t number;
  std::string_view text;
};

namespace control_error {
inline constexpr ControlErrorInfo kFailedToAddTrendline{1003, "Failed to add trendline"};
inline constexpr ControlErrorInfo kFileVersion{1009, "File version is incompatible"};
inline constexpr ControlErrorInfo kTooManyPanels{1010, "Too many panels"};
inline constexpr ControlErrorInfo kGeneralTemplateSignature{
    1010, "Wrong signature for general template."};
inline constexpr ControlErrorInfo kNonIndicatorInGeneralTemplate{
    1010, "Non-indicator series found while loading general template."};
inline constexpr ControlErrorInfo kObjectTemplateSignature{1010,
                                                           "Wrong signature for object template."};
// The texts are the component's own, spelling included: hosts may compare them.
inline constexpr ControlErrorInfo kSavingTypeNotSupported{1010, "Saving type not suported."};
inline constexpr ControlErrorInfo kLoadingTypeNotSupported{1010, "Loading type not suported."};
inline constexpr ControlErrorInfo kInvalidIndicator{1225, "Invalid technical indicator"};
// A panel index outside the chart's panels.
inline constexpr ControlErrorInfo kInvalidPanel{1226, "Invalid panel"};
inline constexpr ControlErrorInfo kSeriesLength{1279, "Not all series are same length"};
inline constexpr ControlErrorInfo kInvalidType{1301, "Invalid type"};
inline constexpr ControlErrorInfo kKeyNotUnique{1355, "Key not unique"};
inline constexpr ControlErrorInfo kSeries1NotFound{1920, "Cannot find Series 1"};
inline constexpr ControlErrorInfo kSeries2NotFound{1920, "Cannot find Series 2"};
inline constexpr ControlErrorInfo kInvalidLineValue{380, "Invalid value for a horizontal line"};
// Custom indicators fed by the host and watched trend lines: the members stand in
// the interface, and each refuses with this one error.
inline constexpr ControlErrorInfo kNotSupported{438,
                                                "This member is not supported by this control"};

// Numbers whose text is made when the error happens.
inline constexpr std::int32_t kFileIoNumber = 1010;
inline constexpr std::int32_t kInvalidSourceFieldNumber = 5207;
inline constexpr std::int32_t kIndicatorProblemNumber = 5208;  // the indicator's own text
// Printing the chart: the printer's failure with the printing's own text, and a
// print job that the printer would not start or finish.
inline constexpr std::int32_t kPrintingNumber = 1010;
inline constexpr ControlErrorInfo kPrintJobFailed{1010, "The chart could not be printed."};
}  // namespace control_error

// Every error with a fixed text, in table order.
std::span<const ControlErrorInfo> FixedControlErrors();

// "IO error saving file " / "IO error loading file " followed by the file's path;
// a save that failed for a reason adds ": " and the reason.
std::string IoErrorSavingText(std::string_view path, std::string_view reason = {});
std::string IoErrorLoadingText(std::string_view path);
// A marker's picture file refused for its size, by its path.
std::string MarkerPictureTooLargeText(std::string_view path);
// "Invalid source field <source> for indicator <key>".
std::string InvalidSourceFieldText(std::string_view source, std::string_view indicatorKey);

}  // namespace plotvane
