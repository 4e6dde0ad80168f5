/*
 * Gathers fixed-text errors into one table and builds the texts that need a path, a reason or an
 * indicator key. The builders only return strings; pairing them with a number and raising the
 * error is left to the caller.
 */
#include "chartcontrol/model/control_errors.h"

#include <array>

namespace plotvane {

std::span<const ControlErrorInfo> FixedControlErrors() {
  using namespace control_error;
  // Static storage keeps the returned span valid after the call. Numbers repeat, as 1010 and 1920
  // do, so a number alone does not identify an entry.
  static constexpr std::array kErrors = {
      kFailedToAddTrendline,
      kFileVersion,
      kTooManyPanels,
      kGeneralTemplateSignature,
      kNonIndicatorInGeneralTemplate,
      kObjectTemplateSignature,
      kSavingTypeNotSupported,
      kLoadingTypeNotSupported,
      kInvalidIndicator,
      kSeriesLength,
      kInvalidType,
      kKeyNotUnique,
      kSeries1NotFound,
      kSeries2NotFound,
      kInvalidLineValue,
      kNotSupported,
  };
  return kErrors;
}

std::string IoErrorSavingText(std::string_view path, std::string_view reason) {
  std::string text = "IO error saving file " + std::string(path);
  if (!reason.empty()) text += ": " + std::string(reason);
  return text;
}

std::string IoErrorLoadingText(std::string_view path) {
  return "IO error loading file " + std::string(path);
}

std::string MarkerPictureTooLargeText(std::string_view path) {
  return "Marker picture larger than 256 x 256 pixels: " + std::string(path);
}

std::string InvalidSourceFieldText(std::string_view source, std::string_view indicatorKey) {
  return "Invalid source field " + std::string(source) + " for indicator " +
         std::string(indicatorKey);
}

}  // namespace plotvane
