#pragma once
// A control's saved settings as bytes and as a file, without Qt, for the
// programs that link none: the bag's entries in the order written, with their
// types, behind a magic number and a version, every number big-endian (the
// layout Qt's data streams give the same fields, so files written by either
// side read on the other). Reading trusts nothing in the bytes: every count
// and length is checked against what is really there before anything is
// allocated. property_bag_file.h wraps these for the Qt side.

#include "anigif/control/property_bag.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace core {

// Files larger than this are not settings files.
inline constexpr std::int64_t kMaxPropertyBagFileBytes = 256 * 1024 * 1024;

std::vector<std::uint8_t> propertyBagBytes(const anigif::PropertyBag& bag);
// The bag, or the reason the bytes are not a settings file of ours.
std::variant<anigif::PropertyBag, std::string> propertyBagFromBytes(std::span<const std::uint8_t> bytes);

// nativePath: the name's bytes as the system takes them. Empty on success,
// otherwise the reason.
std::optional<std::string> savePropertyBag(const std::string& nativePath, const anigif::PropertyBag& bag);
std::variant<anigif::PropertyBag, std::string> loadPropertyBag(const std::string& nativePath);

} // namespace core
