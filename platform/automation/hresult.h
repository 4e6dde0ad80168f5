// Result codes of the automation boundary: every call across it answers one of
// these 32-bit codes instead of throwing. Negative codes are failures.
#pragma once

#include <cstdint>

namespace platform::automation {

using HResult = std::int32_t;

constexpr HResult hresult(std::uint32_t bits) { return static_cast<HResult>(bits); }

inline constexpr HResult kOk = 0;
inline constexpr HResult kFalse = 1;

inline constexpr HResult kUnexpected = hresult(0x8000FFFF);
inline constexpr HResult kNotImplemented = hresult(0x80004001);
inline constexpr HResult kPointer = hresult(0x80004003);
inline constexpr HResult kFail = hresult(0x80004005);
inline constexpr HResult kOutOfMemory = hresult(0x8007000E);
inline constexpr HResult kInvalidArg = hresult(0x80070057);

// Dispatch failures.
inline constexpr HResult kMemberNotFound = hresult(0x80020003);
inline constexpr HResult kTypeMismatch = hresult(0x80020005);
inline constexpr HResult kUnknownName = hresult(0x80020006);
inline constexpr HResult kException = hresult(0x80020009);  // see the exception record
inline constexpr HResult kOverflow = hresult(0x8002000A);
inline constexpr HResult kBadParamCount = hresult(0x8002000E);

// Class objects, the registry and libraries.
inline constexpr HResult kNoAggregation = hresult(0x80040110);
inline constexpr HResult kClassNotAvailable = hresult(0x80040111);
inline constexpr HResult kClassNotRegistered = hresult(0x80040154);
inline constexpr HResult kInvalidClassString = hresult(0x800401F3);
inline constexpr HResult kLibraryNotFound = hresult(0x800401F8);
inline constexpr HResult kErrorInLibrary = hresult(0x800401F9);
inline constexpr HResult kRegisterTypeLibraryFailed = hresult(0x80040200);
inline constexpr HResult kRegisterClassFailed = hresult(0x80040201);

// Connection points: unadvise with a cookie that names no connection.
inline constexpr HResult kNoConnection = hresult(0x80040200);

// A control's own errors: facility "control" with the error number in the low 16 bits.
inline constexpr HResult kControlErrorBase = hresult(0x800A0000);
// The standard refusal of a put on a read-only property (error 383).
inline constexpr HResult kSetNotSupported = hresult(0x800A017F);

constexpr HResult controlError(std::int32_t code) {
  return static_cast<HResult>(0x800A0000u | (static_cast<std::uint32_t>(code) & 0xFFFFu));
}

constexpr bool succeeded(HResult hr) { return hr >= 0; }
constexpr bool failed(HResult hr) { return hr < 0; }

}  // namespace platform::automation
