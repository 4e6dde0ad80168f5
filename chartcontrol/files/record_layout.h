// The layout of a fixed-size record of the template files, written down once as a
// table of its fields (where each lies, how it is stored, which member of the
// record it fills) that one encoder and one decoder walk. Numbers are
// little-endian; the bytes between fields are zero when written and passed over
// when read.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

namespace plotvane {

// A text field holds at most 200 bytes and a terminating zero.
inline constexpr std::size_t kNameFieldSize = 201;
inline constexpr std::size_t kNameFieldTextMax = kNameFieldSize - 1;

// Copies the first min(length, 200) bytes of the text and a zero byte into the
// field; the rest of the field is left as it was.
void CopyNameField(std::span<std::uint8_t, kNameFieldSize> field, std::string_view text);
void ClearNameField(std::span<std::uint8_t, kNameFieldSize> field);

// The low `Size` bytes of `bits` at `at`, least significant first.
template <std::size_t Size>
void PutLittleEndian(std::uint8_t* at, std::uint64_t bits) {
  for (std::size_t i = 0; i < Size; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

template <std::size_t Size>
std::uint64_t LittleEndianAt(const std::uint8_t* at) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < Size; ++i) bits |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  return bits;
}

// The kinds of field. Each names its place in the record and the member it
// fills, writes the member into a zeroed record and reads it back, and says
// whether bytes read in its place are such as it writes (`sound`): a number is
// always, a flag is 0 or 1, a text ends in zeros.

// A 32-bit number.
template <typename Record>
struct Int32Field {
  static constexpr std::size_t kBytes = 4;
  std::size_t offset;
  std::int32_t Record::*member;

  void put(std::uint8_t* bytes, const Record& r) const {
    PutLittleEndian<kBytes>(bytes + offset, static_cast<std::uint32_t>(r.*member));
  }
  void get(const std::uint8_t* bytes, Record& r) const {
    r.*member = static_cast<std::int32_t>(LittleEndianAt<kBytes>(bytes + offset));
  }
  bool sound(const std::uint8_t*) const { return true; }
};

// A 16-bit number in a 32-bit place: written sign-extended, read back as its low
// 16 bits whatever the high ones hold.
template <typename Record>
struct Int16In32Field {
  static constexpr std::size_t kBytes = 4;
  std::size_t offset;
  std::int16_t Record::*member;

  void put(std::uint8_t* bytes, const Record& r) const {
    PutLittleEndian<kBytes>(bytes + offset,
                            static_cast<std::uint32_t>(static_cast<std::int32_t>(r.*member)));
  }
  void get(const std::uint8_t* bytes, Record& r) const {
    r.*member = static_cast<std::int16_t>(LittleEndianAt<2>(bytes + offset));
  }
  bool sound(const std::uint8_t*) const { return true; }
};

// One half of a 32-bit number kept in two places of 16 bits (the low half or the
// high one), where a record has no four free bytes together.
template <typename Record>
struct Int32HalfField {
  static constexpr std::size_t kBytes = 2;
  std::size_t offset;
  std::int32_t Record::*member;
  bool high;

  void put(std::uint8_t* bytes, const Record& r) const {
    const auto bits = static_cast<std::uint32_t>(r.*member);
    PutLittleEndian<kBytes>(bytes + offset, high ? bits >> 16 : bits & 0xFFFFu);
  }
  void get(const std::uint8_t* bytes, Record& r) const {
    const auto half = static_cast<std::uint32_t>(LittleEndianAt<kBytes>(bytes + offset));
    auto bits = static_cast<std::uint32_t>(r.*member);
    bits = high ? (bits & 0xFFFFu) | (half << 16) : (bits & 0xFFFF0000u) | half;
    r.*member = static_cast<std::int32_t>(bits);
  }
  bool sound(const std::uint8_t*) const { return true; }
};

// A 64-bit floating-point number.
template <typename Record>
struct DoubleField {
  static constexpr std::size_t kBytes = 8;
  std::size_t offset;
  double Record::*member;

  void put(std::uint8_t* bytes, const Record& r) const {
    PutLittleEndian<kBytes>(bytes + offset, std::bit_cast<std::uint64_t>(r.*member));
  }
  void get(const std::uint8_t* bytes, Record& r) const {
    r.*member = std::bit_cast<double>(LittleEndianAt<kBytes>(bytes + offset));
  }
  bool sound(const std::uint8_t*) const { return true; }
};

// One byte: 1 for true and 0 for false; any byte but 0 reads as true.
template <typename Record>
struct FlagField {
  static constexpr std::size_t kBytes = 1;
  std::size_t offset;
  bool Record::*member;

  void put(std::uint8_t* bytes, const Record& r) const { bytes[offset] = r.*member ? 1 : 0; }
  void get(const std::uint8_t* bytes, Record& r) const { r.*member = bytes[offset] != 0; }
  bool sound(const std::uint8_t* bytes) const { return bytes[offset] <= 1; }
};

// A text field: written cut to 200 bytes and a zero; read up to its zero byte and
// never more than 200 bytes.
template <typename Record>
struct TextField {
  static constexpr std::size_t kBytes = kNameFieldSize;
  std::size_t offset;
  std::string Record::*member;

  void put(std::uint8_t* bytes, const Record& r) const {
    CopyNameField(std::span<std::uint8_t, kNameFieldSize>(bytes + offset, kNameFieldSize),
                  r.*member);
  }
  void get(const std::uint8_t* bytes, Record& r) const {
    const auto* begin = reinterpret_cast<const char*>(bytes + offset);
    std::size_t length = 0;
    while (length < kNameFieldTextMax && begin[length] != '\0') ++length;
    (r.*member).assign(begin, length);
  }
  // The text's zero byte within the field, and nothing but zeros after it.
  bool sound(const std::uint8_t* bytes) const {
    static constexpr std::uint8_t kZeros[kNameFieldSize] = {};
    const std::uint8_t* field = bytes + offset;
    const void* end = std::memchr(field, 0, kNameFieldSize);
    if (end == nullptr) return false;
    const std::size_t at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - field);
    return std::memcmp(field + at, kZeros, kNameFieldSize - at) == 0;
  }
};

// Each kind takes its record from the member it fills (spelled out for the compilers that
// do not deduce an aggregate's arguments).
template <typename Record>
Int32Field(std::size_t, std::int32_t Record::*) -> Int32Field<Record>;
template <typename Record>
Int16In32Field(std::size_t, std::int16_t Record::*) -> Int16In32Field<Record>;
template <typename Record>
Int32HalfField(std::size_t, std::int32_t Record::*, bool) -> Int32HalfField<Record>;
template <typename Record>
DoubleField(std::size_t, double Record::*) -> DoubleField<Record>;
template <typename Record>
FlagField(std::size_t, bool Record::*) -> FlagField<Record>;
template <typename Record>
TextField(std::size_t, std::string Record::*) -> TextField<Record>;

// The table of a record's fields, in the order they lie: a std::tuple of the
// field kinds above, as the member `kFields` of a specialization for the record.
template <typename Record>
struct RecordLayout;

// True when the fields lie inside a record of `size` bytes, in order and apart.
template <typename... Fields>
constexpr bool FieldsFitInOrder(std::size_t size, const std::tuple<Fields...>& fields) {
  return std::apply(
      [size](const auto&... field) {
        std::size_t end = 0;
        bool fit = true;
        ((fit = fit && field.offset >= end, end = field.offset + field.kBytes), ...);
        return fit && end <= size;
      },
      fields);
}

// The base of a record with a layout: its bytes and back. The members are
// defined, and instantiated, beside the layouts.
template <typename Record>
struct FileRecord {
  // Every field at its place, zero between them.
  std::string Encode() const;
  // Reads the bytes given over the defaults; fewer than kSize bytes leave the
  // rest as a default record would have written it.
  static Record Decode(std::string_view bytes);
  // Whether the bytes given (over the defaults, as Decode reads them) are such as
  // Encode writes in every flag and text field: bytes that are not cannot be this
  // record, and are most likely another record's read out of step.
  static bool Sound(std::string_view bytes);

  friend bool operator==(const FileRecord&, const FileRecord&) = default;
};

}  // namespace plotvane
