// The user's number and date conventions, taken from the system locale.
#pragma once

#include "platform/text/locale_text.h"

namespace platform {

// The system locale's short date widened to a four-digit year, its long time with
// seconds and without a time zone, and its decimal separator. Patterns holding
// anything the formatter does not know (day or month names, quoted text) fall
// back to the ISO forms.
TextLocale textLocaleFromSystem();

}  // namespace platform
