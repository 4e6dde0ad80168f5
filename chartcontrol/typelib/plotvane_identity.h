// The fixed identity of the chart control: its class, type library and interface
// identifiers, the one version under which the library is registered, looked up
// and unregistered, and the class's registration attributes.
#pragma once

#include <string_view>

namespace plotvane {

inline constexpr std::string_view kClassId = "{6F1D2C40-7B3A-4E59-9A18-52C0E4D7B301}";
inline constexpr std::string_view kTypeLibraryId = "{6F1D2C41-7B3A-4E59-9A18-52C0E4D7B301}";
inline constexpr std::string_view kDispatchInterfaceId = "{6F1D2C42-7B3A-4E59-9A18-52C0E4D7B301}";
inline constexpr std::string_view kEventInterfaceId = "{6F1D2C43-7B3A-4E59-9A18-52C0E4D7B301}";

// The type library's version: the class is registered with it, hosts ask for it
// and unregistering removes it, so that no entry of an older number is left over.
inline constexpr int kTypeLibraryVersionMajor = 5;
inline constexpr int kTypeLibraryVersionMinor = 1;
inline constexpr std::string_view kTypeLibraryVersion = "5.1";

// The version of the persisted properties' layout.
inline constexpr int kPropertyVersionMajor = 5;
inline constexpr int kPropertyVersionMinor = 0;

// Registration attributes of the class.
inline constexpr int kMiscStatus = 0x20191;  // recompose on resize, inside-out, activate when
                                             // visible, client site first, no linking inside
inline constexpr int kControlFlags = 0x2A;
inline constexpr std::string_view kThreadingModel = "Apartment";
inline constexpr int kToolboxBitmapResource = 1;

// The name the control gives as the source of its errors.
inline constexpr std::string_view kErrorSource = "Plotvane";

}  // namespace plotvane
