#pragma once

namespace veneerkit::platform {

// Makes stdout and stderr take UTF-8 bytes as they are: no "\n" turned into "\r\n", shown by a
// console as UTF-8. Called once before any output.
void PrepareUtf8Console();

}  // namespace veneerkit::platform
